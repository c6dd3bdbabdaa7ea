#pragma once
// The list widgets: rows of cells under optional column headers, filled from item texts.
//
// An item text is a sequence of items, each ended by ";" (a ";" between double quotes does not end
// one; text after the last ";" is ignored). An item is the attribute part of an XML tag: blank-
// separated name="value" pairs. Integers are decimal or "$" hexadecimal, Booleans "true"/"false"
// in any case or a number; a malformed integer or Boolean throws EZelError after the attributes
// before it took effect.
//
// TZelGrid keeps a selected row (Position) and a first row shown (TopRow), driven by the keys, the
// wheel, the mouse and a linked TZelSlider. TZelGridPlus scrolls instead: its Position is the
// first row shown, a separate SelectedRow moves under the keys when Cursor is set, and a linked
// TZelSliderPlus follows the scroll offset.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ZelInterfaceObject.h"
#include "ui/ZelLabel.h"

namespace zel {

class TZelFont;
class TZelSlider;
class TZelSliderPlus;
class TZelXMLTag;

struct TColumn {
    std::int32_t Width = 0;
    std::string FontName;
    std::int32_t Color = 0;
    bool Delimiter = false;
    TTextAlignment Alignment = taLeft;
    TTextLayout Layout = tlTop;
    std::int32_t TextShiftLeft = 0, TextShiftTop = 0;
    TPictureHAlignType PictureHAlign = phaLeft;
    TPictureVAlignType PictureVAlign = pvaTop;
    std::int32_t PictureShiftLeft = 0, PictureShiftTop = 0;
    std::int32_t ColColor = 0;
    std::uint8_t ColAlpha = 0;
};
using TColumns = std::vector<TColumn>;

struct TCell {
    std::string FontName;
    std::int32_t Color = 0;
    bool Delimiter = false;
    // As shown (digits grouped when Delimiter is set) and as written.
    std::u16string Text, RawText;
    TTextAlignment Alignment = taLeft;
    TTextLayout Layout = tlTop;
    std::int32_t TextShiftLeft = 0, TextShiftTop = 0;
    std::string Picture;
    TPictureHAlignType PictureHAlign = phaLeft;
    TPictureVAlignType PictureVAlign = pvaTop;
    std::int32_t PictureShiftLeft = 0, PictureShiftTop = 0;
    std::int32_t CellColor = 0, CellAlpha = 0;
};
using TCells = std::vector<TCell>;

// The item texts of a list text: each item without its ";", the unended rest left out.
std::vector<std::string> SplitGridItems(std::string_view Text);
// The item parsed as a tag's attributes (a malformed pair ends them); the tag is a child of Root.
const TZelXMLTag& ParseGridItem(TZelXMLTag& Root, const std::string& Item);

// What the two list widgets share: columns, cells, the item format and the placing of a cell.
class TZelGridBase : public TZelFocusedObject {
public:
    // Cell number I's box and what it draws with; Font none when the cell draws no text.
    struct TCellPlace {
        std::int32_t X = 0, Y = 0, W = 0, H = 0;
        std::int32_t PictureX = 0, PictureY = 0;
        std::int32_t TextX = 0, TextY = 0;
        std::uint32_t Color = 0;
        TZelFont* Font = nullptr;
    };

    void Assign(const TZelObject* Source) override;
    std::string GetPicturesList() const override;
    std::string GetFontsList() const override;
    void Realign() override;

    virtual void SetAddColumns(const std::string& Value);
    virtual void SetColumns(const std::string& Value);
    virtual void SetAddCells(const std::string& Value);
    virtual void SetCells(const std::string& Value);
    virtual void SetFixedFontName(const std::string& Value);
    virtual void SetDelimiter(const std::string& Value);
    virtual void SetFixedRow(bool Value) = 0;
    virtual void SetRowsHeight(std::int32_t Value) { RowsHeight = Value; }
    virtual void SetLinkedObjectName(const std::string& Value) = 0;
    virtual void SetPosition(std::int32_t Value) = 0;
    std::string GetCells() const;

    // Rows that fit before the row count limit: 0 without a positive row height.
    std::int32_t Capacity(bool WithFixedRow) const;
    // The capacity limited by RowCount.
    std::int32_t VisibleCount(bool WithFixedRow) const;
    // The shown text of cell Index as UTF-8; '' when there is no such cell.
    std::string CellText(std::int64_t Index) const;

    TZelFont* Font = nullptr;
    std::string LinkedObjectName;
    std::string AddCells;
    std::string AddColumns;
    TColumns ColumnList;
    std::string ColumnsText;
    TCells CellList;
    std::u16string CellsText;
    std::int32_t HoverRow = -1;
    std::int32_t Position = 0;
    std::string CursorPicture;
    std::uint8_t NotActiveCursorAlpha = 0;
    std::int32_t ColumnCount = 0;
    std::int32_t RowCount = 0;
    std::int32_t RowsHeight = 0;
    std::int32_t BorderWidth = 0;
    bool FixedRow = false;
    std::string FixedFontName;
    std::int32_t FixedColor = 0;
    std::int32_t DivisorHeight = 0;
    std::int32_t RowMouseOverColor = 0;
    std::string Delimiter;

protected:
    // Whether the items' background attributes (column and cell colours and opacities) apply.
    explicit TZelGridBase(bool WithBackgrounds) : withBackgrounds_(WithBackgrounds) {}

    // Appends cells for the items; the number of items, or -1 without columns (nothing added).
    std::int32_t AppendCells(const std::string& Value);
    // Places cell Index with FirstRow as the first data row shown and HoverScreenRow hovered.
    TCellPlace PlaceCell(std::int32_t Index, std::int32_t FirstRow, std::int32_t HoverScreenRow);
    // Calls Visit(Row, Index) for every existing cell of the rows shown with FirstRow as the first
    // data row: the header row first with FixedRow, then the data rows in view.
    template <class F>
    void ForShownCells(std::int32_t FirstRow, F Visit) const {
        const std::int64_t n = VisibleCount(FixedRow);
        auto row = [&](std::int64_t Row) {
            for (std::int64_t i = Row * ColumnCount; i < (Row + 1) * ColumnCount; ++i)
                if (i >= 0 && i < static_cast<std::int64_t>(CellList.size()))
                    Visit(static_cast<std::int32_t>(Row), static_cast<std::int32_t>(i));
        };
        const std::int64_t first = std::int64_t{FirstRow} + (FixedRow ? 1 : 0);
        if (FixedRow) row(0);
        for (std::int64_t r = first; r < first + n; ++r) row(r);
    }
    // Draws the cursor picture for the selected row Offset rows below the first shown; False when
    // the grid has no rows to draw.
    bool DrawCursor(std::int32_t Offset, const std::string& Target);
    // The cell's picture at its place, with the widget's opacity; nothing without a picture.
    void DrawCellPicture(const TCell& Cell, const TCellPlace& Place, const std::string& Target);
    // The sound of SoundMouseDown before the script Script.
    void QueueWithSound(const std::string& Script) const { QueueScript(Script, SoundMouseDown); }

private:
    void ApplyColumn(TColumn& Column, const TZelXMLTag& Item) const;
    void ApplyCell(TCell& Cell, const TZelXMLTag& Item) const;
    void ShowCellText(TCell& Cell) const;
    TZelFont* LookUpFont(const std::string& Name);

    bool withBackgrounds_;
};

class TZelGrid : public TZelGridBase {
public:
    TZelGrid() : TZelGridBase(false) {}

    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void Assign(const TZelObject* Source) override;
    void ForgetObject(const TZelObject* Dying) override;
    void KeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift) override;
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
    void MouseWheel(TZelObject* Sender, TShiftState Shift, std::int32_t WheelDelta, TPoint MousePos,
                    bool& Handled) override;
    void Draw(const std::string& Target) override;

    void SetAddCells(const std::string& Value) override;
    void SetFixedRow(bool Value) override;
    void SetLinkedObjectName(const std::string& Value) override;
    // Selects the row Value, scrolling it into view; queues OnMouseDown in every case.
    void SetPosition(std::int32_t Value) override;
    void ClearRows();
    // The first cell of the selected data row as UTF-8; '' when there is none.
    std::string GetSelectedText() const;
    // Links the slider (or unlinks with none) without telling it.
    void SetLinkedSlider(TZelSlider* Slider) { LinkedSlider = Slider; }
    // The largest slider position: the last selectable row.
    std::int32_t LastRow() const { return FixedRow ? RowCount - 2 : RowCount - 1; }

    TZelSlider* LinkedSlider = nullptr;
    std::int32_t TopRow = 0;

private:
    void SyncSliderMax();
    void AfterMove();
};

class TZelGridPlus : public TZelGridBase {
public:
    TZelGridPlus() : TZelGridBase(true) {}

    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void Assign(const TZelObject* Source) override;
    void ForgetObject(const TZelObject* Dying) override;
    void Realign() override;
    void KeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift) override;
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void MouseWheel(TZelObject* Sender, TShiftState Shift, std::int32_t WheelDelta, TPoint MousePos,
                    bool& Handled) override;
    void Draw(const std::string& Target) override;

    void SetAddCells(const std::string& Value) override;
    void SetFixedRow(bool Value) override;
    void SetLinkedObjectName(const std::string& Value) override;
    // Scrolls to Value (clamped) and has the slider plus follow; no script, no invalidation.
    void SetPosition(std::int32_t Value) override;
    // The same clamping without telling the slider plus.
    void ScrollTo(std::int32_t Value);
    void SetCursorHeight(std::int32_t Value);
    void SetLinkedSlider(TZelSliderPlus* Slider) { LinkedSlider = Slider; }

    TZelSliderPlus* LinkedSlider = nullptr;
    std::int32_t SelectedRow = 0;
    std::int32_t VisibleRows = 0;
    bool Cursor = false;
    std::int32_t CursorHeight = 0;
    std::int32_t CursorColor = 0;
    std::uint8_t CursorAlpha = 0;
    std::int32_t CursorTextColor = 0;
    std::int32_t DrawnRow = 0;

private:
    void Follow();
    // The row count the slider plus takes as its maximum.
    std::int32_t SliderRows() const { return FixedRow ? RowCount - 1 : RowCount; }
};

// Registers TZelGrid and TZelGridPlus (each in its place of the start-up order).
void RegisterGridClass(TZelClassReg& Registry);
void RegisterGridPlusClass(TZelClassReg& Registry);

}  // namespace zel
