// Pictures become named surfaces, loaded once from the archive or from the loose data tree; the
// loose tree is searched and listed; the language files of the language code are applied with
// their picture replacements; and the developer dumps of the loaded surfaces and sounds.
#include "game/shell/ZelResources.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "core/FileFolder.h"
#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "core/ZelSound.h"
#include "game/shell/ZelGameEngine.h"
#include "game/shell/ZelLooseIndex.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"
#include "render/ZelFontEngine.h"
#include "render/ZelPictures.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelInterfaceEngine.h"

namespace zel {

// The name must end in the letters "lng", begin with the three-letter code and not contain
// "levels" in any letter case. With the code "ENU", "ENU_menu.LNG" is taken and "ENU_Levels.lng"
// is refused. A code that is not three characters long matches no file.
bool IsLanguageFileOf(std::string_view FileName, std::string_view Code) {
    const std::string lower = AsciiLowerCase(FileName);
    if (lower.size() < 3 || lower.compare(lower.size() - 3, 3, "lng") != 0) return false;
    if (!SameText(FileName.substr(0, 3), Code)) return false;
    return lower.find("levels") == std::string::npos;
}

std::string GroupedDigits(std::int64_t Value) {
    // The sign is dropped by subtracting in unsigned arithmetic, because negating the lowest
    // 64-bit value as a signed number would overflow.
    const std::string digits =
        UIntToStr(Value < 0 ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value));
    std::string out = Value < 0 ? "-" : "";
    // The digits left over from whole groups of three go first. 1234567 has seven digits, so head
    // is 1: "1" is written, then " 234" and " 567", giving "1 234 567".
    const std::size_t head = digits.size() % 3;
    out += digits.substr(0, head);
    for (std::size_t at = head; at < digits.size(); at += 3) out += " " + digits.substr(at, 3);
    return out;
}

namespace {

// Text padded with blanks to Width characters, on the left (right-aligned) or on the right;
// longer texts are not cut.
std::string PadLeft(const std::string& Text, std::size_t Width) {
    // The length is tested before the subtraction because sizes are unsigned: a text longer than
    // Width would wrap to a huge blank count.
    return Text.size() >= Width ? Text : std::string(Width - Text.size(), ' ') + Text;
}
std::string PadRight(const std::string& Text, std::size_t Width) {
    return Text.size() >= Width ? Text : Text + std::string(Width - Text.size(), ' ');
}

// A developer dump: a heading and an empty line, one numbered row per item with its size, a rule,
// and the total of the sizes after " Total" padded to TotalAt characters.
class TDump {
public:
    TDump(std::string Heading, std::size_t TotalAt) : heading_(std::move(Heading)), totalAt_(TotalAt) {}

    // The 1-based number in three characters, Before, the grouped size in ten, After.
    void Row(const std::string& Before, std::int64_t Size, const std::string& After) {
        // Rows are only gathered in memory here and the sum is kept as they arrive, so every row
        // must be added before Write. The counter is raised before it is printed, so the first row
        // is numbered "  1".
        total_ += Size;
        rows_ += PadLeft(IntToStr(++count_), 3) + Before + PadLeft(GroupedDigits(Size), 10) + After + "\r\n";
    }
    // Replaces the file whole; a failure is logged.
    void Write(const std::string& Path) const {
        Guarded(
            [&] {
                AtomicWriteFile(Path, heading_ + "\r\n\r\n" + rows_ + std::string(98, '-') + " \r\n" +
                                          PadRight(" Total", totalAt_) + PadRight(GroupedDigits(total_), 10) +
                                          "\r\n");
            },
            [] { return std::string("TZelGameEngine.WriteInfoCurrentSurfacesInLog"); });
    }

private:
    std::string heading_;
    // The width to which " Total" is padded, given by each dump for its own column layout.
    std::size_t totalAt_;
    std::string rows_;
    int count_ = 0;
    std::int64_t total_ = 0;
};

// The folder as it is on disk, native and ending in "/"; empty when there is none.
std::string ExistingFolder(const std::string& Folder) {
    // The lookup ignores letter case, so the result can be spelled differently from Folder.
    // Callers use the result for joining paths and must not compare it with the text they passed
    // in.
    std::string found = ResolveCaseInsensitive(WinPathToNative(Folder));
    if (found.empty() || !DirectoryExists(found)) return {};
    // The search and listing helpers join folder and entry name directly, so the closing "/" is a
    // condition they depend on.
    if (found.back() != '/') found += '/';
    return found;
}

// Searches depth first: the file directly in this folder wins over one deeper down, and subfolders
// are tried in listing order until the first hit. Folder must end in "/". FileName may carry a
// folder part, since it is simply joined to each folder visited. Path is written only on a hit.
bool SearchFolder(TFolderWalk& Walk, const std::string& Folder, const std::string& FileName,
                  std::string& Path) {
    const std::string direct = ResolveCaseInsensitive(WinPathToNative(Folder + FileName));
    if (!direct.empty() && FileExists(direct)) {
        Path = direct;
        return true;
    }
    // One walk object is shared by the whole recursion, so it sees every folder the search enters.
    // A folder it refuses ends that branch only, and the siblings are still searched.
    if (!Walk.Enter(Folder)) return false;
    for (const TFolderEntry& entry : EntriesOf(Folder))
        if (entry.Kind == TEntryKind::Folder && SearchFolder(Walk, Folder + entry.Name + "/", FileName, Path))
            return true;
    return false;
}

// Appends the files of the whole tree to List as full paths, going into a subfolder at the point
// where it is listed. List is not emptied first, and entries that are neither file nor folder are
// passed over.
void ListFiles(TFolderWalk& Walk, const std::string& Folder, std::vector<std::string>& List) {
    if (!Walk.Enter(Folder)) return;
    for (const TFolderEntry& entry : EntriesOf(Folder)) {
        if (entry.Kind == TEntryKind::File)
            List.push_back(Folder + entry.Name);
        else if (entry.Kind == TEntryKind::Folder)
            ListFiles(Walk, Folder + entry.Name + "/", List);
    }
}

// A language file's "ZelInterface" object entry: the name its first "Name" property gives, or
// false when one of its children is not a property tag of the one attribute "n".
bool ObjectEntryName(const TZelXMLTag& Entry, std::string& Name) {
    // Keeps later "Name" properties from replacing the first one. An entry without any such
    // property still returns true and leaves Name as the caller set it.
    bool named = false;
    for (const auto& child : Entry.Tags()) {
        // The attribute count is tested before attribute 0 is read, so a child without attributes
        // is rejected rather than accessed.
        if (child->Name() != "p" || child->AttributeCount() != 1 || child->GetAttribute(0)->Name() != "n")
            return false;
        if (!named && child->GetAttribute(0)->Value() == "Name") {
            Name = child->Value();
            named = true;
        }
    }
    return true;
}

bool IsPictureProperty(const std::string& Name) {
    return Name == "Picture" || Name == "MouseOverPicture" || Name == "MouseDownPicture";
}

}  // namespace

void TZelGameEngine::LoadSurfFromFileOrFileFolder(const std::string& FileName,
                                                  const std::string& SurfaceName) {
    if (FileName.empty()) return;
    // Without a surface name the file name serves as the name, which is how
    // ReLoadSurfaceFromFolder loads its pictures.
    const std::string name = SurfaceName.empty() ? FileName : SurfaceName;
    const std::string what = "TZelGameEngine.LoadSurfFromFileOrFileFolder (" + FileName + ", " + name + ")";
    Guarded(
        [&] {
            if (!SurfaceEngine) throw EZelError("no surface engine");
            // A surface already loaded under this name is kept, even if it came from another file.
            // To replace a picture, delete its surface first.
            if (SurfaceEngine->GetSurfaceIndex(name) >= 0) return;
            if (FromFileFolder) {
                if (!Archive) throw EZelError("no archive");
                SurfaceEngine->CreateSurfaceFromFileFolder(name, FileName, *Archive);
            } else {
                std::string path;
                // The folder text is put together exactly as in RebuildLooseIndex, so a bare file
                // name is answered from the index. A file that is not found raises no error and
                // creates no surface.
                if (FindFileInFolder(ProgramFolder + std::string(kLooseDataFolder), FileName, path))
                    SurfaceEngine->CreateSurfaceFromFile(name, path);
            }
            LogHint(what + " - Done");
        },
        [&] { return what; });
}

void TZelGameEngine::DeleteSurf(const std::string& Name) {
    Guarded(
        [&] {
            if (!SurfaceEngine) throw EZelError("no surface engine");
            // Deleting a name that has no surface does nothing, so callers need not check first.
            if (SurfaceEngine->GetSurfaceIndex(Name) >= 0) SurfaceEngine->DeleteSurface(Name);
        },
        [&] { return "TZelGameEngine.DeleteSurf (" + Name + ")"; });
}

bool TZelGameEngine::FindFileInFolder(const std::string& Folder, const std::string& FileName,
                                      std::string& Path) {
    return Guarded(
        [&] {
            // A bare name in the indexed tree is looked up; a name with a folder part is searched.
            if (!LooseIndex.Key().empty() && Folder == LooseIndex.Key() && !FileName.empty() &&
                FileName.find_first_of("/\\") == std::string::npos) {
                // The index gives the final answer for a bare name: after a miss the folders are
                // not walked as well. Path keeps its old value on a miss, so callers must test the
                // result.
                const std::string* found = LooseIndex.Find(FileName);
                if (found) Path = *found;
                return found != nullptr;
            }
            const std::string folder = ExistingFolder(Folder);
            // A folder that does not exist counts as "not found", not as an error.
            if (folder.empty()) return false;
            TFolderWalk walk;
            return SearchFolder(walk, folder, FileName, Path);
        },
        [&] { return "TZelGameEngine.FindFileInFolder (" + Folder + ", " + FileName + ")"; }, false);
}

void TZelGameEngine::CreateFullPathStringList(std::vector<std::string>& List, const std::string& Folder) {
    Guarded(
        [&] {
            const std::string folder = ExistingFolder(Folder);
            // When the folder is missing, List stays as it was, including anything it already
            // held.
            if (folder.empty()) return;
            TFolderWalk walk;
            ListFiles(walk, folder, List);
            // The addresses are compared to see whether the caller passed the engine's own
            // LooseFiles. Only then is its index rebuilt; filling another list leaves that index
            // alone.
            if (&List == &LooseFiles) LooseFilesIndex.BuildFromList(LooseFiles);
        },
        [&] { return "TZelGameEngine.CreateFullPathStringList (var St:tStringList; " + Folder + ")"; });
}

void TZelGameEngine::RebuildLooseIndex() {
    Guarded(
        [&] {
            // Cleared before the folder is looked for, so that a folder which has gone does not
            // leave the entries of an earlier build behind.
            LooseIndex.Clear();
            const std::string key = ProgramFolder + std::string(kLooseDataFolder);
            const std::string folder = ExistingFolder(key);
            // The key is the unresolved folder text, because FindFileInFolder compares its Folder
            // argument with it. The second argument is the path as found on disk.
            if (!folder.empty()) LooseIndex.Build(key, folder);
        },
        [] { return std::string("TZelGameEngine.RebuildLooseIndex"); });
}

bool TZelGameEngine::FindFullPathByFileName(const std::string& FileName, std::string& Path) {
    // Cleared first so that a miss gives an empty path. LoadFontsFromLooseFiles relies on this, as
    // it returns the path without looking at the result.
    Path.clear();
    // The list is also cleared and filled by hand: its index follows it.
    if (LooseFilesIndex.Files() != LooseFiles.size()) LooseFilesIndex.BuildFromList(LooseFiles);
    const std::string* found = LooseFilesIndex.Find(FileName);
    if (found) Path = *found;
    return found != nullptr;
}

// In archive mode the font engine takes the whole list. Otherwise each line gets ".xml" added and
// is looked up in LooseFiles, which must have been filled before; a font that is not listed there
// is skipped.
void TZelGameEngine::LoadFonts(const std::string& List) {
    if (FromFileFolder) {
        FontEngine->LoadFontsFromFileFolder(List, Archive.get());
        return;
    }
    for (const std::string& font : SplitTextLines(List)) {
        std::string path;
        // Each font has its own guard, so one that fails to load does not keep the following ones
        // from loading.
        if (FindFullPathByFileName(font + ".xml", path))
            Guarded([&] { FontEngine->LoadFromFile(path); },
                    [&] { return "TZelFontEngine.LoadFromFile(" + path + ")"; });
    }
}

void TZelGameEngine::LoadFontsFromLooseFiles(const std::string& List) {
    Guarded(
        [&] {
            if (!FontEngine) throw EZelError("no font engine");
            // The font engine asks for files by name through this callback and gets the full path
            // from LooseFiles, or an empty text when the name is not listed.
            FontEngine->LoadFonts(List, [this](const std::string& FileName) {
                std::string path;
                FindFullPathByFileName(FileName, path);
                return path;
            });
        },
        [&] { return std::string("TZelGameEngine.LoadFontsFromLooseFiles"); });
}

void TZelGameEngine::CreateSurfaceFromFileOrFileFolderByString(const std::string& List) {
    Guarded(
        [&] {
            const std::vector<std::string> lines = ListLines(List);
            // An empty list ends here, before the engine and the archive are required.
            if (lines.empty()) return;
            if (!SurfaceEngine) throw EZelError("no surface engine");
            if (FromFileFolder && !Archive) throw EZelError("no archive");
            const std::size_t count = lines.size();
            for (std::size_t i = 0; i < count; ++i) {
                const std::string& line = lines[i];
                if (!FromFileFolder) {
                    std::string path;
                    // The path comes from a list made earlier, so the file is checked on disk
                    // again before it is loaded.
                    if (FindFullPathByFileName(line, path) && FileExists(path))
                        SurfaceEngine->CreateSurfaceFromFile(line, path);
                    // Loose files skip the rest of the loop body, so the progress steps below are
                    // reported only when loading from the archive.
                    continue;
                }
                // A picture counts as present under its own name or as a pair of entries.
                // "hero.png" is loaded if the archive holds "hero.png", or both "hero._JPG" and
                // "hero._PNG"; one half of the pair is not enough.
                if (Archive->IndexOf(line) >= 0 ||
                    (Archive->IndexOf(ChangeFileExtension(line, "._JPG")) >= 0 &&
                     Archive->IndexOf(ChangeFileExtension(line, "._PNG")) >= 0))
                    SurfaceEngine->CreateSurfaceFromFileFolder(line, line, *Archive);
                // Progress is reported after the picture at a third and at two thirds of the list.
                // With 9 lines that is i = 3 and i = 6; with a single line both steps come at i =
                // 0.
                if (i == count / 3) LoadSceneTimerProc(30);
                if (i == count * 2 / 3) LoadSceneTimerProc(40);
            }
        },
        [] { return std::string("TZelGameEngine.CreateSurfaceFromFileOrFileFolderByString"); });
}

void TZelGameEngine::ChangeLanguage() {
    Guarded(
        [&] {
            const std::string folder = ExistingFolder(ProgramFolder + std::string(kLanguageFolder));
            if (folder.empty()) return;
            if (!InterfaceEngine) throw EZelError("no interface engine");
            // Called once before the first scan and not between files, so several files of one
            // language are applied on top of each other.
            InterfaceEngine->RestoreModProps();
            // Applies every language file of the code, in listing order; false when there was none.
            const auto scan = [&] {
                bool applied = false;
                for (const TFolderEntry& entry : EntriesOf(folder)) {
                    if (entry.Kind != TEntryKind::File || !IsLanguageFileOf(entry.Name, Language)) continue;
                    applied = true;
                    Host.Widgets().Set("WLoading_Label1", "Caption", "");
                    LoadSceneTimerProc(9);
                    // The order of these three calls matters. Missing surfaces are loaded first;
                    // then the replacements ask the interface for the old picture names to delete
                    // those surfaces; only after that does the interface receive the file with the
                    // new values.
                    ReLoadSurfaceFromFolder();
                    ReLoadSurfaceByModificators(folder + entry.Name);
                    InterfaceEngine->LoadModificator(folder + entry.Name);
                }
                return applied;
            };
            if (!scan()) {
                // The setting itself changes when no file fits the code, so the second scan and
                // the button below both use "ENU". The second result is not tested: without "ENU"
                // files the texts simply stay as they are.
                Language = "ENU";
                scan();
            }
            // Read after the fallback, so the button marked is that of the language in use: "ENU"
            // gives "WLanguage_RBENU".
            Host.Widgets().Set("WLanguage_RB" + AsciiUpperCase(Language), "Checked", "True");
        },
        [] { return std::string("TZelGameEngine.ChangeLanguage"); });
}

void TZelGameEngine::ReLoadSurfaceFromFolder() {
    Guarded(
        [&] {
            if (!FontEngine || !InterfaceEngine || !SurfaceEngine) throw EZelError("no engines");
            // Rebuilt before the loads below, which look up their files through this index, so
            // that they work with the present state of the loose tree.
            if (!FromFileFolder) RebuildLooseIndex();
            std::vector<std::string> names = ListLines(FontEngine->GetPicturesList());
            for (std::string& name : ListLines(InterfaceEngine->GetPicturesList()))
                names.push_back(std::move(name));
            // Only missing surfaces are loaded. A name used by both fonts and interface is loaded
            // once, as its surface exists by the second time.
            for (const std::string& name : names)
                if (SurfaceEngine->GetSurfaceIndex(name) < 0) LoadSurfFromFileOrFileFolder(name, "");
        },
        [] { return std::string("TZelGameEngine.ReLoadSurfaceFromFolder"); });
}

void TZelGameEngine::ReLoadSurfaceByModificators(const std::string& FileName) {
    Guarded(
        [&] {
            if (!InterfaceEngine || !SurfaceEngine) throw EZelError("no engines");
            TZelParser doc;
            doc.LoadFromFile(FileName);
            const TZelXMLTag* root = doc.FindTag("ZelInterface");
            if (!root) return;
            // Set when the file has an object of class "TZelDefaults"; the loop below then starts
            // at 1 and passes over the first child.
            bool defaults = false;
            for (const auto& child : root->Tags()) {
                const TZelParserAttribute* cls = child->FindAttribute("c");
                if (child->Name() == "o" && cls && cls->Value() == "TZelDefaults") defaults = true;
            }
            const std::string folder = ProgramFolder + std::string(kLanguageFolder) + "/";
            for (int i = defaults ? 1 : 0; i < root->TagCount(); ++i) {
                const TZelXMLTag& entry = *root->GetTag(i);
                if (entry.Name() != "o" || entry.TagCount() == 0) continue;
                std::string name;
                // A malformed entry ends the work on the whole file, not just on that entry.
                // Pictures replaced by earlier entries stay replaced.
                if (!ObjectEntryName(entry, name)) return;
                if (InterfaceEngine->GetObjectIndexByName(name) < 0) continue;
                for (const auto& property : entry.Tags()) {
                    const std::string& text = property->Value();
                    // Attribute 0 can be read without a test here because ObjectEntryName has
                    // already required exactly one attribute on every child of the entry.
                    if (!IsPictureProperty(property->GetAttribute(0)->Value()) || text.empty()) continue;
                    const std::string path = ResolveGamePath(folder + text);
                    // Checked before the old surface is deleted, so a picture missing from the
                    // language folder leaves the current one in use.
                    if (!FileExists(path)) continue;
                    const TZelVariant old =
                        InterfaceEngine->GetObjectValue(name, property->GetAttribute(0)->Value());
                    // The old surface goes before the new one is made, as both can have the same
                    // name when the language file only supplies another picture for it.
                    SurfaceEngine->DeleteSurface(old.ToText());
                    // The file type is taken from the last three characters, so "title.jpg" gives
                    // "JPG". A shorter text is used whole, because subtracting 3 from its size
                    // would wrap.
                    const std::string kind =
                        AsciiUpperCase(text.size() < 3 ? text : text.substr(text.size() - 3));
                    if (kind == "JPG")
                        SurfaceEngine->CreateSurfaceByJPGFromFile(text, path);
                    else if (kind == "PNG")
                        SurfaceEngine->CreateSurfaceByPNGFromFile(text, path);
                }
            }
        },
        [&] { return "TZelGameEngine.ReLoadSurfaceByModificators(" + FileName + ")"; });
}

void TZelGameEngine::WriteInfoCurrentSurfacesInLog() {
    TDump dump{" Name                     Size(Height*Width*6)        SourceName", 43};
    if (SurfaceEngine) {
        for (const auto& surface : SurfaceEngine->Surfaces) {
            // The height is widened first so that the whole product is computed in 64 bits. A
            // surface of 1024 by 768 counts as 768 * 1024 * 6 = 4718592, shown as "4 718 592".
            const std::int64_t size = std::int64_t{surface->Height} * surface->Width * 6;
            dump.Row(" " + PadLeft(IntToStr(SurfaceEngine->GetSurfaceIndex(surface->Name)), 3) + "  " +
                         PadRight(surface->Name, 40),
                     size, "        " + surface->Source);
        }
    }
    // Written even without a surface engine; the file then holds the heading and a total of 0,
    // replacing the rows of an earlier dump.
    dump.Write(CurrentPrefDir + "CurrentSurfaces.log");
    // One call therefore produces both dumps, while the sound dump can also be written alone.
    WriteInfoCurrentMusicAndSoundsInLog();
}

void TZelGameEngine::WriteInfoCurrentMusicAndSoundsInLog() {
    TDump dump{" Name                     Size", 46};
    // Without a sound system no rows are added, but the file is still replaced.
    if (SoundSystem)
        for (const TOneMusic& entry : SoundSystem->MusicList)
            dump.Row("  " + PadRight(entry.Name, 40), entry.Size, "");
    dump.Write(CurrentPrefDir + "CurrentMusicAndSounds.log");
}

void TZelGameEngine::PlaySound(const std::string& Name) {
    // Both global volumes are passed along, since music and sounds go through the same call.
    // Without a sound system the request is dropped silently.
    if (SoundSystem) SoundSystem->PlayMusic(Name, GlobalMusicVolume, GlobalSoundVolume, 0, false);
}

}  // namespace zel
