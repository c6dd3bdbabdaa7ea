/*
 * Shows an XML document as a scrolling tree of text rows with pictures. Rebuild walks the nodes
 * under "Items" and fills Rows with those in the window that starts at TopIndex; clicks and
 * drawing then work from Rows, so a change of content, open state, font, height or indent has to
 * end in a Rebuild. The open and selected states live in the document as the attributes "c" and
 * "s" and so outlast Rows, which holds plain pointers to the document's nodes. A linked slider
 * gets its Max and Position by direct field writes, which run none of its setters.
 */
#include "ui/ZelTree.h"

#include <algorithm>

#include "core/MemoryStream.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelText.h"
#include "render/ZelFont.h"
#include "render/ZelFontEngine.h"
#include "ui/ZelSlider.h"

namespace zel {

namespace {

// Positions and counts are summed in 64 bits and narrowed here, so a huge indent or depth ends at
// the 32-bit limit instead of wrapping.
constexpr std::int32_t C(std::int64_t Value) { return ClampToInt32(Value); }

// The "p" of Node's descendants in document order, each node's own before its children's.
void CollectPictures(const TZelXMLTag& Node, std::vector<std::string>& Out) {
    for (const auto& child : Node.Tags()) {
        if (const TZelParserAttribute* p = child->FindAttribute("p")) Out.push_back(p->Value());
        CollectPictures(*child, Out);
    }
}

// The walk starts at the parent of Of, so a node is not its own ancestor; a null Of gives false.
bool IsAncestor(const TZelXMLTag* Node, const TZelXMLTag* Of) {
    for (const TZelXMLTag* up = Of ? Of->Parent() : nullptr; up; up = up->Parent())
        if (up == Node) return true;
    return false;
}

}  // namespace

const TZelClassInfo& TZelTree::StaticClass() {
    using T = TZelTree;
    // Makes a setter for one indent field. The member pointer is captured by value because the
    // inner lambda outlives this call's locals.
    auto indent = [](std::int32_t T::*Field) {
        return [Field](T& Object, std::int32_t Value) { Object.SetIndent(Field, Value); };
    };
    // Properties without a setter here, such as the colours, are read afresh by Draw and need no
    // rebuild; those with one change the rows, the image size or a link.
    static const TZelClassInfo kInfo =
        TZelClassBuilder<T, TZelInterfaceObject>("TZelTree")
            .Property("FontName", &T::FontName, &T::SetFontName)
            .Property("Alpha", &T::Alpha)
            .Property("Color", &T::Color)
            .Property("ColorSelected", &T::ColorSelected)
            .Property("DeepIndent", &T::DeepIndent, indent(&T::DeepIndent))
            .Property("PicIndent", &T::PicIndent, indent(&T::PicIndent))
            .Property("TextIndent", &T::TextIndent, indent(&T::TextIndent))
            .Property("LineSpace", &T::LineSpace, &T::SetLineSpace)
            .Property("CollapsedImage", &T::CollapsedImage)
            .Property("ExpandedImage", &T::ExpandedImage, &T::SetExpandedImage)
            .Property("CursorColor", &T::CursorColor)
            .Property("CursorAlpha", &T::CursorAlpha)
            .Property("Text", &T::GetText, &T::SetText)
            .Property("LinkedObjectName", &T::LinkedObjectName, &T::SetLinkedObjectName)
            .Creatable()
            .Build();
    return kInfo;
}

void RegisterTreeClass(TZelClassReg& Registry) { Registry.RegisterClass(TZelTree::StaticClass()); }

// ---------------------------------------------------------------------------------------------
// Content and properties

std::string TZelTree::GetText() const {
    const TZelXMLTag* items = Document.FindTag("Items");
    return items ? items->GetText(0) : std::string();
}

void TZelTree::SetText(const std::string& Value) {
    // An empty value leaves the present content in place.
    if (Value.empty()) return;
    TMemoryStream stream;
    stream.Write(Value);
    stream.SetPosition(0);
    Document.ClearTags();
    Document.LoadFromStream(stream);
    // Selected points into the tags just replaced, so it must not survive the load; -1 means no
    // cursor row.
    Selected = nullptr;
    CursorRow = -1;
    refusalLogged_ = false;
    // TotalRows still holds the old content's count here and is passed by value, before the
    // rebuild overwrites it.
    RebuildAfterChange(TotalRows);
}

bool TZelTree::Flag(const TZelXMLTag& Node, const char* Attribute, bool Default) const {
    const TZelParserAttribute* attribute = Node.FindAttribute(Attribute);
    if (!attribute) return Default;
    if (const std::optional<bool> value = TryStrToBool(attribute->Value())) return *value;
    // A value the conversion refuses must not stop the whole interface drawing: it reads as the
    // default, and the content's author hears of it once per content.
    if (!refusalLogged_) {
        refusalLogged_ = true;
        LogError("TZelTree " + Name() + ": \"" + attribute->Value() + "\" is no Boolean for \"" + Attribute +
                 "\"");
    }
    return Default;
}

// "c" means closed and defaults to true, so a node without the attribute starts closed.
bool TZelTree::IsOpen(const TZelXMLTag& Node) const { return !Flag(Node, "c", true); }

// The distance between the tops of two rows. It is 0 without a font, and LineSpace may cancel the
// font height, so callers test for 0 before they divide.
std::int32_t TZelTree::RowPitch() const { return Font ? C(std::int64_t{Font->Height} + LineSpace) : 0; }

void TZelTree::UpdateVisibleRows() {
    if (!Font || Height <= 0) return;
    if (const std::int32_t pitch = RowPitch(); pitch != 0) {
        // Counts whole rows only: with Height 100, font height 14 and LineSpace 2 the pitch is 16
        // and 6 rows fit.
        VisibleRows = Height / pitch;
        Rebuild();
    }
}

void TZelTree::SetFontName(const std::string& Value) {
    FontName = Value;
    IZelInterfaceHost* host = Host();
    TZelFontEngine* fonts = host ? host->FontEngine() : nullptr;
    // Without a host or font engine Font becomes null, and Rebuild then does nothing until the
    // name is looked up again.
    Font = fonts ? fonts->GetFontByName(Value) : nullptr;
    UpdateVisibleRows();
}

void TZelTree::SetHeight(std::int32_t Value) {
    TZelInterfaceObject::SetHeight(Value);
    UpdateVisibleRows();
}

void TZelTree::SetLineSpace(std::int32_t Value) {
    LineSpace = Value;
    UpdateVisibleRows();
}

void TZelTree::SetIndent(std::int32_t TZelTree::*Field, std::int32_t Value) {
    this->*Field = Value;
    Rebuild();
}

void TZelTree::SetExpandedImage(const std::string& Value) {
    ExpandedImage = Value;
    // Cleared first, so that without a graphic the previous image's size does not stay in the
    // layout.
    ExpandedImageWidth = ExpandedImageHeight = 0;
    if (IZelGraphic* graphic = Graphic())
        graphic->GetPictureSize(Value, ExpandedImageWidth, ExpandedImageHeight);
}

void TZelTree::SetLinkedObjectName(const std::string& Value) {
    LinkedObjectName = Value;
    TZelEngine* engine = GetEngine();
    // Only a slider scrolls a tree; another object keeps the name unlinked.
    auto* slider = engine ? dynamic_cast<TZelSlider*>(engine->GetObjectByName(Value)) : nullptr;
    if (!slider) return;
    LinkedSlider = slider;
    // Max is the highest first row: 20 rows with 5 shown give 15, the TopIndex at which ScrollDown
    // stops.
    slider->Max = TotalRows - RowsShown;
    slider->Linked = this;
    slider->LinkedObjectName = Name();
    Invalidate();
}

void TZelTree::ForgetObject(const TZelObject* Dying) {
    TZelInterfaceObject::ForgetObject(Dying);
    // The slider is not owned, so the pointer must go before a later Rebuild writes through it.
    if (LinkedSlider == Dying) LinkedSlider = nullptr;
}

void TZelTree::Realign() {
    TZelInterfaceObject::Realign();
    SetExpandedImage(ExpandedImage);
    Rebuild();
    // Looks the font up again, which fills in a Font left null when the name was set before there
    // was a host, and then recounts the visible rows.
    SetFontName(FontName);
}

std::string TZelTree::GetPicturesList() const {
    std::vector<std::string> names;
    for (const std::string* name : {&Picture, &CollapsedImage, &ExpandedImage})
        if (!name->empty()) names.push_back(*name);
    // Takes in pictures of closed branches too, so opening a node later needs no picture that is
    // absent from the list.
    CollectPictures(Document, names);
    if (Font) names.push_back(Font->Picture);
    std::string out;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        if (!out.empty()) out += "\r\n";
        out += name;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Rows

std::int32_t TZelTree::CountNode(const TZelXMLTag& Node) const {
    // Counts the node itself plus its descendants down to the first closed node on each branch,
    // the same rule by which AddNode gives out rows.
    std::int64_t n = 1;
    if (Node.TagCount() > 0 && IsOpen(Node))
        for (const auto& child : Node.Tags()) n += CountNode(*child);
    return C(n);
}

std::int32_t TZelTree::CountRows() const {
    // Counted apart from AddNode, which stops at the end of the window and so cannot give the
    // total.
    const TZelXMLTag* items = Document.FindTag("Items");
    std::int64_t n = 0;
    if (items)
        for (const auto& node : items->Tags()) n += CountNode(*node);
    return C(n);
}

void TZelTree::FillRow(TZelXMLTag* Node, std::int32_t Depth) {
    // Needs RowCounter at or past TopIndex and a non-null Font; AddNode checks the first and
    // Rebuild the second. The slot is relative to the window: node 7 with TopIndex 5 goes into
    // slot 2.
    TTreeItem& row = Rows[static_cast<std::size_t>(RowCounter - TopIndex)];
    RowsShown += 1;
    row.Node = Node;
    row.X = C(std::int64_t{Depth} * DeepIndent);
    row.Y = C(std::int64_t{RowCounter - TopIndex} * RowPitch());
    const TZelParserAttribute* t = Node->FindAttribute("t");
    row.Text = t ? Utf8ToUtf16(t->Value()) : std::u16string();
    row.TextWidth = Font->GetTextWidth(row.Text);
    const TZelParserAttribute* p = Node->FindAttribute("p");
    row.Picture = p ? p->Value() : std::string();
    row.PictureWidth = row.PictureHeight = 0;
    if (IZelGraphic* graphic = Graphic(); graphic && !row.Picture.empty())
        graphic->GetPictureSize(row.Picture, row.PictureWidth, row.PictureHeight);
}

void TZelTree::AddNode(TZelXMLTag* Node, std::int32_t Depth) {
    // Ends the walk once the window is full. With VisibleRows 5 and TopIndex 2, Rows has 7
    // entries: nodes 0 and 1 are only counted, nodes 2 to 6 fill slots 0 to 4, and the last two
    // slots stay blank.
    if (std::int64_t{RowCounter} + 1 >= static_cast<std::int64_t>(Rows.size())) return;
    RowCounter += 1;
    // Nodes above the window still advance the counter and still lead to their children, which may
    // be on view.
    const bool onView = RowCounter >= TopIndex;
    if (onView) FillRow(Node, Depth);
    if (Node->TagCount() == 0) return;
    if (onView) {
        TTreeItem& row = Rows[static_cast<std::size_t>(RowCounter - TopIndex)];
        row.HasChildren = true;
        row.Collapsed = !IsOpen(*Node);
    }
    if (!IsOpen(*Node)) return;
    for (const auto& child : Node->Tags()) AddNode(child.get(), Depth + 1);
}

void TZelTree::Rebuild() {
    const std::int32_t pitch = RowPitch();
    if (!Font || pitch == 0) return;
    // AddNode increments before use, so the first node gets number 0.
    RowCounter = -1;
    // The lower bound of 0 matters when a negative LineSpace makes the pitch, and with it
    // VisibleRows, negative.
    Rows.assign(static_cast<std::size_t>(std::max<std::int64_t>(std::int64_t{VisibleRows} + TopIndex, 0)),
                {});
    RowsShown = 0;
    TotalRows = 0;
    if (TZelXMLTag* items = Document.FindTag("Items")) {
        for (const auto& node : items->Tags()) AddNode(node.get(), 0);
        TotalRows = CountRows();
    }
    if (LinkedSlider) {
        LinkedSlider->Max = TotalRows - RowsShown;
        LinkedSlider->Position = std::min(LinkedSlider->Position, LinkedSlider->Max);
    }
}

void TZelTree::RebuildAfterChange(std::int32_t OldTotal) {
    Rebuild();
    // When a change makes a list that had to scroll fit whole, the view returns to the top: with
    // 10 visible rows, going from 14 rows to 8 resets TopIndex. The first Rebuild is needed to
    // learn the new total.
    if (VisibleRows >= TotalRows && VisibleRows < OldTotal) {
        TopIndex = 0;
        Rebuild();
    }
}

void TZelTree::ScrollTo(std::int32_t Position) {
    // Moves one row towards Position per call, however far away it is: from 3 towards 10 it goes
    // to 4.
    if (TopIndex < Position)
        ScrollDown();
    else if (Position < TopIndex)
        ScrollUp();
}

void TZelTree::ScrollDown() {
    const std::int32_t pitch = RowPitch();
    // Stops when the window is not full or already reaches the last row: with 20 rows and 5
    // visible, TopIndex ends at 15.
    if (pitch == 0 || RowsShown < Height / pitch || std::int64_t{TopIndex} + VisibleRows >= TotalRows) return;
    TopIndex += 1;
    Rebuild();
}

void TZelTree::ScrollUp() {
    if (TopIndex <= 0) return;
    TopIndex -= 1;
    Rebuild();
}

void TZelTree::Select(TZelXMLTag* Node) {
    // Clears "s" throughout the document, closed branches included, so that at most one node
    // carries the mark. A null Node stops after the clearing.
    std::vector<TZelXMLTag*> pending{&Document};
    while (!pending.empty()) {
        TZelXMLTag* tag = pending.back();
        pending.pop_back();
        tag->DeleteAttributeByName("s");
        for (const auto& child : tag->Tags()) pending.push_back(child.get());
    }
    if (!Node) return;
    Node->AddAttribute("s", "True");
    Selected = Node;
}

void TZelTree::Toggle(TZelXMLTag* Node) {
    // Writes the opposite of what IsOpen reads. A missing "c" counts as closed, so adding "False"
    // opens the node.
    if (TZelParserAttribute* c = Node->FindAttribute("c"))
        c->SetValue(Flag(*Node, "c", true) ? "False" : "True");
    else
        Node->AddAttribute("c", "False");
}

// ---------------------------------------------------------------------------------------------
// Input and drawing

std::int32_t TZelTree::TextLimit(const TTreeItem& Row) const {
    // The width left for text after the images and indents; Draw applies it to both the highlight
    // and the text, so the two end together.
    return C(std::int64_t{Width} - Row.PictureWidth - ExpandedImageWidth - PicIndent - TextIndent);
}

void TZelTree::MouseDown(TZelObject*, TMouseButton Button, TShiftState Shift, std::int32_t X,
                         std::int32_t Y) {
    if (Button != mbLeft || !HitTest(X, Y)) return;
    QueueScript(OnMouseDown, SoundMouseDown);
    const std::int32_t pitch = RowPitch();
    if (Font && pitch != 0) {
        // Turns the click into a slot of Rows; blank slots past the last row have a null Node and
        // are passed over.
        const std::int64_t r = (std::int64_t{Y} - ScreenY) / pitch;
        if (r >= 0 && r < static_cast<std::int64_t>(Rows.size()) && Rows[static_cast<std::size_t>(r)].Node) {
            TTreeItem& row = Rows[static_cast<std::size_t>(r)];
            TZelXMLTag* node = row.Node;
            // These values and the node are copied out because the rebuild below reassigns Rows,
            // after which the row reference is no longer valid.
            const std::int64_t c = std::int64_t{ScreenX} + row.X, e = ExpandedImageWidth;
            const std::int64_t textWidth = row.TextWidth;
            // Both tests leave out their end points: with c 100 and e 9, X 101 to 108 hits the
            // image and the text begins at 110.
            const bool onImage = c < X && X < c + e;
            const bool onText = c + e < X && X < c + e + textWidth;
            if (row.HasChildren && (onImage || (onText && (Shift & ssDouble)))) {
                // Closing a node moves the selection out of it, onto the node.
                if (CursorRow >= 0 && r < CursorRow && CursorRow < static_cast<std::int32_t>(Rows.size()) &&
                    IsAncestor(node, Rows[static_cast<std::size_t>(CursorRow)].Node))
                    Select(node);
                // Has to come before the rebuild, which reads "c" again to decide whether the
                // children get rows.
                Toggle(node);
                RebuildAfterChange(TotalRows);
            }
            if (onText) {
                Select(node);
                CursorRow = C(r);
            }
        }
    }
    Invalidate();
}

void TZelTree::MouseWheel(TZelObject* Sender, TShiftState Shift, std::int32_t WheelDelta, TPoint MousePos,
                          bool& Handled) {
    TZelInterfaceObject::MouseWheel(Sender, Shift, WheelDelta, MousePos, Handled);
    // A negative delta scrolls towards the end; zero leaves the rows and the slider untouched.
    if (WheelDelta < 0)
        ScrollDown();
    else if (WheelDelta > 0)
        ScrollUp();
    else
        return;
    if (LinkedSlider) {
        // Written to the field rather than through SetPosition, which would queue OnChange and
        // move this tree in turn.
        LinkedSlider->Position = TopIndex;
        LinkedSlider->Invalidate();
    }
    Invalidate();
}

void TZelTree::Draw(const std::string& Target) {
    IZelGraphic* graphic = Graphic();
    if (!Font || !graphic) return;
    const std::int64_t pitch = RowPitch();
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const TTreeItem& row = Rows[i];
        if (!row.Node) continue;
        const std::int64_t x = std::int64_t{ScreenX} + row.X;
        // Centres the image on the text line: font height 16 and image height 10 put it 3 below
        // the row's top.
        const std::int32_t yImg =
            C(std::int64_t{ScreenY} + row.Y + (std::int64_t{Font->Height} - ExpandedImageHeight) / 2);
        if (row.HasChildren)
            graphic->Draw(row.Collapsed ? CollapsedImage : ExpandedImage, C(x), yImg, Target, 255, nullptr, 0,
                          0);
        // The expand image's width is added even for rows without children, so that siblings line
        // up. With x 26, image 9, PicIndent 4, picture 16 and TextIndent 3 the text starts at 58.
        const std::int64_t textX = x + ExpandedImageWidth + PicIndent + row.PictureWidth + TextIndent;
        std::int32_t colour = Color;
        if (Flag(*row.Node, "s", false)) {
            // With a negative LineSpace the pitch is less than the font height; taking the smaller
            // keeps the highlight off the next row.
            const std::int64_t h = std::min<std::int64_t>(Font->Height, pitch);
            const std::int64_t w = std::min(row.TextWidth, TextLimit(row));
            const std::int64_t y = ScreenY + static_cast<std::int64_t>(i) * pitch;
            // The cursor goes onto the default target, whatever this drawing's target.
            graphic->DrawRect({C(textX), C(y), C(textX + w), C(y + h)}, true, "",
                              static_cast<std::uint32_t>(CursorColor), CursorAlpha);
            // Finds the cursor's slot again from the "s" mark, since scrolling or toggling may
            // have moved the node to another slot.
            CursorRow = static_cast<std::int32_t>(i);
            colour = ColorSelected;
        }
        if (!row.Picture.empty())
            graphic->Draw(row.Picture, C(x + ExpandedImageWidth + PicIndent), yImg, Target, 255, nullptr, 0,
                          0);
        Font->DrawText(C(textX), C(std::int64_t{ScreenY} + row.Y), static_cast<std::uint32_t>(colour), Alpha,
                       row.Text, Target, TextLimit(row), 255, 0);
    }
}

}  // namespace zel
