#pragma once
// The interface engine: owns every widget of the interface, loads the interface description file,
// keeps the modal form stack (the forms shown, the last one on top, the only one that receives
// input), ticks and draws that stack once per frame, passes the main window's input to the top
// form, runs the event scripts that widgets queue, and applies language overlays.
//
// Widgets are found by exact name. Objects keep their creation order (the game keeps widget
// indexes): deleting one closes the gap and nothing is ever reordered.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelBaseClasses.h"
#include "core/ZelParser.h"
#include "core/ZelSound.h"
#include "render/ZelInterfaces.h"
#include "ui/ZelEventScript.h"
#include "ui/ZelInterfaceHost.h"
#include "ui/ZelInterfaceObject.h"

namespace zel {

class IClock;
class TMemoryStream;
class TFileFolder;
class TZelFontEngine;
class TZelForm;

inline constexpr std::string_view kReadingState = "osReadingState";

class TZelInterfaceEngine : public TZelEngine, public IZelInterfaceHost, public IZelScriptTarget {
public:
    TZelInterfaceEngine();
    ~TZelInterfaceEngine() override;

    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // Wiring, done by the game once after creation.
    void SetGraphic(IZelGraphicPtr Value) { graphic_ = std::move(Value); }
    void SetMusic(std::shared_ptr<IZelMusic> Value) { music_ = std::move(Value); }
    void SetFontEngine(TZelFontEngine* Value) { fontEngine_ = Value; }
    // The object whose published parameterless methods ExecMethod calls (the game window).
    void SetGameForm(TZelPersistent* Value) { GameForm = Value; }
    // The tick source of widgets that read the time themselves; the program's clock by default.
    void SetTickSource(IClock* Value) { tickSource_ = Value; }

    // Loading. A second load adds to the objects already there.
    void LoadFromFile(const std::string& FileName);
    void LoadFromStream(TMemoryStream& Stream);
    void LoadFromFileFolder(const std::string& FileName, TFileFolder& Archive);

    // Language overlays.
    void LoadModificator(const std::string& FileName);
    void RestoreModProps();
    bool AddModProp(const std::string& ObjectName, const std::string& PropName, const std::string& OldValue);

    // The modal stack. Names that name no form are ignored by ShowModal; HideModal and ChangeModal
    // log that the name is not in the stack.
    void ShowModal(const std::string& FormName) override;
    void HideModal(const std::string& FormName) override;
    void HideTopModal() override;
    void HideModalList() override;
    void ChangeModal(const std::string& HideForm, const std::string& ShowForm) override;
    void ChangeTopModal(const std::string& ShowForm) override;
    TZelForm* TopModal() const;
    bool IsModal(const std::string& FormName) const;
    const std::vector<TZelForm*>& ModalList() const { return modalList_; }

    // Frame steps: tick the stack and the effect form, then draw them onto the default target.
    void UpDateObjects(std::uint32_t Time);
    void Draw();
    void UpdateScreenSize();
    void RealignForms();
    void RealignFormsAndSurfaces();
    void CreateEffectSurfaces();
    // The pictures (fonts) that the forms and their children use, one a line, CR LF between
    // lines, without empty lines and repeats, in order of first appearance.
    std::string GetPicturesList() const;
    std::string GetFontsList() const;

    // The main window's input, handed to the top form; the queued scripts run right after.
    void KeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void KeyPress(TZelObject* Sender, char16_t& Key);
    void MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                   std::int32_t Y);
    void MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y);
    void MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
    void MouseWheel(TZelObject* Sender, TShiftState Shift, std::int32_t WheelDelta, TPoint MousePos,
                    bool& Handled);

    // Scripts: queued by widgets, run after each input event.
    void AddScript(const std::string& SenderName, const std::string& Script) override;
    void RunScripts();
    // The object named as sender of the last queued script; none when no object had that name.
    TZelObject* ScriptSender() const { return scriptSender_; }

    // Deletes the object of that name: a child through its parent form, a form with its children.
    void DeleteObjectByName(const std::string& Name) override;
    // Frees every object and empties the queue, the remembered overlay values and the stack.
    void Clear() override;
    void ForgetObject(const TZelObject* Dying) override;

    // IZelInterfaceHost
    IZelGraphic* Graphic() override { return graphic_.get(); }
    IZelMusic* Music() override { return music_.get(); }
    TZelFontEngine* FontEngine() override { return fontEngine_; }
    std::int32_t ScreenWidth() const override { return screenWidth_; }
    std::int32_t ScreenHeight() const override { return screenHeight_; }
    const std::string& LoadingState() const override { return loadingState_; }
    TZelForm* EffectForm() const override { return effectForm_; }
    void SetEffectForm(TZelForm* Form, bool Showing) override;
    std::uint32_t TickCount() override;

    // IZelScriptTarget
    bool HasMusic() const override { return music_ != nullptr; }
    void PlayScriptSound(const std::string& Sound) override;
    void ExecScriptMethod(const std::string& MethodName) override;
    void SetScriptProperty(const std::string& ObjectName, const std::string& PropName,
                           const std::string& Value) override;

    TZelXMLTag ModProps{"ModProps"};
    TZelXMLTag ScriptQueue{"ScriptQueue"};
    TZelParser Parser;
    bool EffectTickDone = false;
    bool EffectDrawDone = false;
    bool EffectShowing = false;
    TZelPersistent* GameForm = nullptr;

private:
    // Hands an input event to the top form (a mouse event only while it is visible and its opening
    // effect is not running), then runs the queued scripts; nothing on an empty stack.
    void DispatchToTop(bool MouseOnly, const std::function<void(TZelForm&)>& Dispatch);
    // The steps after the document is parsed.
    void LoadSteps();
    // A form that is its own parent, directly or through other forms, would be its own child and
    // realign, draw and delete itself without end: the form that closes such a loop loses its
    // parent, with an error line. True when a loop was broken.
    bool BreakParentLoops();
    // The parser emptied down to the document head.
    void EmptyParser();
    // Pops the top form: hidden, then out of the stack.
    void PopTop();
    // Logs that FormName is not in the stack.
    static void NotInModalList(const std::string& FormName);
    int IndexOf(const TZelObject* Object) const;
    // The forms of the engine, in engine order.
    std::vector<TZelForm*> Forms() const;

    std::int32_t screenWidth_ = 800;
    std::int32_t screenHeight_ = 600;
    TZelForm* effectForm_ = nullptr;
    std::vector<TZelForm*> modalList_;
    std::string loadingState_;
    TZelObject* scriptSender_ = nullptr;
    IZelGraphicPtr graphic_;
    std::shared_ptr<IZelMusic> music_;
    TZelFontEngine* fontEngine_ = nullptr;
    IClock* tickSource_ = nullptr;
};

}  // namespace zel
