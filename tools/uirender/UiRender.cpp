/*
 * Loads an interface with its fonts, effects and pictures, applies language overlays, feeds it
 * input and reports what it did as trace lines, a PNG, an object list or property dumps. Run
 * builds the toolkit inside one scope, with the log first, since the engines work within it. Input
 * passes from the window through a loop object to TInterfaceRun, which hands it to the engine and
 * then reports; the loop's idle pass draws and presents a frame. One TTrace is shared throughout,
 * and log lines are pulled into it at set points to keep the order of events. Without --window,
 * time comes from a fake clock.
 */
#include "tools/uirender/UiRender.h"

#include <cstdio>
#include <memory>

#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "core/SFunctions.h"
#include "core/ZelBaseClasses.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "core/ZelRuntime.h"
#include "platform/AsciiCase.h"
#include "platform/ZelClipboard.h"
#include "platform/ZelClock.h"
#include "platform/ZelDisplayHeadless.h"
#include "platform/ZelDisplaySDL.h"
#include "platform/ZelFiles.h"
#include "platform/ZelSystem.h"
#include "platform/ZelUtf.h"
#include "platform/ZelWindowHeadless.h"
#include "platform/ZelWindowSDL.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelFontEngine.h"
#include "render/ZelSurfaceEngine.h"
#include "ui/ZelEdit.h"
#include "ui/ZelEventScript.h"
#include "ui/ZelForm.h"
#include "ui/ZelInputScript.h"
#include "ui/ZelInterfaceEffect.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelUIRuntime.h"

namespace zel::uirender {

const char* const kUsage =
    "usage: uirender --data DIR --li FILE [--lng FILE ...] [--restore] [--show FORM ...]\n"
    "                [--events FILE] [--frames N --frame-ms MS] [--out PNG] [--trace] [--list]\n"
    "                [--dump-props OBJECT] [--clipboard TEXT] [--window]\n"
    "DIR is a loose data folder, one holding \"game.zxc\", or an archive (\".zxc\") itself. --lng and\n"
    "--restore apply in the order given; pictures they name are loaded after them. The events file holds one "
    "event a line: <ms> move|down|up|dblclick|wheel|key|keyup|char ...\n";

namespace {

// A single dash does not make an option, so "-5" is taken as a value and left to the number check
// to refuse.
bool IsOption(const std::string& Arg) { return Arg.rfind("--", 0) == 0; }

// The values after an option, up to the next option; at least one.
bool Values(const std::vector<std::string>& Args, std::size_t& At, std::vector<std::string>& Out) {
    // At stands on the option, so its first value would be the next one. With the option at 2 and
    // values at 3 and 4, At ends at 4; with no value it stays at 2 and the test below fails.
    const std::size_t first = At + 1;
    while (At + 1 < Args.size() && !IsOption(Args[At + 1])) Out.push_back(Args[++At]);
    return At >= first;
}

// Moves At onto the value, so that the caller's loop goes on behind it. When there is none, At and
// Out are left alone.
bool Value(const std::vector<std::string>& Args, std::size_t& At, std::string& Out) {
    if (At + 1 >= Args.size() || IsOption(Args[At + 1])) return false;
    Out = Args[++At];
    return true;
}

}  // namespace

// Stops at the first bad argument, by which time Options may be partly filled, so it is to be used
// only after true.
bool ParseOptions(const std::vector<std::string>& Args, TOptions& Options, std::string& Error) {
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        std::string value;
        bool ok = true;
        if (arg == "--data") {
            ok = Value(Args, i, Options.DataDir);
        } else if (arg == "--li") {
            ok = Value(Args, i, Options.InterfaceFile);
        } else if (arg == "--lng") {
            std::vector<std::string> files;
            ok = Values(Args, i, files);
            // Files and restores share one list, which keeps their order: "--lng a --restore --lng
            // b" gives three steps, and b is applied to the restored properties.
            for (std::string& file : files) Options.Overlays.push_back({false, std::move(file)});
        } else if (arg == "--restore") {
            Options.Overlays.push_back({true, {}});
        } else if (arg == "--show") {
            ok = Values(Args, i, Options.ShowForms);
        } else if (arg == "--events") {
            ok = Value(Args, i, Options.EventsFile);
        } else if (arg == "--frames" || arg == "--frame-ms") {
            // A missing value and a text that is not a number both end up as no value. A frame
            // count must be at least 1, while a step of 0 ms is accepted and leaves the fake clock
            // standing still.
            const std::optional<std::int32_t> n = Value(Args, i, value) ? ParseInt32(value) : std::nullopt;
            ok = n && *n >= 0 && (arg == "--frame-ms" || *n >= 1);
            if (ok && arg == "--frames") Options.Frames = *n;
            if (ok && arg == "--frame-ms") Options.FrameMs = static_cast<std::uint32_t>(*n);
        } else if (arg == "--out") {
            ok = Value(Args, i, Options.OutPng);
        } else if (arg == "--trace") {
            Options.Trace = true;
        } else if (arg == "--list") {
            Options.List = true;
        } else if (arg == "--dump-props") {
            ok = Value(Args, i, value);
            Options.DumpProps.push_back(value);
        } else if (arg == "--clipboard") {
            ok = Value(Args, i, Options.Clipboard);
        } else if (arg == "--window") {
            Options.Window = true;
        } else {
            Error = "unknown argument \"" + arg + "\"";
            return false;
        }
        if (!ok) {
            Error = arg + " needs a valid value";
            return false;
        }
    }
    // Checked after the loop because the options may come in any order.
    if (Options.DataDir.empty() || Options.InterfaceFile.empty()) {
        Error = "--data and --li are required";
        return false;
    }
    return true;
}

namespace {

// The trace: one line on standard output per thing the interface did, when asked for.
class TTrace {
public:
    explicit TTrace(bool On) : on_(On) {}
    void Line(const std::string& Text) const {
        if (on_) std::printf("%s\n", Text.c_str());
    }

private:
    bool on_;
};

// The runtime scope of the toolkit, with its main log in memory: the log's error and warning
// lines join the trace as they are written.
class TLogFollower {
public:
    TLogFollower(const TZelRuntimeSetup& Setup, const TTrace& Trace) : runtime_(Setup), trace_(Trace) {
        TLogFile& main = *runtime_.Log().MainLog;
        // Follow tests the very start of each line for the message type, so no header, footer or
        // other prefix may stand before it.
        main.Header.clear();
        main.Footer.clear();
        main.LinePrefix = "%MessageType; ";
    }

    // Prints the lines written since the last call.
    void Follow() {
        const std::vector<std::string>& written = runtime_.LogLines();
        // printed_ is kept between calls, so a log entry is handled once. An entry can hold
        // several lines, which are tested one by one.
        for (; printed_ < written.size(); ++printed_)
            for (const std::string& line : SplitLoadedText(written[printed_])) {
                // 10 and 9 are the lengths of the two marks, cut off because the trace has its own
                // words for them. Lines of another kind are passed over.
                if (line.rfind("ERROR !!! ", 0) == 0) trace_.Line("error: " + line.substr(10));
                if (line.rfind("Warning! ", 0) == 0) trace_.Line("warning: " + line.substr(9));
            }
    }
    // Writes a repeat still held back, then prints it.
    void Flush() {
        runtime_.Log().MainLog->Close();
        Follow();
    }

private:
    TZelUIRuntime runtime_;
    const TTrace& trace_;
    std::size_t printed_ = 0;
};

// Takes the place of a music player: the name of the sound is traced and nothing is played.
class TSoundTrace : public IZelMusic {
public:
    explicit TSoundTrace(const TTrace& Trace) : trace_(Trace) {}
    void PlayMusic(const std::string& Name) override {
        if (!Name.empty()) trace_.Line("sound " + Name);
    }

private:
    const TTrace& trace_;
};

// The engine, with every queued script traced.
class TTracedEngine : public TZelInterfaceEngine {
public:
    explicit TTracedEngine(const TTrace& Trace) : trace_(Trace) {}
    void AddScript(const std::string& SenderName, const std::string& Script) override {
        // Traced before it is queued, so that the script's line stands above whatever running it
        // brings about. An empty script gives no line but is still passed on.
        if (!Script.empty()) trace_.Line("script " + SenderName + ": " + Script);
        TZelInterfaceEngine::AddScript(SenderName, Script);
    }

private:
    const TTrace& trace_;
};

// The game window's stand-in: one published recorder for every handler the scripts name.
class THandlers : public TZelPersistent {
public:
    // Info must have been set by PublishHandlers before this is called, as it is read without a
    // check.
    const TZelClassInfo& ClassInfo() const override { return *Info; }
    std::unique_ptr<TZelClassInfo> Info;
};

// The handler names of every ExecMethod command in the objects' text properties, cut to 255
// characters, each once (ASCII case ignored).
std::vector<std::string> HandlerNames(const TZelEngine& Engine) {
    std::vector<std::string> names;
    for (const auto& object : Engine.Objects()) {
        for (const TZelPropInfo* prop : object->ClassInfo().PublishedProperties()) {
            // Scripts are not told apart from other texts: each readable string property is split
            // and parsed, and one without an ExecMethod command adds no name.
            if (prop->Kind() != TZelPropKind::String || !prop->CanRead()) continue;
            TZelXMLTag commands;
            for (const std::string& piece : SplitScriptPieces(prop->GetValue(*object).ToText()))
                commands.AddTagByString(piece);
            for (const auto& command : commands.Tags()) {
                const TZelParserAttribute* method = command->FindAttribute("Method");
                if (command->Name() != "ExecMethod" || !method) continue;
                // Cut before the comparison, so names that differ only after the 255th character
                // count as one.
                const std::string name = method->Value().substr(0, 255);
                bool known = false;
                for (const std::string& n : names) known = known || SameText(n, name);
                if (!known) names.push_back(name);
            }
        }
    }
    return names;
}

// Reads the objects as they stand at the call, so the interface must be loaded first. Each handler
// does nothing but trace its own name.
void PublishHandlers(THandlers& Owner, const TZelEngine& Engine, const TTrace& Trace) {
    TZelClassBuilder<THandlers> builder("TUiRenderHandlers");
    // The name is copied into the handler because it lives on after the loop. The trace is held by
    // reference and has to outlive Owner.
    for (const std::string& name : HandlerNames(Engine))
        builder.Method(name, [&Trace, name](THandlers&) { Trace.Line("handler " + name); });
    Owner.Info = std::make_unique<TZelClassInfo>(builder.Build());
}

bool EndsWithPictureExtension(const std::string& Name) {
    const std::string lower = AsciiLowerCase(Name);
    return lower.ends_with(".png") || lower.ends_with(".jpg");
}

// Loads the interface, then its fonts, then the pictures of both, then realigns: the game's order.
class TData {
public:
    TData(const std::string& Dir, const TTrace& Trace, TLogFollower& Log)
        : dir_(Dir), trace_(Trace), log_(Log) {
        // An existing file ending in ".zxc" is the archive itself; for a folder "data" the archive
        // would be "data/game.zxc". When there is none, archive_ stays null and the data is read
        // from loose files.
        const bool isArchive = AsciiLowerCase(Dir).ends_with(".zxc") && FileExists(Dir);
        const std::string archivePath = isArchive ? Dir : Dir + "/game.zxc";
        if (FileExists(archivePath)) archive_ = std::make_unique<TFileFolder>(archivePath);
    }

    void Load(TZelInterfaceEngine& Engine, TZelFontEngine& Fonts, TZelSurfaceEngine& Surfaces,
              const std::string& InterfaceFile) {
        if (archive_)
            Engine.LoadFromFileFolder(InterfaceFile, *archive_);
        else
            Engine.LoadFromFile(dir_ + "/" + InterfaceFile);
        for (const std::string& font : ListLines(Engine.GetFontsList())) {
            if (font.empty()) continue;
            if (archive_)
                Fonts.LoadFromFileFolder(font + ".xml", archive_.get());
            else
                Guarded([&] { Fonts.LoadFromFile(dir_ + "/" + font + ".xml"); },
                        [&] { return "uirender - font " + font + " could not be loaded"; });
        }
        // Comes before the pictures, since LoadPictures skips a surface that exists already, and
        // so leaves alone those made for an effect.
        LoadEffects(Engine, Surfaces);
        LoadPictures(Engine, Fonts, Surfaces);
    }

    // Every picture the interface and the fonts name that is not loaded yet, then the realignment.
    void LoadPictures(TZelInterfaceEngine& Engine, TZelFontEngine& Fonts, TZelSurfaceEngine& Surfaces) {
        // The line break keeps the last name of one list and the first of the other apart.
        // Pictures already loaded are skipped, which lets Run call this again after the overlays
        // to fetch just the new ones.
        for (const std::string& picture :
             ListLines(Engine.GetPicturesList() + "\r\n" + Fonts.GetPicturesList()))
            if (!picture.empty() && !Surfaces.FindSurface(picture)) LoadPicture(Surfaces, picture);
        Engine.RealignFormsAndSurfaces();
    }

private:
    // The effect each interface effect names, from "<name>.xml", with its pictures; each once.
    void LoadEffects(const TZelInterfaceEngine& Engine, TZelSurfaceEngine& Surfaces) {
        for (const auto& object : Engine.Objects()) {
            const auto* widget = dynamic_cast<const TZelInterfaceEffect*>(object.get());
            // An index of 0 or more means the effect is loaded already, so two widgets that name
            // the same effect load it once.
            if (!widget || widget->ZelEffectName.empty() ||
                Surfaces.GetEffectIndex(widget->ZelEffectName) >= 0)
                continue;
            const std::string& name = widget->ZelEffectName;
            if (archive_) {
                // The effect has to be known by its name before surfaces can be made for it.
                Surfaces.LoadEffectFromFileFolder(name, name + ".xml", *archive_);
                Surfaces.CreateSurfacesForEffectFromFileFolder(name, *archive_);
            } else {
                Surfaces.LoadEffectFromFile(name, dir_ + "/" + name + ".xml");
                Surfaces.CreateSurfacesForEffectFromFiles(name, dir_);
            }
        }
    }

    // Name with ".png" or ".jpg" added; a name that ends in its extension already (a font's sheet)
    // is also tried as it is.
    void LoadPicture(TZelSurfaceEngine& Surfaces, const std::string& Name) {
        // For "sheet" this tries "sheet.png" and then "sheet.jpg". For "sheet.png" it tries that
        // first, then "sheet.png.png" and "sheet.png.jpg". The surface is registered under the
        // name asked for, without the added extension, because the interface looks it up that way.
        for (const char* extension : {"", ".png", ".jpg"}) {
            if (!*extension && !EndsWithPictureExtension(Name)) continue;
            const std::string file = Name + extension;
            if (archive_ && archive_->IndexOf(file) >= 0) {
                Surfaces.CreateSurfaceFromFileFolder(Name, file, *archive_);
                return;
            }
            if (!archive_ && FileExists(dir_ + "/" + file)) {
                Surfaces.CreateSurfaceFromFile(Name, dir_ + "/" + file);
                return;
            }
        }
        // After what the log holds so far, so that the trace keeps the order of events.
        log_.Follow();
        trace_.Line("missing picture " + Name);
    }

    std::string dir_;
    const TTrace& trace_;
    TLogFollower& log_;
    std::unique_ptr<TFileFolder> archive_;
};

// The interface's side of a run: the window's input goes to the engine, each frame is ticked,
// composed on "MemorySurface" and presented.
class TInterfaceRun : public IWindowEvents {
public:
    TInterfaceRun(TTracedEngine& Engine, TZelSurfaceEngine& Surfaces, TZelDirectDraw& Present,
                  TLogFollower& Log, const TTrace& Trace)
        : engine_(Engine), surfaces_(Surfaces), present_(Present), log_(Log), trace_(Trace) {}

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        // The input methods share this order: the input is traced, the engine acts, and Report
        // prints what came of it, so a cause stands above its effects.
        Input("down " + Xy(X, Y));
        engine_.MouseDown(nullptr, Button, Shift, X, Y);
        Report();
    }
    void MouseMove(TShiftState Shift, int X, int Y) override {
        Input("move " + Xy(X, Y));
        engine_.MouseMove(nullptr, Shift, X, Y);
        Report();
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        Input("up " + Xy(X, Y));
        engine_.MouseUp(nullptr, Button, Shift, X, Y);
        Report();
    }
    void MouseWheel(TShiftState Shift, int WheelDelta, int X, int Y) override {
        Input("wheel " + IntToStr(WheelDelta) + " at " + Xy(X, Y));
        // The engine's answer whether the wheel was used is required by the call and dropped
        // afterwards.
        bool handled = false;
        engine_.MouseWheel(nullptr, Shift, WheelDelta, {X, Y}, handled);
        Report();
    }
    void KeyDown(std::uint16_t Key, TShiftState Shift) override {
        Input("key " + IntToStr(Key));
        engine_.KeyDown(nullptr, Key, Shift);
        Report();
    }
    void KeyPress(char16_t Key) override {
        Input("char " + IntToStr(Key));
        engine_.KeyPress(nullptr, Key);
        Report();
    }

    void Frame(std::uint32_t Now) {
        engine_.UpDateObjects(Now);
        // Cleared before each drawing, or the last frame would show through where no widget draws.
        // The surface keeps the finished picture after presenting, and that is what WritePng
        // saves.
        surfaces_.FillSurfaceByValue("MemorySurface", 0);
        engine_.Draw();
        present_.DrawToDDrawBack("MemorySurface", 0, 0, nullptr);
        present_.DDrawBackToPrimary(0);
        Report();
    }

    // The log's new lines, then the stack when it has changed.
    void Report() {
        log_.Follow();
        std::string stack = "stack:";
        for (const TZelForm* form : engine_.ModalList()) stack += " " + form->Name();
        // Compared as a whole text, so a line appears when a form opens or closes, not for each
        // frame. The first value is "stack:", so an empty stack at the start prints nothing, while
        // closing the last form later prints a bare "stack:".
        if (stack != lastStack_) trace_.Line(stack);
        lastStack_ = stack;
    }

private:
    static std::string Xy(int X, int Y) { return IntToStr(X) + "," + IntToStr(Y); }
    void Input(const std::string& Text) const { trace_.Line("input " + Text); }

    TTracedEngine& engine_;
    TZelSurfaceEngine& surfaces_;
    TZelDirectDraw& present_;
    TLogFollower& log_;
    const TTrace& trace_;
    std::string lastStack_ = "stack:";
};

// The window's input passed on to the run; the loops differ in their idle pass.
class TForwardingLoop : public IWindowEvents {
public:
    explicit TForwardingLoop(TInterfaceRun& Run) : run_(Run) {}

    void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override { run_.MouseDown(B, S, X, Y); }
    void MouseMove(TShiftState S, int X, int Y) override { run_.MouseMove(S, X, Y); }
    void MouseUp(TMouseButton B, TShiftState S, int X, int Y) override { run_.MouseUp(B, S, X, Y); }
    void MouseWheel(TShiftState S, int D, int X, int Y) override { run_.MouseWheel(S, D, X, Y); }
    void KeyDown(std::uint16_t K, TShiftState S) override { run_.KeyDown(K, S); }
    void KeyPress(char16_t K) override { run_.KeyPress(K); }

protected:
    TInterfaceRun& run_;
};

// Counts frames on the fake clock and ends the loop after the last one.
class THeadlessLoop : public TForwardingLoop {
public:
    THeadlessLoop(TInterfaceRun& Run, IWindow& Window, TFakeClock& Clock, int Frames, std::uint32_t FrameMs)
        : TForwardingLoop(Run), window_(Window), clock_(Clock), frames_(Frames), frameMs_(FrameMs) {}

    // The frame is drawn before the clock moves, and the last one does not move it. With 3 frames
    // of 16 ms, they are drawn at 0, 16 and 32 ms after the start.
    void Idle() override {
        run_.Frame(clock_.TickCount());
        if (++done_ >= frames_)
            window_.Terminate();
        else
            clock_.Advance(frameMs_);
    }

private:
    IWindow& window_;
    TFakeClock& clock_;
    int frames_;
    std::uint32_t frameMs_;
    int done_ = 0;
};

// The real window: real input and clock until it is closed.
class TWindowLoop : public TForwardingLoop {
public:
    TWindowLoop(TInterfaceRun& Run, IWindow& Window) : TForwardingLoop(Run), window_(Window) {}

    void Idle() override { run_.Frame(GetTickCount()); }
    // Ends the window's loop but not the program: the PNG, the list and the dumps still follow.
    void Close() override { window_.Terminate(); }

private:
    IWindow& window_;
};

// Shows the objects as the run left them, overlays and input included, and prints whether or not
// the trace is on. The number is the object's place in the engine's list.
void ListObjects(const TZelEngine& Engine) {
    for (std::size_t i = 0; i < Engine.Objects().size(); ++i) {
        const TZelObject& object = *Engine.Objects()[i];
        std::printf("%zu %s %s %s\n", i, object.ClassName().c_str(), object.Name().c_str(),
                    object.ParentName.c_str());
    }
}

void DumpProps(const TZelEngine& Engine, const std::string& Name) {
    const TZelObject* object = Engine.GetObjectByName(Name);
    // An unknown name is reported among the results and does not change the exit status.
    if (!object) {
        std::printf("no object %s\n", Name.c_str());
        return;
    }
    // A password edit's text is never printed: its caption shows as the mask.
    const auto* edit = dynamic_cast<const TZelEdit*>(object);
    const bool masked = edit && !edit->PasswordChar.empty();
    for (const TZelPropInfo* prop : object->ClassInfo().PublishedProperties()) {
        if (!prop->CanRead()) continue;
        std::string text = prop->GetValue(*object).ToText();
        if (masked && SameText(prop->Name(), "Caption")) {
            std::string mask;
            // One mask text for each unit of the caption: "abcd" with "*" is printed as "****".
            for (std::size_t k = 0; k < edit->GetCaption().size(); ++k) mask += edit->PasswordChar;
            text = mask;
        }
        std::printf("%s.%s=%s\n", Name.c_str(), prop->Name().c_str(), text.c_str());
    }
}

std::string OverlayPath(const std::string& DataDir, const std::string& File) {
    // The path is tried as given before the data folder. A file found in neither place comes out
    // as a path in the data folder, and LoadModificator has to deal with it.
    return FileExists(File) ? File : DataDir + "/" + File;
}

bool WritePng(TZelSurfaceEngine& Surfaces, const std::string& Path) {
    TMemoryStream png;
    Surfaces.SaveSurfaceAsPNGToStream("MemorySurface", png);
    // An empty stream means that no picture was encoded, so no file is written.
    if (png.Size() == 0) return false;
    // False is also the answer when the write fails.
    return Guarded(
        [&] {
            AtomicWriteFile(Path, std::string_view(reinterpret_cast<const char*>(png.Memory()),
                                                   static_cast<std::size_t>(png.Size())));
            return true;
        },
        [&] { return "uirender - cannot write " + Path; }, false);
}

}  // namespace

// Returns 0 for a normal end, 1 when the window, the display or the PNG fails, and 2 for an events
// file that is missing or holds a bad line.
int Run(const TOptions& Options) {
    TInputScript input;
    if (!Options.EventsFile.empty()) {
        if (!FileExists(Options.EventsFile)) {
            std::fprintf(stderr, "uirender: cannot read %s\n", Options.EventsFile.c_str());
            return 2;
        }
        // Read before the toolkit starts, so a bad file ends the run without any trace. With
        // --window the file is still checked, but live input is used in place of its events.
        input = ReadInputScript(ReadWholeFileText(Options.EventsFile));
        for (const std::string& error : input.Errors)
            std::fprintf(stderr, "uirender: %s: %s\n", Options.EventsFile.c_str(), error.c_str());
        if (!input.Errors.empty()) return 2;
    }

    // The clock and the trace stand outside the scope below because the objects in it hold on to
    // them until they are destroyed.
    TFakeClock fakeClock(1000000);
    const TTrace trace(Options.Trace);
    int status = 0;
    {
        // The program's start-up scope: the log, the class registry, the font and widget classes.
        TZelRuntimeSetup setup;
        setup.Log = TRuntimeLog::Memory;
        // Installed for the toolkit too, so that a headless run does not depend on the real time.
        if (!Options.Window) {
            setup.Clock = &fakeClock;
            setup.InstallClock = true;
        }
        // Declared first and so destroyed last: the runtime and its log must still be there while
        // the engines below go away.
        TLogFollower log(setup, trace);

        TZelSurfaceEngine surfaces;
        // The same size as the window and the display below, since a frame is copied over whole
        // from the top left corner.
        surfaces.CreateSurface("MemorySurface", 800, 600, "", 0, false, 0);
        surfaces.Methods->DefaultTarget = "MemorySurface";
        TZelFontEngine fonts;
        fonts.Graphic = surfaces.Methods;
        TMemoryClipboard memoryClipboard;
        memoryClipboard.SetText(Utf8ToUtf16(Options.Clipboard));
        TSDLClipboard windowClipboard;
        TTracedEngine engine(trace);
        // The cast gives both branches one pointer type. With --window the system's clipboard is
        // used, and the text of --clipboard stays in the other one.
        engine.SetClipboard(Options.Window ? static_cast<IZelClipboard*>(&windowClipboard)
                                           : &memoryClipboard);
        engine.SetGraphic(surfaces.Methods);
        engine.SetMusic(std::make_shared<TSoundTrace>(trace));
        engine.SetFontEngine(&fonts);
        // The engine's own clock and the time passed to Frame have to be the same one, or timed
        // steps would drift from the frames.
        if (!Options.Window) engine.SetTickSource(&fakeClock);

        TData data(Options.DataDir, trace, log);
        data.Load(engine, fonts, surfaces, Options.InterfaceFile);
        THandlers handlers;
        // After Load, which brings the objects whose scripts name the handlers, and before any
        // input can run such a script.
        PublishHandlers(handlers, engine, trace);
        engine.SetGameForm(&handlers);
        for (const TOverlayStep& step : Options.Overlays) {
            if (step.Restore)
                engine.RestoreModProps();
            else
                engine.LoadModificator(OverlayPath(Options.DataDir, step.File));
        }
        // Overlays can name pictures the interface did not. Without overlays, the pictures and the
        // alignment from Load still hold.
        if (!Options.Overlays.empty()) data.LoadPictures(engine, fonts, surfaces);

        std::unique_ptr<IWindow> window;
        std::unique_ptr<IDisplay> display;
        if (Options.Window) {
            window = std::make_unique<TSDLWindow>();
            display = std::make_unique<TSDLDisplay>();
        } else {
            window = std::make_unique<THeadlessWindow>(&fakeClock);
            display = std::make_unique<THeadlessDisplay>();
        }
        TZelDirectDraw present(surfaces, *display);
        std::string error;
        const bool created = window->Create("uirender", 800, 600, error);
        if (created) window->Show();
        // The display is not tried without a window, so error still holds the reason Create gave.
        if (!created || !present.InitDirectDraw(window.get(), 800, 600, 32, 0, error)) {
            std::fprintf(stderr, "uirender: %s\n", error.c_str());
            status = 1;
        } else {
            TInterfaceRun run(engine, surfaces, present, log, trace);
            // Prints what loading left in the log before the first form is shown.
            run.Report();
            for (const std::string& form : Options.ShowForms) engine.ShowModal(form);
            // Called once after all forms are up, so "--show A B" gives one line with the whole
            // stack instead of one for each form.
            run.Report();
            // Frames are drawn in the idle pass alone, so it has to be switched on before the loop
            // runs.
            window->SetIdle(true);
            if (Options.Window) {
                TWindowLoop loop(run, *window);
                window->Run(loop);
            } else {
                // The cast holds because this branch and the one that made the headless window
                // depend on the same option.
                auto& headless = static_cast<THeadlessWindow&>(*window);
                // Times in the events file count from here: with the clock at 1000000, an event at
                // 50 is due at tick 1000050.
                const std::uint32_t start = fakeClock.TickCount();
                for (const TTimedInput& e : input.Events) headless.Schedule(start + e.At, e.Event);
                THeadlessLoop loop(run, *window, fakeClock, Options.Frames, Options.FrameMs);
                window->Run(loop);
            }
            // The display can go before the PNG is written, since the picture is taken from
            // "MemorySurface", which belongs to the surface engine.
            present.DDrawRelease();
            if (!Options.OutPng.empty() && !WritePng(surfaces, Options.OutPng)) {
                std::fprintf(stderr, "uirender: cannot write %s\n", Options.OutPng.c_str());
                status = 1;
            }
        }
        // Also reached when the window or the display failed, so the objects can be listed and
        // dumped without either.
        if (Options.List) ListObjects(engine);
        for (const std::string& name : Options.DumpProps) DumpProps(engine, name);
        // Cleared by hand while the log, the surfaces and the handlers still exist, so that
        // messages written on the way are caught by the Flush that follows.
        engine.Clear();
        log.Flush();
    }
    return status;
}

}  // namespace zel::uirender
