#pragma once
// Morph functions: a time in milliseconds to a vector of Dim (1 to 3) components. The base and the
// constant, periodic and parabolic kinds; the piecewise kind is in ZelPiecewiseFunc.h.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/Base.h"
#include "render/ZelPeriodicParser.h"
#include "render/ZelVectors.h"

namespace zel {

class TZelMorphFunc : public TZelBaseObject {
public:
    static constexpr std::string_view StaticClassName = "TZelMorphFunc";

    TZelMorphFunc();

    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override = 0;
    // True when Source is a function of this class or a descendant; copies Dim, OwnedByMorph, Weight.
    bool Assign(const TZelBaseObject* Source) override;

    // "Weight" is 0; the kinds add their own names (exact case). Raises on any other name.
    virtual std::int32_t GetParamIdx(std::string_view ParamName) const;
    // Index 0: Weight := Values[0]; the kinds add their own indexes. Raises on any other index and
    // when Values holds fewer values than the parameter needs.
    virtual void SetParam(std::int32_t Index, std::span<const float> Values);
    void SetParam(std::int32_t Index, const TVector& Values);
    virtual void SetParamByName(std::string_view ParamName, std::span<const float> Values);
    // The value at Time (ms); allocates nothing.
    virtual void Evaluate(std::uint32_t Time, TVector& Result) const = 0;

    std::uint8_t Dim = 2;
    // A morph frees the functions marked so; a library member is not marked.
    bool OwnedByMorph = true;
    float Weight = 1.0f;

protected:
    // The number of components the function touches (Dim held within 0 to 3).
    int Axes() const { return Dim > 3 ? 3 : Dim; }
    [[noreturn]] void RaiseParamName(std::string_view ParamName) const;
    [[noreturn]] void RaiseParamIndex(std::int32_t Index) const;
    // Raises the index error unless Values holds at least Needed values.
    void RequireValues(std::int32_t Index, std::span<const float> Values, int Needed) const;
    // The first Dim components of Target := Values (at least Dim of them).
    void SetComponents(std::int32_t Index, TVector& Target, std::span<const float> Values) const;
};

// Seconds as the periodic and parabolic kinds see a time in milliseconds.
float MorphSeconds(std::uint32_t Time);

class TZelConstantFunc : public TZelMorphFunc {
public:
    static constexpr std::string_view StaticClassName = "TZelConstantFunc";

    TZelConstantFunc();

    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
    bool Assign(const TZelBaseObject* Source) override;
    // "Value" is 1.
    std::int32_t GetParamIdx(std::string_view ParamName) const override;
    using TZelMorphFunc::SetParam;
    void SetParam(std::int32_t Index, std::span<const float> Values) override;
    // All three components of Value.
    void Evaluate(std::uint32_t Time, TVector& Result) const override;

    TVector Value;
};

class TZelPeriodicFunc : public TZelMorphFunc {
public:
    static constexpr std::string_view StaticClassName = "TZelPeriodicFunc";

    // g1 = 1 and a1 = 1 on the first Dim (2) axes, everything else 0.
    TZelPeriodicFunc();

    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
    bool Assign(const TZelBaseObject* Source) override;
    // "g1", "a1", "b1", "a2", "b2", "g3", "a3", "b3", "c" are 1 to 9.
    std::int32_t GetParamIdx(std::string_view ParamName) const override;
    using TZelMorphFunc::SetParam;
    // That coefficient of axis term i := Values[i] for i < Dim.
    void SetParam(std::int32_t Index, std::span<const float> Values) override;
    void Evaluate(std::uint32_t Time, TVector& Result) const override;

    // The x, y and z terms.
    TZelPeriodicTerm Terms[3];
};

class TZelParabolicFunc : public TZelMorphFunc {
public:
    static constexpr std::string_view StaticClassName = "TZelParabolicFunc";

    TZelParabolicFunc();

    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
    bool Assign(const TZelBaseObject* Source) override;
    // "StartPosition", "StartVelocity", "Acceleration" are 1, 2, 3.
    std::int32_t GetParamIdx(std::string_view ParamName) const override;
    using TZelMorphFunc::SetParam;
    void SetParam(std::int32_t Index, std::span<const float> Values) override;
    // Per axis: StartPosition + StartVelocity·t + Acceleration·t² (t in seconds; not halved).
    void Evaluate(std::uint32_t Time, TVector& Result) const override;

    TVector StartPosition;
    TVector StartVelocity;
    TVector Acceleration;
};

// A new function of class T with that name and Dim.
template <class T>
std::unique_ptr<T> CreateMorphFunc(std::string_view Name, std::uint8_t Dim) {
    auto function = std::make_unique<T>();
    function->SetName(Name);
    function->Dim = Dim;
    return function;
}

}  // namespace zel
