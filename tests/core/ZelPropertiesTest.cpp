/*
 * Checks the property kinds that CreateZelProperty can build: integer, float and string, plus an
 * array of each. A table of cases pushes text into the value or the default, then compares the
 * text read back and the log lines written. The remaining tests cover defaults, typed accessors,
 * element edits and the mapping from type texts to numbers. Where a test holds a CapturedLog, it
 * is created before the property calls, because the final comparison expects the exact lines in
 * call order, and an empty list means the calls must be silent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ZelProperties.h"
#include "tests/core/CapturedLog.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

// Expected log lines carry their severity as a text prefix, so swapping E for W in a case makes it
// fail even when the message matches.
std::string E(const std::string& message) { return "ERROR !!! " + message; }
std::string W(const std::string& message) { return "Warning! " + message; }

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void. A null result is therefore still handed back, and callers dereference it at once, so pass
// only types that CreateZelProperty knows.
std::unique_ptr<TZelProperty> Make(int type) {
    auto property = CreateZelProperty(type);
    EXPECT_NE(property, nullptr);
    return property;
}

// One row of the table, filled by position, so a new or moved field means touching each row. The
// label becomes part of the gtest name and must be unique and free of blanks and punctuation.
struct TextCase {
    const char* label;
    int type;
    bool toDefault;      // the text goes to the default instead of the value
    // Gives refused input something to preserve: with "5" set first, the refused "12a" must still
    // read back as "5". It goes to the same side, value or default, as the text under test.
    std::string before;  // set first, its lines not counted; empty for none
    std::string text;
    // Often differs from the input, since reading back formats the stored data: "2.5" returns as
    // "2.500000", and "4 -2 17" gains a blank after its last number.
    std::string expected;  // the text form read back afterwards
    Lines lines;
    // gtest finds this friend by argument-dependent lookup and prints the label in its messages.
    // Without it, the struct would be shown as a dump of raw bytes.
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }
};

class PropertyTextForms : public ::testing::TestWithParam<TextCase> {};

TEST_P(PropertyTextForms, ReadsWritesAndRefuses) {
    const TextCase& c = GetParam();
    testing::CapturedLog log;
    auto property = Make(c.type);
    // An empty string means no preparation, so a case cannot use this field to store an empty text
    // first.
    if (!c.before.empty()) {
        if (c.toDefault)
            property->SetDefaultValueByString(c.before);
        else
            property->SetValueByString(c.before);
    }
    // Must be taken after the preparation and before the text under test, so that only lines
    // caused by the latter are compared.
    const std::size_t linesBefore = log.Lines().size();
    if (c.toDefault)
        property->SetDefaultValueByString(c.text);
    else
        property->SetValueByString(c.text);
    const std::string form = c.toDefault ? property->GetDefaultValueAsString() : property->GetValueAsString();
    EXPECT_EQ(form, c.expected);
    // Keeps one vector from which both iterators below are taken; two separate calls to Lines()
    // might not refer to the same container.
    const Lines all = log.Lines();
    EXPECT_EQ(Lines(all.begin() + static_cast<std::ptrdiff_t>(linesBefore), all.end()), c.lines);
}

// Written after every string array element, the last included. On input a lone line feed or
// carriage return also splits, so "x\ny\rz" reads back as three elements, each ended by this pair.
const std::string CRLF = "\r\n";

// Scalars refuse bad text whole, while number arrays drop the bad token and keep the rest: "3 1x
// 5" yields "3 5 " and one error. For integer arrays, two blanks in a row make an empty token
// (Code=1), a stray character or lone sign gives Code=2, and 2147483648, one above the 32-bit
// maximum, gives Code=10. Empty text clears integer and string arrays but is refused with a
// warning by float arrays. The minus sign of -0.0000001 must vanish once six decimals round it to
// zero. The NUL case passes a length because a plain literal would stop at "p".
INSTANTIATE_TEST_SUITE_P(
    PropertyKinds, PropertyTextForms,
    ::testing::Values(
        TextCase{"IntPlain", ptInteger, false, "", "42", "42", {}},
        TextCase{"IntSigned", ptInteger, false, "", "-7", "-7", {}},
        TextCase{"IntRefusedKeepsValue",
                 ptInteger,
                 false,
                 "5",
                 "12a",
                 "5",
                 {E("TZelIntProperty.SetValueByString 12a")}},
        TextCase{"IntEmptyRefused", ptInteger, false, "5", "", "5", {E("TZelIntProperty.SetValueByString ")}},
        TextCase{"IntDefaultRefused",
                 ptInteger,
                 true,
                 "3",
                 "x",
                 "3",
                 {E("TZelIntProperty.SetDefaultValueByString (x)")}},
        TextCase{"FloatSixDecimals", ptFloat, false, "", "2.5", "2.500000", {}},
        TextCase{"FloatExponent", ptFloat, false, "", "-1.25e2", "-125.000000", {}},
        TextCase{"FloatNoIntegerDigit", ptFloat, false, "", ".5", "0.500000", {}},
        TextCase{"FloatNegativeZero", ptFloat, false, "", "-0.0000001", "0.000000", {}},
        TextCase{"FloatCommaRefused",
                 ptFloat,
                 false,
                 "3.25",
                 "1,5",
                 "3.250000",
                 {E("TZelFloatProperty.SetValueByString (1,5)")}},
        TextCase{"FloatBlankRefused",
                 ptFloat,
                 false,
                 "3.25",
                 "1 5",
                 "3.250000",
                 {E("TZelFloatProperty.SetValueByString (1 5)")}},
        TextCase{"FloatInfRefused",
                 ptFloat,
                 false,
                 "3.25",
                 "inf",
                 "3.250000",
                 {E("TZelFloatProperty.SetValueByString (inf)")}},
        TextCase{"FloatNanDefaultRefused",
                 ptFloat,
                 true,
                 "1",
                 "nan",
                 "1.000000",
                 {E("TZelFloatProperty.SetDefaultValueByString (nan)")}},
        TextCase{"StringAsIs", ptString, false, "", " a <b> ", " a <b> ", {}},
        TextCase{"IntArrayTokens", ptIntegerArray, false, "", "4 -2 17", "4 -2 17 ", {}},
        TextCase{"IntArrayTrailingBlank", ptIntegerArray, false, "", "+4 5 ", "4 5 ", {}},
        TextCase{"IntArrayEmptyToken",
                 ptIntegerArray,
                 false,
                 "",
                 "1  2",
                 "1 2 ",
                 {E("TZelIntArrayProperty.SetValueByString (1  2) Code=1")}},
        TextCase{"IntArrayBadCharacter",
                 ptIntegerArray,
                 false,
                 "",
                 "3 1x 5",
                 "3 5 ",
                 {E("TZelIntArrayProperty.SetValueByString (3 1x 5) Code=2")}},
        TextCase{"IntArraySignOnly",
                 ptIntegerArray,
                 false,
                 "",
                 "8 -",
                 "8 ",
                 {E("TZelIntArrayProperty.SetValueByString (8 -) Code=2")}},
        TextCase{"IntArrayOverflow",
                 ptIntegerArray,
                 false,
                 "",
                 "2147483647 2147483648",
                 "2147483647 ",
                 {E("TZelIntArrayProperty.SetValueByString (2147483647 2147483648) Code=10")}},
        TextCase{"IntArrayEmptyEmpties", ptIntegerArray, false, "1 2", "", "", {}},
        TextCase{"IntArrayDefaultLine",
                 ptIntegerArray,
                 true,
                 "",
                 "0x1",
                 "",
                 {E("TZelIntArrayProperty.SetDefaultValueByString (0x1) Code=2")}},
        TextCase{"FloatArrayTokens", ptFloatArray, false, "", "0.25 -3", "0.250000 -3.000000 ", {}},
        TextCase{"FloatArrayEmptyRefused",
                 ptFloatArray,
                 false,
                 "1.5",
                 "",
                 "1.500000 ",
                 {W("TZelFloatArrayProperty.SetValueByString StringValue=''")}},
        TextCase{"FloatArrayDefaultEmptyRefused",
                 ptFloatArray,
                 true,
                 "1.5",
                 "",
                 "1.500000 ",
                 {W("TZelFloatArrayProperty.SetDefaultValueByString StringValue=''")}},
        TextCase{"FloatArrayBadToken",
                 ptFloatArray,
                 false,
                 "",
                 "1 x 2",
                 "1.000000 2.000000 ",
                 {E("TZelFloatArrayProperty.SetValueByString (1 x 2)")}},
        TextCase{"StringArrayEmptyLine",
                 ptStringArray,
                 false,
                 "",
                 "a" + CRLF + CRLF + "b" + CRLF,
                 "a" + CRLF + CRLF + "b" + CRLF,
                 {}},
        TextCase{"StringArrayLoneBreaks",
                 ptStringArray,
                 false,
                 "",
                 "x\ny\rz",
                 "x" + CRLF + "y" + CRLF + "z" + CRLF,
                 {}},
        TextCase{"StringArrayNulEnds", ptStringArray, false, "", std::string("p\0q", 3), "p" + CRLF, {}},
        TextCase{"StringArrayEmptyEmpties", ptStringArray, false, "old", "", "", {}}),
    [](const ::testing::TestParamInfo<TextCase>& testCase) { return std::string(testCase.param.label); });

// Setting a default must not touch the current value; only SetDefault carries it over, and the two
// stay independent afterwards.
TEST(PropertyDefaults, NewPropertyIsNeutralUntilSetDefault) {
    struct Case {
        int type;
        std::string defaultText, neutral;
    };
    const Case cases[] = {
        {ptInteger, "12", "0"},    {ptFloat, "2.5", "0.000000"},
        {ptString, "abc", ""},     {ptIntegerArray, "1 2", ""},
        {ptFloatArray, "0.5", ""}, {ptStringArray, "l1" + CRLF + "l2" + CRLF, ""},
    };
    testing::CapturedLog log;
    for (const Case& c : cases) {
        // Adds the type number to failure messages, as the same checks run for each kind.
        SCOPED_TRACE(c.type);
        auto property = Make(c.type);
        property->SetDefaultValueByString(c.defaultText);
        EXPECT_EQ(property->GetValueAsString(), c.neutral);
        // Compared in its read-back form because that may differ from the text supplied: "1 2"
        // becomes "1 2 ".
        const std::string defaultForm = property->GetDefaultValueAsString();
        property->SetDefault();
        EXPECT_EQ(property->GetValueAsString(), defaultForm);
        // Changing the value afterwards leaves the default alone.
        property->SetValueByString(c.type == ptString || c.type == ptStringArray ? "other" : "7");
        EXPECT_EQ(property->GetDefaultValueAsString(), defaultForm);
    }
    // Holds because each replacement text suits its kind: "7" parses as a number or a one-element
    // number array, and "other" goes only to the string kinds.
    EXPECT_EQ(log.Lines(), Lines{});
}

// Value and default differ on purpose, 7 against 2.5, so a getter that formats the wrong one is
// caught. The exact comparison at the end works because 2.5 has an exact binary form.
TEST(PropertyDefaults, FloatDefaultFormWhateverTheValue) {
    TZelFloatProperty property;
    property.SetDefaultValueByString("2.5");
    property.SetValueByString("7");
    EXPECT_EQ(property.GetDefaultValueAsString(), "2.500000");
    EXPECT_EQ(property.GetValueAsString(), "7.000000");
    property.SetDefault();
    EXPECT_EQ(property.GetFloat(-1), 2.5);
}

// Calling an accessor of another type is not an error: getters return -1, an empty string or an
// empty array, setters change nothing, and no line is logged.
TEST(PropertyAccessors, MismatchedTypesAreSilent) {
    testing::CapturedLog log;
    TZelStringProperty text;
    text.SetValueByString("abc");
    EXPECT_EQ(text.GetInteger(-1), -1);
    EXPECT_EQ(text.GetFloat(-1), -1.0);
    EXPECT_TRUE(text.GetIntegerArray().empty());
    text.SetInteger(5, -1);
    text.SetFloatArray({1.0});
    EXPECT_EQ(text.GetValueAsString(), "abc");

    TZelIntProperty number;
    number.SetInteger(9, 123);  // the index is ignored
    EXPECT_EQ(number.GetInteger(77), 9);
    EXPECT_EQ(number.GetString(-1), "");
    number.SetString("5", -1);
    number.SetIntegerArray({1, 2});
    // Element edits on a scalar are ignored as well, so the value is still 9 below.
    number.AddElementToArray(0);
    EXPECT_EQ(number.GetValueAsString(), "9");

    TZelFloatArrayProperty floats;
    floats.SetValueByString("1.5");
    // Index 0 is passed here, which shows that -1 is the mismatch result and not an echo of the
    // index.
    EXPECT_EQ(floats.GetInteger(0), -1);
    EXPECT_TRUE(floats.GetStringArray().empty());
    floats.SetInteger(3, 0);
    EXPECT_EQ(floats.GetValueAsString(), "1.500000 ");
    EXPECT_EQ(log.Lines(), Lines{});
}

// A valid index duplicates that element next to itself; any other index appends a neutral element,
// 0 or an empty string, without logging.
TEST(PropertyArrays, AddElementToArray) {
    struct Case {
        std::int32_t index;
        TIntegers expected;
    };
    // With {7, 8, 9}, index 1 repeats the 8, while 3, equal to the size, and -1 both append 0.
    const Case cases[] = {
        {1, {7, 8, 8, 9}}, {0, {7, 7, 8, 9}}, {2, {7, 8, 9, 9}}, {3, {7, 8, 9, 0}}, {-1, {7, 8, 9, 0}}};
    testing::CapturedLog log;
    for (const Case& c : cases) {
        TZelIntArrayProperty ints;
        ints.SetIntegerArray({7, 8, 9});
        ints.AddElementToArray(c.index);
        EXPECT_EQ(ints.GetIntegerArray(), c.expected) << c.index;
    }
    TZelStringArrayProperty texts;
    texts.SetStringArray({"a", "b"});
    texts.AddElementToArray(0);
    EXPECT_EQ(texts.GetStringArray(), (TStrings{"a", "a", "b"}));
    // The list holds three elements by now, so 9 is out of range and an empty string is appended.
    texts.AddElementToArray(9);
    EXPECT_EQ(texts.GetStringArray(), (TStrings{"a", "a", "b", ""}));
    TZelFloatArrayProperty floats;
    floats.SetFloatArray({0.5, 1.5});
    floats.AddElementToArray(1);
    EXPECT_EQ(floats.GetFloatArray(), (TFloats{0.5, 1.5, 1.5}));
    EXPECT_EQ(log.Lines(), Lines{});
}

// Unlike adding, deleting with an index outside the array leaves it unchanged and logs a warning.
TEST(PropertyArrays, DeleteElementFromArray) {
    testing::CapturedLog log;
    TZelIntArrayProperty ints;
    ints.SetIntegerArray({7, 8, 9});
    ints.DeleteElementFromArray(3);
    EXPECT_EQ(ints.GetIntegerArray(), (TIntegers{7, 8, 9}));
    ints.DeleteElementFromArray(0);
    EXPECT_EQ(ints.GetIntegerArray(), (TIntegers{8, 9}));
    // The array has already shrunk to {8, 9}, so index 1 now means the last element, 9.
    ints.DeleteElementFromArray(1);
    EXPECT_EQ(ints.GetIntegerArray(), (TIntegers{8}));

    TZelFloatArrayProperty floats;
    floats.SetFloatArray({1.0});
    floats.DeleteElementFromArray(1);
    EXPECT_EQ(floats.GetFloatArray(), (TFloats{1.0}));
    TZelStringArrayProperty texts;
    texts.SetStringArray({"a", "b"});
    texts.DeleteElementFromArray(-1);
    texts.DeleteElementFromArray(0);
    EXPECT_EQ(texts.GetStringArray(), (TStrings{"b"}));

    // The wording differs by class: only the integer array adds "Incorrect index". The valid
    // deletions in between contribute no line.
    EXPECT_EQ(log.Lines(), (Lines{W("TZelIntArrayProperty.DeleteElementFromArray (3) Incorrect index"),
                                  W("TZelFloatArrayProperty.DeleteElementFromArray (1)"),
                                  W("TZelStringArrayProperty.DeleteElementFromArray (-1)")}));
}

// Reads outside the array return 0, 0.0 or an empty string, and writes there are dropped; both log
// a warning.
TEST(PropertyArrays, IndexedAccessInAndOutOfRange) {
    testing::CapturedLog log;
    TZelIntArrayProperty ints;
    ints.SetIntegerArray({7, 8, 9});
    ints.SetInteger(5, 1);
    EXPECT_EQ(ints.GetInteger(1), 5);
    EXPECT_EQ(ints.GetInteger(5), 0);
    // Index 3 equals the size; writing there does not extend the array.
    ints.SetInteger(4, 3);
    EXPECT_EQ(ints.GetIntegerArray(), (TIntegers{7, 5, 9}));

    TZelFloatArrayProperty floats;
    floats.SetFloatArray({0.5});
    floats.SetFloat(2.25, 0);
    EXPECT_EQ(floats.GetFloat(0), 2.25);
    EXPECT_EQ(floats.GetFloat(-1), 0.0);
    floats.SetFloat(2.5, 7);
    // In double arithmetic this sum is slightly above 0.3, yet the log must show "0.3", so the
    // message uses fewer digits than the stored precision.
    floats.SetFloat(0.1 + 0.2, -2);
    // Pins the exponent form in the message: a capital E and no plus sign, "1E20".
    floats.SetFloat(1e20, 1);

    TZelStringArrayProperty texts;
    texts.SetStringArray({"a", "b"});
    texts.SetString("z", 1);
    EXPECT_EQ(texts.GetString(1), "z");
    texts.SetString("y", 2);
    EXPECT_EQ(texts.GetString(9), "");
    EXPECT_EQ(texts.GetStringArray(), (TStrings{"a", "z"}));

    // The match is exact down to letter case: SetInteger says "Incorrect Index", whereas the
    // deletion warning has a small i.
    EXPECT_EQ(log.Lines(), (Lines{W("TZelIntArrayProperty.GetInteger (5)"),
                                  W("TZelIntArrayProperty.SetInteger (4, 3) Incorrect Index"),
                                  W("TZelFloatArrayProperty.GetFloat Index Error )-1)"),
                                  W("TZelFloatArrayProperty.SetFloat Index Error 2.5, 7"),
                                  W("TZelFloatArrayProperty.SetFloat Index Error 0.3, -2"),
                                  W("TZelFloatArrayProperty.SetFloat Index Error 1E20, 1"),
                                  W("TZelStringArrayProperty.SetString (y, 2)"),
                                  W("TZelStringArrayProperty.GetString (9)")}));
}

// The property must keep its own elements, so changing the caller's vector after the set call has
// no effect on it.
TEST(PropertyArrays, WholeArraysAreCopies) {
    TZelIntArrayProperty ints;
    TIntegers values{1, 2};
    ints.SetIntegerArray(values);
    values[0] = 99;
    TIntegers read = ints.GetIntegerArray();
    read.push_back(3);
    EXPECT_EQ(ints.GetIntegerArray(), (TIntegers{1, 2}));
    EXPECT_EQ(ints.GetValueAsString(), "1 2 ");
}

TEST(PropertyKinds, TypeTextsAndNumbers) {
    // Order matters: each text's position is the number it must map to, from 0 for INTEGER to 5
    // for STRING_ARRAY.
    const char* texts[] = {"INTEGER", "FLOAT", "STRING", "INTEGER_ARRAY", "FLOAT_ARRAY", "STRING_ARRAY"};
    for (int type = 0; type < 6; ++type) EXPECT_EQ(PropertyTypeFromText(texts[type]), type);
    // Matching is case-sensitive, and unknown texts give -1.
    EXPECT_EQ(PropertyTypeFromText("integer"), -1);
    EXPECT_EQ(PropertyTypeFromText("BOOLEAN"), -1);
    // The cast checks the concrete class, which a null check alone would not. The temporary owner
    // lives until the end of the full expression, so the raw pointer is still valid when compared.
    EXPECT_NE(dynamic_cast<TZelIntProperty*>(CreateZelProperty(ptInteger).get()), nullptr);
    EXPECT_NE(dynamic_cast<TZelStringArrayProperty*>(CreateZelProperty(ptStringArray).get()), nullptr);
    // 6 is one past the last type and -1 is what an unknown text maps to, so a failed lookup
    // passed straight on yields null.
    EXPECT_EQ(CreateZelProperty(6), nullptr);
    EXPECT_EQ(CreateZelProperty(-1), nullptr);
}

}  // namespace
}  // namespace zel
