#pragma once
// Typed properties: one named setting with a current value and a default, both readable and
// writable as text. Six kinds (integer, float, text and an array of each) are one template over
// the kinds' conversions; the base's typed accessors do nothing for the kinds they do not suit, so
// a mismatched call is silent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/SFunctions.h"

namespace zel {

// TIntegers comes with the text routines.
using TFloats = std::vector<double>;
using TStrings = std::vector<std::string>;

// The type numbers by which the holder and its templates select a kind.
enum TZelPropertyType : int {
    ptInteger = 0,
    ptFloat = 1,
    ptString = 2,
    ptIntegerArray = 3,
    ptFloatArray = 4,
    ptStringArray = 5,
};

class TZelProperty {
public:
    virtual ~TZelProperty() = default;

    virtual void SetValueByString(const std::string& Text) = 0;
    virtual void SetDefaultValueByString(const std::string& Text) = 0;
    virtual std::string GetValueAsString() = 0;
    virtual std::string GetDefaultValueAsString() = 0;
    // Value := Default.
    virtual void SetDefault() = 0;

    virtual void SetInteger(std::int32_t Value, std::int32_t Index);
    virtual void SetFloat(double Value, std::int32_t Index);
    virtual void SetString(const std::string& Value, std::int32_t Index);
    virtual void SetIntegerArray(const TIntegers& Values);
    virtual void SetFloatArray(const TFloats& Values);
    virtual void SetStringArray(const TStrings& Values);
    // -1, -1.0 and empty results for the kinds that do not hold the type.
    virtual std::int32_t GetInteger(std::int32_t Index);
    virtual double GetFloat(std::int32_t Index);
    virtual std::string GetString(std::int32_t Index);
    virtual TIntegers GetIntegerArray();
    virtual TFloats GetFloatArray();
    virtual TStrings GetStringArray();
    virtual void AddElementToArray(std::int32_t Index);
    virtual void DeleteElementFromArray(std::int32_t Index);

    // Case-sensitive; set by the holder when it creates the property.
    std::string Name;
};

// What makes one kind: its value type, the element type its typed accessors take, its name in
// log lines, and its text conversions (Read and Write, each told whether it serves the value or
// the default, since their lines differ). Set and Get are the element accessors; an array kind
// also names the suffix of its "Incorrect index" warning on delete.
namespace property_kinds {

struct TInt {
    using TValue = std::int32_t;
    using TElement = std::int32_t;
    static constexpr std::string_view kName = "TZelIntProperty";
    static void Read(const std::string& Text, TValue& Target, bool IsDefault);
    static std::string Write(const TValue& Source, bool IsDefault);
};

// Text form "0.000000": six decimals, "." as separator.
struct TFloat {
    using TValue = double;
    using TElement = double;
    static constexpr std::string_view kName = "TZelFloatProperty";
    static void Read(const std::string& Text, TValue& Target, bool IsDefault);
    static std::string Write(const TValue& Source, bool IsDefault);
};

// Plain copies, no lines.
struct TString {
    using TValue = std::string;
    using TElement = std::string;
    static constexpr std::string_view kName = "TZelStringProperty";
    static void Read(const std::string& Text, TValue& Target, bool IsDefault);
    static std::string Write(const TValue& Source, bool IsDefault);
};

// Text form: every element in decimal followed by one blank.
struct TIntArray {
    using TValue = TIntegers;
    using TElement = std::int32_t;
    static constexpr std::string_view kName = "TZelIntArrayProperty";
    static constexpr std::string_view kDeleteSuffix = " Incorrect index";
    static void Read(const std::string& Text, TValue& Target, bool IsDefault);
    static std::string Write(const TValue& Source, bool IsDefault);
    static void Set(TValue& Target, std::int32_t NewValue, std::int32_t Index);
    static std::int32_t Get(const TValue& Source, std::int32_t Index);
};

// Text form: every element as "0.000000" followed by one blank. An empty text is refused.
struct TFloatArray {
    using TValue = TFloats;
    using TElement = double;
    static constexpr std::string_view kName = "TZelFloatArrayProperty";
    static constexpr std::string_view kDeleteSuffix = "";
    static void Read(const std::string& Text, TValue& Target, bool IsDefault);
    static std::string Write(const TValue& Source, bool IsDefault);
    static void Set(TValue& Target, double NewValue, std::int32_t Index);
    static double Get(const TValue& Source, std::int32_t Index);
};

// Text form: every element followed by CR LF; reading splits at CR LF, CR or LF.
struct TStringArray {
    using TValue = TStrings;
    using TElement = std::string;
    static constexpr std::string_view kName = "TZelStringArrayProperty";
    static constexpr std::string_view kDeleteSuffix = "";
    static void Read(const std::string& Text, TValue& Target, bool IsDefault);
    static std::string Write(const TValue& Source, bool IsDefault);
    static void Set(TValue& Target, const std::string& NewValue, std::int32_t Index);
    static std::string Get(const TValue& Source, std::int32_t Index);
};

// The shared parts of the array kinds, each line headed by the kind's name.
void AddArrayElement(TIntegers& Target, std::string_view Kind, std::int32_t Index);
void AddArrayElement(TFloats& Target, std::string_view Kind, std::int32_t Index);
void AddArrayElement(TStrings& Target, std::string_view Kind, std::int32_t Index);
void DeleteArrayElement(TIntegers& Target, std::string_view Kind, std::string_view Suffix,
                        std::int32_t Index);
void DeleteArrayElement(TFloats& Target, std::string_view Kind, std::string_view Suffix, std::int32_t Index);
void DeleteArrayElement(TStrings& Target, std::string_view Kind, std::string_view Suffix, std::int32_t Index);
void CopyArray(const TIntegers& Source, TIntegers& Target, std::string_view Kind, std::string_view Operation);
void CopyArray(const TFloats& Source, TFloats& Target, std::string_view Kind, std::string_view Operation);
void CopyArray(const TStrings& Source, TStrings& Target, std::string_view Kind, std::string_view Operation);
TIntegers ArrayCopy(const TIntegers& Source, std::string_view Kind, std::string_view Operation);
TFloats ArrayCopy(const TFloats& Source, std::string_view Kind, std::string_view Operation);
TStrings ArrayCopy(const TStrings& Source, std::string_view Kind, std::string_view Operation);

template <class TKind>
concept ArrayKind = requires {
    TKind::kDeleteSuffix;
};

}  // namespace property_kinds

// One kind of property: the typed accessors of its element type and, for an array kind, of its
// array type; every other accessor is the base's silent one.
template <class TKind>
class TZelTypedProperty final : public TZelProperty {
public:
    using TValue = typename TKind::TValue;
    using TElement = typename TKind::TElement;

    void SetValueByString(const std::string& Text) override { TKind::Read(Text, Value, false); }
    void SetDefaultValueByString(const std::string& Text) override { TKind::Read(Text, Default, true); }
    std::string GetValueAsString() override { return TKind::Write(Value, false); }
    std::string GetDefaultValueAsString() override { return TKind::Write(Default, true); }
    void SetDefault() override {
        if constexpr (kArray)
            property_kinds::CopyArray(Default, Value, TKind::kName, ".SetDefault");
        else
            Value = Default;
    }

    // A scalar kind ignores Index.
    void SetInteger(std::int32_t NewValue, std::int32_t Index) override { SetElement(NewValue, Index); }
    void SetFloat(double NewValue, std::int32_t Index) override { SetElement(NewValue, Index); }
    void SetString(const std::string& NewValue, std::int32_t Index) override { SetElement(NewValue, Index); }
    std::int32_t GetInteger(std::int32_t Index) override {
        return GetElement<std::int32_t>(Index, [&] { return TZelProperty::GetInteger(Index); });
    }
    double GetFloat(std::int32_t Index) override {
        return GetElement<double>(Index, [&] { return TZelProperty::GetFloat(Index); });
    }
    std::string GetString(std::int32_t Index) override {
        return GetElement<std::string>(Index, [&] { return TZelProperty::GetString(Index); });
    }

    void SetIntegerArray(const TIntegers& Values) override { SetArray(Values, ".SetIntegerArray"); }
    void SetFloatArray(const TFloats& Values) override { SetArray(Values, ".SetFloatArray"); }
    void SetStringArray(const TStrings& Values) override { SetArray(Values, ".SetStringArray"); }
    TIntegers GetIntegerArray() override { return GetArray<TIntegers>(".GetIntegerArray"); }
    TFloats GetFloatArray() override { return GetArray<TFloats>(".GetFloatArray"); }
    TStrings GetStringArray() override { return GetArray<TStrings>(".GetStringArray"); }

    void AddElementToArray(std::int32_t Index) override {
        if constexpr (kArray) property_kinds::AddArrayElement(Value, TKind::kName, Index);
    }
    void DeleteElementFromArray(std::int32_t Index) override {
        if constexpr (kArray)
            property_kinds::DeleteArrayElement(Value, TKind::kName, TKind::kDeleteSuffix, Index);
    }

    TValue Value{};
    TValue Default{};

private:
    static constexpr bool kArray = property_kinds::ArrayKind<TKind>;

    template <class TGiven>
    void SetElement(const TGiven& NewValue, std::int32_t Index) {
        if constexpr (std::is_same_v<TGiven, TElement>) {
            if constexpr (kArray)
                TKind::Set(Value, NewValue, Index);
            else
                Value = NewValue;
        }
    }

    template <class TWanted, class Fallback>
    TWanted GetElement(std::int32_t Index, Fallback&& Base) const {
        if constexpr (!std::is_same_v<TWanted, TElement>)
            return Base();
        else if constexpr (kArray)
            return TKind::Get(Value, Index);
        else
            return Value;
    }

    template <class TArray>
    void SetArray(const TArray& Values, std::string_view Operation) {
        if constexpr (std::is_same_v<TArray, TValue>)
            property_kinds::CopyArray(Values, Value, TKind::kName, Operation);
    }

    template <class TArray>
    TArray GetArray(std::string_view Operation) {
        if constexpr (std::is_same_v<TArray, TValue>)
            return property_kinds::ArrayCopy(Value, TKind::kName, Operation);
        else
            return {};
    }
};

using TZelIntProperty = TZelTypedProperty<property_kinds::TInt>;
using TZelFloatProperty = TZelTypedProperty<property_kinds::TFloat>;
using TZelStringProperty = TZelTypedProperty<property_kinds::TString>;
using TZelIntArrayProperty = TZelTypedProperty<property_kinds::TIntArray>;
using TZelFloatArrayProperty = TZelTypedProperty<property_kinds::TFloatArray>;
using TZelStringArrayProperty = TZelTypedProperty<property_kinds::TStringArray>;

// The kind of a type number 0-5, zero or empty in value and default; null for any other number.
std::unique_ptr<TZelProperty> CreateZelProperty(int Type);
// "INTEGER", "FLOAT", "STRING", "INTEGER_ARRAY", "FLOAT_ARRAY", "STRING_ARRAY" (exact case) give
// 0-5; any other text -1.
int PropertyTypeFromText(std::string_view TypeText);

}  // namespace zel
