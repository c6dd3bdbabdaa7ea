#pragma once
// A test double of the game shell's services.
#include <string>

#include "core/ZelPropertyHolder.h"
#include "core/ZelShellServices.h"

namespace zel::testing {

// The shell as tests see it: two holders of its own; SaveOptions counts its calls and, when
// OptionsFile is set, saves the options holder there.
class TFakeShellServices final : public IZelShellServices {
public:
    TZelPropertyHolder& OptionsHolder() override { return options_; }
    TZelPropertyHolder& PlayerHolder() override { return players_; }
    void SaveOptions() override {
        ++SaveOptionsCalls;
        if (!OptionsFile.empty()) options_.SaveToFile(OptionsFile);
    }

    std::string OptionsFile;
    int SaveOptionsCalls = 0;

private:
    TZelPropertyHolder options_;
    TZelPropertyHolder players_;
};

}  // namespace zel::testing
