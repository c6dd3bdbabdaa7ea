#pragma once
// What the rules need of the world, and all that they know of it: the time, drawing, effect lists,
// widgets by name, sounds and music, and the few shell operations the rules call. Each concern is
// one narrow interface; IGameHost holds them together. The game window implements them over its
// engines (game/shell/ZelGameHost.h); the tests implement them with a recording twin.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/SFunctions.h"
#include "core/ZelBaseClasses.h"
#include "game/play/GameConstants.h"
#include "game/play/GameParams.h"
#include "game/play/GameTrace.h"
#include "platform/ZelWindow.h"

namespace zel {

class IZelGraphic;
class TZelParser;

// The frame's tick, read once per frame pass, and the system tick, read afresh at each call.
class IHostTime {
public:
    virtual ~IHostTime() = default;
    virtual TTick FrameTick() = 0;
    virtual TTick SystemTick() = 0;
    // The frame tick of the last completed pass of the frame loop.
    virtual TTick LastPassTime() = 0;
    // Measures the frame timer's speed factor again.
    virtual void CalibrateSpeed() = 0;
};

// The toolkit's drawing interface, and the questions the rules ask of the named surfaces.
class IHostDrawing {
public:
    virtual ~IHostDrawing() = default;
    virtual IZelGraphic& Graphic() = 0;
    virtual bool SurfaceExists(const std::string& Name) = 0;
    // 0, 0 for a surface that does not exist.
    virtual TSize SurfaceSize(const std::string& Name) = 0;
    // Loads the picture file FileName as the surface SurfaceName unless that surface exists already.
    virtual void LoadPicture(const std::string& FileName, const std::string& SurfaceName) = 0;
    // A new transparent surface of that size; an existing surface of the name is replaced.
    virtual void CreateSurface(const std::string& Name, TSize Size) = 0;
    // Deletes the surface when it exists.
    virtual void DeleteSurface(const std::string& Name) = 0;
    // Mirrors the surface left to right, alpha too.
    virtual void MirrorSurface(const std::string& Name) = 0;
    // Draws Source zoomed by Zoom into Target about the centres of both (angle 0, smoothed, with
    // alpha).
    virtual void ZoomInto(const std::string& Source, const std::string& Target, double Zoom) = 0;
    // Draws Source turned by Angle degrees and zoomed by Zoom into Target about the centres of both
    // (smoothed, with alpha).
    virtual void RotoZoomInto(const std::string& Source, const std::string& Target, double Angle,
                              double Zoom) = 0;
    // A new surface Target as a copy of Source; an existing surface of the name is replaced.
    virtual void CopySurface(const std::string& Source, const std::string& Target) = 0;
    // Draws the picture with its top-left at At on Target with opacity Alpha.
    virtual void DrawPicture(const std::string& Picture, const std::string& Target, TPoint At,
                             std::uint8_t Alpha) = 0;
    // Turns the surface into a normal map.
    virtual void ConvertToNormalMap(const std::string& Name) = 0;
    // Tiles Source over the whole of Target, scrolled by Offset.
    virtual void DrawFlatTile(const std::string& Source, const std::string& Target, TPoint Offset) = 0;
    // Displaces Light through the normal map Bump into Target at At, the light at LightAt.
    virtual void DrawBumpFlat(const std::string& Bump, const std::string& Light, const std::string& Target,
                              TPoint At, TPoint LightAt) = 0;
    // Fills the existing surface Target with the glow of Source's outline: colour Colour, blur radius
    // Radius, alpha ramp Low, Peak, High, capped at MaxAlpha; Source itself is not drawn.
    virtual void DrawGlowFrame(const std::string& Source, const std::string& Target, std::uint32_t Colour,
                               std::uint8_t Radius, std::uint8_t Low, std::uint8_t Peak, std::uint8_t High,
                               std::uint8_t MaxAlpha) = 0;
    // Copies the rectangle Rect of Source into the existing surface Target at At, colour and alpha
    // both: the target then holds the source's pixels there, as they are.
    virtual void CopyWithAlpha(const std::string& Source, const std::string& Target, TRect Rect,
                               TPoint At) = 0;
};

// How a data file was read.
enum class TDataRead : std::uint8_t {
    Read,
    NotInArchive,  // archive mode, and the archive has no entry of that name
    NoSuchFile,    // loose mode, and the folder has no such file
    DoesNotParse,  // read, but not whole: the document holds what could be built of it
};

// The game's data files: archive entries in archive mode, else files of a loose folder, given as
// the game writes it (Windows separators, from the program folder).
class IHostData {
public:
    virtual ~IHostData() = default;
    // True when the data come from the archive ("FromFileFolder").
    virtual bool FromArchive() = 0;
    virtual TDataRead ReadDocument(const std::string& FileName, const std::string& Folder,
                                   TZelParser& Document) = 0;
    virtual TDataRead ReadText(const std::string& FileName, const std::string& Folder, std::string& Text) = 0;
    // The loose file Folder + FileName when it is there (its name in any letter case), else the
    // archive entry, whatever the mode: Read, DoesNotParse, or NotInArchive when neither is there.
    virtual TDataRead ReadDocumentDiskFirst(const std::string& FileName, const std::string& Folder,
                                            TZelParser& Document) = 0;
    // Writes the document whole to Folder + FileName (onto the file of that name in any letter
    // case), the folder made with its parents first; raises when it cannot be written, the old
    // file then left as it was.
    virtual void WriteDocument(const std::string& FileName, const std::string& Folder,
                               TZelParser& Document) = 0;
    // The folder as the system names it, for the log lines.
    virtual std::string NativeFolder(const std::string& Folder) = 0;
    // Makes the pictures of the loaded effect Effect ("ef....xml") as surfaces, from the archive or
    // the loose tree.
    virtual void PrepareEffectPictures(const std::string& Effect) = 0;
    // The archive's entry names in directory order; none in loose mode.
    virtual TStrings ArchiveEntryNames() = 0;
    // Drops the in-memory copy of archive entry Index; a later read of the entry reads it again.
    virtual void FreeArchiveEntry(std::int32_t Index) = 0;
};

// Where the first particle of an effect instance's first particle system is drawn (its position
// plus the instance's offset), and its alpha, 0 to 1.
struct TParticleSpot {
    double X = 0.0;
    double Y = 0.0;
    double Alpha = 0.0;
};

// Named effect lists of named instances; ticks are system ticks in milliseconds.
class IHostEffects {
public:
    virtual ~IHostEffects() = default;
    virtual bool HasList(const std::string& List) = 0;
    virtual void AddList(const std::string& List) = 0;
    virtual void DeleteList(const std::string& List) = 0;
    // A new instance Instance of the effect file Template, started at Start and drawn at At.
    virtual void Add(const std::string& List, const std::string& Instance, const std::string& Template,
                     TTick Start, TPoint At) = 0;
    virtual void Delete(const std::string& List, const std::string& Instance) = 0;
    virtual void Move(const std::string& List, const std::string& Instance, TPoint At) = 0;
    // The instance is in the list: it has not finished.
    virtual bool Present(const std::string& List, const std::string& Instance) = 0;
    // The instance's start tick; none when it is not in the list.
    virtual std::optional<TTick> InstanceStart(const std::string& List, const std::string& Instance) = 0;
    virtual void Update(const std::string& List, TTick Now) = 0;
    virtual void Draw(const std::string& List, const std::string& Surface, TTick Now, TPoint Offset) = 0;
    // Substitutes Resource (a surface name) for the instance's resource Key.
    virtual void SetResource(const std::string& List, const std::string& Instance, const std::string& Key,
                             const std::string& Resource) = 0;
    // The instance's own settings, for the scripts the rules write into it. Each raises the engine
    // error when the instance, its particle system or its path function is not there.
    // Restarts the instance and its functions at Start.
    virtual void Start(const std::string& List, const std::string& Instance, TTick Start) = 0;
    // Removes the particles of the instance's particle system System and gives it the picture.
    virtual void SetSystemPicture(const std::string& List, const std::string& Instance, std::int32_t System,
                                  const std::string& Picture) = 0;
    // Resets the instance's path function Function and gives it the path script Script.
    virtual void SetPathScript(const std::string& List, const std::string& Instance,
                               const std::string& Function, const std::string& Script) = 0;
    // Gives the instance a lifetime of Ms milliseconds and lets its systems create their first
    // particles.
    virtual void Launch(const std::string& List, const std::string& Instance, std::int32_t Ms) = 0;
    // Sets the throw interval of the instance's particle system System, in milliseconds.
    virtual void SetThrowInterval(const std::string& List, const std::string& Instance, std::int32_t System,
                                  std::int32_t Ms) = 0;
    // Initialises the instance again: its systems create their first particles anew.
    virtual void Reinit(const std::string& List, const std::string& Instance) = 0;
    // The colour value (0 to 1) of particle Particle of the instance's system System; 0 when the
    // instance, the system or the particle is not there.
    virtual double ColorValue(const std::string& List, const std::string& Instance, std::int32_t System,
                              std::int32_t Particle) = 0;
    // Draws the instances started before Now, as Draw does, leaving out the instance Except.
    virtual void DrawExcept(const std::string& List, const std::string& Surface, TTick Now, TPoint Offset,
                            const std::string& Except) = 0;
    // The instance's particle systems: their count, and removing one's particles.
    virtual std::int32_t SystemCount(const std::string& List, const std::string& Instance) = 0;
    virtual void ClearSystem(const std::string& List, const std::string& Instance, std::int32_t System) = 0;
    // Gives the instance's particle system System the picture, its particles kept.
    virtual void SetSystemResource(const std::string& List, const std::string& Instance, std::int32_t System,
                                   const std::string& Picture) = 0;
    // The first particle of the instance's first particle system; none when the instance, that
    // system or a particle of it is not there.
    virtual std::optional<TParticleSpot> FirstParticle(const std::string& List,
                                                       const std::string& Instance) = 0;
    // Moves the instance's particle system System to (X, Y, Z), its particles' common offset.
    virtual void SetSystemPosition(const std::string& List, const std::string& Instance, std::int32_t System,
                                   double X, double Y, double Z) = 0;
    // Resets the path function Function of the loaded effect Effect's form copy, the one that forms
    // play as their opening and closing effects, and gives it the path script Script; false,
    // changing nothing, when no effect of that name is loaded. Raises the engine error when the
    // effect has no such path function.
    virtual bool SetFormEffectPath(const std::string& Effect, const std::string& Function,
                                   const std::string& Script) = 0;
};

// Widgets and forms by name. A widget that does not exist is skipped, as is every call while the
// window has no widgets: setting changes nothing, reading gives Null, the stack stays as it is.
class IHostWidgets {
public:
    virtual ~IHostWidgets() = default;
    virtual void Set(std::string_view Widget, std::string_view Property, std::string_view Value) = 0;
    virtual TZelVariant Get(std::string_view Widget, std::string_view Property) = 0;
    virtual bool Exists(std::string_view Widget) = 0;
    // The widget's index among the interface objects, -1 when it does not exist.
    virtual std::int32_t ObjectIndex(std::string_view Widget) = 0;
    // Sets a property of the interface object at Index; an index out of range is skipped.
    virtual void SetByIndex(std::int32_t Index, std::string_view Property, std::string_view Value) = 0;
    // The modal stack of forms.
    virtual void ShowModal(const std::string& Form) = 0;
    virtual void HideModal(const std::string& Form) = 0;
    virtual void HideTopModal() = 0;
    virtual void HideModalList() = 0;
    virtual void ChangeTopModal(const std::string& Form) = 0;
    // The top form's name; empty when the stack is empty.
    virtual std::string TopModal() = 0;
    virtual bool IsModal(const std::string& Form) = 0;
    // Runs the window's published handler of that name, as a script does; one that nothing
    // publishes writes "<name> - not found".
    virtual void RunHandler(const std::string& Name) = 0;
    // The interface engine gets a press and at once its release, as from the mouse.
    virtual void Press(TMouseButton Button, TShiftState Shift, TPoint At) = 0;
    // When the widget is a typing label and visible: the tick its typing, restarted at Now, ends.
    virtual std::optional<TTick> TypingEnd(std::string_view Widget, TTick Now) = 0;
};

// Sound events and the music.
class IHostSound {
public:
    virtual ~IHostSound() = default;
    // Queues one play of the sound event Name, now.
    virtual void Event(const std::string& Name) = 0;
    // Queues one play of the sound event Name to start at the system tick Start.
    virtual void EventAt(const std::string& Name, TTick Start) = 0;
    // Plays the loaded music Name at once, looped.
    virtual void PlayMusic(const std::string& Name) = 0;
    // Switches from the music playing to Name: the old music fades out over the last second
    // before now + FadeOut + Delay, then Name starts looped and fades in over FadeIn ms.
    virtual void ChangeMusic(const std::string& Name, std::int32_t FadeOut, std::int32_t FadeIn,
                             std::int32_t Delay) = 0;
    // The music file Name has been loaded.
    virtual bool MusicLoaded(const std::string& Name) = 0;
    // Loads the music file Name from the archive, or from the loose tree's music folder.
    virtual void LoadMusic(const std::string& Name) = 0;
    virtual void StopMusic() = 0;
    // Loads the sound files of the event Name, from the archive or the loose tree.
    virtual void LoadEvent(const std::string& Name) = 0;
    // Queues one play of the sound event Name now, looped or not, with a number kept beside it.
    virtual void SoundEffect(const std::string& Name, bool Looped, std::int32_t Number) = 0;
    // Stops the channels of the sound Name and its queued plays.
    virtual void StopSound(const std::string& Name) = 0;
    // The name of the music playing.
    virtual std::string CurrentMusic() = 0;
};

// The shell's operations that the rules call.
class IHostShell {
public:
    virtual ~IHostShell() = default;
    virtual void SavePlayer() = 0;
    virtual void ShowTitle(bool PlayMusicNow, bool KeepMusic, bool ShowHint) = 0;
    virtual const TGameParams& Params() = 0;
    virtual TPoint MousePos() = 0;
    // The software cursor of this frame: its picture and its offset from the mouse position.
    virtual void SetCursor(const std::string& Picture, TPoint Offset) = 0;
    // Only the cursor's offset, its picture kept.
    virtual void SetCursorOffset(TPoint Offset) = 0;
    // The loading window's progress, in per cent.
    virtual void LoadingProgress(std::int32_t Percent) = 0;
    // The option "DebugMode" holds the developer-mode code.
    virtual bool DeveloperMode() = 0;
    // Starts the screen's darkening and its way back.
    virtual void ShowMrak() = 0;
    // The frame fades to black in a blocking loop of Ms milliseconds: "ChangeState1" is a copy of
    // "MemorySurface", "ChangeState2" a copy of "BackGround" filled with black.
    virtual void FadeFrameToBlack(std::int32_t Ms) = 0;
    // Entry Index of the current profile's integer value Name, read from the players holder (Index
    // -1 for a single integer); -1, with the holder's warning, when the profile has no such key.
    virtual std::int32_t ProfileInteger(const std::string& Name, std::int32_t Index) = 0;
    // Sets entry Index of the current profile's integer value Name in the players holder (not yet
    // written to its file; SavePlayer writes it).
    virtual void SetProfileInteger(const std::string& Name, std::int32_t Value, std::int32_t Index) = 0;
    // The current profile, as last saved, into the player record.
    virtual void LoadPlayer() = 0;
};

class IGameHost {
public:
    virtual ~IGameHost() = default;
    virtual IHostTime& Time() = 0;
    virtual IHostDrawing& Drawing() = 0;
    virtual IHostEffects& Effects() = 0;
    virtual IHostWidgets& Widgets() = 0;
    virtual IHostSound& Sound() = 0;
    virtual IHostShell& Shell() = 0;
    virtual IHostData& Data() = 0;
    // The game's event trace; none when it is off.
    virtual IGameTrace* Trace() = 0;
};

// A host that is every one of its parts itself, as the game window's host and the tests' are.
class IGameHostParts : public IGameHost,
                       public IHostTime,
                       public IHostDrawing,
                       public IHostEffects,
                       public IHostWidgets,
                       public IHostSound,
                       public IHostShell,
                       public IHostData {
public:
    IHostTime& Time() final { return *this; }
    IHostDrawing& Drawing() final { return *this; }
    IHostEffects& Effects() final { return *this; }
    IHostWidgets& Widgets() final { return *this; }
    IHostSound& Sound() final { return *this; }
    IHostShell& Shell() final { return *this; }
    IHostData& Data() final { return *this; }
};

}  // namespace zel
