// The game's content as the build lays it out: the two installations, the interface file and its
// language files, and the generator that draws and synthesises the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/FileFolder.h"
#include "core/SFunctions.h"
#include "core/ZelParser.h"
#include "game/play/GameZones.h"
#include "platform/AsciiCase.h"
#include "platform/ZelAudio.h"
#include "platform/ZelFiles.h"
#include "render/ZelEffectRegistry.h"
#include "render/ZelJpegCodec.h"
#include "render/ZelPngCodec.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

#if defined(ZEL_GAME_INSTALL_PACKED) && defined(ZEL_GAME_INSTALL_LOOSE) && defined(ZEL_CONTENTGEN_PATH)

namespace zel {
namespace {

namespace fs = std::filesystem;

// Both roots are fixed at compile time through macros, and without those macros this whole suite
// is left out of the build. The tests only read below these roots; what the generator tests write
// goes to a temporary folder instead.
const fs::path kPacked = ZEL_GAME_INSTALL_PACKED;
const fs::path kLoose = ZEL_GAME_INSTALL_LOOSE;
// Built from kLoose, so it must stay below it: constants of one source file are initialised in the
// order in which they are defined.
const fs::path kLooseData = kLoose / "GameFolder" / "Data";

// Works on its own copy of the text, so the caller's string keeps its spelling for messages.
// "Title.JPG" becomes "title.jpg". Names from the archive, the disk and the data files pass
// through here before they are compared as keys.
std::string Lower(std::string Text) {
    for (char& c : Text) c = AsciiLower(c);
    return Text;
}

// The bytes go into a string by iterator range and not as C text, so zero bytes inside a picture
// or an archive are kept and == compares whole files, length included.
std::string ReadBytes(const fs::path& Path) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(Path.string());
    return std::string(bytes.begin(), bytes.end());
}

// Every file under Root by its plain name (lower-cased) with its path; a name met twice is kept
// twice, so that the caller sees the clash.
std::multimap<std::string, fs::path> FilesByName(const fs::path& Root) {
    // The key leaves the folder out: "Pictures/A.png" and "Effects/a.png" both land under "a.png".
    // That is what lets the uniqueness test see clashes between different folders.
    std::multimap<std::string, fs::path> files;
    // The iterator throws when Root does not exist, so a missing installation ends the calling
    // test with an exception and does not pass for an empty folder.
    for (const auto& entry : fs::recursive_directory_iterator(Root))
        if (entry.is_regular_file()) files.emplace(Lower(entry.path().filename().string()), entry.path());
    return files;
}

// The archive's entries by name, with their bytes.
std::map<std::string, std::string> ArchiveEntries(const fs::path& Path) {
    // The archive is local to this function, so the bytes of each entry are copied into the map
    // and the result stays valid after the archive is gone. Keys keep the archive's own spelling;
    // callers that ignore case must fold them or compare with SameText. Should one spelling occur
    // twice in the directory, the later entry replaces the earlier.
    TFileFolder archive(Path.string());
    std::map<std::string, std::string> entries;
    for (const TDirItem& item : archive.Dir) {
        TMemoryStream* stream = archive.GetFile(item.Name);
        const auto& bytes = stream->Bytes();
        entries[item.Name] = std::string(bytes.begin(), bytes.end());
    }
    return entries;
}

// Whether an installation holds the data file Name: the packed one in its archive, the loose one
// anywhere in its data tree (names found without regard to case).
bool PackedHas(const std::string& Name) {
    // The archive is unpacked on the first call and kept for the life of the process, since the
    // tests ask for hundreds of names. A change to the installation during a run would therefore
    // not be seen.
    static const std::map<std::string, std::string> entries = ArchiveEntries(kPacked / "bin" / "game.zxc");
    // A scan and not a map lookup, because the keys keep the archive's spelling while the question
    // ignores case.
    return std::any_of(entries.begin(), entries.end(),
                       [&](const auto& e) { return SameText(e.first, Name); });
}
bool LooseHas(const std::string& Name) {
    // Also gathered once per process. The keys are already lower-cased, so folding the asked name
    // is enough for a direct lookup. An empty name is not found, since no file has one.
    static const std::multimap<std::string, fs::path> files = FilesByName(kLooseData);
    return files.count(Lower(Name)) > 0;
}

// Splits at line feeds, takes off a carriage return before each and drops empty lines, so both
// line endings give the same result: "a.png\r\n\r\nb.png" becomes {"a.png", "b.png"}.
std::vector<std::string> Lines(const std::string& List) {
    std::vector<std::string> lines;
    std::istringstream in(List);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The files a program started in Folder finds: bin/ and, for the loose installation, its data.
TEST(ContentInstall, EveryFileNameIsUniqueIgnoringCaseAndAtMost35Characters) {
    for (const fs::path& install : {kPacked, kLoose}) {
        // An empty installation would let the loop below pass without checking anything, so it
        // stops the test here.
        const auto files = FilesByName(install);
        ASSERT_FALSE(files.empty()) << install;
        // Equal names lie side by side in the multimap, and upper_bound jumps past the whole
        // group. A name held by three files is thus visited once and reported once, with a count
        // of 3.
        for (auto it = files.begin(); it != files.end(); it = files.upper_bound(it->first)) {
            EXPECT_EQ(files.count(it->first), 1u) << "two files named " << it->first << " in " << install;
            EXPECT_LE(it->second.filename().string().size(), 35u) << it->second;
        }
    }
}

TEST(ContentInstall, BothInstallationsHoldTheirProgramFolderFiles) {
    // The names may carry a subfolder, because they are joined to bin/ and looked up on disk
    // directly, not through the map of plain names.
    for (const fs::path& install : {kPacked, kLoose})
        for (const char* name : {"game.zxc", "GameParams.xml", "AddSplash.xml", "ZelmoraSplash.jpg",
                                 "lng/ENU_10.lng", "lng/DEU_10.lng", "lng/TitleCaption_deu.png"})
            EXPECT_TRUE(fs::is_regular_file(install / "bin" / name)) << install << " " << name;
    // The programs the build makes run from both bin/ folders.
    std::vector<std::string> programs{"Quenlow"};
#ifdef ZEL_GAME_HAS_HEADLESS
    // The headless program is expected only in builds whose settings define the macro; elsewhere
    // its absence is no failure.
    programs.push_back("quenlow-headless");
#endif
    for (const fs::path& install : {kPacked, kLoose})
        for (const std::string& program : programs)
            EXPECT_TRUE(fs::is_regular_file(install / "bin" / program)) << install << " " << program;
    // The packed installation must bring no loose data folder with it. Otherwise a file missing
    // from its archive could go unnoticed because a copy lies beside it.
    EXPECT_FALSE(fs::exists(kPacked / "GameFolder"));
    EXPECT_TRUE(fs::is_directory(kLooseData / "Scripts"));
}

TEST(ContentInstall, TheArchiveHoldsTheLooseDataTree) {
    const auto entries = ArchiveEntries(kPacked / "bin" / "game.zxc");
    const auto files = FilesByName(kLooseData);
    // Sets of lower-cased names are compared as wholes, which finds both a file left out of the
    // archive and an entry with no file in the tree. Sets merge names that differ only in case;
    // the uniqueness test is the one that reports those on disk.
    std::set<std::string> entryNames, fileNames;
    for (const auto& [name, bytes] : entries) entryNames.insert(Lower(name));
    for (const auto& [name, path] : files) fileNames.insert(name);
    EXPECT_EQ(entryNames, fileNames);
    // Byte for byte, but for the options template, which chooses where the data are read from.
    for (const auto& [name, bytes] : entries) {
        // An entry with no loose file was already reported by the comparison of the sets, so the
        // loop passes over it and does not read through the end iterator.
        const auto file = files.find(Lower(name));
        if (file == files.end() || name == "OptionsTemplate.xml") continue;
        EXPECT_EQ(bytes, ReadBytes(file->second)) << name;
    }
    // The loose installation opens the same archive.
    EXPECT_EQ(ReadBytes(kPacked / "bin" / "game.zxc"), ReadBytes(kLoose / "bin" / "game.zxc"));
}

// Property name -> default of an options template.
std::map<std::string, std::string> TemplateDefaults(TZelParser& Doc) {
    // Reads the direct children of the "Template" tag. A property without a name or a default is
    // left out, and a name given twice keeps its last default. With no such tag the map is empty,
    // and the at() calls of the test then throw, which fails it.
    std::map<std::string, std::string> defaults;
    const TZelXMLTag* root = Doc.FindTag("Template");
    if (!root) return defaults;
    for (const auto& property : root->Tags()) {
        const TZelParserAttribute* name = property->FindAttribute("Name");
        const TZelParserAttribute* value = property->FindAttribute("Default");
        if (name && value) defaults[name->Value()] = value->Value();
    }
    return defaults;
}

TEST(ContentInstall, EachOptionsTemplateReadsItsOwnInstallationsData) {
    // Declared first and so destroyed last: the log outlives the parsers and the archive whose
    // messages it may receive.
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TZelParser packed, loose;
    TFileFolder archive((kPacked / "bin" / "game.zxc").string());
    // Each template is read from the place its own installation uses, the packed one from the
    // archive entry and the loose one from the Scripts folder. Reading both from one place would
    // make the two FromFileFolder checks contradict each other.
    packed.LoadFromStream(*archive.GetFile("OptionsTemplate.xml"));
    loose.LoadFromFile((kLooseData / "Scripts" / "OptionsTemplate.xml").string());
    const auto packedDefaults = TemplateDefaults(packed), looseDefaults = TemplateDefaults(loose);
    EXPECT_EQ(packedDefaults.at("FromFileFolder"), "1");
    EXPECT_EQ(looseDefaults.at("FromFileFolder"), "0");
    // A window of 32 bits per pixel, no developer or testing keys, every key the game reads.
    const std::map<std::string, std::string> fixed{
        {"FullScreenMode", "0"}, {"BitsPerPixel", "32"}, {"DebugMode", "0"}, {"TestingMode", "0"}};
    // Walks over pointers, as a braced list of the maps themselves would copy both. A fixed key
    // that is missing makes at() throw and ends the test; a missing key of the second list is
    // merely reported, and the rest are still checked.
    for (const auto* defaults : {&packedDefaults, &looseDefaults}) {
        for (const auto& [key, value] : fixed) EXPECT_EQ(defaults->at(key), value) << key;
        for (const char* key : {"Version", "MusicVolume", "SoundVolume", "Player_id", "Copy_n"})
            EXPECT_EQ(defaults->count(key), 1u) << key;
    }
}

TEST(ContentInstall, TheSoundEventsAndTheTitleMusicArePlayable) {
    testing::TCapturedLogIn<TZelUIRuntime> log;
    TZelParser events, params;
    events.LoadFromFile((kLooseData / "Sounds" / "Sounds.xml").string());
    params.LoadFromFile((kLoose / "bin" / "GameParams.xml").string());
    std::vector<std::string> sounds;
    // GetTag(0) below needs a first tag. In that tag each child is named after an event and has
    // the sound's file name as its text, which is why the events are found with FindTag while the
    // files come from Value().
    ASSERT_GT(events.TagCount(), 0);
    for (const auto& event : events.GetTag(0)->Tags()) sounds.push_back(event->Value());
    for (const char* event : {"Click", "PersonCash", "NoItem", "DoorOpen", "VipCommin"})
        EXPECT_NE(events.GetTag(0)->FindTag(event), nullptr) << event;
    // Checks the outer tag before asking for the inner one, so a parameter file without
    // "GamePlayParams" gives null and fails at the assertion instead of crashing.
    const TZelXMLTag* music = params.FindTag("GamePlayParams")
                                  ? params.FindTag("GamePlayParams")->FindTag("MusicInTitle")
                                  : nullptr;
    ASSERT_NE(music, nullptr);
    sounds.push_back(music->Value());
    const auto files = FilesByName(kLooseData);
    // The archive is asked only whether it has the sound, while the decoding uses the loose file.
    // That covers both, because another test holds the two copies to the same bytes.
    for (const std::string& sound : sounds) {
        EXPECT_TRUE(PackedHas(sound)) << sound;
        const auto file = files.find(Lower(sound));
        // Must stop the test and not just report, because the next lines read the path through
        // this iterator.
        ASSERT_NE(file, files.end()) << sound;
        TAudioStream stream;
        EXPECT_TRUE(DecodeAudioFile(file->second.string(), stream)) << sound;
        // A file can decode without an error and still hold no sound, so the sample count is
        // checked as well.
        EXPECT_GT(stream.Samples.size(), 0u) << sound;
    }
}

TEST(ContentInstall, EveryEffectLoadsAndShowsPicturesOfBothInstallations) {
    testing::TCapturedLogIn<TZelUIRuntime> log;
    // The names are gathered as one text with a line ending after each, the form in which
    // LoadEffectsFromFiles is given them. The folder is not searched recursively, so an effect
    // placed in a subfolder would not be loaded here.
    std::string list;
    for (const auto& entry : fs::directory_iterator(kLooseData / "Effects"))
        if (entry.path().extension() == ".xml") list += entry.path().filename().string() + "\r\n";
    TZelSurfaceEngine surfaces;
    surfaces.LoadEffectsFromFiles(list, (kLooseData / "Effects").string());
    // Compared with an empty list instead of testing for emptiness, so a failure prints the
    // messages themselves. The same form is used for the other logs.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    // The title's effects, by the names the game asks for.
    for (const char* name :
         {"efMove.xml", "efCoin.xml", "efTitle_MarwenIdea.xml", "efHint_OnTitle.xml", "efVIPOnCustomer.xml",
          "efVIPStars.xml", "efPRESSOnCustomer.xml", "efPRESSStars.xml", "efCustomerHeart-05.xml",
          "efDissatisfiedCustomer.xml", "efCameraFlash.xml", "efPanelHeart1.xml", "efPanelHeart2.xml",
          "efPanelHeart3.xml", "efPanelHeart4.xml", "efPanelHeart5.xml"}) {
        EXPECT_TRUE(PackedHas(name)) << name;
        // Being in the folder is not enough: the effect must also be found among the loaded ones
        // under its file name, and an index below 0 counts as not found.
        EXPECT_GE(surfaces.GetEffectIndex(name), 0) << name;
    }
    for (const auto& effect : surfaces.Effects)
        for (std::int32_t i = 0; i < effect->GetSystemCount(); ++i) {
            // Goes through each particle system of each effect, not just the named ones above. The
            // resource text is reduced by StripResourceKey first, because the installations are
            // searched by plain file name.
            const std::string picture = StripResourceKey(effect->GetSystem(i)->Resource);
            EXPECT_TRUE(PackedHas(picture)) << effect->EffectName << ": " << picture;
            EXPECT_TRUE(LooseHas(picture)) << effect->EffectName << ": " << picture;
        }
    // The pictures the game puts into the idea bubble.
    for (int piece = 1; piece <= 10; ++piece) {
        const std::string name = "Idia_" + std::to_string(piece) + ".png";
        EXPECT_TRUE(PackedHas(name) && LooseHas(name)) << name;
    }
}

// The interface file loaded as the game loads it, with its log.
class ContentInterface : public ::testing::Test {
protected:
    // Loads the interface afresh for each test, so a test that changes widgets does not affect the
    // next. The messages are copied right after loading; whatever a test body logs later stays in
    // log and does not mix with the loading's own complaints.
    ContentInterface() {
        engine.LoadFromFile(FindLoose("Quenlow.li").string());
        loadErrors = log.Errors();
        loadWarnings = log.Warnings();
    }
    // Clears the engine in the destructor's body, while all members, the log among them, still
    // exist.
    ~ContentInterface() override { engine.Clear(); }

    // Returns an empty path when no file has the name. It lists the data tree again on each call,
    // unlike LooseHas, which keeps its list.
    static fs::path FindLoose(const std::string& Name) {
        const auto files = FilesByName(kLooseData);
        const auto it = files.find(Lower(Name));
        return it == files.end() ? fs::path() : it->second;
    }
    bool Has(const std::string& Name) { return engine.GetObjectByName(Name) != nullptr; }
    // An unknown widget yields a text such as "(no WTitle)" instead of a crash, so the failed
    // comparison itself tells which widget is missing.
    std::string Prop(const std::string& Name, const std::string& Property) {
        const TZelObject* object = engine.GetObjectByName(Name);
        return object ? object->GetPropValue(Property).ToText() : "(no " + Name + ")";
    }

    testing::TCapturedLogIn<TZelUIRuntime> log;
    // Stands below log on purpose of order: members are built from top to bottom and destroyed in
    // reverse, so the log is there before the engine and goes after it.
    TZelInterfaceEngine engine;
    std::vector<std::string> loadErrors, loadWarnings;
};

TEST_F(ContentInterface, LoadsWholeWithoutAComplaint) {
    // Uses the copies taken in the fixture's constructor, so these are the messages of the loading
    // alone. Warnings count as failures too.
    EXPECT_EQ(loadErrors, std::vector<std::string>{});
    EXPECT_EQ(loadWarnings, std::vector<std::string>{});
    // The file's last widget: a pass that ended early would not have reached it.
    EXPECT_TRUE(Has("WResource_LDialogEnd_Marwen3"));
}

TEST_F(ContentInterface, HoldsTheWindowsAndWidgetsTheGameReachesByName) {
    for (const char* name : {"WTitle",
                             "WTitle_BPlay",
                             "WTitle_BChangePlayer",
                             "WTitle_BOptions",
                             "WTitle_BHighScores",
                             "WTitle_BQuit",
                             "WTitle_BUltimate",
                             "WTitle_BPlayMovie",
                             "WTitle_BStatistics",
                             "WTitle_LZamok",
                             "WTitle_LChain1",
                             "WTitle_LChain2",
                             "WTitle_LLockOnUltimate",
                             "WTitle_LPlayerName",
                             "WTitle_LDialog1",
                             "WTitle_LDialog1Arrow",
                             "WContinue",
                             "WContinue_LLevelCount",
                             "WContinue_LMoneyCount",
                             "WContinue_GMiniGames",
                             "WPlayNewGame",
                             "WOnceMorePlay",
                             "WOptions",
                             "WOptions_SMusicVolume",
                             "WOptions_SSoundVolume",
                             "WOptions_CBFullScreen",
                             "WOptions_CB32bitColor",
                             "WOptions_CBHintsOff",
                             "WLanguage_RBENU",
                             "WLanguage_RBDEU",
                             "WLoading",
                             "WLoading_LPLoading",
                             "WLoading_PBLoading",
                             "WLoading_Label1",
                             "WResource_LOpeningBoutique",
                             "WResource_LStockingShelves",
                             "WYourName",
                             "WYourName_EYourName",
                             "WChangePlayer",
                             "WChangePlayer_GPlayers",
                             "WChangePlayer_LLevelCount",
                             "WChangePlayer_LMoneyCount",
                             "WNewPlayer",
                             "WNewPlayer_ENewPlayer",
                             "WNameExist",
                             "WRenamePlayer",
                             "WRenamePlayer_EPlayerName",
                             "WDelete"})
        EXPECT_TRUE(Has(name)) << name;
    // The hints check box is shown checked and cannot be changed.
    EXPECT_TRUE(SameText(Prop("WOptions_CBHintsOff", "Enabled"), "False"));
    // Both values are compared without regard to case, so "true" and "True" are equally good.
    EXPECT_TRUE(SameText(Prop("WOptions_CBHintsOff", "Checked"), "True"));
}

// The episodes give every zone a price entry's caption, the first entry's when it is not for sale.
TEST_F(ContentInterface, HoldsTheCaptionOfEveryZonePrice) {
    TZelParser prices;
    prices.LoadFromFile((kLooseData / "XMLS" / "ZonesPrices.xml").string());
    ASSERT_NE(prices.FirstElement(), nullptr);
    // With no price entries the loop would check nothing and the test would pass, so at least one
    // is required.
    ASSERT_GT(prices.FirstElement()->TagCount(), 0);
    for (const auto& price : prices.FirstElement()->Tags()) {
        const TZelParserAttribute* caption = price->FindAttribute("ShopCaption");
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(Has(caption->Value())) << caption->Value();
    }
}

// Script pieces "Command Arg=&quot;Value&quot;;" of every event property, as (command, value).
std::vector<std::pair<std::string, std::string>> ScriptCommands(const fs::path& File) {
    // Returns the commands in file order, and an empty list when the root tag is missing. A
    // command repeated by several widgets appears once for each use.
    TZelParser doc;
    doc.LoadFromFile(File.string());
    std::vector<std::pair<std::string, std::string>> commands;
    const TZelXMLTag* root = doc.FindTag("ZelInterface");
    if (!root) return commands;
    for (const auto& o : root->Tags())
        for (const auto& p : o->Tags()) {
            // The property's name is in its "n" attribute. Asking rfind to look at position 0
            // alone makes it a prefix test, so "OnMouseUp" is taken and "Caption" is not.
            const TZelParserAttribute* n = p->FindAttribute("n");
            if (!n || n->Value().rfind("On", 0) != 0) continue;
            std::istringstream pieces(p->Value());
            // The semicolon ends a piece, so "A;B;" gives two pieces and no empty third one. A
            // blank straight after a semicolon would become the start of the next piece and leave
            // its command empty, so the scripts must not put one there.
            for (std::string piece; std::getline(pieces, piece, ';');) {
                const auto blank = piece.find(' ');
                // For the piece ShowModal Arg="WOptions" the blank gives the command "ShowModal"
                // and the outermost quotes give the value "WOptions". Without quotes both searches
                // return npos, open < close is false and the value is empty; a piece without a
                // blank is the command as a whole.
                const auto open = piece.find('"'), close = piece.rfind('"');
                commands.emplace_back(piece.substr(0, blank), open < close
                                                                  ? piece.substr(open + 1, close - open - 1)
                                                                  : std::string());
            }
        }
    return commands;
}

TEST_F(ContentInterface, ScriptsShowOnlyItsWindowsAndCallTheProfileHandlers) {
    // Collects the handlers that the scripts call. Being a set, it holds a handler shared by
    // several widgets once, which is why the counts below are compared with 1.
    std::set<std::string> methods;
    for (const auto& [command, value] : ScriptCommands(FindLoose("Quenlow.li"))) {
        if (command == "ShowModal" || command == "HideModal") {
            // A command may come without a window name, and that is accepted. A name that is given
            // must belong to a widget of the loaded interface.
            EXPECT_TRUE(value.empty() || Has(value)) << command << " " << value;
        } else {
            // Any command other than the two window commands and ExecMethod fails here, so a new
            // script command has to be added to this test as well.
            EXPECT_EQ(command, "ExecMethod");
            methods.insert(value);
        }
    }
    // These handlers are a minimum: each must be called by some script, but scripts may call
    // others without failing the test.
    for (const char* handler : {"WTitle_BChangePlayer_MouseUp",
                                "WChangePlayer_GPlayers_MouseDown",
                                "WChangePlayer_GPlayers_DblClick",
                                "WChangePlayer_BDone_MouseUp",
                                "WChangePlayer_BCancel_MouseUp",
                                "WChangePlayer_BNew_MouseUp",
                                "WChangePlayer_BRename_MouseUp",
                                "WChangePlayer_BDelete_MouseUp",
                                "WYourName_BOk_MouseUp",
                                "WNewPlayer_BOk_MouseUp",
                                "WNameExist_BOk_MouseUp",
                                "WRenamePlayer_BOk_MouseUp",
                                "WDelete_BOk_MouseUp",
                                "WTitle_BOptions_MouseUp",
                                "WOptions_BOk_MouseUp",
                                "WOptions_BCancel_MouseUp",
                                "WOptions_CBFullScreen_MouseUp",
                                "WOptions_CB32bitColor_MouseUp",
                                "WOptions_CBHintsOff_MouseUp",
                                "WOptions_SMusicVolume_Change",
                                "WOptions_SSoundVolume_Change",
                                "WTitle_BPlay_MouseUp",
                                "WTitle_BQuit_MouseUp"})
        EXPECT_EQ(methods.count(handler), 1u) << handler;
}

TEST_F(ContentInterface, EveryPictureAndFontItNamesIsInBothInstallations) {
    // The list starts with what the loaded widgets name and then grows by the fonts' pictures and
    // the names used from code, so one loop at the end checks them all. A name that occurs twice
    // is just checked twice.
    std::vector<std::string> pictures = Lines(engine.GetPicturesList());
    const std::vector<std::string> fonts = Lines(engine.GetFontsList());
    ASSERT_FALSE(pictures.empty());
    // The comparison covers order and number too, so a widget that takes up a further font fails
    // here until the font is added to the list.
    EXPECT_EQ(fonts, (std::vector<std::string>{"AvantGarde_18", "AvantGarde_20", "AvantGarde_29"}));
    for (const std::string& font : fonts) {
        ASSERT_TRUE(PackedHas(font + ".xml")) << font;
        ASSERT_TRUE(LooseHas(font + ".xml")) << font;
        // A font is named without an extension; its description is the .xml of that name, and the
        // description names the picture with the letters. Both files are needed, so the picture
        // joins the list.
        TZelParser description;
        description.LoadFromFile(FindLoose(font + ".xml").string());
        const TZelXMLTag* tag = description.FindTag("ZelFont");
        ASSERT_NE(tag, nullptr) << font;
        pictures.push_back(tag->FindAttribute("Picture")->Value());
    }
    // The pictures start-up and loading load by name.
    for (const char* name :
         {"MessageWindow.png",  "LongButton.png",    "LongButtonOn.png",  "LongButtonDown.png",
          "Button.png",         "ButtonOn.png",      "ButtonDown.png",    "AvantGarde_29.png",
          "AvantGarde_20.png",  "AvantGarde_18.png", "LoadingScreen.jpg", "Cursor.png",
          "CursorClick.png",    "CursorDrag.png",    "CursorMove.png",    "LoadingLine.jpg",
          "LoadingBar.png",     "ProgresBar.png",    "TitleCaption.png",  "Title.jpg",
          "W_LT.png",           "W_LD.png",          "W_RT.png",          "W_RD.png",
          "W_TL.png",           "W_DL.png",          "W_TR.png",          "W_DR.png",
          "Pers_shadow.png",    "MusicPattern.xml",  "Sounds.xml",        "efMove.xml",
          "PlayersTemplate.xml"})
        pictures.push_back(name);
    // The stripe of the high-score rows, named by the rows alone.
    pictures.push_back("GridTextPadLong.png");
    for (const std::string& picture : pictures) {
        // The profile helper's template comes with its own branch.
        if (picture == "PlayersTemplate.xml" && !LooseHas(picture)) continue;
        EXPECT_TRUE(PackedHas(picture)) << picture;
        EXPECT_TRUE(LooseHas(picture)) << picture;
    }
}

// The labels' own font, which the link buttons' captions use: in both installations, with ASCII,
// Latin-1 and Cyrillic letters.
TEST_F(ContentInterface, TheLabelsFontIsInBothInstallationsWithLatinAndCyrillicLetters) {
    for (const char* file : {"ZelUnicode.xml", "ZelUnicode.png"}) {
        EXPECT_TRUE(PackedHas(file)) << file;
        EXPECT_TRUE(LooseHas(file)) << file;
    }
    TZelParser description;
    description.LoadFromFile(FindLoose("ZelUnicode.xml").string());
    const TZelXMLTag* tag = description.FindTag("ZelFont");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->FindAttribute("Picture")->Value(), "ZelUnicode.png");
    std::set<int> codes;
    // The attribute is one list of numbers parted by commas. A set is enough, as the test asks
    // only whether a code occurs and not where.
    std::istringstream metrics(tag->FindAttribute("Metrics")->Value());
    for (std::string piece; std::getline(metrics, piece, ',');) codes.insert(StrToIntVal(piece));
    // "A", "z", "é", "ÿ", and the Cyrillic "А", "Ж", "я" and "ё".
    for (const int code : {65, 122, 0xE9, 0xFF, 0x410, 0x416, 0x44F, 0x451})
        EXPECT_EQ(codes.count(code), 1u) << code;
}

TEST_F(ContentInterface, TheCursorsAreSmallPicturesWithAlpha) {
    for (const char* name : {"Cursor.png", "CursorClick.png", "CursorDrag.png", "CursorMove.png"}) {
        // Has to live as long as the decoding runs, because the decoder is handed a view of these
        // bytes and not a copy.
        const std::string bytes = ReadBytes(FindLoose(name));
        TPngPicture picture;
        ASSERT_TRUE(DecodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, picture))
            << name;
        EXPECT_EQ(picture.Width, 32) << name;
        EXPECT_EQ(picture.Height, 32) << name;
        // In the PNG standard colour type 6 is true colour with an alpha channel.
        EXPECT_EQ(picture.ColorType, 6) << name;
        // Transparent away from the pointer: the lower left corner is clear.
        EXPECT_EQ(picture.Alpha[31 * 32], 0) << name;
    }
}

TEST_F(ContentInterface, TheGermanFileReplacesCaptionsAndAPictureOfItsFolder) {
    for (const fs::path& install : {kPacked, kLoose}) {
        // The overlay of each installation is checked from its own bin/ folder, while the widgets
        // are those of the one interface loaded by the fixture.
        const fs::path lng = install / "bin" / "lng";
        TZelParser overlay;
        overlay.LoadFromFile((lng / "DEU_10.lng").string());
        // Every widget the file names exists.
        for (const char* block : {"ZelModificator", "ZelInterface"}) {
            // The overlay has two blocks: "ZelModificator" carries the captions and "ZelInterface"
            // the pictures. Both use the layout of the interface file, objects with properties
            // inside.
            const TZelXMLTag* root = overlay.FindTag(block);
            ASSERT_NE(root, nullptr) << block;
            for (const auto& o : root->Tags()) {
                ASSERT_GT(o->TagCount(), 0);
                // The first property of each object must be its name. The checks here read the
                // widget's name from that place alone, so the order inside an object matters.
                EXPECT_EQ(o->GetTag(0)->FindAttribute("n")->Value(), "Name");
                EXPECT_TRUE(Has(o->GetTag(0)->Value())) << o->GetTag(0)->Value();
            }
        }
        // The pictures it replaces lie in its own folder.
        const TZelXMLTag* pictures = overlay.FindTag("ZelInterface");
        // With no objects in the block, the picture check would pass without looking at one file.
        ASSERT_GT(pictures->TagCount(), 0);
        for (const auto& o : pictures->Tags())
            for (const auto& p : o->Tags()) {
                if (p->FindAttribute("n")->Value() == "Picture") {
                    EXPECT_TRUE(fs::is_regular_file(lng / p->Value())) << p->Value();
                }
            }
    }
    // The overlay changes the widgets in the engine, so the order matters: load, compare the
    // German values, restore, compare the English ones. Swapping the last two steps would read the
    // overlay's values again.
    engine.LoadModificator((kLoose / "bin" / "lng" / "DEU_10.lng").string());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    EXPECT_EQ(Prop("WTitle_BPlay", "Caption"), "Spielen");
    EXPECT_EQ(Prop("WTitle_LCaption", "Picture"), "TitleCaption_deu.png");
    // Back to English: every property the overlay touched returns to the interface file's value.
    engine.RestoreModProps();
    // The same two properties as above, a caption and a picture, one from each block of the
    // overlay. Checking both shows that the restoring covers both blocks.
    EXPECT_EQ(Prop("WTitle_BPlay", "Caption"), "Play");
    EXPECT_EQ(Prop("WTitle_LCaption", "Picture"), "TitleCaption.png");
}

TEST_F(ContentInterface, TheGermanFileGivesEveryWordedCaptionItsOwn) {
    // Worded captions of the interface file: empty ones, numbers and the languages' own names stay.
    std::set<std::string> worded;
    TZelParser doc;
    doc.LoadFromFile(FindLoose("Quenlow.li").string());
    for (const auto& o : doc.FindTag("ZelInterface")->Tags()) {
        // Name and caption are collected first and judged after the loop, so the test does not
        // depend on which of the two properties comes first.
        std::string name, caption;
        for (const auto& p : o->Tags()) {
            const TZelParserAttribute* n = p->FindAttribute("n");
            if (n && n->Value() == "Name") name = p->Value();
            if (n && n->Value() == "Caption") caption = p->Value();
        }
        // True when no character lies outside digits and the minus sign. That holds for "10" and
        // "-5" and also for an empty text, so widgets without a caption drop out by the same test.
        // "Play" fails at its first letter and counts as worded.
        const bool number = caption.find_first_not_of("0123456789-") == std::string::npos;
        if (!number && name.rfind("WLanguage_RB", 0) != 0) worded.insert(name);
    }
    ASSERT_FALSE(worded.empty());
    std::set<std::string> translated;
    TZelParser overlay;
    overlay.LoadFromFile((kLoose / "bin" / "lng" / "DEU_10.lng").string());
    for (const auto& o : overlay.FindTag("ZelModificator")->Tags()) {
        std::string name;
        bool caption = false;
        for (const auto& p : o->Tags()) {
            const std::string& n = p->FindAttribute("n")->Value();
            if (n == "Name") name = p->Value();
            // Once set, the flag stays set for the rest of the object, whatever properties follow
            // the caption.
            caption = caption || n == "Caption";
        }
        if (caption) translated.insert(name);
    }
    // Equality works in both directions: a worded caption without a German one fails, and so does
    // a German caption for a widget that has no words to translate.
    EXPECT_EQ(translated, worded);
}

// The episode files as the build installs them, parsed whole.
class ContentEpisodes : public ::testing::Test {
protected:
    // Calls Check with each episode file's name and root; a file that is not one whole document
    // fails the test.
    static void ForEachScene(const std::function<void(const std::string&, const TZelXMLTag&)>& Check) {
        // Each document lives for one round of the loop, so Check must not keep the root or any
        // tag of it. An ASSERT that fails inside Check returns from Check alone, and the remaining
        // episodes are still examined.
        for (const std::string scene : {"Scene1.xml", "Scene2.xml", "Scene4.xml"}) {
            TZelParser doc;
            doc.LoadFromFile((kLooseData / "XMLS_Levels" / scene).string());
            if (!doc.LoadedWhole() || !doc.FirstElement()) {
                // Reports the broken file and goes on to the next, so one bad episode does not
                // hide faults in the others.
                ADD_FAILURE() << scene << " is not one whole document";
                continue;
            }
            // Adds the episode's name to any failure raised inside Check, including checks that do
            // not print it themselves.
            SCOPED_TRACE(scene);
            Check(scene, *doc.FirstElement());
        }
    }
    static std::string Attr(const TZelXMLTag& Tag, std::string_view Name) {
        // A missing attribute and an empty one both give an empty text. Callers that require the
        // attribute must therefore test for emptiness, as the picture test does.
        const TZelParserAttribute* a = Tag.FindAttribute(Name);
        return a ? a->Value() : std::string();
    }
    // Accepts null, so the result of FindTag can be passed on without a check; a missing tag reads
    // as empty text.
    static std::string Text(const TZelXMLTag* Tag) { return Tag ? Tag->Value() : std::string(); }

    testing::TCapturedLogIn<TZelUIRuntime> log;
};

TEST_F(ContentEpisodes, BothInstallationsHoldTheEpisodesAndTheBoutiquesWishes) {
    for (const char* name : {"Scene1.xml", "Scene2.xml", "Scene4.xml", "Zones.xml"}) {
        EXPECT_TRUE(PackedHas(name)) << name;
        EXPECT_TRUE(LooseHas(name)) << name;
    }
    EXPECT_TRUE(fs::is_regular_file(kLooseData / "XMLS_Levels" / "Scene2.xml"));
}

TEST_F(ContentEpisodes, EveryPictureAndEffectTheyNameIsInBothInstallations) {
    ForEachScene([&](const std::string& scene, const TZelXMLTag& root) {
        // Starts with the three names in the root tag. All names go into one list, music and
        // effects as well, because the check at the end is the same for each kind of file.
        std::vector<std::string> pictures{Attr(root, "BackPicture"), Attr(root, "DoorL"),
                                          Attr(root, "DoorR")};
        // The door opens as four frames in the first two boutiques; the fourth's by its wings.
        const std::string shop = "Shop" + scene.substr(5, 1);
        // The digit is the sixth character of the file's name, so "Scene2.xml" gives "Shop2" and
        // the frames "Shop2_D1.png" to "Shop2_D4.png".
        if (scene != "Scene4.xml")
            for (int frame = 1; frame <= 4; ++frame)
                pictures.push_back(shop + "_D" + std::to_string(frame) + ".png");
        ASSERT_NE(root.FindTag("Zones"), nullptr) << scene;
        // Takes each attribute whose name starts with "Picture" unless it also contains "Pos". A
        // name such as "Picture2" is thus read as a file name, while "PicturePos" is passed over.
        for (const auto& zone : root.FindTag("Zones")->Tags())
            for (const auto& attribute : zone->Attributes())
                if (attribute->Name().rfind("Picture", 0) == 0 &&
                    attribute->Name().find("Pos") == std::string::npos)
                    pictures.push_back(attribute->Value());
        // The lines below use these tags without checking for null, so a missing one has to end
        // this episode's check here.
        for (const char* tag : {"Pictures", "Vitrine"})
            ASSERT_NE(root.FindTag(tag), nullptr) << scene << " " << tag;
        for (const auto& picture : root.FindTag("Pictures")->Tags())
            pictures.push_back(Attr(*picture, "FileName"));
        pictures.push_back(Attr(*root.FindTag("Vitrine"), "Picture"));
        for (const auto& item : root.FindTag("Vitrine")->FindTag("Upgrades")->Tags())
            pictures.push_back(Attr(*item, "Picture"));
        ASSERT_NE(root.FindTag("Effects"), nullptr) << scene;
        for (const auto& effect : root.FindTag("Effects")->Tags())
            pictures.push_back(Attr(*effect, "FileName"));
        ASSERT_NE(root.FindTag("Levels"), nullptr) << scene;
        for (const auto& day : root.FindTag("Levels")->Tags()) pictures.push_back(Attr(*day, "Music"));
        for (const std::string& picture : pictures) {
            // Catches attributes that are missing, since Attr turns those into empty text. Each
            // name gathered above is thereby required and not optional.
            EXPECT_FALSE(picture.empty()) << scene;
            EXPECT_TRUE(PackedHas(picture)) << scene << ": " << picture;
            EXPECT_TRUE(LooseHas(picture)) << scene << ": " << picture;
        }
    });
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(ContentEpisodes, GraphsJoinOnlyTheirOwnNodesAndZonesStandOnThem) {
    ForEachScene([&](const std::string& scene, const TZelXMLTag& root) {
        const TZelXMLTag* graph = root.FindTag("Graph");
        ASSERT_NE(graph, nullptr) << scene;
        // Filled while the four graphs are checked and read afterwards, when zones and levels
        // refer to nodes by number. The graphs must therefore come first.
        std::map<std::string, std::size_t> nodes;
        for (const char* name : {"Rell", "Sofit", "Out", "In"}) {
            const TPoints points = StrToPoints(Text(graph->FindTag(std::string(name) + "Points")));
            // The edges are written like points, but X and Y are the numbers of the two nodes they
            // join, counted from 0.
            const TPoints lines = StrToPoints(Text(graph->FindTag(std::string(name) + "Lines")));
            ASSERT_FALSE(points.empty()) << scene << " " << name;
            EXPECT_LE(points.size(), 25u) << scene << " " << name;
            const auto n = static_cast<std::int32_t>(points.size());
            for (const TPoint& line : lines) {
                // Stops this episode's check, because X and Y are used as indexes into reached
                // further down. With 5 nodes the valid numbers are 0 to 4.
                ASSERT_TRUE(line.X >= 0 && line.X < n && line.Y >= 0 && line.Y < n) << scene << " " << name;
                EXPECT_NE(line.X, line.Y) << scene << " " << name;
            }
            // Every node is reached from node 0; a connected graph's edges beyond n - 1 each close
            // a cycle, and there are at most two.
            std::vector<bool> reached(points.size());
            reached[0] = true;
            // Spreads from node 0 until a pass adds nothing. With the edges (1,2) and (0,1), the
            // first pass passes over (1,2), as neither end is reached yet, and marks node 1; the
            // second marks node 2; the third changes nothing and ends the loop. The order of the
            // edges thus does not matter.
            for (bool grew = true; grew;) {
                grew = false;
                for (const TPoint& line : lines)
                    if (reached[line.X] != reached[line.Y]) reached[line.X] = reached[line.Y] = grew = true;
            }
            EXPECT_EQ(std::count(reached.begin(), reached.end(), false), 0) << scene << " " << name;
            // For 5 connected nodes, 4 edges make a tree, and each further edge closes a cycle, so
            // up to 6 are allowed.
            EXPECT_LE(lines.size(), points.size() + 1) << scene << " " << name;
            nodes[name] = points.size();
        }
        std::set<std::string> ids;
        for (const auto& zone : root.FindTag("Zones")->Tags()) {
            const std::string id = Attr(*zone, "ID"), type = Attr(*zone, "Type");
            // insert tells through second whether the id was new, so a repeated id is reported at
            // its second zone. The set is needed again below for the levels.
            EXPECT_TRUE(ids.insert(id).second) << scene << ": zone " << id << " twice";
            // A zone may have no type. A type that is given must be one that ZoneTypeFromText
            // knows, as ztNone is the answer for the rest.
            if (!type.empty()) {
                EXPECT_NE(ZoneTypeFromText(std::string_view(type)), ztNone) << scene << ": " << type;
            }
            // The street's zones stand on the street, the others in the shop.
            const bool street = type == "OutSide" || type == "OutSideIn";
            for (const char* node :
                 {"PosPers", "PosPersIn", "PosPers2", "PosPersIn2", "PosRell", "PosRellIn"}) {
                const std::string text = Attr(*zone, node);
                // Each of these positions is optional, and the conversion below would throw on an
                // empty text.
                if (text.empty()) continue;
                // The two "PosRell" attributes count nodes of the "Rell" graph whatever the zone's
                // type. The others belong to "Out" for a street zone and to "In" for the rest, so
                // the same number can be valid in one zone and out of range in another.
                const std::size_t count = nodes[std::string_view(node).starts_with("PosRell") ? "Rell"
                                                : street                                      ? "Out"
                                                                                              : "In"];
                EXPECT_LT(std::stoul(text), count) << scene << ": zone " << id << " " << node;
            }
        }
        const TZelXMLTag* levels = root.FindTag("Levels");
        ASSERT_NE(levels, nullptr) << scene;
        // Although their names end in "Pos", both attributes hold the id of a zone and not a
        // node's number, so they are looked up among the ids.
        for (const char* home : {"StartRellPos", "CharLadyPos"})
            EXPECT_EQ(ids.count(Attr(*levels, home)), 1u) << scene << " " << home;
        // The ids are turned into numbers and back into text to match the set, so a zone's id has
        // to be written plainly, "7" and not "07".
        for (const std::int32_t id : StrToIntegers(Attr(*levels, "StartZones")))
            EXPECT_EQ(ids.count(std::to_string(id)), 1u) << scene << ": start zone " << id;
        // The cast turns a negative number into a very large one, so this single comparison
        // rejects both ends of the range.
        for (const std::int32_t node : StrToIntegers(Attr(*levels, "SofitPoints")))
            EXPECT_LT(static_cast<std::size_t>(node), nodes["Sofit"]) << scene;
    });
}

TEST_F(ContentEpisodes, TheLevelsNameCustomerTypesOfTheTypesFile) {
    TZelParser types;
    types.LoadFromFile((kLooseData / "XMLS" / "Pers.xml").string());
    std::set<std::string> known;
    for (const auto& type : types.FirstElement()->Tags()) known.insert(Attr(*type, "ID"));
    ForEachScene([&](const std::string& scene, const TZelXMLTag& root) {
        for (const auto& level : root.FindTag("Levels")->Tags()) {
            // Gathers the types from the level's own four lists and from the "Persons" list of its
            // "Params" tag, so one loop can check them all.
            std::vector<std::string> named;
            for (const char* list : {"Vip", "Press", "Para", "NewPers"})
                for (const std::string& id : SplitString(Attr(*level, list), ';', false)) named.push_back(id);
            ASSERT_NE(level->FindTag("Params"), nullptr) << scene;
            for (const std::string& id : SplitString(Attr(*level->FindTag("Params"), "Persons"), ';', false))
                named.push_back(id);
            for (const std::string& id : named) {
                // A missing list or a separator at the end can leave an empty piece, which names
                // no type.
                if (id.empty()) continue;
                EXPECT_EQ(known.count(id), 1u) << scene << ": " << id;
            }
        }
    });
}

TEST_F(ContentEpisodes, EachBoutiqueHasThreeKnownWishes) {
    TZelParser doc;
    doc.LoadFromFile((kLooseData / "XMLS" / "Zones.xml").string());
    ASSERT_TRUE(doc.LoadedWhole());
    ASSERT_NE(doc.FirstElement(), nullptr);
    std::vector<std::vector<tZoneTypes>> shops;
    for (const auto& shop : doc.FirstElement()->Tags()) {
        // Adds the row before its zones are read, so a boutique without zones still takes its
        // place and the later ones keep their positions.
        shops.emplace_back();
        for (const auto& zone : shop->Tags()) {
            // The texts carry the prefix of the kinds' names: "ztBag" is the bags station.
            const std::string text = Attr(*zone, "ZType");
            // Must hold before the next line cuts off two characters: on another text the cut
            // would remove part of the name, or throw if the text were shorter than that.
            ASSERT_EQ(text.rfind("zt", 0), 0u) << text;
            shops.back().push_back(ZoneTypeFromText(std::string_view(text).substr(2)));
        }
    }
    // The third boutique's kinds come with its episode.
    const std::vector<std::vector<tZoneTypes>> expected{
        {ztKabinka, ztHat, ztFootWears}, {ztKabinka, ztGlass, ztFootWears}, {}, {ztGlove, ztBiju, ztBags}};
    // Compares the number of boutiques, their order and the order of wishes within each, so
    // reordering the zones in the file fails the test too.
    EXPECT_EQ(shops, expected);
}

// Every file below Root by its path relative to Root, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& Root) {
    // Paths relative to Root make trees in different places comparable. The map sorts them, so the
    // order in which the file system lists files has no effect.
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(Root))
        if (entry.is_regular_file())
            tree[fs::relative(entry.path(), Root).string()] = ReadBytes(entry.path());
    return tree;
}

TEST(ContentGenerator, TwoRunsGiveTheSameBytes) {
    testing::TempFolder folder;
    // Two separate output folders under one temporary folder: a second run into the first folder
    // could not show a difference, as it would write over what it is to be compared with.
    const fs::path first = folder.Dir() / "first", second = folder.Dir() / "second";
    for (const fs::path& out : {first, second}) {
        const std::string command = std::string(ZEL_CONTENTGEN_PATH) + " game '" + out.string() + "' '" +
                                    ZEL_CONTENT_FACE_DIR + "' '" + ZEL_CONTENT_SOURCE_DIR + "/game/Data'";
        // A failed run ends the test, as comparing two incomplete trees could succeed and prove
        // nothing.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const auto a = Tree(first), b = Tree(second);
    ASSERT_FALSE(a.empty());
    // Equal sizes together with the loop, which finds each path of the first tree in the second,
    // mean that both runs wrote the same set of files.
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [path, bytes] : a) {
        const auto other = b.find(path);
        ASSERT_NE(other, b.end()) << path;
        // Compared inside EXPECT_TRUE so that a difference prints the path and not the whole
        // content of two binary files.
        EXPECT_TRUE(bytes == other->second) << path << " differs between two runs";
    }
    // What the build installed is that same output.
    EXPECT_EQ(ReadBytes(first / "Data" / "Pictures" / "Title" / "Title.jpg"),
              ReadBytes(kLooseData / "Pictures" / "Title" / "Title.jpg"));
    // One JPEG and one PNG stand for the rest here; the uniform check of the whole output is the
    // comparison of the two runs above.
    EXPECT_EQ(ReadBytes(first / "Data" / "Pictures" / "Persons" / "Marwen_R1.png"),
              ReadBytes(kLooseData / "Pictures" / "Persons" / "Marwen_R1.png"));
}

TEST(ContentGenerator, ThePicturesDecodeAtTheirSizes) {
    // The expected sizes are width, then height. The last entry follows from the two wings: twice
    // the wider one, 2 * 44 = 88, by the taller one, 100.
    const std::map<std::string, std::pair<int, int>> sizes{
        {"Title.jpg", {800, 600}},
        {"LoadingScreen.jpg", {800, 600}},
        {"LoadingLine.jpg", {440, 170}},
        {"LoadingBar.png", {394, 24}},
        {"ProgresBar.png", {24, 20}},
        {"MessageWindow.png", {420, 240}},
        {"LongButton.png", {240, 44}},
        {"Button.png", {160, 40}},
        {"CheckBox.png", {24, 24}},
        // The second boutique: its door wings differ in both sides, the door taking 44 x 100.
        {"Shop2.jpg", {800, 600}},
        {"Shop2_DoorL.png", {40, 100}},
        {"Shop2_DoorR.png", {44, 96}},
        {"Shop2_Foot.png", {100, 80}},
        {"Shop2_Booth2.png", {110, 150}},
        {"Shop2_D1.png", {88, 100}}};
    const auto files = FilesByName(kLooseData);
    for (const auto& [name, size] : sizes) {
        const auto file = files.find(Lower(name));
        ASSERT_NE(file, files.end()) << name;
        const std::string bytes = ReadBytes(file->second);
        // A view of bytes without a copy; the string above must stay unchanged until the decoding
        // is done.
        const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                 bytes.size());
        TRgbPicture picture;
        TPngPicture png;
        // The extension picks the decoder. A PNG is decoded into its own type and then assigned to
        // picture, so the size checks below serve both formats.
        const bool decoded = name.ends_with(".jpg") ? DecodeJpeg(data, picture) : DecodePng(data, png);
        if (!name.ends_with(".jpg")) picture = png;
        ASSERT_TRUE(decoded) << name;
        EXPECT_EQ(picture.Width, size.first) << name;
        EXPECT_EQ(picture.Height, size.second) << name;
    }
}

}  // namespace
}  // namespace zel

#endif
