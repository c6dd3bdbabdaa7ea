#pragma once
// A label whose caption is markup: words with inline colours, paragraph alignment, line breaks
// and gaps, simple tables with tab stops, and links that become small inner labels running a
// script when pressed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ZelLabel.h"

namespace zel {

class TZelRichLabel : public TZelLabel {
public:
    TZelRichLabel() = default;
    ~TZelRichLabel() override;
    TZelRichLabel(const TZelRichLabel&) = delete;
    TZelRichLabel& operator=(const TZelRichLabel&) = delete;

    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    void Assign(const TZelObject* Source) override;
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y) override;
    void MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
    void Draw(const std::string& Target) override;
    // Lays the markup out into RichBlocks and Links. A tag number that is not a number throws
    // EZelError; the words built up to there stay.
    void BuildTextBlocks() override;
    void SetAlpha(std::uint8_t Value) override;
    // CR LF pairs and TABs become blanks; then the layout.
    void SetCaption(const std::string& Value) override;

    void SetLinkMouseOverColor(std::int32_t Value);
    // The vertical offset of the words by Layout.
    std::int32_t LayoutOffset() const;
    // The colour a word is drawn in by the label's state.
    std::int32_t WordColour(const TTextBlock& Word) const;

    // The words in text order; a link's word has no text and holds its link's index in Color.
    TTextBlocks RichBlocks;
    std::vector<std::unique_ptr<TZelLabel>> Links;
    std::int32_t LinkColor = 0;
    std::int32_t LinkMouseOverColor = 0;

private:
    // Frees the link widgets, telling the engine each is leaving.
    void FreeLinks();
};

// Registers TZelRichLabel.
void RegisterRichLabelClass(TZelClassReg& Registry);

}  // namespace zel
