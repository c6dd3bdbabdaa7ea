#pragma once
// The XML document model: tags with ordered attributes and one text each, a forgiving two-pass
// reader that never reports malformed text, and a tab-indented CR LF writer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

// The text routines the reader and writer are built on (PosEx, EscapeXML, UnescapeXML, ...).
#include "core/SFunctions.h"
#include "core/ZelBlockPool.h"

namespace zel {

class TMemoryStream;
// The storage of the tags and attributes that one load of a document builds.
class TZelTagArena;
// Builds a document's tree from the pieces of its text.
class TZelTreeBuilder;

class TZelParserAttribute {
public:
    TZelParserAttribute(std::string Name, std::string Value);

    // Attributes come from a pool of blocks of their size, those of a loaded document from the
    // document's arena; deleting one frees its texts and gives a pool block back.
    static void* operator new(std::size_t Size);
    static void operator delete(TZelParserAttribute* Attribute, std::destroying_delete_t);
    static void operator delete(void* Block, std::size_t Size);

    // An attribute is not assigned to: one of a loaded document is only changed through SetValue.
    TZelParserAttribute& operator=(const TZelParserAttribute&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Value() const { return value_; }
    void SetValue(std::string Value) {
        if (inArena_) NoteEdited();
        value_ = std::move(Value);
    }

private:
    // Tells that an attribute of a loaded document's arena has changed since its load.
    static void NoteEdited();

    // A tag reading its text makes its attributes from the texts' places in it. The first
    // parameter keeps this apart from the public constructor for callers passing literals.
    friend class TZelXMLTag;
    friend class TZelTagArena;
    struct TFromText {};
    TZelParserAttribute(TFromText, std::string_view Name, std::string_view Value)
        : name_(Name), value_(Value) {}

    std::string name_;
    std::string value_;
    // Set on an attribute placed in a document's arena, whose block the arena frees.
    bool inArena_ = false;
};

class TZelXMLTag {
public:
    // The lists' storage comes from the block pools while it is short.
    using TagList = std::vector<std::unique_ptr<TZelXMLTag>, TPoolAllocator<std::unique_ptr<TZelXMLTag>>>;
    using AttributeList = std::vector<std::unique_ptr<TZelParserAttribute>,
                                      TPoolAllocator<std::unique_ptr<TZelParserAttribute>>>;

    // A free-standing tag: it is not added to Parent's list and belongs to whoever made it.
    explicit TZelXMLTag(std::string Name = {}, std::string Value = {}, TZelXMLTag* Parent = nullptr);
    virtual ~TZelXMLTag();
    TZelXMLTag(const TZelXMLTag&) = delete;
    TZelXMLTag& operator=(const TZelXMLTag&) = delete;

    // Tags (not documents) come from a pool of blocks of their size, those of a loaded document
    // from the document's arena; deleting one frees its members and gives a pool block back.
    static void* operator new(std::size_t Size);
    static void operator delete(TZelXMLTag* Tag, std::destroying_delete_t);
    static void operator delete(void* Block, std::size_t Size);

    const std::string& Name() const { return name_; }
    const std::string& Value() const { return value_; }
    void SetName(std::string Name) {
        NoteEdited();
        name_ = std::move(Name);
    }
    void SetValue(std::string Value) {
        NoteEdited();
        value_ = std::move(Value);
    }
    TZelXMLTag* Parent() const { return parent_; }
    const TagList& Tags() const { return tags_; }
    const AttributeList& Attributes() const { return attributes_; }
    int TagCount() const { return static_cast<int>(tags_.size()); }
    int AttributeCount() const { return static_cast<int>(attributes_.size()); }

    // Appends without checking for an existing name.
    TZelParserAttribute* AddAttribute(std::string Name, std::string Value);
    TZelXMLTag* AddTag(std::string Name, std::string Value = {});
    // Parses 'name a="1" b="2"' into a new last child; the child stays even when the text is malformed.
    TZelXMLTag* AddTagByString(std::string_view Text);

    // Lookups hand out tags and attributes that stay owned by this tag; none when nothing matches.
    TZelXMLTag* LastTag() const;
    TZelXMLTag* GetTag(int Index) const;
    TZelParserAttribute* GetAttribute(int Index) const;
    TZelXMLTag* FindTag(std::string_view Name) const;
    TZelParserAttribute* FindAttribute(std::string_view Name) const;
    // Depth-first pre-order over the descendants; the tag itself is not tested.
    TZelXMLTag* FindTagDeep(std::string_view Name) const;
    // Selector Name[index]"value"(attribute selector), each part optional, in any order.
    TZelXMLTag* FindTagBySelector(std::string_view Selector) const;
    // Selector Name[index]"value".
    TZelParserAttribute* FindAttributeBySelector(std::string_view Selector) const;

    // Out-of-range indexes and absent names are ignored.
    void DeleteTag(int Index);
    void DeleteAttribute(int Index);
    void DeleteTagByName(std::string_view Name);
    void DeleteAttributeByName(std::string_view Name);
    void ClearTags();
    void ClearAttributes();

    // Deep copy of Source's name, value, attributes and subtree; Parent stays. Null does nothing.
    // Source may lie inside this tag's own tree.
    void Assign(const TZelXMLTag* Source);

    // The tag and its subtree as XML text, indented by Depth TABs.
    std::string GetText(int Depth) const;

    // Value := two upper-case hexadecimal digits per byte of the whole stream; null gives "".
    void SetValueFromStream(const TMemoryStream* Stream);
    // Writes the bytes that the hexadecimal Value encodes at the stream's position.
    void GetValueToStream(TMemoryStream* Stream) const;

protected:
    // Where the tag's block came from, for the delete that frees it. A tag in an arena is
    // ArenaEdited once its lists have been given a tag or attribute from elsewhere.
    enum class TBlock : std::uint8_t { Pool, Heap, Arena, ArenaEdited };
    // A tag of a class derived from this one is not of the pool's size: its block comes from the
    // general allocator.
    void SetBlock(TBlock Block) { block_ = Block; }

private:
    friend class TZelTagArena;
    friend class TZelTreeBuilder;
    // A child named from a place in a text: the name is copied once, straight into the tag.
    struct TFromText {};
    TZelXMLTag(TFromText, std::string_view Name, TZelXMLTag* Parent) : name_(Name), parent_(Parent) {}
    TZelXMLTag* AddNamedTag(std::string_view Name);
    // Before the lists are given a tag or attribute that is not from the arena.
    void NoteForeignItems() {
        NoteEdited();
        if (block_ == TBlock::Arena) block_ = TBlock::ArenaEdited;
    }
    // Before a tag of a loaded document's arena is changed other than by its load.
    void NoteEdited() const {
        if (block_ == TBlock::Arena || block_ == TBlock::ArenaEdited) NoteArenaEdit();
    }
    static void NoteArenaEdit();
    void AppendText(std::string& Out, int Depth) const;

    std::string name_;
    std::string value_;
    TZelXMLTag* parent_ = nullptr;
    TagList tags_;
    AttributeList attributes_;
    TBlock block_ = TBlock::Pool;
};

// A document: the root tag of a tree plus the text lines of its last load or save.
class TZelParser : public TZelXMLTag {
public:
    // Text never builds tags deeper than this below the document: a hostile document cannot nest
    // without bound. The build ends at the first tag that would go deeper.
    static constexpr int kMaxTagDepth = 1024;

    TZelParser();
    ~TZelParser() override;

    // The typed lines of the last load (the loaded text's lines when it was malformed), or the
    // lines of the last save. A load reads the text in one pass and makes these lines only when
    // they are asked for.
    const std::vector<std::string>& Lines() const;

    // Path is a game path (Windows separators, found without regard to case). Throws EFileError
    // when the file cannot be read; malformed text never throws.
    void LoadFromFile(const std::string& Path);
    // Reads from the stream's position to its end and leaves the position there.
    void LoadFromStream(TMemoryStream& Stream);
    // Pass 1: Lines := typed lines of the text of Lines; on malformed text Lines stays as it was.
    void MakeTypifiedLines();
    // Pass 2: children and attributes rebuilt from the typed lines; nothing when there are none.
    void BuildTree();
    void MakeLines();
    // Throws EFileError when the file cannot be written; the old file then stays whole.
    void SaveToFile(const std::string& Path);
    void SaveToStream(TMemoryStream& Stream);
    // The document's first element, passing over the declaration and comments before it; none
    // when it holds no element.
    const TZelXMLTag* FirstElement() const;
    // True when the last load read its whole text as one document: no NUL byte, one top-level
    // element closed at the end, every tag closed by its own name, no text outside the element.
    // The reader builds what it can of any other text; this tells the caller that part of the
    // text may be lost.
    bool LoadedWhole() const { return loadedWhole_; }

private:
    // What Lines will hold once made from the text of the last load.
    enum class TPendingLines : std::uint8_t { None, Typed, Raw };

    // Builds the tree from the loaded text in one pass; Lines follow when asked for.
    void LoadText(std::string Text);
    void MakePendingLines() const;
    // Frees the tree and the arena of the last load.
    void ClearTree();
    std::string LinesText() const;

    mutable std::vector<std::string> lines_;
    mutable bool typed_ = false;
    mutable TPendingLines pending_ = TPendingLines::None;
    mutable std::string loadedText_;
    bool loadedWhole_ = false;
    // The tags and attributes built by the last load lie here; the tree is freed before it.
    std::unique_ptr<TZelTagArena> arena_;
};

}  // namespace zel
