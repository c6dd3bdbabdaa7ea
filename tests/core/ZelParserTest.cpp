/*
 * Checks the XML document class by loading text, looking at the resulting tree and comparing what
 * is written back byte for byte. A load splits the text into typed lines, BuildTree turns those
 * into tags, and a save replaces the lines with the written text. The reader is lenient: it often
 * keeps a partial tree instead of reporting an error, so many cases state exactly what survives.
 * The later tests change loaded and hand-built trees and then free them, deep chains included.
 */
#include "core/ZelParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "platform/ZelFiles.h"
#include "tests/core/TempFolder.h"

namespace zel {
namespace {

// Loads through a memory stream filled by Assign, which leaves it ready to be read from the start.
// The size is passed along, so NUL bytes in the text reach the reader.
std::unique_ptr<TZelParser> Load(std::string_view text) {
    auto doc = std::make_unique<TZelParser>();
    TMemoryStream stream;
    stream.Assign(text.data(), text.size());
    doc->LoadFromStream(stream);
    return doc;
}

// Takes the document by non-const reference because saving also replaces its Lines().
std::string Save(TZelParser& doc) {
    TMemoryStream stream;
    doc.SaveToStream(stream);
    // Writing leaves the position at the end, and RemainingText() would return nothing from there.
    stream.SetPosition(0);
    return stream.RemainingText();
}

// Lists direct children in order. A document is itself a tag, so it can be passed here too.
std::vector<std::string> ChildNames(const TZelXMLTag& tag) {
    std::vector<std::string> names;
    for (const auto& child : tag.Tags()) names.push_back(child->Name());
    return names;
}

// ---- text routines ----

TEST(XmlText, PosEx) {
    // Positions and offsets count from 1, and a result of 0 means not found.
    struct Case {
        std::string_view sub, s;
        std::ptrdiff_t offset, expected;
    };
    // In "banana" the letter a stands at 2, 4 and 6, so a search from 3 gives 4. Offsets below 1
    // act like 1, an offset past the end finds nothing, and an empty search text is not found
    // anywhere.
    const Case cases[] = {
        {"a", "banana", 3, 4},  {"", "x", 1, 0},       {"x", "", 1, 0},        {"a", "banana", 0, 2},
        {"a", "banana", -5, 2}, {"a", "banana", 7, 0}, {"na", "banana", 4, 5}, {"b", "banana", 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosEx(c.sub, c.s, c.offset), c.expected) << c.sub << " in " << c.s << " from " << c.offset;
}

// The last argument picks which bracketed piece to return, counted from 1.
TEST(XmlText, TextBetween) {
    EXPECT_EQ(TextBetween("x[12]y", "[", "]", 1), "12");
    // Opening and closing marks may be the same character; the second quote then ends the piece.
    EXPECT_EQ(TextBetween("a\"one\" \"two\"", "\"", "\"", 1), "one");
    EXPECT_EQ(TextBetween("[1][2]", "[", "]", 2), "2");
    // An empty piece and a missing mark both give an empty string, so the result alone does not
    // tell them apart.
    EXPECT_EQ(TextBetween("x[]y", "[", "]", 1), "");
    EXPECT_EQ(TextBetween("x[12", "[", "]", 1), "");
    EXPECT_EQ(TextBetween("x12]", "[", "]", 1), "");
}

TEST(XmlText, FlattenWhitespaceTurnsPairsAndTabsIntoBlanks) {
    // Each CR LF pair and each tab becomes one blank, and runs are not merged: two tabs give two
    // blanks. Lone CR and lone LF stay here, although text loaded through the reader has them
    // turned into blanks.
    EXPECT_EQ(FlattenWhitespace("a\r\nb\tc\rd\ne\t\t"), "a b c\rd\ne  ");
}

TEST(XmlText, EscapeAndUnescape) {
    EXPECT_EQ(EscapeXML("<a & 'b'>\""), "&lt;a &amp; &apos;b&apos;&gt;&quot;");
    // Text that looks escaped already gets no special treatment, so escaping twice changes it
    // twice. The exact way back through UnescapeXML depends on this.
    EXPECT_EQ(EscapeXML("&lt;"), "&amp;lt;");
    EXPECT_EQ(UnescapeXML("&lt;&gt;&amp;&apos;&quot;"), "<>&'\"");
    // One pass: a decoded "&" never starts another entity; unknown sequences and case variants stay.
    EXPECT_EQ(UnescapeXML("&amp;lt;"), "&lt;");
    EXPECT_EQ(UnescapeXML("&#233;&LT;&foo;&"), "&#233;&LT;&foo;&");
    // The first "&" does not begin a known entity and stays; the scan then goes on at the very
    // next character and decodes "&lt;".
    EXPECT_EQ(UnescapeXML("&&lt;"), "&<");
    // Unescaping undoes escaping for any of these. The reverse does not hold: "&#38;" is left
    // alone by unescaping and would then be escaped to "&amp;#38;".
    for (const std::string s : {"&amp;lt;", "a<b>&'\"", "&&&;;", "&#38;"})
        EXPECT_EQ(UnescapeXML(EscapeXML(s)), s);
}

// Zero is both a valid result and the answer to text that is not a number, so callers cannot tell
// the two apart.
TEST(XmlText, StrToFloatZero) {
    struct Case {
        std::string_view text;
        double expected;
    };
    // Blanks, tabs and line breaks around the number are dropped, and the rest must be a number to
    // its last character. The decimal sign is a point. Forms that C's strtod would take, such as
    // "inf", "nan" and "0x10", count as zero.
    const Case cases[] = {
        {" 2.5 ", 2.5}, {"2,5", 0}, {"-1e3", -1000}, {"+4", 4},  {"\t7\r\n", 7}, {"1.5E-1", 0.15},
        {"abc", 0},     {"", 0},    {"1e", 0},       {"inf", 0}, {"nan", 0},     {"0x10", 0},
        {"1.5x", 0},    {"1 2", 0}, {"-", 0},        {".", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(StrToFloatZero(c.text), c.expected) << "'" << c.text << "'";
}

// ---- writer ----

TEST(XmlWriter, InlineValuesAndEmptyTags) {
    // The constructor takes name and value; the argument of GetText is the number of tabs to
    // indent by.
    TZelXMLTag value("a", "x");
    EXPECT_EQ(value.GetText(0), "<a>x</a>\r\n");

    TZelXMLTag parent("a");
    parent.AddTag("b");
    EXPECT_EQ(parent.GetText(0), "<a>\r\n\t<b />\r\n</a>\r\n");

    // The child follows the inline value on its line; the closing tag gets no indent.
    TZelXMLTag both("a", "x");
    both.AddTag("b");
    EXPECT_EQ(both.GetText(0), "<a>x\t<b />\r\n</a>\r\n");

    TZelXMLTag empty("name");
    EXPECT_EQ(empty.GetText(0), "<name />\r\n");
}

// The switch lies between 79 and 80 characters. From 80 on the value and the closing tag each get
// a line with the tag's own indent, as the call with a depth of 2 shows.
TEST(XmlWriter, ValuesOf80CharactersGoOnTheirOwnLine) {
    const std::string v79(79, 'v');
    const std::string v80(80, 'v');
    EXPECT_EQ(TZelXMLTag("a", v79).GetText(0), "<a>" + v79 + "</a>\r\n");
    EXPECT_EQ(TZelXMLTag("a", v80).GetText(0), "<a>\r\n" + v80 + "\r\n</a>\r\n");
    EXPECT_EQ(TZelXMLTag("a", v80).GetText(2), "\t\t<a>\r\n\t\t" + v80 + "\r\n\t\t</a>\r\n");
}

TEST(XmlWriter, DocumentWithHeadAttributesAndNesting) {
    TZelParser doc;
    doc.SetName("xml");
    doc.AddAttribute("version", "1.0");
    // A document's own value is kept in memory, but the writer leaves it out.
    doc.SetValue("never written");
    TZelXMLTag* a = doc.AddTag("a");
    a->AddAttribute("k", "1 < 2 & \"q\"");
    // A second attribute of the same name is added, not merged, and both are written in order.
    a->AddAttribute("k", "'");
    // At 81 characters the value gets its own line, so the child that follows starts on a new line
    // too, unlike one behind a short value.
    TZelXMLTag* b = a->AddTag("b", std::string(80, 'w') + "<");
    b->AddTag("c", "v");
    doc.AddTag("d", "a>b");
    const std::string expected =
        "<?xml version=\"1.0\"?>\r\n"
        "<a k=\"1 &lt; 2 &amp; &quot;q&quot;\" k=\"&apos;\">\r\n"
        "\t<b>\r\n"
        "\t" +
        std::string(80, 'w') +
        "&lt;\r\n"
        "\t\t<c>v</c>\r\n"
        "\t</b>\r\n"
        "</a>\r\n"
        "<d>a&gt;b</d>\r\n";
    EXPECT_EQ(Save(doc), expected);
    // After a save Lines() holds the written text, split at its line breaks, in place of what it
    // held before.
    EXPECT_EQ(doc.Lines(),
              (std::vector<std::string>{
                  "<?xml version=\"1.0\"?>", "<a k=\"1 &lt; 2 &amp; &quot;q&quot;\" k=\"&apos;\">", "\t<b>",
                  "\t" + std::string(80, 'w') + "&lt;", "\t\t<c>v</c>", "\t</b>", "</a>", "<d>a&gt;b</d>"}));
}

TEST(XmlWriter, HeadOnlyForADocumentNamedXml) {
    TZelParser doc;
    doc.AddAttribute("version", "1.0");
    doc.AddTag("a");
    // Still under its default name, the document is written without a head, and its attributes are
    // lost from the output with it.
    EXPECT_EQ(Save(doc), "<a />\r\n");
    // The name is compared with regard to case, so "XML" gives no head either.
    doc.SetName("XML");
    EXPECT_EQ(Save(doc), "<a />\r\n");
    TZelParser empty;
    EXPECT_EQ(Save(empty), "");
    empty.SetName("xml");
    EXPECT_EQ(Save(empty), "<?xml?>\r\n");
}

TEST(XmlWriter, SaveToFileWritesTheExactBytes) {
    const testing::TempFolder folder;
    const std::filesystem::path& dir = folder.Dir();
    const std::string path = (dir / "out.xml").string();
    TZelParser doc;
    // The bytes go out as they are, with no conversion to UTF-8. The letter t is not a hexadecimal
    // digit, so it ends the first escape.
    doc.AddTag("a", "\xE9t\xE9");
    doc.SaveToFile(path);
    EXPECT_EQ(ReadWholeFileText(path), "<a>\xE9t\xE9</a>\r\n");
    // A missing folder is not created; the save raises instead.
    EXPECT_THROW(doc.SaveToFile((dir / "missing" / "out.xml").string()), EFileError);
}

// ---- reader ----

TEST(XmlReader, HeadNamesTheDocument) {
    auto doc = Load("<?xml version=\"1.0\"?>\r\n<a/>");
    EXPECT_EQ(doc->Name(), "xml");
    ASSERT_EQ(doc->AttributeCount(), 1);
    EXPECT_EQ(doc->GetAttribute(0)->Name(), "version");
    EXPECT_EQ(doc->GetAttribute(0)->Value(), "1.0");
    EXPECT_EQ(Save(*doc), "<?xml version=\"1.0\"?>\r\n<a />\r\n");

    auto plain = Load("<a/>");
    // The name a document has when no head is read. Since it is not "xml", saving adds no head
    // that the source did not have.
    EXPECT_EQ(plain->Name(), "root");
    EXPECT_EQ(Save(*plain), "<a />\r\n");

    // A head drops what was read before it and the document's text.
    auto late = Load("<a/>text<?xml?><b/>");
    EXPECT_EQ(ChildNames(*late), std::vector<std::string>{"b"});
    EXPECT_EQ(late->Value(), "");
}

TEST(XmlReader, TextAtDocumentLevelLastPieceWins) {
    // Each piece is trimmed and replaces the one before: "lead", then "mid", then "tail".
    EXPECT_EQ(Load("lead<a/>mid<b/> tail ")->Value(), "tail");
    // The three bytes of a UTF-8 byte order mark are ordinary text to the reader. They end up as
    // the document's value, and a following head clears them.
    EXPECT_EQ(Load("\xEF\xBB\xBF<a/>")->Value(), "\xEF\xBB\xBF");
    EXPECT_EQ(Load("\xEF\xBB\xBF<?xml?><a/>")->Value(), "");
    auto doc = Load("lead<a/>");
    EXPECT_EQ(Save(*doc), "<a />\r\n");
}

TEST(XmlReader, TextIsTrimmedThenFlattenedThenUnescaped) {
    // Trimming removes the outer blanks first. The inner CR LF and the tab then become one blank
    // each, which gives two between the words.
    EXPECT_EQ(Load("<a>  one\r\n\ttwo  </a>")->GetTag(0)->Value(), "one  two");
    // Entities are decoded last and once, so "&amp;lt;" ends as "&lt;" and cannot turn into
    // markup.
    EXPECT_EQ(Load("<a> &amp;lt; &#233; </a>")->GetTag(0)->Value(), "&lt; &#233;");
    // Lone CR and lone LF are line breaks like CR LF.
    EXPECT_EQ(Load("<a>\rone\ntwo\r\nthree\n\r</a>")->GetTag(0)->Value(), "one two three");
}

TEST(XmlReader, OneTextPerTagAndUncomparedClosingNames) {
    // A tag holds a single text, so "y" after the child replaces "x" before it, and the text's
    // place among the children is not kept.
    auto doc = Load("<a>x<b/>y</a>");
    ASSERT_EQ(doc->TagCount(), 1);
    const TZelXMLTag* a = doc->GetTag(0);
    EXPECT_EQ(a->Value(), "y");
    EXPECT_EQ(ChildNames(*a), std::vector<std::string>{"b"});

    auto crossed = Load("<a><b></c></a>");
    ASSERT_EQ(crossed->TagCount(), 1);
    ASSERT_EQ(ChildNames(*crossed->GetTag(0)), std::vector<std::string>{"b"});
    // The tag </c> closed b, because a closing tag ends whichever tag is open. The last </a> then
    // closes a as usual.
    EXPECT_EQ(crossed->GetTag(0)->GetTag(0)->TagCount(), 0);
    EXPECT_EQ(crossed->GetTag(0)->GetTag(0)->Parent(), crossed->GetTag(0));

    // '<![CDATA[x]]>' opens a tag, so what follows nests one level deeper.
    auto cdata = Load("<r><![CDATA[x]]></r><s/>");
    ASSERT_EQ(ChildNames(*cdata), std::vector<std::string>{"r"});
    // In this text </r> closes the CDATA tag, not r. Element r is therefore still open when <s/>
    // comes and receives it as a child.
    EXPECT_EQ(ChildNames(*cdata->GetTag(0)), (std::vector<std::string>{"![CDATA[x]]", "s"}));
}

TEST(XmlReader, Attributes) {
    // One element for each rule, so the index passed to the helper below picks the rule being
    // checked.
    auto doc = Load(
        "<a k='1' n=\"2\"/>"
        "<b v=\"&#233;&amp;lt;\"/>"
        "<c a=\"1\"b=\"2\" />"
        "<d x=\"1\" y=2/>"
        "<e\tp=\"a\r\nb\tc\"/>"
        "<f v=\"1\" v=\"2\"/>");
    const auto attributes = [&](int i) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& a : doc->GetTag(i)->Attributes()) out.emplace_back(a->Name(), a->Value());
        return out;
    };
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    ASSERT_EQ(doc->TagCount(), 6);
    // Single quotes do not delimit a value. Name k takes the next double-quoted text, "2", and n
    // is swallowed on the way.
    EXPECT_EQ(attributes(0), (Pairs{{"k", "2"}}));
    EXPECT_EQ(attributes(1), (Pairs{{"v", "&#233;&lt;"}}));
    // A closing quote ends the attribute, so the next name may follow without a blank.
    EXPECT_EQ(attributes(2), (Pairs{{"a", "1"}, {"b", "2"}}));
    // Without a double-quoted value behind it, y is dropped and the tag is kept.
    EXPECT_EQ(attributes(3), (Pairs{{"x", "1"}}));
    // Line breaks and tabs inside a value become blanks by the same rule as in text.
    EXPECT_EQ(attributes(4), (Pairs{{"p", "a b c"}}));
    EXPECT_EQ(attributes(5), (Pairs{{"v", "1"}, {"v", "2"}}));
    // With repeated names the search returns the first one.
    EXPECT_EQ(doc->GetTag(5)->FindAttribute("v")->Value(), "1");
    EXPECT_EQ(ChildNames(*doc), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

// Tags read in blocks of bytes: names, "=", quotes, entities and line breaks at every offset of a
// long tag, and the same text read through its typed lines, give the same tree.
TEST(XmlReader, LongTagsReadAlikeWhereverTheirPartsFall) {
    // Growing the padding one blank at a time moves every part of the tag through 80 successive
    // offsets, so any part that straddles a block edge in one round lies clear of it in another.
    for (std::size_t pad = 0; pad < 80; ++pad) {
        const std::string blanks(pad, ' ');
        const std::string text = "<r>\r\n<t" + blanks + " a=\"1\"" + blanks + "\tb" + blanks + "=" + blanks +
                                 "\"x&amp;" + blanks + "y\"\r\nc=\"\" " + blanks + "d=\"end\"/>" + blanks +
                                 "</r>";
        auto doc = Load(text);
        ASSERT_EQ(doc->TagCount(), 1) << pad;
        const TZelXMLTag* t = doc->GetTag(0)->GetTag(0);
        ASSERT_NE(t, nullptr) << pad;
        EXPECT_EQ(t->Name(), "t") << pad;
        using Pairs = std::vector<std::pair<std::string, std::string>>;
        Pairs got;
        for (const auto& a : t->Attributes()) got.emplace_back(a->Name(), a->Value());
        // Blanks around names and "=" disappear, while those inside the quotes stay, so the value
        // of b grows with the padding.
        EXPECT_EQ(got, (Pairs{{"a", "1"}, {"b", "x&" + blanks + "y"}, {"c", ""}, {"d", "end"}})) << pad;
        const std::string once = doc->GetText(0);
        // Builds again from the typed lines kept by the load. The tree must be replaced, not
        // extended, for the two texts to match.
        doc->BuildTree();
        EXPECT_EQ(doc->GetText(0), once) << pad;
    }
}

TEST(XmlReader, EmptyTagsWithAndWithoutBlank) {
    // All three spellings give the same tree, so which one the source used is lost on saving.
    for (const char* text : {"<r><name/></r>", "<r><name /></r>", "<r><name></name></r>"}) {
        auto doc = Load(text);
        ASSERT_EQ(doc->TagCount(), 1) << text;
        EXPECT_EQ(Save(*doc), "<r>\r\n\t<name />\r\n</r>\r\n") << text;
    }
}

TEST(XmlReader, CommentsAreSkippedAndNeverSearched) {
    // The markup and the ">" characters inside the comment do not end it; "-->" does. "<!---->" is
    // the shortest comment and must not swallow the tag behind it.
    auto doc = Load("<a><!-- <b/>\r\n <c> --></a><!----><d/>");
    EXPECT_EQ(ChildNames(*doc), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(doc->GetTag(0)->TagCount(), 0);
}

TEST(XmlReader, MalformedTextLeavesAnEmptyDocument) {
    // The faults are a comment without an end, a head without an end and a tag without a name.
    // Elements that stood before the fault are dropped as well.
    for (const char* text : {"<a/><b>x</b><!-- open", "<!-- open <a/>", "<a/><?xml", "<a/><><b/>"}) {
        // Starts from a document with content, so the checks also show that a failed load clears
        // the old tree and attributes.
        auto doc = Load("<?xml v=\"1\"?><old/>");
        TMemoryStream stream;
        stream.Write(std::string_view(text));
        // Write leaves the position behind the text, and a load reads from the current position.
        stream.SetPosition(0);
        doc->LoadFromStream(stream);
        EXPECT_EQ(doc->TagCount(), 0) << text;
        EXPECT_EQ(doc->AttributeCount(), 0) << text;
        // The name comes from the earlier load; a failed one does not put it back to "root".
        EXPECT_EQ(doc->Name(), "xml") << text;
        // Lines keep the loaded text.
        EXPECT_EQ(doc->Lines(), std::vector<std::string>{text});
    }
    // Raw text lines of a failed load are never taken for typed lines.
    auto raw = Load("3a\r\n2b\r\n<!--");
    EXPECT_EQ(raw->TagCount(), 0);
    // "3a" and "2b" look just like the typed lines for an opening tag a and an empty tag b, so the
    // document has to remember that its lines are raw.
    raw->BuildTree();
    EXPECT_EQ(raw->TagCount(), 0);
}

// In the last case the length of 9 is given because the text has a NUL in its middle, 4 + 1 + 4
// bytes; a view made from the literal alone would stop at the NUL, and the test would prove
// nothing.
TEST(XmlReader, BuildEndsEarlyKeepingWhatWasRead) {
    // A closing tag too many ends the build.
    EXPECT_EQ(ChildNames(*Load("<a/></x><b/>")), std::vector<std::string>{"a"});
    // A "<" without any ">" after it is passed over and read as text.
    auto stray = Load("<a>b<c<d");
    ASSERT_EQ(stray->TagCount(), 1);
    // The tag a stays open and is kept. The last piece replaces "b", by the rule of one text for
    // each tag.
    EXPECT_EQ(stray->GetTag(0)->Value(), "d");
    // A NUL byte ends the text.
    EXPECT_EQ(ChildNames(*Load(std::string_view("<a/>\0<b/>", 9))), std::vector<std::string>{"a"});
}

TEST(XmlReader, TypedLinesAndRepeatableBuild) {
    auto doc = Load("<?xml v=\"1\"?>\n<a k=\"x\">\tt\t</a>\r\n<b\t/>< /c >");
    // The leading digit gives the kind: 4 a head, 3 an opening tag, 0 text, 1 a closing tag and 2
    // an empty tag. The blank in "< /c >" makes it an opening tag named "/c" rather than a closing
    // one.
    EXPECT_EQ(doc->Lines(),
              (std::vector<std::string>{"4xml v=\"1\"", "3a k=\"x\"", "0t", "1a", "2b", "3/c"}));
    const std::string first = doc->GetText(0);
    doc->BuildTree();
    EXPECT_EQ(doc->GetText(0), first);
    EXPECT_EQ(doc->Name(), "xml");
    EXPECT_EQ(doc->FindAttribute("v")->Value(), "1");
}

TEST(XmlReader, SpecialCharactersRoundTrip) {
    TZelParser doc;
    // The value holds "&amp;" as literal characters, so it returns intact only if the writer
    // escapes its ampersand again.
    TZelXMLTag* a = doc.AddTag("a", "<>&'\" &amp; &#233;");
    a->AddAttribute("v", "<>&'\"");
    doc.AddTag("b", "x\ty");
    auto back = Load(Save(doc));
    ASSERT_EQ(back->TagCount(), 2);
    EXPECT_EQ(back->GetTag(0)->Value(), "<>&'\" &amp; &#233;");
    EXPECT_EQ(back->GetTag(0)->FindAttribute("v")->Value(), "<>&'\"");
    // The tab does not survive: it is written as it is, and reading turns it into a blank.
    EXPECT_EQ(back->GetTag(1)->Value(), "x y");
}

TEST(XmlReader, StreamsAndFiles) {
    TMemoryStream stream;
    stream.Write(std::string_view("<skip/><a/>"));
    // Position 7 is the first byte after "<skip/>", so the load must not go back to the start of
    // the stream.
    stream.SetPosition(7);
    TZelParser doc;
    doc.LoadFromStream(stream);
    EXPECT_EQ(ChildNames(doc), std::vector<std::string>{"a"});

    // Saving writes at the stream's position.
    TMemoryStream out;
    out.Write(std::string_view("##"));
    doc.SaveToStream(out);
    out.SetPosition(0);
    EXPECT_EQ(out.RemainingText(), "##<a />\r\n");

    const testing::TempFolder folder;
    const std::filesystem::path& dir = folder.Dir();
    const std::string path = (dir / "in.xml").string();
    WriteWholeFile(path, "<?xml version=\"1.0\"?>\n<b>v</b>\n");
    doc.LoadFromFile(path);
    EXPECT_EQ(doc.Name(), "xml");
    // The load from the file replaced the tree read from the stream, so a document can be reused
    // without clearing it.
    EXPECT_EQ(ChildNames(doc), std::vector<std::string>{"b"});
    EXPECT_THROW(doc.LoadFromFile((dir / "missing.xml").string()), EFileError);
    // The failed load changed nothing.
    EXPECT_EQ(ChildNames(doc), std::vector<std::string>{"b"});
    EXPECT_EQ(doc.GetTag(0)->Value(), "v");
}

// ---- tree operations ----

TEST(XmlTree, ChildrenAndAttributes) {
    TZelXMLTag root("r");
    // Passing a parent to the constructor sets the link back to it but does not add the tag to the
    // parent's children.
    TZelXMLTag loose("loose", "", &root);
    EXPECT_EQ(loose.Parent(), &root);
    EXPECT_EQ(root.TagCount(), 0);
    EXPECT_EQ(root.LastTag(), nullptr);

    // The parent owns the new tag; the returned pointer is good until that child is deleted.
    TZelXMLTag* a = root.AddTag("a", "1");
    root.AddTag("b");
    root.AddTag("a", "2");
    EXPECT_EQ(a->Parent(), &root);
    EXPECT_EQ(root.LastTag()->Value(), "2");
    EXPECT_EQ(root.FindTag("a"), a);
    EXPECT_EQ(root.FindTag("A"), nullptr);
    EXPECT_EQ(root.GetTag(-1), nullptr);
    EXPECT_EQ(root.GetTag(3), nullptr);
    // With three children index 3 is just past the end. Deleting there, or by an unknown name,
    // does nothing, just as GetTag gives null for such an index.
    root.DeleteTag(3);
    root.DeleteTagByName("x");
    EXPECT_EQ(root.TagCount(), 3);
    // Removes the first match and leaves the later one. The pointer a refers to a freed tag from
    // here on.
    root.DeleteTagByName("a");
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(root.FindTag("a")->Value(), "2");
    root.DeleteTag(0);
    EXPECT_EQ(ChildNames(root), std::vector<std::string>{"a"});
    root.ClearTags();
    EXPECT_EQ(root.TagCount(), 0);

    root.AddAttribute("k", "1");
    root.AddAttribute("k", "2");
    root.AddAttribute("m", "3");
    EXPECT_EQ(root.FindAttribute("k")->Value(), "1");
    root.GetAttribute(0)->SetValue("9");
    root.DeleteAttribute(5);
    // Takes away the first k, whose value had been changed to "9", and leaves the one with "2".
    root.DeleteAttributeByName("k");
    ASSERT_EQ(root.AttributeCount(), 2);
    EXPECT_EQ(root.FindAttribute("k")->Value(), "2");
    root.DeleteAttribute(0);
    EXPECT_EQ(root.GetAttribute(0)->Name(), "m");
    EXPECT_EQ(root.GetAttribute(1), nullptr);
    root.ClearAttributes();
    EXPECT_EQ(root.AttributeCount(), 0);
}

TEST(XmlTree, FindTagDeepSearchesPreOrderBelowTheTag) {
    // The root bears the searched name itself, which shows that the search starts below the tag it
    // is called on.
    TZelXMLTag root("t");
    TZelXMLTag* a = root.AddTag("a");
    TZelXMLTag* deep = a->AddTag("x")->AddTag("t", "deep");
    root.AddTag("t", "shallow");
    // Everything under a is visited before a's sibling, so the match three levels down comes
    // before the one directly under the root.
    EXPECT_EQ(root.FindTagDeep("t"), deep);
    EXPECT_EQ(a->FindTagDeep("a"), nullptr);
    EXPECT_EQ(root.FindTagDeep("none"), nullptr);
}

TEST(XmlTree, AssignCopiesDeeply) {
    TZelXMLTag source("s", "v");
    source.AddAttribute("k", "1");
    // AddTag returns the new child, so the chained call puts g inside c, not beside it.
    source.AddTag("c", "cv")->AddTag("g")->AddAttribute("ga", "2");
    source.AddTag("d");

    TZelXMLTag parent("p");
    TZelXMLTag* target = parent.AddTag("old", "ov");
    target->AddAttribute("gone", "x");
    target->AddTag("gone");
    // Name, value, attributes and children are all replaced. The parent link is kept, so the
    // target stays in its place in the tree.
    target->Assign(&source);
    EXPECT_EQ(target->GetText(0), source.GetText(0));
    EXPECT_EQ(target->Parent(), &parent);
    EXPECT_EQ(target->GetTag(0)->Parent(), target);
    EXPECT_EQ(target->GetTag(0)->GetTag(0)->Parent(), target->GetTag(0));
    source.GetTag(0)->SetValue("changed");
    // The copy shares no tags with its source, so later changes to one do not show in the other.
    EXPECT_EQ(target->GetTag(0)->Value(), "cv");

    // A null source leaves the target as it was.
    target->Assign(nullptr);
    EXPECT_EQ(target->Name(), "s");
    // A source inside the target's own tree.
    target->Assign(target->GetTag(0));
    // Replacing the target's children would free this source, so its content has to be secured
    // before the old children go.
    EXPECT_EQ(target->GetText(0), "<c>cv\t<g ga=\"2\" />\r\n</c>\r\n");
}

// A loaded tree is edited like any other: tags and attributes deleted from it, added to it and
// copied into it, then the next load replaces it and the document frees it.
TEST(XmlTree, LoadedTreesTakeEditsAndAreFreedWithThem) {
    auto doc = Load(
        "<r a=\"a value longer than fifteen\"><x n=\"1\">a text longer than fifteen</x><y/>"
        "<z><w/></z></r>");
    TZelXMLTag* r = doc->GetTag(0);
    ASSERT_NE(r, nullptr);
    // Removes y, so z moves from index 1 to... index 1, where the calls below expect it.
    r->DeleteTag(1);
    r->DeleteAttribute(0);
    r->GetTag(0)->AddAttribute("m", "added");
    for (int i = 0; i < 6; ++i) r->GetTag(1)->AddTag("v" + std::to_string(i));
    auto other = Load("<q k=\"2\"><s>deep</s></q>");
    // The first child becomes a copy of q, name included, and the attribute m added just before is
    // gone with the rest.
    r->GetTag(0)->Assign(other->GetTag(0));
    // Freeing the other document's tags right after the copy shows that the copy does not depend
    // on them.
    other->ClearTags();
    EXPECT_EQ(r->GetText(0),
              "<r>\r\n\t<q k=\"2\">\r\n\t\t<s>deep</s>\r\n\t</q>\r\n\t<z>\r\n\t\t<w />\r\n"
              "\t\t<v0 />\r\n\t\t<v1 />\r\n\t\t<v2 />\r\n\t\t<v3 />\r\n\t\t<v4 />\r\n"
              "\t\t<v5 />\r\n\t</z>\r\n</r>\r\n");
    EXPECT_EQ(r->GetTag(0)->GetTag(0)->Parent(), r->GetTag(0));

    TMemoryStream next;
    next.Write("<n b=\"3\"/>");
    next.SetPosition(0);
    // Replaces the whole tree, so the pointer r must not be used after this call.
    doc->LoadFromStream(next);
    ASSERT_EQ(doc->TagCount(), 1);
    EXPECT_EQ(doc->GetTag(0)->GetText(0), "<n b=\"3\" />\r\n");
    doc->BuildTree();
    EXPECT_EQ(doc->GetTag(0)->GetText(0), "<n b=\"3\" />\r\n");
}

// A loaded tree is freed whole after any one change made to it, and after none: its texts are
// longer than a string holds in itself, one tag's text is given twice, a value holds an entity, and
// the changes give short texts long ones.
TEST(XmlTree, LoadedTreesAreFreedWholeAfterAnyOneChange) {
    const std::string kLong = "a text longer than fifteen bytes";
    const std::string text = "<?xml version=\"1.0\"?>\r\n<r a=\"" + kLong + " &amp; more\" b=\"" + kLong +
                             "\" c=\"1\">" + kLong + "<x>first " + kLong + "<y/>second " + kLong +
                             "</x><z k=\"" + kLong + "\"/></r>";
    // A case changes the root element, reads one text back and compares it. std::function lets
    // lambdas with and without captures share one table.
    struct TCase {
        const char* Name;
        std::function<void(TZelXMLTag&)> Edit;
        std::function<std::string(const TZelXMLTag&)> Read;
        std::string Expected;
    };
    // Follows the first child twice, from r to x and on to y. The order of elements in the text
    // above is therefore part of the test.
    const auto y = [](const TZelXMLTag& r) { return r.GetTag(0)->GetTag(0); };
    const auto yValue = [&](const TZelXMLTag& r) { return y(r)->Value(); };
    const TCase cases[] = {
        {"none", [](TZelXMLTag&) {}, [](const TZelXMLTag& r) { return r.GetTag(0)->Value(); },
         "second " + kLong},
        {"tag value", [&](TZelXMLTag& r) { y(r)->SetValue(kLong); }, yValue, kLong},
        {"tag name", [&](TZelXMLTag& r) { r.GetTag(1)->SetName("renamed " + kLong); },
         [](const TZelXMLTag& r) { return r.GetTag(1)->Name(); }, "renamed " + kLong},
        {"attribute value", [&](TZelXMLTag& r) { r.GetAttribute(2)->SetValue(kLong); },
         [](const TZelXMLTag& r) { return r.GetAttribute(2)->Value(); }, kLong},
        {"value from stream",
         [&](TZelXMLTag& r) {
             TMemoryStream bytes;
             bytes.Write("ABCDEFGHIJ");
             // Write has left the position at the end, and still all ten bytes are converted: "A"
             // is 41 in hexadecimal and "J" is 4A.
             y(r)->SetValueFromStream(&bytes);
         },
         yValue, "4142434445464748494A"},
        {"deleted tag", [](TZelXMLTag& r) { r.DeleteTag(0); },
         [](const TZelXMLTag& r) { return r.GetTag(0)->Name(); }, "z"},
        {"cleared attributes", [](TZelXMLTag& r) { r.ClearAttributes(); },
         [](const TZelXMLTag& r) { return std::to_string(r.AttributeCount()); }, "0"},
        {"added attribute", [&](TZelXMLTag& r) { r.GetTag(1)->AddAttribute("m" + kLong, kLong); },
         [&](const TZelXMLTag& r) { return r.GetTag(1)->FindAttribute("m" + kLong)->Value(); }, kLong},
    };
    for (const TCase& c : cases) {
        // A new document for each case, freed at the end of the round, so that a problem in
        // freeing shows up with the change that caused it.
        auto doc = Load(text);
        TZelXMLTag* r = doc->GetTag(0);
        ASSERT_NE(r, nullptr) << c.Name;
        EXPECT_EQ(r->Value(), kLong) << c.Name;
        // The entity makes the decoded value shorter than its source text, so it cannot simply be
        // the source bytes.
        EXPECT_EQ(r->GetAttribute(0)->Value(), kLong + " & more") << c.Name;
        c.Edit(*r);
        EXPECT_EQ(c.Read(*r), c.Expected) << c.Name;
    }
}

// Tags left open at the end and a head after elements are freed with the rest of the tree.
TEST(XmlTree, OpenTagsAndALateHeadAreFreedWithTheTree) {
    const std::string kLong = "a text longer than fifteen bytes";
    auto open = Load("<r><s n=\"" + kLong + "\"><t>" + kLong);
    ASSERT_EQ(open->TagCount(), 1);
    EXPECT_EQ(open->GetTag(0)->GetTag(0)->GetTag(0)->Value(), kLong);
    // Both tags and their text are kept although none was closed, and this flag is what reports
    // that the text was cut off.
    EXPECT_FALSE(open->LoadedWhole());
    auto late = Load("<a>" + kLong + "</a><?xml v=\"" + kLong + "\"?><b>" + kLong + "</b>");
    EXPECT_EQ(late->Name(), "xml");
    // The late head dropped element a, which had already been built with a long text.
    EXPECT_EQ(ChildNames(*late), std::vector<std::string>{"b"});
    EXPECT_EQ(late->GetTag(0)->Value(), kLong);
}

// ---- selectors ----

TEST(XmlSelectors, Tags) {
    TZelXMLTag root("r");
    EXPECT_EQ(root.FindTagBySelector("item"), nullptr);
    TZelXMLTag* a = root.AddTag("item", "a");
    TZelXMLTag* b = root.AddTag("item", "b");
    TZelXMLTag* c = root.AddTag("item", "c");
    // Indexes in a selector count from 0.
    EXPECT_EQ(root.FindTagBySelector("item[2]"), c);
    // An index that is out of range or not a number is ignored rather than failing, so this acts
    // like "item" alone and gives the first.
    EXPECT_EQ(root.FindTagBySelector("item[9]"), a);
    EXPECT_EQ(root.FindTagBySelector("item[x]"), a);
    EXPECT_EQ(root.FindTagBySelector("item\"b\""), b);
    // A quoted part compares the value, and the parts may come in any order.
    EXPECT_EQ(root.FindTagBySelector("\"b\"item"), b);
    EXPECT_EQ(root.FindTagBySelector("[1]item\"b\""), b);
    EXPECT_EQ(root.FindTagBySelector("[1]"), b);
    // All parts have to hold together: the child at index 1 has the value "b", so nothing matches.
    EXPECT_EQ(root.FindTagBySelector("item[1]\"c\""), nullptr);
    EXPECT_EQ(root.FindTagBySelector("other[1]"), nullptr);
    EXPECT_EQ(root.FindTagBySelector("\"c\""), c);
    // The name is not trimmed.
    EXPECT_EQ(root.FindTagBySelector(" item"), nullptr);

    // Each part must hold for one and the same child.
    TZelXMLTag split("r");
    split.AddTag("item", "y");
    split.AddTag("", "x");
    EXPECT_EQ(split.FindTagBySelector("item\"x\""), nullptr);
}

TEST(XmlSelectors, AttributeParts) {
    // Three children: o with c="TZelForm", p with c="TZelDefaults", and a second o with n before
    // c. No single part of the first selector below picks out the last one alone.
    TZelXMLTag root("r");
    root.AddTag("o")->AddAttribute("c", "TZelForm");
    TZelXMLTag* named = root.AddTag("p");
    named->AddAttribute("c", "TZelDefaults");
    TZelXMLTag* defaults = root.AddTag("o");
    defaults->AddAttribute("n", "x");
    defaults->AddAttribute("c", "TZelDefaults");
    EXPECT_EQ(root.FindTagBySelector("o(c\"TZelDefaults\")"), defaults);
    // Without a tag name the first child with a matching attribute wins, which is p.
    EXPECT_EQ(root.FindTagBySelector("(c\"TZelDefaults\")"), named);
    EXPECT_EQ(root.FindTagBySelector("(n[0])"), defaults);
    // The first child has one attribute, so index 1 is out of range for it and is ignored; having
    // c is then enough to match.
    EXPECT_EQ(root.FindTagBySelector("(c[1])"), root.GetTag(0));
    EXPECT_EQ(root.FindTagBySelector("o(z)"), nullptr);

    EXPECT_EQ(defaults->FindAttributeBySelector("c"), defaults->GetAttribute(1));
    EXPECT_EQ(defaults->FindAttributeBySelector("\"x\""), defaults->GetAttribute(0));
    EXPECT_EQ(defaults->FindAttributeBySelector("[1]"), defaults->GetAttribute(1));
    // The attribute at index 1 is c. The index is the position among all attributes, not among
    // those with the given name.
    EXPECT_EQ(defaults->FindAttributeBySelector("n[1]"), nullptr);
    EXPECT_EQ(defaults->FindAttributeBySelector("c\"x\""), nullptr);
    EXPECT_EQ(TZelXMLTag("bare").FindAttributeBySelector("c"), nullptr);
}

// ---- hexadecimal values ----

TEST(XmlHex, WritesEveryByteWhateverThePosition) {
    TMemoryStream stream;
    const std::uint8_t bytes[] = {0, 171, 255};
    // The position is now at the end of the stream, yet the conversion must cover every byte from
    // the start.
    stream.Write(bytes, sizeof bytes);
    TZelXMLTag tag("h", "old");
    tag.SetValueFromStream(&stream);
    EXPECT_EQ(tag.Value(), "00ABFF");
    // A null stream empties the value instead of keeping the old one.
    tag.SetValueFromStream(nullptr);
    EXPECT_EQ(tag.Value(), "");
}

TEST(XmlHex, ReadsPairsSkippingBadOnes) {
    struct Case {
        std::string value;
        std::vector<std::uint8_t> bytes;
    };
    // Digits are taken two at a time in either case. A pair with a bad digit is dropped whole, so
    // "0G12" gives just hexadecimal 12, which is 18, and a single digit left at the end is
    // ignored.
    const Case cases[] = {
        {"00abFFz", {0, 171, 255}}, {"0G12", {18}}, {"", {}}, {"7", {}}, {"zz7f", {127}},
    };
    for (const auto& c : cases) {
        TMemoryStream stream;
        TZelXMLTag("h", c.value).GetValueToStream(&stream);
        EXPECT_EQ(stream.Bytes(), c.bytes) << c.value;
    }
    // Written at the stream's position.
    TMemoryStream stream;
    stream.Write(std::string_view("abc"));
    // Position 1 is on "b". The single byte 5A, the letter Z, overwrites it, and the position ends
    // up before "c".
    stream.SetPosition(1);
    TZelXMLTag("h", "5A").GetValueToStream(&stream);
    EXPECT_EQ(stream.RemainingText(), "c");
    EXPECT_EQ(stream.Bytes(), (std::vector<std::uint8_t>{'a', 'Z', 'c'}));
}

// ---- hostile nesting ----

TEST(XmlDepth, NestingIsCutAtTheDepthLimit) {
    // The element put behind the nested tags shows whether the build carried on after them.
    const auto nested = [](int depth, std::string_view inside) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<a>";
        text += inside;
        for (int i = 0; i < depth; ++i) text += "</a>";
        return text + "<after/>";
    };
    const auto depthOf = [](const TZelXMLTag& tag) {
        int depth = 0;
        // Follows first children in a loop, so measuring a very deep tree needs no stack. The
        // starting tag itself is not counted.
        for (const TZelXMLTag* t = &tag; t->TagCount() > 0; t = t->GetTag(0)) ++depth;
        return depth;
    };
    // 1,024 levels are built in full; a tag one level deeper ends the build.
    auto full = Load(nested(1024, ""));
    EXPECT_EQ(depthOf(*full), 1024);
    EXPECT_EQ(full->LastTag()->Name(), "after");
    auto over = Load(nested(1024, "<b/>"));
    EXPECT_EQ(depthOf(*over), 1024);
    // Element "after" is missing here, because going past the limit ends the build altogether
    // rather than skipping the one deep tag.
    EXPECT_EQ(over->TagCount(), 1);

    auto hostile = Load(nested(100000, "x"));
    EXPECT_EQ(depthOf(*hostile), 1024);
    const std::string saved = Save(*hostile);
    // The saved text stays within the limit, so loading it loses nothing more.
    EXPECT_EQ(Save(*Load(saved)), saved);
}

TEST(XmlDepth, DeepTreesAreCopiedSearchedAndFreedWithoutRecursion) {
    auto root = std::make_unique<TZelXMLTag>("r");
    TZelXMLTag* t = root.get();
    // AddTag has no depth limit of its own, so a tree built by hand can go far deeper than a
    // loaded one.
    for (int i = 0; i < 100000; ++i) t = t->AddTag("a");
    t->AddTag("bottom", "v");
    TZelXMLTag copy;
    copy.Assign(root.get());
    // Frees the original before the search, so the search can rely on nothing but the copy. One
    // nested destructor call for each level could exhaust the stack at this depth.
    root.reset();
    const TZelXMLTag* bottom = copy.FindTagDeep("bottom");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->Value(), "v");
    EXPECT_EQ(bottom->GetText(0), "<bottom>v</bottom>\r\n");
    // Clears the deep chain through the other route, with the owning tag still in use.
    copy.ClearTags();
    EXPECT_EQ(copy.TagCount(), 0);
}

// Names that the reader takes from odd tag texts are written so that they read back the same:
// a name that would start a head, closing tag or comment, an empty one and one ending in "/" are
// set off by a blank; a name never keeps a control character at its end.
TEST(XmlReader, OddNamesReadBackAsWritten) {
    struct Case {
        const char* text;
        const char* name;
        const char* written;
    };
    // The blank after "<" keeps "?x" from being taken for a head and "/x" for a closing tag.
    // Closing names are not compared when the tree is built, so forms such as "<//x>" still close
    // the right tag.
    const Case cases[] = {
        {"< ?x>v</x>", "?x", "< ?x>v</?x>\r\n"},         {"< /x>v</x>", "/x", "< /x>v<//x>\r\n"},
        {"< !--x>v</x>", "!--x", "< !--x>v</!--x>\r\n"}, {"< >v</>", "", "< >v</>\r\n"},
        {"<a/ >v</a>", "a/", "<a/ >v</a/>\r\n"},         {"<a\x01 b>v</a>", "a", "<a>v</a>\r\n"},
        {"<a\x01 k=\"1\"/>", "a", "<a k=\"1\" />\r\n"},
    };
    for (const Case& c : cases) {
        auto doc = Load(c.text);
        ASSERT_EQ(doc->TagCount(), 1) << c.text;
        EXPECT_EQ(doc->GetTag(0)->Name(), c.name) << c.text;
        const std::string written = Save(*doc);
        EXPECT_EQ(written, c.written) << c.text;
        auto back = Load(written);
        ASSERT_EQ(back->TagCount(), 1) << c.text;
        EXPECT_EQ(back->GetTag(0)->Name(), c.name) << c.text;
        // Saving a second time must give the same text, so repeated loading and saving does not
        // drift.
        EXPECT_EQ(Save(*back), written) << c.text;
    }
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// Whether a load read its whole text as one document: what the reader builds of anything else
// may have lost part of the text.
TEST(XmlWhole, OnlyOneClosedElementWithEveryTagClosedByItsNameIsWhole) {
    // LoadedWhole() is stricter than the tree building: texts that still give a usable tree, such
    // as one with a mismatched closing name, count as not whole.
    struct TCase {
        std::string Text;
        bool Whole;
    };
    // Comments, a head and blanks inside a closing tag are allowed around or within the single
    // root element. The lengths 23 and 22 are spelled out because those texts contain NUL bytes;
    // even NULs after a finished root make the text not whole.
    const std::vector<TCase> cases{
        {"<Root CurrentState=\"0\">\r\n\t<State Name=\"A\">\r\n\t\t<K>1</K>\r\n\t</State>\r\n</Root>\r\n",
         true},
        {"<?xml version=\"1.0\"?>\n<!-- a note -->\n<Root><Empty/><K >2</K ></Root>\n", true},
        {"<Root><K>1</K></Root\n>", true},
        // Cut inside a tag, inside a text, after an element, before the root's end.
        {"<Root><State Na", false},
        {"<Root><K>1</K>", false},
        {"<Root><K>1", false},
        {"<Root>", false},
        // A NUL byte ends the text there.
        {std::string("<Root><K>1</K></Root>\0\0", 23), false},
        {std::string("<Root><K>1</K>\0</Root>", 22), false},
        // A closing tag of another name, one too many, text or a second element outside.
        {"<Root><K>1</L></Root>", false},
        {"<Root><K>1</K></Root></Root>", false},
        {"<Root><K>1</K></Root>trailing", false},
        {"leading<Root/>", false},
        {"<Root/><Root/>", false},
        // No element at all, malformed text.
        {"", false},
        {"not a document", false},
        {"<Root><></Root>", false},
        {"<Root><!-- open comment </Root>", false},
    };
    for (const TCase& c : cases) {
        // PrintToString shows NUL bytes and line breaks as escapes, so a failing case can be
        // recognised in the output.
        EXPECT_EQ(Load(c.Text)->LoadedWhole(), c.Whole) << ::testing::PrintToString(c.Text);
    }
    // What the reader builds of a cut text stays as before: the first element and what it read.
    const auto cut = Load("<Root><A>1</A><B>2");
    ASSERT_NE(cut->GetTag(0), nullptr);
    // Both children are there although B was never closed. The tree alone does not reveal the cut,
    // so a caller that depends on complete text has to ask LoadedWhole().
    EXPECT_EQ(ChildNames(*cut->GetTag(0)), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace zel
