#pragma once
// What the engine core reads and calls in the game shell about the game's saved data: the options
// holder, the player holder and saving the options. The game shell implements it; engine services
// (the online client) hold a reference and never include the shell itself.
#include <string>

#include "core/ZelPropertyHolder.h"

namespace zel {

class IZelShellServices {
public:
    virtual ~IZelShellServices() = default;

    // The options ("options.cfg"): one state "Options". Integer properties such as "Version" and
    // "Copy_n" are read and written with the index -1.
    virtual TZelPropertyHolder& OptionsHolder() = 0;
    // The player profiles ("Players.dat"): one state per player, named after the player in UTF-8.
    virtual TZelPropertyHolder& PlayerHolder() = 0;
    // Writes the shell's option values into the options holder and saves it; failures are logged,
    // never passed on.
    virtual void SaveOptions() = 0;
};

}  // namespace zel
