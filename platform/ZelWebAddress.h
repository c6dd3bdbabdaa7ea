#pragma once
// Web addresses handed to the desktop: which texts may be opened at all, how a refused text is
// written into a line, and the desktop's opener ("xdg-open"), started without a shell.
#include <cstddef>
#include <string>
#include <string_view>

namespace zel {

inline constexpr std::size_t kMaxWebAddressBytes = 2048;

// What became of a text handed to the system's opener.
enum class TOpenUrlResult : unsigned char {
    Opened,      // the opener was started (headless: recorded)
    Refused,     // not an address the game opens
    NotStarted,  // the opener could not be started
};

// True for "http://" or "https://" (any letter case) followed by a host, with no blank and no
// control character, at most kMaxWebAddressBytes long. Everything else (other schemes, relative
// texts, the empty text) is refused.
bool OpenableWebAddress(std::string_view Text);

// The text with every control character (below 0x20, and 0x7F) written as "\xNN", so that it
// stays one line.
std::string EscapeControlCharacters(std::string_view Text);

// Starts "xdg-open" found through PATH with the two arguments "xdg-open" and Url, byte for byte:
// no shell, standard input, output and error on the null device, the environment as it is. It
// returns at once; a thread of its own waits for the child, so none is left behind. NotStarted
// when the program cannot be started. The caller checks the address first.
TOpenUrlResult SpawnUrlOpener(const std::string& Url);

}  // namespace zel
