#pragma once
// What the engine core reads in the game object: the current player and the local high-score list.
// The game implements it; the online client holds a reference and never includes the game.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zel {

// The current player's profile as the online client reads it. Texts hold UTF-8 bytes, one byte
// per character; an empty comment means none.
struct TOnlinePlayer {
    std::string Name;
    std::string OnlineName;
    std::string Comment;
    std::int32_t Player_id = 0;
};

// The cups an entry keeps, one count per kind.
inline constexpr int kHighScoreCaps = 9;

// One entry of the local high-score list.
struct THighScore {
    // UTF-8 bytes, like the player names. A name from the score server may carry a comment as
    // name + "<small>" + comment + "</small>".
    std::string Name;
    std::int32_t Score = 0;
    // Taken from a profile or from the server: never written to the high-score file.
    bool External = false;
    // 0 the normal game, 1 to 6 the ultimate boutiques.
    std::int32_t Ultimate = 0;
    // Empty for none.
    std::string Message;
    std::array<std::int32_t, kHighScoreCaps> Caps{};
    // The "Caps" attribute as the file held it.
    std::string CapsText;
    // The Player_id of the profile that made the entry; -1 for none.
    std::int32_t Id = -1;
    // Already sent to the server.
    bool Submit = false;
};

class IZelGameServices {
public:
    virtual ~IZelGameServices() = default;
    virtual TOnlinePlayer CurrentPlayer() = 0;
    virtual const std::vector<THighScore>& HighScores() = 0;
};

}  // namespace zel
