/*
 * Stands in for the engine behind the game rules: surfaces, files, effects, widgets, sound and
 * shell are maps and plain values that a test fills and reads directly. The overrides are private,
 * so the rules reach them through the host interfaces while a test uses the public fields.
 * Questions are answered from the same maps that the changing calls write, so a surface created or
 * a form shown by the rules is seen by their later questions. Nothing is rendered or played, and
 * time moves when the test sets it. A missing object mostly makes a call do nothing, but an effect
 * instance's own settings raise.
 */
#pragma once
// Test support: a host of the rules that keeps the world in plain fields and writes every call it
// is handed as one line of Calls, such as "Effect Coins add efCustomerHeart-05.xml at 130,-20 tick
// 1500". The test sets the ticks, the known pictures, the widgets with their properties and the
// modal stack, runs an operation and compares the lines and the fields.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/MemoryStream.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "game/play/GameHost.h"
#include "tests/render/FakeGraphic.h"

namespace zel::testing {

// One instance of an effect list.
struct TFakeEffect {
    // Identifies the instance within its list; Add refuses a second one with the same name, so a
    // lookup by name has one answer.
    std::string Name;
    std::string Template;
    // The tick handed to Add, which InstanceStart reports. The later Start call writes Started and
    // leaves this one as it was.
    TTick Start = 0;
    TPoint At{};
    std::map<std::string, std::string> Resources;
    // What the rules wrote into the instance: the start, system 0's picture, the path scripts by
    // function, the lifetime.
    TTick Started = 0;
    std::string SystemPicture;
    // Holds the latest script of a function; setting the same function again replaces it.
    std::map<std::string, std::string> Scripts;
    std::int32_t Lifetime = 0;
    // Kept apart from Lifetime, because an instance launched with a lifetime of 0 would otherwise
    // look like one that was not launched.
    bool Launched = false;
    // System 0's throw interval, the times the instance was initialised again, and the colour
    // value its particle 0 of system 0 gives.
    std::int32_t ThrowInterval = 0;
    std::int32_t Reinits = 0;
    double Color = 0.0;
    // The first particle of the first system, where it is drawn and its alpha; none when unset.
    std::optional<TParticleSpot> Particle;
};

class TFakeGameHost final : public IGameHostParts, IGameTrace {
public:
    // Null while Tracing is off. The flag is read at each call, so a test can switch tracing on in
    // the middle of a run, provided the caller asks again and does not hold on to the pointer.
    IGameTrace* Trace() override { return Tracing ? this : nullptr; }

    // ---- The world, set by the test and changed by the calls.
    TTick Frame = 0;
    // Independent of Frame and LastPass: setting one clock does not move the others, so a test
    // that needs them in step sets each.
    TTick System = 0;
    TTick LastPass = 0;
    std::string PlayingMusic;                           // the music playing
    std::map<std::string, TTick> TypingSpans;           // typing labels: ms their typing takes
    // Keyed by the instance's name without its list, so instances of the same name in two lists
    // share one count.
    std::map<std::string, std::int32_t> EffectSystems;  // particle systems of an instance, by its name
    std::function<void()> OnPress;                      // what a press passed to the interface does
    std::map<std::string, TSize> Surfaces;              // the surfaces that exist, with their sizes
    std::map<std::string, TSize> PictureFiles;          // the picture files LoadPicture can find
    std::map<std::string, std::string> DataFiles;       // the data files by name, with their text
    // Decides more than the answer for a missing file: while it is on, ReadDocument passes over
    // DiskFiles, and the archive's entry names become visible.
    bool Archive = false;                               // the data come from the archive
    std::map<std::string, std::string> DiskFiles;       // loose files read before the archive, and written
    bool WriteFails = false;
    // A list may exist without effects, which is different from no list at all: Add works on the
    // first and does nothing on the second. The vector keeps the instances in the order they were
    // added.
    std::map<std::string, std::vector<TFakeEffect>> EffectLists;
    std::set<std::string> MissingTemplates;  // effect files the engine has not loaded: Add adds nothing
    std::set<std::string> MissingFunctions;  // path functions no instance has: SetPathScript raises
    // Keyed by the effect alone, so a script for a second function of the same effect replaces the
    // first here; the recorded lines still show both.
    std::map<std::string, std::string> FormEffectPaths;  // the form copies' path scripts, by effect
    // An ordered map on purpose of indexing: a widget's index is its place among the names, so
    // adding one can shift others. "LVase" alone has index 0, and adding "A" moves it to 1.
    std::map<std::string, std::map<std::string, std::string>> WidgetProperties;  // widget -> property -> text
    // A form stands here at most once as long as the calls below do the changing.
    std::vector<std::string> Modal;  // the modal stack, bottom first
    TGameParams GameParams;
    TPoint Mouse{};
    std::string CursorPicture;
    TPoint CursorOffset{};
    bool Tracing = false;
    std::vector<std::string> TraceLines;
    std::set<std::string> Music;               // the music files loaded
    std::set<std::string> MusicFiles;          // the music files LoadMusic can find
    std::vector<std::string> ArchiveNames;     // the archive's entries
    std::set<std::int32_t> FreedEntries;       // the archive entries whose memory was dropped
    // Lets a test see how the rules cope when dropping one entry fails among others that succeed.
    std::set<std::int32_t> UnfreeableEntries;  // entries whose drop raises
    bool Developer = false;
    TRecordingGraphic Drawn;
    // The current profile's integer values by key (a missing key or entry reads -1).
    std::map<std::string, TIntegers> ProfileIntegers;
    // What LoadPlayer does besides being recorded (a test puts the saved record back).
    std::function<void()> OnLoadPlayer;
    // A real drawing interface for tests that probe pixels; Drawn when none.
    IZelGraphic* Painter = nullptr;

    // Every call, in order, while Recording is on (a benchmark turns it off).
    std::vector<std::string> Calls;
    // Off, it stops the growth of Calls and nothing else: the fields still change and the trace
    // lines are still kept. The text of a line is built before Record tests the flag.
    bool Recording = true;

    // The instance of that list, or none.
    const TFakeEffect* FindEffect(const std::string& List, const std::string& Instance) const {
        // The pointer returned below leads into the list's vector, so it must not be kept across
        // an Add or Delete on that list, which may move the instances.
        const auto list = EffectLists.find(List);
        if (list == EffectLists.end()) return nullptr;
        for (const TFakeEffect& effect : list->second)
            if (effect.Name == Instance) return &effect;
        return nullptr;
    }

private:
    static std::string At(TPoint Point) { return std::to_string(Point.X) + "," + std::to_string(Point.Y); }
    static std::string YesNo(bool Value) { return Value ? "yes" : "no"; }
    // Most overrides call this before they change or refuse anything, so a call that then raises
    // or does nothing still appears in Calls.
    void Record(std::string Line) {
        if (Recording) Calls.push_back(std::move(Line));
    }
    TFakeEffect* Instance(const std::string& List, const std::string& Name) {
        // Casting const away is allowed because this method is not const and the lists are not
        // either; it saves writing the search twice.
        return const_cast<TFakeEffect*>(FindEffect(List, Name));
    }

    // ---- IHostTime
    TTick FrameTick() override {
        // Reading the clock leaves a line too, so rules that ask for the time once more than
        // before change the list a test compares.
        Record("Time frame " + std::to_string(Frame));
        return Frame;
    }
    TTick SystemTick() override {
        Record("Time system " + std::to_string(System));
        return System;
    }
    // Leaves no line, unlike the two clocks above, so a test cannot learn from Calls whether it
    // was asked.
    TTick LastPassTime() override { return LastPass; }
    void CalibrateSpeed() override { Record("Time calibrate"); }

    // ---- IHostDrawing
    IZelGraphic& Graphic() override { return Painter ? *Painter : Drawn; }
    bool SurfaceExists(const std::string& Name) override {
        const bool found = Surfaces.count(Name) > 0;
        Record("Surface " + Name + " exists " + YesNo(found));
        return found;
    }
    TSize SurfaceSize(const std::string& Name) override {
        const auto found = Surfaces.find(Name);
        // A missing surface gives the default size instead of an error, and the line shows that
        // size; SurfaceExists is the way to tell it from a real one.
        const TSize size = found == Surfaces.end() ? TSize{} : found->second;
        Record("Surface " + Name + " size " + std::to_string(size.Width) + "x" + std::to_string(size.Height));
        return size;
    }
    void LoadPicture(const std::string& FileName, const std::string& SurfaceName) override {
        Record("Surface " + SurfaceName + " load " + FileName);
        const auto file = PictureFiles.find(FileName);
        // An unknown file leaves no surface, as after a failed load. A surface that already exists
        // keeps its size: loading a 10x20 file into one of 5x5 leaves 5x5, so it must be deleted
        // first to take the new size.
        if (file != PictureFiles.end() && !Surfaces.count(SurfaceName)) Surfaces[SurfaceName] = file->second;
    }

    void CreateSurface(const std::string& Name, TSize Size) override {
        Record("Surface " + Name + " create " + std::to_string(Size.Width) + "x" +
               std::to_string(Size.Height));
        // Replaces the size of an existing surface, where LoadPicture would leave it.
        Surfaces[Name] = Size;
    }
    void DeleteSurface(const std::string& Name) override {
        Record("Surface " + Name + " delete");
        Surfaces.erase(Name);
    }
    void MirrorSurface(const std::string& Name) override { Record("Surface " + Name + " mirror"); }
    // Recorded only: the target is neither created nor resized, and the same goes for the turning,
    // glow and alpha copies below. A test whose rules ask for the target's size afterwards has to
    // put it into Surfaces itself.
    void ZoomInto(const std::string& Source, const std::string& Target, double Zoom) override {
        Record("Surface " + Target + " zoom " + Source + " by " + FloatToStr(Zoom));
    }
    void RotoZoomInto(const std::string& Source, const std::string& Target, double Angle,
                      double Zoom) override {
        Record("Surface " + Target + " turn " + Source + " by " + FloatToStr(Angle) + " zoom " +
               FloatToStr(Zoom));
    }
    void CopySurface(const std::string& Source, const std::string& Target) override {
        Record("Surface " + Target + " copy of " + Source);
        const auto source = Surfaces.find(Source);
        // The target comes into being even when the source is missing, then with the default size,
        // so SurfaceExists answers yes for it. Adding to a std::map leaves the iterator to the
        // source valid.
        Surfaces[Target] = source == Surfaces.end() ? TSize{} : source->second;
    }
    void DrawPicture(const std::string& Picture, const std::string& Target, TPoint Point,
                     std::uint8_t Alpha) override {
        // std::to_string turns the byte into a number; streamed as it is, an 8-bit value would
        // come out as a character.
        Record("Draw " + Picture + " on " + Target + " at " + At(Point) + " alpha " + std::to_string(Alpha));
    }
    void ConvertToNormalMap(const std::string& Name) override { Record("Surface " + Name + " normal map"); }
    void DrawFlatTile(const std::string& Source, const std::string& Target, TPoint Offset) override {
        Record("Draw tile " + Source + " on " + Target + " offset " + At(Offset));
    }
    void DrawBumpFlat(const std::string& Bump, const std::string& Light, const std::string& Target,
                      TPoint Point, TPoint LightAt) override {
        Record("Draw bump " + Light + " through " + Bump + " on " + Target + " at " + At(Point) + " light " +
               At(LightAt));
    }
    void DrawGlowFrame(const std::string& Source, const std::string& Target, std::uint32_t Colour,
                       std::uint8_t Radius, std::uint8_t Low, std::uint8_t Peak, std::uint8_t High,
                       std::uint8_t MaxAlpha) override {
        // The colour is written in decimal, so 0xFF0000 appears as 16711680 in the expected line.
        Record("Surface " + Target + " glow of " + Source + " colour " + std::to_string(Colour) + " radius " +
               std::to_string(Radius) + " ramp " + std::to_string(Low) + "/" + std::to_string(Peak) + "/" +
               std::to_string(High) + " max " + std::to_string(MaxAlpha));
    }

    void CopyWithAlpha(const std::string& Source, const std::string& Target, TRect Rect,
                       TPoint Point) override {
        Record("Surface " + Target + " copy with alpha " + Source + " " + std::to_string(Rect.Left) + "," +
               std::to_string(Rect.Top) + "," + std::to_string(Rect.Right) + "," +
               std::to_string(Rect.Bottom) + " at " + At(Point));
    }

    // ---- IHostData: a file not in DataFiles is missing from the archive or the folder.
    static const std::string* FileText(const std::map<std::string, std::string>& Files,
                                       const std::string& Name) {
        // Null means no such file. A file with empty text gives a valid pointer, so the two cases
        // stay apart.
        const auto file = Files.find(Name);
        return file == Files.end() ? nullptr : &file->second;
    }
    static TDataRead Parsed(const std::string& Text, TZelParser& Document) {
        TMemoryStream stream;
        stream.Assign(Text.data(), Text.size());
        Document.LoadFromStream(stream);
        // The document has been loaded by now even when the text is cut short, so a caller that
        // gets DoesNotParse may still find the part before the break in it.
        return Document.LoadedWhole() ? TDataRead::Read : TDataRead::DoesNotParse;
    }
    bool FromArchive() override { return Archive; }
    TDataRead ReadDocument(const std::string& FileName, const std::string& Folder,
                           TZelParser& Document) override {
        Record("Data document " + FileName + " of " + Folder);
        // In loose mode a file written (DiskFiles) is the folder's.
        const std::string* file = Archive ? nullptr : FileText(DiskFiles, FileName);
        // In loose mode a written file hides the one of the same name in DataFiles. Turn Archive
        // on after a write, and the DataFiles text is read again, or the file is missing if there
        // is none.
        if (!file) file = FileText(DataFiles, FileName);
        if (!file) return Archive ? TDataRead::NotInArchive : TDataRead::NoSuchFile;
        return Parsed(*file, Document);
    }
    // The loose files first (DiskFiles), then DataFiles as the archive.
    TDataRead ReadDocumentDiskFirst(const std::string& FileName, const std::string& Folder,
                                    TZelParser& Document) override {
        Record("Data disk-first document " + FileName + " of " + Folder);
        const std::string* file = FileText(DiskFiles, FileName);
        if (!file) file = FileText(DataFiles, FileName);
        // The answer does not depend on Archive, because the archive is the last place searched in
        // either mode.
        if (!file) return TDataRead::NotInArchive;
        return Parsed(*file, Document);
    }
    // Into DiskFiles, unless WriteFails.
    void WriteDocument(const std::string& FileName, const std::string& Folder,
                       TZelParser& Document) override {
        Record("Data write " + FileName + " of " + Folder);
        // Raises before DiskFiles is touched, so an earlier version of the file survives a failed
        // write, and the line above still shows the attempt.
        if (WriteFails) throw EZelError("the write fails");
        TMemoryStream text;
        Document.SaveToStream(text);
        // Replaces the whole text, which makes the document readable again through both disk-aware
        // readers.
        DiskFiles[FileName].assign(text.Bytes().begin(), text.Bytes().end());
    }
    TDataRead ReadText(const std::string& FileName, const std::string& Folder, std::string& Text) override {
        Record("Data text " + FileName + " of " + Folder);
        // Looks in DataFiles alone, so a document written to DiskFiles is not found here. When the
        // file is missing, the caller's Text is left as it was.
        const auto file = DataFiles.find(FileName);
        if (file == DataFiles.end()) return Archive ? TDataRead::NotInArchive : TDataRead::NoSuchFile;
        Text = file->second;
        return TDataRead::Read;
    }
    // The loose folder's native form: separators turned.
    std::string NativeFolder(const std::string& Folder) override {
        std::string native = Folder;
        // Turns "..\GameFolder\Data\" into "../GameFolder/Data/", the form in which the folder
        // appears in the log lines; a last separator is kept.
        std::replace(native.begin(), native.end(), '\\', '/');
        return native;
    }

    void PrepareEffectPictures(const std::string& Effect) override {
        Record(std::string("Data effect pictures ") + Effect + (Archive ? " from the archive" : " loose"));
    }
    // Empty in loose mode even if the test has filled ArchiveNames.
    TStrings ArchiveEntryNames() override { return Archive ? ArchiveNames : TStrings{}; }
    void FreeArchiveEntry(std::int32_t Index) override {
        Record("Data free " + std::to_string(Index));
        // The entry is not added to FreedEntries when its drop raises. The index is not checked
        // against ArchiveNames, and dropping the same entry twice leaves one entry in the set but
        // two lines in Calls.
        if (UnfreeableEntries.count(Index)) throw EZelError("stream " + std::to_string(Index));
        FreedEntries.insert(Index);
    }

    // ---- IHostEffects: a call on a list that does not exist changes nothing.
    bool HasList(const std::string& List) override {
        const bool found = EffectLists.count(List) > 0;
        Record("Effect " + List + " exists " + YesNo(found));
        return found;
    }
    void AddList(const std::string& List) override {
        Record("Effect " + List + " new list");
        // Leaves an existing list with its effects alone, so asking for a list twice does not
        // empty it.
        EffectLists.try_emplace(List);
    }
    void DeleteList(const std::string& List) override {
        Record("Effect " + List + " delete list");
        // The instances go with their list, and a list that does not exist is no error.
        EffectLists.erase(List);
    }
    void Add(const std::string& List, const std::string& Name, const std::string& Template, TTick Start,
             TPoint Point) override {
        // The template is written only when it differs from the name, which keeps the lines of
        // effects named after their file short.
        Record("Effect " + List + " add " + Name + (Template == Name ? "" : " from " + Template) + " at " +
               At(Point) + " tick " + std::to_string(Start));
        const auto list = EffectLists.find(List);
        // Three cases add nothing: no such list, a name already in it, or a template marked as not
        // loaded. A second Add of the same name therefore keeps the first one's tick and place,
        // though both calls are recorded.
        if (list == EffectLists.end() || FindEffect(List, Name) || MissingTemplates.count(Template)) return;
        TFakeEffect effect;
        effect.Name = Name;
        effect.Template = Template;
        effect.Start = Start;
        effect.At = Point;
        list->second.push_back(std::move(effect));
    }
    void Delete(const std::string& List, const std::string& Name) override {
        Record("Effect " + List + " delete " + Name);
        const auto list = EffectLists.find(List);
        if (list == EffectLists.end()) return;
        std::erase_if(list->second, [&](const TFakeEffect& Effect) { return Effect.Name == Name; });
    }
    void Move(const std::string& List, const std::string& Name, TPoint Point) override {
        Record("Effect " + List + " move " + Name + " to " + At(Point));
        // A missing instance is passed over here, as in SetResource, whereas the settings that go
        // through Existing raise.
        if (TFakeEffect* effect = Instance(List, Name)) effect->At = Point;
    }
    bool Present(const std::string& List, const std::string& Name) override {
        const bool found = FindEffect(List, Name) != nullptr;
        Record("Effect " + List + " present " + Name + " " + YesNo(found));
        return found;
    }
    std::optional<TTick> InstanceStart(const std::string& List, const std::string& Name) override {
        const TFakeEffect* effect = FindEffect(List, Name);
        Record("Effect " + List + " start of " + Name);
        // An empty result tells a missing instance from one that starts at tick 0.
        if (!effect) return std::nullopt;
        return effect->Start;
    }
    void Update(const std::string& List, TTick Now) override {
        // No particle is moved and no instance expires; an effect stays until the rules delete it
        // or its list.
        Record("Effect " + List + " update tick " + std::to_string(Now));
    }
    void Draw(const std::string& List, const std::string& Surface, TTick Now, TPoint Offset) override {
        Record("Effect " + List + " draw on " + Surface + " tick " + std::to_string(Now) + " at " +
               At(Offset));
    }
    void SetResource(const std::string& List, const std::string& Name, const std::string& Key,
                     const std::string& Resource) override {
        Record("Effect " + List + " resource " + Name + " " + Key + " = " + Resource);
        if (TFakeEffect* effect = Instance(List, Name)) effect->Resources[Key] = Resource;
    }
    // The instance's own settings raise, as the engine's do, when the instance is not there.
    TFakeEffect& Existing(const std::string& List, const std::string& Name) {
        TFakeEffect* effect = Instance(List, Name);
        if (!effect) throw EZelError("no effect " + Name + " in the list " + List);
        return *effect;
    }
    void Start(const std::string& List, const std::string& Name, TTick Start) override {
        Record("Effect " + List + " start " + Name + " tick " + std::to_string(Start));
        // The line is recorded before Existing can raise, so a failed call can still be seen in
        // Calls. The other settings of an instance follow the same order.
        Existing(List, Name).Started = Start;
    }
    void SetSystemPicture(const std::string& List, const std::string& Name, std::int32_t Index,
                          const std::string& Picture) override {
        Record("Effect " + List + " system " + Name + " " + std::to_string(Index) + " picture " + Picture);
        // The picture is stored without its index, so the field holds the last one set; a test
        // that cares which system was meant reads the recorded line. SetSystemResource writes the
        // same field.
        Existing(List, Name).SystemPicture = Picture;
    }
    void SetPathScript(const std::string& List, const std::string& Name, const std::string& Function,
                       const std::string& Script) override {
        Record("Effect " + List + " script " + Name + " " + Function + " = " + Script);
        TFakeEffect& effect = Existing(List, Name);
        // The instance is checked first, then the function, and the script is stored after both
        // have passed, so a raise leaves the earlier script in place.
        if (MissingFunctions.count(Function)) throw EZelError("no path function " + Function);
        effect.Scripts[Function] = Script;
    }
    void Launch(const std::string& List, const std::string& Name, std::int32_t Ms) override {
        Record("Effect " + List + " launch " + Name + " lifetime " + std::to_string(Ms));
        TFakeEffect& effect = Existing(List, Name);
        effect.Lifetime = Ms;
        effect.Launched = true;
    }
    void SetSystemPosition(const std::string& List, const std::string& Name, std::int32_t Index, double X,
                           double Y, double Z) override {
        Record("Effect " + List + " system " + Name + " " + std::to_string(Index) + " position " +
               FloatToStr(X) + "," + FloatToStr(Y) + "," + FloatToStr(Z));
        // Called for its raise alone: the position is kept nowhere but in the line.
        Existing(List, Name);
    }

    void SetThrowInterval(const std::string& List, const std::string& Name, std::int32_t Index,
                          std::int32_t Ms) override {
        Record("Effect " + List + " throw " + Name + " " + std::to_string(Index) + " every " +
               std::to_string(Ms));
        Existing(List, Name).ThrowInterval = Ms;
    }
    void Reinit(const std::string& List, const std::string& Name) override {
        Record("Effect " + List + " init " + Name);
        // Counts the calls and resets nothing, so scripts, pictures and lifetime outlast a new
        // initialisation.
        ++Existing(List, Name).Reinits;
    }
    double ColorValue(const std::string& List, const std::string& Name, std::int32_t Index,
                      std::int32_t Particle) override {
        const TFakeEffect* effect = FindEffect(List, Name);
        Record("Effect " + List + " colour " + Name + " " + std::to_string(Index) + " " +
               std::to_string(Particle));
        // Any other system or particle gives 0.0, as does a missing instance, so a test that needs
        // to see a colour must have the rules ask for particle 0 of system 0.
        return effect && Index == 0 && Particle == 0 ? effect->Color : 0.0;
    }
    void DrawExcept(const std::string& List, const std::string& Surface, TTick Now, TPoint Offset,
                    const std::string& Except) override {
        Record("Effect " + List + " draw on " + Surface + " tick " + std::to_string(Now) + " at " +
               At(Offset) + " except " + Except);
    }
    std::int32_t SystemCount(const std::string& List, const std::string& Name) override {
        // Raises for a missing instance even if EffectSystems has a count under that name. An
        // instance without an entry there has 0 systems, so a loop over its systems does nothing.
        Existing(List, Name);
        const auto found = EffectSystems.find(Name);
        return found == EffectSystems.end() ? 0 : found->second;
    }
    void ClearSystem(const std::string& List, const std::string& Name, std::int32_t Index) override {
        Record("Effect " + List + " clear " + Name + " " + std::to_string(Index));
        // The count of systems stays the same afterwards; clearing shows in the line alone.
        Existing(List, Name);
    }
    void SetSystemResource(const std::string& List, const std::string& Name, std::int32_t Index,
                           const std::string& Picture) override {
        Record("Effect " + List + " system " + Name + " " + std::to_string(Index) + " resource " + Picture);
        Existing(List, Name).SystemPicture = Picture;
    }
    bool SetFormEffectPath(const std::string& Effect, const std::string& Function,
                           const std::string& Script) override {
        Record("Effect form copy " + Effect + " " + Function + " = " + Script);
        // Comes before the check of the function, so an effect that is not loaded gives false and
        // does not raise, even when the function is marked missing too.
        if (MissingTemplates.count(Effect)) return false;
        if (MissingFunctions.count(Function)) throw EZelError("no path function " + Function);
        FormEffectPaths[Effect] = Script;
        return true;
    }
    std::optional<TParticleSpot> FirstParticle(const std::string& List, const std::string& Name) override {
        Record("Effect " + List + " particle " + Name);
        const TFakeEffect* effect = FindEffect(List, Name);
        // Empty both for a missing instance and for one whose particle the test has not set.
        return effect ? effect->Particle : std::nullopt;
    }

    // ---- IHostWidgets: a widget not in WidgetProperties is missing and skipped.
    void Set(std::string_view Widget, std::string_view Property, std::string_view Value) override {
        // Looked up before the line is written, because the line ends in "skipped" when the widget
        // is missing. On a widget that exists, a property it did not have is added.
        const auto widget = WidgetProperties.find(std::string(Widget));
        Record("Widget " + std::string(Widget) + " " + std::string(Property) + " = " + std::string(Value) +
               (widget == WidgetProperties.end() ? " skipped" : ""));
        if (widget != WidgetProperties.end()) widget->second[std::string(Property)] = std::string(Value);
    }
    TZelVariant Get(std::string_view Widget, std::string_view Property) override {
        Record("Widget " + std::string(Widget) + " " + std::string(Property) + " read");
        const auto widget = WidgetProperties.find(std::string(Widget));
        // A missing widget and a missing property both give an empty variant; Exists tells them
        // apart.
        if (widget == WidgetProperties.end()) return {};
        const auto value = widget->second.find(std::string(Property));
        return value == widget->second.end() ? TZelVariant() : TZelVariant(value->second);
    }
    bool Exists(std::string_view Widget) override {
        const bool found = WidgetProperties.count(std::string(Widget)) > 0;
        Record("Widget " + std::string(Widget) + " exists " + YesNo(found));
        return found;
    }
    // The widgets' indexes follow their names' order.
    std::int32_t ObjectIndex(std::string_view Widget) override {
        const auto widget = WidgetProperties.find(std::string(Widget));
        // Counted from 0 in name order, with -1 for a missing widget. SetByIndex skips that value,
        // so the two can be chained without a check between them.
        const std::int32_t index =
            widget == WidgetProperties.end()
                ? -1
                : static_cast<std::int32_t>(std::distance(WidgetProperties.begin(), widget));
        Record("Widget " + std::string(Widget) + " index " + std::to_string(index));
        return index;
    }
    // The widget whose name is the Index-th in order, as ObjectIndex counts.
    void SetByIndex(std::int32_t Index, std::string_view Property, std::string_view Value) override {
        // With two widgets the indexes 0 and 1 are accepted.
        if (Index < 0 || static_cast<std::size_t>(Index) >= WidgetProperties.size()) {
            Record("Widget #" + std::to_string(Index) + " " + std::string(Property) + " = " +
                   std::string(Value) + " skipped");
            return;
        }
        auto widget = std::next(WidgetProperties.begin(), Index);
        // Written with the widget's name, so the line is the same as that of Set, and a test does
        // not depend on which of the two the rules used.
        Record("Widget " + widget->first + " " + std::string(Property) + " = " + std::string(Value));
        widget->second[std::string(Property)] = std::string(Value);
    }
    void ShowModal(const std::string& Form) override {
        Record("Modal show " + Form);
        // A form already in the stack is not raised: with A below B, showing A leaves B on top.
        if (std::find(Modal.begin(), Modal.end(), Form) == Modal.end()) Modal.push_back(Form);
    }
    void HideModal(const std::string& Form) override {
        Record("Modal hide " + Form);
        // Takes the form out wherever it stands, not just from the top.
        std::erase(Modal, Form);
    }
    void HideTopModal() override {
        Record("Modal hide top");
        // The test for empty is needed, since pop_back on an empty vector is undefined.
        if (!Modal.empty()) Modal.pop_back();
    }
    void HideModalList() override {
        Record("Modal hide all");
        Modal.clear();
    }
    void ChangeTopModal(const std::string& Form) override {
        Record("Modal change top to " + Form);
        if (!Modal.empty()) Modal.pop_back();
        // The top is gone before the search. With A below B, changing to A removes B and finds A
        // already there, so the stack is A alone; on an empty stack the form is simply added.
        if (std::find(Modal.begin(), Modal.end(), Form) == Modal.end()) Modal.push_back(Form);
    }
    std::string TopModal() override {
        const std::string top = Modal.empty() ? std::string() : Modal.back();
        // The line says "none" where the caller gets an empty string.
        Record("Modal top " + (top.empty() ? std::string("none") : top));
        return top;
    }
    bool IsModal(const std::string& Form) override {
        const bool found = std::find(Modal.begin(), Modal.end(), Form) != Modal.end();
        Record("Modal has " + Form + " " + YesNo(found));
        return found;
    }
    void RunHandler(const std::string& Name) override { Record("Handler " + Name); }
    void Press(TMouseButton Button, TShiftState Shift, TPoint Point) override {
        Record("Interface press " + std::to_string(static_cast<int>(Button)) + " shift " +
               std::to_string(Shift) + " at " + At(Point));
        // Runs after the press is recorded, so the calls made by the handler follow it in Calls.
        if (OnPress) OnPress();
    }
    // A label in TypingSpans types while it is visible.
    std::optional<TTick> TypingEnd(std::string_view Widget, TTick Now) override {
        const auto span = TypingSpans.find(std::string(Widget));
        const auto widget = WidgetProperties.find(std::string(Widget));
        if (span == TypingSpans.end() || widget == WidgetProperties.end() ||
            widget->second["Visible"] != "True")
            return std::nullopt;
        // Counted from the Now that is passed in, not from a stored start: a span of 500 gives
        // 1500 at tick 1000 and 1700 at tick 1200. To end the typing, a test hides the label or
        // removes its span.
        return Now + span->second;
    }

    // ---- IHostSound
    void Event(const std::string& Name) override { Record("Sound " + Name); }
    void EventAt(const std::string& Name, TTick Start) override {
        Record("Sound " + Name + " at " + std::to_string(Start));
    }
    // Does not touch PlayingMusic, and neither do ChangeMusic and StopMusic; what CurrentMusic
    // answers is up to the test.
    void PlayMusic(const std::string& Name) override { Record("Music play " + Name); }
    void ChangeMusic(const std::string& Name, std::int32_t FadeOut, std::int32_t FadeIn,
                     std::int32_t Delay) override {
        Record("Music change to " + Name + " out " + std::to_string(FadeOut) + " in " +
               std::to_string(FadeIn) + " delay " + std::to_string(Delay));
    }
    bool MusicLoaded(const std::string& Name) override { return Music.count(Name) > 0; }
    void LoadMusic(const std::string& Name) override {
        Record(std::string("Music load ") + Name + (Archive ? " from the archive" : " loose"));
        // A file not in MusicFiles stays unloaded, so MusicLoaded keeps answering no and the rules
        // can be tested against missing music.
        if (MusicFiles.count(Name)) Music.insert(Name);
    }
    void StopMusic() override { Record("Music stop"); }
    void LoadEvent(const std::string& Name) override { Record("Sound load " + Name); }
    void SoundEffect(const std::string& Name, bool Looped, std::int32_t Number) override {
        Record("Sound " + Name + (Looped ? " looped" : "") + " number " + std::to_string(Number));
    }
    void StopSound(const std::string& Name) override { Record("Sound stop " + Name); }
    std::string CurrentMusic() override { return PlayingMusic; }

    // ---- IHostShell
    void SavePlayer() override { Record("Shell SavePlayer"); }
    void ShowTitle(bool PlayMusicNow, bool KeepMusic, bool ShowHint) override {
        Record("Shell ShowTitle music-now " + YesNo(PlayMusicNow) + " keep-music " + YesNo(KeepMusic) +
               " hint " + YesNo(ShowHint));
    }
    const TGameParams& Params() override {
        Record("Shell params");
        // Returned by reference, so a caller that keeps it sees the changes a test makes later.
        return GameParams;
    }
    TPoint MousePos() override {
        Record("Shell mouse " + At(Mouse));
        return Mouse;
    }
    void SetCursor(const std::string& Picture, TPoint Offset) override {
        Record("Shell cursor " + Picture + " at " + At(Offset));
        CursorPicture = Picture;
        CursorOffset = Offset;
    }
    void SetCursorOffset(TPoint Offset) override {
        Record("Shell cursor offset " + At(Offset));
        // The picture stays as SetCursor left it.
        CursorOffset = Offset;
    }

    void LoadingProgress(std::int32_t Percent) override {
        Record("Shell progress " + std::to_string(Percent));
    }
    bool DeveloperMode() override { return Developer; }
    void ShowMrak() override { Record("Shell ShowMrak"); }
    void FadeFrameToBlack(std::int32_t Ms) override {
        Record("Shell FadeFrameToBlack " + std::to_string(Ms));
    }

    std::int32_t ProfileInteger(const std::string& Name, std::int32_t Index) override {
        Record("Shell profile " + Name + " " + std::to_string(Index));
        const auto key = ProfileIntegers.find(Name);
        if (key == ProfileIntegers.end()) return -1;
        // A negative index means the first entry. For a key holding 7 and 8, index -1 gives 7,
        // index 1 gives 8 and index 2 gives -1.
        const std::size_t entry = Index < 0 ? 0 : static_cast<std::size_t>(Index);
        return entry < key->second.size() ? key->second[entry] : -1;
    }
    void SetProfileInteger(const std::string& Name, std::int32_t Value, std::int32_t Index) override {
        Record("Shell set-profile " + Name + " " + std::to_string(Value) + " " + std::to_string(Index));
        TIntegers& values = ProfileIntegers[Name];
        const std::size_t entry = Index < 0 ? 0 : static_cast<std::size_t>(Index);
        // Fills the gap with zeros: writing 9 at index 3 of a list holding just 5 gives 5, 0, 0,
        // 9. The entries in between then read 0 and no longer -1.
        if (values.size() <= entry) values.resize(entry + 1, 0);
        values[entry] = Value;
    }
    void LoadPlayer() override {
        Record("Shell LoadPlayer");
        // The hook is optional; without it, loading leaves the profile's values as they are.
        if (OnLoadPlayer) OnLoadPlayer();
    }

    // ---- IGameTrace
    bool TraceOn() const override { return Tracing; }
    // Copies the text, as a string_view may refer to a buffer that is gone by the time the test
    // looks. Recording has no say here, so trace lines are kept even when Calls is not.
    void TraceLine(std::string_view Line) override { TraceLines.emplace_back(Line); }
};

}  // namespace zel::testing
