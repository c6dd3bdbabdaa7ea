/*
 * Loads fonts from XML documents and breaks text into lines that fit a width. Every loading route
 * ends in AddFontFromTag, which creates the font through the class registry, hands it to the
 * engine's object list and sets its properties from the tag's attributes. The routes differ in how
 * they treat failure: the plain file and stream loaders let errors pass to the caller, while the
 * archive and resolver versions log them and go on. WrapText measures with the named font's
 * GetTextWidth and changes nothing in the engine.
 */
#include "render/ZelFontEngine.h"

#include <memory>

#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"

namespace zel {

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

}  // namespace

TZelFontEngine::TZelFontEngine() : CharsRects(kGlyphBufferSize) {}

TZelFontEngine::~TZelFontEngine() { Clear(); }

const TZelClassInfo& TZelFontEngine::StaticClass() {
    static const TZelClassInfo info = TZelClassBuilder<TZelFontEngine, TZelEngine>("TZelFontEngine").Build();
    return info;
}

TZelFont* TZelFontEngine::GetFontByName(std::string_view Name) {
    return dynamic_cast<TZelFont*>(GetObjectByName(Name));
}

const TZelFont* TZelFontEngine::GetFontByName(std::string_view Name) const {
    return dynamic_cast<const TZelFont*>(GetObjectByName(Name));
}

TZelFont* TZelFontEngine::AddFontFromTag(const TZelXMLTag& Tag) {
    const TZelClassReg* registry = GlobalClassReg();
    if (!registry) throw EZelError("no class registry");
    const TZelClassInfo* cls = registry->GetClassByName("TZelFont");
    if (!cls) throw EZelError("TZelFont is not registered");
    std::unique_ptr<TZelObject> object = cls->Create();
    // The plain pointer is taken before the move below, which leaves object empty; from then on
    // the engine's list owns the font. An object that is no font is destroyed here without being
    // added.
    auto* font = dynamic_cast<TZelFont*>(object.get());
    if (!font) throw EZelError("the class TZelFont makes no font");
    AddObject(std::move(object));
    font->SetEngine(this);
    for (const auto& attribute : Tag.Attributes()) font->SetPropText(attribute->Name(), attribute->Value());
    return font;
}

void TZelFontEngine::LoadFromFile(const std::string& FileName) {
    TZelParser doc;
    doc.LoadFromFile(FileName);
    const TZelXMLTag* first = doc.GetTag(0);
    // A document of another kind is passed over silently here, whereas LoadFromStream takes any
    // first element and throws when there is none.
    if (first && first->Name() == "ZelFont") AddFontFromTag(*first);
}

void TZelFontEngine::LoadFromStream(TMemoryStream& Stream) {
    TZelParser doc;
    doc.LoadFromStream(Stream);
    const TZelXMLTag* first = doc.GetTag(0);
    if (!first) throw EZelError("the font document has no element");
    AddFontFromTag(*first);
}

void TZelFontEngine::LoadFromFileFolder(const std::string& EntryName, TFileFolder* Folder) {
    const std::string head = "TZelFontEngine.LoadFromFileFolder(" + EntryName;
    // The null test comes first, so a missing folder is reported in the same way as a missing
    // entry.
    if (!Folder || Folder->IndexOf(EntryName) < 0) {
        LogError(head + ") - File do not exists in folder!");
        return;
    }
    Guarded(
        [&] {
            TMemoryStream* entry = Folder->GetFile(EntryName);
            if (!entry) throw EZelError("no entry");
            // LoadFromStream reads from the current position, so an entry that was read before
            // must be rewound.
            entry->SetPosition(0);
            LoadFromStream(*entry);
            LogHint(head + ",..) - Done");
        },
        [&] { return head + ") - Error loading file!"; });
}

void TZelFontEngine::LoadFontsFromFileFolder(const std::string& List, TFileFolder* Folder) {
    for (const std::string& line : ListLines(List)) LoadFromFileFolder(line + ".xml", Folder);
}

void TZelFontEngine::LoadFonts(const std::string& List) {
    // An error in one file ends the loop: the fonts before it stay loaded and the later lines are
    // not tried.
    for (const std::string& line : ListLines(List)) LoadFromFile(line + ".xml");
}

void TZelFontEngine::LoadFonts(const std::string& List, const TFontFileResolver& Resolve) {
    for (const std::string& line : ListLines(List)) {
        const std::string fileName = line + ".xml";
        const std::string head = "TZelFontEngine.LoadFonts(" + fileName;
        // Calling an empty std::function would throw, so a missing resolver counts as a file not
        // found.
        const std::string path = Resolve ? Resolve(fileName) : std::string();
        if (path.empty()) {
            LogError(head + ") - File not found");
            continue;
        }
        Guarded(
            [&] {
                LoadFromFile(path);
                LogHint(head + ") - Done");
            },
            [&] { return head + ") - Error loading file!"; });
    }
}

std::string TZelFontEngine::GetPicturesList() const {
    std::string list;
    // Fonts that share a picture each add its name, so the list can hold duplicates.
    for (const auto& object : Objects()) {
        const auto* font = dynamic_cast<const TZelFont*>(object.get());
        if (!font || font->Picture.empty()) continue;
        if (!list.empty()) list += "\r\n";
        list += font->Picture;
    }
    return list;
}

std::u16string TZelFontEngine::WrapText(std::string_view FontName, std::int32_t MaxWidth,
                                        std::u16string_view Text) const {
    const TZelFont* font = GetFontByName(FontName);
    if (!font) return {};
    // Widths are widened to 64 bits so that the sum of line and word below cannot overflow.
    auto w = [font](std::u16string_view S) -> std::int64_t { return font->GetTextWidth(S); };

    std::u16string result;  // R: the finished lines
    std::u16string line;    // L: the current line
    std::u16string word;    // W: the current word
    bool tooWide = false;   // F: the word has grown wider than MaxWidth
    const std::size_t n = Text.size();
    // Characters gather in word, words in line, finished lines in result. At 10 pixels per
    // character and MaxWidth 50, "ab cd e" first gives the line "ab " of width 30; "cd" would
    // bring it to 50, which is not below the limit, so the result is "ab ", a line break and "cd
    // e".
    for (std::size_t p = 1; p <= n; ++p) {
        const char16_t ch = Text[p - 1];
        const bool lastChar = p == n;
        const std::int64_t c = lastChar ? w(word) : w(word + ch);
        // The last character never takes this shortcut, because the code below is what moves the
        // pending line and word into result.
        if (ch > u' ' && !lastChar && c < MaxWidth) {
            word += ch;
            continue;
        }
        if (c >= MaxWidth) tooWide = true;
        const std::int64_t d = w(word);
        const std::int64_t e = w(line);
        if (e + d < MaxWidth) {
            if (lastChar) {
                result += line + word + ch;
                break;
            }
            if (tooWide) {
                // The cut falls before ch, and no blank is inserted. At 10 pixels per character
                // and MaxWidth 30, "abc" reaches the limit at "c", so "ab" joins the line and "c"
                // starts the next word.
                line += word;
                word = std::u16string(1, ch);
                tooWide = false;
            } else {
                // The blank that ended the word is written as a plain space whatever its code, so
                // a tab or a line break in Text also becomes a space.
                line += word + u' ';
                word.clear();
            }
        } else {
            result += line;
            if (!lastChar) result += kLineBreak;
            if (tooWide || lastChar) {
                line = word;
                word = std::u16string(1, ch);
                // No further round follows, so the word and the last character are written out
                // here, with the line break that was held back above.
                if (lastChar) result += std::u16string(kLineBreak) + line + word;
            } else {
                line = word + u' ';
                word.clear();
            }
        }
    }
    return result;
}

}  // namespace zel
