/*
 * Implements two scrolling list widgets over a shared base that holds columns and a flat,
 * row-by-row list of cells. Text properties are split at semicolons, each item is parsed as an XML
 * tag, and its attributes fill a column or a cell. Columns have to exist before cells are added,
 * since a cell's place in the list decides its column and starting look. Input handlers change the
 * selection and scroll fields, keep a linked slider in step and ask for a repaint; drawing then
 * turns those fields into pixels. The scroll state differs: in TZelGrid Position is the selected
 * row and TopRow the first one shown, while in TZelGridPlus Position is the first row shown and
 * SelectedRow the selection.
 */
#include "ui/ZelGrid.h"

#include <algorithm>

#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "core/ZelScopeExit.h"
#include "core/ZelText.h"
#include "render/ZelFont.h"
#include "render/ZelFontEngine.h"
#include "ui/ZelSlider.h"

namespace zel {

namespace {

// Positions and sizes are summed in 64 bits and narrowed here at the end, so large property values
// cannot overflow a 32-bit sum on the way.
constexpr std::int32_t C(std::int64_t Value) { return ClampToInt32(Value); }

// These equal the Windows virtual-key codes, which both KeyDown methods switch on.
constexpr std::uint16_t kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kUp = 38, kDown = 40;

// The ordinal of Value among Names (compared exactly); Field unchanged for any other text.
template <class E, std::size_t N>
void ReadEnum(E& Field, const std::string& Value, const std::array<std::string_view, N>& Names) {
    // The index itself becomes the enumerator, so the order of Names has to match the numeric
    // values of E.
    for (std::size_t i = 0; i < N; ++i)
        if (Names[i] == Value) Field = static_cast<E>(i);
}

// The non-empty names, CR LF between them.
std::string JoinPictures(std::initializer_list<std::string_view> Names) {
    std::string out;
    for (std::string_view name : Names) {
        if (name.empty()) continue;
        if (!out.empty()) out += "\r\n";
        out += name;
    }
    return out;
}

}  // namespace

// An item is complete only at its semicolon: "a;b;" gives two items and "a;b" only the first.
// Semicolons inside double quotes belong to the item, so cell text may contain them. Empty items
// are kept, because callers match items to columns and cells by position; ";;" gives two empty
// ones.
std::vector<std::string> SplitGridItems(std::string_view Text) {
    std::vector<std::string> items;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '"') {
            quoted = !quoted;
        } else if (Text[i] == ';' && !quoted) {
            items.emplace_back(Text.substr(start, i - start));
            start = i + 1;
        }
    }
    return items;
}

// Putting a tag name in front lets the XML parser read the item's attributes. The tag is added to
// Root, so callers keep one root alive for as long as they read the returned reference.
const TZelXMLTag& ParseGridItem(TZelXMLTag& Root, const std::string& Item) {
    return *Root.AddTagByString(Item.empty() ? std::string("Cell") : "Cell " + Item);
}

// ---------------------------------------------------------------------------------------------
// TZelGridBase: columns, cells and the item format

// The attributes columns and cells share, read into Target; False for any other name.
template <class T>
static bool ApplyShared(T& Target, const std::string& Name, const std::string& Value) {
    // A known name counts as handled even when its value matches no enum name, so the caller never
    // tries it again as one of its own attributes.
    if (Name == "FontName")
        Target.FontName = Value;
    else if (Name == "Color")
        Target.Color = StrToInt(Value);
    else if (Name == "Delimiter")
        Target.Delimiter = StrToBool(Value);
    else if (Name == "Alignment")
        ReadEnum(Target.Alignment, Value, kTextAlignmentNames);
    else if (Name == "Layout")
        ReadEnum(Target.Layout, Value, kTextLayoutNames);
    else if (Name == "TextShiftLeft")
        Target.TextShiftLeft = StrToInt(Value);
    else if (Name == "TextShiftTop")
        Target.TextShiftTop = StrToInt(Value);
    else if (Name == "PictureHAlign")
        ReadEnum(Target.PictureHAlign, Value, kPictureHAlignNames);
    else if (Name == "PictureVAlign")
        ReadEnum(Target.PictureVAlign, Value, kPictureVAlignNames);
    else if (Name == "PictureShiftLeft")
        Target.PictureShiftLeft = StrToInt(Value);
    else if (Name == "PictureShiftTop")
        Target.PictureShiftTop = StrToInt(Value);
    else
        return false;
    return true;
}

// Attributes that are absent leave the column's present value alone, so the same method serves
// both new columns and later changes. The background attributes are ignored unless
// withBackgrounds_ is set.
void TZelGridBase::ApplyColumn(TColumn& Column, const TZelXMLTag& Item) const {
    for (const auto& attribute : Item.Attributes()) {
        const std::string& name = attribute->Name();
        const std::string& value = attribute->Value();
        if (ApplyShared(Column, name, value)) continue;
        if (name == "Width")
            Column.Width = StrToInt(value);
        else if (withBackgrounds_ && name == "ColColor")
            Column.ColColor = StrToInt(value);
        else if (withBackgrounds_ && name == "ColAlpha")
            Column.ColAlpha = static_cast<std::uint8_t>(StrToInt(value));
    }
}

void TZelGridBase::ApplyCell(TCell& Cell, const TZelXMLTag& Item) const {
    for (const auto& attribute : Item.Attributes()) {
        const std::string& name = attribute->Name();
        const std::string& value = attribute->Value();
        if (ApplyShared(Cell, name, value)) {
            // Attributes are applied in the order they are written, so Delimiter may follow Text.
            // Rebuilding the shown text here gives the same result for either order.
            if (name == "Delimiter") ShowCellText(Cell);
        } else if (name == "Text") {
            Cell.RawText = Utf8ToUtf16(value);
            ShowCellText(Cell);
        } else if (name == "Picture")
            Cell.Picture = value;
        else if (withBackgrounds_ && name == "CellColor")
            Cell.CellColor = StrToInt(value);
        else if (withBackgrounds_ && name == "CellAlpha")
            Cell.CellAlpha = StrToInt(value);
    }
}

// Text is always rebuilt from RawText, so switching the grouping on or off never works on digits
// that are already grouped. Whoever changes RawText or the cell's Delimiter has to call this
// afterwards.
void TZelGridBase::ShowCellText(TCell& Cell) const {
    Cell.Text = Cell.Delimiter ? GroupDigits(Cell.RawText, Delimiter) : Cell.RawText;
}

// Every column value a cell takes from its column, for new cells and for Columns writes.
static void TakeColumn(TCell& Cell, const TColumn& Column) {
    // Content stays out of this copy: Text, RawText and Picture are the cell's own. Formatting a
    // cell received through its own attributes is overwritten. Because Delimiter may change, a
    // cell that already has text needs ShowCellText next.
    Cell.FontName = Column.FontName;
    Cell.Color = Column.Color;
    Cell.Delimiter = Column.Delimiter;
    Cell.Alignment = Column.Alignment;
    Cell.Layout = Column.Layout;
    Cell.TextShiftLeft = Column.TextShiftLeft;
    Cell.TextShiftTop = Column.TextShiftTop;
    Cell.PictureHAlign = Column.PictureHAlign;
    Cell.PictureVAlign = Column.PictureVAlign;
    Cell.PictureShiftLeft = Column.PictureShiftLeft;
    Cell.PictureShiftTop = Column.PictureShiftTop;
    Cell.CellColor = Column.ColColor;
    Cell.CellAlpha = Column.ColAlpha;
}

// The result also stays in Font, which therefore holds whichever font was looked up last, or null
// when there is no host, no font engine or no match. GetPicturesList reads it, and PlaceCell
// changes it for each cell it places.
TZelFont* TZelGridBase::LookUpFont(const std::string& Name) {
    IZelInterfaceHost* host = Host();
    TZelFontEngine* fonts = host ? host->FontEngine() : nullptr;
    Font = fonts ? fonts->GetFontByName(Name) : nullptr;
    return Font;
}

// Adds to the columns already held and never replaces them; an empty value changes nothing.
void TZelGridBase::SetAddColumns(const std::string& Value) {
    if (Value.empty()) return;
    AddColumns = Value;
    TZelXMLTag root;
    for (const std::string& item : SplitGridItems(Value)) {
        TColumn column;
        // A column without a Width attribute fills the grid between its borders: Width 200 with
        // BorderWidth 5 gives 190.
        column.Width = C(std::int64_t{Width} - 2 * std::int64_t{BorderWidth});
        ApplyColumn(column, ParseGridItem(root, item));
        // The returned pointer is not needed here; the call is made for the Font it leaves behind.
        if (!column.FontName.empty()) LookUpFont(column.FontName);
        ColumnList.push_back(column);
        ColumnCount = static_cast<std::int32_t>(ColumnList.size());
    }
}

// Changes existing columns by position and never adds one, so surplus items are ignored. A column
// whose item has attributes also passes its whole look on to the cells below it.
void TZelGridBase::SetColumns(const std::string& Value) {
    ColumnsText = Value;
    if (Value.empty()) return;
    TZelXMLTag root;
    const std::vector<std::string> items = SplitGridItems(Value);
    for (std::size_t i = 0; i < items.size() && i < ColumnList.size(); ++i) {
        const TZelXMLTag& item = ParseGridItem(root, items[i]);
        TColumn& column = ColumnList[i];
        ApplyColumn(column, item);
        // An item without attributes is a placeholder that skips a column, so the cells of that
        // column keep their own formatting.
        if (item.AttributeCount() == 0) continue;
        // Cells lie row by row, so one column's cells are a full row apart: with three columns,
        // column 1 owns cells 1, 4, 7 and so on.
        for (std::size_t c = i; c < CellList.size(); c += ColumnList.size()) {
            TakeColumn(CellList[c], column);
            ShowCellText(CellList[c]);
        }
    }
}

// Returns the number of items, or -1 when there are no columns to put them in. The text is
// remembered in either case, both for AddCells and for Cells.
std::int32_t TZelGridBase::AppendCells(const std::string& Value) {
    AddCells = Value;
    CellsText = Utf8ToUtf16(Value);
    if (ColumnList.empty()) return -1;
    const std::vector<std::string> items = SplitGridItems(Value);
    TZelXMLTag root;
    // The rows are counted from the cells held, so a partial row completed by a later write
    // counts; a malformed value still leaves the cells before it counted.
    const TScopeExit count(
        [this] { RowCount = static_cast<std::int32_t>(CellList.size() / ColumnList.size()); });
    for (const std::string& item : items) {
        TCell cell;
        // The number of cells held picks the column, so a later write goes on where the last one
        // stopped: with three columns and seven cells, the next cell belongs to column 1.
        TakeColumn(cell, ColumnList[CellList.size() % ColumnList.size()]);
        // The cell joins the list before its item is parsed. If parsing throws, the cell stays
        // there with its column's look and is counted by the guard above.
        CellList.push_back(std::move(cell));
        ApplyCell(CellList.back(), ParseGridItem(root, item));
    }
    return static_cast<std::int32_t>(items.size());
}

void TZelGridBase::SetAddCells(const std::string& Value) {
    if (Value.empty()) return;
    AppendCells(Value);
    Invalidate();
}

// Rewrites cells already present, in list order, and adds none; items beyond the last cell are
// ignored. Attributes an item leaves out keep their values in the cell.
void TZelGridBase::SetCells(const std::string& Value) {
    CellsText = Utf8ToUtf16(Value);
    if (Value.empty()) return;
    TZelXMLTag root;
    const std::vector<std::string> items = SplitGridItems(Value);
    for (std::size_t i = 0; i < items.size() && i < CellList.size(); ++i)
        ApplyCell(CellList[i], ParseGridItem(root, items[i]));
}

std::string TZelGridBase::GetCells() const { return Utf16ToUtf8(CellsText); }

void TZelGridBase::SetFixedFontName(const std::string& Value) {
    FixedFontName = Value;
    LookUpFont(Value);
}

void TZelGridBase::SetDelimiter(const std::string& Value) { Delimiter = Value; }

void TZelGridBase::Assign(const TZelObject* Source) {
    TZelFocusedObject::Assign(Source);
    const auto* s = dynamic_cast<const TZelGridBase*>(Source);
    if (!s) return;
    SetRowsHeight(s->RowsHeight);
    NotActiveCursorAlpha = s->NotActiveCursorAlpha;
    BorderWidth = s->BorderWidth;
    SetFixedRow(s->FixedRow);
    SetFixedFontName(s->FixedFontName);
    FixedColor = s->FixedColor;
    DivisorHeight = s->DivisorHeight;
    RowMouseOverColor = s->RowMouseOverColor;
    // Columns go before cells, because AppendCells stores no cells while the column list is empty.
    // The Add texts create the entries, and the texts applied after them only change entries that
    // exist.
    SetAddColumns(s->AddColumns);
    SetColumns(s->ColumnsText);
    SetAddCells(s->AddCells);
    SetCells(s->GetCells());
    SetDelimiter(s->Delimiter);
}

std::string TZelGridBase::GetPicturesList() const {
    return JoinPictures(
        {Picture, CursorPicture, Font ? std::string_view(Font->Picture) : std::string_view()});
}

std::string TZelGridBase::GetFontsList() const { return FixedFontName; }

void TZelGridBase::Realign() {
    TZelFocusedObject::Realign();
    // Looks the header font up again, which also makes it the font whose picture GetPicturesList
    // reports.
    SetFixedFontName(FixedFontName);
}

// Counts whole rows only. With Height 210, BorderWidth 5 and RowsHeight 20, the 200 pixels of room
// hold 10 rows; a header with a DivisorHeight of 4 takes 24 of them and leaves 8. A grid too small
// for its borders gives 0.
std::int32_t TZelGridBase::Capacity(bool WithFixedRow) const {
    if (RowsHeight <= 0) return 0;
    std::int64_t room = std::int64_t{Height} - 2 * std::int64_t{BorderWidth};
    if (WithFixedRow) room -= std::int64_t{RowsHeight} + DivisorHeight;
    return C(std::max<std::int64_t>(room / RowsHeight, 0));
}

// RowCount includes the header row when there is one, whereas Capacity can leave out the room the
// header takes.
std::int32_t TZelGridBase::VisibleCount(bool WithFixedRow) const {
    return std::min(Capacity(WithFixedRow), RowCount);
}

// The index is 64 bits wide so that callers can multiply row by column count without overflow;
// anything outside the list gives an empty string. The text is the shown one, with digit grouping
// applied.
std::string TZelGridBase::CellText(std::int64_t Index) const {
    if (Index < 0 || Index >= static_cast<std::int64_t>(CellList.size())) return {};
    return Utf16ToUtf8(CellList[static_cast<std::size_t>(Index)].Text);
}

// Offset is the cursor's row counted from the first scrolling row. The result tells Draw whether
// to go on: true promises a graphic, cells, and column, row and height values above zero, which
// the cell loop relies on. An empty CursorPicture draws nothing but still gives true.
bool TZelGridBase::DrawCursor(std::int32_t Offset, const std::string& Target) {
    IZelGraphic* graphic = Graphic();
    if (!graphic || ColumnCount <= 0 || RowCount <= 0 || RowsHeight <= 0 || CellList.empty()) return false;
    std::int32_t w = 0, h = 0;
    graphic->GetPictureSize(CursorPicture, w, h);
    const std::int64_t centre = (std::int64_t{RowsHeight} - h) / 2;
    // The cursor is centred in its row, and a header pushes it down by one row and the divisor.
    // With RowsHeight 20, a picture 16 high and Offset 3, d is 62; with a header and DivisorHeight
    // 4 it is 86.
    const std::int64_t d =
        FixedRow ? DivisorHeight + std::int64_t{RowsHeight} * (std::int64_t{Offset} + 1) + centre
                 : std::int64_t{Offset} * RowsHeight + centre;
    if (!CursorPicture.empty())
        graphic->Draw(CursorPicture, C(std::int64_t{ScreenX} + BorderWidth),
                      C(std::int64_t{ScreenY} + BorderWidth + d), Target,
                      Focused ? PictureAlpha : NotActiveCursorAlpha, nullptr, 0, 0);
    return true;
}

void TZelGridBase::DrawCellPicture(const TCell& Cell, const TCellPlace& Place, const std::string& Target) {
    IZelGraphic* graphic = Graphic();
    if (!graphic || Cell.Picture.empty()) return;
    graphic->Draw(Cell.Picture, C(std::int64_t{Place.X} + Place.PictureX),
                  C(std::int64_t{Place.Y} + Place.PictureY), Target, PictureAlpha, nullptr, 0, 0);
}

// X and Y are screen positions, while the picture and text values are offsets inside the cell that
// the drawing code adds to them. Index has to lie inside CellList, and ColumnCount has to be above
// zero because it divides here.
TZelGridBase::TCellPlace TZelGridBase::PlaceCell(std::int32_t Index, std::int32_t FirstRow,
                                                 std::int32_t HoverScreenRow) {
    TCellPlace place;
    const TCell& cell = CellList[static_cast<std::size_t>(Index)];
    const std::int32_t c = Index % ColumnCount;
    const std::int64_t r = std::int64_t{Index / ColumnCount} - FirstRow;
    std::int64_t x = std::int64_t{ScreenX} + BorderWidth;
    for (std::int32_t k = 0; k < c; ++k) x += ColumnList[static_cast<std::size_t>(k)].Width;
    std::int64_t y = std::int64_t{ScreenY} + BorderWidth;
    // Cells of the first row are not moved by scrolling, which pins the header to the top. With a
    // header, slot 0 is taken, so the first data row shown is FirstRow + 1: for FirstRow 3, row 4
    // has r 1 and sits one row plus the divisor below the top.
    if (Index >= ColumnCount) y += r * RowsHeight + (FixedRow ? DivisorHeight : 0);
    place.X = C(x);
    place.Y = C(y);
    place.W = ColumnList[static_cast<std::size_t>(c)].Width;
    place.H = RowsHeight;

    std::int32_t pw = 0, ph = 0;
    IZelGraphic* graphic = Graphic();
    if (graphic && !cell.Picture.empty()) graphic->GetPictureSize(cell.Picture, pw, ph);
    const std::int64_t width = place.W, height = place.H;
    // The shift is added after alignment in every case. In a cell 100 wide, a picture 30 wide with
    // a shift of 5 starts at 5, 40 or 75 for left, centre and right.
    switch (cell.PictureHAlign) {
        case phaLeft:
            place.PictureX = cell.PictureShiftLeft;
            break;
        case phaCenter:
            place.PictureX = C((width - pw) / 2 + cell.PictureShiftLeft);
            break;
        case phaRight:
            place.PictureX = C(width + cell.PictureShiftLeft - pw);
            break;
    }
    switch (cell.PictureVAlign) {
        case pvaTop:
            place.PictureY = cell.PictureShiftTop;
            break;
        case pvaCenter:
            place.PictureY = C(cell.PictureShiftTop + (height - ph) / 2);
            break;
        case pvaBottom:
            place.PictureY = C(cell.PictureShiftTop + height - ph);
            break;
    }

    const bool header = FixedRow && Index < ColumnCount;
    const std::string& fontName = header ? FixedFontName : cell.FontName;
    // The header test comes first, so the header keeps its own colour whatever HoverScreenRow
    // holds. The hover row is compared with r, the row's slot on screen, and not with its index in
    // the list.
    place.Color = static_cast<std::uint32_t>(header                ? FixedColor
                                             : r == HoverScreenRow ? RowMouseOverColor
                                                                   : cell.Color);
    place.Font = LookUpFont(fontName);
    // Without a font the text offsets are not worked out; both Draw methods check Font and skip
    // such a cell, its picture included.
    if (!place.Font) return place;
    const std::int64_t tw = place.Font->GetTextWidth(cell.Text), fh = place.Font->Height;
    switch (cell.Alignment) {
        case taLeft:
            place.TextX = cell.TextShiftLeft;
            break;
        case taCenter:
            place.TextX = C((width - tw) / 2 + cell.TextShiftLeft);
            break;
        case taRight:
            place.TextX = C(width + cell.TextShiftLeft - tw);
            break;
        case taJustify:
            // Justified text starts at the cell's left edge, and TextShiftLeft plays no part.
            place.TextX = 0;
            break;
    }
    switch (cell.Layout) {
        case tlTop:
            place.TextY = cell.TextShiftTop;
            break;
        case tlCenter:
            place.TextY = C(cell.TextShiftTop + (height - fh) / 2);
            break;
        case tlBottom:
            place.TextY = C(cell.TextShiftTop + height - fh);
            break;
    }
    return place;
}

// ---------------------------------------------------------------------------------------------
// TZelGrid

// The published properties both list widgets open with, in their order.
template <class T>
TZelClassBuilder<T, TZelFocusedObject>& GridHead(TZelClassBuilder<T, TZelFocusedObject>&& Builder) {
    // The builder is a temporary in StaticClass, so the returned reference is valid only until the
    // end of that full expression. GridTail therefore has to finish the description within the
    // same statement.
    return Builder.Property("Position", &T::Position, &T::SetPosition)
        .Property("LinkedObjectName", &T::LinkedObjectName, &T::SetLinkedObjectName)
        .Property("CursorPicture", &T::CursorPicture)
        .Property("NotActiveCursorAlpha", &T::NotActiveCursorAlpha);
}

// The published properties both list widgets close with, in their order; then the description.
template <class T>
TZelClassInfo GridTail(TZelClassBuilder<T, TZelFocusedObject>& Builder) {
    // Naming the setters through T picks the widget's own version where it declares one, such as
    // SetAddCells or SetFixedRow.
    return Builder.Property("RowsHeight", &T::RowsHeight, &T::SetRowsHeight)
        .Property("BorderWidth", &T::BorderWidth)
        .Property("FixedRow", &T::FixedRow, &T::SetFixedRow)
        .Property("FixedFontName", &T::FixedFontName, &T::SetFixedFontName)
        .Property("FixedColor", &T::FixedColor)
        .Property("DivisorHeight", &T::DivisorHeight)
        .Property("RowMouseOverColor", &T::RowMouseOverColor)
        .Property("AddColumns", &T::AddColumns, &T::SetAddColumns)
        .Property("Columns", &T::ColumnsText, &T::SetColumns)
        .Property("AddCells", &T::AddCells, &T::SetAddCells)
        .Property("Cells", &T::GetCells, &T::SetCells)
        .Property("Delimiter", &T::Delimiter, &T::SetDelimiter)
        .Creatable()
        .Build();
}

const TZelClassInfo& TZelGrid::StaticClass() {
    // Built on the first call and shared afterwards, so the returned reference stays valid for
    // registration and later lookups.
    static const TZelClassInfo kInfo =
        GridTail(GridHead(TZelClassBuilder<TZelGrid, TZelFocusedObject>("TZelGrid")));
    return kInfo;
}

void RegisterGridClass(TZelClassReg& Registry) { Registry.RegisterClass(TZelGrid::StaticClass()); }

void TZelGrid::Assign(const TZelObject* Source) { TZelGridBase::Assign(Source); }

void TZelGrid::ForgetObject(const TZelObject* Dying) {
    TZelGridBase::ForgetObject(Dying);
    // The slider is not owned by the grid; dropping the pointer here keeps later moves from
    // reaching a destroyed object.
    if (LinkedSlider == Dying) LinkedSlider = nullptr;
}

void TZelGrid::SyncSliderMax() {
    if (LinkedSlider) LinkedSlider->Max = LastRow();
}

void TZelGrid::SetAddCells(const std::string& Value) {
    if (Value.empty()) return;
    struct TAfter {
        TZelGrid& Grid;
        bool Added;
        ~TAfter() {
            if (Added) Grid.SyncSliderMax();
            Grid.Invalidate();
        }
    };
    // The guard also runs when AppendCells throws. By then AppendCells has already updated
    // RowCount through its own guard, so the slider gets a limit that matches the cells held.
    TAfter after{*this, !ColumnList.empty()};
    AppendCells(Value);
}

void TZelGrid::SetFixedRow(bool Value) {
    FixedRow = Value;
    SyncSliderMax();
    // Position does not count the header, so the same list row gets a number one lower once a
    // header exists: row 3 is Position 3 without a header and Position 2 with one.
    if (FixedRow && TopRow < Position) Position -= 1;
}

void TZelGrid::SetLinkedObjectName(const std::string& Value) {
    LinkedObjectName = Value;
    TZelEngine* engine = GetEngine();
    // An object of another class keeps the name but is no scroll bar of this grid.
    auto* slider = engine ? dynamic_cast<TZelSlider*>(engine->GetObjectByName(Value)) : nullptr;
    // The link is set at both ends, so that the grid can move the slider and the slider knows
    // which grid it serves.
    if (slider) {
        slider->Max = RowCount - 1;
        LinkedSlider = slider;
        slider->Linked = this;
    }
    Invalidate();
}

// Selects a row and scrolls just far enough to show it. The script is queued even if the row stays
// the same, but the sound is passed along only on a real change.
void TZelGrid::SetPosition(std::int32_t Value) {
    if (RowsHeight <= 0) return;
    const std::int32_t old = Position;
    const std::int32_t n = VisibleCount(FixedRow);
    if (Value < Position) {
        if (TopRow > 0 && Value < TopRow) TopRow = Value;
        if (Position > TopRow) Position = Value;
    } else {
        // Puts the new row on the last visible line: with five rows visible and TopRow 0, Value 7
        // sets TopRow to 3, showing rows 3 to 7.
        if (std::int64_t{Value} >= std::int64_t{TopRow} + n) TopRow = C(std::int64_t{Value} - n + 1);
        Position = Value;
    }
    QueueScript(OnMouseDown, Position != old ? SoundMouseDown : std::string());
    Invalidate();
}

void TZelGrid::ClearRows() {
    if (FixedRow) {
        // A fixed header is made of the first ColumnCount cells and survives the clearing. The min
        // matters because resize would otherwise add blank cells when fewer than that are held.
        CellList.resize(std::min(CellList.size(), static_cast<std::size_t>(ColumnCount)));
        RowCount = 1;
    } else {
        CellList.clear();
        RowCount = 0;
    }
    TopRow = 0;
    Position = 0;
    if (LinkedSlider) LinkedSlider->Position = 0;
    Invalidate();
}

std::string TZelGrid::GetSelectedText() const {
    if (CellList.empty()) return {};
    // Gives the first column of the selected row. Position leaves the header out, so one row is
    // added for it: Position 2 with a header and three columns reads cell 9.
    return CellText((std::int64_t{Position} + (FixedRow ? 1 : 0)) * ColumnCount);
}

void TZelGrid::AfterMove() {
    if (LinkedSlider) LinkedSlider->SetPosition(Position);
    Invalidate();
}

void TZelGrid::MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                         std::int32_t Y) {
    TZelFocusedObject::MouseDown(Sender, Button, Shift, X, Y);
    if (Button != mbLeft || !HitTest(X, Y) || RowsHeight <= 0) return;
    const std::int32_t n = VisibleCount(FixedRow);
    std::int64_t top = std::int64_t{ScreenY} + BorderWidth;
    if (FixedRow) top += std::int64_t{RowsHeight} + DivisorHeight;
    // The row under the pointer is the whole number of row heights below top, plus the scroll.
    // With top 110, RowsHeight 20, TopRow 3 and Y 155, that is 2 + 3, so row 5. A click outside
    // the rows leaves Position alone.
    if (top < Y && Y < top + std::int64_t{n} * RowsHeight) Position = C((Y - top) / RowsHeight + TopRow);
    AfterMove();
    const std::int64_t band = std::int64_t{ScreenY} + BorderWidth + DivisorHeight;
    if ((Shift & ssDouble) && band < Y && Y < band + std::int64_t{n} * RowsHeight) QueueWithSound(OnDblClick);
}

void TZelGrid::MouseMove(TZelObject*, TShiftState, std::int32_t X, std::int32_t Y) {
    // -1 stands for no row under the mouse, and it stays that way over the header, the borders and
    // the outside.
    HoverRow = -1;
    if (!HitTest(X, Y)) {
        // One last repaint when the mouse leaves takes the highlight away; further moves outside
        // cost nothing.
        if (MouseInside) Invalidate();
        MouseInside = false;
        return;
    }
    if (RowsHeight <= 0) return;
    const std::int64_t c = Capacity(FixedRow);
    std::int64_t top = std::int64_t{ScreenY} + BorderWidth;
    if (FixedRow) {
        const std::int64_t band = top + RowsHeight + DivisorHeight;
        // The result is a screen slot, as PlaceCell expects, with the header as slot 0. With
        // RowsHeight 20 and DivisorHeight 4, a point 29 pixels below top gives 25 / 20, so slot 1,
        // the first data row.
        if (band < Y && Y < band + c * RowsHeight) HoverRow = C((Y - top - DivisorHeight) / RowsHeight);
    } else if (top < Y && Y < top + c * RowsHeight) {
        HoverRow = C((Y - top) / RowsHeight);
    }
    Invalidate();
    MouseInside = true;
}

void TZelGrid::MouseWheel(TZelObject*, TShiftState, std::int32_t WheelDelta, TPoint, bool&) {
    if (Focused) {
        const std::int32_t n = VisibleCount(FixedRow);
        if (WheelDelta < 0) {
            // The view has to move before the cursor. With five rows visible, TopRow 2 and
            // Position 6, TopRow first becomes 3, and only then does the next test let Position go
            // to 7.
            if (Position < LastRow() && std::int64_t{TopRow} + n == std::int64_t{Position} + 1) TopRow += 1;
            if (std::int64_t{Position} - TopRow < n - 1) Position += 1;
        } else {
            // Scrolling up needs the same order: lowering TopRow first is what lets Position pass
            // the next test and follow it.
            if (TopRow > 0 && Position == TopRow) TopRow -= 1;
            if (Position > TopRow) Position -= 1;
        }
        QueueWithSound(OnMouseDown);
    }
    AfterMove();
}

void TZelGrid::KeyDown(TZelObject*, std::uint16_t& Key, TShiftState) {
    if (!Focused) return;
    const std::int32_t n = VisibleCount(FixedRow);
    const std::int32_t rows = RowCount;
    switch (Key) {
        case kPageUp:
            if (TopRow == 0) Position = 0;
            // A page is one row less than the visible count, so one row stays in view as a
            // landmark. Without a header, five visible rows and TopRow 10 lead to TopRow 6. Nearer
            // the top the view goes to 0, and Position moves by the same distance to keep its
            // place on screen.
            if (FixedRow ? TopRow - n - 1 > 0 : TopRow - n + 1 > 0) {
                TopRow -= n - 1;
                Position -= n - 1;
            } else {
                Position -= TopRow;
                TopRow = 0;
            }
            break;
        case kPageDown:
            if (!FixedRow) {
                // With 20 rows and five visible, the last TopRow is 15. Already there, the cursor
                // jumps to row 19; below TopRow 11 a full step of four fits; otherwise the view
                // stops at 15 and the cursor shifts equally.
                if (rows - n == TopRow) Position = rows - 1;
                if (rows - 2 * n + 1 > TopRow) {
                    TopRow += n - 1;
                    Position += n - 1;
                } else {
                    Position += rows - n - TopRow;
                    TopRow = rows - n;
                }
            } else {
                // The header uses up one of the rows, so both limits are one lower than without
                // it: for 20 rows and five visible, the last TopRow is 14 and the last Position
                // 18.
                if (rows - n - 1 <= TopRow) Position = rows - 2;
                if (rows - 2 * n + 1 > TopRow) {
                    TopRow += n - 1;
                    Position += n - 1;
                } else if (rows == n) {
                    Position += rows - n - TopRow;
                    TopRow = rows - n;
                } else {
                    Position += rows - n - TopRow - 1;
                    TopRow = rows - n - 1;
                }
            }
            break;
        case kEnd:
            TopRow = rows > n ? rows - n - (FixedRow ? 1 : 0) : 0;
            Position = LastRow();
            break;
        case kHome:
            TopRow = 0;
            Position = 0;
            break;
        case kUp:
            if (TopRow > 0 && Position == TopRow) TopRow -= 1;
            if (Position > TopRow) Position -= 1;
            break;
        case kDown:
            if (Position < LastRow() && TopRow + n - 1 == Position) TopRow += 1;
            if (Position - TopRow < n - 1) Position += 1;
            break;
        default:
            // Other keys leave here, before the sound, the script and the slider update.
            return;
    }
    QueueWithSound(OnMouseDown);
    AfterMove();
}

void TZelGrid::Draw(const std::string& Target) {
    TZelGridBase::Draw(Target);
    // The cursor picture is painted first, so cell pictures and text lie on top of it.
    if (!DrawCursor(Position - TopRow, Target)) return;
    ForShownCells(TopRow, [&](std::int32_t, std::int32_t I) {
        const TCellPlace place = PlaceCell(I, TopRow, HoverRow);
        if (!place.Font) return;
        const TCell& cell = CellList[static_cast<std::size_t>(I)];
        DrawCellPicture(cell, place, Target);
        place.Font->DrawText(C(std::int64_t{place.X} + place.TextX), C(std::int64_t{place.Y} + place.TextY),
                             place.Color, 255, cell.Text, Target, 0, 255, 0);
    });
}

// ---------------------------------------------------------------------------------------------
// TZelGridPlus

const TZelClassInfo& TZelGridPlus::StaticClass() {
    using T = TZelGridPlus;
    // The cursor properties go between the shared head and tail, which sets their place in the
    // published order.
    static const TZelClassInfo kInfo =
        GridTail(GridHead(TZelClassBuilder<T, TZelFocusedObject>("TZelGridPlus"))
                     .Property("Cursor", &T::Cursor)
                     .Property("CursorHeight", &T::CursorHeight, &T::SetCursorHeight)
                     .Property("CursorColor", &T::CursorColor)
                     .Property("CursorAlpha", &T::CursorAlpha)
                     .Property("CursorTextColor", &T::CursorTextColor));
    return kInfo;
}

void RegisterGridPlusClass(TZelClassReg& Registry) { Registry.RegisterClass(TZelGridPlus::StaticClass()); }

void TZelGridPlus::Assign(const TZelObject* Source) { TZelGridBase::Assign(Source); }

void TZelGridPlus::ForgetObject(const TZelObject* Dying) {
    TZelGridBase::ForgetObject(Dying);
    if (LinkedSlider == Dying) LinkedSlider = nullptr;
}

void TZelGridPlus::Follow() {
    if (LinkedSlider) LinkedSlider->FollowScroll(Position);
}

// Keeps the last page full: with 30 rows and room for 10, Value 25 becomes 20. The lower limit is
// applied last, so a list shorter than the view ends at 0 and not at a negative row. The slider is
// not told; SetPosition adds that step.
void TZelGridPlus::ScrollTo(std::int32_t Value) {
    const std::int64_t m =
        RowsHeight > 0 ? (std::int64_t{Height} - 2 * std::int64_t{BorderWidth}) / RowsHeight : 0;
    std::int64_t p = Value;
    if (p > RowCount - m) p = RowCount - m;
    Position = C(std::max<std::int64_t>(p, 0));
}

void TZelGridPlus::SetPosition(std::int32_t Value) {
    ScrollTo(Value);
    Follow();
}

void TZelGridPlus::SetCursorHeight(std::int32_t Value) {
    CursorHeight = Value;
    // The cursor bar may not be taller than a row, but a RowsHeight of 0 counts as not set yet and
    // imposes no limit.
    if (RowsHeight != 0 && RowsHeight < CursorHeight) CursorHeight = RowsHeight;
    if (CursorHeight < 0) CursorHeight = 0;
}

void TZelGridPlus::SetFixedRow(bool Value) {
    FixedRow = Value;
    // One row fewer than AddCells and the bar's own link give the bar: the header is counted out
    // here but not there.
    if (LinkedSlider) LinkedSlider->Max = FixedRow ? RowCount - 2 : RowCount - 1;
}

void TZelGridPlus::SetAddCells(const std::string& Value) {
    if (Value.empty()) return;
    struct TAfter {
        TZelGridPlus& Grid;
        bool Added;
        ~TAfter() {
            if (Added) {
                if (Grid.LinkedSlider) Grid.LinkedSlider->SetMax(Grid.SliderRows());
                // Each append scrolls back to the first row, with or without a slider. SelectedRow
                // is not touched.
                Grid.Position = 0;
            }
            Grid.Invalidate();
        }
    };
    TAfter after{*this, !ColumnList.empty()};
    AppendCells(Value);
}

void TZelGridPlus::SetLinkedObjectName(const std::string& Value) {
    LinkedObjectName = Value;
    TZelEngine* engine = GetEngine();
    // An object of another class keeps the name but is no scroll bar of this grid.
    if (auto* slider = engine ? dynamic_cast<TZelSliderPlus*>(engine->GetObjectByName(Value)) : nullptr) {
        slider->Max = SliderRows();
        LinkedSlider = slider;
        slider->Linked = this;
        // VisibleRows may still be 0 if the grid has not been laid out; Realign then hands over
        // the page size later.
        if (VisibleRows > 0) slider->SetPageSize(VisibleRows);
    }
    Invalidate();
}

void TZelGridPlus::Realign() {
    TZelGridBase::Realign();
    if (RowsHeight <= 0) return;
    // Takes the rows that fit between the borders, but no more than are held. Draw sets
    // VisibleRows again, that time allowing for a header.
    VisibleRows = C(std::min<std::int64_t>(
        (std::int64_t{Height} - 2 * std::int64_t{BorderWidth}) / RowsHeight, RowCount));
    if (!LinkedObjectName.empty() && LinkedSlider) LinkedSlider->SetPageSize(VisibleRows);
}

void TZelGridPlus::MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                             std::int32_t Y) {
    TZelFocusedObject::MouseDown(Sender, Button, Shift, X, Y);
    if (Button != mbLeft || !HitTest(X, Y) || RowsHeight <= 0) return;
    const std::int64_t n = VisibleCount(FixedRow);
    const std::int64_t top = std::int64_t{ScreenY} + BorderWidth;
    // Without a header, the clicked line plus the scroll gives the row: 45 pixels below top with
    // RowsHeight 20 and Position 3 selects row 5. The view itself does not move.
    if (!FixedRow && top < Y && Y < top + n * RowsHeight) SelectedRow = C((Y - top) / RowsHeight + Position);
    const std::int64_t band = top + DivisorHeight;
    if ((Shift & ssDouble) && band < Y && Y < band + n * RowsHeight) QueueWithSound(OnDblClick);
}

void TZelGridPlus::MouseWheel(TZelObject*, TShiftState, std::int32_t WheelDelta, TPoint, bool&) {
    if (Focused) {
        if (WheelDelta >= 0)
            Position = std::max(Position - 1, 0);
        else if (!FixedRow)
            Position = std::min(Position + 1, RowCount - VisibleCount(false));
        if (LinkedSlider && LinkedSlider->Visible) Follow();
        QueueWithSound(OnMouseDown);
    }
    Invalidate();
}

void TZelGridPlus::KeyDown(TZelObject*, std::uint16_t& Key, TShiftState) {
    if (!Focused) return;
    const std::int32_t n = VisibleCount(FixedRow);
    const std::int32_t rows = RowCount;
    // These are references to the fields, so each assignment below changes the grid at once. With
    // Cursor off, the keys only scroll; with it on, they move the selection and the view follows.
    std::int32_t& selected = SelectedRow;
    std::int32_t& position = Position;
    switch (Key) {
        case kPageUp:
            if (!Cursor) {
                position = std::max(position - n + 1, 0);
                break;
            }
            {
                const std::int32_t s2 = std::max(selected - n + 1, 0);
                if (selected < position) {
                    selected = s2;
                    position = selected;
                } else {
                    // A selection below the view first pulls the view to itself, while one inside
                    // it pages from the current position. With n 5 and position 10, selected 12
                    // gives 8 and position 6; selected 20 gives 16 and position 12, showing rows
                    // 12 to 16.
                    const std::int32_t base = selected >= position + n ? s2 : position;
                    selected = s2;
                    position = std::max(base - n + 1, 0);
                }
            }
            break;
        case kPageDown:
            if (Cursor) {
                const std::int32_t s2 = std::min(selected + n - 1, rows - 1);
                // The wheel can leave the selection outside the view, so three cases are needed.
                // With n 5 and position 10, selected 3 becomes 7 at the top line, 20 becomes 24 at
                // the bottom line, and 12 becomes 16 with position 14.
                if (selected < position) {
                    selected = s2;
                    position = selected;
                } else if (selected >= position + n) {
                    selected = s2;
                    position = selected - n + 1;
                } else {
                    selected = s2;
                    position += n - 1;
                }
            } else {
                position += n - 1;
            }
            // Applies to all the cases above, so that the last page stays full. It cannot go
            // negative, because n is at most rows.
            position = std::min(position, rows - n);
            break;
        case kEnd:
            position = rows > n ? rows - n : 0;
            if (Cursor) selected = rows - 1;
            break;
        case kHome:
            position = 0;
            if (Cursor) selected = 0;
            break;
        case kUp:
            if (!Cursor) {
                position = std::max(position - 1, 0);
                break;
            }
            selected = std::max(selected - 1, 0);
            // These two lines bring the view back to a selection that lies above or below it: with
            // n 5 and position 10, moving from 10 to 9 sets position 9, and moving from 20 to 19
            // sets it to 15.
            if (selected < position) position = selected;
            if (selected >= position + n - 1) position = selected - n + 1;
            break;
        case kDown:
            if (!Cursor) {
                position = std::min(position + 1, rows - n);
                break;
            }
            selected = std::min(selected + 1, rows - 1);
            // Scrolls just enough to keep the selection on the bottom line: with n 5 and position
            // 10, moving from row 14 to 15 sets position 11. The next line handles a selection
            // above the view.
            if (selected > position + n - 1) position = std::min(selected - n + 1, rows - n);
            if (selected < position) position = std::min(selected, rows - n);
            break;
        default:
            return;
    }
    QueueWithSound(OnMouseDown);
    Follow();
    Invalidate();
}

void TZelGridPlus::Draw(const std::string& Target) {
    TZelGridBase::Draw(Target);
    // The cursor picture stands for the selected row even while it is scrolled out of view.
    if (!DrawCursor(SelectedRow - Position, Target)) return;
    VisibleRows = VisibleCount(FixedRow);
    // Needs no null check, because DrawCursor gives true only when there is a graphic.
    IZelGraphic* graphic = Graphic();
    ForShownCells(Position, [&](std::int32_t Row, std::int32_t I) {
        DrawnRow = Row;
        // This grid tracks no row under the mouse, so it passes -1 for the hover slot.
        const TCellPlace place = PlaceCell(I, Position, -1);
        if (!place.Font) return;
        const TCell& cell = CellList[static_cast<std::size_t>(I)];
        const std::int32_t x = place.X, y = place.Y, width = place.W, height = place.H;
        std::uint32_t colour = place.Color;
        std::int32_t limit = 0;
        if (Cursor) {
            // The bar is centred in the row: a row 20 high with CursorHeight 12 starts it 4 pixels
            // down. It is drawn cell by cell, each piece as wide as its column.
            const std::int32_t t = C(y + (std::int64_t{height} - CursorHeight) / 2);
            if (DrawnRow == SelectedRow) {
                graphic->DrawRect({x, t, C(std::int64_t{x} + width), C(std::int64_t{t} + CursorHeight)}, true,
                                  Target, static_cast<std::uint32_t>(CursorColor), CursorAlpha);
                colour = static_cast<std::uint32_t>(CursorTextColor);
            }
        } else {
            // Cell backgrounds are painted only with Cursor off. The rectangle has to come before
            // the picture and text below, or it would cover them.
            graphic->DrawRect({x, y, C(std::int64_t{x} + width), C(std::int64_t{y} + height)}, true, Target,
                              static_cast<std::uint32_t>(cell.CellColor),
                              static_cast<std::uint8_t>(cell.CellAlpha));
            limit = width;
        }
        DrawCellPicture(cell, place, Target);
        place.Font->DrawText(C(std::int64_t{x} + place.TextX), C(std::int64_t{y} + place.TextY), colour, 255,
                             cell.Text, Target, limit, 255, 0);
    });
}

}  // namespace zel
