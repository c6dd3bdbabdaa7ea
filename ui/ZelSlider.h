#pragma once
// Scroll bars with two owned arrow buttons (plain labels that the bar places, feeds with mouse
// events and draws; they are not engine objects).
//
// TZelSlider puts its thumb at a place proportional to Position between Min and Max, pages by
// clicks beside the thumb, steps by its buttons and follows a thumb drag; it selects the row of a
// linked grid. TZelSliderPlus is a proportional vertical bar for a grid plus: the thumb is as tall
// as the share of rows on view (at least BarMinHeight), its places are computed once into a list,
// and it hides itself when every row fits.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ZelInterfaceObject.h"
#include "ui/ZelLabel.h"

namespace zel {

enum TTrackBarOrientation : std::uint8_t { trHorizontal, trVertical };
inline constexpr std::array<std::string_view, 2> kTrackBarOrientationNames{"trHorizontal", "trVertical"};

// What both bars share: the owned buttons, their pictures and the pictures list.
class TZelSliderBase : public TZelInterfaceObject {
public:
    TZelSliderBase();
    ~TZelSliderBase() override;

    std::string GetPicturesList() const override;
    void ForgetObject(const TZelObject* Dying) override;

    virtual void SetLinkedObjectName(const std::string& Value) = 0;
    virtual void SetMax(std::int32_t Value) = 0;
    virtual void SetPosition(std::int32_t Value) = 0;
    virtual void SetOrientation(TTrackBarOrientation Value) = 0;
    virtual void SetUpPicture(const std::string& Value) = 0;
    virtual void SetDownPicture(const std::string& Value) = 0;
    void SetUpMouseOverPicture(const std::string& Value);
    void SetUpMouseDownPicture(const std::string& Value);
    void SetDownMouseOverPicture(const std::string& Value);
    void SetDownMouseDownPicture(const std::string& Value);

    // The grid (or tree) this bar scrolls; none by default.
    TZelObject* Linked = nullptr;
    std::string LinkedObjectName;
    bool Dragging = false;
    bool MouseOver = false;
    TTrackBarOrientation Orientation = trHorizontal;
    std::int32_t Position = 0, Max = 0, Min = 0;
    std::string MouseOverBarPicture, BarPicture;
    std::int32_t BarShiftLeft = 0, BarShiftTop = 0;
    std::int32_t Step = 0, BigStep = 0;
    std::string ButtonsSound;
    std::string OnChange;
    std::unique_ptr<TZelLabel> UpButton, DownButton;

protected:
    // Copies the fields both bars copy (after the base copy).
    void AssignBar(const TZelSliderBase& Source);
    // Gives both buttons this bar's engine and opacity and the sizes of their pictures.
    void SizeButtons();
    // The buttons placed as a horizontal bar places them.
    void PlaceButtonsAcross();
    // Both buttons lose Pressed (and, with Hover, Hover).
    void ReleaseButtons(bool Hover);
    void DrawButtons(const std::string& Target);
    static void PlaceButton(TZelLabel& Button, std::int64_t X, std::int64_t Y);
};

class TZelSlider : public TZelSliderBase {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void Assign(const TZelObject* Source) override;
    void SetWidth(std::int32_t Value) override;
    void Realign() override;
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
    void MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                 std::int32_t Y) override;
    void Draw(const std::string& Target) override;

    void SetLinkedObjectName(const std::string& Value) override;
    void SetMax(std::int32_t Value) override;
    // Clamps to Min .. Max, queues OnChange when the value changed, then moves the linked widget.
    void SetPosition(std::int32_t Value) override;
    void SetOrientation(TTrackBarOrientation Value) override;
    void SetUpPicture(const std::string& Value) override;
    void SetDownPicture(const std::string& Value) override;
    void UpdateButtons();

    // The thumb's distance from the bar's picture origin along the axis.
    std::int32_t ThumbOffset() const;

private:
    struct TAxis {
        std::int64_t Origin, Margin, Length, ButtonSize, Start, End, Thumb;
    };
    TAxis Axis() const;
};

class TZelSliderPlus : public TZelSliderBase {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void Assign(const TZelObject* Source) override;
    void SetWidth(std::int32_t Value) override;
    void Realign() override;
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
    void MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                 std::int32_t Y) override;
    void Draw(const std::string& Target) override;

    void SetLinkedObjectName(const std::string& Value) override;
    // Stores the rows (the linked grid plus's count wins) and lays the track out again.
    void SetMax(std::int32_t Value) override;
    // Moves the thumb to place Value (clamped to the places) and scrolls the grid to its row.
    void SetPosition(std::int32_t Value) override;
    void SetOrientation(TTrackBarOrientation Value) override;
    void SetUpPicture(const std::string& Value) override;
    void SetDownPicture(const std::string& Value) override;
    void SetBarPicture(const std::string& Value);
    // Stores Value and lays the bar out again (the setter of every layout property).
    void SetLayoutValue(std::int32_t TZelSliderPlus::*Field, std::int32_t Value);

    // A new number of rows on view lays the track out; the same number again does nothing.
    void SetPageSize(std::int32_t Rows);
    // Limits Row to the rows that can come first and scrolls the grid plus there without a call back.
    void SetScrollPos(std::int32_t Row);
    // Puts the thumb on the place of the grid's first row on view Row.
    void FollowScroll(std::int32_t Row);
    // Places the buttons, measures the thumb and lays the track out.
    void UpdateLayout();
    // The places and the thumb from Max, PageSize and the buttons (hidden when all rows fit).
    void LayOutTrack();

    std::int32_t ScrollPos = 0;
    std::int32_t ThumbHeight = 0;
    std::int32_t PageSize = 0;
    std::int32_t BarWidth = 0, BarHeight = 0;
    std::int32_t UpShiftLeft = 0, UpShiftTop = 0, DownShiftLeft = 0, DownShiftTop = 0;
    std::string ShownBarPicture;
    std::int32_t PixelsPerRow = 0;
    std::int32_t GrabX = 0, GrabY = 0;
    // Screen y of the thumb's top for each place, top to bottom.
    std::vector<std::int32_t> TrackPositions;
    std::int32_t ThumbY = 0;
    std::int32_t SettledThumbY = 0;
    std::int32_t BarMinHeight = 0;

private:
    bool OverThumb(std::int32_t X, std::int32_t Y) const;
    // The place nearest to ThumbY; none when ThumbY lies on a boundary. Whole halves and an
    // inclusive upper bound for the snap of a release, exact halves for a drag.
    std::optional<std::size_t> NearestPlace(bool Snap) const;
};

// Registers TZelSlider and TZelSliderPlus (each in its place of the start-up order).
void RegisterSliderClass(TZelClassReg& Registry);
void RegisterSliderPlusClass(TZelClassReg& Registry);

}  // namespace zel
