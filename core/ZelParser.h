#pragma once
// The XML document model: tags with ordered attributes and one text each, a forgiving two-pass
// reader that never reports malformed text, and a tab-indented CR LF writer.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class MemoryStream;

// 1-based position of the first SubStr in S at or after Offset (below 1 counts as 1); 0 when none
// or when either text is empty.
std::ptrdiff_t PosEx(std::string_view SubStr, std::string_view S, std::ptrdiff_t Offset = 1);
// The text between the first Open at or after Offset and the next Close after it; empty when either
// is missing.
std::string TextBetween(std::string_view S, std::string_view Open, std::string_view Close,
                        std::ptrdiff_t Offset = 1);
// CR LF pairs, then TABs, each become one blank; lone CR and LF stay.
std::string FlattenWhitespace(std::string_view S);
std::u16string FlattenWhitespace(std::u16string_view S);
std::string EscapeXML(std::string_view S);
// Decodes the five named entities in one left-to-right pass; any other "&" sequence stays.
std::string UnescapeXML(std::string_view S);
// A trimmed decimal number with "." as separator whatever the locale; 0 when S is not a number.
double StrToFloatZero(std::string_view S);
// Lines of a loaded text: split at CR LF, lone CR and lone LF; a NUL byte ends the text; a final
// line break adds no empty line.
std::vector<std::string> SplitLoadedText(std::string_view text);

class TZelParserAttribute {
public:
    TZelParserAttribute(std::string Name, std::string Value);

    const std::string& Name() const { return name_; }
    const std::string& Value() const { return value_; }
    void SetValue(std::string Value) { value_ = std::move(Value); }

private:
    std::string name_;
    std::string value_;
};

class TZelXMLTag {
public:
    using TagList = std::vector<std::unique_ptr<TZelXMLTag>>;
    using AttributeList = std::vector<std::unique_ptr<TZelParserAttribute>>;

    // A free-standing tag: it is not added to Parent's list and belongs to whoever made it.
    explicit TZelXMLTag(std::string Name = {}, std::string Value = {}, TZelXMLTag* Parent = nullptr);
    virtual ~TZelXMLTag();
    TZelXMLTag(const TZelXMLTag&) = delete;
    TZelXMLTag& operator=(const TZelXMLTag&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Value() const { return value_; }
    void SetName(std::string Name) { name_ = std::move(Name); }
    void SetValue(std::string Value) { value_ = std::move(Value); }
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
    void SetValueFromStream(const MemoryStream* Stream);
    // Writes the bytes that the hexadecimal Value encodes at the stream's position.
    void GetValueToStream(MemoryStream* Stream) const;

private:
    void AppendText(std::string& Out, int Depth) const;

    std::string name_;
    std::string value_;
    TZelXMLTag* parent_ = nullptr;
    TagList tags_;
    AttributeList attributes_;
};

// A document: the root tag of a tree plus the text lines of its last load or save.
class TZelParser : public TZelXMLTag {
public:
    // Text never builds tags deeper than this below the document: a hostile document cannot nest
    // without bound. The build ends at the first tag that would go deeper.
    static constexpr int kMaxTagDepth = 1024;

    TZelParser();

    const std::vector<std::string>& Lines() const { return lines_; }

    // Throws EFileError when the file cannot be read; malformed text never throws.
    void LoadFromFile(const std::string& Path);
    // Reads from the stream's position to its end and leaves the position there.
    void LoadFromStream(MemoryStream& Stream);
    // Pass 1: Lines := typed lines of the text of Lines; on malformed text Lines stays as it was.
    void MakeTypifiedLines();
    // Pass 2: children and attributes rebuilt from the typed lines; nothing when there are none.
    void BuildTree();
    void MakeLines();
    // Throws EFileError when the file cannot be written; the old file then stays whole.
    void SaveToFile(const std::string& Path);
    void SaveToStream(MemoryStream& Stream);

private:
    std::string LinesText() const;

    std::vector<std::string> lines_;
    bool typed_ = false;
};

}  // namespace zel
