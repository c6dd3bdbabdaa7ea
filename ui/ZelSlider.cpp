/*
 * Implements two bars with a thumb and two end buttons, each able to drive a linked list widget.
 * The shared base owns the buttons, sizes and places them and keeps the common fields. TZelSlider
 * holds a value from Min to Max and works out the thumb's offset from it when needed; its
 * SetPosition clamps, queues the change script and moves the linked grid or tree. TZelSliderPlus
 * keeps a table of thumb places made by LayOutTrack: SetPosition turns a place into a row and
 * scrolls the grid, FollowScroll turns a row into a place. Its buttons must be placed before the
 * track is laid out.
 */
#include "ui/ZelSlider.h"

#include <algorithm>
#include <cmath>

#include "core/ZelNumbers.h"
#include "ui/ZelGrid.h"
#include "ui/ZelTree.h"

namespace zel {

namespace {

// Coordinates are summed in 64 bits and narrowed only at the end, so a large sum stops at the
// 32-bit limit and does not wrap.
constexpr std::int32_t C(std::int64_t Value) { return ClampToInt32(Value); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TZelSliderBase

TZelSliderBase::TZelSliderBase()
    : UpButton(std::make_unique<TZelLabel>()), DownButton(std::make_unique<TZelLabel>()) {}

TZelSliderBase::~TZelSliderBase() = default;

std::string TZelSliderBase::GetPicturesList() const {
    std::string out;
    for (const std::string& name : {Picture, MouseOverBarPicture, BarPicture, UpButton->GetPicturesList(),
                                    DownButton->GetPicturesList()}) {
        // Empty names are left out so that they make no blank lines.
        if (name.empty()) continue;
        if (!out.empty()) out += "\r\n";
        out += name;
    }
    return out;
}

void TZelSliderBase::ForgetObject(const TZelObject* Dying) {
    TZelInterfaceObject::ForgetObject(Dying);
    // Setters and mouse handlers cast Linked before they use it, which must not happen with an
    // object that is gone.
    if (Linked == Dying) Linked = nullptr;
}

void TZelSliderBase::SetUpMouseOverPicture(const std::string& Value) {
    UpButton->MouseOverPicture = Value;
    Invalidate();
}
void TZelSliderBase::SetUpMouseDownPicture(const std::string& Value) {
    UpButton->MouseDownPicture = Value;
    Invalidate();
}
void TZelSliderBase::SetDownMouseOverPicture(const std::string& Value) {
    DownButton->MouseOverPicture = Value;
}
void TZelSliderBase::SetDownMouseDownPicture(const std::string& Value) {
    DownButton->MouseDownPicture = Value;
}

void TZelSliderBase::AssignBar(const TZelSliderBase& Source) {
    // The fields are written directly and not through setters, so no change script is queued and
    // no linked list is scrolled. The link is not part of the copy.
    Orientation = Source.Orientation;
    Position = Source.Position;
    Max = Source.Max;
    Min = Source.Min;
    Step = Source.Step;
    BigStep = Source.BigStep;
    MouseOverBarPicture = Source.MouseOverBarPicture;
    BarPicture = Source.BarPicture;
}

void TZelSliderBase::SizeButtons() {
    IZelGraphic* graphic = Graphic();
    for (TZelLabel* button : {UpButton.get(), DownButton.get()}) {
        button->SetEngine(GetEngine());
        button->PictureAlpha = PictureAlpha;
        // Without a graphic the size falls to 0. This must run before the buttons are placed,
        // because the centring and the bounds are worked out from Width and Height.
        std::int32_t w = 0, h = 0;
        if (graphic) graphic->GetPictureSize(button->Picture, w, h);
        button->Width = w;
        button->Height = h;
    }
}

void TZelSliderBase::PlaceButton(TZelLabel& Button, std::int64_t X, std::int64_t Y) {
    Button.ScreenX = C(X);
    Button.ScreenY = C(Y);
    // The bounds include their last pixel: a button 16 wide at x 10 runs from 10 to 25.
    Button.Bounds = {Button.ScreenX, Button.ScreenY, C(X + Button.Width - 1), C(Y + Button.Height - 1)};
}

void TZelSliderBase::PlaceButtonsAcross() {
    // Up goes to the left end and down to the right, each centred by its own height: 16 in a bar
    // 20 high leaves 2 above.
    PlaceButton(*UpButton, ScreenX, ScreenY + (std::int64_t{Height} - UpButton->Height) / 2);
    PlaceButton(*DownButton, std::int64_t{ScreenX} + Width - DownButton->Width,
                ScreenY + (std::int64_t{Height} - DownButton->Height) / 2);
}

void TZelSliderBase::ReleaseButtons(bool Hover) {
    for (TZelLabel* button : {UpButton.get(), DownButton.get()}) {
        button->Pressed = false;
        // Hover is cleared only on request, since a press or a release does not move the pointer.
        if (Hover) button->Hover = false;
    }
}

void TZelSliderBase::DrawButtons(const std::string& Target) {
    for (TZelLabel* button : {UpButton.get(), DownButton.get()})
        if (!button->Picture.empty()) button->Draw(Target);
}

// The three pictures of the up button (Up True) or the down button, as published properties;
// the button stays the bar's own.
template <class T>
TZelClassBuilder<T, TZelInterfaceObject>& ButtonPictures(TZelClassBuilder<T, TZelInterfaceObject>& Builder,
                                                         bool Up) {
    // The getters live on in the class info after this call, so the side is captured by value and
    // each getter carries its own copy of this lambda.
    auto button = [Up](const T& Object) -> const TZelLabel& {
        return Up ? *Object.UpButton : *Object.DownButton;
    };
    const std::string side = Up ? "Up" : "Down";
    return Builder
        .Property(
            side + "Picture", [button](const T& Object) { return button(Object).Picture; },
            Up ? &T::SetUpPicture : &T::SetDownPicture)
        .Property(
            side + "MouseOverPicture", [button](const T& Object) { return button(Object).MouseOverPicture; },
            Up ? &T::SetUpMouseOverPicture : &T::SetDownMouseOverPicture)
        .Property(
            side + "MouseDownPicture", [button](const T& Object) { return button(Object).MouseDownPicture; },
            Up ? &T::SetUpMouseDownPicture : &T::SetDownMouseDownPicture);
}

// Stores the name; when it names a grid of class G, links both ways and takes its last row as the
// maximum. Another object (or none) keeps the name unlinked.
template <class G, class S>
bool LinkGrid(S& Bar, const std::string& Value) {
    Bar.LinkedObjectName = Value;
    // The engine resolves the name, so a bar that has none yet keeps the name and nothing else.
    TZelEngine* engine = Bar.GetEngine();
    auto* grid = engine ? dynamic_cast<G*>(engine->GetObjectByName(Value)) : nullptr;
    if (!grid) return false;
    Bar.Linked = grid;
    // Both sides are set here, so linking from the bar is enough.
    grid->LinkedObjectName = Bar.Name();
    grid->SetLinkedSlider(&Bar);
    // Rows count from 0: 20 rows give a maximum of 19.
    Bar.Max = grid->RowCount - 1;
    return true;
}

// ---------------------------------------------------------------------------------------------
// TZelSlider

const TZelClassInfo& TZelSlider::StaticClass() {
    using T = TZelSlider;
    static const TZelClassInfo kInfo = [] {
        TZelClassBuilder<T, TZelInterfaceObject> b("TZelSlider");
        b.Property("LinkedObjectName", &T::LinkedObjectName, &T::SetLinkedObjectName)
            .Property("BarPicture", &T::BarPicture)
            .Property("BarShiftLeft", &T::BarShiftLeft)
            .Property("BarShiftTop", &T::BarShiftTop)
            .Property("MouseOverBarPicture", &T::MouseOverBarPicture)
            .Property("Max", &T::Max, &T::SetMax)
            .Property("Min", &T::Min)
            .Property("Step", &T::Step)
            .Property("BigStep", &T::BigStep)
            .Property("Orientation", &T::Orientation, &T::SetOrientation, kTrackBarOrientationNames)
            .Property("Position", &T::Position, &T::SetPosition);
        // ButtonPictures adds to b itself, so the reference it returns is not needed here.
        ButtonPictures(b, true);
        ButtonPictures(b, false);
        return b.Property("ButtonsSound", &T::ButtonsSound)
            .Property("OnChange", &T::OnChange)
            .Creatable()
            .Build();
    }();
    return kInfo;
}

void RegisterSliderClass(TZelClassReg& Registry) { Registry.RegisterClass(TZelSlider::StaticClass()); }

void TZelSlider::Assign(const TZelObject* Source) {
    TZelInterfaceObject::Assign(Source);
    if (const auto* s = dynamic_cast<const TZelSlider*>(Source)) AssignBar(*s);
}

void TZelSlider::SetLinkedObjectName(const std::string& Value) {
    // A grid is tried first; only when the name is no TZelGrid is it looked up again as a tree.
    if (LinkGrid<TZelGrid>(*this, Value)) return;
    TZelEngine* engine = GetEngine();
    auto* tree = engine ? dynamic_cast<TZelTree*>(engine->GetObjectByName(Value)) : nullptr;
    if (!tree) return;
    Linked = tree;
    tree->LinkedObjectName = Name();
    tree->SetLinkedSlider(this);
    // The position is the offset handed to ScrollTo, so at the maximum the last page is full: 50
    // rows with 12 shown give 38.
    Max = tree->CountRows() - tree->RowsShown;
}

void TZelSlider::SetMax(std::int32_t Value) {
    Max = Value;
    // A linked grid decides the maximum: Value is replaced by its last row.
    if (auto* grid = dynamic_cast<TZelGrid*>(Linked)) Max = grid->LastRow();
    Invalidate();
}

void TZelSlider::SetPosition(std::int32_t Value) {
    const std::int32_t old = Position;
    // The value is stored first and then replaced by the limit it passes: with a range of 0 to 10,
    // 14 becomes 10.
    Position = Value;
    if (Value < Min) Position = Min;
    if (Value > Max) Position = Max;
    // The comparison comes after the clamping, so pushing against an end queues no script; the
    // linked list is told either way.
    if (Position != old) QueueScript(OnChange, "");
    if (auto* grid = dynamic_cast<TZelGrid*>(Linked)) grid->SetPosition(Position);
    if (auto* tree = dynamic_cast<TZelTree*>(Linked)) tree->ScrollTo(Position);
    Invalidate();
}

void TZelSlider::SetOrientation(TTrackBarOrientation Value) {
    Orientation = Value;
    UpdateButtons();
    Invalidate();
}

void TZelSlider::SetUpPicture(const std::string& Value) {
    UpButton->Picture = Value;
    // A new picture can change the button's size, and with it its place.
    UpdateButtons();
    Invalidate();
}

void TZelSlider::SetDownPicture(const std::string& Value) {
    DownButton->Picture = Value;
    UpdateButtons();
    Invalidate();
}

void TZelSlider::SetWidth(std::int32_t Value) {
    TZelInterfaceObject::SetWidth(Value);
    UpdateButtons();
    Invalidate();
}

void TZelSlider::Realign() {
    TZelInterfaceObject::Realign();
    UpdateButtons();
}

void TZelSlider::UpdateButtons() {
    SizeButtons();
    if (Orientation == trHorizontal) {
        PlaceButtonsAcross();
        return;
    }
    // Both buttons share the x worked out from the up button's width, so a down button of another
    // width is lined up with it at the left.
    const std::int64_t x = ScreenX + (std::int64_t{Width} - UpButton->Width) / 2;
    PlaceButton(*UpButton, x, ScreenY);
    PlaceButton(*DownButton, x, std::int64_t{ScreenY} + Height - DownButton->Height);
}

std::int32_t TZelSlider::ThumbOffset() const {
    // An empty range would divide by 0 below.
    if (Max == Min) return 0;
    const TAxis axis = Axis();
    // The offset counts from the axis origin. A picture 200 long with a margin of 10 and a thumb
    // of 20 leaves l = 160; position 25 of 0 to 100 then gives 40 + 10 = 50.
    const double l = double(axis.Length) - 2.0 * double(axis.Margin) - double(axis.Thumb);
    return C(RoundToInt32((double(Position) - Min) / (double(Max) - Min) * l) + axis.Margin);
}

// Reduces the bar to one dimension, so that the thumb and mouse arithmetic serves both
// orientations. The track is as long as the background picture, while the button zones are
// measured from the widget's own edges, both with the up button's size. The values fill TAxis by
// position, so their order must match its fields.
TZelSlider::TAxis TZelSlider::Axis() const {
    std::int32_t pw = 0, ph = 0, bw = 0, bh = 0;
    if (IZelGraphic* graphic = Graphic()) {
        graphic->GetPictureSize(Picture, pw, ph);
        graphic->GetPictureSize(BarPicture, bw, bh);
    }
    if (Orientation == trHorizontal)
        return {std::int64_t{ScreenX} + PictureOffsetX,
                BarShiftLeft,
                pw,
                UpButton->Width,
                ScreenX,
                std::int64_t{ScreenX} + Width,
                bw};
    return {std::int64_t{ScreenY} + PictureOffsetY, BarShiftTop, ph, UpButton->Height, ScreenY,
            std::int64_t{ScreenY} + Height,         bh};
}

void TZelSlider::Draw(const std::string& Target) {
    TZelInterfaceObject::Draw(Target);
    IZelGraphic* graphic = Graphic();
    if (!graphic) return;
    std::int32_t bw = 0, bh = 0;
    // Across the track the thumb is centred by the size of BarPicture, also while
    // MouseOverBarPicture is shown.
    graphic->GetPictureSize(BarPicture, bw, bh);
    const std::string& thumb = MouseOver ? MouseOverBarPicture : BarPicture;
    const std::int64_t offset = ThumbOffset();
    if (Orientation == trHorizontal)
        graphic->Draw(thumb, C(std::int64_t{ScreenX} + PictureOffsetX + offset),
                      C(ScreenY + (std::int64_t{Height} - bh) / 2 + BarShiftTop), Target, PictureAlpha,
                      nullptr, 0, 0);
    else
        graphic->Draw(thumb, C(ScreenX + (std::int64_t{Width} - bw) / 2 + BarShiftLeft),
                      C(std::int64_t{ScreenY} + PictureOffsetY + offset), Target, PictureAlpha, nullptr, 0,
                      0);
    DrawButtons(Target);
}

void TZelSlider::MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                           std::int32_t Y) {
    // Reset before the hit test, so that a press outside the bar ends an earlier drag too.
    Dragging = false;
    ReleaseButtons(false);
    if (!HitTest(X, Y)) return;
    if (Button == mbLeft) {
        UpButton->MouseDown(Sender, Button, Shift, X, Y);
        DownButton->MouseDown(Sender, Button, Shift, X, Y);
        const TAxis a = Axis();
        const std::int64_t p = Orientation == trHorizontal ? X : Y;
        const std::int64_t t = a.Origin + ThumbOffset();
        // Both ends count as thumb. With the numbers in ThumbOffset and an origin of 0 that is p
        // from 50 to 70.
        if (t <= p && p <= t + a.Thumb) {
            Dragging = true;
        } else {
            // Each test sees the position the earlier ones left.
            auto offset = [this] { return std::int64_t{ThumbOffset()}; };
            const std::int64_t backEnd =
                Orientation == trHorizontal ? a.Origin + a.Margin + offset() : a.Origin + offset();
            // On the track a press before the thumb goes back by BigStep and one behind it
            // forward; the button zones below use Step. The sums may leave the range, as
            // SetPosition clamps them.
            if (a.Origin + a.Margin <= p && p < backEnd) SetPosition(C(std::int64_t{Position} - BigStep));
            if (a.Origin + offset() + a.Thumb < p && p <= a.Origin + a.Length - a.Margin)
                SetPosition(C(std::int64_t{Position} + BigStep));
            if (a.Start <= p && p <= a.Start + a.ButtonSize) SetPosition(C(std::int64_t{Position} - Step));
            if (a.End - a.ButtonSize < p && p < a.End) SetPosition(C(std::int64_t{Position} + Step));
        }
    }
    Invalidate();
}

void TZelSlider::MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    // Cleared first, because the buttons are not told of a move that leaves the bar.
    UpButton->Hover = false;
    DownButton->Hover = false;
    // A drag goes on when the pointer leaves the bar. Without one, leaving is redrawn once, on the
    // move that ends MouseOver.
    if (!Dragging && !HitTest(X, Y)) {
        if (MouseOver) Invalidate();
        MouseOver = false;
        return;
    }
    MouseOver = true;
    UpButton->MouseMove(Sender, Shift, X, Y);
    DownButton->MouseMove(Sender, Shift, X, Y);
    if ((Shift & ssLeft) && Dragging && Max != Min) {
        const TAxis a = Axis();
        const std::int64_t p = Orientation == trHorizontal ? X : Y;
        const double l = double(a.Length) - double(a.Thumb) - 2.0 * double(a.Margin);
        // A track of no length or a step of 0 has no position to map to.
        if (l != 0 && Step != 0) {
            // The reverse of ThumbOffset, with the thumb's middle under the pointer. With the
            // numbers there, a pointer 101 from the origin gives 101 - 10 - 10 = 81; at 1.6 pixels
            // a value that is 50.6, rounded to 51.
            const double place =
                RoundHalfEven(double(p - a.Origin - a.Thumb / 2 - a.Margin) / (l / (double(Max) - Min))) +
                Min;
            // Snaps to a multiple of Step, counted from 0 and not from Min: 51 with a step of 5
            // gives 10 * 5 = 50.
            SetPosition(C(std::int64_t{RoundToInt32(place / Step)} * Step));
        }
    }
    Invalidate();
}

void TZelSlider::MouseUp(TZelObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t) {
    Dragging = false;
    ReleaseButtons(false);
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// TZelSliderPlus

const TZelClassInfo& TZelSliderPlus::StaticClass() {
    using T = TZelSliderPlus;
    // Makes the setter for one layout field. The pointer to member is captured by value, since the
    // setter lives on in the class info.
    auto layout = [](std::int32_t T::*Field) {
        return [Field](T& Object, std::int32_t Value) { Object.SetLayoutValue(Field, Value); };
    };
    static const TZelClassInfo kInfo = [&] {
        TZelClassBuilder<T, TZelInterfaceObject> b("TZelSliderPlus");
        b.Property("LinkedObjectName", &T::LinkedObjectName, &T::SetLinkedObjectName)
            .Property("BarPicture", &T::BarPicture, &T::SetBarPicture)
            .Property("BarMinHeight", &T::BarMinHeight, layout(&T::BarMinHeight))
            .Property("BarShiftLeft", &T::BarShiftLeft, layout(&T::BarShiftLeft))
            .Property("BarShiftTop", &T::BarShiftTop, layout(&T::BarShiftTop))
            .Property("MouseOverBarPicture", &T::MouseOverBarPicture)
            .Property("Max", &T::Max, &T::SetMax)
            .Property("Min", &T::Min)
            .Property("Step", &T::Step)
            .Property("BigStep", &T::BigStep)
            .Property("Orientation", &T::Orientation, &T::SetOrientation, kTrackBarOrientationNames)
            .Property("Position", &T::Position, &T::SetPosition);
        ButtonPictures(b, true)
            .Property("UpShiftLeft", &T::UpShiftLeft, layout(&T::UpShiftLeft))
            .Property("UpShiftTop", &T::UpShiftTop, layout(&T::UpShiftTop));
        ButtonPictures(b, false)
            .Property("DownShiftLeft", &T::DownShiftLeft, layout(&T::DownShiftLeft))
            .Property("DownShiftTop", &T::DownShiftTop, layout(&T::DownShiftTop));
        return b.Property("ButtonsSound", &T::ButtonsSound)
            .Property("OnChange", &T::OnChange)
            .Creatable()
            .Build();
    }();
    return kInfo;
}

void RegisterSliderPlusClass(TZelClassReg& Registry) {
    Registry.RegisterClass(TZelSliderPlus::StaticClass());
}

void TZelSliderPlus::Assign(const TZelObject* Source) {
    TZelInterfaceObject::Assign(Source);
    const auto* s = dynamic_cast<const TZelSliderPlus*>(Source);
    if (!s) return;
    // The bar's fields come first, because SetUpPicture and SetDownPicture lay out the whole bar
    // and read the copied BarPicture, Orientation and Max.
    AssignBar(*s);
    SetUpPicture(s->UpButton->Picture);
    SetUpMouseOverPicture(s->UpButton->MouseOverPicture);
    SetUpMouseDownPicture(s->UpButton->MouseDownPicture);
    SetDownPicture(s->DownButton->Picture);
    SetDownMouseOverPicture(s->DownButton->MouseOverPicture);
    SetDownMouseDownPicture(s->DownButton->MouseDownPicture);
}

void TZelSliderPlus::SetLinkedObjectName(const std::string& Value) { LinkGrid<TZelGridPlus>(*this, Value); }

void TZelSliderPlus::SetMax(std::int32_t Value) {
    Max = Value;
    // With a linked grid Value is dropped and the grid's RowCount decides. LayOutTrack takes Max
    // as a number of rows, not as the last index.
    if (auto* grid = dynamic_cast<TZelGridPlus*>(Linked))
        Max = grid->FixedRow ? grid->RowCount - 2 : grid->RowCount;
    // The track is laid out for the new count at once: a grid that gains rows must not keep a
    // bar made for fewer.
    LayOutTrack();
}

void TZelSliderPlus::SetPosition(std::int32_t Value) {
    // Value is an index into TrackPositions, not a row. With no places last is -1, and applying
    // the lower limit after the upper one still gives 0.
    const std::int64_t last = static_cast<std::int64_t>(TrackPositions.size()) - 1;
    Position = C(std::max<std::int64_t>(std::min<std::int64_t>(Value, last), 0));
    std::int64_t row = Position;
    // At one pixel per row there may be fewer places than rows, so the row is taken in proportion:
    // place 90 of 0 to 180, with Max 1000 and a page of 20, is row 980 * 90 / 180 = 490. With
    // wider rows places and rows match one to one.
    if (PixelsPerRow == 1)
        row = last > 0 ? RoundToInt32(double(std::int64_t{Max} - PageSize) * Position / double(last)) : 0;
    SetScrollPos(C(row));
}

void TZelSliderPlus::SetScrollPos(std::int32_t Row) {
    // The highest top row is the one that still fills the page: 50 rows with a page of 10 stop at
    // 40. A page larger than the rows makes that limit negative, so the 0 is applied last.
    ScrollPos = C(std::max<std::int64_t>(std::min<std::int64_t>(Row, std::int64_t{Max} - PageSize), 0));
    if (auto* grid = dynamic_cast<TZelGridPlus*>(Linked)) grid->ScrollTo(ScrollPos);
}

// The reverse of SetPosition: in the example there, row 490 gives place 90 again. It moves only
// the bar and does not call the grid, so a grid can call it while scrolling without being scrolled
// in turn.
void TZelSliderPlus::FollowScroll(std::int32_t Row) {
    const std::int64_t rows = std::int64_t{Max} - PageSize;
    // The row count divides below, and the clamp needs at least one place.
    if (TrackPositions.empty() || rows <= 0) return;
    const std::int64_t last = static_cast<std::int64_t>(TrackPositions.size()) - 1;
    std::int64_t place = Row;
    if (PixelsPerRow == 1) place = RoundToInt32(double(Row) * double(last) / double(rows));
    place = std::clamp<std::int64_t>(place, 0, last);
    Position = C(place);
    ThumbY = SettledThumbY = TrackPositions[static_cast<std::size_t>(place)];
}

void TZelSliderPlus::SetOrientation(TTrackBarOrientation Value) {
    Orientation = Value;
    UpdateLayout();
}

void TZelSliderPlus::SetUpPicture(const std::string& Value) {
    UpButton->Picture = Value;
    UpdateLayout();
    Invalidate();
}

void TZelSliderPlus::SetDownPicture(const std::string& Value) {
    DownButton->Picture = Value;
    UpdateLayout();
    Invalidate();
}

void TZelSliderPlus::SetBarPicture(const std::string& Value) {
    BarPicture = Value;
    // Draw shows this name; it goes back to the plain picture here until a mouse move picks again.
    ShownBarPicture = Value;
    IZelGraphic* graphic = Graphic();
    // Without a name or a graphic the size measured last stays.
    if (!Value.empty() && graphic) graphic->GetPictureSize(Value, BarWidth, BarHeight);
}

void TZelSliderPlus::SetLayoutValue(std::int32_t TZelSliderPlus::*Field, std::int32_t Value) {
    this->*Field = Value;
    UpdateLayout();
}

void TZelSliderPlus::SetWidth(std::int32_t Value) {
    TZelInterfaceObject::SetWidth(Value);
    UpdateLayout();
}

void TZelSliderPlus::Realign() {
    TZelInterfaceObject::Realign();
    UpdateLayout();
}

void TZelSliderPlus::UpdateLayout() {
    // The order matters: the sizes decide the buttons' places, and LayOutTrack measures the track
    // up to the down button.
    SizeButtons();
    // The field is passed to its own setter just to measure the picture again.
    if (!BarPicture.empty()) SetBarPicture(BarPicture);
    if (Orientation == trVertical) {
        const std::int64_t x = ScreenX + (std::int64_t{Width} - UpButton->Width) / 2;
        PlaceButton(*UpButton, x + UpShiftLeft, std::int64_t{ScreenY} + UpShiftTop);
        PlaceButton(*DownButton, x + DownShiftLeft,
                    std::int64_t{ScreenY} + Height + DownShiftTop - DownButton->Height);
    } else {
        PlaceButtonsAcross();
    }
    // A new layout moves the places, so the track is laid out again whatever the page size.
    LayOutTrack();
}

void TZelSliderPlus::SetPageSize(std::int32_t Rows) {
    // LayOutTrack puts the thumb back at the top, so an unchanged page size must not reach it.
    if (Rows == PageSize) return;
    PageSize = Rows;
    LayOutTrack();
}

void TZelSliderPlus::LayOutTrack() {
    // Max divides the track below, so it must be positive.
    if (Max <= 0) return;
    // The stretch from the track's top to the down button: a height of 200, a BarShiftTop of 16,
    // no DownShiftTop and a down button of 16 give 168.
    const std::int64_t track = std::int64_t{Height} + DownShiftTop - BarShiftTop - DownButton->Height;
    const std::int64_t top = std::int64_t{ScreenY} + BarShiftTop;
    TrackPositions.clear();
    // Everything fits on one page, so there are no places and the bar hides until a layout finds
    // more rows than the page holds.
    if (PageSize >= Max) {
        PixelsPerRow = 0;
        ThumbHeight = C(track);
        SetVisible(false);
        return;
    }
    SetVisible(true);
    PixelsPerRow = C(track / Max);
    // There are more rows than pixels, so each pixel becomes a place and the thumb takes
    // BarMinHeight. With the top at 16, the down button at 184 and a thumb of 20 there are 184 -
    // 16 - 20 + 1 = 149 places. Setting PixelsPerRow to 1 makes SetPosition and FollowScroll work
    // in proportion.
    if (PixelsPerRow <= 0) {
        ThumbHeight = BarMinHeight;
        PixelsPerRow = 1;
        const std::int64_t n = std::int64_t{DownButton->ScreenY} - top - BarMinHeight + 1;
        for (std::int64_t i = 0; i < n; ++i) TrackPositions.push_back(C(top + i));
    } else {
        // Each possible top row gets a place. A track of 168 with 50 rows and a page of 10 gives 3
        // pixels a row, a thumb of 30 and 41 places.
        ThumbHeight = C(std::int64_t{PixelsPerRow} * PageSize);
        const std::int64_t n = std::int64_t{Max} - PageSize + 1;
        for (std::int64_t i = 0; i < n; ++i) TrackPositions.push_back(C(top + i * PixelsPerRow));
        // The pixels left over widen the first gaps by one each, so that the last place puts the
        // thumb's bottom on the down button.
        std::int64_t left = std::int64_t{DownButton->ScreenY} - TrackPositions.back() - ThumbHeight;
        const std::int64_t gaps = n - 1;
        // In that example, with the top at 16, the last place is 136, so 184 - 136 - 30 = 18
        // pixels are left and the first 18 gaps grow by one. When more pixels are left than there
        // are gaps, another round spreads the remainder.
        while (left > 0 && gaps > 0) {
            // Widening gap k moves every place after it, which is what the inner loop does.
            for (std::int64_t k = 0; k < left && k + 1 < n; ++k)
                for (std::int64_t i = k + 1; i < n; ++i) TrackPositions[static_cast<std::size_t>(i)] += 1;
            left -= gaps;
        }
    }
    // ThumbY is where the thumb is drawn, SettledThumbY where the next drag starts from.
    ThumbY = SettledThumbY = C(top);
}

bool TZelSliderPlus::OverThumb(std::int32_t X, std::int32_t Y) const {
    const std::int64_t x = std::int64_t{ScreenX} + BarShiftLeft;
    // ThumbY is tested and not the place of Position, because during a drag the thumb can lie
    // between two places. A thumb at 40 with a height of 30 covers y 40 to 69.
    return x <= X && X < x + BarWidth - 1 && ThumbY <= Y &&
           std::int64_t{Y} < std::int64_t{ThumbY} + ThumbHeight;
}

std::optional<std::size_t> TZelSliderPlus::NearestPlace(bool Snap) const {
    const std::vector<std::int32_t>& t = TrackPositions;
    const std::size_t n = t.size();
    if (n == 0) return std::nullopt;
    // The tests below read t[1] and t[n - 2], so they need two places.
    if (n == 1) return 0;
    // Each place reaches half way to its neighbours. Snap takes whole pixels and counts the upper
    // limit in. With places 0, 4, 8 and 12 and the thumb at 6, Snap gives place 1; without it 6
    // lies exactly between two places and gives none.
    auto half = [Snap](std::int64_t Gap) { return Snap ? double(Gap / 2) : double(Gap) / 2.0; };
    const double y = ThumbY;
    const double h = double((std::int64_t{t[1]} - t[0]) / 2);
    if (y < t[1] - h) return 0;
    if (y > t[n - 2] + h) return n - 1;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double low = t[i] - half(std::int64_t{t[i]} - t[i - 1]);
        const double high = t[i + 1] - half(std::int64_t{t[i + 1]} - t[i]);
        if (low < y && (Snap ? y <= high : y < high)) return i;
    }
    return std::nullopt;
}

void TZelSliderPlus::MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                               std::int32_t Y) {
    Dragging = false;
    ReleaseButtons(false);
    if (!HitTest(X, Y) || !(Shift & ssLeft)) return;
    UpButton->MouseDown(Sender, Button, Shift, X, Y);
    DownButton->MouseDown(Sender, Button, Shift, X, Y);
    if (Orientation == trHorizontal) return;
    if (OverThumb(X, Y)) {
        // The press only notes where the thumb was grabbed; MouseMove then moves it relative to
        // SettledThumbY.
        Dragging = true;
        GrabX = X;
        GrabY = Y;
        return;
    }
    auto move = [this](std::int64_t By) {
        // Presses beside the thumb and on the buttons move the linked grid and not the bar's own
        // position, so without a TZelGridPlus they scroll nothing.
        if (auto* grid = dynamic_cast<TZelGridPlus*>(Linked)) grid->SetPosition(C(grid->Position + By));
    };
    const std::int64_t upBottom = std::int64_t{UpButton->ScreenY} + UpButton->Height;
    const std::int64_t downBottom = std::int64_t{DownButton->ScreenY} + DownButton->Height;
    if (upBottom < Y && Y < ThumbY) move(-std::int64_t{BigStep});
    if (std::int64_t{ThumbY} + ThumbHeight < Y && Y < DownButton->ScreenY) move(BigStep);
    if (UpButton->ScreenY < Y && Y < upBottom) move(-std::int64_t{Step});
    if (DownButton->ScreenY < Y && Y < downBottom) move(Step);
    // The thumb is set on the place of the current position. Position can lie outside the table,
    // as when the table is empty, hence the test.
    if (Position >= 0 && static_cast<std::size_t>(Position) < TrackPositions.size())
        ThumbY = TrackPositions[static_cast<std::size_t>(Position)];
}

void TZelSliderPlus::MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    UpButton->Hover = false;
    DownButton->Hover = false;
    ShownBarPicture = BarPicture;
    if (!Dragging && !HitTest(X, Y)) {
        MouseOver = false;
        return;
    }
    MouseOver = true;
    UpButton->MouseMove(Sender, Shift, X, Y);
    DownButton->MouseMove(Sender, Shift, X, Y);
    // A drag keeps the hover picture even when the pointer slips off the thumb.
    if (OverThumb(X, Y) || Dragging) ShownBarPicture = MouseOverBarPicture;
    // The table must hold an entry before its front and back are read below.
    if (!(Shift & ssLeft) || !Dragging || Max == Min || Orientation != trVertical || TrackPositions.empty())
        return;
    // The grabbed point stays under the pointer: with the thumb settled at 40 and grabbed at y 50,
    // a pointer at 65 puts it at 55, kept between the first and the last place.
    ThumbY = C(std::clamp<std::int64_t>(std::int64_t{SettledThumbY} + Y - GrabY, TrackPositions.front(),
                                        TrackPositions.back()));
    // Exactly between two places there is no answer, and the position stays as it was.
    if (const std::optional<std::size_t> place = NearestPlace(false))
        SetPosition(static_cast<std::int32_t>(*place));
}

void TZelSliderPlus::MouseUp(TZelObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t) {
    Dragging = false;
    ReleaseButtons(false);
    SettledThumbY = ThumbY;
    // At one pixel a row or less the thumb stays where it was dropped; with wider rows it moves to
    // the nearest place. Position keeps what the drag last set.
    if (PixelsPerRow < 2) return;
    if (const std::optional<std::size_t> place = NearestPlace(true)) SettledThumbY = TrackPositions[*place];
    ThumbY = SettledThumbY;
}

void TZelSliderPlus::Draw(const std::string& Target) {
    IZelGraphic* graphic = Graphic();
    if (!graphic) return;
    graphic->DrawCorners(Picture, C(std::int64_t{ScreenX} + PictureOffsetX),
                         C(std::int64_t{ScreenY} + PictureOffsetY), C(std::int64_t{PictureWidth} + 1),
                         C(std::int64_t{Height} + 1), Target, PictureAlpha, 0, 0);
    DrawButtons(Target);
    // ThumbY is a screen position that already includes BarShiftTop, so nothing is added to it.
    // The thumb comes last and lies over the buttons.
    graphic->DrawCorners(ShownBarPicture, C(std::int64_t{ScreenX} + BarShiftLeft), ThumbY,
                         C(std::int64_t{BarWidth} + 1), C(std::int64_t{ThumbHeight} + 1), Target,
                         PictureAlpha, 0, 0);
}

}  // namespace zel
