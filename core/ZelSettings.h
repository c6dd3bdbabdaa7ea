#pragma once
// Settings of the implementation: keys, codes and addresses that the engine and the game use.
// They live here only, never as literals elsewhere, and are never written to the log.
#include <cstdint>
#include <string_view>

namespace zel::settings {

// Key text of the data-file cipher (CryptStream), used for the game-parameter and player-profile
// files. This is obfuscation, not protection: the key ships inside the program, and anyone who has
// the program can decipher the files.
// Its last byte has the high bit set and the first seven do not: every full block of pure ASCII
// text then enciphers with byte 7 = 0x01, so an enciphered XML file (it starts with eight ASCII
// bytes) always holds a control byte and is never taken for plain text by IsPlainText.
inline constexpr std::string_view DataFileCipherKey = "Qz4#mV9\x81";

// Stands in for an empty key text (repeated to eight bytes). Obfuscation, not protection, like the
// key above; 0xFE repeated gives byte 7 = 0x01 on ASCII blocks for the same reason.
inline constexpr std::string_view DataFileCipherEmptyKey = "\xFE";

// The values of the options "DebugMode" and "TestingMode" that switch on the developer keys and
// overlays and the testing keys and statistics logs. Any other value, the default 0 and the -1 of a
// missing key included, leaves them off.
inline constexpr std::int32_t DeveloperModeCode = 731405;
inline constexpr std::int32_t TestingModeCode = 519862;

// The score and news server. An empty host turns every online feature off: nothing is sent and
// every exchange ends at once without success. HTTPS is used when the scheme is "https".
inline constexpr std::string_view OnlineScheme = "http";
inline constexpr std::string_view OnlineHost = "";
inline constexpr std::uint16_t OnlinePort = 80;
inline constexpr std::string_view OnlineScorePath = "scores/zelmora.php";
inline constexpr std::string_view OnlineNewsPath = "scores/news.php";
inline constexpr std::string_view OnlineUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0b; Windows NT 5.0; .NET CLR 1.0.2914)";
// Start value of the rolling XOR key that scrambles online messages; the server uses the same.
// Obfuscation, not protection.
inline constexpr std::uint8_t OnlineKeyStart = 0x5D;
// The edition code sent as "r" in news requests.
inline constexpr std::int32_t NewsEditionCode = 1;

}  // namespace zel::settings
