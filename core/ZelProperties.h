#pragma once
// Typed properties: one named setting with a current value and a default, both readable and
// writable as text. Six kinds (integer, float, text and an array of each) share one base whose
// typed accessors do nothing for the kinds they do not suit, so a mismatched call is silent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

class TZelIntProperty : public TZelProperty {
public:
    void SetValueByString(const std::string& Text) override;
    void SetDefaultValueByString(const std::string& Text) override;
    std::string GetValueAsString() override;
    std::string GetDefaultValueAsString() override;
    void SetDefault() override;
    // Index is ignored.
    void SetInteger(std::int32_t Value, std::int32_t Index) override;
    std::int32_t GetInteger(std::int32_t Index) override;

    std::int32_t Value = 0;
    std::int32_t Default = 0;
};

// Text form "0.000000": six decimals, "." as separator.
class TZelFloatProperty : public TZelProperty {
public:
    void SetValueByString(const std::string& Text) override;
    void SetDefaultValueByString(const std::string& Text) override;
    std::string GetValueAsString() override;
    std::string GetDefaultValueAsString() override;
    void SetDefault() override;
    // Index is ignored.
    void SetFloat(double Value, std::int32_t Index) override;
    double GetFloat(std::int32_t Index) override;

    double Value = 0.0;
    double Default = 0.0;
};

class TZelStringProperty : public TZelProperty {
public:
    void SetValueByString(const std::string& Text) override;
    void SetDefaultValueByString(const std::string& Text) override;
    std::string GetValueAsString() override;
    std::string GetDefaultValueAsString() override;
    void SetDefault() override;
    // Index is ignored.
    void SetString(const std::string& Value, std::int32_t Index) override;
    std::string GetString(std::int32_t Index) override;

    std::string Value;
    std::string Default;
};

// Text form: every element in decimal followed by one blank.
class TZelIntArrayProperty : public TZelProperty {
public:
    void SetValueByString(const std::string& Text) override;
    void SetDefaultValueByString(const std::string& Text) override;
    std::string GetValueAsString() override;
    std::string GetDefaultValueAsString() override;
    void SetDefault() override;
    void SetInteger(std::int32_t Value, std::int32_t Index) override;
    void SetIntegerArray(const TIntegers& Values) override;
    std::int32_t GetInteger(std::int32_t Index) override;
    TIntegers GetIntegerArray() override;
    void AddElementToArray(std::int32_t Index) override;
    void DeleteElementFromArray(std::int32_t Index) override;

    TIntegers Value;
    TIntegers Default;
};

// Text form: every element as "0.000000" followed by one blank. An empty text is refused.
class TZelFloatArrayProperty : public TZelProperty {
public:
    void SetValueByString(const std::string& Text) override;
    void SetDefaultValueByString(const std::string& Text) override;
    std::string GetValueAsString() override;
    std::string GetDefaultValueAsString() override;
    void SetDefault() override;
    void SetFloat(double Value, std::int32_t Index) override;
    void SetFloatArray(const TFloats& Values) override;
    double GetFloat(std::int32_t Index) override;
    TFloats GetFloatArray() override;
    void AddElementToArray(std::int32_t Index) override;
    void DeleteElementFromArray(std::int32_t Index) override;

    TFloats Value;
    TFloats Default;
};

// Text form: every element followed by CR LF; reading splits at CR LF, CR or LF.
class TZelStringArrayProperty : public TZelProperty {
public:
    void SetValueByString(const std::string& Text) override;
    void SetDefaultValueByString(const std::string& Text) override;
    std::string GetValueAsString() override;
    std::string GetDefaultValueAsString() override;
    void SetDefault() override;
    void SetString(const std::string& Value, std::int32_t Index) override;
    void SetStringArray(const TStrings& Values) override;
    std::string GetString(std::int32_t Index) override;
    TStrings GetStringArray() override;
    void AddElementToArray(std::int32_t Index) override;
    void DeleteElementFromArray(std::int32_t Index) override;

    TStrings Value;
    TStrings Default;
};

// The kind of a type number 0-5, zero or empty in value and default; null for any other number.
std::unique_ptr<TZelProperty> CreateZelProperty(int Type);
// "INTEGER", "FLOAT", "STRING", "INTEGER_ARRAY", "FLOAT_ARRAY", "STRING_ARRAY" (exact case) give
// 0-5; any other text -1.
int PropertyTypeFromText(std::string_view TypeText);

}  // namespace zel
