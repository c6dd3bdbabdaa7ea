#include "core/ZelParser.h"

#include <charconv>
#include <system_error>
#include <utility>

#include "core/FileUtils.h"
#include "core/MemoryStream.h"
#include "core/ZelNumbers.h"

namespace zel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Values shorter than this are written on the tag's own line.
constexpr std::size_t kInlineValueLimit = 80;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void AppendEscaped(std::string& out, std::string_view s) {
    for (const char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
                break;
        }
    }
}

void AppendAttributes(std::string& out, const TZelXMLTag::AttributeList& attributes) {
    for (const auto& attribute : attributes) {
        out += ' ';
        out += attribute->Name();
        out += "=\"";
        AppendEscaped(out, attribute->Value());
        out += '"';
    }
}

// Splits at CR LF, lone CR and lone LF; a break at the very end opens no further line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
        lines.emplace_back(text.substr(i, j - i));
        if (j < text.size() && text[j] == '\r') ++j;
        if (j < text.size() && text[j] == '\n') ++j;
        i = j;
    }
    return lines;
}

std::string RemoveFirst(std::string s, std::string_view what) {
    const std::size_t at = s.find(what);
    if (at != std::string::npos) s.erase(at, what.size());
    return s;
}

struct Selector {
    std::string name;
    std::string index;
    std::string value;
    std::string attribute;
};

Selector ParseSelector(std::string_view text, bool withAttribute) {
    Selector sel;
    std::string rest(text);
    if (withAttribute) {
        sel.attribute = TextBetween(rest, "(", ")", 1);
        if (!sel.attribute.empty()) rest = RemoveFirst(std::move(rest), "(" + sel.attribute + ")");
    }
    sel.index = TextBetween(rest, "[", "]", 1);
    sel.value = TextBetween(rest, "\"", "\"", 1);
    if (!sel.value.empty()) rest = RemoveFirst(std::move(rest), "\"" + sel.value + "\"");
    if (!sel.index.empty()) rest = RemoveFirst(std::move(rest), "[" + sel.index + "]");
    sel.name = std::move(rest);
    return sel;
}

// The first item that matches; only the item at the selector's index when that index is valid.
template <class Item, class Matches>
Item* SelectItem(const std::vector<std::unique_ptr<Item>>& items, const std::string& index, Matches matches) {
    if (items.empty()) return nullptr;
    long long at = -1;
    const char* end = index.data() + index.size();
    const auto [ptr, ec] = std::from_chars(index.data(), end, at);
    if (!index.empty() && ec == std::errc() && ptr == end && at >= 0 &&
        at < static_cast<long long>(items.size())) {
        Item* item = items[static_cast<std::size_t>(at)].get();
        return matches(*item) ? item : nullptr;
    }
    for (const auto& item : items)
        if (matches(*item)) return item.get();
    return nullptr;
}

}  // namespace

std::ptrdiff_t PosEx(std::string_view SubStr, std::string_view S, std::ptrdiff_t Offset) {
    if (SubStr.empty() || S.empty()) return 0;
    if (Offset < 1) Offset = 1;
    if (Offset > static_cast<std::ptrdiff_t>(S.size())) return 0;
    const std::size_t at = S.find(SubStr, static_cast<std::size_t>(Offset - 1));
    return at == std::string_view::npos ? 0 : static_cast<std::ptrdiff_t>(at) + 1;
}

std::string TextBetween(std::string_view S, std::string_view Open, std::string_view Close,
                        std::ptrdiff_t Offset) {
    const std::ptrdiff_t open = PosEx(Open, S, Offset);
    if (open <= 0) return {};
    const std::ptrdiff_t close = PosEx(Close, S, open + 1);
    if (close <= 0) return {};
    const std::ptrdiff_t first = open + static_cast<std::ptrdiff_t>(Open.size());
    if (close - first < 1) return {};
    return std::string(
        S.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(close - first)));
}

namespace {

template <class Char>
std::basic_string<Char> FlattenWhitespaceOf(std::basic_string_view<Char> S) {
    std::basic_string<Char> out;
    out.reserve(S.size());
    for (std::size_t i = 0; i < S.size(); ++i) {
        if (S[i] == Char('\r') && i + 1 < S.size() && S[i + 1] == Char('\n')) {
            out += Char(' ');
            ++i;
        } else if (S[i] == Char('\t')) {
            out += Char(' ');
        } else {
            out += S[i];
        }
    }
    return out;
}

}  // namespace

std::string FlattenWhitespace(std::string_view S) { return FlattenWhitespaceOf(S); }

std::u16string FlattenWhitespace(std::u16string_view S) { return FlattenWhitespaceOf(S); }

std::string EscapeXML(std::string_view S) {
    std::string out;
    out.reserve(S.size());
    AppendEscaped(out, S);
    return out;
}

std::string UnescapeXML(std::string_view S) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
    std::string out;
    out.reserve(S.size());
    std::size_t i = 0;
    while (i < S.size()) {
        bool decoded = false;
        if (S[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                if (S.substr(i).starts_with(entity)) {
                    out += c;
                    i += entity.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) out += S[i++];
    }
    return out;
}

std::vector<std::string> SplitLoadedText(std::string_view text) {
    return SplitLines(text.substr(0, text.find('\0')));
}

double StrToFloatZero(std::string_view S) { return ParseFloat(TrimBlanks(S)).value_or(0.0); }

// ---- attribute and tag ----

TZelParserAttribute::TZelParserAttribute(std::string Name, std::string Value)
    : name_(std::move(Name)), value_(std::move(Value)) {}

TZelXMLTag::TZelXMLTag(std::string Name, std::string Value, TZelXMLTag* Parent)
    : name_(std::move(Name)), value_(std::move(Value)), parent_(Parent) {}

TZelXMLTag::~TZelXMLTag() {
    // Frees the subtree without recursion: every tag is emptied of its children before it dies, so
    // no destructor runs deeper than one level, whatever the nesting.
    TagList pending = std::move(tags_);
    while (!pending.empty()) {
        std::unique_ptr<TZelXMLTag> tag = std::move(pending.back());
        pending.pop_back();
        for (auto& child : tag->tags_) pending.push_back(std::move(child));
        tag->tags_.clear();
    }
}

TZelParserAttribute* TZelXMLTag::AddAttribute(std::string Name, std::string Value) {
    attributes_.push_back(std::make_unique<TZelParserAttribute>(std::move(Name), std::move(Value)));
    return attributes_.back().get();
}

TZelXMLTag* TZelXMLTag::AddTag(std::string Name, std::string Value) {
    tags_.push_back(std::make_unique<TZelXMLTag>(std::move(Name), std::move(Value), this));
    return tags_.back().get();
}

TZelXMLTag* TZelXMLTag::AddTagByString(std::string_view Text) {
    TZelXMLTag* tag = AddTag({}, {});
    const std::size_t blank = Text.find(' ');
    if (blank == std::string_view::npos) {
        tag->name_ = std::string(Text);
        return tag;
    }
    tag->name_ = std::string(Text.substr(0, blank));
    // Attributes name="value": only double quotes delimit; a malformed one ends the list.
    std::size_t p = blank;
    while (p < Text.size()) {
        const std::size_t equals = Text.find('=', p);
        if (equals == std::string_view::npos) break;
        const std::size_t open = Text.find('"', equals);
        if (open == std::string_view::npos) break;
        const std::size_t close = Text.find('"', open + 1);
        if (close == std::string_view::npos) break;
        tag->AddAttribute(std::string(TrimBlanks(Text.substr(p, equals - p))),
                          UnescapeXML(Text.substr(open + 1, close - open - 1)));
        p = close + 1;
    }
    return tag;
}

TZelXMLTag* TZelXMLTag::LastTag() const { return tags_.empty() ? nullptr : tags_.back().get(); }

TZelXMLTag* TZelXMLTag::GetTag(int Index) const {
    return Index >= 0 && Index < TagCount() ? tags_[static_cast<std::size_t>(Index)].get() : nullptr;
}

TZelParserAttribute* TZelXMLTag::GetAttribute(int Index) const {
    return Index >= 0 && Index < AttributeCount() ? attributes_[static_cast<std::size_t>(Index)].get()
                                                  : nullptr;
}

TZelXMLTag* TZelXMLTag::FindTag(std::string_view Name) const {
    for (const auto& tag : tags_)
        if (tag->name_ == Name) return tag.get();
    return nullptr;
}

TZelParserAttribute* TZelXMLTag::FindAttribute(std::string_view Name) const {
    for (const auto& attribute : attributes_)
        if (attribute->Name() == Name) return attribute.get();
    return nullptr;
}

TZelXMLTag* TZelXMLTag::FindTagDeep(std::string_view Name) const {
    // Pre-order with an explicit stack of (tag, next child index).
    std::vector<std::pair<const TZelXMLTag*, std::size_t>> stack{{this, 0}};
    while (!stack.empty()) {
        auto& [tag, next] = stack.back();
        if (next == tag->tags_.size()) {
            stack.pop_back();
            continue;
        }
        TZelXMLTag* child = tag->tags_[next++].get();
        if (child->name_ == Name) return child;
        stack.emplace_back(child, 0);
    }
    return nullptr;
}

TZelXMLTag* TZelXMLTag::FindTagBySelector(std::string_view Selector) const {
    if (tags_.empty()) return nullptr;
    const auto sel = ParseSelector(Selector, true);
    return SelectItem(tags_, sel.index, [&sel](const TZelXMLTag& tag) {
        return (sel.name.empty() || tag.name_ == sel.name) &&
               (sel.value.empty() || tag.value_ == sel.value) &&
               (sel.attribute.empty() || tag.FindAttributeBySelector(sel.attribute) != nullptr);
    });
}

TZelParserAttribute* TZelXMLTag::FindAttributeBySelector(std::string_view Selector) const {
    if (attributes_.empty()) return nullptr;
    const auto sel = ParseSelector(Selector, false);
    return SelectItem(attributes_, sel.index, [&sel](const TZelParserAttribute& attribute) {
        return (sel.name.empty() || attribute.Name() == sel.name) &&
               (sel.value.empty() || attribute.Value() == sel.value);
    });
}

void TZelXMLTag::DeleteTag(int Index) {
    if (Index < 0 || Index >= TagCount()) return;
    tags_.erase(tags_.begin() + Index);
}

void TZelXMLTag::DeleteAttribute(int Index) {
    if (Index < 0 || Index >= AttributeCount()) return;
    attributes_.erase(attributes_.begin() + Index);
}

void TZelXMLTag::DeleteTagByName(std::string_view Name) {
    for (auto it = tags_.begin(); it != tags_.end(); ++it) {
        if ((*it)->name_ == Name) {
            tags_.erase(it);
            return;
        }
    }
}

void TZelXMLTag::DeleteAttributeByName(std::string_view Name) {
    for (auto it = attributes_.begin(); it != attributes_.end(); ++it) {
        if ((*it)->Name() == Name) {
            attributes_.erase(it);
            return;
        }
    }
}

void TZelXMLTag::ClearTags() { tags_.clear(); }

void TZelXMLTag::ClearAttributes() { attributes_.clear(); }

void TZelXMLTag::Assign(const TZelXMLTag* Source) {
    if (Source == nullptr) return;
    // Copy first, without recursion, then replace: Source may be this tag or lie in its subtree.
    TZelXMLTag copy(Source->name_, Source->value_);
    std::vector<std::pair<const TZelXMLTag*, TZelXMLTag*>> pending{{Source, &copy}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        for (const auto& attribute : from->attributes_)
            to->AddAttribute(attribute->Name(), attribute->Value());
        for (const auto& child : from->tags_)
            pending.emplace_back(child.get(), to->AddTag(child->name_, child->value_));
    }
    tags_.clear();
    attributes_.clear();
    name_ = std::move(copy.name_);
    value_ = std::move(copy.value_);
    attributes_ = std::move(copy.attributes_);
    tags_ = std::move(copy.tags_);
    for (auto& child : tags_) child->parent_ = this;
}

std::string TZelXMLTag::GetText(int Depth) const {
    std::string out;
    AppendText(out, Depth);
    return out;
}

void TZelXMLTag::AppendText(std::string& Out, int Depth) const {
    struct Open {
        const TZelXMLTag* tag;
        int depth;
        bool inlineValue;
        std::size_t next;
    };
    std::vector<Open> open;
    // Writes the start of a tag; a tag that needs a closing tag stays on the stack of open tags.
    auto start = [&Out, &open](const TZelXMLTag& tag, int depth) {
        const std::size_t indentAt = Out.size();
        Out.append(static_cast<std::size_t>(depth > 0 ? depth : 0), '\t');
        const std::size_t indent = Out.size() - indentAt;
        Out += '<';
        Out += tag.name_;
        AppendAttributes(Out, tag.attributes_);
        if (tag.tags_.empty() && tag.value_.empty()) {
            Out += " />";
            Out += kLineEnd;
            return;
        }
        const bool inlineValue = !tag.value_.empty() && tag.value_.size() < kInlineValueLimit;
        Out += '>';
        if (inlineValue) {
            AppendEscaped(Out, tag.value_);
        } else {
            Out += kLineEnd;
            if (!tag.value_.empty()) {
                Out.append(indent, '\t');
                AppendEscaped(Out, tag.value_);
                Out += kLineEnd;
            }
        }
        open.push_back({&tag, depth, inlineValue, 0});
    };
    start(*this, Depth);
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next < top.tag->tags_.size()) {
            const TZelXMLTag& child = *top.tag->tags_[top.next++];
            start(child, top.depth + 1);
            continue;
        }
        if (!top.inlineValue) Out.append(static_cast<std::size_t>(top.depth > 0 ? top.depth : 0), '\t');
        Out += "</";
        Out += top.tag->name_;
        Out += '>';
        Out += kLineEnd;
        open.pop_back();
    }
}

void TZelXMLTag::SetValueFromStream(const MemoryStream* Stream) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    value_.clear();
    if (Stream == nullptr) return;
    value_.reserve(static_cast<std::size_t>(Stream->Size()) * 2);
    for (const std::uint8_t byte : Stream->Bytes()) {
        value_ += kDigits[byte >> 4];
        value_ += kDigits[byte & 15];
    }
}

void TZelXMLTag::GetValueToStream(MemoryStream* Stream) const {
    if (Stream == nullptr || value_.empty()) return;
    std::string bytes;
    bytes.reserve(value_.size() / 2);
    for (std::size_t i = 0; i + 1 < value_.size(); i += 2) {
        const int high = HexDigit(value_[i]);
        const int low = HexDigit(value_[i + 1]);
        if (high >= 0 && low >= 0) bytes += static_cast<char>(high * 16 + low);
    }
    Stream->Write(bytes);
}

// ---- document ----

TZelParser::TZelParser() : TZelXMLTag("root") {}

std::string TZelParser::LinesText() const {
    std::size_t size = 0;
    for (const auto& line : lines_) size += line.size() + kLineEnd.size();
    std::string text;
    text.reserve(size);
    for (const auto& line : lines_) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

void TZelParser::LoadFromFile(const std::string& Path) {
    const std::string text = ReadWholeFileText(Path);
    lines_ = SplitLoadedText(text);
    typed_ = false;
    MakeTypifiedLines();
    BuildTree();
}

void TZelParser::LoadFromStream(MemoryStream& Stream) {
    const std::string_view text(reinterpret_cast<const char*>(Stream.Memory()) + Stream.Position(),
                                static_cast<std::size_t>(Stream.Size() - Stream.Position()));
    lines_ = SplitLoadedText(text);
    typed_ = false;
    Stream.SetPosition(Stream.Size());
    MakeTypifiedLines();
    BuildTree();
}

void TZelParser::MakeTypifiedLines() {
    const std::string text = LinesText();
    const std::string_view t(text);
    constexpr auto npos = std::string_view::npos;
    std::vector<std::string> typed;
    auto addText = [&typed](std::string_view piece) {
        piece = TrimBlanks(piece);
        if (!piece.empty()) typed.push_back('0' + UnescapeXML(FlattenWhitespace(piece)));
    };
    auto fail = [this] { typed_ = false; };
    // Once a search for ">" has failed, no later "<" can find one either: remembering where keeps
    // text full of stray "<" linear.
    std::size_t noCloseFrom = npos;
    std::size_t p = 0;
    while (p < t.size()) {
        const std::size_t lt = t.find('<', p);
        if (lt == npos) {
            addText(t.substr(p));
            break;
        }
        addText(t.substr(p, lt - p));
        const std::string_view at = t.substr(lt);
        if (at.starts_with("<!--")) {
            const std::size_t end = t.find("-->", lt + 4);
            if (end == npos) return fail();
            p = end + 3;
        } else if (at.starts_with("<?")) {
            const std::size_t end = t.find("?>", lt + 2);
            if (end == npos) return fail();
            typed.push_back('4' + FlattenWhitespace(t.substr(lt + 2, end - lt - 2)));
            p = end + 2;
        } else {
            const std::size_t gt = lt >= noCloseFrom ? npos : t.find('>', lt);
            if (gt == npos) {
                // A "<" without a ">" is passed over and what follows is read on as text.
                noCloseFrom = lt;
                p = lt + 1;
                continue;
            }
            const std::string_view inner = t.substr(lt + 1, gt - lt - 1);
            p = gt + 1;
            if (inner.empty()) return fail();
            if (inner.front() == '/')
                typed.push_back('1' + FlattenWhitespace(inner.substr(1)));
            else if (inner.back() == '/')
                typed.push_back('2' + FlattenWhitespace(TrimBlanks(inner.substr(0, inner.size() - 1))));
            else
                typed.push_back('3' + FlattenWhitespace(TrimBlanks(inner)));
        }
    }
    lines_ = std::move(typed);
    typed_ = true;
}

void TZelParser::BuildTree() {
    ClearTags();
    ClearAttributes();
    // Lines that did not come out of pass 1 hold raw text, never taken for typed lines.
    if (!typed_) return;
    TZelXMLTag* current = this;
    int depth = 0;
    for (const auto& line : lines_) {
        if (line.empty()) continue;
        const std::string_view content = std::string_view(line).substr(1);
        switch (line[0]) {
            case '4': {
                TZelXMLTag scratch;
                Assign(scratch.AddTagByString(content));
                current = this;
                depth = 0;
                break;
            }
            case '3':
                if (depth >= kMaxTagDepth) return;
                current = current->AddTagByString(content);
                ++depth;
                break;
            case '2':
                if (depth >= kMaxTagDepth) return;
                current->AddTagByString(content);
                break;
            case '1':
                // The closing tag's name is not compared; one too many ends the build.
                if (current == this) return;
                current = current->Parent();
                --depth;
                break;
            case '0':
                current->SetValue(std::string(content));
                break;
            default:
                break;
        }
    }
}

void TZelParser::MakeLines() {
    std::string text;
    if (Name() == "xml") {
        text += "<?xml";
        AppendAttributes(text, Attributes());
        text += "?>";
        text += kLineEnd;
    }
    for (const auto& tag : Tags()) text += tag->GetText(0);
    lines_ = SplitLines(text);
    typed_ = false;
}

void TZelParser::SaveToFile(const std::string& Path) {
    MakeLines();
    AtomicWriteFile(Path, LinesText());
}

void TZelParser::SaveToStream(MemoryStream& Stream) {
    MakeLines();
    Stream.Write(LinesText());
}

}  // namespace zel
