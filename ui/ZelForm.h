#pragma once
// Forms: widgets with a background picture that hold, by name, the widgets placed on them. A form
// routes input to its children, can be dragged by its head line, keeps the focus order of its
// focusable children, draws its children in order and can appear and disappear through an opening
// and a closing effect fed with a picture of the whole form. Tab forms are forms inside a form;
// those of one group are mutually exclusive pages.
//
// The children are the engine's objects whose ParentName is the form's Name, collected by
// CollectChildren; the form does not own them. Children of particular classes are recognised by
// their exact registered class (labels get keys, effect labels are drawn while invisible, the
// animated widgets are ticked), so this unit needs none of their headers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ZelInterfaceObject.h"

namespace zel {

class TZelForm : public TZelInterfaceObject {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // The widget copy, then a copy of every child of Source made in the engine under the name
    // Name + the child's name, with this form as its parent.
    void Assign(const TZelObject* Source) override;
    // Renames, then gives every child the new ParentName.
    void SetName(const std::string& NewName) override;
    void SetVisible(bool Value) override;
    std::string GetPicturesList() const override;
    // Also realigns the children, which follow the form.
    void UpdateScreenPosition() override;
    void ForgetObject(const TZelObject* Dying) override;

    void KeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift) override;
    void KeyPress(TZelObject* Sender, char16_t& Key) override;
    void KeyUp(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift) override;
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
    void MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                 std::int32_t Y) override;
    void MouseWheel(TZelObject* Sender, TShiftState Shift, std::int32_t WheelDelta, TPoint MousePos,
                    bool& Handled) override;
    // The running effect centred on the form, or the picture and then the children.
    void Draw(const std::string& Target) override;

    void CollectChildren();
    void RealignChildren();
    void DragChildren(std::int32_t DX, std::int32_t DY);
    // Deletes the first child of that name from the engine (a child form's children first).
    void DeleteChild(std::string_view ChildName);
    void DeleteChildren();

    // Focusable children by TabOrder; gaps in the TabOrders leave empty entries, which every walk
    // of the list skips.
    void BuildFocusList();
    void InsertInFocusList(std::int32_t Index, TZelFocusedObject* Widget);
    void RemoveFromFocusList(std::int32_t Index);
    void FocusNext();
    void FocusPrevious();

    void StartOpeningEffect(std::uint32_t Time);
    void StartClosingEffect(std::uint32_t Time);
    // The form's effect step of one tick.
    void UpdateEffects(std::uint32_t Time);
    // The children's step of one tick, by their exact classes.
    void UpdateChildren(std::uint32_t Time);

    // The picture, with its alpha plane, onto the work surface Name + "_Surface".
    void RenderPictureToSurface();
    void DrawChildren(const std::string& Target);
    void DrawChildrenUncovered();
    // The picture and the visible children onto the default target, without effects.
    void DrawCovered();
    // The children's lists joined, empty lines and repeats left out, in order of first appearance.
    std::string GetChildrenPicturesList() const;
    std::string GetChildrenFontsList() const;

    // "left;top;right;bottom;". Writing stores each number before a ";" in turn (after the fourth
    // they are ignored, as is text after the last ";"); EZelError at the first piece that is not a
    // number, the pieces before it kept.
    std::string GetHeadLine() const;
    void SetHeadLine(const std::string& Value);
    std::string GetOpaqueRect() const;
    void SetOpaqueRect(const std::string& Value);
    // Store the name and arm the effect when it is not empty (disarm it otherwise).
    void SetOpeningEffectName(const std::string& Value);
    void SetClosingEffectName(const std::string& Value);

    std::uint32_t FirstTickTime = 0;
    bool UseOpaqueRect = false;
    std::int32_t DragMouseX = 0, DragMouseY = 0;
    bool Dragging = false;
    bool ClimbOut = false;
    bool KeyHandled = false;
    std::string OpeningEffectName;
    bool OpeningRunning = false;
    std::string ClosingEffectName;
    bool ClosingRunning = false;
    bool OpeningArmed = false;
    bool ClosingArmed = false;
    bool TickedSinceShown = false;
    TRect OpaqueRect;
    TRect HeadLine;
    std::vector<TZelInterfaceObject*> Children;
    std::vector<TZelFocusedObject*> FocusList;

protected:
    // The form's own SetVisible without effects: store and invalidate.
    void SetVisibleDirect(bool Value);

private:
    // Renders the form onto its work surface and restarts the effect on it.
    void StartEffect(const std::string& EffectName, std::uint32_t Time);
    // The drag step of a mouse move with the left button held.
    void DragTo(std::int32_t X, std::int32_t Y);
    // Every child's DragStartX/Y := its screen position, through child forms.
    void MarkDragStart();
    // Deletes Child from the engine when it is still there; a form child's children first.
    void DeleteFromEngine(TZelObject* Child);
    // Focuses the next (1) or previous (-1) entry and unfocuses the current one.
    void MoveFocus(std::int32_t Direction);
    // The index of the first focused entry, 0 when none is.
    std::int32_t FocusedIndex() const;
};

class TZelTabForm : public TZelForm {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void Assign(const TZelObject* Source) override;
    // Showing hides every tab form of the same group under the same parent (this one included)
    // without effects; then stores and invalidates. No effect arming.
    void SetVisible(bool Value) override;

    std::int32_t TabGroup = 0;
};

// The object's class is exactly the registered class of that name (none registered: False).
bool IsExactlyRegistered(const TZelPersistent* Object, std::string_view ClassName);

// Registers TZelForm and TZelTabForm, the first two widget classes.
void RegisterFormClasses(TZelClassReg& Registry);

}  // namespace zel
