/*
 * Stores, edits and samples a path of straight and cubic pieces. AddPiece appends geometry, the
 * setters keep the running totals in step, and Locate turns a time into a piece and a fraction
 * from which Evaluate computes the position. A joint is stored twice, as P3 of one piece and P0 of
 * the next, and is recognised only by comparing positions, so both copies must move together.
 * Point numbers are not stored: FindNode derives them by walking the pieces. Handles depend on the
 * end points and lengths on both, so an edit moves points, then handles, then refreshes lengths;
 * SetPieceSpeed reads Length and belongs after that.
 */
#include "render/ZelPiecewiseFunc.h"

#include <cmath>

#include "core/SFunctions.h"
#include "render/ZelFXNumbers.h"

namespace zel {

namespace {

// One threshold serves as the distance below which points coincide, the smallest usable chord and
// speed, and the smallest angle worth a rotation.
constexpr float kEpsilon = 1e-6f;
// The handle length at a joint, as a share of the chord.
constexpr float kHandleShare = 0.4f;

}  // namespace

TZelPiecewiseFunc::TZelPiecewiseFunc() {
    SetDefaultName(StaticClassName);
    Reset();
}

std::unique_ptr<TZelBaseObject> TZelPiecewiseFunc::Create() const {
    return std::make_unique<TZelPiecewiseFunc>();
}

bool TZelPiecewiseFunc::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelPiecewiseFunc*>(Source);
    // The type test comes first, so a null source or one of another class leaves this object
    // untouched. The totals are copied along with Pieces and need no recomputing.
    if (source == nullptr || !TZelMorphFunc::Assign(Source)) return false;
    Ending = source->Ending;
    NodeCount = source->NodeCount;
    TotalTime = source->TotalTime;
    TotalLength = source->TotalLength;
    EndingVector = source->EndingVector;
    Timing = source->Timing;
    FirstAngle = source->FirstAngle;
    SecondAngle = source->SecondAngle;
    PosCorrectionFirst = source->PosCorrectionFirst;
    PosCorrectionSecond = source->PosCorrectionSecond;
    Mode = source->Mode;
    Pieces = source->Pieces;
    return true;
}

// The totals and NodeCount are only ever adjusted by differences as pieces change, so they have to
// be cleared together with Pieces. Inherited state is left alone.
void TZelPiecewiseFunc::Reset() {
    Pieces.clear();
    TotalTime = 0;
    TotalLength = 0;
    NodeCount = 0;
    Ending = peStop;
    EndingVector = TVector{};
    Timing = 1.0f;
    FirstAngle = 0;
    SecondAngle = 0;
    PosCorrectionFirst = 1.0f;
    PosCorrectionSecond = 1.0f;
    Mode = 1;
}

std::int32_t TZelPiecewiseFunc::GetParamIdx(std::string_view ParamName) const {
    // The text before the bracket is ignored, so "P[3]" and "Q[3]" both give 3. The number's range
    // is not checked here but in SetParam.
    if (ParamName.find('[') != std::string_view::npos) return StrToInt32(TextBetween(ParamName, "[", "]"));
    return TZelMorphFunc::GetParamIdx(ParamName);
}

void TZelPiecewiseFunc::SetParam(std::int32_t Index, std::span<const float> Values) {
    // Point numbers start at 1; zero and negative indices belong to the base class.
    if (Index <= 0) {
        TZelMorphFunc::SetParam(Index, Values);
        return;
    }
    int kind = 0;
    std::int32_t piece = -1;
    if (Index > NodeCount || !FindNode(Index, kind, piece)) RaiseParamIndex(Index);
    TVector point;
    SetComponents(Index, point, Values);
    const auto p = static_cast<std::size_t>(piece);
    if (kind == kNodeEnd) {
        SetControl(p, 3, point);
    } else {
        // The piece that ends at this point, when there is one.
        std::int32_t before = -1;
        // Finds the piece holding the second copy of the point. IsClosed has to be asked before
        // the start is moved below, because moving it alone would open the path and the last piece
        // would no longer be found.
        if (kind == kNodeJoint)
            before = piece - 1;
        else if (piece == 0 && IsClosed())
            before = PieceCount() - 1;
        SetControl(p, 0, point);
        if (before >= 0) {
            SetControl(static_cast<std::size_t>(before), 3, point);
            UpdatePieceLength(before);
        }
    }
    UpdatePieceLength(piece);
    // The neutral corrections and angles are used here, so a correction or angle applied to this
    // point earlier is replaced.
    SmoothNode(Index, 1.0f, 1.0f, 0, 0);
}

void TZelPiecewiseFunc::Evaluate(std::uint32_t Time, TVector& Result) const {
    Result = TVector{};
    std::int32_t index = 0;
    float u = 0;
    Locate(Time, index, u);
    // With no piece found and U at 0, the result stays the zero vector. Axes beyond Axes() stay
    // zero in the other case too.
    if (index >= 0 && index < PieceCount()) {
        const TZelPiece& piece = Pieces[static_cast<std::size_t>(index)];
        const float v = 1.0f - u;
        for (int i = 0; i < Axes(); ++i) {
            const auto& p = piece.Points[static_cast<std::size_t>(i)];
            if (piece.Kind == 0)
                Result[i] = p[0] + (p[3] - p[0]) * u;
            else
                Result[i] = v * v * v * p[0] + 3 * u * v * (v * p[1] + u * p[2]) + u * u * u * p[3];
        }
    } else if (u > 1 && (Ending == peStop || Ending == peReverseStop)) {
        Result = EndingVector;
    }
}

void TZelPiecewiseFunc::Locate(std::uint32_t Time, std::int32_t& Piece, float& U) const {
    const std::uint32_t total = TotalTime;
    // Time equal to the total is not past the end, so it still gives the last position. For a loop
    // of 1000 ms, time 1000 is the end of the path while 2000 wraps to its start.
    if (Time > total) {
        switch (Ending) {
            case peStop:
                Piece = -1;
                // Any U above 1 tells Evaluate to give EndingVector; no position inside a piece
                // exceeds 1.
                U = 1.1f;
                return;
            case peLoop:
                // A path of no duration stays at its start instead of dividing by zero.
                Time = total == 0 ? 0 : Time % total;
                break;
            case peReverseStop:
                if (Time > 2 * total) {
                    Piece = -1;
                    U = 1.1f;
                    return;
                }
                // Runs back from the end: with a total of 1000, time 1500 becomes 500 and 2000
                // becomes 0.
                Time = 2 * total - Time;
                break;
            case peReverse:
                if (total == 0)
                    Time = 0;
                else if ((Time / total) % 2 == 1)
                    Time = total - Time % total;
                else
                    Time = Time % total;
                break;
        }
    }
    U = 0;
    std::uint32_t start = 0;
    std::int32_t i = 0;
    for (; i < PieceCount(); ++i) {
        const std::uint32_t duration = Pieces[static_cast<std::size_t>(i)].Duration;
        // A time on a boundary belongs to the earlier piece, at U = 1. With durations 1000 and
        // 500, time 1200 skips the first piece and gives U = 200 / 500 = 0.4 in the second. A
        // piece of no duration can therefore be picked only at the head of the path, at time 0,
        // and U stays 0 instead of dividing by zero.
        if (start + duration >= Time) {
            if (duration > 0)
                U = static_cast<float>(static_cast<double>(Time - start) / static_cast<double>(duration));
            break;
        }
        start += duration;
    }
    Piece = i;
}

TVector TZelPiecewiseFunc::ControlPoint(std::size_t I, std::size_t K) const {
    return BezierControl(Pieces[I].Points, K);
}

// Leaves Length as it was, so the caller must follow up with UpdatePieceLength.
void TZelPiecewiseFunc::SetControl(std::size_t I, std::size_t K, const TVector& V) {
    for (int i = 0; i < Axes(); ++i) Pieces[I].Points[static_cast<std::size_t>(i)][K] = V[i];
}

bool TZelPiecewiseFunc::Coincide(const TVector& A, const TVector& B) const {
    return VectLength(VectSub(A, B, Axes()), Axes()) < kEpsilon;
}

bool TZelPiecewiseFunc::IsClosed() const {
    return !Pieces.empty() && Coincide(PieceEnd(Pieces.size() - 1), PieceStart(0));
}

// Counts points along the path until N is reached. Pieces A-B, B-C, D-E give 1 = A (start), 2 = B
// (joint), 3 = C (end), 4 = D (start), 5 = E (end). A joint is reported with the piece that leaves
// it, an end with the piece that arrives.
bool TZelPiecewiseFunc::FindNode(std::int32_t N, int& Kind, std::int32_t& Piece) const {
    Kind = kNodeStart;
    Piece = -1;
    if (N < 1 || Pieces.empty()) return false;
    if (N == 1) {
        Piece = 0;
        return true;
    }
    const std::size_t count = Pieces.size();
    std::int32_t point = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = (i + 1) % count;
        // A single piece is never compared with itself, so even when its ends meet they count as
        // points 1 and 2.
        if (count > 1 && Coincide(PieceEnd(i), PieceStart(next))) {
            // The closing joint of a closed path is point 1 again.
            if (next == 0) return false;
            if (++point == N) {
                Kind = kNodeJoint;
                Piece = static_cast<std::int32_t>(next);
                return true;
            }
            continue;
        }
        if (++point == N) {
            Kind = kNodeEnd;
            Piece = static_cast<std::int32_t>(i);
            return true;
        }
        if (next == 0) return false;
        if (++point == N) {
            Kind = kNodeStart;
            Piece = static_cast<std::int32_t>(next);
            return true;
        }
    }
    return false;
}

void TZelPiecewiseFunc::UpdatePieceLength(std::int32_t I) {
    if (I < 0 || I >= PieceCount()) return;
    TZelPiece& piece = Pieces[static_cast<std::size_t>(I)];
    // Swaps the old share of the total for the new one, which avoids summing all the pieces again.
    TotalLength -= piece.Length;
    if (piece.Kind == 0)
        piece.Length = VectLength(
            VectSub(PieceEnd(static_cast<std::size_t>(I)), PieceStart(static_cast<std::size_t>(I)), Axes()),
            Axes());
    else
        piece.Length = BezierArcLength(piece.Points, Axes(), kEpsilon);
    TotalLength += piece.Length;
}

void TZelPiecewiseFunc::SetPieceDuration(std::int32_t I, std::uint32_t Ms) {
    if (I < 0 || I >= PieceCount()) return;
    TZelPiece& piece = Pieces[static_cast<std::size_t>(I)];
    TotalTime -= piece.Duration;
    piece.Duration = Ms;
    TotalTime += Ms;
}

void TZelPiecewiseFunc::SetPieceSpeed(std::int32_t I, float Speed) {
    if (I < 0 || I >= PieceCount()) return;
    // A length of 300 at speed 0.5 gives 600 ms. The duration is fixed at this moment and does not
    // follow later changes of the length.
    if (Speed > kEpsilon)
        SetPieceDuration(
            I, RoundToUInt32(static_cast<double>(Pieces[static_cast<std::size_t>(I)].Length) / Speed));
    else
        SetPieceDuration(I, 0);
}

void TZelPiecewiseFunc::AddPiece(std::uint8_t Kind, const TVector& From, const TVector& To) {
    // A point is new unless it meets the start or the end of an earlier piece.
    auto isNew = [this](const TVector& P) {
        for (std::size_t i = 0; i < Pieces.size(); ++i)
            if (Coincide(P, PieceStart(i)) || Coincide(P, PieceEnd(i))) return false;
        return true;
    };
    // Must be counted before the push below, or the new piece would match its own ends and add
    // nothing.
    const int added = (isNew(From) ? 1 : 0) + (isNew(To) ? 1 : 0);

    TZelPiece piece;
    piece.Kind = Kind;
    for (std::size_t i = 0; i < 3; ++i) {
        const float from = From[static_cast<int>(i)], to = To[static_cast<int>(i)];
        // With control values at the thirds, a cubic follows the chord at even speed: from 0 to 3
        // they are 0, 1, 2, 3.
        piece.Points[i] = {from, from + (to - from) / 3, from + 2 * (to - from) / 3, to};
    }
    Pieces.push_back(piece);
    // The new piece starts with Duration and Length 0, so these two calls add exactly its share to
    // the totals.
    SetPieceDuration(PieceCount() - 1, 1000);
    UpdatePieceLength(PieceCount() - 1);
    NodeCount += added;
}

void TZelPiecewiseFunc::SmoothNode(std::int32_t N, float CorrIn, float CorrOut, float AngleIn,
                                   float AngleOut) {
    int kind = 0;
    std::int32_t b = -1;
    if (!FindNode(N, kind, b)) return;
    const int dim = Axes();
    // The incoming piece E.
    std::int32_t e = -1;
    if (kind == kNodeJoint)
        e = b - 1;
    else if (kind == kNodeStart && b == 0 && IsClosed())
        e = PieceCount() - 1;
    TZelPiece& out = Pieces[static_cast<std::size_t>(b)];
    const TVector outStart = PieceStart(static_cast<std::size_t>(b));
    const TVector outEnd = PieceEnd(static_cast<std::size_t>(b));

    // A lone closed piece is its own neighbour (e equals b) and is treated as a free end below.
    if (e >= 0 && e != b) {
        TZelPiece& in = Pieces[static_cast<std::size_t>(e)];
        const TVector inStart = PieceStart(static_cast<std::size_t>(e));
        const TVector inEnd = PieceEnd(static_cast<std::size_t>(e));
        // Both chords point away from the joint: c back along the incoming piece, d forward along
        // the outgoing one.
        const TVector c = VectSub(inStart, inEnd, dim);
        const TVector d = VectSub(outEnd, outStart, dim);
        const float lc = VectLength(c, dim), ld = VectLength(d, dim);
        const TVector axis = VectNormalize(VectCross(c, d), 3);
        TVector din, dout;
        bool setIn = false, setOut = false;
        if (in.Kind == 1 && out.Kind == 1) {
            const TVector t = VectNormalize(VectSub(outEnd, inStart, dim), dim);
            if (lc < kEpsilon && ld < kEpsilon) return;
            if (lc < kEpsilon) {
                // A chord of no length takes its direction from the other one.
                dout = VectNormalize(d, dim);
                din = VectScale(dout, dim, -1);
            } else if (ld < kEpsilon) {
                din = VectNormalize(c, dim);
                dout = VectScale(din, dim, -1);
            } else if (lc >= ld) {
                // The shorter chord's direction is blended with the line joining the outer ends,
                // weighted by the length ratio, which is at most 1 (ld 1 and lc 4 give 0.25). The
                // other handle is the exact opposite, so the curve has no kink at the joint unless
                // an angle is added.
                dout = VectNormalize(VectLerp(VectNormalize(d, dim), t, dim, ld / lc), dim);
                din = VectScale(dout, dim, -1);
            } else {
                din =
                    VectNormalize(VectLerp(VectNormalize(c, dim), VectScale(t, dim, -1), dim, lc / ld), dim);
                dout = VectScale(din, dim, -1);
            }
            setIn = setOut = true;
        } else if (in.Kind == 1) {
            // Beside a straight piece only the curve can adapt: its handle continues the line's
            // direction. Two straight pieces set neither handle.
            din = VectScale(VectNormalize(d, dim), dim, -1);
            setIn = true;
        } else if (out.Kind == 1) {
            dout = VectScale(VectNormalize(c, dim), dim, -1);
            setOut = true;
        }
        if (setIn) {
            // A chord of 10 with correction 1 gives a handle of length 4.
            TVector h = VectScale(din, dim, CorrIn * lc * kHandleShare);
            if (std::fabs(AngleIn) > kEpsilon) h = VectRotate(h, axis, dim, AngleIn);
            SetControl(static_cast<std::size_t>(e), 2, VectAdd(inEnd, h, dim));
            UpdatePieceLength(e);
        }
        if (setOut) {
            TVector h = VectScale(dout, dim, CorrOut * ld * kHandleShare);
            if (std::fabs(AngleOut) > kEpsilon) h = VectRotate(h, axis, dim, AngleOut);
            SetControl(static_cast<std::size_t>(b), 1, VectAdd(outStart, h, dim));
            UpdatePieceLength(b);
        }
        return;
    }

    // A free end mirrors the handle at the other end of its piece.
    if (out.Kind != 1) return;
    const bool atEnd = kind == kNodeEnd;
    const TVector p1 = ControlPoint(static_cast<std::size_t>(b), 1);
    const TVector p2 = ControlPoint(static_cast<std::size_t>(b), 2);
    const TVector chord = atEnd ? VectSub(outEnd, outStart, dim) : VectSub(outStart, outEnd, dim);
    const TVector h = atEnd ? VectSub(p1, outStart, dim) : VectSub(p2, outEnd, dim);
    const float corr = atEnd ? CorrIn : CorrOut;
    const float angle = atEnd ? AngleIn : AngleOut;
    const TVector c = VectNormalize(chord, dim);
    const TVector along = VectScale(c, dim, VectLength(h, dim) * VectDot(c, VectNormalize(h, dim), dim));
    // Reverses the part of the handle that lies along the chord and keeps the part across it. For
    // a chord from (0,0) to (10,0) and a first handle (3,2), along is (3,0) and m is (-3,2), which
    // puts P2 at (7,2). The opposite handle is read as it stands, so it should be placed before
    // the free end is smoothed.
    TVector m = VectScale(VectSub(VectSub(h, along, dim), along, dim), dim, corr);
    if (std::fabs(angle) > kEpsilon) m = VectRotate(m, VectNormalize(VectCross(h, along), 3), dim, angle);
    if (atEnd)
        SetControl(static_cast<std::size_t>(b), 2, VectAdd(outEnd, m, dim));
    else
        SetControl(static_cast<std::size_t>(b), 1, VectAdd(outStart, m, dim));
    UpdatePieceLength(b);
}

}  // namespace zel
