// Reads arbitrary bytes as an animation text and as an effect-script text (split at the first
// zero byte) and drives the widgets that hold them. Nothing may crash or hang; every frame drawn
// lies inside its picture; every action names an interface effect of the engine or none; and the
// script reads no more actions than its text has entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInterfaceClasses.h"
#include "platform/ZelClock.h"
#include "tests/render/FakeGraphic.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceEffect.h"
#include "ui/ZelInterfaceEngine.h"
#include "ui/ZelMoving.h"

namespace {

// Pictures whose names begin with "s" measure 200 x 50, the others are not loaded; every drawn
// part must lie inside its picture. Effects finish on every third update.
class TCheckingGraphic : public zel::testing::TNullGraphic {
public:
    void GetPictureSize(const std::string& Name, std::int32_t& Width, std::int32_t& Height) override {
        const bool known = !Name.empty() && Name[0] == 's';
        Width = known ? 200 : 0;
        Height = known ? 50 : 0;
    }
    void Draw(const std::string& Picture, std::int32_t, std::int32_t, const std::string&, std::uint8_t,
              const zel::TRect* SrcRect, std::uint32_t, std::uint8_t) override {
        std::int32_t w = 0, h = 0;
        GetPictureSize(Picture, w, h);
        if (!SrcRect || SrcRect->Left < 0 || SrcRect->Top < 0 || SrcRect->Right >= w ||
            SrcRect->Bottom >= h || SrcRect->Left > SrcRect->Right || SrcRect->Top > SrcRect->Bottom)
            std::abort();
    }
    bool UpdateEffect(const std::string& Name, std::uint32_t) override {
        return !Name.empty() && (++updates_ % 3) == 0;
    }

private:
    unsigned updates_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnsureInterfaceClasses();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    const std::string sprite = input.substr(0, split);
    const std::string script = split < input.size() ? input.substr(split + 1) : std::string();

    zel::TZelInterfaceEngine engine;
    engine.SetGraphic(std::make_shared<TCheckingGraphic>());
    zel::TFakeClock clock(0);
    engine.SetTickSource(&clock);
    engine.AddObject("W", "", "TZelForm");
    engine.AddObject("M", "W", "TZelMoving");
    engine.AddObject("A", "W", "TZelInterfaceEffect");
    engine.AddObject("B", "W", "TZelInterfaceEffect");
    engine.AddObject("S", "W", "TZelInterfaceEffectScript");
    engine.SetParents();
    auto& form = dynamic_cast<zel::TZelForm&>(*engine.GetObjectByName("W"));
    form.CollectChildren();
    for (const char* name : {"M", "A", "B", "S"}) engine.SetObjectProperty(name, "Visible", "true");
    engine.SetObjectProperty("A", "ZelEffectName", "efA");
    engine.SetObjectProperty("B", "ZelEffectName", "efB");
    engine.SetObjectProperty("S", "Replay", "true");
    engine.SetObjectProperty("M", "AutoSize", "asPicture");
    engine.SetObjectProperty("M", "Picture", sprite);
    engine.SetObjectProperty("S", "Script", script);

    auto& moving = dynamic_cast<zel::TZelMoving&>(*engine.GetObjectByName("M"));
    for (const zel::TMovingPic& s : moving.Sequences)
        if (s.Rects.size() > static_cast<std::size_t>(std::max(s.Frames, 0))) std::abort();
    auto& effects = dynamic_cast<zel::TZelInterfaceEffectScript&>(*engine.GetObjectByName("S"));
    if (effects.Actions.size() > static_cast<std::size_t>(std::count(script.begin(), script.end(), ':')))
        std::abort();
    for (const zel::TZelInterfaceEffectsAction& a : effects.Actions)
        if (a.Effect && a.Effect != engine.GetObjectByName("A") && a.Effect != engine.GetObjectByName("B"))
            std::abort();

    engine.ShowModal("W");
    const std::uint32_t ticks[] = {0u, 1u, 99u, 1234u, 1350u, 65535u, 1000000u, 4294967295u};
    for (const std::uint32_t tick : ticks) {
        clock.SetTick(tick);
        engine.UpDateObjects(tick);
        engine.Draw();
    }
    moving.Realign();
    engine.DeleteObjectByName("A");
    for (const zel::TZelInterfaceEffectsAction& a : effects.Actions)
        if (a.Effect && a.Effect != engine.GetObjectByName("B")) std::abort();
    engine.UpDateObjects(5000);
    engine.Draw();
    engine.HideModal("W");
    engine.Clear();
    return 0;
}
