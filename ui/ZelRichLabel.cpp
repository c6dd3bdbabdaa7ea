/*
 * Turns a caption with tags in braces into placed words and inner link labels, then draws them.
 * The setters go through BuildTextBlocks, which drops the old words and links and has a
 * TRichLayout walk the caption once: characters gather into a word, a blank, a tag or the right
 * edge closes it, and tags change the styles for what follows. Words are first set from the left;
 * a line is shifted for its alignment only once it is complete. Links are placed after the walk,
 * and Draw uses the stored positions.
 */
#include "ui/ZelRichLabel.h"

#include <cmath>
#include <string_view>

#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "core/ZelText.h"
#include "render/ZelFont.h"

namespace zel {

namespace {

enum class TParagraph { Left, Centre, Right, Justified };

// A stack that always keeps its first entry: a closing tag that would empty it is ignored.
template <class T>
struct TKeptStack {
    // Top needs at least one entry; the layout's constructor pushes the label's own setting into
    // every stack, so a surplus closing tag falls back to that.
    std::vector<T> Items;
    const T& Top() const { return Items.back(); }
    void Push(T Value) { Items.push_back(std::move(Value)); }
    void Pop() {
        if (Items.size() > 1) Items.pop_back();
    }
};

bool Contains(std::u16string_view Text, std::u16string_view Part) {
    return Text.find(Part) != std::u16string_view::npos;
}

// The tag text without its first Head and its last character, as a number.
std::int32_t TagNumber(const std::u16string& Tag, std::int64_t Head) {
    // With Head 3, "BR 10/" gives "10": the copy starts at character 4 and takes 6 - 3 - 1 = 2
    // characters.
    return StrToInt(Utf16ToUtf8(CopyText(Tag, Head + 1, static_cast<std::int64_t>(Tag.size()) - Head - 1)));
}

// One run of the layout over a label's shown caption.
class TRichLayout {
public:
    TRichLayout(TZelRichLabel& Label, TZelFont& Font)
        : label_(Label), font_(Font), text_(Label.ShownCaption), words_(Label.RichBlocks) {
        available_ = ClampToInt32(std::int64_t{Label.Width} - Label.TextShiftLeft);
        lineHeight_ = Font.Height;
        blankWidth_ = Font.GetTextWidth(u" ");
        colours_.Push(Label.Color);
        overColours_.Push(Label.MouseOverColor);
        disabledColours_.Push(Label.DisabledColor);
        fonts_.Push(Label.FontName);
        // The entries must follow the order of the label's Alignment values, which index the
        // array; a value past taJustify counts as left.
        const TParagraph byAlignment[] = {TParagraph::Left, TParagraph::Centre, TParagraph::Right,
                                          TParagraph::Justified};
        paragraphs_.Push(byAlignment[Label.Alignment <= taJustify ? Label.Alignment : taLeft]);
        // The closing brace that ends a tag opened at each position; none after the last one.
        closeAt_.assign(text_.size() + 1, kNpos);
        // Going backwards fills the table in one pass. For "a{b}c" positions 0 to 3 hold 3 and
        // position 4 holds none, so testing for a tag is a lookup and not a search.
        std::size_t close = kNpos;
        for (std::size_t i = text_.size(); i-- > 0;) {
            if (text_[i] == u'}') close = i;
            closeAt_[i] = close;
        }
    }

    void Run() {
        const std::int64_t end = static_cast<std::int64_t>(text_.size());
        // Positions count from 1, and the walk goes one past the last character, where the last
        // word is closed. No branch takes pos beyond end + 1 before the final ++pos, so the loop's
        // test for inequality is met exactly.
        std::int64_t pos = 1;
        while (pos != end + 2) {
            // A word ends at a forced wrap, a blank, the end of the text or a tag; blanks inside a
            // link belong to its caption.
            if (wrap_ || (At(pos) == u' ' && !inLink_) || pos == end + 1 || IsTagStart(pos)) {
                std::vector<std::u16string> tags;
                std::int32_t spaces = 0;
                if (pos <= end + 1) {
                    // Gathers the whole run of blanks and tags between two words. The blanks are
                    // counted for the word before them; if no word is open they are dropped.
                    do {
                        if (IsTagStart(pos)) {
                            const std::size_t close = closeAt_[static_cast<std::size_t>(pos - 1)];
                            // In "{BR/}x" pos is 1 and close is 4, so the tag is the 3 characters
                            // from index 1, "BR/", and pos becomes 6, the x.
                            tags.push_back(text_.substr(static_cast<std::size_t>(pos),
                                                        close - static_cast<std::size_t>(pos)));
                            pos = static_cast<std::int64_t>(close) + 2;
                        }
                        if (At(pos) == u' ') {
                            ++spaces;
                            ++pos;
                        }
                    } while (At(pos) == u' ' || IsTagStart(pos));
                }
                // The word is stored before the tags are applied, because it must take the styles
                // that held while it was read; "/Link" also expects the link's word to be stored
                // already.
                if (!word_.empty()) AppendWord(spaces);
                for (const std::u16string& tag : tags) ApplyTag(tag, pos);
            }
            if (pos <= end && (At(pos) != u' ' || inLink_)) {
                const char16_t c = At(pos);
                const std::int32_t w = font_.GetTextWidth(std::u16string_view(&c, 1));
                // A word takes at least one character, and a link stays one word even when it
                // does not fit: neither can be cut for ever.
                if (!word_.empty() && !inLink_ && available_ < std::int64_t{wordWidth_} + w) {
                    // Stepping back makes the ++pos below return to this same character. With
                    // wrap_ set, the next round stores the full word and starts a new one with the
                    // character.
                    --pos;
                    wrap_ = true;
                } else {
                    word_ += c;
                    wordWidth_ = ClampToInt32(std::int64_t{wordWidth_} + w);
                    // A doubled brace is text: one is kept and the second skipped, so "{{" shows
                    // as "{".
                    if ((c == u'{' || c == u'}') && At(pos + 1) == c) ++pos;
                    wrap_ = false;
                }
            }
            ++pos;
        }
    }

    // Places every link widget on its word.
    void PlaceLinks() {
        for (const TTextBlock& word : words_) {
            // A word with text is no link. The empty word of an unclosed link still holds a text
            // colour, and the range test keeps such a value from reaching past Links.
            if (!word.Text.empty() || word.Color < 0 ||
                static_cast<std::size_t>(word.Color) >= label_.Links.size())
                continue;
            TZelLabel& link = *label_.Links[static_cast<std::size_t>(word.Color)];
            link.SetWidth(word.Width);
            link.SetAlpha(label_.Alpha);
            link.BuildTextBlocks();
            link.SetLeft(ClampToInt32(std::int64_t{label_.ScreenX} + label_.TextShiftLeft + word.X));
            link.SetTop(ClampToInt32(std::int64_t{label_.ScreenY} + label_.TextShiftTop + word.Y));
        }
    }

private:
    static constexpr std::size_t kNpos = std::u16string::npos;

    // The character at the 1-based Pos; past the end a terminator that is neither "{" nor blank.
    char16_t At(std::int64_t Pos) const {
        return Pos >= 1 && Pos <= static_cast<std::int64_t>(text_.size())
                   ? text_[static_cast<std::size_t>(Pos - 1)]
                   : u'\0';
    }
    // A "{" that is not doubled and has its "}": one without is ordinary text.
    bool IsTagStart(std::int64_t Pos) const {
        return At(Pos) == u'{' && At(Pos + 1) != u'{' && closeAt_[static_cast<std::size_t>(Pos - 1)] != kNpos;
    }
    std::int32_t Last() const { return words_.empty() ? 0 : static_cast<std::int32_t>(words_.size()) - 1; }

    void NewLine(std::int32_t Gap) {
        y_ = ClampToInt32(std::int64_t{y_} + Gap);
        x_ = 0;
    }

    void AppendWord(std::int32_t Spaces) {
        // A word wider than the whole width (one character, or a link) at the start of a line
        // stays there: a new line would only leave this one empty.
        if (x_ > 0 && available_ < std::int64_t{x_} + wordWidth_) {
            // With 100 available, a word of 50 at x 60 would end at 110, so it starts the next
            // line. The finished line is aligned while lineStart_ still marks its first word; only
            // then does the mark move on.
            NewLine(lineHeight_);
            AlignLine();
            lineStart_ = Last() + 1;
        }
        TTextBlock word;
        word.X = x_;
        word.Y = y_;
        // A link's word stays without text, which is how PlaceLinks and Draw tell it from the
        // others; the link's own label shows the caption.
        if (!inLink_) word.Text = word_;
        word.Color = colours_.Top();
        word.MouseOverColor = overColours_.Top();
        word.DisabledColor = disabledColours_.Top();
        word.FontName = fonts_.Top();
        word.Width = wordWidth_;
        word.SpaceCount = Spaces;
        word.SpaceWidth = ClampToInt32(std::int64_t{Spaces} * blankWidth_);
        words_.push_back(std::move(word));
        x_ = ClampToInt32(std::int64_t{x_} + words_.back().SpaceWidth + wordWidth_);
        word_.clear();
        wordWidth_ = 0;
    }

    // Every test is tried on every tag, case matters, and a tag that matches none has no effect.
    // Pos is the place after the whole run of tags, where a link's caption begins.
    void ApplyTag(const std::u16string& Tag, std::int64_t Pos) {
        const std::u16string_view t = Tag;
        if (t.starts_with(u"$")) {
            const std::int32_t colour = StrToInt(Utf16ToUtf8(Tag));
            // A plain colour is pushed for the hover state too, so its words keep it under the
            // mouse unless an "MO$" tag inside changes that; "/$" must therefore pop both stacks.
            colours_.Push(colour);
            overColours_.Push(colour);
        }
        if (t.starts_with(u"/$")) {
            colours_.Pop();
            overColours_.Pop();
        }
        if (Contains(t, u"MO$") && !Contains(t, u"/MO$"))
            overColours_.Push(StrToInt(Utf16ToUtf8(Tag.substr(2))));
        if (Contains(t, u"/MO$")) overColours_.Pop();
        if (Contains(t, u"D$") && !Contains(t, u"/D$"))
            disabledColours_.Push(StrToInt(Utf16ToUtf8(Tag.substr(1))));
        if (Contains(t, u"/D$")) disabledColours_.Pop();
        if (t.starts_with(u"F")) {
            // The name runs from the sixth character to the next blank, or to the end of the tag.
            const std::u16string rest = CopyText(Tag, 6, static_cast<std::int64_t>(Tag.size()));
            fonts_.Push(Utf16ToUtf8(rest.substr(0, rest.find(u' '))));
        }
        if (t.starts_with(u"/F")) fonts_.Pop();
        if (t == u"Table") {
            AlignLine();
            NewLine(lineHeight_);
            lineStart_ = Last() + 1;
            inTable_ = true;
        }
        if (Contains(t, u"Link Action")) {
            inLink_ = true;
            // The script starts at character 13, right after a head of 12 such as "Link Action=".
            AddLink(CopyText(Tag, 13, static_cast<std::int64_t>(Tag.size())), Pos);
        }
        if (t == u"/Link") {
            // Run has stored a link's caption as the last word; its Color now takes the link's
            // index, which PlaceLinks reads.
            if (!words_.empty() && !label_.Links.empty())
                words_.back().Color = static_cast<std::int32_t>(label_.Links.size()) - 1;
            inLink_ = false;
        }
        if (t == u"BR/") LineBreak(lineHeight_);
        if (Contains(t, u"BR ")) LineBreak(TagNumber(Tag, 3));
        if (Contains(t, u"HR ")) {
            const std::int32_t gap = TagNumber(Tag, 3);
            if (!words_.empty()) {
                // The gap goes into the word's SpaceWidth as well as x_, so that it survives when
                // Chain or Justify works the positions out again. Before the first word the tag
                // does nothing.
                words_.back().SpaceWidth = ClampToInt32(std::int64_t{words_.back().SpaceWidth} + gap);
                x_ = ClampToInt32(std::int64_t{x_} + gap);
            }
        }
        if (t == u"Left") paragraphs_.Push(TParagraph::Left);
        if (t == u"Center") paragraphs_.Push(TParagraph::Centre);
        if (t == u"Right") paragraphs_.Push(TParagraph::Right);
        if (t == u"Justify") paragraphs_.Push(TParagraph::Justified);
        // Any of the four closes the innermost alignment, whatever its name. AlignLine reads the
        // top of the stack, so it must run before the Pop.
        if (t == u"/Left" || t == u"/Center" || t == u"/Right" || t == u"/Justify") {
            // The last line of a justified paragraph stays as placed.
            if (t != u"/Justify") AlignLine();
            lineStart_ = Last() + 1;
            paragraphs_.Pop();
            NewLine(lineHeight_);
        }
        if (Contains(t, u"TLeft ")) TabStop(TagNumber(Tag, 6), TParagraph::Left);
        if (Contains(t, u"TCenter ")) TabStop(TagNumber(Tag, 8), TParagraph::Centre);
        if (Contains(t, u"TRight ")) TabStop(TagNumber(Tag, 7), TParagraph::Right);
        if (t == u"/Table") {
            // The last cell still needs its tab stop, so it is placed before the stop is reset.
            PlaceCell();
            NewLine(lineHeight_);
            lineStart_ = Last() + 1;
            tabAlignment_ = TParagraph::Left;
            tabPosition_ = 0;
            inTable_ = false;
        }
    }

    void LineBreak(std::int32_t Gap) {
        if (inTable_) {
            PlaceCell();
            NewLine(Gap);
            return;
        }
        AlignLine();
        NewLine(Gap);
        if (!words_.empty()) lineStart_ = Last() + 1;
    }

    void TabStop(std::int32_t Position, TParagraph Alignment) {
        // The cell just read is placed with the old stop before the new one replaces it. The next
        // cell is laid out from x 0 and shifted when it is finished in turn.
        PlaceCell();
        tabPosition_ = Position;
        tabAlignment_ = Alignment;
        x_ = 0;
        lineStart_ = Last() + 1;
    }

    // The link copies the font, alpha and colours of this moment; a later change of them on the
    // label needs a new layout to reach it.
    void AddLink(const std::u16string& Script, std::int64_t Pos) {
        auto link = std::make_unique<TZelLabel>();
        link->SetEngine(label_.GetEngine());
        link->OnMouseDown = Utf16ToUtf8(Script);
        link->SetFontName(fonts_.Top());
        link->Height = lineHeight_;
        link->Alpha = label_.Alpha;
        link->Color = label_.LinkColor;
        link->MouseOverColor = label_.LinkMouseOverColor;
        // The caption ends at the next "{" or at the end of the text. Pos counts from 1, hence the
        // - 1, and the limit keeps substr within the text.
        const std::size_t from = static_cast<std::size_t>(
            std::min<std::int64_t>(Pos - 1, static_cast<std::int64_t>(text_.size())));
        const std::size_t to = text_.find(u'{', from);
        link->SetCaption(Utf16ToUtf8(text_.substr(from, to == kNpos ? kNpos : to - from)));
        label_.Links.push_back(std::move(link));
    }

    // The line's or cell's words, or false when it has none.
    bool Span(std::size_t& First, std::size_t& LastWord, std::int64_t& Sum) const {
        // Last gives 0 for no words as well as for one, so the empty case is tested on its own.
        // lineStart_ lies past Last while a line has no words yet.
        if (words_.empty() || lineStart_ < 0 || lineStart_ > Last()) return false;
        First = static_cast<std::size_t>(lineStart_);
        LastWord = static_cast<std::size_t>(Last());
        // The gap after the last word is not counted: words of 30 and 40 with a gap of 5 between
        // them give 75.
        Sum = words_[LastWord].Width;
        for (std::size_t i = First; i < LastWord; ++i)
            Sum += std::int64_t{words_[i].Width} + words_[i].SpaceWidth;
        return true;
    }

    // Each word after First follows its predecessor and its gap.
    void Chain(std::size_t First, std::size_t LastWord) {
        for (std::size_t i = First + 1; i <= LastWord; ++i) {
            const TTextBlock& p = words_[i - 1];
            words_[i].X = ClampToInt32(std::int64_t{p.X} + p.Width + p.SpaceWidth);
        }
    }

    void AlignLine() {
        std::size_t first = 0, last = 0;
        std::int64_t sum = 0;
        if (!Span(first, last, sum)) return;
        // With 200 available and a sum of 120 the rest is 80: a centred line starts at x 40, one
        // set right at 80. A link wider than the line makes the rest negative, and such a line
        // starts left of the edge.
        const std::int64_t rest = available_ - sum;
        switch (paragraphs_.Top()) {
            case TParagraph::Left:
                return;
            case TParagraph::Centre:
            case TParagraph::Right:
                words_[first].X = ClampToInt32(paragraphs_.Top() == TParagraph::Centre ? rest / 2 : rest);
                Chain(first, last);
                return;
            case TParagraph::Justified:
                Justify(first, last, rest);
                return;
        }
    }

    void Justify(std::size_t First, std::size_t LastWord, std::int64_t Rest) {
        std::int64_t blanks = 0;
        for (std::size_t i = First; i < LastWord; ++i) blanks += words_[i].SpaceCount;
        // The rest is split evenly and the pixels left over are spread along the line. With Rest
        // 11 and four single blanks the share is 2 and left is 3, so step is 4/3; the thresholds
        // 1.33, 2.67 and 4 round to 1, 3 and 4, and those blanks get one more pixel: 4 * 2 + 3 =
        // 11.
        const std::int64_t share = blanks ? Rest / blanks : 0;
        const std::int64_t left = Rest - blanks * share;
        const double step = left > 0 ? static_cast<double>(blanks) / static_cast<double>(left) : 0.0;
        double threshold = step;
        std::int64_t k = 0;
        for (std::size_t i = First; i < LastWord; ++i) {
            std::int64_t extra = 0, shared = 0;
            for (std::int32_t b = 0; b < words_[i].SpaceCount; ++b) {
                ++k;
                // With nothing left over the threshold stays 0, which k, counted from 1, never
                // meets.
                if (k == static_cast<std::int64_t>(std::nearbyint(threshold))) {
                    ++extra;
                    if (left > 0) threshold += step;
                }
                if (blanks > 0) shared = share;
            }
            const TTextBlock& w = words_[i];
            words_[i + 1].X = ClampToInt32(std::int64_t{w.X} + w.Width + w.SpaceWidth + shared + extra);
        }
    }

    void PlaceCell() {
        std::size_t first = 0, last = 0;
        std::int64_t sum = 0;
        if (!Span(first, last, sum)) return;
        std::int64_t x = 0;
        switch (tabAlignment_) {
            case TParagraph::Centre:
                // A stop at 100 gets the middle of a cell 40 wide, which starts at x 80; for Right
                // the cell starts at 60 and ends at the stop.
                x = std::int64_t{tabPosition_} - sum / 2;
                break;
            case TParagraph::Right:
                x = std::int64_t{tabPosition_} - sum;
                break;
            default:
                x = std::int64_t{words_[first].X} + tabPosition_;
                break;
        }
        words_[first].X = ClampToInt32(x);
        Chain(first, last);
    }

    TZelRichLabel& label_;
    TZelFont& font_;
    const std::u16string& text_;
    TTextBlocks& words_;
    std::vector<std::size_t> closeAt_;
    std::int64_t available_ = 0;
    std::int32_t lineHeight_ = 0, blankWidth_ = 0;
    std::int32_t x_ = 0, y_ = 0;
    std::int32_t lineStart_ = 0;
    std::u16string word_;
    std::int32_t wordWidth_ = 0;
    // wrap_ makes Run store the word before it reads the same character again; inLink_ keeps a
    // caption in one piece; inTable_ sends line breaks to PlaceCell instead of AlignLine.
    bool wrap_ = false, inLink_ = false, inTable_ = false;
    TParagraph tabAlignment_ = TParagraph::Left;
    std::int32_t tabPosition_ = 0;
    TKeptStack<std::int32_t> colours_, overColours_, disabledColours_;
    TKeptStack<std::string> fonts_;
    TKeptStack<TParagraph> paragraphs_;
};

}  // namespace

const TZelClassInfo& TZelRichLabel::StaticClass() {
    using T = TZelRichLabel;
    static const TZelClassInfo kInfo =
        TZelClassBuilder<T, TZelLabel>("TZelRichLabel")
            .Property("LinkColor", &T::LinkColor)
            .Property("LinkMouseOverColor", &T::LinkMouseOverColor, &T::SetLinkMouseOverColor)
            .Creatable()
            .Build();
    return kInfo;
}

void RegisterRichLabelClass(TZelClassReg& Registry) { Registry.RegisterClass(TZelRichLabel::StaticClass()); }

TZelRichLabel::~TZelRichLabel() { FreeLinks(); }

void TZelRichLabel::FreeLinks() {
    // Links is emptied first, so nothing called from ForgetObject finds a link on its way out. The
    // labels live in the local list until the function returns, so the engine is given pointers to
    // living objects.
    std::vector<std::unique_ptr<TZelLabel>> leaving = std::move(Links);
    Links.clear();
    if (TZelEngine* engine = GetEngine())
        for (const auto& link : leaving) engine->ForgetObject(link.get());
}

void TZelRichLabel::Assign(const TZelObject* Source) {
    TZelLabel::Assign(Source);
    const auto* s = dynamic_cast<const TZelRichLabel*>(Source);
    if (!s) return;
    // The colours come before the caption, because SetCaption lays out at once and AddLink reads
    // them. The links themselves are owned and not copied; they are made anew from the caption.
    LinkColor = s->LinkColor;
    LinkMouseOverColor = s->LinkMouseOverColor;
    SetCaption(Utf16ToUtf8(s->ShownCaption));
}

void TZelRichLabel::SetCaption(const std::string& Value) {
    ShownCaption = Utf8ToUtf16(FlattenWhitespace(Value));
    BuildTextBlocks();
    Invalidate();
}

void TZelRichLabel::SetAlpha(std::uint8_t Value) {
    Alpha = Value;
    BuildTextBlocks();
    Invalidate();
}

void TZelRichLabel::SetLinkMouseOverColor(std::int32_t Value) {
    // Each link took this colour when it was made, so the links are built again to show the new
    // one.
    LinkMouseOverColor = Value;
    BuildTextBlocks();
    Invalidate();
}

void TZelRichLabel::BuildTextBlocks() {
    if (!FontForDrawing()) LookUpFont();
    TZelFont* font = FontForDrawing();
    // Without a font the earlier words and links stay. With one they are dropped, even when there
    // is no text or no room to lay out.
    if (!font) return;
    RichBlocks.clear();
    FreeLinks();
    if (ShownCaption.empty() || Width == 0 || Height == 0) return;
    TRichLayout layout(*this, *font);
    layout.Run();
    layout.PlaceLinks();
}

void TZelRichLabel::MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                              std::int32_t Y) {
    TZelLabel::MouseDown(Sender, Button, Shift, X, Y);
    // Every link gets the press with the same coordinates. Links must not be rebuilt while this
    // loop runs, since BuildTextBlocks empties the vector it walks.
    for (const auto& link : Links) link->MouseDown(Sender, Button, Shift, X, Y);
    Invalidate();
}

void TZelRichLabel::MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    TZelLabel::MouseMove(Sender, Shift, X, Y);
    for (const auto& link : Links) link->MouseMove(Sender, Shift, X, Y);
    Invalidate();
}

std::int32_t TZelRichLabel::LayoutOffset() const {
    const TZelFont* font = Font();
    if (RichBlocks.empty() || !font) return 0;
    // The text's height is the last word's Y plus one line: a Y of 40 and a font of 20 give 60, so
    // in a label 100 high centred text moves down by 20 and bottom text by 40. Taller text than
    // label gives a negative offset.
    const std::int64_t t = std::int64_t{RichBlocks.back().Y} + font->Height;
    switch (Layout) {
        case tlCenter:
            return ClampToInt32(Height / 2 - t / 2);
        case tlBottom:
            return ClampToInt32(Height - t);
        default:
            return 0;
    }
}

std::int32_t TZelRichLabel::WordColour(const TTextBlock& Word) const {
    // Disabled wins over hover.
    if (!Enabled) return Word.DisabledColor;
    return Hover ? Word.MouseOverColor : Word.Color;
}

void TZelRichLabel::Draw(const std::string& Target) {
    IZelGraphic* graphic = Graphic();
    if (graphic && !Picture.empty())
        graphic->Draw(Picture, ClampToInt32(std::int64_t{ScreenX} + PictureOffsetX),
                      ClampToInt32(std::int64_t{ScreenY} + PictureOffsetY), Target, PictureAlpha, nullptr, 0,
                      0);
    TZelFont* font = FontForDrawing();
    if (font) {
        const std::int64_t left = std::int64_t{ScreenX} + TextShiftLeft;
        const std::int64_t top = std::int64_t{ScreenY} + TextShiftTop + LayoutOffset();
        // All shadows are drawn in a first pass, so none falls over the text of a neighbouring
        // word; without Shadow that pass is left out.
        for (int pass = Shadow ? 0 : 1; pass < 2; ++pass)
            for (const TTextBlock& word : RichBlocks) {
                // This is a link's word, whose Color is an index and not a colour.
                if (word.Text.empty()) continue;
                const bool shadow = pass == 0;
                font->DrawText(ClampToInt32(left + word.X + (shadow ? ShadowShiftX : 0)),
                               ClampToInt32(top + word.Y + (shadow ? ShadowShiftY : 0)),
                               static_cast<std::uint32_t>(shadow ? ShadowColor : WordColour(word)),
                               shadow ? ShadowAlpha : Alpha, word.Text, Target, 0, 255, 0);
            }
    }
    for (const auto& link : Links) link->Draw(Target);
}

}  // namespace zel
