/*
 * Builds the widget tree from a parsed tag tree, keeps the stack of modal forms and passes ticks,
 * drawing and input to them. Ticks and drawing walk the stack from bottom to top, while input goes
 * to the top form alone and is followed by the queued scripts. A form playing its opening or
 * closing effect is also held apart from the stack, so it can go on after it was popped. The
 * stack, the effect form and the script sender are plain pointers into the engine's objects, and
 * ForgetObject must drop them when an object leaves.
 */
#include "ui/ZelInterfaceEngine.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelScopeExit.h"
#include "platform/ZelClock.h"
#include "ui/ZelForm.h"
#include "ui/ZelInterfaceFile.h"
#include "ui/ZelLabel.h"
#include "ui/ZelLanguage.h"

namespace zel {

namespace {

TZelForm* AsForm(TZelObject* Object) {
    return Is(Object, TZelForm::StaticClass()) ? static_cast<TZelForm*>(Object) : nullptr;
}

// The lines of every list, without empty lines and repeats, in order of first appearance.
std::string JoinUniqueLines(const std::vector<std::string>& Lists) {
    // Lines are compared exactly, so case and spaces count. The lists "a, b" and "b, c", one name
    // per line, give a, b, c.
    std::vector<std::string> seen;
    for (const std::string& list : Lists)
        for (std::string& line : ListLines(list))
            if (!line.empty() && std::find(seen.begin(), seen.end(), line) == seen.end())
                seen.push_back(std::move(line));
    std::string out;
    for (const std::string& line : seen) out += (out.empty() ? "" : "\r\n") + line;
    return out;
}

// The children's step of one tick for Form and for each of its visible child forms.
void TickChildren(TZelForm& Form, std::uint32_t Time) {
    Form.UpdateChildren(Time);
    // Walks a copy, so an update that changes Children does not upset the loop. This goes one
    // level down: forms inside a child form are not visited here.
    for (TZelInterfaceObject* child : std::vector<TZelInterfaceObject*>(Form.Children)) {
        TZelForm* childForm = AsForm(child);
        if (childForm && childForm->Visible) childForm->UpdateChildren(Time);
    }
}

bool EffectEnded(const TZelForm& Form, bool Showing) {
    // Showing picks the flag to ask, since a form has one for opening and one for closing.
    return Showing ? !Form.OpeningRunning : !Form.ClosingRunning;
}

}  // namespace

const TZelClassInfo& TZelInterfaceEngine::StaticClass() {
    static const TZelClassInfo kInfo =
        TZelClassBuilder<TZelInterfaceEngine, TZelEngine>("TZelInterfaceEngine")
            .Property("ScreenWidth", &TZelInterfaceEngine::screenWidth_)
            .Property("ScreenHeight", &TZelInterfaceEngine::screenHeight_)
            .Build();
    return kInfo;
}

TZelInterfaceEngine::TZelInterfaceEngine() = default;

// Done here because modalList_ and the other members of this class are already destroyed when the
// base destructor runs.
TZelInterfaceEngine::~TZelInterfaceEngine() { Clear(); }

// ---------------------------------------------------------------------------------------------
// Loading

void TZelInterfaceEngine::LoadFromFile(const std::string& FileName) {
    Guarded(
        [&] {
            Parser.LoadFromFile(FileName);
            LoadSteps();
        },
        [] { return std::string("Exception error in [TZelInterfaceEngine.LoadFromFile]"); });
}

void TZelInterfaceEngine::LoadFromStream(TMemoryStream& Stream) {
    Guarded(
        [&] {
            Parser.LoadFromStream(Stream);
            LoadSteps();
            // Widgets loaded from a stream start with no redraw pending; LoadFromFile leaves their
            // flags as loading set them.
            for (const auto& object : Objects())
                if (auto* widget = dynamic_cast<TZelInterfaceObject*>(object.get()))
                    widget->SetInvalidated(false);
        },
        [] { return std::string("Exception error in [TZelInterfaceEngine.LoadFromStream]"); });
}

void TZelInterfaceEngine::LoadFromFileFolder(const std::string& FileName, TFileFolder& Archive) {
    // Checked ahead of the guarded part, so a missing entry gets its own message and the current
    // objects stay untouched.
    if (Archive.IndexOf(FileName) < 0) {
        LogError("TZelInterfaceEngine.LoadFromFileFolder(" + FileName + ") - File do not exists in folder!");
        return;
    }
    const bool loaded = Guarded(
        [&] {
            TMemoryStream* stream = Archive.GetFile(FileName);
            if (!stream) throw EZelError("no entry");
            // An earlier read may have left the position elsewhere. The stream is not freed here.
            stream->SetPosition(0);
            LoadFromStream(*stream);
            EmptyParser();
            return true;
        },
        [&] { return "TZelInterfaceEngine.LoadFromFileFolder(" + FileName + ",..) - Error loading file!"; },
        false);
    if (loaded) LogHint("TZelInterfaceEngine.LoadFromFileFolder(" + FileName + ",..) - Done");
}

void TZelInterfaceEngine::LoadSteps() {
    UpdateScreenSize();
    // All objects must exist before the property pass, because properties may refer to others by
    // name, as an effect script does when its text is written. Parents come next, and loops are
    // broken before any form collects its children.
    CreateInterfaceObjects(*this, Parser);
    SetParents();
    BreakParentLoops();
    const std::vector<TZelForm*> forms = Forms();
    for (TZelForm* form : forms) form->CollectChildren();
    loadingState_ = std::string(kReadingState);
    {
        // Clears the reading state also when a property throws; otherwise later property writes
        // would still look like part of a load.
        const TScopeExit leaveReading([this] { loadingState_.clear(); });
        SetPropByTag(*this, Parser);
    }
    // The property pass writes every ParentName again.
    if (BreakParentLoops())
        for (TZelForm* form : forms) form->CollectChildren();
    // Built last, from the final children, since the property pass may have changed the parents.
    for (TZelForm* form : forms) form->BuildFocusList();
    EmptyParser();
}

namespace {

// A form reached again through the forms' children, which are collected by ParentName: the form
// whose ParentName closes the loop; none when the forms nest without a loop.
TZelForm* LoopingForm(const std::map<std::string, std::vector<TZelForm*>>& FormsByParent) {
    // kOnPath marks the names on the way from the start to the current one, and meeting such a
    // name again is a loop. kDone names were fully walked and can be reached again without one.
    enum TState : std::uint8_t { kNew, kOnPath, kDone };
    std::map<std::string, TState> state;
    for (const auto& [start, unused] : FormsByParent) {
        // Already walked from an earlier start, so no name is walked twice.
        if (state[start] != kNew) continue;
        // Depth first, without recursion: each entry is a name and the next child form to visit.
        std::vector<std::pair<std::string, std::size_t>> path{{start, 0}};
        state[start] = kOnPath;
        while (!path.empty()) {
            auto& [name, next] = path.back();
            const auto children = FormsByParent.find(name);
            // No entry means that no form names this one as its parent, so it is a leaf, like a
            // name whose children have all been visited.
            if (children == FormsByParent.end() || next >= children->second.size()) {
                // Must precede pop_back, because name refers into the entry being removed.
                state[name] = kDone;
                path.pop_back();
                continue;
            }
            // next is advanced before emplace_back below, which may move the vector's storage and
            // end the references name and next.
            TZelForm* child = children->second[next++];
            TState& childState = state[child->Name()];
            // With A inside B and B inside A, the walk starts at "A", goes to B, finds A still on
            // the path and returns form A.
            if (childState == kOnPath) return child;
            if (childState == kNew) {
                childState = kOnPath;
                path.emplace_back(child->Name(), 0);
            }
        }
    }
    return nullptr;
}

}  // namespace

bool TZelInterfaceEngine::BreakParentLoops() {
    bool broken = false;
    // One pass finds at most one loop, so the map is built anew until none is left. Each pass
    // empties one ParentName, which leaves fewer forms with a parent and brings the loop to its
    // end.
    while (true) {
        std::map<std::string, std::vector<TZelForm*>> formsByParent;
        for (TZelForm* form : Forms())
            if (!form->ParentName.empty()) formsByParent[form->ParentName].push_back(form);
        TZelForm* looping = LoopingForm(formsByParent);
        if (!looping) return broken;
        broken = true;
        // Logged before the name is cleared, because the message quotes it.
        LogError("[TZelInterfaceEngine.SetParents] The form \"" + looping->Name() +
                 "\" is its own parent through \"" + looping->ParentName + "\": it is given none!");
        looping->ParentName.clear();
        // Sets the link again from the name that is now empty.
        looping->SetParent();
    }
}

void TZelInterfaceEngine::EmptyParser() {
    // Drops the loaded tree and leaves a bare xml header, so the parser holds an empty document
    // between loads.
    Parser.ClearTags();
    Parser.ClearAttributes();
    Parser.SetValue({});
    Parser.SetName("xml");
    Parser.AddAttribute("version", "1.0");
    Parser.AddAttribute("encoding", "UTF-8");
}

// ---------------------------------------------------------------------------------------------
// Language overlays

void TZelInterfaceEngine::LoadModificator(const std::string& FileName) {
    Guarded(
        [&] {
            Parser.LoadFromFile(FileName);
            // The values the overlay replaces are collected in ModProps, from which
            // RestoreModProps puts them back.
            SetPropByTagOverlay(*this, Parser, ModProps);
        },
        [] { return std::string("Exception error in [TZelInterfaceEngine.LoadModificator]"); });
}

// Without the zel:: the call would find this member instead of the free function; the same holds
// in AddModProp.
void TZelInterfaceEngine::RestoreModProps() { zel::RestoreModProps(*this, ModProps); }

bool TZelInterfaceEngine::AddModProp(const std::string& ObjectName, const std::string& PropName,
                                     const std::string& OldValue) {
    return zel::AddModProp(ModProps, ObjectName, PropName, OldValue);
}

// ---------------------------------------------------------------------------------------------
// The modal stack

void TZelInterfaceEngine::ShowModal(const std::string& FormName) {
    Guarded(
        [&] {
            // A form already on the stack is neither added twice nor moved to the top, so each
            // form stands there once.
            if (IsModal(FormName)) return;
            // Only forms are shown: any other name is a name of no form.
            TZelForm* form = AsForm(GetObjectByName(FormName));
            if (!form) return;
            // Pushed before it is made visible, so whatever showing sets off already finds it on
            // top.
            modalList_.push_back(form);
            form->Invalidate();
            form->SetVisible(true);
        },
        [&] { return "Exception error in [TZelInterfaceEngine.ShowModal] [Name:" + FormName + "]"; });
}

void TZelInterfaceEngine::NotInModalList(const std::string& FormName) {
    LogError("Exception error in [TZelInterfaceEngine.HideModal] [Name:" + FormName + "] " +
             "not present in ModalList!");
}

void TZelInterfaceEngine::PopTop() {
    // The stack must not be empty here. The pointer is kept because hiding may push or remove
    // other forms.
    TZelForm* top = modalList_.back();
    top->SetVisible(false);
    // The form's own steps may have changed the stack; only that form leaves it.
    const auto at = std::find(modalList_.rbegin(), modalList_.rend(), top);
    // Turns the reverse iterator into a forward one to the same element: with three forms and the
    // match on top, it gives index 2. A form that has already left the stack is not found, and
    // nothing is erased.
    if (at != modalList_.rend()) modalList_.erase(std::next(at).base());
}

void TZelInterfaceEngine::HideModal(const std::string& FormName) {
    Guarded(
        [&] {
            if (modalList_.empty()) return;
            // Without this check the loop below would pop the whole stack in search of a name that
            // is not there.
            if (!IsModal(FormName)) {
                NotInModalList(FormName);
                return;
            }
            while (!modalList_.empty() && modalList_.back()->Name() != FormName) PopTop();
            // Hiding the forms above may have taken the named one off the stack as well.
            if (modalList_.empty()) return;
            const TZelForm& named = *modalList_.back();
            // Read before the form is hidden, while its position and size still stand. At ScreenX
            // 100 and Width 200 the right edge is 300.
            const TRect rect{named.ScreenX, named.ScreenY, named.ScreenX + named.Width,
                             named.ScreenY + named.Height};
            PopTop();
            if (modalList_.empty()) return;
            // Only the area the named form covered is marked on the form now on top. With A, B and
            // C stacked, hiding B pops C and B and marks B's rectangle on A.
            modalList_.back()->InvalidRect = rect;
            modalList_.back()->Invalidated = true;
        },
        [] { return std::string("Exception error in [TZelInterfaceEngine.HideModal]"); });
}

void TZelInterfaceEngine::HideTopModal() {
    if (!modalList_.empty()) HideModal(modalList_.back()->Name());
}

void TZelInterfaceEngine::HideModalList() {
    // Hiding the bottom form pops everything above it first, which empties the stack.
    if (!modalList_.empty()) HideModal(modalList_.front()->Name());
}

void TZelInterfaceEngine::ChangeModal(const std::string& HideForm, const std::string& ShowForm) {
    Guarded(
        [&] {
            if (!IsModal(HideForm)) {
                NotInModalList(HideForm);
                return;
            }
            // Taken before anything is hidden, to tell below whether the stack really became
            // lower.
            const std::size_t height = modalList_.size();
            while (!modalList_.empty() && modalList_.back()->Name() != HideForm) HideTopModal();
            // The loop above has stopped at HideForm, so this hides that form itself, unless the
            // stack is already empty.
            HideTopModal();
            if (modalList_.size() < height) ShowModal(ShowForm);
            // The top is now the form just shown, or the one uncovered if ShowForm names no form
            // or was on the stack already. Either way it is redrawn whole.
            if (TZelForm* top = TopModal()) top->Invalidate();
        },
        [] { return std::string("Exception error in [TZelInterfaceEngine.ChangeModal]"); });
}

void TZelInterfaceEngine::ChangeTopModal(const std::string& ShowForm) {
    if (!modalList_.empty()) ChangeModal(modalList_.back()->Name(), ShowForm);
}

TZelForm* TZelInterfaceEngine::TopModal() const { return modalList_.empty() ? nullptr : modalList_.back(); }

bool TZelInterfaceEngine::IsModal(const std::string& FormName) const {
    return std::any_of(modalList_.begin(), modalList_.end(),
                       [&](const TZelForm* Form) { return Form->Name() == FormName; });
}

// ---------------------------------------------------------------------------------------------
// Frame steps

void TZelInterfaceEngine::UpDateObjects(std::uint32_t Time) {
    Guarded(
        [&] {
            // Ticked apart from the stack, since PopTop does not clear the effect form and a
            // closing one may no longer be on it.
            if (effectForm_ && !EffectTickDone) {
                effectForm_->UpdateEffects(Time);
                // The step clears the effect form when the effect has ended.
                if (TZelForm* form = effectForm_) {
                    TickChildren(*form, Time);
                    // The children's step may have ended or replaced the effect form, so it is
                    // compared again before its flags are read. EffectTickDone then stops ticking
                    // and drawing it until SetEffectForm sets a new one.
                    if (effectForm_ == form && EffectEnded(*form, EffectShowing)) EffectTickDone = true;
                }
            }
            // A copy: a tick never changes the stack, but the stack must not be walked while it could.
            for (TZelForm* form : std::vector<TZelForm*>(modalList_)) {
                // IndexOf has to come first: it compares addresses alone, so it also works for a
                // form that an earlier tick deleted, while Visible reads the form itself.
                if (IndexOf(form) < 0 || !form->Visible) continue;
                form->UpdateEffects(Time);
                TickChildren(*form, Time);
            }
        },
        [] { return std::string("TZelInterfaceEngine.UpDateObjects"); });
}

void TZelInterfaceEngine::Draw() {
    Guarded(
        [&] {
            // Walks by index and asks for the size each time, so a change of the stack while
            // drawing does not leave a stale iterator.
            for (std::size_t i = 0; i < modalList_.size(); ++i) {
                TZelForm& form = *modalList_[i];
                if (!form.Visible) continue;
                const bool top = i + 1 == modalList_.size();
                // Just the form directly above decides whether this one is drawn as covered.
                // Otherwise a form is not drawn until it has ticked since it was shown.
                if (!top && modalList_[i + 1]->UseOpaqueRect)
                    form.DrawCovered();
                else if (form.TickedSinceShown)
                    form.Draw({});
            }
            // Drawn after the stack, so the effect appears over all its forms.
            if (TZelForm* form = effectForm_) {
                if (!EffectDrawDone && !EffectTickDone && (form->OpeningRunning || form->ClosingRunning))
                    form->Draw({});
                if (effectForm_ == form && EffectEnded(*form, EffectShowing)) EffectDrawDone = true;
            }
        },
        [] { return std::string("TZelInterfaceEngine.Draw;"); });
}

void TZelInterfaceEngine::UpdateScreenSize() {
    if (!graphic_) return;
    std::int32_t width = 0;
    std::int32_t height = 0;
    graphic_->GetScreenSize(width, height);
    if (width == screenWidth_ && height == screenHeight_) return;
    // Both are stored before realigning, so forms that ask the engine for its size get the new
    // one.
    screenWidth_ = width;
    screenHeight_ = height;
    RealignFormsAndSurfaces();
}

void TZelInterfaceEngine::RealignForms() {
    // Forms of derived classes are passed over; only plain TZelForm objects are realigned.
    for (TZelForm* form : Forms())
        if (IsExactly(form, TZelForm::StaticClass())) form->Realign();
}

void TZelInterfaceEngine::RealignFormsAndSurfaces() {
    RealignForms();
    // Comes after realigning, because the surfaces take the forms' new widths and heights.
    CreateEffectSurfaces();
}

void TZelInterfaceEngine::CreateEffectSurfaces() {
    if (!graphic_) return;
    for (TZelForm* form : Forms()) {
        // The opening effect alone decides whether a form gets a surface. A form named Main gets
        // Main_Surface, in its own size.
        if (form->OpeningEffectName.empty() || form->Width <= 0 || form->Height <= 0) continue;
        const std::string surface = form->Name() + "_Surface";
        graphic_->CreateSurface(surface, form->Width, form->Height, surface, 0, true, 0);
    }
}

std::string TZelInterfaceEngine::GetPicturesList() const {
    std::vector<std::string> lists;
    for (const TZelForm* form : Forms()) lists.push_back(form->GetPicturesList());
    return JoinUniqueLines(lists);
}

std::string TZelInterfaceEngine::GetFontsList() const {
    std::vector<std::string> lists;
    for (const TZelForm* form : Forms()) lists.push_back(form->GetChildrenFontsList());
    return JoinUniqueLines(lists);
}

std::vector<TZelForm*> TZelInterfaceEngine::Forms() const {
    // A new list in the order of Objects, so callers may change the objects while walking it; the
    // forms still belong to the engine.
    std::vector<TZelForm*> forms;
    for (const auto& object : Objects())
        if (TZelForm* form = AsForm(object.get())) forms.push_back(form);
    return forms;
}

int TZelInterfaceEngine::IndexOf(const TZelObject* Object) const {
    // Compares addresses without reading Object, so a pointer to something already deleted simply
    // gives -1.
    for (std::size_t i = 0; i < Objects().size(); ++i)
        if (Objects()[i].get() == Object) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Input

void TZelInterfaceEngine::DispatchToTop(bool MouseOnly, const std::function<void(TZelForm&)>& Dispatch) {
    if (modalList_.empty()) return;
    TZelForm* top = modalList_.back();
    // The mouse waits while the top form's opening effect plays; keys and the wheel do not.
    if (!MouseOnly || (top->Visible && !top->OpeningRunning)) Dispatch(*top);
    // Runs after the form's handler has returned, so a script may hide or delete that form without
    // its handler still being at work. It also runs when the mouse event was held back, but not
    // when the stack is empty.
    RunScripts();
}

void TZelInterfaceEngine::KeyDown(TZelObject* Sender, std::uint16_t& Key, TShiftState Shift) {
    // Key is passed on by reference, so the caller sees any change the form makes to it.
    Guarded([&] { DispatchToTop(false, [&](TZelForm& TopForm) { TopForm.KeyDown(Sender, Key, Shift); }); },
            [] { return std::string("Exception error in [TZelInterfaceEngine.KeyDown]"); });
}

void TZelInterfaceEngine::KeyPress(TZelObject* Sender, char16_t& Key) {
    Guarded([&] { DispatchToTop(false, [&](TZelForm& TopForm) { TopForm.KeyPress(Sender, Key); }); },
            [] { return std::string("Exception error in [TZelInterfaceEngine.KeyPress]"); });
}

void TZelInterfaceEngine::MouseDown(TZelObject* Sender, TMouseButton Button, TShiftState Shift,
                                    std::int32_t X, std::int32_t Y) {
    Guarded(
        [&] {
            DispatchToTop(true, [&](TZelForm& TopForm) { TopForm.MouseDown(Sender, Button, Shift, X, Y); });
        },
        [] { return std::string("Exception error in [TZelInterfaceEngine.MouseDown]"); });
}

void TZelInterfaceEngine::MouseMove(TZelObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y) {
    Guarded([&] { DispatchToTop(true, [&](TZelForm& TopForm) { TopForm.MouseMove(Sender, Shift, X, Y); }); },
            [&] {
                // The name is read when the message is built, and the handler may have emptied the
                // stack by then.
                return "Exception error in [TZelInterfaceEngine.MouseMove] Name=" +
                       (modalList_.empty() ? std::string() : modalList_.back()->Name());
            });
}

void TZelInterfaceEngine::MouseUp(TZelObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                                  std::int32_t Y) {
    Guarded(
        [&] {
            DispatchToTop(true, [&](TZelForm& TopForm) { TopForm.MouseUp(Sender, Button, Shift, X, Y); });
        },
        [] { return std::string("Exception error in [TZelInterfaceEngine.MouseUp]"); });
}

void TZelInterfaceEngine::MouseWheel(TZelObject* Sender, TShiftState Shift, std::int32_t WheelDelta,
                                     TPoint MousePos, bool& Handled) {
    Guarded(
        [&] {
            DispatchToTop(false, [&](TZelForm& TopForm) {
                TopForm.MouseWheel(Sender, Shift, WheelDelta, MousePos, Handled);
            });
        },
        [] { return std::string("Exception error in [TZelInterfaceEngine.MouseWheel]"); });
}

// ---------------------------------------------------------------------------------------------
// Scripts

void TZelInterfaceEngine::AddScript(const std::string& SenderName, const std::string& Script) {
    // A script that is not queued leaves the previous sender in place.
    if (!QueueScript(ScriptQueue, SenderName, Script)) return;
    scriptSender_ = GetObjectByName(SenderName);
}

void TZelInterfaceEngine::RunScripts() { RunScriptQueue(ScriptQueue, *this); }

void TZelInterfaceEngine::PlayScriptSound(const std::string& Sound) {
    if (music_) music_->PlayMusic(Sound);
}

void TZelInterfaceEngine::ExecScriptMethod(const std::string& MethodName) {
    ExecFormMethod(GameForm, MethodName);
}

void TZelInterfaceEngine::SetScriptProperty(const std::string& ObjectName, const std::string& PropName,
                                            const std::string& Value) {
    SetObjectProperty(ObjectName, PropName, Value);
}

// ---------------------------------------------------------------------------------------------
// Objects

void TZelInterfaceEngine::DeleteObjectByName(const std::string& Name) {
    TZelObject* object = GetObjectByName(Name);
    if (!object) return;
    // Parent, form and destinations are all read before the deletion, since object must not be
    // followed afterwards.
    TZelForm* parentForm = AsForm(object->Parent());
    TZelForm* form = AsForm(object);
    // The labels that show this label's caption in theirs.
    std::vector<TZelLabel*> destinations;
    if (Is(object, TZelLabel::StaticClass())) destinations = static_cast<TZelLabel*>(object)->Destinations;
    if (parentForm) {
        parentForm->DeleteChild(Name);
    } else {
        // Hiding the top form first marks its area for redrawing on the form below. A form deeper
        // in the stack leaves it through ForgetObject.
        if (form && form == TopModal()) HideModal(Name);
        if (form) form->DeleteChildren();
        // The index is looked up after the children are gone, because their removal can shift it.
        DeleteObject(IndexOf(object));
    }
    // The pointer is just tested here, not followed. After a form the steps below are skipped, so
    // its parent's lists are not rebuilt here.
    if (form) return;
    // The forget step has dropped every link to the object; the parent's lists are built again and
    // each destination reads its sources again, which names the missing one in its error line.
    if (parentForm && IndexOf(parentForm) >= 0) {
        parentForm->CollectChildren();
        parentForm->BuildFocusList();
    }
    // The list was copied from the label before it was deleted. A destination that has left the
    // engine too is passed over.
    for (TZelLabel* destination : destinations)
        if (IndexOf(destination) >= 0) destination->SetSourceName(destination->SourcesList);
}

void TZelInterfaceEngine::Clear() {
    TZelEngine::Clear();
    // Queued scripts and saved overlay values refer to objects by name, and those objects are gone
    // now.
    ScriptQueue.ClearTags();
    ModProps.ClearTags();
    modalList_.clear();
    effectForm_ = nullptr;
    scriptSender_ = nullptr;
}

void TZelInterfaceEngine::ForgetObject(const TZelObject* Dying) {
    TZelEngine::ForgetObject(Dying);
    // Takes the form off without hiding it, so nothing is marked for redrawing on the form below.
    std::erase(modalList_, Dying);
    if (effectForm_ == Dying) effectForm_ = nullptr;
    if (scriptSender_ == Dying) scriptSender_ = nullptr;
    if (GameForm == Dying) GameForm = nullptr;
}

void TZelInterfaceEngine::SetEffectForm(TZelForm* Form, bool Showing) {
    // Null ends the current effect, whatever Showing is.
    if (!Form) {
        effectForm_ = nullptr;
        return;
    }
    // A form with no effect armed changes nothing, so an effect already playing on another form
    // goes on.
    if (!Form->ClosingArmed && !Form->OpeningArmed) return;
    effectForm_ = Form;
    // Both flags start again together; one left set from the last effect would keep this one from
    // being drawn.
    EffectTickDone = false;
    EffectDrawDone = false;
    EffectShowing = Showing;
}

std::uint32_t TZelInterfaceEngine::TickCount() {
    // A tick source, when set, replaces the system clock.
    return tickSource_ ? tickSource_->TickCount() : GetTickCount();
}

}  // namespace zel
