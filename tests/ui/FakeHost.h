#pragma once
// Test support for widgets: an engine of named objects that is also their interface host, with a
// recording drawing interface, a recording sound interface, a tick counter the test sets, and the
// script queue and effect form kept as plain records.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "core/ZelSound.h"
#include "render/ZelFontEngine.h"
#include "tests/ui/RecordingGraphic.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceHost.h"

namespace zel::testing {

// The sound events asked for, in order.
class TFakeMusic : public IZelMusic {
public:
    void PlayMusic(const std::string& Name) override { Played.push_back(Name); }
    std::vector<std::string> Played;
};

struct TQueuedScript {
    std::string Sender;
    std::string Script;
    friend bool operator==(const TQueuedScript&, const TQueuedScript&) = default;
};

class TFakeHost : public TZelEngine, public IZelInterfaceHost {
public:
    // The fonts draw through the same recording interface.
    TFakeHost() { Fonts.Graphic = GraphicFake; }
    ~TFakeHost() override { Clear(); }

    IZelGraphic* Graphic() override { return GraphicFake.get(); }
    IZelMusic* Music() override { return &MusicFake; }
    TZelFontEngine* FontEngine() override { return &Fonts; }
    std::int32_t ScreenWidth() const override { return Screen.X; }
    std::int32_t ScreenHeight() const override { return Screen.Y; }
    const std::string& LoadingState() const override { return Loading; }
    void AddScript(const std::string& SenderName, const std::string& Script) override {
        if (!Script.empty()) Scripts.push_back({SenderName, Script});
    }
    TZelForm* EffectForm() const override { return effectForm_; }
    // The interface engine's rule: none forgets; a form with an armed effect becomes the effect
    // form in the given direction; any other form changes nothing.
    void SetEffectForm(TZelForm* Form, bool Showing) override {
        if (!Form) {
            effectForm_ = nullptr;
            return;
        }
        if (!Form->OpeningArmed && !Form->ClosingArmed) return;
        effectForm_ = Form;
        EffectShowing = Showing;
    }
    std::uint32_t TickCount() override { return Tick; }
    void ForgetObject(const TZelObject* Dying) override {
        if (effectForm_ == Dying) effectForm_ = nullptr;
    }

    // Creates an object of a registered class, as loading does; the object or none.
    template <class T>
    T* Add(const std::string& Name, const std::string& ClassName, const std::string& ParentName = "") {
        const int index = AddObject(Name, ParentName, ClassName);
        if (index < 0) return nullptr;
        return dynamic_cast<T*>(Objects()[static_cast<std::size_t>(index)].get());
    }
    // Resolves parents and collects every form's children and focus list, as loading does.
    void Link() {
        SetParents();
        for (const auto& object : Objects())
            if (auto* form = dynamic_cast<TZelForm*>(object.get())) form->CollectChildren();
        for (const auto& object : Objects())
            if (auto* form = dynamic_cast<TZelForm*>(object.get())) form->BuildFocusList();
    }

    std::shared_ptr<TWidgetGraphic> GraphicFake = std::make_shared<TWidgetGraphic>();
    TFakeMusic MusicFake;
    TZelFontEngine Fonts;
    TPoint Screen{800, 600};
    std::string Loading;
    std::vector<TQueuedScript> Scripts;
    bool EffectShowing = false;
    std::uint32_t Tick = 1000000;

private:
    TZelForm* effectForm_ = nullptr;
};

}  // namespace zel::testing
