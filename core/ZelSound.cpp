/*
 * Maps event names from an XML document to sound files and volumes, loads those files and plays
 * them by name. Loading the events can lead straight into the per-file loaders, which append
 * entries to MusicList; PlayMusic looks names up there and may append a second instance.
 * AddSoundEffect takes another path: it resolves an event and only queues it in Effects. Indexes
 * and references into MusicList hold only until the list changes.
 */
#include "core/ZelSound.h"

#include <algorithm>

#include "core/FileFolder.h"
#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "platform/AsciiCase.h"
#include "platform/ZelClock.h"
#include "platform/ZelFiles.h"

namespace zel {

std::string CurrentMusicName;
std::int32_t GlobalMusicVolume = 100;
std::int32_t GlobalSoundVolume = 100;

TSoundTransitions g_soundTransitions;

// The runtime scope runs this both when its sound step starts and when that step is undone, so
// volumes and the music name do not carry over to the next scope.
void ResetSoundState() {
    CurrentMusicName.clear();
    GlobalMusicVolume = 100;
    GlobalSoundVolume = 100;
    g_soundTransitions.Reset();
}

namespace {

std::string BoolText(bool B) { return B ? "-1" : "0"; }

// A sound file is one whose name ends in "ogg" or "wav", in any letter case.
bool IsSoundFile(const std::string& Name) {
    // For a shorter name the subtraction below would wrap and substr would raise. Only the last
    // three characters count, so a dot is not required.
    if (Name.size() < 3) return false;
    const std::string_view tail = std::string_view(Name).substr(Name.size() - 3);
    return SameText(tail, "ogg") || SameText(tail, "wav");
}

// A loose file of the data tree, found without regard to case.
std::string LoosePath(const std::string& Dir, const std::string& Name) { return ResolveGamePath(Dir + Name); }

std::unique_ptr<TMemoryStream> ReadIntoStream(const std::string& Path) {
    auto stream = std::make_unique<TMemoryStream>();
    stream->Assign(ReadWholeFile(Path, kMaxSoundFileBytes));
    return stream;
}

// A copy of an archive entry, so that later reads of the entry leave it alone.
std::unique_ptr<TMemoryStream> CopyOfEntry(TFileFolder& Folder, const std::string& Name) {
    const TMemoryStream* entry = Folder.GetFile(Name);
    if (entry == nullptr) throw EZelError("no such entry");
    auto copy = std::make_unique<TMemoryStream>();
    copy->Assign(entry->Memory(), static_cast<std::size_t>(entry->Size()));
    return copy;
}

// The variant file names of an event: the text without its last four characters, then the number.
std::string VariantName(const std::string& Text, std::int32_t Number) {
    // "boom.wav" with number 2 gives "boom2.ogg": the ending becomes .ogg whatever it was. A text
    // of four characters or fewer keeps nothing, so only the number and the ending remain.
    const std::size_t keep = Text.size() > 4 ? Text.size() - 4 : 0;
    return Text.substr(0, keep) + IntToStr(Number) + ".ogg";
}

// An integer attribute; absent gives fallback, a value that is not a number raises.
std::int32_t IntAttribute(const TZelXMLTag& Tag, std::string_view Name, std::int32_t Fallback) {
    const TZelParserAttribute* a = Tag.FindAttribute(Name);
    if (a == nullptr) return Fallback;
    const auto v = ParseInt32(TrimBlanks(a->Value()));
    if (!v) throw EZelError("not a number");
    return *v;
}

}  // namespace

// Queues an effect rather than touching the audio device: the name goes to AddSoundEffect as an
// event name, with -1 for a start at the current tick. An empty name is logged and then ignored.
void TZelSoundInterfaceMethods::PlayMusic(const std::string& Name) {
    const std::string text = "TZelSoundInterfaceMethods.PlayMusic (" + Name + ")";
    LogHint(text);
    Guarded(
        [&] {
            if (Name.empty()) return;
            // This object is shared and can outlive the sound system; Free clears Owner, so a late
            // call raises here instead of using a dead pointer.
            if (Owner == nullptr) throw EZelError("sound system freed");
            Owner->AddSoundEffect(Name, 100, -1, false, 0, 0, 0, 0, 0, 0, false, -1);
        },
        [&] { return text; });
}

TZelSound::TZelSound(IZelAudio& Audio, IZelSoundOwner* Owner) : audio_(Audio), owner_(Owner) {
    Methods = std::make_shared<TZelSoundInterfaceMethods>(this);
    LogHint("TZelSound Created!");
}

TZelSound::~TZelSound() {
    if (!freed_) Free();
}

void TZelSound::Init(std::intptr_t WindowHandle, const std::string& Text) {
    Guarded(
        [&] {
            g_soundTransitions.ChangeStart = 0xFFFFFFFFu;
            if (!audio_.Init()) LogHint("BASS_Init");
        },
        [&] { return "TZelSound.Init (" + IntToStr(WindowHandle) + ", " + Text + ")"; });
}

void TZelSound::Free() {
    // Set before the work, so that a failure inside the guard does not make the destructor start
    // over.
    freed_ = true;
    Guarded(
        [&] {
            // Handles are released while the entries still exist, because an entry can own the
            // memory its stream was created from; clearing the list first would free that memory
            // under a live stream.
            for (const TOneMusic& m : MusicList) audio_.StreamFree(m.Handle);
            MusicList.clear();
            Events.reset();
            if (Methods) Methods->Owner = nullptr;
            Methods.reset();
            LogHint("TZelSound Destroyed!");
        },
        [] { return std::string("TZelSound.Free"); });
}

void TZelSound::LoadSoundsEventsFromFile(const std::string& FileName, const std::string& Dir, bool LoadAll) {
    const std::string args = "TZelSound.LoadSoundsEventsFromFile (" + FileName + ", " + Dir + ")";
    Guarded(
        TGuardLevel::Warning,
        [&] {
            const std::string path = LoosePath(Dir, FileName);
            if (!FileExists(path)) {
                LogWarning(args + " File not found");
                return;
            }
            // Parsed into a fresh document and moved into Events only on success: a file that
            // fails to parse leaves the earlier events in force.
            auto doc = std::make_unique<TZelParser>();
            doc->LoadFromFile(path);
            Events = std::move(doc);
            // The empty event name selects all events; the load mark is honoured, so those marked
            // "FALSE" are left out.
            if (LoadAll) LoadSoundsFormSoundsEvents(false, Folder, Dir, true, "");
        },
        [&] { return args; });
}

void TZelSound::LoadSoundsEventsFromFileFolder(const std::string& FileName, TFileFolder* Archive,
                                               bool LoadAll) {
    const std::string args = "TZelSound.LoadSoundsEventsFromFileFolder (" + FileName + ", ...)";
    Guarded(
        TGuardLevel::Warning,
        [&] {
            if (Archive == nullptr) throw EZelError("no archive");
            TMemoryStream* entry = Archive->GetFile(FileName);
            if (entry == nullptr) {
                LogWarning(args + " File not found");
                return;
            }
            auto doc = std::make_unique<TZelParser>();
            doc->LoadFromStream(*entry);
            Events = std::move(doc);
            if (LoadAll) LoadSoundsFormSoundsEvents(true, Archive, "", true, "");
        },
        [&] { return args; });
}

void TZelSound::LoadSoundsFormSoundsEvents(bool FromFolder, TFileFolder* Archive, const std::string& Dir,
                                           bool HonourLoadMark, const std::string& EventName) {
    Guarded(
        [&] {
            // Visits the direct children of the document's first element. A failure that escapes
            // in the loop ends it, so events after a malformed VerCount are not loaded, while
            // sounds loaded before it stay in MusicList.
            if (Events == nullptr || Events->TagCount() == 0) throw EZelError("no sound events");
            for (const auto& event : Events->GetTag(0)->Tags()) {
                if (!EventName.empty() && event->Name() != EventName) continue;
                const TZelParserAttribute* load = event->FindAttribute("Load");
                if (HonourLoadMark && load != nullptr && SameText(load->Value(), "FALSE")) continue;
                // VerCount 3 on an event with "step.ogg" loads step1.ogg, step2.ogg and step3.ogg;
                // without the attribute, or at zero or below, step.ogg itself is loaded.
                const std::int32_t count = IntAttribute(*event, "VerCount", 0);
                std::vector<std::string> files;
                if (count > 0)
                    for (std::int32_t i = 1; i <= count; ++i) files.push_back(VariantName(event->Value(), i));
                else
                    files.push_back(event->Value());
                for (const std::string& file : files) {
                    if (FromFolder)
                        LoadSoundsOrMusicFromFolder(file, Archive);
                    else
                        LoadSoundsOrMusicFromDir(file, Dir);
                }
            }
        },
        [] { return std::string("TZelSound.LoadSoundsFormSoundsEvents"); });
}

std::string TZelSound::GetEventSoundName(const std::string& EventName, bool, std::int32_t) {
    return Guarded(
        [&]() -> std::string {
            if (Events == nullptr) return {};
            const TZelXMLTag* event = Events->FindTagDeep(EventName);
            if (event == nullptr) return {};
            const std::int32_t count = IntAttribute(*event, "VerCount", 0);
            // RandomInt(3) gives 0 to 2, so adding 1 gives variants 1 to 3, the same numbers the
            // loader uses. Each pick advances the global seed and so shifts later draws elsewhere.
            if (count > 0) return VariantName(event->Value(), RandomInt(count) + 1);
            return event->Value();
        },
        [&] { return "TZelSound.GetEventSoundName (" + EventName + ")"; }, std::string());
}

std::int32_t TZelSound::GetEventSoundVolume(const std::string& EventName, const std::string& AttributeName) {
    // 100 is the neutral value for "Volume" and 0 for other attributes such as "Pan"; it stands in
    // for an unknown event, an absent attribute and a value that is not a number.
    const std::int32_t fallback = AttributeName == "Volume" ? 100 : 0;
    return Guarded(
        [&]() -> std::int32_t {
            const TZelXMLTag* event = Events ? Events->FindTagDeep(EventName) : nullptr;
            if (event == nullptr) return fallback;
            return IntAttribute(*event, AttributeName, fallback);
        },
        [&] { return "TZelSound.GetEventSoundVolume (" + EventName + ", " + AttributeName + ")"; }, fallback);
}

void TZelSound::LoadSoundsOrMusicFromDir(const std::string& Name, const std::string& Dir) {
    const std::string args = "(" + Name + ", " + Dir + ")";
    Guarded(
        [&] {
            const std::string path = LoosePath(Dir, Name);
            if (!FileExists(path)) {
                LogWarning("TZelSound.LoadSoundsOrMusicFromDir " + args + " File not found");
                return;
            }
            if (IsSoundFile(Name)) {
                TOneMusic m;
                m.Name = Name;
                m.Handle = audio_.StreamCreateFile(path);
                m.Length = static_cast<std::uint32_t>(audio_.ChannelGetLength(m.Handle));
                MusicList.push_back(std::move(m));
                // The entry has been moved into the list, so the check reads it there. It stays
                // even with handle 0: PlayMusic then finds the name and reports the bad handle.
                if (MusicList.back().Handle == 0)
                    LogError("LoadSoundsOrMusicFromDir " + args + "MusicList[idx].Handle=0");
            }
            LogHint("TZelSound.LoadSoundsOrMusicFromDir " + args + " - Done");
        },
        [&] { return "TZelSound.LoadSoundsOrMusicFromDir " + args; });
}

void TZelSound::LoadSoundsOrMusicFromFolder(const std::string& Name, TFileFolder* Archive) {
    Guarded(
        [&] {
            // Events may share a file, so a name that is already loaded is not loaded again.
            if (FindMusicByName(Name) >= 0) return;
            if (Archive == nullptr) throw EZelError("no archive");
            if (Archive->IndexOf(Name) < 0) {
                LogWarning("TZelSound.LoadSoundsOrMusicFromFolder (" + Name + ", ...) File not found");
                return;
            }
            if (IsSoundFile(Name)) LoadMusicFromStream(CopyOfEntry(*Archive, Name), Name, false);
        },
        [&] { return "TZelSound.LoadSoundsOrMusicFromFolder (" + Name + ", ...)"; });
}

void TZelSound::LoadAllSoundsAndMusicFromDir(const std::string& Dir, bool Enabled, bool Extra) {
    Guarded(
        [&] {
            // Checked before Enabled, so a missing folder is logged even when loading is switched
            // off.
            if (!DirectoryExists(ResolveGamePath(Dir))) {
                LogWarning("TZelSound.LoadAllSoundsFromDir (" + Dir + ") Directory not Exist");
                return;
            }
            if (!Enabled) return;
            for (const std::string& name : ListLines(GetFileListByMask(Dir, "*.*")))
                if (IsSoundFile(name)) LoadMusicFromStream(ReadIntoStream(LoosePath(Dir, name)), name, false);
        },
        [&] {
            return "TZelSound.LoadAllSoundsAndMusicFromDir (" + Dir + ", " + BoolText(Enabled) + ", " +
                   BoolText(Extra) + ")";
        });
}

void TZelSound::LoadAllSoundsAndMusicFromFileFilder(TFileFolder* Archive, bool Enabled, bool Extra) {
    Guarded(
        [&] {
            if (!Enabled) return;
            if (Archive == nullptr) throw EZelError("no archive");
            for (std::size_t i = 0; i < Archive->Dir.size(); ++i) {
                const std::string name = Archive->Dir[i].Name;
                if (!IsSoundFile(name)) continue;
                // MemFiles runs parallel to Dir, so one index serves both. This is the archive's
                // own stream, loaded below only when it is still empty.
                TMemoryStream& stream = Archive->MemFiles[i].Stream;
                if (stream.Size() == 0) Archive->LoadFileToMemory(name);
                // The raw pointer overload borrows the stream: the archive must keep it loaded and
                // in place for as long as the entry is in use.
                if (FindMusicByName(name) < 0) LoadMusicFromStream(&stream, name, false);
            }
        },
        [&] {
            return "TZelSound.LoadAllSoundsAndMusicFromFileFilder (..., " + BoolText(Enabled) + ", " +
                   BoolText(Extra) + ")";
        });
}

void TZelSound::LoadMusicFromStream(TMemoryStream* Stream, const std::string& Name, bool EntryOnly) {
    Guarded(
        [&] {
            // The entry is appended first and completed in place, so a null stream still leaves an
            // entry with just its name. EntryOnly asks for exactly that state.
            AddEmptyMusic(Name);
            if (EntryOnly) return;
            if (Stream == nullptr) throw EZelError("no stream");
            TOneMusic& m = MusicList.back();
            m.Handle = audio_.StreamCreateMemory(Stream->Memory(), static_cast<std::size_t>(Stream->Size()));
            m.Kind = 0;
            m.Size = static_cast<std::int32_t>(Stream->Size());
            m.Length = static_cast<std::uint32_t>(audio_.ChannelGetLength(m.Handle));
            m.Stream = Stream;
        },
        [&] { return "TZelSound.LoadMusicFromStream (..., " + Name + ", ...)"; });
}

void TZelSound::LoadMusicFromStream(std::unique_ptr<TMemoryStream> Stream, const std::string& Name,
                                    bool EntryOnly) {
    const std::size_t before = MusicList.size();
    LoadMusicFromStream(Stream.get(), Name, EntryOnly);
    // Ownership moves only into an entry that was really added and points at this stream;
    // otherwise, as with EntryOnly, the buffer is freed on return. Moving the pointer keeps the
    // stream at its address, so the entry's Stream stays valid.
    if (MusicList.size() > before && MusicList.back().Stream == Stream.get())
        MusicList.back().OwnStream = std::move(Stream);
}

void TZelSound::AddEmptyMusic(const std::string& Name) {
    Guarded(
        [&] {
            TOneMusic m;
            m.Name = Name;
            MusicList.push_back(std::move(m));
        },
        [&] { return "TZelSound.AddEmptyMusic (" + Name + ")"; });
}

// The match is exact, letter case included, and the first one wins, so second instances appended
// later do not hide the original.
int TZelSound::FindMusicByName(const std::string& Name) const {
    return Guarded(
        [&] {
            for (std::size_t i = 0; i < MusicList.size(); ++i)
                if (MusicList[i].Name == Name) return static_cast<int>(i);
            return -1;
        },
        [&] { return "TZelSound.FindMusicByName (" + Name + ")"; }, -1);
}

TAudioHandle TZelSound::GetMusicByName(const std::string& Name) const {
    return Guarded(
        [&]() -> TAudioHandle {
            for (const TOneMusic& m : MusicList)
                if (m.Name == Name) return m.Handle;
            return 0;
        },
        [&] { return "TZelSound.GetMusicByName (" + Name + ")"; }, TAudioHandle{0});
}

// Loads the sound again as a new entry at the end of MusicList and points Idx at it. A loose file
// in SoundDir takes precedence over the archive. A false return leaves Idx alone, so PlayMusic
// goes on with the existing instance; a raise passes to PlayMusic's guard and nothing is played.
bool TZelSound::MakeSecondInstance(int& Idx, const std::string& Name) {
    const std::string path = LoosePath(SoundDir, Name);
    std::unique_ptr<TMemoryStream> copy;
    if (FileExists(path)) {
        copy = ReadIntoStream(path);
    } else if (FromFileFolder) {
        if (Folder == nullptr) throw EZelError("no archive");
        if (Folder->IndexOf(Name) < 0) return false;
        copy = CopyOfEntry(*Folder, Name);
    } else {
        copy = ReadIntoStream(path);  // raises: the file cannot be read
    }
    // Kind and Size are copied out before the load, because the append can reallocate MusicList
    // and leave this reference dangling.
    const TOneMusic& old = MusicList[static_cast<std::size_t>(Idx)];
    const std::uint8_t kind = old.Kind;
    const std::int32_t size = old.Size;
    LoadMusicFromStream(std::move(copy), Name, false);
    TOneMusic& m = MusicList.back();
    m.Name = Name;
    m.Kind = kind;
    m.Size = size;
    // The extra instance gets a release time 5000 ticks ahead: made at tick 12000, it holds 17000.
    m.ReleaseTime = GetTickCount() + 5000;
    Idx = static_cast<int>(MusicList.size()) - 1;
    return true;
}

void TZelSound::PlayMusic(const std::string& Name, std::int32_t MusicVolume, std::int32_t SoundVolume,
                          std::int32_t Kind, bool Loop) {
    const std::string args =
        "TZelSound.PlayMusic (" + Name + ", " + IntToStr(MusicVolume) + ", " + IntToStr(SoundVolume);
    Guarded(
        [&] {
            const auto hint = [&](const char* What) {
                LogHint(args + ") Time: " + UIntToStr(GetTickCount()) + What);
            };
            hint(" - Start");
            int idx = FindMusicByName(Name);
            if (idx == -1) {
                LogWarning(args + ", ) Music not found");
                hint(" - Done");
                return;
            }
            const std::string handleError = "PlayMusic (" + Name + ")" + "MusicList[idx].Handle=0";
            // A sound without a handle is reported and dropped before its position is asked for.
            if (MusicList[static_cast<std::size_t>(idx)].Handle == 0) {
                LogError(handleError);
                return;
            }
            const std::int64_t got =
                audio_.ChannelGetPosition(MusicList[static_cast<std::size_t>(idx)].Handle);
            std::uint32_t position = static_cast<std::uint32_t>(got);
            // Tested on the signed value: -1 cast to unsigned is 4294967295, which would look like
            // a sound far into playback and trigger a second instance.
            if (got < 0) {
                LogError(args + ", ) PosM:=BASS_ChannelGetPosition(MusicList[idx].Handle)");
                position = 0;
            }
            // A sound that is playing, or ended without being rewound: a second instance lets both
            // sound at once.
            if (position > 0 && MusicList[static_cast<std::size_t>(idx)].Kind == 0)
                MakeSecondInstance(idx, Name);
            // Taken only now, since MakeSecondInstance can change idx and reallocate the list.
            TOneMusic& m = MusicList[static_cast<std::size_t>(idx)];
            if (m.Handle == 0) LogError(handleError);
            if (Loop) audio_.ChannelSetLoop(m.Handle, true);
            // Kind also steers the next call: 0 allows a second instance while the position is
            // above zero, whereas music (1) keeps to its existing entry.
            m.Kind = static_cast<std::uint8_t>(Kind);
            if (Kind == 0) {
                audio_.ChannelSetVolume(m.Handle, SoundVolume);
            } else if (Kind == 1) {
                audio_.ChannelSetVolume(m.Handle, MusicVolume);
                CurrentMusicName = Name;
            }
            audio_.ChannelPlay(m.Handle, Loop);
            hint(" - Done");
        },
        [&] { return args + ", )"; });
}

void TZelSound::StopMusic(bool All, const std::string& Name) {
    Guarded(
        [&] {
            for (const TOneMusic& m : MusicList) {
                // With a name, every entry of that name stops, second instances included, and All
                // has no effect. Without one, music (Kind 1) stops, or the whole list when All is
                // set.
                const bool stop = Name.empty() ? (m.Kind == 1 || All) : m.Name == Name;
                if (!stop) continue;
                audio_.ChannelStop(m.Handle);
                // Back at position zero, the next PlayMusic reuses this entry instead of making a
                // second instance.
                audio_.ChannelRewind(m.Handle);
            }
            std::erase_if(Effects, [&](const TSoundEffect& E) { return E.FileName == Name; });
        },
        [&] { return "TZelSound.StopMusic (" + BoolText(All) + ")"; });
}

void TZelSound::Pause() {
    audio_.Pause();
    Paused = true;
}

void TZelSound::Resume() {
    Paused = false;
    audio_.Start();
}

void TZelSound::SetVolumes(std::int32_t, std::int32_t, std::int32_t) {}

// Queues an effect and plays nothing itself. A file variant is picked now, not when the effect
// starts, and the volume, pan and music change are read from the event's attributes.
void TZelSound::AddSoundEffect(const std::string& EventName, std::int32_t Volume, std::int32_t StartTick,
                               bool Loop, std::int32_t Extra1, std::int32_t Extra2, std::int32_t Extra3,
                               std::int32_t ChangeMusicPercent, std::int32_t ChangeMusicDuration,
                               std::int32_t Pan, bool, std::int32_t) {
    std::string name = EventName;
    Guarded(
        [&] {
            // "Click.ogg" becomes the event name "Click"; the search runs on an upper-case copy,
            // so the ending may be in any letter case.
            if (AsciiUpperCase(name).find(".OGG") != std::string::npos) name.resize(name.size() - 4);
            TSoundEffect e;
            e.FileName = GetEventSoundName(name);
            if (e.FileName.empty()) LogWarning("TZelSound.AddSoundEffect(" + name + ") not found sound");
            const std::int32_t volume = GetEventSoundVolume(name, "Volume");
            e.ChangeMusicPercent = GetEventSoundVolume(name, "ChangeMusicPercent");
            e.ChangeMusicDuration = GetEventSoundVolume(name, "ChangeMusicDuration");
            e.Pan = GetEventSoundVolume(name, "Pan");
            // -1 means the current tick; other values are taken as a tick count.
            e.StartTick = StartTick == -1 ? GetTickCount() : static_cast<std::uint32_t>(StartTick);
            e.Loop = Loop;
            // Event volume 50 with a global volume of 80 gives 50 * 80 / 100 = 40. The product is
            // formed in double, so large attribute values cannot overflow a 32-bit integer.
            e.Volume = RoundToInt32(static_cast<double>(volume) * GlobalSoundVolume / 100.0);
            Effects.push_back(std::move(e));
        },
        [&] {
            std::string line = "TZelSound.AddSoundEffect (" + name;
            for (const std::int32_t v : {Volume, StartTick}) line += ", " + IntToStr(v);
            line += ", " + BoolText(Loop);
            for (const std::int32_t v :
                 {Extra1, Extra2, Extra3, ChangeMusicPercent, ChangeMusicDuration, Pan})
                line += ", " + IntToStr(v);
            return line + ")";
        });
}

}  // namespace zel
