/*
 * Implements a container widget that finds its children among the engine's objects by parent name
 * and passes input, ticks and drawing on to them. CollectChildren fills the non-owning Children
 * list in engine order, and BuildFocusList derives the Tab order from that list, so it has to run
 * afterwards. A left press on the head line records start positions, from which later mouse moves
 * place the form and its children. SetVisible arms effects, UpdateEffects starts and ends them,
 * and Draw shows either a running effect or the picture with the children. ForgetObject takes
 * dying objects out of both lists, which hold raw pointers.
 */
#include "ui/ZelForm.h"

#include <algorithm>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelText.h"

namespace zel {

namespace {

constexpr std::uint16_t kTabKey = 9;

// Reads "l;t;r;b;" into Rect piece by piece; see TZelForm::SetHeadLine.
void RectFromText(const std::string& Text, TRect& Rect) {
    // The fields are written in place as pieces are completed, so "10;20;300" sets Left to 10 and
    // Top to 20 and leaves Right and Bottom at their old values.
    std::int32_t* const fields[] = {&Rect.Left, &Rect.Top, &Rect.Right, &Rect.Bottom};
    std::size_t next = 0;
    std::string piece;
    for (const char c : Text) {
        if (c != ';') {
            piece += c;
            continue;
        }
        // The conversion comes before the count check, so a fifth or later piece is not stored but
        // still has to be a number.
        const std::int32_t value = StrToInt(piece);
        if (next < 4) *fields[next++] = value;
        piece.clear();
    }
}

// The last number needs its ";" too: RectFromText stores a number only when it meets the
// separator, so without it Bottom would be lost on reading back.
std::string RectToText(const TRect& Rect) {
    return IntToStr(Rect.Left) + ";" + IntToStr(Rect.Top) + ";" + IntToStr(Rect.Right) + ";" +
           IntToStr(Rect.Bottom) + ";";
}

// Lines of every list in order, without empty lines and repeats, CR LF between them.
template <class ListOf>
std::string JoinLists(const std::vector<TZelInterfaceObject*>& Children, ListOf ListOfChild) {
    // A linear search over the lines gathered so far removes repeats and keeps the first
    // appearance, which a sorted set would not. Lists "a, b" and "b, c" give a, b, c.
    std::vector<std::string> lines;
    for (const TZelInterfaceObject* child : Children)
        for (std::string& line : ListLines(ListOfChild(*child)))
            if (!line.empty() && std::find(lines.begin(), lines.end(), line) == lines.end())
                lines.push_back(std::move(line));
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

// The registered classes of a form's tick passes, looked up once per tick.
struct TTickedClasses {
    // An entry is null when its class is not registered; IsOneOf skips such entries.
    const TZelClassInfo* First[3];
    const TZelClassInfo* Second[4];
};

TTickedClasses TickedClasses() {
    const TZelClassReg* registry = GlobalClassReg();
    auto find = [&](std::string_view Name) { return registry ? registry->FindClass(Name) : nullptr; };
    return {{find("TZelInterfaceEffectScript"), find("TZelInterfaceEffect"), find("TZelMoving")},
            {find("TZelEdit"), find("TZelMemo"), find("TZelHint"), find("TZelEffectLabel")}};
}

template <std::size_t N>
bool IsOneOf(const TZelPersistent& Object, const TZelClassInfo* const (&Classes)[N]) {
    // Compares the addresses of class descriptions, so an object of a derived class does not match
    // its base class here.
    for (const TZelClassInfo* c : Classes)
        if (c && &Object.ClassInfo() == c) return true;
    return false;
}

}  // namespace

bool IsExactlyRegistered(const TZelPersistent* Object, std::string_view ClassName) {
    const TZelClassReg* registry = GlobalClassReg();
    const TZelClassInfo* cls = registry ? registry->FindClass(ClassName) : nullptr;
    return cls && IsExactly(Object, *cls);
}

// ---------------------------------------------------------------------------------------------
// Description

const TZelClassInfo& TZelForm::StaticClass() {
    using T = TZelForm;
    static const TZelClassInfo kInfo =
        TZelClassBuilder<T, TZelInterfaceObject>("TZelForm")
            .Property("HeadLine", &T::GetHeadLine, &T::SetHeadLine)
            .Property("OpaqueRect", &T::GetOpaqueRect, &T::SetOpaqueRect)
            .Property("UseOpaqueRect", &T::UseOpaqueRect)
            .Property("ClimbOut", &T::ClimbOut)
            .Property("OpeningEffectName", &T::OpeningEffectName, &T::SetOpeningEffectName)
            .Property("ClosingEffectName", &T::ClosingEffectName, &T::SetClosingEffectName)
            .Creatable()
            .Build();
    return kInfo;
}

const TZelClassInfo& TZelTabForm::StaticClass() {
    static const TZelClassInfo kInfo = TZelClassBuilder<TZelTabForm, TZelForm>("TZelTabForm")
                                           .Property("TabGroup", &TZelTabForm::TabGroup)
                                           .Creatable()
                                           .Build();
    return kInfo;
}

void RegisterFormClasses(TZelClassReg& Registry) {
    Registry.RegisterClass(TZelForm::StaticClass());
    Registry.RegisterClass(TZelTabForm::StaticClass());
}

std::string TZelForm::GetHeadLine() const { return RectToText(HeadLine); }
void TZelForm::SetHeadLine(const std::string& Value) { RectFromText(Value, HeadLine); }
std::string TZelForm::GetOpaqueRect() const { return RectToText(OpaqueRect); }
void TZelForm::SetOpaqueRect(const std::string& Value) { RectFromText(Value, OpaqueRect); }

// Arming here lets the effect run on the first showing, before any hiding has armed it. The flag
// stays set until UpdateEffects sees the effect finish.
void TZelForm::SetOpeningEffectName(const std::string& Value) {
    OpeningEffectName = Value;
    OpeningArmed = !Value.empty();
}

void TZelForm::SetClosingEffectName(const std::string& Value) {
    ClosingEffectName = Value;
    ClosingArmed = !Value.empty();
}

// ---------------------------------------------------------------------------------------------
// Copying, naming, lists

void TZelForm::Assign(const TZelObject* Source) {
    TZelInterfaceObject::Assign(Source);
    const auto* source = dynamic_cast<const TZelForm*>(Source);
    Children.clear();
    TZelEngine* engine = GetEngine();
    if (!source || source == this || !engine) return;
    // Works on a copy of the pointer list, because AddObject and the nested Assign calls below run
    // engine code while the loop is under way.
    const std::vector<TZelInterfaceObject*> originals = source->Children;
    for (const TZelInterfaceObject* child : originals) {
        // The new name is this form's name followed by the child's: copying a form with child "Ok"
        // into form "B" creates "BOk". For a child form the Assign below repeats this one level
        // down, so its child "X" under the copy "BSub" becomes "BSubX".
        const int index = engine->AddObject(Name() + child->Name(), Name(), child->ClassName());
        if (index < 0) continue;
        auto* copy =
            dynamic_cast<TZelInterfaceObject*>(engine->Objects()[static_cast<std::size_t>(index)].get());
        if (!copy) continue;
        copy->Assign(child);
        Children.push_back(copy);
    }
    engine->SetParents();
}

// Children are matched by ParentName, so without this step the next CollectChildren would no
// longer find them under the new name. Name() is read back after the base call, so the children
// get the name that was really stored.
void TZelForm::SetName(const std::string& NewName) {
    TZelInterfaceObject::SetName(NewName);
    for (TZelInterfaceObject* child : Children) child->ParentName = Name();
}

std::string TZelForm::GetPicturesList() const {
    const std::string children = GetChildrenPicturesList();
    if (Picture.empty()) return children;
    if (children.empty()) return Picture;
    return Picture + "\r\n" + children;
}

std::string TZelForm::GetChildrenPicturesList() const {
    return JoinLists(Children, [](const TZelInterfaceObject& Child) { return Child.GetPicturesList(); });
}

std::string TZelForm::GetChildrenFontsList() const {
    return JoinLists(Children, [](const TZelInterfaceObject& Child) { return Child.GetFontsList(); });
}

void TZelForm::ForgetObject(const TZelObject* Dying) {
    TZelInterfaceObject::ForgetObject(Dying);
    std::erase(Children, Dying);
    // The entry becomes a gap: the other entries keep their TabOrders.
    for (TZelFocusedObject*& entry : FocusList)
        if (entry == Dying) entry = nullptr;
}

void TZelForm::CollectChildren() {
    Children.clear();
    TZelEngine* engine = GetEngine();
    // A form without a name is nobody's parent: it would collect every top-level object, itself
    // included, and realign and draw itself without end.
    if (!engine || Name().empty()) return;
    for (const auto& object : engine->Objects())
        if (object->ParentName == Name())
            if (auto* widget = dynamic_cast<TZelInterfaceObject*>(object.get())) Children.push_back(widget);
}

void TZelForm::UpdateScreenPosition() {
    TZelInterfaceObject::UpdateScreenPosition();
    RealignChildren();
}

void TZelForm::RealignChildren() {
    // Index loops with the count taken first: a setter reached from here may change the list.
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i) Children[i]->Realign();
}

// Positions are computed from the recorded start, not from the last position, so repeated moves do
// not add up errors. DX and DY are start minus current: a child that began at 100 goes to 130 when
// DX is -30. Nested children get the same distance, since MarkDragStart recorded their own start
// positions.
void TZelForm::DragChildren(std::int32_t DX, std::int32_t DY) {
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i) {
        TZelInterfaceObject* child = Children[i];
        child->ScreenX = ClampToInt32(std::int64_t{child->DragStartX} - DX);
        child->ScreenY = ClampToInt32(std::int64_t{child->DragStartY} - DY);
        if (auto* form = dynamic_cast<TZelForm*>(child)) form->DragChildren(DX, DY);
    }
}

void TZelForm::DeleteFromEngine(TZelObject* Child) {
    TZelEngine* engine = GetEngine();
    if (!engine) return;
    // A reference to the engine's live list. Child is compared by address before it is used, so a
    // pointer from DeleteChildren's copy whose object went away with an earlier deletion is just
    // not found and nothing is dereferenced.
    const TZelObjects& objects = engine->Objects();
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].get() == Child) {
            if (auto* form = dynamic_cast<TZelForm*>(Child)) form->DeleteChildren();
            // Found again: deleting the form's children moved it in the list.
            for (std::size_t j = 0; j < objects.size(); ++j)
                if (objects[j].get() == Child) {
                    engine->DeleteObject(static_cast<int>(j));
                    break;
                }
            return;
        }
}

void TZelForm::DeleteChild(std::string_view ChildName) {
    for (std::size_t i = 0; i < Children.size(); ++i)
        if (Children[i]->Name() == ChildName) {
            TZelInterfaceObject* child = Children[i];
            // Taken out of the list before the deletion, while the index is still known to be
            // right; the engine's deletion can change Children through ForgetObject. The loop ends
            // right after, so the shifted indices are not used.
            Children.erase(Children.begin() + static_cast<std::ptrdiff_t>(i));
            DeleteFromEngine(child);
            return;
        }
}

void TZelForm::DeleteChildren() {
    // A copy: every deletion takes the child out of Children through ForgetObject.
    const std::vector<TZelInterfaceObject*> doomed = Children;
    for (TZelInterfaceObject* child : doomed) DeleteFromEngine(child);
    Children.clear();
}

// ---------------------------------------------------------------------------------------------
// Focus list

void TZelForm::BuildFocusList() {
    // The slot number is the TabOrder itself, so TabOrders 0 and 3 give four entries with gaps at
    // 1 and 2. A negative TabOrder keeps a widget out of the list, and of two children with the
    // same TabOrder the later one in Children takes the slot. The list is a snapshot: changes to
    // Children or to a TabOrder need another call.
    FocusList.clear();
    for (TZelInterfaceObject* child : Children) {
        auto* focused = dynamic_cast<TZelFocusedObject*>(child);
        if (!focused || focused->TabOrder < 0) continue;
        const auto index = static_cast<std::size_t>(focused->TabOrder);
        if (index >= FocusList.size()) FocusList.resize(index + 1, nullptr);
        FocusList[index] = focused;
    }
}

// An index past the end appends without making gaps: index 5 in a list of two puts the widget in
// slot 2. The widget's own TabOrder is not written here, only those of the entries that move up.
void TZelForm::InsertInFocusList(std::int32_t Index, TZelFocusedObject* Widget) {
    if (Index < 0) Index = 0;
    const auto at = static_cast<std::size_t>(Index);
    if (at >= FocusList.size()) {
        FocusList.push_back(Widget);
        return;
    }
    FocusList.insert(FocusList.begin() + Index, Widget);
    // Each shifted entry takes its new slot number as TabOrder, so that a later BuildFocusList
    // puts it in the same place. Gaps shift along and have nothing to renumber.
    for (std::size_t i = at + 1; i < FocusList.size(); ++i)
        if (FocusList[i]) FocusList[i]->TabOrder = static_cast<std::int32_t>(i);
}

void TZelForm::RemoveFromFocusList(std::int32_t Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= FocusList.size()) return;
    FocusList.erase(FocusList.begin() + Index);
    // Entries behind the removed one move down a slot and are renumbered to match; removing slot 1
    // of three turns TabOrder 2 into 1. The removed widget keeps its old TabOrder.
    for (std::size_t i = static_cast<std::size_t>(Index); i < FocusList.size(); ++i)
        if (FocusList[i]) FocusList[i]->TabOrder = static_cast<std::int32_t>(i);
}

std::int32_t TZelForm::FocusedIndex() const {
    for (std::size_t i = 0; i < FocusList.size(); ++i)
        if (FocusList[i] && FocusList[i]->Focused) return static_cast<std::int32_t>(i);
    return 0;
}

void TZelForm::MoveFocus(std::int32_t Direction) {
    if (FocusList.empty()) return;
    const auto n = static_cast<std::int32_t>(FocusList.size());
    const std::int32_t c = FocusedIndex();
    // The next entry in Direction, over gaps, wrapping; c itself when there is no other entry.
    std::int32_t target = c;
    for (std::int32_t step = 1; step < n; ++step) {
        // Adding n before the second remainder keeps the index in range when stepping backwards,
        // because C++ remainders take the sign of the dividend: c = 0, Direction = -1 and n = 4
        // give -1, then 3.
        const std::int32_t k = ((c + Direction * step) % n + n) % n;
        if (FocusList[static_cast<std::size_t>(k)]) {
            target = k;
            break;
        }
    }
    if (target == c) return;
    FocusList[static_cast<std::size_t>(target)]->SetFocused(true);
    // The null check is needed because FocusedIndex also returns 0 when nothing is focused, and
    // slot 0 may be a gap.
    if (TZelFocusedObject* current = FocusList[static_cast<std::size_t>(c)]) current->SetFocused(false);
}

void TZelForm::FocusNext() { MoveFocus(1); }

void TZelForm::FocusPrevious() { MoveFocus(-1); }

// ---------------------------------------------------------------------------------------------
// Input

void TZelForm::KeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift) {
    // Tab is used up here, even when the focus list is empty: children, and so nested forms, do
    // not receive it from this form.
    if (Key == kTabKey) {
        if (!FocusList.empty()) {
            if (Shift & ssShift)
                FocusPrevious();
            else
                FocusNext();
        }
        return;
    }
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i) {
        if (KeyHandled) {
            KeyHandled = false;
            break;
        }
        TZelInterfaceObject* child = Children[i];
        if (!child->Visible) continue;
        // Keys go only to visible children, and among those to exact labels, to the focusable
        // widget that has the focus, and to child forms, which route them on in the same way.
        // Other widgets are passed over.
        if (IsExactlyRegistered(child, "TZelLabel"))
            child->KeyDown(Sender, Key, Shift);
        else if (auto* focused = dynamic_cast<TZelFocusedObject*>(child)) {
            if (focused->Focused) focused->KeyDown(Sender, Key, Shift);
        } else if (dynamic_cast<TZelForm*>(child))
            child->KeyDown(Sender, Key, Shift);
    }
}

// Unlike KeyDown, this passes the event to every child without looking at visibility or focus, so
// a child that cares has to check for itself. KeyUp does the same.
void TZelForm::KeyPress(TZelObject* Sender, char16_t& Key) {
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i)
        Children[i]->KeyPress(Sender, Key);
}

void TZelForm::KeyUp(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift) {
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i)
        Children[i]->KeyUp(Sender, Key, Shift);
}

// Children record screen positions, while MouseDown records Left and Top for the form itself:
// DragTo moves the form through MoveTo but writes the children's ScreenX and ScreenY directly.
void TZelForm::MarkDragStart() {
    for (TZelInterfaceObject* child : Children) {
        child->DragStartX = child->ScreenX;
        child->DragStartY = child->ScreenY;
        if (auto* form = dynamic_cast<TZelForm*>(child)) form->MarkDragStart();
    }
}

void TZelForm::MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                         std::int32_t Y) {
    const std::int64_t x = X, y = Y;
    // The head line is relative to the form and its edges are excluded: with ScreenX 50 and Left
    // 0, Right 100, a press counts from x = 51 to 149. The 64-bit sums keep a large rectangle from
    // overflowing.
    if (Button == mbLeft && std::int64_t{ScreenX} + HeadLine.Left < x &&
        x < std::int64_t{ScreenX} + HeadLine.Right && std::int64_t{ScreenY} + HeadLine.Top < y &&
        y < std::int64_t{ScreenY} + HeadLine.Bottom) {
        Dragging = true;
        DragMouseX = X;
        DragMouseY = Y;
        DragStartX = Left;
        DragStartY = Top;
        MarkDragStart();
    }
    // The press reaches the visible children even when it has just started a drag, so a widget
    // lying on the head line still gets it.
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i)
        if (Children[i]->Visible) Children[i]->MouseDown(Sender, Button, Shift, X, Y);
}

void TZelForm::DragTo(std::int32_t X, std::int32_t Y) {
    std::int32_t sw = 0, sh = 0;
    if (const IZelInterfaceHost* host = Host()) {
        sw = host->ScreenWidth();
        sh = host->ScreenHeight();
    }
    // One axis of the drag step: the new position and the distance the children move by.
    auto axis = [&](std::int32_t Mouse, std::int32_t DragMouse, std::int32_t DragStart, std::int32_t Size,
                    std::int32_t Screen, std::int32_t& NewPos, std::int64_t& Delta) {
        // Delta is start minus current, so it is positive when the mouse went left or up, and the
        // new position is DragStart - Delta.
        Delta = std::int64_t{DragMouse} - Mouse;
        if (0 < Mouse && Mouse < Screen) NewPos = ClampToInt32(DragStart - Delta);
        // With ClimbOut the form may leave the screen, so the limits below do not apply; its
        // position then changes only while the mouse is inside the screen on this axis.
        if (ClimbOut) return;
        if (DragStart - Delta < 0) {
            // At the near edge the distance is cut to what the form really moves. From DragStart
            // 30 with the mouse 50 to the left, the form stops at 0 and Delta becomes 30, so the
            // children do not run ahead of it.
            Delta = DragStart;
            NewPos = 0;
        } else {
            NewPos = ClampToInt32(DragStart - Delta);
            if (std::int64_t{NewPos} + Size >= Screen) {
                NewPos = ClampToInt32(std::int64_t{Screen} - Size);
                // The far edge works the same way: Size 200, Screen 800, DragStart 500 and a mouse
                // moved 200 right would give 700, so the form stops at 600 and Delta becomes -100,
                // a shift of 100 to the right.
                Delta = std::int64_t{DragStart} + Size - Screen;
            }
        }
    };
    std::int32_t newLeft = Left, newTop = Top;
    std::int64_t dx = 0, dy = 0;
    // An aligned axis is not dragged: its position stays as it is and its distance stays 0, so the
    // children keep their start position on that axis.
    if (HAlign == haNone) axis(X, DragMouseX, DragStartX, Width, sw, newLeft, dx);
    if (VAlign == vaNone) axis(Y, DragMouseY, DragStartY, Height, sh, newTop, dy);
    MoveTo(newLeft, newTop);
    if (0 < X && X < sw && 0 < Y && Y < sh) DragChildren(ClampToInt32(dx), ClampToInt32(dy));
}

void TZelForm::MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    // Both conditions are needed: the flag says that the press began on the head line, the shift
    // state that the button is still down. During a drag the children get no mouse moves.
    if (Dragging && (Shift & ssLeft)) {
        DragTo(X, Y);
        return;
    }
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i)
        if (Children[i]->Visible) Children[i]->MouseMove(Sender, Shift, X, Y);
}

void TZelForm::MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                       std::int32_t Y) {
    // Releasing any button ends the drag, not just the left one.
    Dragging = false;
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i)
        if (Children[i]->Visible) Children[i]->MouseUp(Sender, Button, Shift, X, Y);
}

void TZelForm::MouseWheel(TZelObject* Sender, TShiftState Shift, std::int32_t WheelDelta, TPoint MousePos,
                          bool& Handled) {
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i)
        if (Children[i]->Visible) Children[i]->MouseWheel(Sender, Shift, WheelDelta, MousePos, Handled);
}

// ---------------------------------------------------------------------------------------------
// Visibility and effects

void TZelForm::SetVisibleDirect(bool Value) { TZelInterfaceObject::SetVisible(Value); }

void TZelForm::SetVisible(bool Value) {
    SetVisibleDirect(Value);
    IZelInterfaceHost* host = Host();
    if (Value) {
        TickedSinceShown = false;
        // Showing prepares the effect for the next hiding, and hiding prepares the opening one for
        // the next showing. Clearing the running flag also stops a closing effect that was cut
        // short; otherwise Draw would go on painting it in place of the form.
        if (!ClosingEffectName.empty()) {
            ClosingArmed = true;
            ClosingRunning = false;
            if (host) host->SetEffectForm(this, true);
        }
        return;
    }
    if (!OpeningEffectName.empty()) {
        OpeningArmed = true;
        OpeningRunning = false;
        if (host) host->SetEffectForm(this, false);
    }
    const TZelClassReg* registry = GlobalClassReg();
    const TZelClassInfo* script = registry ? registry->FindClass("TZelInterfaceEffectScript") : nullptr;
    const TZelClassInfo* effect = registry ? registry->FindClass("TZelInterfaceEffect") : nullptr;
    // Only hiding gets this far. Effect scripts and effects are reset now so that they begin
    // afresh when the form is next shown; classes derived from these two are not matched.
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i) {
        TZelInterfaceObject* child = Children[i];
        if ((script && IsExactly(child, *script)) || (effect && IsExactly(child, *effect)))
            child->ResetForShowing();
    }
}

void TZelForm::RenderPictureToSurface() {
    if (IZelGraphic* graphic = Graphic())
        graphic->DrawPictureWithAlpha(Picture, Name() + "_Surface", 0, 0, PictureAlpha, 0, 0);
}

void TZelForm::StartEffect(const std::string& EffectName, std::uint32_t Time) {
    // The picture goes down first and the children are drawn over it, so the surface holds the
    // finished form before the effect takes it as its picture. A form named "WMenu" uses the
    // surface "WMenu_Surface".
    RenderPictureToSurface();
    DrawChildren(Name() + "_Surface");
    if (IZelGraphic* graphic = Graphic()) {
        graphic->ReStartEffect(EffectName, Time);
        graphic->SetResourceForEffect(EffectName, "Picture", "%Picture;" + Name() + "_Surface");
    }
}

void TZelForm::StartOpeningEffect(std::uint32_t Time) {
    StartEffect(OpeningEffectName, Time);
    OpeningRunning = true;
}

void TZelForm::StartClosingEffect(std::uint32_t Time) {
    StartEffect(ClosingEffectName, Time);
    ClosingRunning = true;
}

void TZelForm::UpdateEffects(std::uint32_t Time) {
    // The opening effect while the form is visible, the closing one while it is hidden.
    const bool opening = Visible;
    bool& armed = opening ? OpeningArmed : ClosingArmed;
    bool& running = opening ? OpeningRunning : ClosingRunning;
    // Armed asks for a start and running prevents a second one, so the effect is started once and
    // then only advanced. Both are cleared when it reports its end, and the form is drawn normally
    // again until SetVisible or a new effect name arms it.
    if (armed && !running) {
        if (opening)
            StartOpeningEffect(Time);
        else
            StartClosingEffect(Time);
    }
    // A finished effect keeps reporting so: a visible form whose opening effect has run clears
    // the engine's effect form on every tick.
    IZelGraphic* graphic = Graphic();
    if (graphic && graphic->UpdateEffect(opening ? OpeningEffectName : ClosingEffectName, Time)) {
        armed = false;
        running = false;
        if (IZelInterfaceHost* host = Host()) host->SetEffectForm(nullptr, false);
    }
    TickedSinceShown = true;
}

void TZelForm::UpdateChildren(std::uint32_t Time) {
    // Zero means not ticked yet, so the time of the first tick is kept from then on.
    if (FirstTickTime == 0) FirstTickTime = Time;
    const TTickedClasses classes = TickedClasses();
    // Two separate walks, so that every effect script, effect and moving widget has been ticked
    // before the first edit, memo, hint or effect label, wherever they stand in Children.
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i)
        if (IsOneOf(*Children[i], classes.First)) Children[i]->TickFirstPass(Time);
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i)
        if (IsOneOf(*Children[i], classes.Second)) Children[i]->TickSecondPass(Time);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TZelForm::Draw(const std::string& Target) {
    IZelGraphic* graphic = Graphic();
    const std::int32_t cx = ClampToInt32(std::int64_t{ScreenX} + Width / 2);
    const std::int32_t cy = ClampToInt32(std::int64_t{ScreenY} + Height / 2);
    if (OpeningRunning && graphic) graphic->DrawEffect(OpeningEffectName, cx, cy);
    if (ClosingRunning && graphic) graphic->DrawEffect(ClosingEffectName, cx, cy);
    // While an effect runs, it alone stands for the form: picture and children are already in the
    // surface it draws, and painting them here would show them twice.
    if (OpeningRunning || ClosingRunning) return;
    TZelInterfaceObject::Draw(Target);
    DrawChildren(Target);
}

void TZelForm::DrawChildren(const std::string& Target) {
    const TZelForm* parent = ParentForm();
    const TZelForm& owner = parent ? *parent : *this;
    // Drawn for an effect: the children land on the form's own surface at their own positions.
    const bool onFormSurface =
        !Target.empty() && (!owner.OpeningEffectName.empty() || !owner.ClosingEffectName.empty());
    const TZelClassReg* registry = GlobalClassReg();
    const TZelClassInfo* effectLabel = registry ? registry->FindClass("TZelEffectLabel") : nullptr;
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i) {
        TZelInterfaceObject* child = Children[i];
        if (!child->Visible && !(effectLabel && IsExactly(child, *effectLabel))) continue;
        if (!onFormSurface) {
            child->Draw(Target);
            continue;
        }
        // Draw paints at the screen position, but the surface starts at the form's own corner, so
        // Left and Top stand in for it during the call. A child with Left 20 in a form at 300 is
        // drawn at 20, not 320, and gets 320 back afterwards for input and normal drawing.
        const std::int32_t x = child->ScreenX, y = child->ScreenY;
        child->ScreenX = child->Left;
        child->ScreenY = child->Top;
        child->Draw(Target);
        child->ScreenX = x;
        child->ScreenY = y;
    }
}

// Looks at Visible alone, so invisible effect labels, which DrawChildren would paint, are left
// out.
void TZelForm::DrawChildrenUncovered() {
    for (std::size_t i = 0, n = Children.size(); i < n && i < Children.size(); ++i)
        if (Children[i]->Visible) Children[i]->Draw("");
}

void TZelForm::DrawCovered() {
    // Calls the base class directly, because the form's own Draw would show a running effect
    // instead of the picture.
    TZelInterfaceObject::Draw("");
    DrawChildrenUncovered();
}

// ---------------------------------------------------------------------------------------------
// TZelTabForm

void TZelTabForm::Assign(const TZelObject* Source) {
    TZelForm::Assign(Source);
    if (const auto* source = dynamic_cast<const TZelTabForm*>(Source)) TabGroup = source->TabGroup;
}

void TZelTabForm::SetVisible(bool Value) {
    // Hiding touches no sibling, so a group can be left with no page showing.
    if (Value)
        if (TZelForm* parent = ParentForm())
            for (TZelInterfaceObject* sibling : parent->Children)
                if (IsExactly(sibling, TZelTabForm::StaticClass()) &&
                    static_cast<TZelTabForm*>(sibling)->TabGroup == TabGroup)
                    sibling->Visible = false;
    SetVisibleDirect(Value);
}

}  // namespace zel
