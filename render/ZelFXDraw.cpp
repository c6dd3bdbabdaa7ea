/*
 * Draws an effect onto a surface, system by system and particle by particle. TEffectPainter reads
 * each particle through LookAt, finds its picture cell with ParticleFrame, turns or scales it in a
 * work buffer when needed and then calls the engine's blit for the system's output mode. When the
 * last system's mode is in the 900s, the other systems are first composed in the rotation buffer,
 * and the last one then puts that result on the target. Systems are drawn in index order, since
 * later ones cover earlier ones and bump systems use the one before them.
 */
#include "render/ZelFXDraw.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "render/ZelBlits.h"
#include "render/ZelFXParticles.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {

namespace {

// Frames whose turned square is larger than this are not rendered into the rotation buffer.
constexpr std::int64_t kMaxFrameSquare = 600;

// Where particles are turned while the rotation buffer holds an effect's composed picture; it has
// the buffer's size and exists only while such an effect is drawn.
const std::string kTurnBuffer = "__TempForTurnedParticle";

// A finite value held to 0 .. 255.
std::uint8_t ClampByte(double v) {
    // The fraction is cut off and not rounded, so 254.9 gives 254; callers that want rounding do
    // it before the call.
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint8_t>(v);
}

// What the drawing reads of one particle.
struct TParticleLook {
    TVector Position;
    double Alpha = 1;
    TVector Color;
    double ColorValue = 0;
    std::int32_t Frame = 0;
    bool SizeMorph = false;
    double Size = 1;
    // In radians; absent when the particle has no such parameter, which differs from 0 because a
    // present angle sends the particle through the turn buffer.
    std::optional<double> Rotation;
    std::optional<std::int32_t> FramePerLine;
    bool Smooth = true;
};

// The particle's values, or nothing when one that the drawing turns into an integer is not finite.
std::optional<TParticleLook> LookAt(const TZelParticle& P) {
    TParticleLook l;
    l.Position = P.GetPosition();
    l.Alpha = P.GetAlpha();
    l.Color = P.GetColor();
    l.ColorValue = P.GetColorValue();
    l.Frame = P.GetFrame();
    if (const TZelParticleParam* size = P.GetParamRecord(ppSize)) {
        // The size counts only when a morph function drives it; a fixed size value does not scale
        // the particle.
        l.SizeMorph = size->Morph != nullptr;
        l.Size = size->Value.x;
    }
    if (const TZelParticleParam* r = P.GetParamRecord(P.IndexOfParam("Rotation"))) l.Rotation = r->Value.x;
    // A count that is not finite truncates to 0, which counts as absent.
    if (const TZelParticleParam* f = P.GetParamRecord(P.IndexOfParam("FramePerLine")))
        l.FramePerLine = SaturatingToInt32(f->Value.x);
    l.Smooth = P.IndexOfParam("DoNotSmoothTransform") < 0;

    const auto finite = [](double v) { return std::isfinite(v); };
    // Converting a value that is not finite to an integer is undefined in C++, so such a particle
    // is left out. Size and rotation are checked only when they will be used.
    if (!finite(l.Position.x) || !finite(l.Position.y) || !finite(l.Alpha) || !finite(l.Color.x) ||
        !finite(l.Color.y) || !finite(l.Color.z) || !finite(l.ColorValue) ||
        (l.SizeMorph && !finite(l.Size)) || (l.Rotation && !finite(*l.Rotation)))
        return std::nullopt;
    return l;
}

// Puts one effect onto its target; lives for one call of DrawEffectToSurface.
class TEffectPainter {
public:
    TEffectPainter(TZelSurfaceEngine& Engine, const TZelParticleEffect& Effect, const TZelSurface& Target,
                   std::int32_t X, std::int32_t Y)
        : engine_(Engine),
          effect_(Effect),
          target_(Target.Name),
          targetRect_{0, 0, Target.Width, Target.Height},
          x_(X),
          y_(Y) {}

    void Paint() {
        const std::int32_t count = effect_.GetSystemCount();
        if (count <= 0) return;
        // Must come before the loop: it lays down the last system's picture, which the other
        // systems then draw over, and it sets the mode that PaintSystem follows.
        PrepareBuffer(effect_.GetSystem(count - 1));
        for (std::int32_t i = 0; i < count; ++i)
            if (const TZelParticleSystem* s = effect_.GetSystem(i)) PaintSystem(*s, i, i == count - 1);
        // Only a turn buffer made during this call is deleted; the rotation buffer itself stays
        // with the engine.
        if (turnBufferMade_) engine_.DeleteSurface(kTurnBuffer);
    }

private:
    // When the last system's mode is in the 900s and its picture exists, its frame (or whole picture)
    // is laid into the rotation buffer's corner and the other systems draw over it there.
    void PrepareBuffer(const TZelParticleSystem* Last) {
        // Integer division picks 900 to 999. PaintSystem takes the last two digits as the blit
        // mode, so 901 composes in the buffer and then draws additively like mode 1.
        if (!Last || Last->OutputMode / 100 != 9) return;
        const TZelSurface* p = engine_.FindSurface(Last->Resource);
        if (!p) return;
        TRect cell{0, 0, p->Width, p->Height};
        if (Last->FrameCount > 1) {
            // Without a particle the first frame stands in.
            const TZelParticle* first = Last->GetParticle(0);
            const std::int64_t f = first ? first->GetFrame() : 0;
            // Frames lie side by side in one row: with a width of 256 and 4 frames each is 64
            // wide, so frame 2 covers x from 128 to 192. The 64-bit products cannot overflow
            // before they are clamped.
            const std::int64_t c = p->Width / static_cast<std::int64_t>(Last->FrameCount);
            cell = {ClampToInt32(f * c), 0, ClampToInt32((f + 1) * c), p->Height};
        }
        engine_.DrawFlat(Last->Resource, kRotationBuffer, 0, 0, &cell, true, 1);
        // The colours and the alpha channel are laid down in two steps from the same cell, so that
        // the buffer's corner also carries the picture's outline.
        engine_.CopyAlphaChannel(Last->Resource, kRotationBuffer, 0, 0, &cell);
        bufferMode_ = true;
        if (const TZelSurface* buffer = engine_.FindSurface(kRotationBuffer))
            bufferRect_ = TRect{0, 0, buffer->Width, buffer->Height};
    }

    // The surface particles are turned in: the rotation buffer, or in the rotation-buffer mode a
    // work surface of the buffer's size.
    const std::string& TurnBuffer() {
        if (!bufferMode_) return kRotationBuffer;
        // Made on first use, so an effect without turned or scaled particles never pays for it. A
        // separate surface is needed because turning a particle in the rotation buffer would
        // overwrite the composed picture.
        if (!turnBufferMade_) {
            engine_.CreateSurface(kTurnBuffer, bufferRect_.Right, bufferRect_.Bottom, "", -2, true, 0);
            turnBufferMade_ = true;
        }
        return kTurnBuffer;
    }

    // Draws the particles of one system in order. Each particle ends up with a source, a target, a
    // rect and a position, which the switch at the end passes to the blit.
    void PaintSystem(const TZelParticleSystem& S, std::int32_t Index, bool IsLast) {
        const TZelSurface* pic = engine_.FindSurface(S.Resource);
        if (!pic) {
            LogWarning("DrawEffectToSurface surface " + S.Resource +
                       " not exist. EffName=" + effect_.EffectName);
            return;
        }
        // Drops the hundreds, so 910 draws like mode 10.
        const std::int32_t mode = S.OutputMode % 100;
        if (mode == 5 && Index == 0) {
            LogWarning("DrawEffectToSurface bump system " + S.Name +
                       " has no system before it. EffName=" + effect_.EffectName);
            return;
        }
        const std::int32_t w = pic->Width, h = pic->Height;
        bool havePrev = false;
        double px = 0, py = 0;
        for (const auto& particle : S.Particles) {
            if (!particle) continue;
            const auto look = LookAt(*particle);
            // A skipped particle does not touch the previous point, so in the line modes the next
            // segment bridges the gap.
            if (!look) continue;
            const bool frames = S.FrameCount > 1;
            const TParticleFrame fr = ParticleFrame(w, h, S.FrameCount, look->Frame, look->FramePerLine);

            // Position marks the centre of the cell; half its size is taken off to get the top
            // left corner. The sum is made in double and rounded only just before drawing, so the
            // real-valued modes keep the fraction.
            double x = static_cast<double>(look->Position.x) + x_ - fr.HalfW + effect_.X;
            double y = static_cast<double>(look->Position.y) + y_ - fr.HalfH + effect_.Y;
            // Rounds halves to the even number: an alpha of 0.5 gives 127.5 and so 128.
            const std::uint8_t alpha = ClampByte(RoundHalfEven(look->Alpha * 255));
            // The x component goes into the lowest byte: the colour (255, 128, 0) becomes
            // 0x0080FF.
            const std::uint32_t color = std::uint32_t{ClampByte(std::trunc(look->Color.x))} |
                                        std::uint32_t{ClampByte(std::trunc(look->Color.y))} << 8 |
                                        std::uint32_t{ClampByte(std::trunc(look->Color.z))} << 16;
            const std::uint8_t tint =
                look->ColorValue == 0 ? 0 : ClampByte(RoundHalfEven(look->ColorValue * 255));

            const std::string* source = &S.Resource;
            const std::string* target = bufferMode_ ? &kRotationBuffer : &target_;
            std::optional<TRect> rect = fr.Rect;

            // In the rotation-buffer mode the last system draws the composed picture from the
            // buffer, turned like any picture; the other systems' particles land in the buffer
            // without the effect's offset.
            const bool turned = look->Rotation || look->SizeMorph;
            if (turned) {
                const bool intoBuffer = bufferMode_ && !IsLast;
                const double offsetX = intoBuffer ? 0 : effect_.X, offsetY = intoBuffer ? 0 : effect_.Y;
                const std::string* picture = &S.Resource;
                std::optional<TRect> pictureRect = rect;
                // The picture to turn is now the composed one in the buffer's corner.
                // PrepareBuffer put it at 0, 0, so the rect starts there whatever the frame number
                // is.
                if (bufferMode_ && IsLast) {
                    picture = &kRotationBuffer;
                    pictureRect = frames ? TRect{0, 0, fr.CellW, fr.CellH} : TRect{0, 0, w, h};
                }
                const std::string& turnBuffer = TurnBuffer();
                x = static_cast<double>(look->Position.x) + x_ - fr.HalfW + offsetX;
                y = static_cast<double>(look->Position.y) + y_ - fr.HalfH + offsetY;
                double scale = 1;
                // The sign of the size is ignored, and the lower bound keeps the scale above zero.
                if (look->SizeMorph) scale = std::max(std::fabs(look->Size), 0.001);
                // The parameter is in radians and is converted to degrees for the rotation call.
                const double angle = look->Rotation ? *look->Rotation * 180 / std::numbers::pi : 0;
                const TParticleSquare sq = ParticleSquare(fr.CellW, fr.CellH, scale, frames);
                const std::int32_t ix = RoundToInt32(x), iy = RoundToInt32(y);
                const TRect square{ix, iy, ClampToInt32(ix + sq.Side), ClampToInt32(iy + sq.Side)};
                const std::int32_t side = ClampToInt32(sq.Side);
                // Turning is costly, so it is skipped for a square off the surface, for a fully
                // transparent particle and for frames whose square is too large.
                if (RectsIntersect(square, intoBuffer ? bufferRect_ : targetRect_) && alpha > 0 &&
                    (!frames || sq.Side <= kMaxFrameSquare)) {
                    // The buffer still holds the particle turned before; clearing the alpha of the
                    // square keeps its remains from showing around this one.
                    engine_.FillAlphaChannelByValue(turnBuffer, 0, TRect{0, 0, side, side});
                    engine_.RotoZoomSurfacePos(*picture, turnBuffer, 0, 0, angle, scale,
                                               pictureRect ? &*pictureRect : nullptr, look->Smooth, true,
                                               false);
                }
                source = &turnBuffer;
                rect = TRect{0, 0, side, side};
                // The turned picture sits in the middle of its square, so half the diagonal
                // replaces half the cell as the distance from the centre to the corner.
                x = static_cast<double>(look->Position.x) + x_ - sq.D / 2 + offsetX;
                y = static_cast<double>(look->Position.y) + y_ - sq.D / 2 + offsetY;
                if (bufferMode_ && IsLast) target = &target_;
            }

            if (bufferMode_ && !turned) {
                // Without frames there is no rect yet, which would mean the whole source. The
                // buffer can be larger than the picture, so the picture's own size is given
                // explicitly.
                if (!frames) rect = TRect{0, 0, w, h};
                if (IsLast) {
                    source = &kRotationBuffer;
                    target = &target_;
                    if (frames) rect = TRect{0, 0, fr.CellW, fr.CellH};
                } else {
                    // Takes the effect's offset out again. It is applied once, when the last
                    // system draws the composed picture; left in here, it would shift the
                    // particles twice.
                    x -= effect_.X;
                    y -= effect_.Y;
                }
            }

            const std::int32_t ix = RoundToInt32(x), iy = RoundToInt32(y);
            const TRect* r = rect ? &*rect : nullptr;
            switch (mode) {
                case 0:
                    engine_.Draw(*source, *target, ix, iy, alpha, color, tint, r, true, 1);
                    break;
                case 1:
                    engine_.DrawAdd(*source, *target, ix, iy, alpha, color, tint, r, true, 1);
                    break;
                case 2:
                    // Shader drawing uses full opacity and ignores the particle's alpha, colour
                    // and tint.
                    engine_.DrawShader(*source, *target, ix, iy, 255, r, true, 1);
                    break;
                case 10:
                    // Takes the unrounded position, so slow particles can move by parts of a
                    // pixel.
                    engine_.DrawReal(*source, *target, x, y, alpha, color, tint, r, true, 1);
                    break;
                case 11:
                    engine_.DrawRealAdd(*source, *target, x, y, alpha, color, tint, r, true, 1);
                    break;
                case 3:
                    // Joins the centres of neighbouring particles. The first one has no
                    // predecessor and only sets the start, so n drawn particles give n - 1
                    // segments.
                    if (havePrev) engine_.DrawLine(*target, alpha, px, py, x + fr.HalfW, y + fr.HalfH, color);
                    break;
                case 31:
                    if (havePrev)
                        engine_.DrawLineAdd(*target, alpha, px, py, x + fr.HalfW, y + fr.HalfH, color);
                    break;
                case 5:
                    Bump(S, Index, ix, iy);
                    break;
                // An unknown mode draws nothing, but the previous point below is still updated.
                default:
                    break;
            }
            px = x + fr.HalfW;
            py = y + fr.HalfH;
            havePrev = true;
        }
    }

    // The previous system's picture displaced through this system's normal map, scrolled with the
    // particle, drawn where the previous system's first particle stands.
    void Bump(const TZelParticleSystem& S, std::int32_t Index, std::int32_t IX, std::int32_t IY) {
        // Index is at least 1 here, because PaintSystem turns away a bump system that comes first.
        const TZelParticleSystem* prev = effect_.GetSystem(Index - 1);
        const TZelParticle* first = prev ? prev->GetParticle(0) : nullptr;
        // Nothing places the picture without that particle.
        if (!first) return;
        const std::string& r = S.Resource;
        const std::string& q = prev->Resource;
        // Refills the scrolled normals from the untouched ones for each particle. The effect's
        // offset is taken out, so moving the whole effect does not scroll the bumps.
        engine_.DrawFlatTile(r + "_BumpTMP", r + "_BumpCopyTMP",
                             RoundToInt32(IX - static_cast<double>(effect_.X)),
                             RoundToInt32(IY - static_cast<double>(effect_.Y)), true, 1);
        std::int32_t qw = 0, qh = 0;
        if (const TZelSurface* light = engine_.FindSurface(q)) {
            qw = light->Width;
            qh = light->Height;
        }
        // Writes the displaced picture into the work buffer, so the previous system's picture
        // stays unchanged for the next particle and frame. The size stays 0 when that picture is
        // missing.
        engine_.DrawBump(r + "_BumpCopyTMP", q, r + "_Buffer", 0, 0, qw / 2, qh / 2, nullptr, true, 1);
        const TVector p0 = first->GetPosition();
        engine_.Draw(r + "_Buffer", target_, RoundToInt32(static_cast<double>(p0.x) + x_ + effect_.X),
                     RoundToInt32(static_cast<double>(p0.y) + y_ + effect_.Y), 255, 0, 0, nullptr, true, 1);
    }

    TZelSurfaceEngine& engine_;
    const TZelParticleEffect& effect_;
    // The name and the size are copied, so painting does not depend on the surface object while
    // the turn buffer is created and deleted.
    const std::string target_;
    const TRect targetRect_;
    const std::int32_t x_;
    const std::int32_t y_;
    bool bufferMode_ = false;
    // Empty until PrepareBuffer finds the rotation buffer; it bounds both the turn buffer's size
    // and the visibility test for particles drawn into the buffer.
    TRect bufferRect_{};
    bool turnBufferMade_ = false;
};

}  // namespace

TParticleFrame ParticleFrame(std::int32_t Width, std::int32_t Height, std::uint32_t FrameCount,
                             std::int32_t Frame, std::optional<std::int32_t> FramePerLine) {
    // With one frame or none the whole picture is the cell, and no rect tells the blit to use all
    // of it.
    TParticleFrame out{std::nullopt, Width, Height, Width / 2, Height / 2};
    if (FrameCount <= 1) return out;
    const std::int64_t f = Frame, count = FrameCount;
    if (FramePerLine && *FramePerLine >= 1) {
        const std::int64_t n = *FramePerLine;
        const std::int64_t cw = Width / n, rows = count / n;
        // A last row that is not full still counts as a row: 10 frames at 4 per line give 2 full
        // rows and a third, so the height is divided by 3. With fewer frames than one line rows is
        // 0, but then the remainder is not 0 and the divisor is 1.
        const std::int64_t ch = count % n == 0 ? Height / rows : Height / (rows + 1);
        const std::int64_t col = f % n, row = f / n;
        // For a picture of 256 by 128 with 8 frames at 4 per line, cells are 64 by 64 and frame 5
        // is column 1, row 1, giving the rect 64, 64, 127, 127. The right and bottom edges are the
        // cell's last pixel here, unlike in the single-row case below.
        out.Rect = TRect{ClampToInt32(col * cw), ClampToInt32(row * ch), ClampToInt32((col + 1) * cw - 1),
                         ClampToInt32((row + 1) * ch - 1)};
        out.CellW = ClampToInt32(cw);
        out.CellH = ClampToInt32(ch);
        out.HalfW = ClampToInt32(cw / 2);
        out.HalfH = ClampToInt32(ch / 2);
    } else {
        const std::int64_t cw = Width / count;
        out.Rect = TRect{ClampToInt32(f * cw), 0, ClampToInt32((f + 1) * cw), Height};
        out.CellW = ClampToInt32(cw);
        out.HalfW = ClampToInt32(cw / 2);
    }
    return out;
}

TParticleSquare ParticleSquare(std::int32_t CellW, std::int32_t CellH, double Scale, bool Frames) {
    // Far beyond any surface; keeps the side and its growth within 64 bits.
    constexpr double kLargest = 1e15;
    // The diagonal is the smallest square side that holds the cell at every angle: a cell of 30 by
    // 40 at scale 1 gives 50.
    double d = std::sqrt(static_cast<double>(CellW) * CellW + static_cast<double>(CellH) * CellH) * Scale;
    d = std::min(d, kLargest);
    std::int64_t side = SaturatingToInt64(d) + 1;
    // Whole pictures get an odd side when shrunk and an even one otherwise. The 30 by 40 picture
    // at scale 1 has side 51, which grows to 52 with D 51; at scale 0.5 it goes from 26 to 27 with
    // D 26. D grows along with the side, so the centring follows. Frames keep 51 and 50.
    if (!Frames && ((Scale < 1 && side % 2 == 0) || (Scale >= 1 && side % 2 != 0))) {
        ++side;
        d += 1;
    }
    return {side, d};
}

void TZelSurfaceEngine::DrawEffectToSurface(const TZelParticleEffect& Effect, std::int32_t TargetIndex,
                                            std::int32_t X, std::int32_t Y) {
    // An index out of range or an empty slot draws nothing and logs nothing; DrawEffect has
    // already warned about unknown names.
    if (TargetIndex < 0 || static_cast<std::size_t>(TargetIndex) >= Surfaces.size() || !Surfaces[TargetIndex])
        return;
    TEffectPainter(*this, Effect, *Surfaces[TargetIndex], X, Y).Paint();
}

}  // namespace zel
