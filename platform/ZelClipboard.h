#pragma once
// The system clipboard's plain text, as the text widgets copy, cut and paste it: UTF-16 text in
// and out. A clipboard that cannot be opened (busy, or no window system) answers False and
// nothing is copied or pasted.
#include <string>
#include <string_view>

namespace zel {

class IZelClipboard {
public:
    virtual ~IZelClipboard() = default;
    // The clipboard's text; False when the clipboard is busy or holds no text (Text is then empty).
    virtual bool GetText(std::u16string& Text) = 0;
    // Replaces the clipboard's content with Text; False when the clipboard is busy.
    virtual bool SetText(std::u16string_view Text) = 0;
};

// The headless clipboard: the text is kept in memory. While Busy is set every call fails.
class TMemoryClipboard final : public IZelClipboard {
public:
    bool GetText(std::u16string& Text) override;
    bool SetText(std::u16string_view Text) override;

    std::u16string Held;
    // Whether any text was placed (an empty text placed counts).
    bool HasText = false;
    bool Busy = false;
};

// The window system's clipboard over SDL2 (UTF-8 there). It needs SDL's video subsystem, which
// the main window starts; before that every call fails.
class TSDLClipboard final : public IZelClipboard {
public:
    bool GetText(std::u16string& Text) override;
    bool SetText(std::u16string_view Text) override;
};

}  // namespace zel
