/*
 * Converts property values to and from text and edits array values by element, turning failures
 * into log lines. For numeric arrays, Read splits the text into tokens and parses each into
 * Target, while Write goes through JoinElements, which puts a separator after each element. Except
 * for plain strings, both run under Guarded, whose line-building lambda names the operation;
 * ReadHead and WriteHead build that name from the kind and from whether the default is meant. The
 * kinds' functions keep no state, as the caller passes in the value to work on.
 * PropertyTypeFromText and CreateZelProperty lead from a type's text to a property object.
 */
#include "core/ZelProperties.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"

namespace zel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// "Class.Operation", followed by " (" + the arguments separated by ", " + ")" when there are any.
std::string Call(std::string_view Head, std::initializer_list<std::string> Args = {}) {
    // Only an empty argument list leaves the brackets out. One empty argument still gives them, so
    // Call("A", {""}) is "A ()" and the log line shows that an empty text was given.
    std::string line(Head);
    if (Args.size() == 0) return line;
    line += " (";
    bool first = true;
    for (const auto& arg : Args) {
        if (!first) line += ", ";
        line += arg;
        first = false;
    }
    line += ')';
    return line;
}

std::string Int(std::int64_t V) { return IntToStr(V); }

// The form in which float values are written as text, alone or in arrays; log lines show a refused
// float through General15 instead.
std::string Fixed6(double V) { return FloatToStrFixed(V, 6); }

// General floating-point form with up to 15 significant digits: fixed notation when the value
// has at most 15 integer digits and is at least 0.00001 in size, otherwise "d.ddE20" / "d.ddE-7".
std::string General15(double V) {
    // Infinities and NaN have no digits and exponent to take apart, so they come out like zero.
    if (!std::isfinite(V) || V == 0) return "0";
    char buf[64];
    // One digit before the point and 14 after it make the 15 significant digits. Rounding happens
    // here, before the notation is chosen, so the exponent is that of the rounded value:
    // 999999999999999.9 becomes 1.00000000000000e+15 and ends as "1E15".
    const auto r = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::scientific, 14);
    const std::string_view scientific(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = scientific.find('e');
    // The exponent text carries a sign and at least two digits, such as +03 or -07, so this relies
    // on ParseInt32 taking a leading plus and leading zeros.
    const int exponent = ParseInt32(scientific.substr(e + 1)).value_or(0);
    std::string digits;
    for (const char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = V < 0 ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        // The digits have lost their trailing zeros, so the number is rebuilt from them and the
        // exponent: 1234.5 is 12345 with exponent 3 and is cut after four digits, 1200 is 12
        // padded with two zeros, and 0.00012 is 12 with exponent -4 and gets three zeros after
        // "0.". The negative branch does not use integerDigits.
        const auto integerDigits = static_cast<std::size_t>(exponent + 1);
        if (exponent < 0)
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        else if (digits.size() <= integerDigits)
            out += digits + std::string(integerDigits - digits.size(), '0');
        else
            out += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        return out;
    }
    // A single digit gets no point: 1.5e20 gives "1.5E20", but 1e-7 gives "1E-7".
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    return out + "E" + Int(exponent);
}

// The index test shared by the array kinds: an empty array has no valid index, and an Index equal
// to Size is already outside.
bool InRange(std::size_t Size, std::int32_t Index) {
    return Index >= 0 && static_cast<std::size_t>(Index) < Size;
}

// Every element in its text form, each followed by Separator.
template <class T, class TForm>
std::string JoinElements(const std::vector<T>& Elements, std::string_view Separator, TForm Form) {
    // The separator also follows the last element, so {1, 2} joined with blanks gives "1 2 " and
    // an empty array gives the empty text. BlankTerminatedTokens allows for that final blank when
    // the text is read again.
    std::string text;
    for (const auto& element : Elements) {
        text += Form(element);
        text += Separator;
    }
    return text;
}

// The array grows by one neutral element at the end; with 0 <= Index < old length, the elements
// from Index on move up one place, so the element at Index then stands at Index and Index + 1.
template <class T>
void AddElement(std::vector<T>& Elements, std::int32_t Index) {
    // The old length decides whether Index is valid, since after the growth the new last place
    // would count as inside. An Index equal to the old length therefore only appends.
    const std::size_t oldSize = Elements.size();
    Elements.emplace_back();
    // The source and target ranges overlap, so the copy has to run from the back. With {a, b, c}
    // and Index 1 the array is first {a, b, c, neutral}; then b and c move up and it ends as {a,
    // b, b, c}.
    if (InRange(oldSize, Index))
        std::copy_backward(Elements.begin() + Index, Elements.begin() + static_cast<std::ptrdiff_t>(oldSize),
                           Elements.end());
}

// False, with the array unchanged, when Index is outside it.
template <class T>
bool DeleteElement(std::vector<T>& Elements, std::int32_t Index) {
    if (!InRange(Elements.size(), Index)) return false;
    Elements.erase(Elements.begin() + Index);
    return true;
}

// Blank-terminated tokens: a blank is appended when the text does not end in one, then every run
// of characters before a blank is one token (empty between two blanks).
std::vector<std::string> BlankTerminatedTokens(std::string_view Text) {
    std::vector<std::string> tokens = SplitString(Text, ' ', false);
    // A final blank leaves an empty last piece, which is taken off here, so "1 2 " and "1 2" give
    // the same two tokens. An empty token between two blanks stays, and the integer reader refuses
    // it.
    if (!Text.empty() && Text.back() == ' ') tokens.pop_back();
    return tokens;
}

// 1-based position of the first character of Token that does not fit a decimal 32-bit integer
// with an optional sign (one past the end when the digits are missing); 0 when Token reads.
std::size_t IntegerErrorPosition(std::string_view Token) {
    std::size_t i = 0;
    bool negative = false;
    if (i < Token.size() && (Token[i] == '+' || Token[i] == '-')) negative = Token[i++] == '-';
    // The negative limit is one larger, so "-2147483648" reads, while "2147483648" passes the
    // limit at its tenth digit and gives 10.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    const std::size_t firstDigit = i;
    std::int64_t magnitude = 0;
    for (; i < Token.size(); ++i) {
        if (Token[i] < '0' || Token[i] > '9') return i + 1;
        magnitude = magnitude * 10 + (Token[i] - '0');
        // Leaving at the first digit past the limit keeps the 64-bit magnitude from overflowing,
        // however long the token is.
        if (magnitude > limit) return i + 1;
    }
    // No digit was found when i has not moved: a lone "-" gives 2 and the empty token gives 1.
    return i == firstDigit ? i + 1 : 0;
}

// Integer-array text into Target; every token that does not read is dropped with the error line
// head + " (" + Text + ")" + " Code=" + position.
void ReadIntegerTokens(const std::string& Text, TIntegers& Target, const std::string& Head) {
    Guarded(
        [&] {
            // The empty text has no tokens: the array becomes empty.
            Target.clear();
            // A dropped token leaves no gap: "1 x 3" gives {1, 3} and one error line ending in
            // "Code=1", so later elements can stand at lower indexes than their tokens.
            for (const std::string& token : BlankTerminatedTokens(Text)) {
                const std::size_t errorAt = IntegerErrorPosition(token);
                const auto value = errorAt == 0 ? ParseInt32(token) : std::nullopt;
                if (value)
                    Target.push_back(*value);
                else
                    LogError(Call(Head, {Text}) + " Code=" + Int(static_cast<std::int64_t>(errorAt)));
            }
        },
        [&] { return Call(Head, {Text}); });
}

// Float-array text into Target; an empty text is refused with a warning; a token that does not
// read is dropped with the error line head + " (" + Text + ")".
void ReadFloatTokens(const std::string& Text, TFloats& Target, const std::string& Head) {
    Guarded(
        [&] {
            // Returning before the clear keeps the elements Target already had, whereas the
            // integer reader empties its array on the empty text.
            if (Text.empty()) {
                LogWarning(Head + " StringValue=''");
                return;
            }
            Target.clear();
            // The error line quotes the whole text and not the token, so two bad tokens log the
            // same line twice.
            for (const std::string& token : BlankTerminatedTokens(Text)) {
                if (const auto value = ParseFloat(token))
                    Target.push_back(*value);
                else
                    LogError(Call(Head, {Text}));
            }
        },
        [&] { return Call(Head, {Text}); });
}

// The empty text passed last is the guard's fallback result, for the case that building the text
// fails.
std::string IntegersText(const TIntegers& Elements, const std::string& Head) {
    return Guarded([&] { return JoinElements(Elements, " ", [](std::int32_t V) { return Int(V); }); },
                   [&] { return Head; }, std::string());
}

std::string FloatsText(const TFloats& Elements, const std::string& Head) {
    return Guarded([&] { return JoinElements(Elements, " ", Fixed6); }, [&] { return Head; }, std::string());
}

std::string LinesText(const TStrings& Elements, const std::string& Head) {
    // An element that itself holds a line end cannot be told from two elements once the lines are
    // joined, so the text does not always keep the element count.
    return Guarded([&] { return JoinElements(Elements, kLineEnd, [](const std::string& S) { return S; }); },
                   [&] { return Head; }, std::string());
}

// "Kind.Operation"; Operation begins with the dot.
std::string Head(std::string_view Kind, std::string_view Operation) {
    return std::string(Kind) + std::string(Operation);
}

// IsDefault only picks the operation's name for the log. Which value is changed was settled by the
// caller when it passed Target.
std::string ReadHead(std::string_view Kind, bool IsDefault) {
    return Head(Kind, IsDefault ? ".SetDefaultValueByString" : ".SetValueByString");
}

std::string WriteHead(std::string_view Kind, bool IsDefault) {
    return Head(Kind, IsDefault ? ".GetDefaultValueAsString" : ".GetValueAsString");
}

template <class T>
void AddElementGuarded(std::vector<T>& Target, std::string_view Kind, std::int32_t Index) {
    Guarded([&] { AddElement(Target, Index); },
            [&] { return Call(Head(Kind, ".AddElementToArray"), {Int(Index)}); });
}

// An index outside the array leaves it as it was and logs a warning. Suffix goes directly behind
// the closing bracket, so a caller that wants a blank there has to include it.
template <class T>
void DeleteElementWarned(std::vector<T>& Target, std::string_view Kind, std::string_view Suffix,
                         std::int32_t Index) {
    if (!DeleteElement(Target, Index))
        LogWarning(Call(Head(Kind, ".DeleteElementFromArray"), {Int(Index)}) + std::string(Suffix));
}

// Copies Source into Target under the guard of the operation.
template <class T>
void CopyElements(const std::vector<T>& Source, std::vector<T>& Target, std::string_view Kind,
                  std::string_view Operation) {
    Guarded([&] { Target = Source; }, [&] { return Head(Kind, Operation); });
}

template <class T>
std::vector<T> ElementsCopy(const std::vector<T>& Source, std::string_view Kind, std::string_view Operation) {
    // The lambda returns by value, so the copy is made inside the guard and a failed allocation
    // falls under it, with an empty array as the fallback.
    return Guarded([&] { return Source; }, [&] { return Head(Kind, Operation); }, std::vector<T>());
}

}  // namespace

// ---- base: harmless do-nothing versions ----

void TZelProperty::SetInteger(std::int32_t, std::int32_t) {}
void TZelProperty::SetFloat(double, std::int32_t) {}
void TZelProperty::SetString(const std::string&, std::int32_t) {}
void TZelProperty::SetIntegerArray(const TIntegers&) {}
void TZelProperty::SetFloatArray(const TFloats&) {}
void TZelProperty::SetStringArray(const TStrings&) {}
// The base number getters answer -1, and the text and array getters below answer with something
// empty. The array kinds' own getters differ: they give 0 or an empty text for an index outside
// the array.
std::int32_t TZelProperty::GetInteger(std::int32_t) { return -1; }
double TZelProperty::GetFloat(std::int32_t) { return -1.0; }
std::string TZelProperty::GetString(std::int32_t) { return {}; }
TIntegers TZelProperty::GetIntegerArray() { return {}; }
TFloats TZelProperty::GetFloatArray() { return {}; }
TStrings TZelProperty::GetStringArray() { return {}; }
void TZelProperty::AddElementToArray(std::int32_t) {}
void TZelProperty::DeleteElementFromArray(std::int32_t) {}

namespace property_kinds {

// ---- the array kinds' shared parts ----

void AddArrayElement(TIntegers& Target, std::string_view Kind, std::int32_t Index) {
    // The templates above have internal linkage, so these plain overloads are what other source
    // files can call. An array kind with a new element type needs its own overload in each of the
    // groups that follow.
    AddElementGuarded(Target, Kind, Index);
}
void AddArrayElement(TFloats& Target, std::string_view Kind, std::int32_t Index) {
    AddElementGuarded(Target, Kind, Index);
}
void AddArrayElement(TStrings& Target, std::string_view Kind, std::int32_t Index) {
    AddElementGuarded(Target, Kind, Index);
}
void DeleteArrayElement(TIntegers& Target, std::string_view Kind, std::string_view Suffix,
                        std::int32_t Index) {
    DeleteElementWarned(Target, Kind, Suffix, Index);
}
void DeleteArrayElement(TFloats& Target, std::string_view Kind, std::string_view Suffix, std::int32_t Index) {
    DeleteElementWarned(Target, Kind, Suffix, Index);
}
void DeleteArrayElement(TStrings& Target, std::string_view Kind, std::string_view Suffix,
                        std::int32_t Index) {
    DeleteElementWarned(Target, Kind, Suffix, Index);
}
void CopyArray(const TIntegers& Source, TIntegers& Target, std::string_view Kind,
               std::string_view Operation) {
    CopyElements(Source, Target, Kind, Operation);
}
void CopyArray(const TFloats& Source, TFloats& Target, std::string_view Kind, std::string_view Operation) {
    CopyElements(Source, Target, Kind, Operation);
}
void CopyArray(const TStrings& Source, TStrings& Target, std::string_view Kind, std::string_view Operation) {
    CopyElements(Source, Target, Kind, Operation);
}
TIntegers ArrayCopy(const TIntegers& Source, std::string_view Kind, std::string_view Operation) {
    return ElementsCopy(Source, Kind, Operation);
}
TFloats ArrayCopy(const TFloats& Source, std::string_view Kind, std::string_view Operation) {
    return ElementsCopy(Source, Kind, Operation);
}
TStrings ArrayCopy(const TStrings& Source, std::string_view Kind, std::string_view Operation) {
    return ElementsCopy(Source, Kind, Operation);
}

// ---- integer ----

void TInt::Read(const std::string& Text, TValue& Target, bool IsDefault) {
    // The value's line has the text after a blank, the default's in brackets.
    const auto line = [&] {
        // For the text "12x" the value's line ends in ".SetValueByString 12x" and the default's in
        // ".SetDefaultValueByString (12x)". The same lambda serves the refused number and the
        // guard, so both cases log the same words.
        return IsDefault ? Call(ReadHead(kName, true), {Text}) : ReadHead(kName, false) + " " + Text;
    };
    Guarded(
        [&] {
            // Target is assigned only when a number was read, so a refused text leaves the earlier
            // value in place.
            if (const auto v = ParseInt32(Text))
                Target = *v;
            else
                LogError(line());
        },
        line);
}

std::string TInt::Write(const TValue& Source, bool IsDefault) {
    return Guarded([&] { return Int(Source); }, [&] { return WriteHead(kName, IsDefault); }, std::string());
}

// ---- float ----

void TFloat::Read(const std::string& Text, TValue& Target, bool IsDefault) {
    // Unlike the integer kind, the text stands in brackets for the value as well as for the
    // default.
    const auto line = [&] { return Call(ReadHead(kName, IsDefault), {Text}); };
    Guarded(
        [&] {
            // As with integers, a text that does not read leaves Target unchanged.
            if (const auto v = ParseFloat(Text))
                Target = *v;
            else
                LogError(line());
        },
        line);
}

std::string TFloat::Write(const TValue& Source, bool IsDefault) {
    return Guarded([&] { return Fixed6(Source); }, [&] { return WriteHead(kName, IsDefault); },
                   std::string());
}

// ---- text ----

void TString::Read(const std::string& Text, TValue& Target, bool) { Target = Text; }
std::string TString::Write(const TValue& Source, bool) { return Source; }

// ---- integer array ----

void TIntArray::Read(const std::string& Text, TValue& Target, bool IsDefault) {
    ReadIntegerTokens(Text, Target, ReadHead(kName, IsDefault));
}

std::string TIntArray::Write(const TValue& Source, bool IsDefault) {
    return IntegersText(Source, WriteHead(kName, IsDefault));
}

void TIntArray::Set(TValue& Target, std::int32_t NewValue, std::int32_t Index) {
    // Setting never grows the array: a place has to be made with AddArrayElement before it can be
    // set.
    if (InRange(Target.size(), Index))
        Target[static_cast<std::size_t>(Index)] = NewValue;
    else
        LogWarning(Call("TZelIntArrayProperty.SetInteger", {Int(NewValue), Int(Index)}) + " Incorrect Index");
}

std::int32_t TIntArray::Get(const TValue& Source, std::int32_t Index) {
    if (InRange(Source.size(), Index)) return Source[static_cast<std::size_t>(Index)];
    // The 0 returned next can also be a stored element, so only this warning tells the two cases
    // apart.
    LogWarning(Call("TZelIntArrayProperty.GetInteger", {Int(Index)}));
    return 0;
}

// ---- float array ----

void TFloatArray::Read(const std::string& Text, TValue& Target, bool IsDefault) {
    ReadFloatTokens(Text, Target, ReadHead(kName, IsDefault));
}

std::string TFloatArray::Write(const TValue& Source, bool IsDefault) {
    return FloatsText(Source, WriteHead(kName, IsDefault));
}

void TFloatArray::Set(TValue& Target, double NewValue, std::int32_t Index) {
    Guarded(
        [&] {
            // The line is put together by hand because its form differs from that of Call: 0.5 at
            // index 3 is logged as "TZelFloatArrayProperty.SetFloat Index Error 0.5, 3", without
            // brackets.
            if (InRange(Target.size(), Index))
                Target[static_cast<std::size_t>(Index)] = NewValue;
            else
                LogWarning("TZelFloatArrayProperty.SetFloat Index Error " + General15(NewValue) + ", " +
                           Int(Index));
        },
        [&] { return "TZelFloatArrayProperty.SetFloat " + General15(NewValue) + ", " + Int(Index); });
}

double TFloatArray::Get(const TValue& Source, std::int32_t Index) {
    if (InRange(Source.size(), Index)) return Source[static_cast<std::size_t>(Index)];
    LogWarning("TZelFloatArrayProperty.GetFloat Index Error )" + Int(Index) + ")");
    return 0.0;
}

// ---- text array ----

void TStringArray::Read(const std::string& Text, TValue& Target, bool IsDefault) {
    // The value's catch-all is the one of the family that is a warning.
    Guarded(
        IsDefault ? TGuardLevel::Error : TGuardLevel::Warning, [&] { Target = SplitLoadedText(Text); },
        [&] { return Call(ReadHead(kName, IsDefault), {Text}); });
}

std::string TStringArray::Write(const TValue& Source, bool IsDefault) {
    return LinesText(Source, WriteHead(kName, IsDefault));
}

void TStringArray::Set(TValue& Target, const std::string& NewValue, std::int32_t Index) {
    Guarded(
        [&] {
            // Assigning a text can allocate and so can fail, which is why even a valid index is
            // handled under the guard.
            if (InRange(Target.size(), Index))
                Target[static_cast<std::size_t>(Index)] = NewValue;
            else
                LogWarning(Call("TZelStringArrayProperty.SetString", {NewValue, Int(Index)}));
        },
        [&] {
            return Call("TZelStringArrayProperty.SetString", {NewValue, Int(Index)});
        });
}

std::string TStringArray::Get(const TValue& Source, std::int32_t Index) {
    return Guarded(
        [&] {
            // Returning a text copies it, which can fail, unlike returning a number; the integer
            // and float getters therefore do without a guard. Both returns have to be std::string
            // for the lambda's result type to be deduced.
            if (InRange(Source.size(), Index)) return Source[static_cast<std::size_t>(Index)];
            LogWarning(Call("TZelStringArrayProperty.GetString", {Int(Index)}));
            return std::string();
        },
        [&] { return Call("TZelStringArrayProperty.GetString", {Int(Index)}); }, std::string());
}

}  // namespace property_kinds

// ---- kinds by type ----

std::unique_ptr<TZelProperty> CreateZelProperty(int Type) {
    // Each call makes a new object that belongs to the caller. A number that is none of the six
    // kinds gives null, so the result has to be tested before use when Type comes from outside.
    switch (Type) {
        case ptInteger:
            return std::make_unique<TZelIntProperty>();
        case ptFloat:
            return std::make_unique<TZelFloatProperty>();
        case ptString:
            return std::make_unique<TZelStringProperty>();
        case ptIntegerArray:
            return std::make_unique<TZelIntArrayProperty>();
        case ptFloatArray:
            return std::make_unique<TZelFloatArrayProperty>();
        case ptStringArray:
            return std::make_unique<TZelStringArrayProperty>();
        default:
            return nullptr;
    }
}

int PropertyTypeFromText(std::string_view TypeText) {
    // A text's place in this table is the type number returned, so the order has to agree with the
    // pt constants that CreateZelProperty switches on; "FLOAT_ARRAY", for example, gives 4.
    static constexpr std::string_view kTypeTexts[] = {"INTEGER",       "FLOAT",       "STRING",
                                                      "INTEGER_ARRAY", "FLOAT_ARRAY", "STRING_ARRAY"};
    // The comparison is exact, so "integer" or a text with a blank at its end gives -1. The bound
    // repeats the table's length and has to change with it.
    for (int type = 0; type < 6; ++type)
        if (TypeText == kTypeTexts[type]) return type;
    return -1;
}

}  // namespace zel
