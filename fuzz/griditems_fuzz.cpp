// Writes arbitrary bytes as the item text of a grid's columns and cells, then draws it and moves
// through it. Nothing may crash; a refused value is a conversion error only; the counted rows are
// the full rows of the cells held; the items written never outnumber the ";"-ended pieces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ZelBaseClasses.h"
#include "core/ZelGuard.h"
#include "ui/ZelGrid.h"

namespace {

void Write(void (zel::TZelGrid::*Setter)(const std::string&), zel::TZelGrid& Grid, const std::string& Text) {
    try {
        (Grid.*Setter)(Text);
    } catch (const zel::EZelError&) {
        // A malformed number or Boolean is refused; what came before it stays.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t split = text.find('\n');
    const std::string columns =
        split == std::string::npos ? std::string("Width=\"10\";Width=\"20\";") : text.substr(0, split);
    const std::string cells = split == std::string::npos ? text : text.substr(split + 1);

    zel::TZelGrid grid;
    grid.SetHeight(60);
    grid.SetRowsHeight(10);
    grid.SetDelimiter(" ,");
    Write(&zel::TZelGrid::SetAddColumns, grid, columns);
    Write(&zel::TZelGrid::SetColumns, grid, columns);
    const std::size_t before = grid.CellList.size();
    Write(&zel::TZelGrid::SetAddCells, grid, cells);
    Write(&zel::TZelGrid::SetCells, grid, cells);
    if (grid.CellList.size() - before > zel::SplitGridItems(cells).size()) std::abort();
    if (grid.ColumnCount != static_cast<std::int32_t>(grid.ColumnList.size())) std::abort();
    if (grid.ColumnCount > 0 &&
        grid.RowCount != static_cast<std::int32_t>(grid.CellList.size() / grid.ColumnList.size()))
        std::abort();
    grid.Focused = true;
    for (std::uint16_t key : {35, 34, 33, 40, 38, 36}) grid.KeyDown(&grid, key, 0);
    grid.Draw("");
    (void)grid.GetSelectedText();
    grid.ClearRows();
    return 0;
}
