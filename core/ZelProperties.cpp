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
std::string Call(std::string_view head, std::initializer_list<std::string> args = {}) {
    std::string line(head);
    if (args.size() == 0) return line;
    line += " (";
    bool first = true;
    for (const auto& arg : args) {
        if (!first) line += ", ";
        line += arg;
        first = false;
    }
    line += ')';
    return line;
}

std::string Int(std::int64_t v) { return IntToStr(v); }

std::string Fixed6(double v) { return FloatToStrFixed(v, 6); }

// General floating-point form with up to 15 significant digits: fixed notation when the value
// has at most 15 integer digits and is at least 0.00001 in size, otherwise "d.ddE20" / "d.ddE-7".
std::string General15(double v) {
    if (!std::isfinite(v) || v == 0) return "0";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string_view scientific(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = scientific.find('e');
    const int exponent = ParseInt32(scientific.substr(e + 1)).value_or(0);
    std::string digits;
    for (const char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = v < 0 ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        const auto integerDigits = static_cast<std::size_t>(exponent + 1);
        if (exponent < 0)
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        else if (digits.size() <= integerDigits)
            out += digits + std::string(integerDigits - digits.size(), '0');
        else
            out += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    return out + "E" + Int(exponent);
}

bool InRange(std::size_t size, std::int32_t Index) {
    return Index >= 0 && static_cast<std::size_t>(Index) < size;
}

// Every element in its text form, each followed by Separator.
template <class T, class Form>
std::string JoinElements(const std::vector<T>& elements, std::string_view Separator, Form form) {
    std::string text;
    for (const auto& element : elements) {
        text += form(element);
        text += Separator;
    }
    return text;
}

// The array grows by one neutral element at the end; with 0 <= Index < old length, the elements
// from Index on move up one place, so the element at Index then stands at Index and Index + 1.
template <class T>
void AddElement(std::vector<T>& elements, std::int32_t Index) {
    const std::size_t oldSize = elements.size();
    elements.emplace_back();
    if (InRange(oldSize, Index))
        std::copy_backward(elements.begin() + Index, elements.begin() + static_cast<std::ptrdiff_t>(oldSize),
                           elements.end());
}

// False, with the array unchanged, when Index is outside it.
template <class T>
bool DeleteElement(std::vector<T>& elements, std::int32_t Index) {
    if (!InRange(elements.size(), Index)) return false;
    elements.erase(elements.begin() + Index);
    return true;
}

// Blank-terminated tokens: a blank is appended when the text does not end in one, then every run
// of characters before a blank is one token (empty between two blanks).
std::vector<std::string> BlankTerminatedTokens(std::string_view Text) {
    std::vector<std::string> tokens = SplitString(Text, ' ', false);
    if (!Text.empty() && Text.back() == ' ') tokens.pop_back();
    return tokens;
}

// 1-based position of the first character of Token that does not fit a decimal 32-bit integer
// with an optional sign (one past the end when the digits are missing); 0 when Token reads.
std::size_t IntegerErrorPosition(std::string_view Token) {
    std::size_t i = 0;
    bool negative = false;
    if (i < Token.size() && (Token[i] == '+' || Token[i] == '-')) negative = Token[i++] == '-';
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    const std::size_t firstDigit = i;
    std::int64_t magnitude = 0;
    for (; i < Token.size(); ++i) {
        if (Token[i] < '0' || Token[i] > '9') return i + 1;
        magnitude = magnitude * 10 + (Token[i] - '0');
        if (magnitude > limit) return i + 1;
    }
    return i == firstDigit ? i + 1 : 0;
}

// Integer-array text into Target; every token that does not read is dropped with the error line
// head + " (" + Text + ")" + " Code=" + position.
void ReadIntegerTokens(const std::string& Text, TIntegers& Target, const char* Head) {
    Guarded(
        [&] {
            // The empty text has no tokens: the array becomes empty.
            Target.clear();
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
void ReadFloatTokens(const std::string& Text, TFloats& Target, const char* Head) {
    Guarded(
        [&] {
            if (Text.empty()) {
                LogWarning(std::string(Head) + " StringValue=''");
                return;
            }
            Target.clear();
            for (const std::string& token : BlankTerminatedTokens(Text)) {
                if (const auto value = ParseFloat(token))
                    Target.push_back(*value);
                else
                    LogError(Call(Head, {Text}));
            }
        },
        [&] { return Call(Head, {Text}); });
}

std::string IntegersText(const TIntegers& elements, const char* Head) {
    return Guarded([&] { return JoinElements(elements, " ", [](std::int32_t v) { return Int(v); }); },
                   [&] { return std::string(Head); }, std::string());
}

std::string FloatsText(const TFloats& elements, const char* Head) {
    return Guarded([&] { return JoinElements(elements, " ", Fixed6); }, [&] { return std::string(Head); },
                   std::string());
}

std::string LinesText(const TStrings& elements, const char* Head) {
    return Guarded([&] { return JoinElements(elements, kLineEnd, [](const std::string& s) { return s; }); },
                   [&] { return std::string(Head); }, std::string());
}

// Copies Source into Target under the guard of the operation named Head.
template <class T>
void CopyElements(const std::vector<T>& Source, std::vector<T>& Target, const char* Head) {
    Guarded([&] { Target = Source; }, [&] { return std::string(Head); });
}

template <class T>
std::vector<T> ElementsCopy(const std::vector<T>& Source, const char* Head) {
    return Guarded([&] { return Source; }, [&] { return std::string(Head); }, std::vector<T>());
}

}  // namespace

// ---- base: harmless do-nothing versions ----

void TZelProperty::SetInteger(std::int32_t, std::int32_t) {}
void TZelProperty::SetFloat(double, std::int32_t) {}
void TZelProperty::SetString(const std::string&, std::int32_t) {}
void TZelProperty::SetIntegerArray(const TIntegers&) {}
void TZelProperty::SetFloatArray(const TFloats&) {}
void TZelProperty::SetStringArray(const TStrings&) {}
std::int32_t TZelProperty::GetInteger(std::int32_t) { return -1; }
double TZelProperty::GetFloat(std::int32_t) { return -1.0; }
std::string TZelProperty::GetString(std::int32_t) { return {}; }
TIntegers TZelProperty::GetIntegerArray() { return {}; }
TFloats TZelProperty::GetFloatArray() { return {}; }
TStrings TZelProperty::GetStringArray() { return {}; }
void TZelProperty::AddElementToArray(std::int32_t) {}
void TZelProperty::DeleteElementFromArray(std::int32_t) {}

// ---- integer ----

void TZelIntProperty::SetValueByString(const std::string& Text) {
    Guarded(
        [&] {
            if (const auto v = ParseInt32(Text))
                Value = *v;
            else
                LogError("TZelIntProperty.SetValueByString " + Text);
        },
        [&] { return "TZelIntProperty.SetValueByString " + Text; });
}

void TZelIntProperty::SetDefaultValueByString(const std::string& Text) {
    Guarded(
        [&] {
            if (const auto v = ParseInt32(Text))
                Default = *v;
            else
                LogError(Call("TZelIntProperty.SetDefaultValueByString", {Text}));
        },
        [&] { return Call("TZelIntProperty.SetDefaultValueByString", {Text}); });
}

std::string TZelIntProperty::GetValueAsString() {
    return Guarded([&] { return Int(Value); }, [] { return std::string("TZelIntProperty.GetValueAsString"); },
                   std::string());
}

std::string TZelIntProperty::GetDefaultValueAsString() {
    return Guarded([&] { return Int(Default); },
                   [] { return std::string("TZelIntProperty.GetDefaultValueAsString"); }, std::string());
}

void TZelIntProperty::SetDefault() { Value = Default; }
void TZelIntProperty::SetInteger(std::int32_t NewValue, std::int32_t) { Value = NewValue; }
std::int32_t TZelIntProperty::GetInteger(std::int32_t) { return Value; }

// ---- float ----

void TZelFloatProperty::SetValueByString(const std::string& Text) {
    Guarded(
        [&] {
            if (const auto v = ParseFloat(Text))
                Value = *v;
            else
                LogError(Call("TZelFloatProperty.SetValueByString", {Text}));
        },
        [&] { return Call("TZelFloatProperty.SetValueByString", {Text}); });
}

void TZelFloatProperty::SetDefaultValueByString(const std::string& Text) {
    Guarded(
        [&] {
            if (const auto v = ParseFloat(Text))
                Default = *v;
            else
                LogError(Call("TZelFloatProperty.SetDefaultValueByString", {Text}));
        },
        [&] { return Call("TZelFloatProperty.SetDefaultValueByString", {Text}); });
}

std::string TZelFloatProperty::GetValueAsString() {
    return Guarded([&] { return Fixed6(Value); },
                   [] { return std::string("TZelFloatProperty.GetValueAsString"); }, std::string());
}

std::string TZelFloatProperty::GetDefaultValueAsString() {
    return Guarded([&] { return Fixed6(Default); },
                   [] { return std::string("TZelFloatProperty.GetDefaultValueAsString"); }, std::string());
}

void TZelFloatProperty::SetDefault() { Value = Default; }
void TZelFloatProperty::SetFloat(double NewValue, std::int32_t) { Value = NewValue; }
double TZelFloatProperty::GetFloat(std::int32_t) { return Value; }

// ---- text: plain copies, no lines ----

void TZelStringProperty::SetValueByString(const std::string& Text) { Value = Text; }
void TZelStringProperty::SetDefaultValueByString(const std::string& Text) { Default = Text; }
std::string TZelStringProperty::GetValueAsString() { return Value; }
std::string TZelStringProperty::GetDefaultValueAsString() { return Default; }
void TZelStringProperty::SetDefault() { Value = Default; }
void TZelStringProperty::SetString(const std::string& NewValue, std::int32_t) { Value = NewValue; }
std::string TZelStringProperty::GetString(std::int32_t) { return Value; }

// ---- integer array ----

void TZelIntArrayProperty::SetValueByString(const std::string& Text) {
    ReadIntegerTokens(Text, Value, "TZelIntArrayProperty.SetValueByString");
}

void TZelIntArrayProperty::SetDefaultValueByString(const std::string& Text) {
    ReadIntegerTokens(Text, Default, "TZelIntArrayProperty.SetDefaultValueByString");
}

std::string TZelIntArrayProperty::GetValueAsString() {
    return IntegersText(Value, "TZelIntArrayProperty.GetValueAsString");
}

std::string TZelIntArrayProperty::GetDefaultValueAsString() {
    return IntegersText(Default, "TZelIntArrayProperty.GetDefaultValueAsString");
}

void TZelIntArrayProperty::SetDefault() { CopyElements(Default, Value, "TZelIntArrayProperty.SetDefault"); }

void TZelIntArrayProperty::SetInteger(std::int32_t NewValue, std::int32_t Index) {
    if (InRange(Value.size(), Index))
        Value[static_cast<std::size_t>(Index)] = NewValue;
    else
        LogWarning(Call("TZelIntArrayProperty.SetInteger", {Int(NewValue), Int(Index)}) + " Incorrect Index");
}

void TZelIntArrayProperty::SetIntegerArray(const TIntegers& Values) {
    CopyElements(Values, Value, "TZelIntArrayProperty.SetIntegerArray");
}

std::int32_t TZelIntArrayProperty::GetInteger(std::int32_t Index) {
    if (InRange(Value.size(), Index)) return Value[static_cast<std::size_t>(Index)];
    LogWarning(Call("TZelIntArrayProperty.GetInteger", {Int(Index)}));
    return 0;
}

TIntegers TZelIntArrayProperty::GetIntegerArray() {
    return ElementsCopy(Value, "TZelIntArrayProperty.GetIntegerArray");
}

void TZelIntArrayProperty::AddElementToArray(std::int32_t Index) {
    Guarded([&] { AddElement(Value, Index); },
            [&] { return Call("TZelIntArrayProperty.AddElementToArray", {Int(Index)}); });
}

void TZelIntArrayProperty::DeleteElementFromArray(std::int32_t Index) {
    if (!DeleteElement(Value, Index))
        LogWarning(Call("TZelIntArrayProperty.DeleteElementFromArray", {Int(Index)}) + " Incorrect index");
}

// ---- float array ----

void TZelFloatArrayProperty::SetValueByString(const std::string& Text) {
    ReadFloatTokens(Text, Value, "TZelFloatArrayProperty.SetValueByString");
}

void TZelFloatArrayProperty::SetDefaultValueByString(const std::string& Text) {
    ReadFloatTokens(Text, Default, "TZelFloatArrayProperty.SetDefaultValueByString");
}

std::string TZelFloatArrayProperty::GetValueAsString() {
    return FloatsText(Value, "TZelFloatArrayProperty.GetValueAsString");
}

std::string TZelFloatArrayProperty::GetDefaultValueAsString() {
    return FloatsText(Default, "TZelFloatArrayProperty.GetDefaultValueAsString");
}

void TZelFloatArrayProperty::SetDefault() {
    CopyElements(Default, Value, "TZelFloatArrayProperty.SetDefault");
}

void TZelFloatArrayProperty::SetFloat(double NewValue, std::int32_t Index) {
    Guarded(
        [&] {
            if (InRange(Value.size(), Index))
                Value[static_cast<std::size_t>(Index)] = NewValue;
            else
                LogWarning("TZelFloatArrayProperty.SetFloat Index Error " + General15(NewValue) + ", " +
                           Int(Index));
        },
        [&] { return "TZelFloatArrayProperty.SetFloat " + General15(NewValue) + ", " + Int(Index); });
}

void TZelFloatArrayProperty::SetFloatArray(const TFloats& Values) {
    CopyElements(Values, Value, "TZelFloatArrayProperty.SetFloatArray");
}

double TZelFloatArrayProperty::GetFloat(std::int32_t Index) {
    if (InRange(Value.size(), Index)) return Value[static_cast<std::size_t>(Index)];
    LogWarning("TZelFloatArrayProperty.GetFloat Index Error )" + Int(Index) + ")");
    return 0.0;
}

TFloats TZelFloatArrayProperty::GetFloatArray() {
    return ElementsCopy(Value, "TZelFloatArrayProperty.GetFloatArray");
}

void TZelFloatArrayProperty::AddElementToArray(std::int32_t Index) {
    Guarded([&] { AddElement(Value, Index); },
            [&] { return Call("TZelFloatArrayProperty.AddElementToArray", {Int(Index)}); });
}

void TZelFloatArrayProperty::DeleteElementFromArray(std::int32_t Index) {
    if (!DeleteElement(Value, Index))
        LogWarning(Call("TZelFloatArrayProperty.DeleteElementFromArray", {Int(Index)}));
}

// ---- text array ----

void TZelStringArrayProperty::SetValueByString(const std::string& Text) {
    // The one catch-all of the family that is a warning.
    Guarded(
        TGuardLevel::Warning, [&] { Value = SplitLoadedText(Text); },
        [&] { return Call("TZelStringArrayProperty.SetValueByString", {Text}); });
}

void TZelStringArrayProperty::SetDefaultValueByString(const std::string& Text) {
    Guarded([&] { Default = SplitLoadedText(Text); },
            [&] { return Call("TZelStringArrayProperty.SetDefaultValueByString", {Text}); });
}

std::string TZelStringArrayProperty::GetValueAsString() {
    return LinesText(Value, "TZelStringArrayProperty.GetValueAsString");
}

std::string TZelStringArrayProperty::GetDefaultValueAsString() {
    return LinesText(Default, "TZelStringArrayProperty.GetDefaultValueAsString");
}

void TZelStringArrayProperty::SetDefault() {
    CopyElements(Default, Value, "TZelStringArrayProperty.SetDefault");
}

void TZelStringArrayProperty::SetString(const std::string& NewValue, std::int32_t Index) {
    Guarded(
        [&] {
            if (InRange(Value.size(), Index))
                Value[static_cast<std::size_t>(Index)] = NewValue;
            else
                LogWarning(Call("TZelStringArrayProperty.SetString", {NewValue, Int(Index)}));
        },
        [&] {
            return Call("TZelStringArrayProperty.SetString", {NewValue, Int(Index)});
        });
}

void TZelStringArrayProperty::SetStringArray(const TStrings& Values) {
    CopyElements(Values, Value, "TZelStringArrayProperty.SetStringArray");
}

std::string TZelStringArrayProperty::GetString(std::int32_t Index) {
    return Guarded(
        [&] {
            if (InRange(Value.size(), Index)) return Value[static_cast<std::size_t>(Index)];
            LogWarning(Call("TZelStringArrayProperty.GetString", {Int(Index)}));
            return std::string();
        },
        [&] { return Call("TZelStringArrayProperty.GetString", {Int(Index)}); }, std::string());
}

TStrings TZelStringArrayProperty::GetStringArray() {
    return ElementsCopy(Value, "TZelStringArrayProperty.GetStringArray");
}

void TZelStringArrayProperty::AddElementToArray(std::int32_t Index) {
    Guarded([&] { AddElement(Value, Index); },
            [&] { return Call("TZelStringArrayProperty.AddElementToArray", {Int(Index)}); });
}

void TZelStringArrayProperty::DeleteElementFromArray(std::int32_t Index) {
    if (!DeleteElement(Value, Index))
        LogWarning(Call("TZelStringArrayProperty.DeleteElementFromArray", {Int(Index)}));
}

// ---- kinds by type ----

std::unique_ptr<TZelProperty> CreateZelProperty(int Type) {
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
    static constexpr std::string_view kTypeTexts[] = {"INTEGER",       "FLOAT",       "STRING",
                                                      "INTEGER_ARRAY", "FLOAT_ARRAY", "STRING_ARRAY"};
    for (int type = 0; type < 6; ++type)
        if (TypeText == kTypeTexts[type]) return type;
    return -1;
}

}  // namespace zel
