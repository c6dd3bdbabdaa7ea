#pragma once
// The piecewise morph function: a path of straight and cubic Bézier pieces, each with its own
// duration, and what the function gives after the end. Its pieces come from path scripts.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "render/ZelMorphFunc.h"
#include "render/ZelPathScript.h"
#include "render/ZelVectors.h"

namespace zel {

enum TZelPathEnding : std::uint8_t { peStop = 0, peLoop = 1, peReverseStop = 2, peReverse = 3 };

struct TZelPiece {
    std::uint32_t Duration = 0;  // ms
    float Length = 0;
    // 0 straight line, 1 cubic Bézier.
    std::uint8_t Kind = 0;
    // P0 (start) .. P3 (end) per axis; a straight piece keeps P1 and P2 at its thirds.
    TBezierPoints Points{};
};
using TZelPieces = std::vector<TZelPiece>;

class TZelPiecewiseFunc : public TZelMorphFunc {
public:
    static constexpr std::string_view StaticClassName = "TZelPiecewiseFunc";
    // Kinds of a path point (FindNode).
    static constexpr int kNodeStart = 0;  // the start of a piece no earlier piece ends at
    static constexpr int kNodeJoint = 1;  // the start of a piece, equal to the end of the one before
    static constexpr int kNodeEnd = 2;    // the end of a piece no later piece starts at

    TZelPiecewiseFunc();

    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
    bool Assign(const TZelBaseObject* Source) override;
    // A name with "[" is the point number written between "[" and "]", e.g. "P[3]".
    std::int32_t GetParamIdx(std::string_view ParamName) const override;
    using TZelMorphFunc::SetParam;
    // Index N ≥ 1 moves path point N to Values (Dim of them) and smooths it again.
    void SetParam(std::int32_t Index, std::span<const float> Values) override;
    void Evaluate(std::uint32_t Time, TVector& Result) const override;

    // No pieces, and the script state of a new function.
    void Reset();
    std::int32_t PieceCount() const { return static_cast<std::int32_t>(Pieces.size()); }

    // The path script (ZelPathScript.cpp): reads Text and appends its pieces. Never raises.
    void SetScript(std::string_view Text);
    void ParseScript(std::string_view Text, TParserNodes& Nodes);
    void ParseScriptSet(std::string_view Rest);
    void ParseScriptPath(std::string_view Rest, TParserNodes& Nodes);
    void ParseScriptEnding(std::string_view Rest);
    void BuildPieces(const TParserNodes& Points);

    // The piece at Time and the position U within it (unsigned 32-bit time); Piece is the piece
    // count when no piece holds Time, and −1 with U = 1.1 past the end of a stopping path.
    void Locate(std::uint32_t Time, std::int32_t& Piece, float& U) const;
    // Path point N (from 1): its kind and piece; False (Piece −1) when there is no such point.
    bool FindNode(std::int32_t N, int& Kind, std::int32_t& Piece) const;
    void UpdatePieceLength(std::int32_t I);
    void SetPieceDuration(std::int32_t I, std::uint32_t Ms);
    // A piece of 1000 ms from From to To, control points at the thirds.
    void AddPiece(std::uint8_t Kind, const TVector& From, const TVector& To);
    // Places the Bézier handles at path point N; angles in radians.
    void SmoothNode(std::int32_t N, float CorrIn, float CorrOut, float AngleIn, float AngleOut);
    // Speed in length units per ms; at most 1e-6 gives duration 0.
    void SetPieceSpeed(std::int32_t I, float Speed);

    TZelPieces Pieces;
    std::uint32_t TotalTime = 0;
    float TotalLength = 0;
    std::int32_t NodeCount = 0;
    TVector EndingVector;
    TZelPathEnding Ending = peStop;
    // The script state.
    float Timing = 1.0f;
    float FirstAngle = 0;
    float SecondAngle = 0;
    float PosCorrectionFirst = 1.0f;
    float PosCorrectionSecond = 1.0f;
    std::uint8_t Mode = 1;

private:
    // Control value K (0 start .. 3 end) of piece I as a vector.
    TVector ControlPoint(std::size_t I, std::size_t K) const;
    TVector PieceStart(std::size_t I) const { return ControlPoint(I, 0); }
    TVector PieceEnd(std::size_t I) const { return ControlPoint(I, 3); }
    // Control value K of piece I := V over Dim axes.
    void SetControl(std::size_t I, std::size_t K, const TVector& V);
    bool Coincide(const TVector& A, const TVector& B) const;
    // The end of the last piece meets the start of piece 0.
    bool IsClosed() const;
};

}  // namespace zel
