#pragma once
// A collapsible tree list: rows of text with an optional picture, indented by depth, a state
// image before every row with children, a cursor behind the selected row's text, and scrolling by
// whole rows with the wheel or a linked slider.
//
// The content is XML text whose element "Items" holds the tree: every element inside it is a
// node, every element inside a node a child. A node's "t" is its UTF-8 text, "p" its picture,
// "c" whether it is collapsed (a node with children and without "c" is collapsed) and "s" whether
// it is selected. The tree writes "c" and "s" itself as the player opens, closes and selects, so
// Text reads back the state. A "c" or "s" that is no Boolean reads as collapsed / not selected and
// is logged once per Text write.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ZelParser.h"
#include "ui/ZelInterfaceObject.h"

namespace zel {

class TZelFont;
class TZelSlider;

// One row on view.
struct TTreeItem {
    // The document's element shown; none for an empty slot.
    TZelXMLTag* Node = nullptr;
    bool HasChildren = false;
    bool Collapsed = false;
    std::int32_t X = 0, Y = 0;
    std::int32_t TextWidth = 0;
    std::u16string Text;
    std::string Picture;
    std::int32_t PictureWidth = 0, PictureHeight = 0;
};
using TTreeItems = std::vector<TTreeItem>;

class TZelTree : public TZelInterfaceObject {
public:
    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void SetHeight(std::int32_t Value) override;
    std::string GetPicturesList() const override;
    std::string GetFontsList() const override { return FontName; }
    void Realign() override;
    void ForgetObject(const TZelObject* Dying) override;
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void MouseWheel(TZelObject* Sender, TShiftState Shift, std::int32_t WheelDelta, TPoint MousePos,
                    bool& Handled) override;
    void Draw(const std::string& Target) override;

    std::string GetText() const;
    virtual void SetText(const std::string& Value);
    virtual void SetFontName(const std::string& Value);
    virtual void SetLineSpace(std::int32_t Value);
    // Stores an indent (DeepIndent, PicIndent or TextIndent) and rebuilds the rows.
    void SetIndent(std::int32_t TZelTree::*Field, std::int32_t Value);
    virtual void SetExpandedImage(const std::string& Value);
    virtual void SetLinkedObjectName(const std::string& Value);
    // Links the slider (or unlinks with none) without telling it.
    void SetLinkedSlider(TZelSlider* Slider) { LinkedSlider = Slider; }

    // The rows of the tree when scrolled through: its open part.
    std::int32_t CountRows() const;
    // One row towards Position.
    void ScrollTo(std::int32_t Position);
    void ScrollDown();
    void ScrollUp();
    // Only Node carries "s" afterwards.
    void Select(TZelXMLTag* Node);
    // Opens a closed node and closes an open one.
    void Toggle(TZelXMLTag* Node);
    // Fills the rows on view from the document.
    void Rebuild();

    std::string FontName;
    std::uint8_t Alpha = 255;
    std::int32_t Color = 0, ColorSelected = 0;
    std::int32_t DeepIndent = 30, PicIndent = 3, TextIndent = 3;
    std::int32_t LineSpace = 0;
    std::string CollapsedImage, ExpandedImage;
    std::int32_t CursorColor = 0;
    std::uint8_t CursorAlpha = 255;
    std::string LinkedObjectName;

    TZelParser Document;
    TTreeItems Rows;
    TZelFont* Font = nullptr;
    std::int32_t ExpandedImageWidth = 0, ExpandedImageHeight = 0;
    std::int32_t RowCounter = 0;
    std::int32_t CursorRow = -1;
    std::int32_t RowsShown = 0;
    std::int32_t TopIndex = 0;
    std::int32_t VisibleRows = 0;
    TZelSlider* LinkedSlider = nullptr;
    std::int32_t TotalRows = 0;
    TZelXMLTag* Selected = nullptr;

private:
    // Font height plus LineSpace: the pitch of the rows.
    std::int32_t RowPitch() const;
    void UpdateVisibleRows();
    void AddNode(TZelXMLTag* Node, std::int32_t Depth);
    void FillRow(TZelXMLTag* Node, std::int32_t Depth);
    std::int32_t CountNode(const TZelXMLTag& Node) const;
    // The Boolean of Node's attribute Attribute: Default when it is missing or no Boolean (logged).
    bool Flag(const TZelXMLTag& Node, const char* Attribute, bool Default) const;
    // Whether the attribute "c" is present and reads false: the node's children are shown.
    bool IsOpen(const TZelXMLTag& Node) const;
    // Rebuilds; when everything now fits but did not before, from the top again.
    void RebuildAfterChange(std::int32_t OldTotal);
    std::int32_t TextLimit(const TTreeItem& Row) const;

    // A refused "c" or "s" has been logged since the last Text write.
    mutable bool refusalLogged_ = false;
};

// Registers TZelTree.
void RegisterTreeClass(TZelClassReg& Registry);

}  // namespace zel
