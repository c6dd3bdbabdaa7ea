// The level editor's window. For now its panel's rectangle, read once while the game loads: clicks
// inside the panel will belong to the panel's widgets.
#include <cstdint>

#include "core/ZelGuard.h"
#include "core/ZelText.h"
#include "game/shell/ZelGameEngine.h"

namespace zel {

namespace {

constexpr std::string_view kEditorPanel = "WEditor_TFPanel";

}  // namespace

void TZelGameEngine::InitGameParams() {
    Guarded(
        [&] {
            IHostWidgets& widgets = Host.Widgets();
            // A panel that is not there reads as no text, which is not a number.
            const std::int32_t top = StrToInt(widgets.Get(kEditorPanel, "Top").ToText());
            const std::int32_t height = StrToInt(widgets.Get(kEditorPanel, "Height").ToText());
            const std::int32_t left = StrToInt(widgets.Get(kEditorPanel, "Left").ToText());
            const std::int32_t width = StrToInt(widgets.Get(kEditorPanel, "Width").ToText());
            // The far sides wrap around as 32-bit sums do.
            EditorPanelRect = TRect{left, top, static_cast<std::int32_t>(std::int64_t{left} + width),
                                    static_cast<std::int32_t>(std::int64_t{top} + height)};
        },
        [] { return std::string("TZelGameEngine.InitGameParams"); });
}

}  // namespace zel
