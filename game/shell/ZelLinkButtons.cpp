// The link buttons of "AddLogo.xml": each item of the list becomes the label "AddLogo" + its
// number on the form it names, with its pictures, caption and colours; a release on the label runs
// AddLogoMouseUp, which opens the item's link through the system's opener.
#include "game/shell/ZelLinkButtons.h"

#include <cstddef>
#include <optional>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelGameHandlers.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"
#include "platform/ZelUtf.h"
#include "render/ZelFont.h"
#include "render/ZelFontEngine.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelLabel.h"

namespace zel {

namespace {

constexpr std::string_view kLabelPrefix = "AddLogo";
constexpr std::string_view kLabelFont = "ZelUnicode";
constexpr char kClickScript[] = "ExecMethod Method=\"AddLogoMouseUp\";";
// A value this long or longer does not fit the reader's buffer of 255 bytes with its end.
constexpr std::size_t kMaxReferenceValueBytes = 255;

// The key path with every "/" as "\".
std::string BackslashPath(std::string_view Path) {
    std::string out(Path);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

// The item is built: its tag is "Logo", "Position" has "x" and "y", "Parent" names an object.
bool Buildable(const TZelXMLTag& Item, TZelInterfaceEngine& Interface) {
    if (Item.Name() != "Logo") return false;
    const TZelXMLTag* position = Item.FindTag("Position");
    if (!position || !position->FindAttribute("x") || !position->FindAttribute("y")) return false;
    const TZelXMLTag* parent = Item.FindTag("Parent");
    return parent && Interface.GetObjectByName(parent->Value()) != nullptr;
}

// Loads the picture file Text (found in the program folder without regard to case) as the
// surface Name unless a surface of that name is there: PNG when its last three characters are
// "png", JPEG otherwise.
void LoadLinkPicture(TZelGameEngine& E, const std::string& Name, const std::string& Text) {
    if (E.SurfaceEngine->FindSurface(Name)) return;
    const std::string path = ResolveGamePath(E.ProgramFolder + Text);
    const bool png = Text.size() >= 3 && SameText(std::string_view(Text).substr(Text.size() - 3), "png");
    if (png)
        E.SurfaceEngine->CreateSurfaceByPNGFromFile(Name, path);
    else
        E.SurfaceEngine->CreateSurfaceByJPGFromFile(Name, path);
}

// "PictureMouseOn" or "PictureMouseDown": the surface named as written, or Picture without it.
std::string StatePicture(TZelGameEngine& E, const TZelXMLTag& Item, const char* Child,
                         const std::string& Picture) {
    const TZelXMLTag* tag = Item.FindTag(Child);
    if (!tag) return Picture;
    LoadLinkPicture(E, tag->Value(), tag->Value());
    return tag->Value();
}

// The labels' font with its sheet, loaded the first time a caption needs it when no widget of the
// interface file named it.
const TZelFont& LabelFont(TZelGameEngine& E) {
    if (!E.FontEngine) throw EZelError("no font engine");
    if (!E.FontEngine->GetFontByName(kLabelFont)) {
        E.LoadFonts(std::string(kLabelFont));
        const TZelFont* loaded = E.FontEngine->GetFontByName(kLabelFont);
        if (loaded && !E.SurfaceEngine->FindSurface(loaded->Picture))
            E.LoadSurfFromFileOrFileFolder(loaded->Picture, "");
    }
    const TZelFont* font = E.FontEngine->GetFontByName(kLabelFont);
    if (!font) throw EZelError("no font " + std::string(kLabelFont));
    return *font;
}

// Steps c to k for item Index, which is buildable.
void BuildLinkLabel(TZelGameEngine& E, const TZelXMLTag& Item, std::int32_t Index, const std::string& Link) {
    TZelInterfaceEngine& interface = *E.InterfaceEngine;
    const std::string parentName = Item.FindTag("Parent")->Value();
    const int at = interface.AddObject(std::string(kLabelPrefix) + IntToStr(Index), parentName, "TZelLabel");
    if (at < 0) throw EZelError("no label class");
    auto* label = dynamic_cast<TZelLabel*>(interface.Objects()[static_cast<std::size_t>(at)].get());
    if (!label) throw EZelError("not a label");
    label->SetAlpha(255);
    label->SetPictureAlpha(255);
    label->SetParent();
    if (auto* form = dynamic_cast<TZelForm*>(label->Parent())) form->CollectChildren();

    const TZelXMLTag& position = *Item.FindTag("Position");
    label->SetLeft(IntVal(position.FindAttribute("x")->Value()));
    label->SetTop(IntVal(position.FindAttribute("y")->Value()));

    std::string picture;
    if (const TZelXMLTag* tag = Item.FindTag("Picture")) {
        // The surface takes the name in lower case; the file is the name as written.
        picture = AsciiLowerCase(tag->Value());
        LoadLinkPicture(E, picture, tag->Value());
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (E.SurfaceEngine->FindSurface(picture)) E.SurfaceEngine->GetSurfaceSize(picture, width, height);
        label->SetWidth(width);
        label->SetHeight(height);
    }
    label->SetPicture(picture);
    label->SetMouseOverPicture(StatePicture(E, Item, "PictureMouseOn", picture));
    label->MouseDownPicture = StatePicture(E, Item, "PictureMouseDown", picture);
    label->SetVisible(true);

    if (const TZelXMLTag* caption = Item.FindTag("Caption")) {
        if (!picture.empty()) label->SetAutoSize(asPicture);
        label->SetFontName(std::string(kLabelFont));
        const TZelFont& font = LabelFont(E);
        label->SetWidth(font.GetTextWidth(Utf8ToUtf16(caption->Value())));
        label->SetHeight(font.Height);
        label->SetCaption(caption->Value());
    } else {
        label->SetCaption("");
    }

    if (const TZelXMLTag* colour = Item.FindTag("Color")) {
        if (const TZelParserAttribute* a = colour->FindAttribute("Caption"))
            label->Color = IntVal(a->Value());
        if (const TZelParserAttribute* a = colour->FindAttribute("MouseOverCaption"))
            label->MouseOverColor = IntVal(a->Value());
    }

    if (Item.FindTag("URL")) {
        label->OnMouseUp = kClickScript;
        E.Game->Shell.LogoUrls[static_cast<std::size_t>(Index)] = Link;
    }
}

// The label's number is the sender's characters 8 to 10, read leniently.
void AddLogoMouseUp(TZelGameEngine& E) {
    Guarded(
        [&] {
            const TZelObject* sender = E.InterfaceEngine->ScriptSender();
            if (!sender) throw EZelError("no sender");
            const std::string& name = sender->Name();
            const std::int32_t index = name.size() > kLabelPrefix.size()
                                           ? IntVal(std::string_view(name).substr(kLabelPrefix.size(), 3))
                                           : 0;
            const std::vector<std::string>& urls = E.Game->Shell.LogoUrls;
            if (index >= 0 && index < static_cast<std::int32_t>(urls.size()))
                E.OpenUrl(urls[static_cast<std::size_t>(index)]);
        },
        "TZelGameEngine.AddLogoMouseUp");
}

}  // namespace

std::string ResolveLinkReference(std::string_view Reference, std::string_view ProductKey,
                                 const TUserValues* Values) {
    const std::size_t slash = Reference.find('\\');
    if (slash == std::string_view::npos) return std::string(Reference);
    const std::string_view rest = Reference.substr(slash + 1);
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return std::string(Reference);
    if (!Values || !SameText(BackslashPath(rest.substr(0, dot)), BackslashPath(ProductKey))) return {};
    const auto found = Values->find(rest.substr(dot + 1));
    if (found == Values->end() || found->second.size() >= kMaxReferenceValueBytes) return {};
    return found->second;
}

void TZelGameEngine::LoadAdditionalButtons(const std::string& FileName) {
    Guarded(
        [&] {
            const std::string path = ResolveGamePath(FileName);
            if (!FileExists(path)) return;
            TZelParser parser;
            parser.LoadFromFile(path);
            const TZelXMLTag* list = parser.FirstElement();
            if (!list) {
                LogWarning(FileName + "XML file does not has tags!");
                throw EZelError("no list");
            }
            std::vector<std::string>& urls = Game->Shell.LogoUrls;
            urls.assign(static_cast<std::size_t>(list->TagCount()), std::string());
            const std::string productKey = "Software\\" + std::string(kMaker) + "\\" + Product;
            std::optional<TUserValues> values;
            bool valuesRead = false;
            for (std::int32_t i = 0; i < list->TagCount(); ++i) {
                const TZelXMLTag& item = *list->GetTag(i);
                std::string link;
                if (const TZelXMLTag* url = item.FindTag("URL")) {
                    link = url->Value();
                    const TZelParserAttribute* source = url->FindAttribute("Source");
                    if (source && source->Value() == "registry") {
                        if (!valuesRead) values = ReadUserValues(CurrentPrefDir);
                        valuesRead = true;
                        link = ResolveLinkReference(link, productKey, values ? &*values : nullptr);
                    }
                }
                if (!Buildable(item, *InterfaceEngine)) continue;
                BuildLinkLabel(*this, item, i, link);
            }
        },
        "TZelGameEngine.LoadAdditionalButtons!");
}

void TZelGameEngine::OpenUrl(const std::string& Url) {
    Guarded(
        [&] {
            if (!Platform.System) throw EZelError("no system");
            switch (Platform.System->OpenUrl(Url)) {
                case TOpenUrlResult::Opened:
                    break;
                case TOpenUrlResult::Refused:
                    LogWarning("TZelGameEngine.OpenUrl - refused (" + EscapeControlCharacters(Url) + ")");
                    break;
                case TOpenUrlResult::NotStarted:
                    LogWarning("TZelGameEngine.OpenUrl - xdg-open not started");
                    break;
            }
        },
        "TZelGameEngine.OpenUrl");
}

void PublishLinkButtonsHandlers(TGameHandlerBuilder& B) { B.Method("AddLogoMouseUp", &AddLogoMouseUp); }

}  // namespace zel
