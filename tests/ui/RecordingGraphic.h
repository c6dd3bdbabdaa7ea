/*
 * Turns drawing requests into text so that a test can compare them as strings. A test fills in
 * picture sizes and effect lengths, lets a widget draw, then takes the recorded lines and matches
 * them word for word; changing a line's format therefore breaks the expectations written against
 * it. Size queries are answered from the given table and leave no line. Effect updates are counted
 * per name, and a restart sets that count back to zero.
 */
#pragma once
// Test support for widgets: a drawing interface that records every call as one line of text, knows
// the sizes of the pictures a test gives it, and plays effects that report finished after a
// scripted number of updates.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/ZelNumbers.h"
#include "tests/render/FakeGraphic.h"

namespace zel::testing {

// Nothing is rendered here; just the glyph call is also passed on to the base class.
class TWidgetGraphic : public TRecordingGraphic {
public:
    // The zero defaults match the size reported for an unknown picture.
    struct TSize {
        std::int32_t Width = 0;
        std::int32_t Height = 0;
    };

    // Picture sizes by surface name; other names measure 0 x 0.
    std::map<std::string, TSize> Pictures;
    // Effects by name with the number of updates after which they report finished; an effect
    // not named here is not loaded (never finished). Restarting an effect starts its count anew.
    std::map<std::string, int> EffectLengths;
    // Every call but the size queries, in order, e.g. "Draw pic 10,20 on 'T' alpha 255".
    std::vector<std::string> Calls;

    // Hands over the lines and leaves the record empty, so two calls in a row never return the
    // same line. Tests also call it and drop the result to discard what the set-up drew.
    std::vector<std::string> TakeCalls() { return std::exchange(Calls, {}); }

    // The source and tint parts appear when they are in use, which keeps plain draws short: "Draw
    // bar 104,55 on 'T' alpha 255 src 0,0,50,20".
    void Draw(const std::string& Picture, std::int32_t X, std::int32_t Y, const std::string& Target,
              std::uint8_t Alpha, const TRect* SrcRect, std::uint32_t Color,
              std::uint8_t ColorAlpha) override {
        std::string line =
            "Draw " + Picture + " " + Xy(X, Y) + " on '" + Target + "' alpha " + IntToStr(Alpha);
        // A null SrcRect leaves the part out. The four numbers are edges, not a width and height.
        if (SrcRect)
            line += " src " + IntToStr(SrcRect->Left) + "," + IntToStr(SrcRect->Top) + "," +
                    IntToStr(SrcRect->Right) + "," + IntToStr(SrcRect->Bottom);
        // Either value is enough: Color 0 with ColorAlpha 5 still prints "tint 0/5".
        if (Color || ColorAlpha) line += " tint " + UIntToStr(Color) + "/" + IntToStr(ColorAlpha);
        Calls.push_back(line);
    }
    // The first word tells filled from outlined, e.g. "FillRect 10,20,39,59 on 'T' color 255 alpha
    // 90".
    void DrawRect(const TRect& Rect, bool Filled, const std::string& Target, std::uint32_t Color,
                  std::uint8_t Alpha) override {
        Calls.push_back(std::string(Filled ? "FillRect " : "FrameRect ") + IntToStr(Rect.Left) + "," +
                        IntToStr(Rect.Top) + "," + IntToStr(Rect.Right) + "," + IntToStr(Rect.Bottom) +
                        " on '" + Target + "' color " + UIntToStr(Color) + " alpha " + IntToStr(Alpha));
    }
    void DrawLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                  const std::string& Target, std::uint32_t Color, std::uint8_t Alpha) override {
        Calls.push_back("Line " + Xy(X1, Y1) + "-" + Xy(X2, Y2) + " on '" + Target + "' color " +
                        UIntToStr(Color) + " alpha " + IntToStr(Alpha));
    }
    void DrawGlyphs(const std::string& Picture, std::span<const TRect> Rects, std::span<const TPoint> Points,
                    const std::string& Target, std::uint32_t Color, std::uint8_t ColorAlpha,
                    std::uint8_t Alpha) override {
        // The base class receives the full arguments. The line below keeps just the picture, the
        // number of rectangles and the target, so a comparison of Calls does not notice moved or
        // recoloured glyphs.
        TRecordingGraphic::DrawGlyphs(Picture, Rects, Points, Target, Color, ColorAlpha, Alpha);
        Calls.push_back("Glyphs " + Picture + " x" + IntToStr(static_cast<std::int64_t>(Rects.size())) +
                        " on '" + Target + "'");
    }
    void GetPictureSize(const std::string& Name, std::int32_t& Width, std::int32_t& Height) override {
        // Looked up with find, because indexing would add the unknown name to the test's table.
        // Both outputs are written in either case.
        const auto found = Pictures.find(Name);
        Width = found == Pictures.end() ? 0 : found->second.Width;
        Height = found == Pictures.end() ? 0 : found->second.Height;
    }
    bool UpdateEffect(const std::string& Name, std::uint32_t Time) override {
        // Recorded before the name is checked, so updates of empty or unknown effects show up too.
        Calls.push_back("UpdateEffect " + Name + " at " + UIntToStr(Time));
        const auto length = EffectLengths.find(Name);
        if (Name.empty() || length == EffectLengths.end()) return false;
        // Counts this update first: with a length of 2 the first update returns false and the
        // second true. Later updates stay true until a restart; a length of 0 or 1 finishes at the
        // first update.
        return ++updates_[Name] >= length->second;
    }
    void ReStartEffect(const std::string& Name, std::uint32_t Time) override {
        Calls.push_back("ReStartEffect " + Name + " at " + UIntToStr(Time));
        // Also works for a name not updated before, as the assignment creates its entry.
        updates_[Name] = 0;
    }
    void DrawEffect(const std::string& Name, std::int32_t X, std::int32_t Y) override {
        Calls.push_back("DrawEffect " + Name + " " + Xy(X, Y));
    }
    // The tint is printed even when it is 0/0, unlike in Draw.
    void DrawCorners(const std::string& Picture, std::int32_t X, std::int32_t Y, std::int32_t Width,
                     std::int32_t Height, const std::string& Target, std::uint8_t Alpha, std::uint32_t Color,
                     std::uint8_t ColorAlpha) override {
        Calls.push_back("Corners " + Picture + " " + Xy(X, Y) + " " + IntToStr(Width) + "x" +
                        IntToStr(Height) + " on '" + Target + "' alpha " + IntToStr(Alpha) + " tint " +
                        UIntToStr(Color) + "/" + IntToStr(ColorAlpha));
    }
    void CreateSurface(const std::string& Name, std::int32_t Width, std::int32_t Height,
                       const std::string& Source, std::int32_t Tag, bool WithAlpha,
                       std::uint8_t AlphaFill) override {
        // The new surface is not entered in Pictures, so its size still reads as 0 x 0 unless the
        // test lists it. AlphaFill is printed with "noalpha" as well.
        Calls.push_back("CreateSurface " + Name + " " + IntToStr(Width) + "x" + IntToStr(Height) +
                        " source " + Source + " tag " + IntToStr(Tag) +
                        (WithAlpha ? " alpha " : " noalpha ") + IntToStr(AlphaFill));
    }
    void DrawPictureWithAlpha(const std::string& Picture, const std::string& Target, std::int32_t X,
                              std::int32_t Y, std::uint8_t Alpha, std::uint32_t Color,
                              std::uint8_t ColorAlpha) override {
        Calls.push_back("DrawPictureWithAlpha " + Picture + " on '" + Target + "' " + Xy(X, Y) + " alpha " +
                        IntToStr(Alpha) + " tint " + UIntToStr(Color) + "/" + IntToStr(ColorAlpha));
    }
    void SetResourceForEffect(const std::string& EffectName, const std::string& Key,
                              const std::string& Resource) override {
        // The three values are separated by single spaces without quotes, so an empty Resource
        // leaves a trailing space in the line.
        Calls.push_back("SetResourceForEffect " + EffectName + " " + Key + " " + Resource);
    }

private:
    static std::string Xy(std::int32_t X, std::int32_t Y) { return IntToStr(X) + "," + IntToStr(Y); }

    // Updates since the last restart, by effect name; entries start at 0. Taking the calls does
    // not reset them.
    std::map<std::string, int> updates_;
};

}  // namespace zel::testing
