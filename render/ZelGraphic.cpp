/*
 * Implements the drawing interface by passing each call to a surface engine. Most drawing calls
 * first turn the target name into the one to use through TargetOf, and picture drawing adds the
 * shared UpdateFlag and Mask, so those members affect every later picture call. Without an engine
 * the drawing calls do nothing and the queries give zero or false, which lets callers use the
 * interface before an engine is set. The argument order differs between the two layers, and
 * several neighbouring arguments have the same type, so a mix-up would compile unnoticed.
 */
#include "render/ZelGraphic.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "core/ZelLogEngine.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {

namespace {

// One more than an inclusive edge, held within 32 bits.
std::int32_t PastEdge(std::int32_t Edge) {
    // Adding 1 to the largest 32-bit value would be signed overflow, which is undefined, so that
    // edge stays as it is.
    return Edge == std::numeric_limits<std::int32_t>::max() ? Edge : Edge + 1;
}

}  // namespace

std::shared_ptr<TZelInterfaceMethods> TZelInterfaceMethods::CreateFor(TZelSurfaceEngine* Engine) {
    auto methods = std::make_shared<TZelInterfaceMethods>();
    // Only the pointer is stored and nothing here takes ownership, so the engine must live as long
    // as the returned object is used with it.
    methods->Engine = Engine;
    return methods;
}

void TZelInterfaceMethods::Draw(const std::string& Picture, std::int32_t X, std::int32_t Y,
                                const std::string& Target, std::uint8_t Alpha, const TRect* SrcRect,
                                std::uint32_t Color, std::uint8_t ColorAlpha) {
    if (!Engine || Picture.empty()) return;
    // SrcRect is handed on as a pointer and may be null, as DrawPictureWithAlpha passes it.
    Engine->Draw(Picture, TargetOf(Target), X, Y, Alpha, Color, ColorAlpha, SrcRect, UpdateFlag, Mask);
}

void TZelInterfaceMethods::DrawRect(const TRect& Rect, bool Filled, const std::string& Target,
                                    std::uint32_t Color, std::uint8_t Alpha) {
    if (!Engine) return;
    const std::string& target = TargetOf(Target);
    if (Filled) {
        Engine->DrawRectangle(target, &Rect, Color, Alpha);
        return;
    }
    // The outline is a closed path in which each line starts where the one before ended, with
    // Right and Bottom used as they stand. For Left 10, Top 10, Right 20 and Bottom 15 it runs
    // (10, 10), (20, 10), (20, 15), (10, 15) and back to (10, 10).
    const double l = Rect.Left, t = Rect.Top, r = Rect.Right, b = Rect.Bottom;
    Engine->DrawLine(target, Alpha, l, t, r, t, Color);
    Engine->DrawLine(target, Alpha, r, t, r, b, Color);
    Engine->DrawLine(target, Alpha, r, b, l, b, Color);
    Engine->DrawLine(target, Alpha, l, b, l, t, Color);
}

void TZelInterfaceMethods::DrawLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
                                    const std::string& Target, std::uint32_t Color, std::uint8_t Alpha) {
    if (!Engine) return;
    Engine->DrawLine(TargetOf(Target), Alpha, X1, Y1, X2, Y2, Color);
}

void TZelInterfaceMethods::DrawGlyphs(const std::string& Picture, std::span<const TRect> Rects,
                                      std::span<const TPoint> Points, const std::string& Target,
                                      std::uint32_t Color, std::uint8_t ColorAlpha, std::uint8_t Alpha) {
    // Rects and Points are read with the same index, so lists of different lengths draw nothing at
    // all rather than a part of the text.
    if (!Engine || Picture.empty() || Rects.empty() || Rects.size() != Points.size()) return;
    const std::string& target = TargetOf(Target);
    for (std::size_t i = 0; i < Rects.size(); ++i) {
        // The glyph rectangles include their right and bottom edges; the blit excludes them.
        TRect piece = Rects[i];
        // A glyph 8 wide at X 10 arrives with Right 17 and becomes 18, which gives the blit 18 -
        // 10 = 8 columns. A glyph of width 0 arrives with Right 9 and becomes an empty piece. The
        // change is made on a copy because the caller's rectangles are const.
        piece.Right = PastEdge(piece.Right);
        piece.Bottom = PastEdge(piece.Bottom);
        Engine->Draw(Picture, target, Points[i].X, Points[i].Y, Alpha, Color, ColorAlpha, &piece, UpdateFlag,
                     Mask);
    }
}

void TZelInterfaceMethods::GetPictureSize(const std::string& Name, std::int32_t& Width,
                                          std::int32_t& Height) {
    // Both results are set first, so an unknown name or a missing engine gives the size 0 by 0
    // instead of leaving the caller's old values.
    Width = 0;
    Height = 0;
    if (!Engine) return;
    if (const TZelSurface* s = Engine->FindSurface(Name)) {
        Width = s->Width;
        Height = s->Height;
    }
}

void TZelInterfaceMethods::GetScreenSize(std::int32_t& Width, std::int32_t& Height) {
    Width = Engine ? Engine->ScreenWidth : 0;
    Height = Engine ? Engine->ScreenHeight : 0;
}

bool TZelInterfaceMethods::UpdateEffect(const std::string& Name, std::uint32_t Time) {
    if (!Engine || Name.empty()) return false;
    const int index = Engine->GetEffectIndex(Name);
    if (index < 0) return false;
    Engine->UpdateEffect(Name, Time);
    // Finished is read after the update, so it reflects the given Time. The index was found before
    // the update and holds only as long as updating does not reorder Effects. An unknown effect
    // also gives false, the same answer as one still running.
    return Engine->Effects[static_cast<std::size_t>(index)]->Finished;
}

void TZelInterfaceMethods::ReStartEffect(const std::string& Name, std::uint32_t Time) {
    if (!Engine || Name.empty()) return;
    Engine->ReStartEffect(Name, Time);
}

void TZelInterfaceMethods::DrawEffect(const std::string& Name, std::int32_t X, std::int32_t Y) {
    if (!Engine || Name.empty()) return;
    // The call has no target parameter, so effects go to DefaultTarget directly.
    Engine->DrawEffect(Name, DefaultTarget, X, Y);
}

void TZelInterfaceMethods::DrawCorners(const std::string& Picture, std::int32_t X, std::int32_t Y,
                                       std::int32_t Width, std::int32_t Height, const std::string& Target,
                                       std::uint8_t Alpha, std::uint32_t Color, std::uint8_t ColorAlpha) {
    if (!Engine || Picture.empty()) return;
    Engine->DrawCorners(Picture, TargetOf(Target), X, Y, Width, Height, Alpha, Color, ColorAlpha, UpdateFlag,
                        Mask);
}

void TZelInterfaceMethods::CreateSurface(const std::string& Name, std::int32_t Width, std::int32_t Height,
                                         const std::string& Source, std::int32_t Tag, bool WithAlpha,
                                         std::uint8_t AlphaFill) {
    if (!Engine) return;
    // Replacing is silent: the engine's deletion logs nothing.
    Engine->DeleteSurface(Name);
    Engine->CreateSurface(Name, Width, Height, Source, Tag, WithAlpha, AlphaFill);
}

void TZelInterfaceMethods::DrawPictureWithAlpha(const std::string& Picture, const std::string& Target,
                                                std::int32_t X, std::int32_t Y, std::uint8_t Alpha,
                                                std::uint32_t Color, std::uint8_t ColorAlpha) {
    if (!Engine) return;
    // The alpha copy is left out, without a log line, unless both surfaces exist with alpha planes.
    const TZelSurface* picture = Engine->FindSurface(Picture);
    // Target is used here and below exactly as given, without TargetOf, so the alpha copy and the
    // drawing address the same surface name.
    const TZelSurface* target = Engine->FindSurface(Target);
    if (picture && target) Engine->CopyAlphaChannel(Picture, Target, X, Y);
    // The drawing does not depend on the test above: it is asked for even when the alpha copy was
    // left out. The null pointer means that no source rectangle is given.
    Engine->Draw(Picture, Target, X, Y, Alpha, Color, ColorAlpha, nullptr, UpdateFlag, Mask);
}

void TZelInterfaceMethods::SetResourceForEffect(const std::string& EffectName, const std::string& Key,
                                                const std::string& Resource) {
    if (!Engine) return;
    const int index = Engine->GetEffectIndex(EffectName);
    if (index < 0) {
        LogWarning("TZelInterfaceMethods.SetResourceForEffect(" + EffectName + "," + Key + "," + Resource +
                   ") - Effect does not exists!");
        return;
    }
    // Effects and EffectCopies are parallel lists: one index must name an effect and its copy in
    // both. The resource is applied to the two together, so code that adds or removes effects has
    // to keep the lists in step.
    const auto i = static_cast<std::size_t>(index);
    Engine->ApplyEffectResource(Engine->Effects[i].get(), Engine->EffectCopies[i].get(), Key, Resource);
}

}  // namespace zel
