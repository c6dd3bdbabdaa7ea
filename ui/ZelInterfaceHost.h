#pragma once
// What widgets and forms need of the engine that holds them. The interface engine derives from
// both TZelEngine (which owns the widgets) and IZelInterfaceHost; a widget finds its host by
// cross-casting its Engine (TZelInterfaceObject::Host), so there is no second pointer to keep in
// step. A widget held by an engine that is not a host (or by none) has no host: it then draws,
// measures, plays and queues nothing and aligns against no screen (size 0 x 0).
#include <cstdint>
#include <string>

#include "core/ZelSound.h"
#include "render/ZelInterfaces.h"

namespace zel {

class IZelClipboard;
class TZelFontEngine;
class TZelForm;

class IZelInterfaceHost {
public:
    virtual ~IZelInterfaceHost() = default;

    // The drawing interface every widget draws and measures through; none before the game wires it.
    virtual IZelGraphic* Graphic() = 0;
    // The sound interface; none means silent.
    virtual IZelMusic* Music() = 0;
    // Where widgets look their fonts up by name; none before the game wires it.
    virtual TZelFontEngine* FontEngine() = 0;
    // The reference size of widgets without a parent (800 x 600).
    virtual std::int32_t ScreenWidth() const = 0;
    virtual std::int32_t ScreenHeight() const = 0;
    // "osReadingState" while the property pass of a load runs, empty otherwise.
    virtual const std::string& LoadingState() const = 0;

    // Queues the event script Script with its sender's name, to run after the input event being
    // dispatched (an empty script queues nothing).
    virtual void AddScript(const std::string& SenderName, const std::string& Script) = 0;

    // The form whose opening or closing effect plays outside the normal stack order.
    virtual TZelForm* EffectForm() const = 0;
    // With no form the effect form is forgotten; with a form whose opening or closing effect is
    // armed, it becomes the effect form in the showing (True) or hiding direction; otherwise nothing.
    virtual void SetEffectForm(TZelForm* Form, bool Showing) = 0;

    // The tick counter of widgets that read the time themselves (caret blink, hints, sprite
    // animation); injectable so that tests drive it. The frame time handed to ticks is separate.
    virtual std::uint32_t TickCount() = 0;

    // The clipboard that edits and memos copy to and paste from; none (the default) means nothing
    // is copied or pasted. The host keeps the link for its widgets; whoever makes the host sets it
    // (the real or the headless one of the platform) and keeps it alive as long as the host.
    IZelClipboard* Clipboard() const { return clipboard_; }
    void SetClipboard(IZelClipboard* Link) { clipboard_ = Link; }

private:
    IZelClipboard* clipboard_ = nullptr;
};

}  // namespace zel
