#pragma once
// Test support for the text widgets: the in-memory clipboard as the host's clipboard, the test font
// drawing through the recording graphic, with "%" (8 pixels), "." (2) and "*" (6) described besides
// its letters and digits (so "#" and most other punctuation stay absent), and a visible form "F" at
// (0, 0) to put widgets on.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ZelClipboard.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelEdit.h"
#include "ui/ZelMemo.h"

namespace zel::testing {

using TPropWrites = std::vector<std::pair<std::string, std::string>>;

class TextInputFixture : public UiFixture {
protected:
    static constexpr std::uint16_t kBack = 8, kTab = 9, kEnter = 13, kEnd = 35, kHome = 36, kLeft = 37,
                                   kUp = 38, kRight = 39, kDown = 40, kDelete = 46;
    static constexpr char16_t kCtrlA = 1, kCtrlC = 3, kCtrlV = 22, kCtrlX = 24;

    TextInputFixture() {
        host_.SetClipboard(&clipboard_);
        TZelFont& font = *host_.Fonts.GetFontByName(kTestFontName);
        AddTestChar(font, u'%', 8);
        AddTestChar(font, u'.', 2);
        AddTestChar(font, u'*', 6);
        AddForm();
    }

    // Frees every widget and puts a fresh form "F" in place, for the next case of a table.
    void Reset() {
        host_.Clear();
        AddForm();
    }
    void AddForm() {
        form_ = host_.Add<TZelForm>("F", "TZelForm");
        form_->SetWidth(800);
        form_->SetHeight(600);
        form_->SetVisible(true);
    }

    // A widget of ClassName on the form, with Props written by name in order after a font, a
    // visible 100 x 24 area at (10, 20) and, for edits, room for 20 characters and 200 pixels.
    template <class T>
    T& Make(const std::string& Name, const std::string& ClassName, const TPropWrites& Props = {}) {
        T* made = host_.Add<T>(Name, ClassName, "F");
        TPropWrites writes{
            {"FontName", kTestFontName}, {"Left", "10"}, {"Top", "20"}, {"Width", "100"}, {"Height", "24"},
            {"Visible", "True"}};
        if (ClassName == "TZelEdit") writes.insert(writes.end(), {{"MaxLength", "20"}, {"MaxWidth", "200"}});
        writes.insert(writes.end(), Props.begin(), Props.end());
        host_.Link();
        for (const auto& [prop, value] : writes)
            EXPECT_TRUE(host_.SetObjectProperty(Name, prop, value)) << prop << "=" << value;
        return *made;
    }
    TZelEdit& MakeEdit(const TPropWrites& Props = {}) { return Make<TZelEdit>("E", "TZelEdit", Props); }
    TZelMemo& MakeMemo(const TPropWrites& Props = {}) { return Make<TZelMemo>("M", "TZelMemo", Props); }

    static void Type(TZelInterfaceObject& Widget, std::u16string_view Chars) {
        for (char16_t c : Chars) Widget.KeyPress(nullptr, c);
    }
    static void TypeChar(TZelInterfaceObject& Widget, char16_t Char) { Widget.KeyPress(nullptr, Char); }
    static void Press(TZelInterfaceObject& Widget, std::uint16_t Key, TShiftState Shift = 0) {
        Widget.KeyDown(nullptr, Key, Shift);
    }
    // Focuses the widget (which selects everything) and puts the caret at the end, unselected.
    static void FocusAtEnd(TZelInterfaceObject& Widget) {
        dynamic_cast<TZelFocusedObject&>(Widget).SetFocused(true);
        Press(Widget, kEnd, ssCtrl);
    }

    // The texts of the glyph runs drawn so far, one per run, read back from the glyphs' places on
    // the sheet ("?" for the description that stands for absent characters); then forgets them.
    std::vector<std::u16string> TakeDrawnTexts() {
        const TZelFont& font = *host_.Fonts.GetFontByName(kTestFontName);
        std::vector<std::u16string> texts;
        for (const TGlyphRun& run : Graphic().Runs) {
            std::u16string text;
            for (const TRect& r : run.Rects)
                for (const TCharDesc& d : font.CharDescs())
                    if (d.X == r.Left) {
                        text += static_cast<char16_t>(d.Code);
                        break;
                    }
            texts.push_back(text);
        }
        Graphic().Runs.clear();
        return texts;
    }

    TMemoryClipboard clipboard_;
    TZelForm* form_ = nullptr;
};

}  // namespace zel::testing
