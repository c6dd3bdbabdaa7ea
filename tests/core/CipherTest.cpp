/*
 * Pins down the data-file cipher and the check that tells plain text from enciphered bytes. Crypt
 * moves a byte vector through a source and a destination stream, so the block-level cases can
 * compare whole vectors. Full blocks of eight bytes are combined with the key, bit-transposed and
 * combined again, while a shorter tail is only combined once. Both operations undo themselves, so
 * one function serves for both directions. The last two cases then show what IsPlainText accepts
 * and that cipher output fails it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/CryptStream.h"
#include "core/MemoryStream.h"
#include "core/ZelSettings.h"

namespace zel {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Crypt(const Bytes& in, std::string_view key) {
    TMemoryStream source;
    TMemoryStream dest;
    source.Assign(in);
    CryptStream(source, dest, key);
    return dest.Bytes();
}

Bytes FromText(std::string_view s) { return Bytes(s.begin(), s.end()); }

const std::string kZeroKey(8, '\0');

TEST(CipherStream, TwiceGivesBackTheBytesAndKeepsTheLength) {
    for (const std::string_view key : {settings::DataFileCipherKey, std::string_view("K3y!Text")}) {
        // The sizes cover no block, a short block alone (1, 7), one full block, a full block with
        // a tail (9), two blocks, and 125 blocks.
        for (const std::size_t size : {0u, 1u, 7u, 8u, 9u, 16u, 1000u}) {
            SCOPED_TRACE(std::to_string(size));
            Bytes plain(size);
            // Neighbouring bytes differ and the values wrap past 255: 11, 48, 85, and at i = 7,
            // 270 becomes 14.
            for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 37 + 11);
            TMemoryStream source;
            TMemoryStream dest;
            source.Assign(plain);
            source.SetPosition(static_cast<std::int64_t>(size / 2));  // the whole stream is read anyway
            // These 21 bytes must be discarded; if they stayed, the size check would fail for
            // every shorter input.
            dest.Write("old destination bytes");
            CryptStream(source, dest, key);
            EXPECT_EQ(source.Size(), 0);
            EXPECT_EQ(dest.Position(), 0);
            ASSERT_EQ(dest.Size(), static_cast<std::int64_t>(size));
            // Two empty results are equal, so the inequality holds only for non-empty input.
            if (size > 0) {
                EXPECT_NE(dest.Bytes(), plain);
            }
            EXPECT_EQ(Crypt(dest.Bytes(), key), plain);
        }
    }
}

TEST(CipherStream, FullBlocksAreBitTransposed) {
    const Bytes row = {255, 0, 0, 0, 0, 0, 0, 0};
    // The 255 has all eight bits set in one byte; transposed, each lands in bit 0 of a different
    // byte.
    const Bytes column(8, 1);
    // With a key of zero bytes the cipher is the transposition alone.
    EXPECT_EQ(Crypt(row, kZeroKey), column);
    EXPECT_EQ(Crypt(column, kZeroKey), row);
    // Sixteen bytes are two full blocks, each transposed on its own.
    Bytes two = row;
    two.insert(two.end(), column.begin(), column.end());
    Bytes expected = column;
    expected.insert(expected.end(), row.begin(), row.end());
    EXPECT_EQ(Crypt(two, kZeroKey), expected);
}

TEST(CipherStream, KeyIsAppliedOnBothSidesOfAFullBlockAndOnceOnAShortOne) {
    const std::string key = "Ab3#zQ9k";
    // X xor K is the row 255, 0, ..., 0, whose transposition is eight bytes of 1; then xor K again.
    Bytes block(8);
    Bytes expected(8);
    for (std::size_t i = 0; i < 8; ++i) {
        block[i] = static_cast<std::uint8_t>(key[i] ^ (i == 0 ? 255 : 0));
        expected[i] = static_cast<std::uint8_t>(key[i] ^ 1);
    }
    EXPECT_EQ(Crypt(block, key), expected);
    // Nine bytes: the ninth is a short block, combined with K[0] only.
    Bytes nine = block;
    nine.push_back('x');
    // The key starts again at the ninth byte: 0x78 xor 0x41 gives 0x39.
    expected.push_back(static_cast<std::uint8_t>('x' ^ key[0]));
    EXPECT_EQ(Crypt(nine, key), expected);
    EXPECT_EQ(Crypt(FromText("abc"), key), (Bytes{'a' ^ 'A', 'b' ^ 'b', 'c' ^ '3'}));
}

TEST(CipherStream, ShortKeysRepeatAndTheEmptyKeyHasItsStandIn) {
    // The text is 32 bytes, four full blocks, so both key combinations take part throughout.
    const Bytes plain = FromText("<?xml version=\"1.0\"?>\r\n<Root/>\r\n");
    EXPECT_EQ(Crypt(plain, "ab"), Crypt(plain, "abababab"));
    EXPECT_EQ(Crypt(plain, "abc"), Crypt(plain, "abcabcab"));
    std::string standIn;
    while (standIn.size() < 8) standIn += settings::DataFileCipherEmptyKey;
    EXPECT_EQ(Crypt(plain, ""), Crypt(plain, standIn.substr(0, 8)));
    EXPECT_NE(Crypt(plain, ""), plain);
}

TEST(CipherPlainText, TextBytes) {
    struct Case {
        const char* what;
        // A std::string with an explicit length can carry the NUL case, which a C string would cut
        // at "a".
        std::string bytes;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"CR LF lines", "<Root>\r\n\t<A V=\"1\"/>\r\n</Root>\r\n", true},
        {"bytes from 128", "Caf\xE9 \x80\xFF\r\n", true},
        {"LF lines", "<Root>\n<A/>\n</Root>\n", true},
        {"LF first", "\nA", true},
        {"empty", "", true},
        {"NUL", std::string("a\0b", 3), false},
        {"code 1", "a\x01", false},
        {"code 31", "\x1F", false},
        {"form feed", "a\fb", false},
    };
    for (const Case& c : cases) {
        TMemoryStream s;
        s.Write(c.bytes);  // positioned at the end: every byte counts whatever the position
        EXPECT_EQ(IsPlainText(s), c.plain) << c.what;
    }
}

TEST(CipherPlainText, EncipheredXmlIsNeverTakenForText) {
    const Bytes xml =
        FromText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Players>\n  <Anna/>\n</Players>\n");
    // The default string_view is the empty key, which still enciphers.
    for (const std::string_view key : {settings::DataFileCipherKey, std::string_view()}) {
        TMemoryStream source;
        TMemoryStream dest;
        source.Assign(xml);
        ASSERT_TRUE(IsPlainText(source));
        CryptStream(source, dest, key);
        EXPECT_FALSE(IsPlainText(dest));
    }
}

}  // namespace
}  // namespace zel
