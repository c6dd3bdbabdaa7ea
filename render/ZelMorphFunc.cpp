/*
 * Implements vector functions of time: a constant, a periodic and a parabolic one, over a common
 * base that holds the weight and the parameter errors. A parameter is addressed by index, or by a
 * name that is first turned into an index. Each class handles its own indexes from 1 up and passes
 * the rest to the base, which takes 0 for Weight and throws on anything else. Evaluate takes
 * milliseconds and fills in the result without applying Weight.
 */
#include "render/ZelMorphFunc.h"

#include <array>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"

namespace zel {

namespace {

// Periodic coefficients in parameter order 1 to 9.
constexpr float TZelPeriodicTerm::*kPeriodicCoefficients[] = {
    &TZelPeriodicTerm::g1, &TZelPeriodicTerm::a1, &TZelPeriodicTerm::b1,
    &TZelPeriodicTerm::a2, &TZelPeriodicTerm::b2, &TZelPeriodicTerm::g3,
    &TZelPeriodicTerm::a3, &TZelPeriodicTerm::b3, &TZelPeriodicTerm::c};
// Must stay in the same order as kPeriodicCoefficients, since a position found here selects the
// member there: "b2" is fifth, so it has index 5 and uses element 4.
constexpr std::string_view kPeriodicNames[] = {"g1", "a1", "b1", "a2", "b2", "g3", "a3", "b3", "c"};

// Paired with kParabolicVectors in the same way: "StartVelocity" has index 2 and selects element
// 1.
constexpr std::string_view kParabolicNames[] = {"StartPosition", "StartVelocity", "Acceleration"};
constexpr TVector TZelParabolicFunc::*kParabolicVectors[] = {
    &TZelParabolicFunc::StartPosition, &TZelParabolicFunc::StartVelocity, &TZelParabolicFunc::Acceleration};

// The position (from 1) of Name among Names; 0 when absent.
template <std::size_t N>
std::int32_t NamePosition(const std::string_view (&Names)[N], std::string_view Name) {
    for (std::size_t i = 0; i < N; ++i)
        if (Name == Names[i]) return static_cast<std::int32_t>(i + 1);
    // Positions start at 1 so that 0 can mean absent; callers test the result as a condition and
    // then try the base class.
    return 0;
}

}  // namespace

// The scaling is done in double, which holds every 32-bit count exactly, and only the result is
// narrowed: 1500 gives 1.5.
float MorphSeconds(std::uint32_t Time) { return static_cast<float>(static_cast<double>(Time) * 0.001); }

// ---- TZelMorphFunc ----

TZelMorphFunc::TZelMorphFunc() = default;

bool TZelMorphFunc::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelMorphFunc*>(Source);
    // A null source or one of another type fails the cast, and nothing is copied below unless the
    // base class has accepted the source too.
    if (source == nullptr || !TZelBaseObject::Assign(Source)) return false;
    Dim = source->Dim;
    OwnedByMorph = source->OwnedByMorph;
    Weight = source->Weight;
    return true;
}

// Always throws; GetParamIdx relies on this and has no return after the call.
void TZelMorphFunc::RaiseParamName(std::string_view ParamName) const {
    throw EZelError("[TZelMorphFunc.GetParamIdx]: Invalid " + std::string(ClassName()) + " function \"" +
                    Name + "\" parameter \"" + std::string(ParamName) + "\"");
}

void TZelMorphFunc::RaiseParamIndex(std::int32_t Index) const {
    throw EZelError("[TZelMorpFunc.SetParam]: Invalid " + std::string(ClassName()) + " function \"" + Name +
                    "\" parameter index " + IntToStr(Index));
}

// Too few values raise the same error as a bad index, while surplus values are accepted and
// ignored.
void TZelMorphFunc::RequireValues(std::int32_t Index, std::span<const float> Values, int Needed) const {
    if (Values.size() < static_cast<std::size_t>(Needed)) RaiseParamIndex(Index);
}

// The count is checked before the first write, so a failed call leaves Target unchanged.
// Components from Axes() on keep their old values.
void TZelMorphFunc::SetComponents(std::int32_t Index, TVector& Target, std::span<const float> Values) const {
    RequireValues(Index, Values, Axes());
    for (int i = 0; i < Axes(); ++i) Target[i] = Values[static_cast<std::size_t>(i)];
}

// Last stop of the name lookup: the derived classes try their own names first, so a name still
// unknown here throws.
std::int32_t TZelMorphFunc::GetParamIdx(std::string_view ParamName) const {
    if (ParamName == "Weight") return 0;
    RaiseParamName(ParamName);
}

void TZelMorphFunc::SetParam(std::int32_t Index, std::span<const float> Values) {
    if (Index != 0) RaiseParamIndex(Index);
    RequireValues(Index, Values, 1);
    Weight = Values[0];
}

// Hands over all three components whatever the parameter needs. This works because surplus values
// are ignored; for Weight only x counts.
void TZelMorphFunc::SetParam(std::int32_t Index, const TVector& Values) {
    const std::array<float, 3> values{Values.x, Values.y, Values.z};
    SetParam(Index, std::span<const float>(values));
}

void TZelMorphFunc::SetParamByName(std::string_view ParamName, std::span<const float> Values) {
    SetParam(GetParamIdx(ParamName), Values);
}

// ---- TZelConstantFunc ----

TZelConstantFunc::TZelConstantFunc() { SetDefaultName(StaticClassName); }

// Gives a new object with default settings, not a copy; Assign carries the values over.
std::unique_ptr<TZelBaseObject> TZelConstantFunc::Create() const {
    return std::make_unique<TZelConstantFunc>();
}

bool TZelConstantFunc::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelConstantFunc*>(Source);
    // The type is tested before the base class copies anything, so a periodic source, for
    // instance, leaves this object's Weight and Dim as they were.
    if (source == nullptr || !TZelMorphFunc::Assign(Source)) return false;
    Value = source->Value;
    return true;
}

std::int32_t TZelConstantFunc::GetParamIdx(std::string_view ParamName) const {
    if (ParamName == "Value") return 1;
    return TZelMorphFunc::GetParamIdx(ParamName);
}

void TZelConstantFunc::SetParam(std::int32_t Index, std::span<const float> Values) {
    if (Index == 1)
        SetComponents(Index, Value, Values);
    else
        TZelMorphFunc::SetParam(Index, Values);
}

// Time plays no part, and the whole vector is written, unlike the other two functions, which write
// only the first Axes() components.
void TZelConstantFunc::Evaluate(std::uint32_t, TVector& Result) const { Result = Value; }

// ---- TZelPeriodicFunc ----

TZelPeriodicFunc::TZelPeriodicFunc() {
    SetDefaultName(StaticClassName);
    // Only the axes counted by Axes() during construction get these starting values.
    for (int i = 0; i < Axes(); ++i) {
        Terms[i].g1 = 1;
        Terms[i].a1 = 1;
    }
}

std::unique_ptr<TZelBaseObject> TZelPeriodicFunc::Create() const {
    return std::make_unique<TZelPeriodicFunc>();
}

bool TZelPeriodicFunc::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelPeriodicFunc*>(Source);
    if (source == nullptr || !TZelMorphFunc::Assign(Source)) return false;
    // All three terms are copied regardless of Axes(), so axes not in use take the source's values
    // as well.
    for (int i = 0; i < 3; ++i) Terms[i] = source->Terms[i];
    return true;
}

std::int32_t TZelPeriodicFunc::GetParamIdx(std::string_view ParamName) const {
    if (const std::int32_t index = NamePosition(kPeriodicNames, ParamName)) return index;
    return TZelMorphFunc::GetParamIdx(ParamName);
}

void TZelPeriodicFunc::SetParam(std::int32_t Index, std::span<const float> Values) {
    // Index 0 goes to the base class as Weight; a negative index or one above 9 goes there too and
    // throws.
    if (Index < 1 || Index > static_cast<std::int32_t>(std::size(kPeriodicCoefficients))) {
        TZelMorphFunc::SetParam(Index, Values);
        return;
    }
    RequireValues(Index, Values, Axes());
    const auto coefficient = kPeriodicCoefficients[Index - 1];
    // One call sets a single coefficient on each axis: index 4 with the values 2, 3, 5 and three
    // axes puts 2, 3 and 5 into a2 of Terms[0], Terms[1] and Terms[2].
    for (int i = 0; i < Axes(); ++i) Terms[i].*coefficient = Values[static_cast<std::size_t>(i)];
}

void TZelPeriodicFunc::Evaluate(std::uint32_t Time, TVector& Result) const {
    const float t = MorphSeconds(Time);
    // Each axis has its own term and is evaluated independently; components from Axes() on keep
    // what the caller had in Result.
    for (int i = 0; i < Axes(); ++i) Result[i] = Terms[i].Evaluate(t);
}

// ---- TZelParabolicFunc ----

TZelParabolicFunc::TZelParabolicFunc() { SetDefaultName(StaticClassName); }

std::unique_ptr<TZelBaseObject> TZelParabolicFunc::Create() const {
    return std::make_unique<TZelParabolicFunc>();
}

bool TZelParabolicFunc::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelParabolicFunc*>(Source);
    if (source == nullptr || !TZelMorphFunc::Assign(Source)) return false;
    StartPosition = source->StartPosition;
    StartVelocity = source->StartVelocity;
    Acceleration = source->Acceleration;
    return true;
}

std::int32_t TZelParabolicFunc::GetParamIdx(std::string_view ParamName) const {
    if (const std::int32_t index = NamePosition(kParabolicNames, ParamName)) return index;
    return TZelMorphFunc::GetParamIdx(ParamName);
}

void TZelParabolicFunc::SetParam(std::int32_t Index, std::span<const float> Values) {
    if (Index < 1 || Index > static_cast<std::int32_t>(std::size(kParabolicVectors))) {
        TZelMorphFunc::SetParam(Index, Values);
        return;
    }
    SetComponents(Index, this->*kParabolicVectors[Index - 1], Values);
}

void TZelParabolicFunc::Evaluate(std::uint32_t Time, TVector& Result) const {
    const float t = MorphSeconds(Time);
    // Acceleration is the plain coefficient of t squared, with no factor of one half: start 10,
    // velocity 4 and acceleration 3 at 2000 ms give 10 + 8 + 12 = 30.
    for (int i = 0; i < Axes(); ++i)
        Result[i] = StartPosition[i] + StartVelocity[i] * t + Acceleration[i] * t * t;
}

}  // namespace zel
