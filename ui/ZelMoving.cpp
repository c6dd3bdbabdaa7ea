/*
 * Plays sprite animations described by a text. SetPicture parses the text into sequences,
 * CutFrames gives each one its place in a shared period and its cell rectangles, and the layout
 * steps then work from the first sequence's cell size. On a tick, the host's counter modulo the
 * period selects a sequence and a frame, which Tick stores in Current and CurrentFrame. Draw
 * paints from that copy, so a new text has no visible frame of its own until Tick has run.
 */
#include "ui/ZelMoving.h"

#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelText.h"

namespace zel {

const TZelClassInfo& TZelMoving::StaticClass() {
    static const TZelClassInfo kInfo =
        TZelClassBuilder<TZelMoving, TZelInterfaceObject>("TZelMoving").Creatable().Build();
    return kInfo;
}

void RegisterMovingClass(TZelClassReg& Registry) { Registry.RegisterClass(TZelMoving::StaticClass()); }

TMovingPics ParseMovingText(const std::string& Text) {
    TMovingPics sequences;
    std::string field;
    // The 1-based field within the sequence: ":" moves on to the next and ";" starts again at 1.
    // In "Walk:2:4:8:0:100:500;" field 1 is the name and 500 is field 7. Fields after the seventh
    // are dropped without being read as numbers.
    int number = 1;
    for (const char c : Text) {
        if (c != ':' && c != ';') {
            field += c;
            continue;
        }
        if (number == 1) {
            sequences.push_back({});
            sequences.back().Name = field;
        } else if (number <= 7) {
            TMovingPic& s = sequences.back();
            const std::int32_t value = StrToInt(field);
            switch (number) {
                case 2:
                    s.Rows = value;
                    break;
                case 3:
                    s.Cols = value;
                    break;
                case 4:
                    s.Frames = value;
                    break;
                case 5:
                    // Frames is field 4 and so already known here: with 8 frames a start of 12
                    // becomes 7. With 0 frames a start of 0 becomes -1, which Draw skips.
                    s.StartFrame = value < s.Frames ? value : s.Frames - 1;
                    break;
                case 6:
                    s.FrameMs = value;
                    break;
                default:
                    s.ExtraMs = value;
                    break;
            }
        }
        field.clear();
        number = c == ';' ? 1 : number + 1;
    }
    return sequences;
}

namespace {

// The end times and the frame rectangles of every sequence, the pictures measured through
// Graphic (none: every picture measures 0 x 0).
void CutFrames(TMovingPics& Sequences, IZelGraphic* Graphic) {
    std::int64_t end = 0;
    for (TMovingPic& s : Sequences) {
        // Windows follow one another, so each end includes those before it: 8 frames of 100 plus
        // 500 extra end at 1300, and a next sequence of 4 frames of 50 ends at 1500. This comes
        // before the size check below, so a sequence without usable frames still takes up its
        // time.
        end = ClampToInt32(std::int64_t{s.Frames} * s.FrameMs + s.ExtraMs + end);
        s.EndTime = static_cast<std::int32_t>(end);
        std::int32_t w = 0, h = 0;
        if (Graphic) Graphic->GetPictureSize(s.Name, w, h);
        // A grid of no rows or columns, no frames, or cells smaller than a pixel give no usable
        // frames.
        if (s.Rows <= 0 || s.Cols <= 0 || s.Frames <= 0 || w / s.Cols <= 0 || h / s.Rows <= 0) continue;
        s.CellWidth = w / s.Cols;
        s.CellHeight = h / s.Rows;
        // At most one rectangle per cell: a cell is at least a pixel, so the picture bounds them.
        const std::int64_t cells = std::int64_t{s.Rows} * s.Cols;
        const std::int64_t count = s.Frames < cells ? s.Frames : cells;
        s.Rects.reserve(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i) {
            const auto r = static_cast<std::int32_t>(i / s.Cols), c = static_cast<std::int32_t>(i % s.Cols);
            // For a 256 x 128 picture with 2 rows and 4 columns, cells are 64 x 64 and i = 5 is
            // row 1, column 1: {64, 64, 127, 127}.
            s.Rects.push_back(
                {c * s.CellWidth, r * s.CellHeight, (c + 1) * s.CellWidth - 1, (r + 1) * s.CellHeight - 1});
        }
    }
}

}  // namespace

void TZelMoving::SetPicture(const std::string& Value) {
    Picture = Value;
    // Emptied before parsing because ParseMovingText can throw; Draw and Tick then find no
    // sequences instead of those of the previous text.
    Sequences.clear();
    TMovingPics parsed = ParseMovingText(Value);
    CutFrames(parsed, Graphic());
    Sequences = std::move(parsed);
    if (AutoSize == asCaption) return;
    Invalidate();
    // The size has to be settled first, since the picture offset is worked out from Width and
    // Height.
    ApplyAutoSize();
    ApplyAlignment();
    UpdateScreenPosition();
    UpdatePicturePosition();
}

void TZelMoving::UpdatePicturePosition() {
    if (Sequences.empty()) return;
    const std::int32_t cw = Sequences.front().CellWidth, ch = Sequences.front().CellHeight;
    switch (PictureHAlign) {
        case phaLeft:
            PictureOffsetX = 0;
            break;
        case phaCenter:
            // Halving each term first keeps the subtraction within 32 bits; a width of 100 and a
            // cell of 64 give 50 - 32 = 18.
            PictureOffsetX = Width / 2 - cw / 2;
            break;
        case phaRight:
            PictureOffsetX = ClampToInt32(std::int64_t{Width} - cw);
            break;
    }
    switch (PictureVAlign) {
        case pvaTop:
            PictureOffsetY = 0;
            break;
        case pvaCenter:
            PictureOffsetY = Height / 2 - ch / 2;
            break;
        case pvaBottom:
            PictureOffsetY = ClampToInt32(std::int64_t{Height} - ch);
            break;
    }
}

std::string TZelMoving::GetPicturesList() const {
    std::string list;
    for (std::size_t i = 0; i < Sequences.size(); ++i) list += (i ? "\r\n" : "") + Sequences[i].Name;
    return list;
}

void TZelMoving::ApplyAutoSize() {
    if (AutoSize != asPicture || Sequences.empty()) return;
    Width = Sequences.front().CellWidth;
    Height = Sequences.front().CellHeight;
}

void TZelMoving::Realign() {
    Guarded(
        TGuardLevel::None, [&] { SetPicture(Picture); }, kNoLine);
}

void TZelMoving::Draw(const std::string& Target) {
    // Sequences is tested too because Current is a copy that outlives the list it came from.
    // CurrentFrame can pass the end of Rects when Frames exceeds the number of cells.
    if (Sequences.empty() || CurrentFrame < 0 ||
        static_cast<std::size_t>(CurrentFrame) >= Current.Rects.size())
        return;
    if (IZelGraphic* graphic = Graphic())
        graphic->Draw(Current.Name, ClampToInt32(std::int64_t{ScreenX} + PictureOffsetX),
                      ClampToInt32(std::int64_t{ScreenY} + PictureOffsetY), Target, PictureAlpha,
                      &Current.Rects[static_cast<std::size_t>(CurrentFrame)], 0, 0);
}

void TZelMoving::TickFirstPass(std::uint32_t) { Tick(); }

void TZelMoving::Tick() {
    if (Sequences.empty()) return;
    const std::int32_t period = Sequences.back().EndTime;
    if (period > 0) {
        IZelInterfaceHost* host = Host();
        const std::int64_t t = host ? host->TickCount() % static_cast<std::uint32_t>(period) : 0;
        for (const TMovingPic& s : Sequences) {
            // Ends are inclusive and t stays below the last one, so a sequence is always found.
            // With ends 1300 and 1500, t = 1300 still belongs to the first sequence and 1301 to
            // the second.
            if (s.EndTime < t) continue;
            // Counted from t itself: within a window the frames run on through its ExtraMs.
            const std::int64_t cycle = std::int64_t{s.FrameMs} * s.Frames;
            // With 8 frames of 100, t = 900 gives 900 % 800 / 100 = frame 1. The test also
            // prevents a division by zero.
            CurrentFrame =
                s.FrameMs > 0 && s.Frames > 0 ? static_cast<std::int32_t>(t % cycle / s.FrameMs) : 0;
            Current = s;
            Invalidate();
            return;
        }
    } else if (period == 0 && Sequences.back().FrameMs == 0) {
        // A still picture: "Icon:1:4:4:2;" leaves both times 0, so the period is 0 and frame 2,
        // the third cell, is shown.
        CurrentFrame = Sequences.back().StartFrame;
        Current = Sequences.back();
        Invalidate();
    }
}

}  // namespace zel
