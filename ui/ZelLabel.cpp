/*
 * Shows a caption as wrapped, aligned lines over an optional picture and acts as a button whose
 * scripts run on hover, press, release or a hot key. BuildTextBlocks cuts the caption into lines,
 * ArrangeTextBlocks places them relative to the label, and Draw adds the screen position, so a
 * change of wrapping needs both steps in that order and a change of placement just the second.
 * Both steps need font_, found by name through the host. Labels also feed one another: a new
 * caption makes the labels in Destinations rebuild theirs from FormatCaption. The mouse methods
 * set Hover and Pressed, from which Draw picks picture, colour and text shift.
 */
#include "ui/ZelLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelText.h"
#include "render/ZelFont.h"
#include "render/ZelFontEngine.h"
#include "ui/ZelForm.h"

namespace zel {

namespace {

std::int32_t Nearest(double V) { return RoundToInt32(V); }

// Coordinates are summed in 64 bits and narrowed here, so adding two 32-bit values, such as a
// screen position and a shift, cannot overflow on the way.
std::int32_t Clamped(std::int64_t V) { return ClampToInt32(V); }

// A blank in the last position is not counted, because widening it would move no other character:
// "a b " gives 1. DrawJustifiedLine divides the spare width by this count.
std::int32_t CountBlanks(std::u16string_view Text) {
    std::int32_t n = 0;
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (Text[i] == u' ' && i + 1 < Text.size()) ++n;
    return n;
}

}  // namespace

// The font name is stored without a lookup; a later setter or Realign resolves it through the
// host.
TZelLabel::TZelLabel() : FontName("ZelUnicode") {
    Width = 200;
    Height = 30;
}

const TZelClassInfo& TZelLabel::StaticClass() {
    using T = TZelLabel;
    // Built once, on the first call. A property listed without a setter is written straight to its
    // field, so the write starts no layout and no Invalidate; drawing picks up such values, Color
    // for instance, the next time it runs.
    static const TZelClassInfo kInfo =
        TZelClassBuilder<T, TZelInterfaceObject>("TZelLabel")
            .Property("MouseOverPicture", &T::MouseOverPicture, &T::SetMouseOverPicture)
            .Property("MouseDownPicture", &T::MouseDownPicture)
            .Property("SourcesList", &T::SourcesList, &T::SetSourceName)
            .Property("FontName", &T::FontName, &T::SetFontName)
            .Property("Caption", &T::GetCaption, &T::SetCaption)
            .Property("FormatCaption", &T::GetFormatCaption, &T::SetFormatCaption)
            .Property("Alpha", &T::Alpha, &T::SetAlpha)
            .Property("Color", &T::Color)
            .Property("MouseOverColor", &T::MouseOverColor)
            .Property("ColorPower", &T::ColorPower)
            .Property("Alignment", &T::Alignment, &T::SetAlignment, kTextAlignmentNames)
            .Property("Layout", &T::Layout, &T::SetLayout, kTextLayoutNames)
            .Property("TextShiftLeft", &T::TextShiftLeft, &T::SetTextShiftLeft)
            .Property("TextShiftTop", &T::TextShiftTop, &T::SetTextShiftTop)
            .Property("LineSpace", &T::LineSpace, &T::SetLineSpace)
            .Property("LetterSpace", &T::LetterSpace, &T::SetLetterSpace)
            .Property("TextDownShiftLeft", &T::TextDownShiftLeft)
            .Property("TextDownShiftTop", &T::TextDownShiftTop)
            .Property("CharShiftAngle", &T::CharShiftAngle, &T::SetCharShiftAngle)
            .Property("Floating", &T::Floating, &T::SetFloating)
            .Property("Enabled", &T::Enabled)
            .Property("DisabledColor", &T::DisabledColor)
            .Property("DisabledPicture", &T::DisabledPicture)
            .Property("Delimiter", &T::Delimiter, &T::SetDelimiter)
            .Property("Hint", &T::GetHint, &T::SetHint)
            .Property("Shadow", &T::Shadow)
            .Property("ShadowColor", &T::ShadowColor)
            .Property("ShadowAlpha", &T::ShadowAlpha)
            .Property("ShadowShiftX", &T::ShadowShiftX)
            .Property("ShadowShiftY", &T::ShadowShiftY)
            .Property("ClickableArea", &T::GetClickableArea, &T::SetClickableArea)
            .Creatable()
            .Build();
    return kInfo;
}

void RegisterLabelClass(TZelClassReg& Registry) { Registry.RegisterClass(TZelLabel::StaticClass()); }

// ---------------------------------------------------------------------------------------------
// Copying and lists

void TZelLabel::Assign(const TZelObject* Source) {
    TZelInterfaceObject::Assign(Source);
    const auto* s = dynamic_cast<const TZelLabel*>(Source);
    // A source that is not a label contributes just the base part copied above.
    if (!s) return;
    Pressed = s->Pressed;
    Hover = s->Hover;
    MouseOverPicture = s->MouseOverPicture;
    MouseDownPicture = s->MouseDownPicture;
    Enabled = s->Enabled;
    SetFontName(s->FontName);
    Alpha = s->Alpha;
    Color = s->Color;
    MouseOverColor = s->MouseOverColor;
    Alignment = s->Alignment;
    Layout = s->Layout;
    TextShiftLeft = s->TextShiftLeft;
    TextShiftTop = s->TextShiftTop;
    LineSpace = s->LineSpace;
    TextDownShiftLeft = s->TextDownShiftLeft;
    TextDownShiftTop = s->TextDownShiftTop;
    // Comes last so that its layout sees the font, alignment and shifts copied before it. It
    // passes on the shown text, so RawCaption here receives the digits as the source displays
    // them.
    SetCaption(Utf16ToUtf8(s->ShownCaption));
}

std::string TZelLabel::GetPicturesList() const {
    std::string text;
    auto add = [&](const std::string& Name) {
        if (Name.empty()) return;
        if (!text.empty()) text += "\r\n";
        text += Name;
    };
    add(Picture);
    add(MouseOverPicture);
    add(MouseDownPicture);
    add(DisabledPicture);
    // The font has a picture of its own that belongs in the list; it is left out as long as font_
    // is unresolved.
    if (font_) add(font_->Picture);
    return text;
}

std::string TZelLabel::GetFontsList() const { return FontName; }

void TZelLabel::ForgetObject(const TZelObject* Dying) {
    TZelInterfaceObject::ForgetObject(Dying);
    // Both lists hold bare pointers, so a label that goes away must leave them, or Update and
    // UpdateDestination would follow a dead pointer. The text in SourcesList keeps its name.
    std::erase(Sources, Dying);
    std::erase(Destinations, Dying);
}

// ---------------------------------------------------------------------------------------------
// Setters

void TZelLabel::LookUpFont() {
    // Leaves font_ null when there is no host or no font engine. BuildTextBlocks and
    // ArrangeTextBlocks then try again on their next call.
    IZelInterfaceHost* host = Host();
    TZelFontEngine* fonts = host ? host->FontEngine() : nullptr;
    font_ = fonts ? fonts->GetFontByName(FontName) : nullptr;
}

void TZelLabel::SetCaption(const std::string& Value) {
    ShownCaption = Utf8ToUtf16(Value);
    RawCaption = ShownCaption;
    // Without a positive size there is no room to wrap into; the text is kept, and SetWidth or
    // Realign lays it out later.
    if (Width > 0 && Height > 0) {
        BuildTextBlocks();
        ArrangeTextBlocks();
        Invalidate();
        // Must follow the assignment of RawCaption, whose digits it groups; with a delimiter set,
        // the text is laid out a second time in its grouped form.
        ApplyDelimiter();
    }
    // Last, because the destinations copy ShownCaption and should receive it with its digits
    // already grouped.
    if (!Destinations.empty()) UpdateDestination();
}

std::string TZelLabel::GetCaption() const {
    // With a delimiter the text as written is returned, so reading the caption and writing it back
    // does not turn separators into part of it.
    return Utf16ToUtf8(Delimiter.empty() ? ShownCaption : RawCaption);
}

void TZelLabel::SetFontName(const std::string& Value) {
    FontName = Value;
    LookUpFont();
    if (Width > 0 && Height > 0) {
        BuildTextBlocks();
        ArrangeTextBlocks();
    }
}

void TZelLabel::SetWidth(std::int32_t Value) {
    TZelInterfaceObject::SetWidth(Value);
    BuildTextBlocks();
    ArrangeTextBlocks();
    Invalidate();
}

void TZelLabel::SetPicture(const std::string& Value) {
    TZelInterfaceObject::SetPicture(Value);
    if (Width > 0 && Height > 0) {
        BuildTextBlocks();
        ArrangeTextBlocks();
        Invalidate();
    }
}

void TZelLabel::SetMouseOverPicture(const std::string& Value) {
    MouseOverPicture = Value;
    // An empty name leaves the hover offset alone, since there is no picture to measure.
    if (Value.empty()) return;
    std::int32_t pw = 0, ph = 0;
    if (IZelGraphic* graphic = Graphic()) graphic->GetPictureSize(Value, pw, ph);
    PictureOffsetFor(pw, ph, OverPictureX, OverPictureY);
}

void TZelLabel::UpdatePicturePosition() {
    // The first picture named, in this order, is measured for all states of the label.
    const std::string& reference = !Picture.empty()            ? Picture
                                   : !MouseOverPicture.empty() ? MouseOverPicture
                                                               : MouseDownPicture;
    if (reference.empty()) return;
    std::int32_t pw = 0, ph = 0;
    if (IZelGraphic* graphic = Graphic()) graphic->GetPictureSize(reference, pw, ph);
    PictureOffsetFor(pw, ph, PictureOffsetX, PictureOffsetY);
    // The hover picture shares the offset of the reference picture, so the image does not jump
    // when the pointer enters. This replaces an offset SetMouseOverPicture worked out from the
    // hover picture's own size.
    OverPictureX = PictureOffsetX;
    OverPictureY = PictureOffsetY;
}

void TZelLabel::SetAlignment(TTextAlignment Value) {
    Alignment = Value;
    ArrangeTextBlocks();
    Invalidate();
}

void TZelLabel::SetLayout(TTextLayout Value) {
    Layout = Value;
    ArrangeTextBlocks();
    Invalidate();
}

void TZelLabel::SetLineSpace(std::int32_t Value) {
    LineSpace = Value;
    ArrangeTextBlocks();
    Invalidate();
}

void TZelLabel::SetTextShiftLeft(std::int32_t Value) {
    TextShiftLeft = Value;
    ArrangeTextBlocks();
    Invalidate();
}

void TZelLabel::SetTextShiftTop(std::int32_t Value) {
    TextShiftTop = Value;
    ArrangeTextBlocks();
    Invalidate();
}

void TZelLabel::SetLetterSpace(std::int32_t Value) {
    LetterSpace = Value;
    BuildTextBlocks();
    ArrangeTextBlocks();
    Invalidate();
}

void TZelLabel::SetAlpha(std::uint8_t Value) {
    Alpha = Value;
    Invalidate();
}

void TZelLabel::SetCharShiftAngle(std::int32_t Value) {
    CharShiftAngle = Value;
    Invalidate();
}

void TZelLabel::SetFloating(bool Value) {
    Floating = Value;
    // Floating changes how much width each line has, so the text must be wrapped again and not
    // just moved.
    Realign();
}

void TZelLabel::SetDelimiter(const std::string& Value) {
    Delimiter = Value;
    ApplyDelimiter();
}

std::string TZelLabel::GetFormatCaption() const { return Utf16ToUtf8(FormatCaption); }

void TZelLabel::SetFormatCaption(const std::string& Value) {
    Guarded(
        [&] {
            FormatCaption = Utf8ToUtf16(Value);
            // Update does nothing while either the format or the sources are missing, so
            // FormatCaption and SourcesList can be written in either order.
            Update();
        },
        [] { return std::string("Exception error in [TZelLabel.SetFormatCaption]"); });
}

std::string TZelLabel::GetHint() const { return Utf16ToUtf8(Hint); }
void TZelLabel::SetHint(const std::string& Value) { Hint = Utf8ToUtf16(Value); }

void TZelLabel::Realign() {
    TZelInterfaceObject::Realign();
    BuildTextBlocks();
    ArrangeTextBlocks();
    // Looks the font up again, which also serves a label whose earlier lookups found no host. If
    // the layout steps above had no font, this call does the wrapping they had to skip.
    SetFontName(FontName);
}

// The one width used for wrapping, for alignment and for stretching justified lines; these must
// agree, or lines would be cut for one width and placed in another.
std::int32_t TZelLabel::GetTextAreaWidth() const { return Width; }

void TZelLabel::ApplyBlockColors() {
    // CutBlock fills in no colours, alpha or font name, and each rebuild discards the old blocks,
    // so these values last until the next BuildTextBlocks.
    for (TTextBlock& block : TextBlocks) {
        block.Color = Color;
        block.MouseOverColor = MouseOverColor;
        block.Alpha = Alpha;
        block.FontName = FontName;
    }
}

// ---------------------------------------------------------------------------------------------
// Wrapping and arrangement

void TZelLabel::CutBlock(const std::u16string& Text, std::int64_t From, std::int64_t To, bool Indented) {
    TTextBlock block;
    // From and To are 1-based and inclusive. The caller must have checked font_, which is used
    // here without a test.
    block.Text = CopyText(Text, From, To - From + 1);
    block.SpaceCount = CountBlanks(block.Text);
    // LetterSpace counts once per character, the last one included: a text of 3 characters
    // measuring 30 with LetterSpace 2 is 36 wide. DrawJustifiedLine advances by the same rule, so
    // the two must change together.
    block.Width = Clamped(std::int64_t{font_->GetTextWidth(block.Text)} +
                          static_cast<std::int64_t>(block.Text.size()) * LetterSpace);
    block.Indented = Indented;
    TextBlocks.push_back(std::move(block));
}

void TZelLabel::BuildTextBlocks() {
    // A call that finds no font at most looks it up and leaves the blocks as they were; the text
    // is cut by the next call.
    if (!font_) {
        if (!FontName.empty()) LookUpFont();
        return;
    }
    TextBlocks.clear();
    std::int32_t pw = 0, ph = 0;
    if (!Picture.empty())
        if (IZelGraphic* graphic = Graphic()) graphic->GetPictureSize(Picture, pw, ph);
    // The blocks are already cleared at this point, so an empty caption or a zero size leaves
    // nothing to draw.
    if (ShownCaption.empty() || FontName.empty() || Width == 0 || Height == 0) return;

    std::u16string text;
    // Line breaks and tabs become single blanks, so the whole caption wraps as one paragraph.
    // Trailing blanks go first, which guarantees that skipping blanks after a cut always stops at
    // a character.
    const std::u16string trimmed = TrimRightWide(ShownCaption);
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i] == u'\r' && i + 1 < trimmed.size() && trimmed[i + 1] == u'\n') {
            text += u' ';
            ++i;
        } else {
            text += trimmed[i] == u'\t' ? u' ' : trimmed[i];
        }
    }

    const auto length = static_cast<std::int64_t>(text.size());
    const std::int64_t h = font_->Height;
    auto at = [&](std::int64_t P) { return text[static_cast<std::size_t>(P - 1)]; };
    // Positions are 1-based. start is the first character of the current line and brk the latest
    // blank where it may be cut; brk equal to start means the line has no such blank yet.
    std::int64_t start = 1, brk = 1, pos = 1, lineWidth = 0, indent = 0, k = 0;
    while (pos <= length) {
        lineWidth += font_->GetTextWidth(std::u16string_view(&text[static_cast<std::size_t>(pos - 1)], 1)) +
                     LetterSpace;
        // With an area of 50, characters 10 wide and no LetterSpace, "ab cd ef" fits up to the d
        // at exactly 50. The next blank makes 60, brk is on that blank, and the cut yields "ab
        // cd", with "ef" left for the following line.
        if (GetTextAreaWidth() - indent < lineWidth) {
            // A word longer than the line has no blank to break at, so it is split in front of the
            // character that did not fit.
            if (brk == start) {
                CutBlock(text, start, pos - 1, indent != 0);
                start = pos;
                brk = pos;
            } else {
                CutBlock(text, start, brk - 1, indent != 0);
                while (brk <= length && at(brk) == u' ') ++brk;
                // The blanks at the break belong to neither line, so the new line starts on a
                // visible character.
                start = brk;
            }
            k = static_cast<std::int64_t>(TextBlocks.size()) - 1;
            lineWidth = 0;
            // Moving past start makes every cut progress, even when the area is narrower than one
            // character; otherwise the loop would never end.
            pos = start + 1;
        } else {
            ++pos;
            if (pos <= length && at(pos) == u' ') brk = pos;
        }
        indent = 0;
        // Once a line has been cut, h * (k + 1) is the top of the line being filled, and the test
        // asks whether that line overlaps the picture's rows. With h 20, picture offset 0 and
        // picture height 50, k 0 and 1 are narrowed by the picture width, while k 2 gives 40 < 30
        // and gets the full width.
        if (Floating && h * k >= PictureOffsetY - 2 * h && h * k < std::int64_t{PictureOffsetY} + ph - h)
            indent = pw;
    }
    // The rest of the text is still uncut here. A caption of nothing but blanks skips the loop and
    // ends as one block cut from an empty range.
    CutBlock(text, start, length, indent != 0);
}

void TZelLabel::ArrangeTextBlocks() {
    if (!font_) {
        if (!FontName.empty()) LookUpFont();
        return;
    }
    const std::int64_t h = font_->Height;
    const auto n = static_cast<std::int64_t>(TextBlocks.size());
    // LineSpace lies between lines, so there is one gap fewer than lines: 3 lines of 20 with
    // LineSpace 5 make 70.
    const std::int64_t total = h * n + (n - 1) * LineSpace;
    const std::int64_t area = GetTextAreaWidth();
    for (std::int64_t i = 0; i < n; ++i) {
        TTextBlock& block = TextBlocks[static_cast<std::size_t>(i)];
        const std::int64_t tw =
            font_->GetTextWidth(block.Text) + static_cast<std::int64_t>(block.Text.size()) * LetterSpace;
        switch (Alignment) {
            case taCenter:
                block.X = Clamped((area - tw) / 2 + TextShiftLeft);
                break;
            case taRight:
                block.X = Clamped(area + TextShiftLeft - tw);
                break;
            case taLeft:
            case taJustify:
                // Justified lines start at the left edge like left-aligned ones and are stretched
                // when drawn. Only a picture on the left pushes an indented line aside; beside one
                // on the right the line is merely shorter.
                block.X =
                    Clamped(std::int64_t{TextShiftLeft} +
                            (Floating && PictureHAlign == phaLeft && block.Indented ? PictureWidth : 0));
                break;
        }
        const std::int64_t row = i * (h + LineSpace);
        switch (Layout) {
            case tlTop:
                block.Y = Clamped(row + TextShiftTop);
                break;
            case tlCenter:
                // With a Height of 100 and the total of 70, the first line starts at 15 and the
                // next ones at 40 and 65; tlBottom would start at 30.
                block.Y = Clamped((Height - total) / 2 + row + TextShiftTop);
                break;
            case tlBottom:
                block.Y = Clamped(Height + row + TextShiftTop - total);
                break;
        }
    }
}

std::u16string GroupDigits(std::u16string_view Text, const std::string& Delimiter) {
    // The separator is the second byte of Delimiter, so a comma in quotes gives a comma. A
    // one-byte delimiter gives an empty separator and leaves the text unchanged.
    const std::u16string separator = Delimiter.size() >= 2 ? Utf8ToUtf16(Delimiter.substr(1, 1)) : u"";
    std::u16string shown;
    std::u16string digits;
    auto flush = [&] {
        const std::size_t n = digits.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Counts from the end of the run: in 1234567 the digits left are 6 at index 1 and 3 at
            // index 4, which gives 1,234,567. Runs below four digits stay whole.
            if (n >= 4 && i > 0 && (n - i) % 3 == 0) shown += separator;
            shown += digits[i];
        }
        digits.clear();
    };
    for (const char16_t c : Text) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
            continue;
        }
        // A run ends at the first character that is not a digit and has to be written out before
        // it.
        flush();
        shown += c;
    }
    flush();
    return shown;
}

void TZelLabel::ApplyDelimiter() {
    if (Delimiter.empty() || RawCaption.empty()) return;
    // Starts from RawCaption, because text grouped earlier has runs of at most three digits and a
    // new delimiter would no longer find anything to group.
    const std::u16string shown = GroupDigits(RawCaption, Delimiter);
    ShownCaption = shown;
    BuildTextBlocks();
    ArrangeTextBlocks();
}

// ---------------------------------------------------------------------------------------------
// Sources and destinations

void TZelLabel::Update() {
    Guarded(
        [&] {
            if (Sources.empty() || FormatCaption.empty()) return;
            std::u16string text;
            const std::u16string& f = FormatCaption;
            for (std::size_t i = 0; i < f.size(); ++i) {
                if (f[i] != u'%' || i + 1 >= f.size()) {
                    text += f[i];
                    continue;
                }
                if (f[i + 1] == u'%') {
                    text += u'%';
                    ++i;
                } else if (f[i + 1] == u's') {
                    std::size_t source = 0;
                    // One digit from 1 to 9 picks the source and a plain %s means the first. "50%%
                    // of %s2" with a second source showing 80 gives "50% of 80"; "%s12" is the
                    // first source followed by a 2.
                    if (i + 2 < f.size() && f[i + 2] >= u'1' && f[i + 2] <= u'9') {
                        source = static_cast<std::size_t>(f[i + 2] - u'1');
                        ++i;
                    }
                    // A number beyond the list adds nothing, but its placeholder is still removed
                    // from the text.
                    if (source < Sources.size()) text += Sources[source]->ShownCaption;
                    ++i;
                } else {
                    // Any other character after the percent sign is left for the next round, so
                    // both appear unchanged.
                    text += u'%';
                }
            }
            SetCaption(Utf16ToUtf8(text));
        },
        [] { return std::string("Exception error in [TZelLabel.Update]"); });
}

void TZelLabel::AddDestination(TZelLabel* Label) {
    Guarded(
        [&] {
            // A label whose list names the same source twice is entered once here, so a change of
            // that source updates it once.
            if (!Label || std::find(Destinations.begin(), Destinations.end(), Label) != Destinations.end())
                return;
            Destinations.push_back(Label);
        },
        [] { return std::string("Exception error in [AddDestination]"); });
}

void TZelLabel::UpdateDestination() {
    // Stops endless recursion when labels feed each other in a ring. If A and B are each other's
    // source, a new caption of A updates B, B updates A, and A's second call returns here.
    if (updatingDestinations_) return;
    updatingDestinations_ = true;
    Guarded(
        [&] {
            // An update can run through further labels, so the size is tested again on each step,
            // and entries added meanwhile are not visited.
            for (std::size_t i = 0, n = Destinations.size(); i < n && i < Destinations.size(); ++i)
                Destinations[i]->Update();
        },
        [] { return std::string("Exception error in [UpdateDestination]"); });
    updatingDestinations_ = false;
}

void TZelLabel::SetSourceName(const std::string& Value) {
    Guarded(
        [&] {
            Sources.clear();
            std::string kept;
            for (const std::string& name : SplitString(Value, ';', false)) {
                if (name.empty()) continue;
                // A label as its own source would feed its caption back into itself on every
                // update.
                if (name == Name()) {
                    LogError("Exception error in [TZelLabel.SetSourceName]" + name + "have not be Source!");
                    continue;
                }
                TZelEngine* engine = GetEngine();
                auto* source = engine ? dynamic_cast<TZelLabel*>(engine->GetObjectByName(name)) : nullptr;
                // Sources are found by name at the moment of the write, so they have to exist
                // already.
                if (!source) {
                    LogError("Exception error in [TZelLabel.SetSourceName (ObjectName:\"" + Name() + "\")] " +
                             name + " not found!");
                    continue;
                }
                Sources.push_back(source);
                source->AddDestination(this);
                kept += (kept.empty() ? "" : ";") + name;
            }
            // Only accepted names are kept and numbered. For "a;x;b" with x unknown the list
            // becomes "a;b", and %s2 means b.
            SourcesList = kept;
            Update();
        },
        [] { return std::string("Exception error in [TZelLabel.SetSourceName]"); });
}

// ---------------------------------------------------------------------------------------------
// Clickable area

std::string TZelLabel::GetClickableArea() const {
    std::string text;
    for (std::size_t i = 0; i < ClickableArea.size(); ++i)
        text += (i ? " (" : "(") + IntToStr(ClickableArea[i].X) + "," + IntToStr(ClickableArea[i].Y) + ")";
    return text;
}

void TZelLabel::SetClickableArea(const std::string& Value) {
    // An empty text keeps the present area instead of removing it.
    if (Value.empty()) return;
    ClickableArea.clear();
    std::size_t i = 0;
    while (i < Value.size()) {
        if (Value[i] != '(') {
            ++i;
            continue;
        }
        const std::size_t comma = Value.find(',', i + 1);
        // A point that is not complete ends the reading; the points before it stay in the area.
        if (comma == std::string::npos) return;
        const std::size_t close = Value.find(')', comma + 1);
        if (close == std::string::npos) return;
        ClickableArea.push_back({});
        TPoint& point = ClickableArea.back();
        point.X = StrToInt(Value.substr(i + 1, comma - i - 1));
        point.Y = StrToInt(Value.substr(comma + 1, close - comma - 1));
        // Steps over the closing bracket and the one separator after it, as GetClickableArea
        // writes them.
        i = close + 2;
    }
}

bool TZelLabel::PointInClickableArea(std::int32_t X, std::int32_t Y) const {
    // Even-odd test: a ray runs to the right from the point, and an odd number of crossed edges
    // means inside. In the square (0,0) (10,0) (10,10) (0,10) the point (5,5) crosses just the
    // edge at X 10. Horizontal edges are left out, and corners are compared with X and Y directly,
    // without the label's screen position.
    const std::size_t n = ClickableArea.size();
    int count = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const TPoint& a = ClickableArea[j];
        const TPoint& b = ClickableArea[(j + 1) % n];
        if (a.Y == b.Y) continue;
        // These corrections make an edge count on the row of its end with the larger Y and not on
        // the row of the other end. Without them a ray through a corner shared by two edges would
        // be counted twice.
        const double numerator = double(Y) - a.Y - (Y == a.Y ? 1 : 0);
        double denominator = double(b.Y) - a.Y + (Y == b.Y ? 1 : 0);
        // Reached by an edge one row high that goes up to the point's row; the result is t = -1,
        // so the edge is not counted.
        if (denominator == 0) denominator = 1;
        const double t = numerator / denominator;
        if (t >= 0 && t <= 1 && std::int64_t{X} - a.X < Nearest(t * (double(b.X) - a.X))) ++count;
    }
    return count % 2 == 1;
}

bool TZelLabel::Hits(std::int32_t X, std::int32_t Y) const {
    return ClickableArea.empty() ? HitTest(X, Y) : PointInClickableArea(X, Y);
}

// ---------------------------------------------------------------------------------------------
// Input

void TZelLabel::KeyDown(TZelObject*, std::uint16_t& Key, TShiftState) {
    // A hot key with code 0 wins over one naming the key, wherever it stands in the list.
    const THotKey* fired = nullptr;
    for (const THotKey& hot : HotKeys)
        if (hot.Code == 0) {
            fired = &hot;
            break;
        }
    if (!fired)
        for (const THotKey& hot : HotKeys)
            if (hot.Code == Key) {
                fired = &hot;
                break;
            }
    if (!fired) return;
    const bool stop = fired->Stop;
    // A hot key acts like a finished click: it queues the mouse-up script and sound. Enabled is
    // not consulted here.
    QueueScript(OnMouseUp, SoundMouseUp);
    Invalidate();
    // Set for a matching hot key alone, and also to false when that key is not to be consumed;
    // without a match the form's flag is untouched.
    if (TZelForm* form = ParentForm()) form->KeyHandled = stop;
}

void TZelLabel::MouseDown(TZelObject*, TMouseButton Button, TShiftState, std::int32_t X, std::int32_t Y) {
    if (!Enabled || Button != mbLeft || !Hits(X, Y)) return;
    QueueScript(OnMouseDown, SoundMouseDown);
    // Arms the click; MouseUp ignores a release that was not preceded by a press on this label.
    Pressed = true;
    Invalidate();
}

void TZelLabel::MouseMove(TZelObject*, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    if (!Enabled) return;
    if (!Hits(X, Y)) {
        if (!Hover) return;
        Hover = false;
        Invalidate();
        QueueScript(OnMouseGetOut, "");
        // Leaving also clears the hover state of sibling labels whose two down shifts are both 1,
        // without running their scripts. The exact class test makes the cast valid and leaves out
        // descendants.
        if (TZelForm* form = ParentForm())
            for (TZelInterfaceObject* sibling : form->Children)
                if (IsExactly(sibling, StaticClass())) {
                    auto* label = static_cast<TZelLabel*>(sibling);
                    if (label->TextDownShiftLeft == 1 && label->TextDownShiftTop == 1) label->Hover = false;
                }
        return;
    }
    // A pointer dragged in with the left button held from elsewhere does not light the label up,
    // while one that was pressed here and comes back does.
    if ((Shift & ssLeft) && !Pressed) return;
    if (!Hover) {
        QueueScript(OnMouseMove, SoundMouseMove);
        Hover = true;
    }
}

void TZelLabel::MouseUp(TZelObject*, TMouseButton Button, TShiftState, std::int32_t X, std::int32_t Y) {
    if (!Enabled || Button != mbLeft || !Pressed) return;
    // Cleared before the hit test, so dragging off the label and releasing there cancels the
    // click.
    Pressed = false;
    if (!Hits(X, Y)) return;
    QueueScript(OnMouseUp, SoundMouseUp);
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TZelLabel::DrawRun(std::u16string_view Text, std::int32_t X, std::int32_t Y, std::int32_t Colour,
                        std::int32_t Spacing, const std::string& Target) {
    // The shadow is drawn first so that the text covers it. font_ must have been checked by the
    // caller.
    if (Shadow)
        font_->DrawText(Clamped(std::int64_t{X} + ShadowShiftX), Clamped(std::int64_t{Y} + ShadowShiftY),
                        static_cast<std::uint32_t>(ShadowColor), ShadowAlpha, Text, Target, 0, 255, Spacing);
    font_->DrawText(X, Y, static_cast<std::uint32_t>(Colour), Alpha, Text, Target, 0, ColorPower, Spacing);
}

void TZelLabel::DrawSlanted(const TTextBlock& Block, std::int32_t X, std::int32_t Y, std::int32_t Colour,
                            const std::string& Target) {
    const double a = CharShiftAngle * std::numbers::pi / 180.0;
    const double tangent = std::tan(a);
    // Blocks that start further right begin further along the slope: at 45 degrees and X 30 the
    // line is lifted by 30, at -45 degrees lowered by 30.
    std::int32_t b = Nearest(std::fabs(tangent * Block.X));
    if (CharShiftAngle > 0) b = -b;
    const std::u16string& text = Block.Text;
    auto widthOf = [&](std::size_t From, std::size_t Count) {
        return std::int64_t{font_->GetTextWidth(std::u16string_view(text).substr(From, Count))};
    };
    const std::int64_t c = text.empty() ? 0 : std::llabs(Nearest(tangent * double(widthOf(0, 1))));
    std::int64_t q = 0, v = 0;
    for (std::size_t j = 1; j <= text.size(); ++j) {
        DrawRun(std::u16string_view(text).substr(j - 1, 1), Clamped(std::int64_t{X} + q),
                Clamped(std::int64_t{Y} + v + b), Colour, 0, Target);
        q = widthOf(0, j);
        // The branch below measures the following character, which the last one does not have.
        if (j == text.size()) break;
        // With characters 10 wide at 45 degrees, c is 10 and the second and third characters get v
        // = 10 - 20 = -10 and 10 - 30 = -20, so the text climbs. At -45 degrees they get 10 and 20
        // and it descends.
        if (CharShiftAngle < 0)
            v = Nearest(std::tan(-a) * double(q));
        else
            v = c - std::llabs(Nearest(tangent * double(widthOf(j, 1) + q)));
    }
}

void TZelLabel::DrawJustifiedLine(const TTextBlock& Block, std::int32_t LineWidth, const std::string& Target,
                                  int ColourState, std::int32_t OffsetTop, std::int32_t OffsetLeft) {
    if (!font_) return;
    const std::int64_t extra = std::int64_t{LineWidth} - Block.Width;
    std::int64_t per = 0, rem = 0;
    double step = 0;
    if (Block.SpaceCount > 0) {
        per = extra / Block.SpaceCount;
        rem = extra % Block.SpaceCount;
        if (rem > 0) step = double(Block.SpaceCount) / double(rem);
    }
    const std::int32_t colour = ColourState == 0   ? Color
                                : ColourState == 1 ? MouseOverColor
                                                   : Block.CheckedColor;
    std::int64_t acc = 0;
    std::int32_t blanks = 0;
    for (const char16_t ch : Block.Text) {
        std::int64_t add = 0;
        if (ch == u' ' && Block.SpaceCount > 0) {
            ++blanks;
            add = per + (blanks == Nearest(step) ? 1 : 0);
        }
        const std::u16string_view one(&ch, 1);
        font_->DrawText(Clamped(std::int64_t{Block.X} + ScreenX + OffsetLeft + add + acc),
                        Clamped(std::int64_t{Block.Y} + ScreenY + OffsetTop),
                        static_cast<std::uint32_t>(colour), Alpha, one, Target, 0, ColorPower, 0);
        // The widening is carried on in acc, so a blank shifts all characters after it.
        acc += font_->GetTextWidth(one) + LetterSpace + add;
    }
}

void TZelLabel::Draw(const std::string& Target) {
    std::string picture = Picture;
    std::int32_t colour = Color;
    int state = 0;
    std::int32_t textX = 0, textY = 0;
    std::int32_t pictureX = PictureOffsetX, pictureY = PictureOffsetY;
    if (Hover) {
        // While hovering, the state's own picture replaces Picture even when it is empty, and then
        // no background is drawn. Pressed shows only together with Hover, so a held label looks
        // released while the pointer is outside.
        picture = Pressed ? MouseDownPicture : MouseOverPicture;
        colour = MouseOverColor;
        state = 1;
        if (Pressed) {
            textX = TextDownShiftLeft;
            textY = TextDownShiftTop;
        }
        pictureX = OverPictureX;
        pictureY = OverPictureY;
    }
    // Comes after the hover choice so that a disabled label overrides its picture and colour.
    if (!Enabled) {
        colour = DisabledColor;
        picture = DisabledPicture.empty() ? MouseDownPicture : DisabledPicture;
    }
    if (!picture.empty())
        if (IZelGraphic* graphic = Graphic())
            graphic->Draw(picture, Clamped(std::int64_t{ScreenX} + pictureX),
                          Clamped(std::int64_t{ScreenY} + pictureY), Target, PictureAlpha, nullptr, 0, 0);
    if (!font_) return;
    for (std::size_t i = 0; i < TextBlocks.size(); ++i) {
        const TTextBlock& block = TextBlocks[i];
        const std::int32_t fi = Floating && block.Indented ? PictureWidth : 0;
        // The last line keeps its natural width, as is usual at the end of a paragraph, since it
        // may hold just a word or two.
        if (Alignment == taJustify && i + 1 < TextBlocks.size()) {
            // A justified line takes the colour of its state, also while the label is disabled.
            DrawJustifiedLine(block, Clamped(std::int64_t{GetTextAreaWidth()} - fi), Target, state, textY,
                              textX);
            continue;
        }
        const std::int32_t x = Clamped(std::int64_t{ScreenX} + block.X + textX);
        const std::int32_t y = Clamped(std::int64_t{ScreenY} + block.Y + textY);
        if (CharShiftAngle == 0)
            DrawRun(block.Text, x, y, colour, LetterSpace, Target);
        else
            DrawSlanted(block, x, y, colour, Target);
    }
}

}  // namespace zel
