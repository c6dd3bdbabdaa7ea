#pragma once
// A sprite animation: one or more frame sequences cut from pictures, the frame chosen by the tick
// counter, so that every animation of the same period runs in step.
//
// The animation text is held in the Picture property: sequences of
// Name:Rows:Cols:Frames:StartFrame:FrameMs:ExtraMs followed by ";", numbers in decimal, fields
// left out at the end of a sequence 0. Each sequence's picture is cut into Rows x Cols cells,
// row by row; its first Frames cells are its frames. The frame rectangles are inclusive and are
// handed to the exclusive picture drawing as they are, so each frame loses its last column and
// row: sprite sheets keep a one-pixel transparent gutter on the right and bottom of every cell.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "ui/ZelInterfaceObject.h"

namespace zel {

struct TMovingPic {
    // The surface name of the sequence's picture.
    std::string Name;
    std::int32_t Rows = 0;
    std::int32_t Cols = 0;
    std::int32_t Frames = 0;
    std::int32_t StartFrame = 0;
    std::int32_t FrameMs = 0;
    // Inclusive frame rectangles; none when the grid or the picture gives no cells.
    TRects Rects;
    std::int32_t ExtraMs = 0;
    // The end of this sequence's window within the whole period.
    std::int32_t EndTime = 0;
    // The size of one cell; 0 x 0 when there are no usable frames.
    std::int32_t CellWidth = 0;
    std::int32_t CellHeight = 0;
};
using TMovingPics = std::vector<TMovingPic>;

// The sequences of an animation text with their fields as written (StartFrame limited to
// Frames - 1), without times or rectangles. EZelError for a number field that is not a decimal
// integer. A last sequence without its ";" keeps the fields read before the text ends.
TMovingPics ParseMovingText(const std::string& Text);

class TZelMoving : public TZelInterfaceObject {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // Stores the animation text and parses it, measuring every sequence's picture; then, unless
    // AutoSize is asCaption, the size, alignment, position and picture offset follow. A text that
    // fails to parse leaves no sequences, and the failure goes to the caller.
    void SetPicture(const std::string& Value) override;
    // Aligns one cell of the first sequence inside the widget; the picture shifts do not apply.
    void UpdatePicturePosition() override;
    // The sequences' picture names, one a line.
    std::string GetPicturesList() const override;
    // With asPicture, the widget takes the size of one cell of the first sequence.
    void ApplyAutoSize() override;
    // Parses the text again, measuring the pictures anew; a text that does not parse leaves no
    // sequences (its failure was reported when it was written).
    void Realign() override;
    // The current frame of the current sequence; nothing for a frame that does not exist.
    void Draw(const std::string& Target) override;
    void TickFirstPass(std::uint32_t Time) override;

    // Chooses the sequence and frame that the host's tick counter shows.
    void Tick();

    TMovingPic Current;
    std::int32_t CurrentFrame = 0;
    TMovingPics Sequences;
};

void RegisterMovingClass(TZelClassReg& Registry);

}  // namespace zel
