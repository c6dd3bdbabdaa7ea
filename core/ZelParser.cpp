#include "core/ZelParser.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "core/MemoryStream.h"
#include "core/ZelBlockPool.h"
#include "core/ZelNumbers.h"
#include "platform/ZelFiles.h"

namespace zel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Values shorter than this are written on the tag's own line.
constexpr std::size_t kInlineValueLimit = 80;
// Attributes of a tag text are collected this many at a time.
constexpr std::size_t kAttributeBatch = 16;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void AppendAttributes(std::string& out, const TZelXMLTag::AttributeList& attributes) {
    for (const auto& attribute : attributes) {
        out += ' ';
        out += attribute->Name();
        out += "=\"";
        AppendEscapedXML(out, attribute->Value());
        out += '"';
    }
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
template <class List, class Matches>
typename List::value_type::element_type* SelectItem(const List& items, const std::string& index,
                                                    Matches matches) {
    using Item = typename List::value_type::element_type;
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

// The pieces that pass 1 finds, named by the type characters of their typed lines.
enum class TPiece : char { Text = '0', Close = '1', Empty = '2', Open = '3', Head = '4' };

// The bits of the bytes of V that equal C.
inline unsigned BytesEqual(__m128i V, char C) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(V, _mm_set1_epi8(C))));
}

// The bits of the bytes of V that are a TAB, CR or LF.
inline unsigned BreaksOrTabs(__m128i V) {
    return BytesEqual(V, '\t') | BytesEqual(V, '\r') | BytesEqual(V, '\n');
}

inline bool IsBreakOrTab(char C) { return C == '\t' || C == '\r' || C == '\n'; }

// The first "<" at or after From (npos when none), sixteen bytes at a time; of the bytes between
// From and it, Content tells whether any is more than a blank (a byte above 32, what TrimBlanks
// keeps) and Plain whether none is a TAB, CR, LF or "&": such text is taken as it stands. The
// text before a tag is searched once for all three.
inline std::size_t FindTextEnd(std::string_view T, std::size_t From, bool& Content, bool& Plain) {
    unsigned content = 0, marked = 0;
    for (; From + 16 <= T.size(); From += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(T.data() + From));
        const unsigned lt = BytesEqual(v, '<');
        // Bytes above 32 (unsigned): those the minimum with 32 changes.
        const unsigned above =
            0xFFFFu &
            ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(32)), v)));
        const unsigned before = lt != 0 ? (lt & (0u - lt)) - 1 : 0xFFFFu;
        content |= above & before;
        marked |= (BreaksOrTabs(v) | BytesEqual(v, '&')) & before;
        if (lt != 0) {
            Content = content != 0;
            Plain = marked == 0;
            return From + static_cast<std::size_t>(__builtin_ctz(lt));
        }
    }
    for (; From < T.size(); ++From) {
        const char c = T[From];
        if (c == '<') break;
        if (static_cast<unsigned char>(c) > 32) content = 1;
        if (IsBreakOrTab(c) || c == '&') marked = 1;
    }
    Content = content != 0;
    Plain = marked == 0;
    return From < T.size() ? From : std::string_view::npos;
}

// The first ">" at or after From; Breaks tells whether a TAB, CR or LF lies between From and it.
// The text of a tag is searched once for both.
inline std::size_t FindTagEnd(std::string_view T, std::size_t From, bool& Breaks) {
    unsigned seen = 0;
    for (; From + 16 <= T.size(); From += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(T.data() + From));
        const unsigned end = BytesEqual(v, '>'), breaks = BreaksOrTabs(v);
        if (end != 0) {
            Breaks = (seen | (breaks & ((end & (0u - end)) - 1))) != 0;
            return From + static_cast<std::size_t>(__builtin_ctz(end));
        }
        seen |= breaks;
    }
    for (; From < T.size(); ++From) {
        if (T[From] == '>') {
            Breaks = seen != 0;
            return From;
        }
        if (IsBreakOrTab(T[From])) seen = 1;
    }
    return std::string_view::npos;
}

// Pass 1 over Text: Sink(kind, piece, flat) for each piece in order. A text piece comes trimmed and
// only when something is left; an opening or empty tag trimmed, without the "/" of an empty tag; a
// closing tag without its "/", and a head between "<?" and "?>", untrimmed. Flat is true when the
// piece is known to hold no TAB, CR or LF, and a text piece no "&" either. False when the text is
// malformed (an unterminated comment or head, or "<>"); the pieces before it have been passed on.
template <class Sink>
bool ScanPieces(std::string_view t, Sink&& sink) {
    constexpr auto npos = std::string_view::npos;
    const auto text = [&sink](std::string_view piece, bool flat) {
        piece = TrimBlanks(piece);
        if (!piece.empty()) sink(TPiece::Text, piece, flat);
    };
    // Once a search for ">" has failed, no later "<" can find one either: remembering where keeps
    // text full of stray "<" linear.
    std::size_t noCloseFrom = npos;
    std::size_t p = 0;
    while (p < t.size()) {
        bool content = true, plain = false;
        const std::size_t lt = FindTextEnd(t, p, content, plain);
        if (lt == npos) {
            if (content) text(t.substr(p), plain);
            break;
        }
        if (content) text(t.substr(p, lt - p), plain);
        const std::string_view at = t.substr(lt);
        if (at.starts_with("<!--")) {
            const std::size_t end = t.find("-->", lt + 4);
            if (end == npos) return false;
            p = end + 3;
        } else if (at.starts_with("<?")) {
            const std::size_t end = t.find("?>", lt + 2);
            if (end == npos) return false;
            sink(TPiece::Head, t.substr(lt + 2, end - lt - 2), false);
            p = end + 2;
        } else {
            bool breaks = true;
            const std::size_t gt = lt >= noCloseFrom ? npos : FindTagEnd(t, lt + 1, breaks);
            if (gt == npos) {
                // A "<" without a ">" is passed over and what follows is read on as text.
                noCloseFrom = lt;
                p = lt + 1;
                continue;
            }
            // Views made from the places found, which lie inside the text.
            const std::string_view inner(t.data() + lt + 1, gt - lt - 1);
            p = gt + 1;
            if (inner.empty()) return false;
            if (inner.front() == '/')
                sink(TPiece::Close, std::string_view(inner.data() + 1, inner.size() - 1), !breaks);
            else if (inner.back() == '/')
                sink(TPiece::Empty, TrimBlanks(std::string_view(inner.data(), inner.size() - 1)), !breaks);
            else
                sink(TPiece::Open, TrimBlanks(inner), !breaks);
        }
    }
    return true;
}

// Pass 1 as typed lines of Text; none when it is malformed.
std::optional<std::vector<std::string>> TypedLines(std::string_view Text) {
    std::vector<std::string> typed;
    const bool read = ScanPieces(Text, [&typed](TPiece Kind, std::string_view Piece, bool) {
        std::string line(1, static_cast<char>(Kind));
        line += Kind == TPiece::Text ? UnescapeXML(FlattenWhitespace(Piece)) : FlattenWhitespace(Piece);
        typed.push_back(std::move(line));
    });
    if (!read) return std::nullopt;
    return typed;
}

// Position of the first TAB, CR or LF in S; its size when there is none. Sixteen bytes at a time.
std::size_t FirstBreakOrTab(std::string_view S) {
    std::size_t i = 0;
    for (; i + 16 <= S.size(); i += 16) {
        const unsigned hit = BreaksOrTabs(_mm_loadu_si128(reinterpret_cast<const __m128i*>(S.data() + i)));
        if (hit != 0) return i + static_cast<std::size_t>(__builtin_ctz(hit));
    }
    while (i < S.size() && !IsBreakOrTab(S[i])) ++i;
    return i;
}

// S with every line break of a loaded text (CR LF, lone CR, lone LF) and every TAB as one blank:
// what FlattenWhitespace makes of the text once its lines are joined with CR LF. S itself when it
// holds none, otherwise a view of Scratch.
std::string_view FlattenLoadedBreaks(std::string_view S, std::string& Scratch) {
    std::size_t i = FirstBreakOrTab(S);
    if (i == S.size()) return S;
    Scratch.assign(S.substr(0, i));
    for (; i < S.size(); ++i) {
        const char c = S[i];
        if (c == '\r' && i + 1 < S.size() && S[i + 1] == '\n') ++i;
        Scratch += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
    }
    return Scratch;
}

// UnescapeXML(S): S itself when it holds no "&", otherwise a view of Scratch.
std::string_view Unescaped(std::string_view S, std::string& Scratch) {
    if (S.find('&') == std::string_view::npos) return S;
    Scratch.clear();
    AppendUnescapedXML(Scratch, S);
    return Scratch;
}

// The blanks, "=", double quotes and "&" of a tag text, marked 64 bytes at a time: the searches of a
// tag's name and attributes are bit scans.
class TTagMarks {
public:
    enum TMark { kBlank, kEquals, kQuote, kAmpersand };

    explicit TTagMarks(std::string_view Text) : text_(Text) { Load(0); }

    // The first position at or after From that holds the mark's character; npos when none. From
    // never goes back: each search starts at or after the place where the one before started.
    std::size_t Find(TMark Mark, std::size_t From) {
        while (From < text_.size()) {
            if (From - base_ >= 64) Load(From & ~std::size_t{63});
            const std::uint64_t hits = marks_[Mark] >> (From - base_);
            if (hits != 0) return From + static_cast<std::size_t>(__builtin_ctzll(hits));
            From = base_ + 64;
        }
        return std::string_view::npos;
    }

    // Whether a "&" lies at or after From; read from the marks while they hold the whole text.
    bool HoldsAmpersand(std::size_t From) const {
        if (base_ == 0 && text_.size() <= 64) return From < 64 && (marks_[kAmpersand] >> From) != 0;
        return text_.find('&', From) != std::string_view::npos;
    }

private:
    void Load(std::size_t Base) {
        base_ = Base;
        marks_[kBlank] = marks_[kEquals] = marks_[kQuote] = marks_[kAmpersand] = 0;
        const std::size_t size = text_.size();
        for (std::size_t block = 0; block < 4; ++block) {
            const std::size_t at = Base + block * 16;
            if (at >= size) break;
            const unsigned shift = static_cast<unsigned>(block * 16);
            if (size < 16) {
                MarkShortText();
                break;
            }
            // The last bytes are read as the end of the text's last sixteen, their marks shifted
            // down to start at At: never a read past the text, nor one that waits for the bytes
            // just written to a copy.
            const std::size_t from = std::min(at, size - 16);
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_.data() + from));
            const unsigned drop = static_cast<unsigned>(at - from);
            marks_[kBlank] |= std::uint64_t{BytesEqual(v, ' ') >> drop} << shift;
            marks_[kEquals] |= std::uint64_t{BytesEqual(v, '=') >> drop} << shift;
            marks_[kQuote] |= std::uint64_t{BytesEqual(v, '"') >> drop} << shift;
            marks_[kAmpersand] |= std::uint64_t{BytesEqual(v, '&') >> drop} << shift;
        }
    }

    // Marks a text shorter than one load. From eight bytes on, its first eight and its last eight
    // are read as one load, the marks of the last shifted to their places (where the two overlap,
    // both mark the same bytes); a shorter text is marked a byte at a time.
    void MarkShortText() {
        const std::size_t size = text_.size();
        if (size >= 8) {
            std::uint64_t first = 0, last = 0;
            std::memcpy(&first, text_.data(), 8);
            std::memcpy(&last, text_.data() + size - 8, 8);
            const __m128i v = _mm_set_epi64x(static_cast<long long>(last), static_cast<long long>(first));
            const auto place = [size](unsigned Bits) {
                return std::uint64_t{(Bits & 0xFFu) | ((Bits >> 8) << (size - 8))};
            };
            marks_[kBlank] = place(BytesEqual(v, ' '));
            marks_[kEquals] = place(BytesEqual(v, '='));
            marks_[kQuote] = place(BytesEqual(v, '"'));
            marks_[kAmpersand] = place(BytesEqual(v, '&'));
            return;
        }
        std::uint64_t blank = 0, equals = 0, quote = 0, ampersand = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            blank |= text_[i] == ' ' ? bit : 0;
            equals |= text_[i] == '=' ? bit : 0;
            quote |= text_[i] == '"' ? bit : 0;
            ampersand |= text_[i] == '&' ? bit : 0;
        }
        marks_[kBlank] = blank;
        marks_[kEquals] = equals;
        marks_[kQuote] = quote;
        marks_[kAmpersand] = ampersand;
    }

    std::string_view text_;
    std::size_t base_ = 0;
    std::uint64_t marks_[4] = {};
};

}  // namespace

// ---- arena ----

namespace {

// Slots for objects of one class in chunks that grow from a small first one, filled in order and
// freed all at once. Chunks stay below the size the general allocator maps on its own, so that
// loading a document again reuses the memory of the last load instead of faulting in new pages.
template <class T>
class TArenaSlots {
public:
    TArenaSlots() = default;
    TArenaSlots(const TArenaSlots&) = delete;
    TArenaSlots& operator=(const TArenaSlots&) = delete;
    ~TArenaSlots() { Clear(); }

    // The next free slot; it counts as filled once Filled is called.
    void* Free() {
        if (chunks_.empty() || chunks_.back().Used == chunks_.back().Capacity) Grow();
        const TChunk& chunk = chunks_.back();
        return chunk.Slots + sizeof(T) * chunk.Used;
    }
    void Filled() { ++chunks_.back().Used; }
    // Fills the next slot with a copy of Item.
    void Add(const T& Item) {
        ::new (Free()) T(Item);
        Filled();
    }

    // Body(object) for every filled slot, in the order they were filled.
    template <class Body>
    void ForEach(Body&& body) {
        for (const TChunk& chunk : chunks_)
            for (std::size_t i = 0; i < chunk.Used; ++i)
                body(*std::launder(reinterpret_cast<T*>(chunk.Slots + sizeof(T) * i)));
    }

    // Frees the chunks; the objects in them must have been destroyed.
    void Clear() {
        for (const TChunk& chunk : chunks_) ::operator delete(chunk.Slots);
        chunks_.clear();
    }

private:
    static constexpr std::size_t kFirstCount = 16;
    static constexpr std::size_t kLargestCount = 64 * 1024 / sizeof(T);
    struct TChunk {
        std::byte* Slots;
        std::size_t Used;
        std::size_t Capacity;
    };

    void Grow() {
        const std::size_t count =
            chunks_.empty() ? kFirstCount : std::min(chunks_.back().Capacity * 2, kLargestCount);
        chunks_.reserve(chunks_.size() + 1);
        chunks_.push_back({static_cast<std::byte*>(::operator new(count * sizeof(T))), 0, count});
    }

    std::vector<TChunk> chunks_;
};

// Empties Items without freeing what they hold.
template <class List>
void ReleaseAll(List& Items) {
    for (auto& item : Items) (void)item.release();
    Items.clear();
}

// Gives back the storage of Items without visiting them; the list is never used again, and its
// items belong to the arena. The list's own destructor does not run: it would free them.
template <class List>
void DropStorage(List& Items) {
    if (Items.capacity() == 0) return;
    typename List::allocator_type allocator = Items.get_allocator();
    std::allocator_traits<typename List::allocator_type>::deallocate(allocator, Items.data(),
                                                                     Items.capacity());
}

// Takes out of Items the ones InArena tells, without freeing them; the others keep their order.
template <class List, class InArena>
void TakeOutArenaItems(List& Items, InArena inArena) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (inArena(*Items[i])) {
            (void)Items[i].release();
        } else {
            if (kept != i) Items[kept] = std::move(Items[i]);
            ++kept;
        }
    }
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(kept), Items.end());
}

}  // namespace

// Counts the changes made to tags and attributes of any document's arena other than by their load.
std::atomic<std::uint64_t> g_arenaEdits{0};

// Whether S holds its text in storage of its own rather than inside the object.
[[gnu::always_inline]] inline bool HoldsStorage(const std::string& S) {
    const auto* data = reinterpret_cast<const std::byte*>(S.data());
    const auto* object = reinterpret_cast<const std::byte*>(&S);
    return data < object || data >= object + sizeof(S);
}

// The tags and attributes built by one load, each class in slots of its own in the order they are
// built. The load notes every list and text of theirs that holds storage of its own: when nothing
// in any arena has been changed since, freeing the tree frees those and the slots and reads no tag
// or attribute. Otherwise the tree is freed by walking the slots in order instead of the tree: the
// walk reads memory in the order it lies, and no block is given back one at a time.
class TZelTagArena {
public:
    TZelXMLTag* NewTag(std::string_view Name, TZelXMLTag* Parent) {
        auto* tag = ::new (tags_.Free()) TZelXMLTag(TZelXMLTag::TFromText(), Name, Parent);
        tag->block_ = TZelXMLTag::TBlock::Arena;
        tags_.Filled();
        NoteText(tag->name_);
        return tag;
    }

    TZelParserAttribute* NewAttribute(std::string_view Name, std::string_view Value) {
        auto* attribute =
            ::new (attributes_.Free()) TZelParserAttribute(TZelParserAttribute::TFromText(), Name, Value);
        attribute->inArena_ = true;
        attributes_.Filled();
        NoteText(attribute->name_);
        NoteText(attribute->value_);
        return attribute;
    }

    // Notes the storage of a list of the arena's tags once the load has finished with it.
    template <class List>
    [[gnu::always_inline]] void NoteList(List& Items) {
        if (Items.capacity() != 0) lists_.Add({Items.data(), Items.capacity() * sizeof(Items[0])});
    }

    // Text := Content for a text of an arena's tag or attribute, noted if it comes to hold
    // storage of its own.
    void AssignText(std::string& Text, std::string_view Content) {
        const bool held = HoldsStorage(Text);
        Text.assign(Content);
        if (!held) NoteText(Text);
    }
    void AppendUnescapedText(std::string& Text, std::string_view Content) {
        const bool held = HoldsStorage(Text);
        AppendUnescapedXML(Text, Content);
        if (!held) NoteText(Text);
    }

    // Frees every tag and attribute here, with Root's tree that holds them; tags and attributes
    // added to that tree from elsewhere are freed as usual. The arena holds nothing afterwards.
    void FreeTree(TZelXMLTag& Root) {
        TakeOut(Root);
        if (g_arenaEdits.load(std::memory_order_relaxed) == editsAtStart_) {
            // Nothing has been changed since the load: what it noted is all that holds storage.
            texts_.ForEach([](std::string* Text) { std::destroy_at(Text); });
            lists_.ForEach([](const TList& List) {
                TPoolAllocator<std::byte>().deallocate(static_cast<std::byte*>(List.Storage), List.Bytes);
            });
        } else {
            FreeEveryItem();
        }
        tags_.Clear();
        attributes_.Clear();
    }

private:
    struct TList {
        void* Storage;
        std::size_t Bytes;
    };

    [[gnu::always_inline]] void NoteText(std::string& Text) {
        if (HoldsStorage(Text)) [[unlikely]]
            AddText(&Text);
    }
    [[gnu::noinline]] void AddText(std::string* Text) { texts_.Add(Text); }

    // A tag's slot is always filled after its parent's: each tag takes its children out of its
    // lists before they are freed in their own slots.
    void FreeEveryItem() {
        tags_.ForEach([](TZelXMLTag& tag) {
            if (tag.block_ == TZelXMLTag::TBlock::Arena) {
                // Its lists hold only items of the arena: their storage is given back without
                // visiting the items, and of its members only the texts remain to be freed.
                DropStorage(tag.tags_);
                DropStorage(tag.attributes_);
                std::destroy_at(&tag.name_);
                std::destroy_at(&tag.value_);
                return;
            }
            TakeOut(tag);
            tag.~TZelXMLTag();
        });
        attributes_.ForEach([](TZelParserAttribute& attribute) { attribute.~TZelParserAttribute(); });
    }

    static void TakeOut(TZelXMLTag& Tag) {
        if (Tag.block_ == TZelXMLTag::TBlock::Arena) {
            // A tag never given a tag or attribute from elsewhere holds only those of the arena.
            ReleaseAll(Tag.tags_);
            ReleaseAll(Tag.attributes_);
            return;
        }
        TakeOutArenaItems(Tag.tags_, [](const TZelXMLTag& t) {
            return t.block_ == TZelXMLTag::TBlock::Arena || t.block_ == TZelXMLTag::TBlock::ArenaEdited;
        });
        TakeOutArenaItems(Tag.attributes_, [](const TZelParserAttribute& a) { return a.inArena_; });
    }

    TArenaSlots<TZelXMLTag> tags_;
    TArenaSlots<TZelParserAttribute> attributes_;
    // The changes counted when the load began.
    std::uint64_t editsAtStart_ = g_arenaEdits.load(std::memory_order_relaxed);
    TArenaSlots<std::string*> texts_;
    TArenaSlots<TList> lists_;
};

namespace {

// The arena that tags and attributes read from a text go to while a document builds its tree on
// this thread; none otherwise.
thread_local TZelTagArena* g_buildArena = nullptr;

// Makes Arena the one the tree built in its scope goes to.
class TBuildArenaScope {
public:
    explicit TBuildArenaScope(TZelTagArena* Arena) : outer_(g_buildArena) { g_buildArena = Arena; }
    ~TBuildArenaScope() { g_buildArena = outer_; }
    TBuildArenaScope(const TBuildArenaScope&) = delete;
    TBuildArenaScope& operator=(const TBuildArenaScope&) = delete;

private:
    TZelTagArena* outer_;
};

}  // namespace

// Whether A and B hold the same bytes; names are short, compared here without a library call.
inline bool SameName(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (A[i] != B[i]) return false;
    return true;
}

// Pass 2: builds a document's tree from the contents of typed lines, one at a time, in Arena.
class TZelTreeBuilder {
public:
    TZelTreeBuilder(TZelParser& Doc, TZelTagArena& Arena) : doc_(Doc), arena_(Arena), current_(&Doc) {}

    // Takes one typed line (its type character and content); false once the build has ended.
    // Inline: each place that gives a piece of a known kind keeps only that kind's steps.
    [[gnu::always_inline]] bool Take(char Kind, std::string_view Content) {
        switch (Kind) {
            case '4': {
                // The head's tag is only copied: it is made outside the arena.
                const TBuildArenaScope outside(nullptr);
                TZelXMLTag scratch;
                doc_.Assign(scratch.AddTagByString(Content));
                current_ = &doc_;
                depth_ = 0;
                return true;
            }
            case '3':
                if (depth_ >= TZelParser::kMaxTagDepth) return Ended();
                if (current_ == &doc_) NoteTopLevelElement();
                current_ = current_->AddTagByString(Content);
                arena_.NoteList(current_->attributes_);
                ++depth_;
                return true;
            case '2': {
                if (depth_ >= TZelParser::kMaxTagDepth) return Ended();
                if (current_ == &doc_) NoteTopLevelElement();
                TZelXMLTag* tag = current_->AddTagByString(Content);
                arena_.NoteList(tag->attributes_);
                return true;
            }
            case '1':
                // The closing tag's name is not compared for the build; one too many ends it.
                if (current_ == &doc_) return Ended();
                if (!SameName(TrimBlanks(Content), current_->Name())) whole_ = false;
                arena_.NoteList(current_->tags_);
                current_ = current_->Parent();
                --depth_;
                return true;
            case '0':
                if (current_ == &doc_) {
                    whole_ = false;
                    current_->value_.assign(Content);
                    return true;
                }
                // Copied once, straight into the tag.
                arena_.AssignText(current_->value_, Content);
                return true;
            default:
                return true;
        }
    }

    // Ends the build: the children of the tags still open are noted as the arena's.
    void Finish() {
        for (TZelXMLTag* tag = current_; tag != &doc_; tag = tag->Parent()) arena_.NoteList(tag->tags_);
        current_ = &doc_;
    }

    // Every piece so far was taken into one top-level element, each tag closed by its own name,
    // with no text outside it, and that element is closed.
    bool Whole() const { return whole_ && depth_ == 0 && topLevel_ == 1; }

private:
    bool Ended() {
        whole_ = false;
        return false;
    }
    void NoteTopLevelElement() { ++topLevel_; }

    TZelParser& doc_;
    TZelTagArena& arena_;
    TZelXMLTag* current_;
    int depth_ = 0;
    int topLevel_ = 0;
    bool whole_ = true;
};

// ---- attribute and tag ----

void TZelParserAttribute::NoteEdited() { g_arenaEdits.fetch_add(1, std::memory_order_relaxed); }

void TZelXMLTag::NoteArenaEdit() { g_arenaEdits.fetch_add(1, std::memory_order_relaxed); }

TZelParserAttribute::TZelParserAttribute(std::string Name, std::string Value)
    : name_(std::move(Name)), value_(std::move(Value)) {}

TZelXMLTag::TZelXMLTag(std::string Name, std::string Value, TZelXMLTag* Parent)
    : name_(std::move(Name)), value_(std::move(Value)), parent_(Parent) {}

TZelXMLTag::~TZelXMLTag() {
    // Frees the subtree without recursion and with a stack as deep as the tree: each tag is taken
    // from its parent's list with its own list moved onto the stack, so no destructor runs deeper
    // than one level, whatever the nesting.
    if (tags_.empty()) return;
    std::vector<TagList> stack;
    stack.push_back(std::move(tags_));
    while (!stack.empty()) {
        if (stack.back().empty()) {
            stack.pop_back();
            continue;
        }
        std::unique_ptr<TZelXMLTag> tag = std::move(stack.back().back());
        stack.back().pop_back();
        // The tags to go next are fetched while this one is freed, a large tree being mostly out
        // of the cache, each step reading only what an earlier step fetched: the third tag from
        // now (both its lines), the lists of the one after next, and the first attribute of the
        // next one.
        const TagList& next = stack.back();
        const std::size_t n = next.size();
        if (n >= 3) {
            const char* third = reinterpret_cast<const char*>(next[n - 3].get());
            __builtin_prefetch(third);
            __builtin_prefetch(third + 64);
        }
        if (n >= 2) {
            const TZelXMLTag& after = *next[n - 2];
            __builtin_prefetch(after.attributes_.data());
            __builtin_prefetch(after.tags_.data());
        }
        if (n >= 1 && !next.back()->attributes_.empty())
            __builtin_prefetch(next.back()->attributes_[0].get());
        if (!tag->tags_.empty()) stack.push_back(std::move(tag->tags_));
    }
}

void* TZelXMLTag::operator new(std::size_t Size) {
    return Size == sizeof(TZelXMLTag) ? TBlockPool<sizeof(TZelXMLTag)>::Allocate() : ::operator new(Size);
}

void TZelXMLTag::operator delete(TZelXMLTag* Tag, std::destroying_delete_t) {
    const TBlock block = Tag->block_;
    Tag->~TZelXMLTag();
    if (block == TBlock::Pool) {
        TBlockPool<sizeof(TZelXMLTag)>::Release(Tag);
    } else if (block == TBlock::Heap) {
        ::operator delete(static_cast<void*>(Tag));
    } else {
        NoteArenaEdit();
        // An arena's slot stays filled until the arena frees its tree: with an empty tag.
        TZelXMLTag* const empty = ::new (static_cast<void*>(Tag)) TZelXMLTag();
        empty->block_ = TBlock::Arena;
    }
}

void TZelXMLTag::operator delete(void* Block, std::size_t Size) {
    if (Size == sizeof(TZelXMLTag))
        TBlockPool<sizeof(TZelXMLTag)>::Release(Block);
    else
        ::operator delete(Block);
}

void* TZelParserAttribute::operator new(std::size_t Size) {
    return Size == sizeof(TZelParserAttribute) ? TBlockPool<sizeof(TZelParserAttribute)>::Allocate()
                                               : ::operator new(Size);
}

void TZelParserAttribute::operator delete(TZelParserAttribute* Attribute, std::destroying_delete_t) {
    const bool inArena = Attribute->inArena_;
    Attribute->~TZelParserAttribute();
    if (!inArena) {
        TBlockPool<sizeof(TZelParserAttribute)>::Release(Attribute);
        return;
    }
    NoteEdited();
    // An arena's slot stays filled until the arena frees its tree: with an empty attribute.
    TZelParserAttribute* const empty =
        ::new (static_cast<void*>(Attribute)) TZelParserAttribute(TFromText(), {}, {});
    empty->inArena_ = true;
}

void TZelParserAttribute::operator delete(void* Block, std::size_t Size) {
    if (Size == sizeof(TZelParserAttribute))
        TBlockPool<sizeof(TZelParserAttribute)>::Release(Block);
    else
        ::operator delete(Block);
}

TZelParserAttribute* TZelXMLTag::AddAttribute(std::string Name, std::string Value) {
    NoteForeignItems();
    attributes_.push_back(std::make_unique<TZelParserAttribute>(std::move(Name), std::move(Value)));
    return attributes_.back().get();
}

TZelXMLTag* TZelXMLTag::AddTag(std::string Name, std::string Value) {
    NoteForeignItems();
    // Room for a few children at once: most tags with children have several.
    if (tags_.capacity() == 0) tags_.reserve(4);
    tags_.push_back(std::make_unique<TZelXMLTag>(std::move(Name), std::move(Value), this));
    return tags_.back().get();
}

TZelXMLTag* TZelXMLTag::AddNamedTag(std::string_view Name) {
    if (tags_.capacity() == 0) tags_.reserve(4);
    TZelXMLTag* tag = nullptr;
    if (g_buildArena != nullptr) {
        tag = g_buildArena->NewTag(Name, this);
    } else {
        NoteForeignItems();
        tag = new TZelXMLTag(TFromText(), Name, this);
    }
    tags_.push_back(std::unique_ptr<TZelXMLTag>(tag));
    return tags_.back().get();
}

TZelXMLTag* TZelXMLTag::AddTagByString(std::string_view Text) {
    TTagMarks marks(Text);
    const std::size_t blank = marks.Find(TTagMarks::kBlank, 0);
    if (blank == std::string_view::npos) return AddNamedTag(Text);
    // A name never ends in a control character: the writer could not write it back.
    TZelXMLTag* tag = AddNamedTag(TrimBlanks(Text.substr(0, blank)));
    // Attributes name="value": only double quotes delimit; a malformed one ends the list. They are
    // found in batches so that the list is made the right size for the first batch at once.
    // Plain pointers and sizes: the batch is left uninitialised until it is filled.
    struct TFound {
        const char* Name;
        std::size_t NameSize;
        const char* Value;
        std::size_t ValueSize;
    };
    TFound found[kAttributeBatch];
    std::size_t count = 0;
    // Whether any value may hold an entity; looked for once, when the first batch is made.
    int entities = -1;
    const auto flush = [&] {
        if (count == 0) return;
        if (entities < 0) entities = marks.HoldsAmpersand(blank) ? 1 : 0;
        if (tag->attributes_.empty()) tag->attributes_.reserve(count);
        // Each attribute made with its texts: they are copied once.
        TZelTagArena* const arena = g_buildArena;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view name(found[i].Name, found[i].NameSize),
                value(found[i].Value, found[i].ValueSize);
            const std::string_view kept = entities ? std::string_view() : value;
            TZelParserAttribute* attribute = nullptr;
            if (arena != nullptr)
                attribute = arena->NewAttribute(name, kept);
            else
                attribute = new TZelParserAttribute(TZelParserAttribute::TFromText(), name, kept);
            tag->attributes_.push_back(std::unique_ptr<TZelParserAttribute>(attribute));
            if (entities) {
                if (arena != nullptr)
                    arena->AppendUnescapedText(attribute->value_, value);
                else
                    AppendUnescapedXML(attribute->value_, value);
            }
        }
        count = 0;
    };
    std::size_t p = blank;
    while (p < Text.size()) {
        const std::size_t equals = marks.Find(TTagMarks::kEquals, p);
        if (equals == std::string_view::npos) break;
        const std::size_t open = marks.Find(TTagMarks::kQuote, equals);
        if (open == std::string_view::npos) break;
        const std::size_t close = marks.Find(TTagMarks::kQuote, open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view name = TrimBlanks(Text.substr(p, equals - p));
        found[count++] = {name.data(), name.size(), Text.data() + open + 1, close - open - 1};
        if (count == kAttributeBatch) flush();
        p = close + 1;
    }
    flush();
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
    NoteForeignItems();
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
        // A name that would turn the tag into a head, a closing tag or a comment is set off by a
        // blank, which the reader trims away.
        const std::string_view name = tag.name_;
        if (name.starts_with('?') || name.starts_with('/') || name.starts_with("!--")) Out += ' ';
        Out += name;
        AppendAttributes(Out, tag.attributes_);
        if (tag.tags_.empty() && tag.value_.empty()) {
            Out += " />";
            Out += kLineEnd;
            return;
        }
        const bool inlineValue = !tag.value_.empty() && tag.value_.size() < kInlineValueLimit;
        // Without attributes, an empty name would give "<>" and one ending in "/" an empty tag: a
        // blank before ">" keeps the tag an opening one.
        if (tag.attributes_.empty() && (name.empty() || name.ends_with('/'))) Out += ' ';
        Out += '>';
        if (inlineValue) {
            AppendEscapedXML(Out, tag.value_);
        } else {
            Out += kLineEnd;
            if (!tag.value_.empty()) {
                Out.append(indent, '\t');
                AppendEscapedXML(Out, tag.value_);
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

void TZelXMLTag::SetValueFromStream(const TMemoryStream* Stream) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    NoteEdited();
    value_.clear();
    if (Stream == nullptr) return;
    value_.reserve(static_cast<std::size_t>(Stream->Size()) * 2);
    for (const std::uint8_t byte : Stream->Bytes()) {
        value_ += kDigits[byte >> 4];
        value_ += kDigits[byte & 15];
    }
}

void TZelXMLTag::GetValueToStream(TMemoryStream* Stream) const {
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

TZelParser::TZelParser() : TZelXMLTag("root") {
    // A document is larger than a tag: made by new, its block comes from the general allocator.
    SetBlock(TBlock::Heap);
}

TZelParser::~TZelParser() { ClearTree(); }

void TZelParser::ClearTree() {
    if (arena_ != nullptr) {
        arena_->FreeTree(*this);
        arena_.reset();
    }
    ClearTags();
    ClearAttributes();
}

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

const std::vector<std::string>& TZelParser::Lines() const {
    MakePendingLines();
    return lines_;
}

void TZelParser::MakePendingLines() const {
    if (pending_ == TPendingLines::None) return;
    lines_ = SplitLoadedText(loadedText_);
    typed_ = false;
    if (pending_ == TPendingLines::Typed) {
        // The load read this text without fault, so typing its lines succeeds too.
        std::optional<std::vector<std::string>> typed = TypedLines(LinesText());
        if (typed) {
            lines_ = std::move(*typed);
            typed_ = true;
        }
    }
    pending_ = TPendingLines::None;
    loadedText_ = std::string();
}

void TZelParser::LoadText(std::string Text) {
    // A NUL byte ends the text.
    const std::size_t nul = Text.find('\0');
    if (nul != std::string::npos) Text.resize(nul);
    std::string name = Name(), value = Value();
    ClearTree();
    arena_ = std::make_unique<TZelTagArena>();
    const TBuildArenaScope scope(arena_.get());
    // Each piece goes to the builder as its typed line's content would: flattened, a text also
    // unescaped. A line break of the loaded text counts as one CR LF, so each becomes one blank.
    TZelTreeBuilder builder(*this, *arena_);
    bool building = true;
    std::string flat, plain;
    const bool read = ScanPieces(
        Text, [&](TPiece Kind, std::string_view Piece, bool Flat) __attribute__((always_inline)) {
            if (!building) return;
            std::string_view content;
            // A closing tag's name is only compared with the tag it closes.
            content = Kind == TPiece::Close || Flat ? Piece : FlattenLoadedBreaks(Piece, flat);
            if (Kind == TPiece::Text && !Flat) content = Unescaped(content, plain);
            building = builder.Take(static_cast<char>(Kind), content);
        });
    builder.Finish();
    if (!read) {
        // Malformed text builds nothing, as the typed lines of a failed pass 1 would.
        ClearTags();
        ClearAttributes();
        SetName(std::move(name));
        SetValue(std::move(value));
    }
    loadedWhole_ = read && building && nul == std::string::npos && builder.Whole();
    lines_.clear();
    typed_ = false;
    pending_ = read ? TPendingLines::Typed : TPendingLines::Raw;
    loadedText_ = std::move(Text);
}

void TZelParser::LoadFromFile(const std::string& Path) {
    LoadText(ReadWholeFileText(ResolveGamePath(Path), kMaxTextFileBytes));
}

void TZelParser::LoadFromStream(TMemoryStream& Stream) {
    std::string text(reinterpret_cast<const char*>(Stream.Memory()) + Stream.Position(),
                     static_cast<std::size_t>(Stream.Size() - Stream.Position()));
    Stream.SetPosition(Stream.Size());
    LoadText(std::move(text));
}

void TZelParser::MakeTypifiedLines() {
    MakePendingLines();
    std::optional<std::vector<std::string>> typed = TypedLines(LinesText());
    if (!typed) {
        typed_ = false;
        return;
    }
    lines_ = std::move(*typed);
    typed_ = true;
}

void TZelParser::BuildTree() {
    MakePendingLines();
    ClearTree();
    // Lines that did not come out of pass 1 hold raw text, never taken for typed lines.
    if (!typed_) return;
    arena_ = std::make_unique<TZelTagArena>();
    const TBuildArenaScope scope(arena_.get());
    TZelTreeBuilder builder(*this, *arena_);
    for (const auto& line : lines_) {
        if (line.empty()) continue;
        if (!builder.Take(line[0], std::string_view(line).substr(1))) break;
    }
    builder.Finish();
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
    lines_ = SplitTextLines(text);
    typed_ = false;
    pending_ = TPendingLines::None;
    loadedText_ = std::string();
}

void TZelParser::SaveToFile(const std::string& Path) {
    MakeLines();
    AtomicWriteFile(ResolveGamePath(Path), LinesText());
}

const TZelXMLTag* TZelParser::FirstElement() const {
    for (const auto& tag : Tags())
        if (!tag->Name().empty() && tag->Name().front() != '?' && tag->Name().front() != '!')
            return tag.get();
    return nullptr;
}

void TZelParser::SaveToStream(TMemoryStream& Stream) {
    MakeLines();
    Stream.Write(LinesText());
}

}  // namespace zel
