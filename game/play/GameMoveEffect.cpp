// The move scripts, written as the renderer's path-script text.
#include "game/play/GameMoveEffect.h"

#include <cmath>

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/GameHost.h"

namespace zel {

namespace {

constexpr std::size_t kResourceLength = 32;  // a particle system's picture name holds 32 characters
constexpr std::int32_t kRestMs = 400;        // CreateMoveEffect2's rest before the flight

// Numerator / Denominator (above 0) rounded to the nearest integer, halves away from zero.
std::int64_t DivideRoundingAway(std::int64_t Numerator, std::int64_t Denominator) {
    // C++ division cuts towards zero and the rest takes the numerator's sign. So 250 / 100 gives 2
    // with rest 50, a half, and becomes 3; -250 becomes -3.
    const std::int64_t quotient = Numerator / Denominator;
    const std::int64_t rest = Numerator % Denominator;
    const std::int64_t twice = rest < 0 ? -2 * rest : 2 * rest;
    if (twice < Denominator) return quotient;
    return Numerator < 0 ? quotient - 1 : quotient + 1;
}

// Units of 10^-Decimals as fixed-point text with "." and the sign of a value that is not 0.
std::string FixedText(std::int64_t Units, int Decimals) {
    std::int64_t scale = 1;
    for (int i = 0; i < Decimals; ++i) scale *= 10;
    // Negating after adding 1 keeps the smallest 64-bit value from overflowing.
    const std::uint64_t magnitude =
        Units < 0 ? static_cast<std::uint64_t>(-(Units + 1)) + 1 : static_cast<std::uint64_t>(Units);
    std::string fraction = UIntToStr(magnitude % static_cast<std::uint64_t>(scale));
    // Zeros fill the fraction to its full length: 5 units with 2 decimals give "0.05", not "0.5".
    fraction.insert(0, static_cast<std::size_t>(Decimals) - fraction.size(), '0');
    return (Units < 0 ? "-" : "") + UIntToStr(magnitude / static_cast<std::uint64_t>(scale)) + "." + fraction;
}

// Milliseconds as seconds with one decimal ("0.0") and with two ("0.00").
std::string Seconds1(std::int64_t Ms) { return FixedText(DivideRoundingAway(Ms, 100), 1); }
// 1234 ms becomes "1.23" here and "1.2" in the form with one decimal.
std::string Seconds2(std::int64_t Ms) { return FixedText(DivideRoundingAway(Ms, 10), 2); }

// A size with two decimals, halves away from zero as the pattern rounds.
std::string Size2(double Size) { return FixedText(SaturatingToInt64(std::round(Size * 100)), 2); }

std::string Pair(const std::string& A, const std::string& B) { return "(" + A + "," + B + ")"; }
std::string Pair(std::int64_t A, std::int64_t B) { return Pair(IntToStr(A), IntToStr(B)); }

// The list made when missing and the instance added; false when the instance is not there after.
bool AddInstance(const TPlay& Play, const std::string& EffectName, const std::string& ListName,
                 const std::string& TemplateFile, TPoint At) {
    // The instance is added with tick 0 only as a start; both callers set the real tick through
    // Start. They also leave quietly when this returns false, so no script is set on an instance
    // that is not there.
    IHostEffects& effects = Play.Host.Effects();
    if (!effects.HasList(ListName)) effects.AddList(ListName);
    effects.Add(ListName, EffectName, TemplateFile, 0, At);
    return effects.Present(ListName, EffectName);
}

TTick StartOf(const TPlay& Play, TTick StartTick) {
    // -1 asks for the current frame's tick; other values are used as given.
    return StartTick == -1 ? Play.Host.Time().FrameTick() : StartTick;
}

std::string BuilderLine(const char* Name, const std::string& EffectName, const std::string& ListName,
                        const std::string& Picture, std::int32_t X, std::int32_t Y, std::int32_t ToX,
                        std::int32_t ToY, std::int32_t Duration) {
    // Builds the failure text for both move functions, in the form "TZelGameEngine.Name (effect,
    // list, picture, x, y, to x, to y, duration)".
    std::string line =
        std::string("TZelGameEngine.") + Name + " (" + EffectName + ", " + ListName + ", " + Picture;
    for (const std::int32_t value : {X, Y, ToX, ToY, Duration}) line += ", " + IntToStr(value);
    return line + ")";
}

}  // namespace

// The instance sits at (0,0), so its path holds absolute coordinates; CreateMoveEffect2 places the
// instance at the start point and writes a path relative to it.
void CreateMoveEffect(const TPlay& Play, const std::string& EffectName, const std::string& ListName,
                      const std::string& TemplateFile, const std::string& Picture, std::int32_t FromX,
                      std::int32_t FromY, std::int32_t ToX, std::int32_t ToY, std::int32_t Duration,
                      TTick StartTick, double StartSize, double EndSize) {
    Guarded(
        [&] {
            if (!AddInstance(Play, EffectName, ListName, TemplateFile, TPoint{0, 0})) return;
            IHostEffects& effects = Play.Host.Effects();
            effects.Start(ListName, EffectName, StartOf(Play, StartTick));
            effects.SetSystemPicture(ListName, EffectName, 0, Picture.substr(0, kResourceLength));
            const std::string to = Pair(ToX, ToY);
            // A move from (10,20) to (300,40) in 1500 ms gives "Set Linear; Set Timing 1.5; Path
            // (10,20) -- (300,40); Ending Stop (300,40);". Repeating the target as the ending
            // holds the picture there.
            effects.SetPathScript(ListName, EffectName, "FPath",
                                  "Set Linear; Set Timing " + Seconds1(Duration) + "; Path  " +
                                      Pair(FromX, FromY) + " -- " + to + "; Ending Stop " + to + ";");
            // Only this template gets a size script; for others StartSize and EndSize have no
            // effect. Sizes from 1 to 0.5 over 1500 ms are written as (1.00,1.00) and (0.50,0.50)
            // with "1.50" between them.
            if (TemplateFile == kMoveZoomTemplate) {
                const std::string from = Size2(StartSize), end = Size2(EndSize);
                effects.SetPathScript(ListName, EffectName, "FSize",
                                      "Path " + Pair(from, from) + " -- \"" + Seconds2(Duration) + "\" " +
                                          Pair(end, end) + "; Ending Stop " + Pair(end, end) + ";");
            }
            // Comes last, once the picture and the scripts are in place.
            effects.Launch(ListName, EffectName, Duration);
        },
        [&] {
            return BuilderLine("CreateMoveEffect", EffectName, ListName, Picture, FromX, FromY, ToX, ToY,
                               Duration);
        });
}

void CreateMoveEffect2(const TPlay& Play, const std::string& EffectName, const std::string& ListName,
                       const std::string& TemplateFile, const std::string& Picture, std::int32_t X,
                       std::int32_t Y, std::int32_t ToX, std::int32_t ToY, std::int32_t Duration,
                       TTick StartTick) {
    Guarded(
        [&] {
            if (!AddInstance(Play, EffectName, ListName, TemplateFile, TPoint{X, Y})) return;
            IHostEffects& effects = Play.Host.Effects();
            effects.SetResource(ListName, EffectName, "Picture", Picture);
            effects.Start(ListName, EffectName, StartOf(Play, StartTick));
            // Widened before subtracting, so points far apart cannot overflow 32 bits.
            const std::string by =
                Pair(static_cast<std::int64_t>(ToX) - X, static_cast<std::int64_t>(ToY) - Y);
            // The path first stays at its origin for 0.4 seconds, which must match kRestMs.
            // Duration includes that rest: 1500 ms leaves "1.1" for the flight, so a Duration
            // above 400 is needed to leave time for one.
            effects.SetPathScript(ListName, EffectName, "FPath",
                                  "Path  (0,0) -- \"0.4\"(0,0) -- \"" +
                                      Seconds1(static_cast<std::int64_t>(Duration) - kRestMs) + "\" " + by +
                                      "; Ending Stop " + by + ";");
            effects.Launch(ListName, EffectName, Duration);
        },
        [&] {
            return BuilderLine("CreateMoveEffect2", EffectName, ListName, Picture, X, Y, ToX, ToY, Duration);
        });
}

}  // namespace zel
