// The morph: its settings, functions, dynamic parameters and child morphs, its evaluation and copying.
#include "render/ZelFXMorph.h"

#include <array>
#include <cmath>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "platform/AsciiCase.h"

namespace zel {

namespace {

std::array<float, 3> Components(const TVector& V) { return {V.x, V.y, V.z}; }

// Seconds of a value's x as whole milliseconds, halves to even.
std::int32_t SecondsToMs(float Seconds) { return RoundToInt32(static_cast<double>(Seconds) * 1000.0); }

// The first Dim components of From into To; the rest of To stays.
void CopyByDim(const TVector& From, int Dim, TVector& To) {
    if (Dim == 1) {
        To.x = From.x;
    } else if (Dim == 2) {
        To.x = From.x;
        To.y = From.y;
    } else {
        To = From;
    }
}

// Walks and evaluation passes each take a new number; a morph carries the last one that reached it.
std::uint64_t gLastMark = 0;
std::uint64_t NewMark() { return ++gLastMark; }

template <class TMorph>
struct TWalkFrame {
    TMorph* Morph;
    std::size_t Next;
};

// The work lists of the evaluation passes and graph walks, kept between calls so that a frame's
// evaluations allocate nothing. A pass or walk that starts while they are in use takes lists of its
// own.
struct TPassLists {
    std::vector<TWalkFrame<TZelMorph>> Stack;
    std::vector<TZelMorph*> Order;
    bool Busy = false;
};
TPassLists gPassLists;
TPassLists gWalkLists;

// Lends the shared lists, or fresh ones while they are lent.
class TLentLists {
public:
    explicit TLentLists(TPassLists& Shared) : shared_(Shared), lists_(Shared.Busy ? own_ : Shared) {
        if (&lists_ == &shared_) shared_.Busy = true;
        lists_.Stack.clear();
        lists_.Order.clear();
    }
    ~TLentLists() {
        if (&lists_ == &shared_) shared_.Busy = false;
    }
    TLentLists(const TLentLists&) = delete;
    TLentLists& operator=(const TLentLists&) = delete;
    TPassLists* operator->() { return &lists_; }

private:
    TPassLists own_;
    TPassLists& shared_;
    TPassLists& lists_;
};

}  // namespace

TZelMorph::TZelMorph()
    : FuncLib(GlobalFunctionsLibrary()),
      Rotator(std::make_unique<TZelRotator>()),
      MorphLib(GlobalMorphsLibrary()) {
    SetDefaultName(StaticClassName);
}

TZelMorph::~TZelMorph() = default;

std::unique_ptr<TZelBaseObject> TZelMorph::Create() const { return std::make_unique<TZelMorph>(); }

std::unique_ptr<TZelMorph> TZelMorph::CreateNamed(std::string_view Name, std::int32_t Dim) {
    auto morph = std::make_unique<TZelMorph>();
    morph->SetName(Name);
    morph->SetDim(Dim);
    return morph;
}

void TZelMorph::SetDim(std::int32_t D) {
    if (D <= 0 || D > 3 || D == Dim) return;
    Dim = static_cast<std::uint8_t>(D);
    if (D == 3) {
        Rotator->Clear();
        Rotator->AddItem('X', 1, TVector{}, 0);
        Rotator->AddItem('Y', 2, TVector{}, 0);
        Rotator->AddItem('Z', 3, TVector{}, 0);
        Matrix = Rotator->Matrix;
    }
}

template <class TVisit>
void TZelMorph::ForEachInGraph(TVisit&& Visit) {
    if (Children.empty()) {
        Visit(*this);
        return;
    }
    TLentLists lists(gWalkLists);
    std::vector<TZelMorph*>& pending = lists->Order;
    const std::uint64_t mark = NewMark();
    WalkMark_ = mark;
    pending.push_back(this);
    while (!pending.empty()) {
        TZelMorph* morph = pending.back();
        pending.pop_back();
        Visit(*morph);
        for (const TChildMorph& child : morph->Children) {
            if (child.Morph->WalkMark_ == mark) continue;
            child.Morph->WalkMark_ = mark;
            pending.push_back(child.Morph);
        }
    }
}

void TZelMorph::Restart(std::uint32_t Time) {
    const auto time = static_cast<std::int32_t>(Time);
    ForEachInGraph([time](TZelMorph& Morph) { Morph.BaseTime = time; });
}

void TZelMorph::SetStartTime(std::int32_t Ms) {
    ForEachInGraph([Ms](TZelMorph& Morph) { Morph.StartTime = Ms; });
}

void TZelMorph::SetPosition(const TVector& V) {
    Position = V;
    HasPosition = true;
}

void TZelMorph::SetScale(const TVector& V) {
    Scale = V;
    HasScale = true;
}

void TZelMorph::SetRotation(const TVector& V) {
    if (Dim == 3) {
        const std::array<float, 3> values = Components(V);
        Rotator->SetParams(values, 3);
        Matrix = Rotator->Matrix;
    } else {
        Rotation = V.x;
    }
    HasRotation = true;
}

void TZelMorph::SetRotationPattern(std::string_view Text) {
    if (Dim != 3) return;
    Rotator->SetRotationPattern(Text);
    HasRotation = Rotator->ItemCount() > 0;
}

TZelMorphFunc* TZelMorph::GetFunction(std::int32_t I) const {
    if (I < 0 || I >= FunctionCount()) return nullptr;
    return Funcs[static_cast<std::size_t>(I)];
}

std::int32_t TZelMorph::IndexOfFunction(std::string_view FuncName) const {
    for (std::int32_t i = 0; i < FunctionCount(); ++i)
        if (SameText(Funcs[static_cast<std::size_t>(i)]->Name, FuncName)) return i;
    return -1;
}

std::int32_t TZelMorph::AddFunction(TZelMorphFunc* F) {
    if (F == nullptr || F->Dim != Dim) return -1;
    Funcs.push_back(F);
    return FunctionCount() - 1;
}

std::int32_t TZelMorph::AddFunction(std::unique_ptr<TZelMorphFunc> F) {
    const std::int32_t index = AddFunction(F.get());
    if (index >= 0) {
        F->OwnedByMorph = true;
        OwnFuncs_.push_back(std::move(F));
    }
    return index;
}

std::int32_t TZelMorph::AddFunctionClone(const TZelMorphFunc* F) {
    if (F == nullptr) return -1;
    std::unique_ptr<TZelMorphFunc> clone = CreateOfClass(*F);
    clone->Assign(F);
    return AddFunction(std::move(clone));
}

std::int32_t TZelMorph::AddFunctionByName(std::string_view FuncName) {
    return FuncLib ? AddFunction(GetFuncFromLib(FuncLib, FuncLib->IndexOfName(FuncName))) : -1;
}

std::int32_t TZelMorph::AddFunctionCloneByName(std::string_view FuncName) {
    return FuncLib ? AddFunctionClone(GetFuncFromLib(FuncLib, FuncLib->IndexOfName(FuncName))) : -1;
}

void TZelMorph::ClearFunctions() {
    Funcs.clear();
    OwnFuncs_.clear();
}

std::int32_t TZelMorph::AddChild(std::string_view ChildName) {
    if (ChildName.empty()) return -1;
    for (std::size_t i = 0; i < Children.size(); ++i)
        if (SameText(Children[i].Morph->Name, ChildName)) return static_cast<std::int32_t>(i);
    TZelMorph* morph = MorphLib ? GetMorphFromLib(MorphLib, MorphLib->IndexOfName(ChildName)) : nullptr;
    if (morph == nullptr) return -1;
    Children.push_back(TChildMorph{morph, TVector{}});
    return static_cast<std::int32_t>(Children.size()) - 1;
}

std::int32_t TZelMorph::FindDynamicParam(std::int32_t Target, std::int32_t FuncIndex,
                                         std::int32_t ParamIndex) const {
    for (std::size_t i = 0; i < DynParams.size(); ++i) {
        const TZelDynamicParam& p = DynParams[i];
        if (p.Target == Target && p.FuncIndex == FuncIndex && p.ParamIndex == ParamIndex)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t TZelMorph::AddDynamicParam(std::int32_t Target, const TVector& From, std::int32_t ParamIndex,
                                        std::int32_t FuncIndex, std::string_view MorphName,
                                        const TVector& To) {
    const std::int32_t existing = FindDynamicParam(Target, FuncIndex, ParamIndex);
    if (existing >= 0) return existing;
    TZelDynamicParam param;
    param.Target = Target;
    param.FuncIndex = FuncIndex;
    param.ParamIndex = ParamIndex;
    param.Source = VectSqrLength(VectSub(To, From, Dim), Dim) < kZeroSqrLength ? vsFixed : vsRange;
    param.From = From;
    param.To = To;
    if (!MorphName.empty()) {
        param.MorphIndex = AddChild(MorphName);
        if (param.MorphIndex != -1) {
            param.Source = vsChild;
            ++ChildLinkCount;
        }
    }
    DynParams.push_back(param);
    return DynParamCount() - 1;
}

void TZelMorph::SetFunctionParam(std::int32_t FuncIndex, std::int32_t ParamIndex, const TVector& V) {
    if (TZelMorphFunc* function = GetFunction(FuncIndex)) function->SetParam(ParamIndex, V);
}

void TZelMorph::SetTarget(std::int32_t Target, const TVector& V, std::int32_t ParamIndex,
                          std::int32_t FuncIndex) {
    switch (Target) {
        case mtPosition:
            SetPosition(V);
            break;
        case mtRotation:
            SetRotation(V);
            break;
        case mtScale:
            SetScale(V);
            break;
        case mtStartTime:
            SetStartTime(SecondsToMs(V.x));
            break;
        case mtFuncParam:
            SetFunctionParam(FuncIndex, ParamIndex, V);
            break;
        default:
            break;
    }
}

void TZelMorph::ApplyValue(std::int32_t Code, const TVector& V, std::int32_t ParamIndex,
                           std::int32_t FuncIndex) {
    if (Code < 0) {
        SetTarget(-1 - Code, V, ParamIndex, FuncIndex);
        return;
    }
    if (Code >= DynParamCount()) return;
    const TZelDynamicParam& param = DynParams[static_cast<std::size_t>(Code)];
    SetTarget(param.Target, V, param.ParamIndex, param.FuncIndex);
}

std::uint32_t TZelMorph::LocalTime(std::uint32_t Time) const {
    return Time - static_cast<std::uint32_t>(BaseTime) + static_cast<std::uint32_t>(StartTime) +
           static_cast<std::uint32_t>(TimeOffset);
}

TVector TZelMorph::SumFunctions(std::uint32_t T) const {
    TVector sum;
    const int dim = Dim;
    for (const TZelMorphFunc* function : Funcs) {
        TVector value;
        function->Evaluate(T, value);
        for (int i = 0; i < dim; ++i) sum[i] += function->Weight * value[i];
    }
    return sum;
}

float TZelMorph::Own1D(std::uint32_t Time) {
    float r = SumFunctions(LocalTime(Time)).x;
    if (HasScale) r *= Scale.x;
    if (HasRotation) r *= std::cos(Rotation);
    if (HasPosition) r += Position.x;
    return r;
}

TVector TZelMorph::Own2D(std::uint32_t Time) {
    TVector v = SumFunctions(LocalTime(Time));
    v.z = 0;
    if (HasScale) {
        v.x *= Scale.x;
        v.y *= Scale.y;
    }
    if (HasRotation) v = VectRotate(v, TVector{}, 2, Rotation);
    if (HasPosition) {
        v.x += Position.x;
        v.y += Position.y;
    }
    return v;
}

TVector TZelMorph::Own3D(std::uint32_t Time) {
    TVector v = SumFunctions(LocalTime(Time));
    if (HasScale) v = TVector{v.x * Scale.x, v.y * Scale.y, v.z * Scale.z};
    if (HasRotation) v = TransformPoint(v, Matrix);
    if (HasPosition) v = VectAdd(v, Position, 3);
    return v;
}

TVector TZelMorph::OwnValueByDim(std::uint32_t Time) {
    switch (Dim) {
        case 1:
            return TVector{Own1D(Time), 0, 0};
        case 2:
            return Own2D(Time);
        default:
            return Own3D(Time);
    }
}

float TZelMorph::Evaluate1D(std::uint32_t Time) {
    if (ChildLinkCount != 0) UpdateChildren(Time);
    return Own1D(Time);
}

TVector TZelMorph::Evaluate2D(std::uint32_t Time) {
    if (ChildLinkCount != 0) UpdateChildren(Time);
    return Own2D(Time);
}

TVector TZelMorph::Evaluate3D(std::uint32_t Time) {
    if (ChildLinkCount != 0) UpdateChildren(Time);
    return Own3D(Time);
}

TVector TZelMorph::EvaluateProjected(std::uint32_t Time) {
    return ProjectPoint(Evaluate3D(Time), static_cast<float>(ViewportCenterX),
                        static_cast<float>(ViewportCenterY), CameraDistance);
}

void TZelMorph::EvaluateByDim(std::uint32_t Time, TVector& V) {
    if (ChildLinkCount != 0) UpdateChildren(Time);
    CopyByDim(OwnValueByDim(Time), Dim, V);
}

void TZelMorph::PullChildren() {
    for (TChildMorph& child : Children) CopyByDim(child.Morph->EvalValue_, child.Morph->Dim, child.Value);
    for (const TZelDynamicParam& param : DynParams) {
        if (param.Source != vsChild) continue;
        const TChildMorph& child = Children[static_cast<std::size_t>(param.MorphIndex)];
        SetTarget(param.Target, child.Value, param.ParamIndex, param.FuncIndex);
    }
}

void TZelMorph::RunPass(std::uint32_t Time, std::uint64_t Pass, bool WithSelf) {
    TLentLists lists(gPassLists);
    auto& stack = lists->Stack;
    auto& order = lists->Order;
    EvalPass_ = Pass;
    EvalTime_ = Time;
    stack.push_back({this, 0});
    // Depth first, each morph once: a morph is listed after every morph it reads. A morph met
    // again while its own pass is still open (a cycle) keeps its previous value.
    while (!stack.empty()) {
        auto& top = stack.back();
        TZelMorph* morph = top.Morph;
        // UpdateChildren reads this morph's children whatever its links.
        const bool readsChildren = (morph == this && !WithSelf) || morph->ChildLinkCount != 0;
        if (readsChildren && top.Next < morph->Children.size()) {
            TZelMorph* child = morph->Children[top.Next++].Morph;
            if (child->EvalPass_ == Pass && child->EvalTime_ == Time) continue;
            child->EvalPass_ = Pass;
            child->EvalTime_ = Time;
            stack.push_back({child, 0});
            continue;
        }
        order.push_back(morph);
        stack.pop_back();
    }
    for (TZelMorph* morph : order) {
        if ((morph == this && !WithSelf) || morph->ChildLinkCount != 0) morph->PullChildren();
        if (morph != this || WithSelf) morph->EvalValue_ = morph->OwnValueByDim(Time);
    }
}

void TZelMorph::UpdateChildren(std::uint32_t Time) { RunPass(Time, NewMark(), false); }

void TZelMorph::InitSelf(std::uint64_t Pass) {
    const std::uint32_t ownTime = static_cast<std::uint32_t>(BaseTime) +
                                  static_cast<std::uint32_t>(StartTime) +
                                  static_cast<std::uint32_t>(TimeOffset);
    for (TChildMorph& child : Children) {
        // A child already evaluated at this time in this Init (for another parent) is not again.
        TZelMorph* morph = child.Morph;
        if (morph->EvalPass_ != Pass || morph->EvalTime_ != ownTime) morph->RunPass(ownTime, Pass, true);
        CopyByDim(morph->EvalValue_, morph->Dim, child.Value);
    }
    for (const TZelDynamicParam& param : DynParams) {
        TVector value = param.From;
        if (param.Source == vsRange) {
            for (int i = 0; i < Dim; ++i)
                value[i] = param.From[i] + static_cast<float>(RandomFloat()) * (param.To[i] - param.From[i]);
        } else if (param.Source == vsChild) {
            value = Children[static_cast<std::size_t>(param.MorphIndex)].Value;
        }
        // Position and scale take the value without switching themselves on.
        switch (param.Target) {
            case mtPosition:
                Position = value;
                break;
            case mtScale:
                Scale = value;
                break;
            case mtRotation:
                SetRotation(value);
                break;
            case mtStartTime:
                StartTime = SecondsToMs(value.x);
                break;
            case mtFuncParam:
                SetFunctionParam(param.FuncIndex, param.ParamIndex, value);
                break;
            default:
                break;
        }
    }
}

bool TZelMorph::Init() {
    if (!TZelBaseObject::Init()) return false;
    if (Children.empty()) {
        InitSelf(NewMark());
        return true;
    }
    // Every morph below this one is initialised once, after the morphs it reads.
    std::vector<TZelMorph*> order;
    std::vector<TWalkFrame<TZelMorph>> stack{{this, 0}};
    const std::uint64_t mark = NewMark();
    WalkMark_ = mark;
    while (!stack.empty()) {
        auto& top = stack.back();
        if (top.Next < top.Morph->Children.size()) {
            TZelMorph* child = top.Morph->Children[top.Next++].Morph;
            if (child->WalkMark_ == mark) continue;
            child->WalkMark_ = mark;
            stack.push_back({child, 0});
            continue;
        }
        order.push_back(top.Morph);
        stack.pop_back();
    }
    const std::uint64_t pass = NewMark();
    for (TZelMorph* morph : order) {
        if (morph != this && !morph->TZelBaseObject::Init()) return false;
        morph->InitSelf(pass);
    }
    return true;
}

bool TZelMorph::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelMorph*>(Source);
    if (source == nullptr || !TZelBaseObject::Assign(Source)) return false;
    if (source == this) return true;
    Dim = source->Dim;
    BaseTime = source->BaseTime;
    StartTime = source->StartTime;
    TimeOffset = source->TimeOffset;
    ViewportCenterX = source->ViewportCenterX;
    ViewportCenterY = source->ViewportCenterY;
    CameraDistance = source->CameraDistance;
    Position = source->Position;
    HasPosition = source->HasPosition;
    Rotation = source->Rotation;
    Matrix = source->Matrix;
    Rotator->Assign(source->Rotator.get());
    HasRotation = source->HasRotation;
    Scale = source->Scale;
    HasScale = source->HasScale;

    // Functions and children by name, in this morph's own libraries.
    ClearFunctions();
    for (const TZelMorphFunc* function : source->Funcs) {
        if (function->OwnedByMorph)
            AddFunctionCloneByName(function->Name);
        else
            AddFunctionByName(function->Name);
    }
    DynParams.clear();
    Children.clear();
    ChildLinkCount = 0;
    for (const TZelDynamicParam& param : source->DynParams) {
        const std::string_view child =
            param.MorphIndex >= 0
                ? std::string_view(source->Children[static_cast<std::size_t>(param.MorphIndex)].Morph->Name)
                : std::string_view();
        AddDynamicParam(param.Target, param.From, param.ParamIndex, param.FuncIndex, child, param.To);
    }
    return true;
}

// ---- Free routines ----

bool CollectMorphTree(TZelMorph* Morph, std::vector<TZelMorph*>& List) {
    if (Morph == nullptr) return true;
    // Descendants of the children first, then the children, then the morph, once per path: the
    // list grows exponentially with the depth of a lattice and stops at kMaxMorphTree entries.
    const std::size_t limit = List.size() + kMaxMorphTree - 1;
    // A morph on the walk's own path is not entered again, which ends the walk in a cycle.
    const std::uint64_t onPath = NewMark();
    std::vector<TWalkFrame<const TZelMorph>> stack{{Morph, 0}};
    Morph->WalkMark_ = onPath;
    bool complete = true;
    while (!stack.empty()) {
        if (List.size() >= limit) {
            complete = false;
            break;
        }
        auto& top = stack.back();
        const TZelMorph* morph = top.Morph;
        if (top.Next < morph->Children.size()) {
            const TZelMorph* child = morph->Children[top.Next++].Morph;
            if (child->WalkMark_ == onPath) continue;
            child->WalkMark_ = onPath;
            stack.push_back({child, 0});
            continue;
        }
        morph->WalkMark_ = 0;
        stack.pop_back();
        for (const TChildMorph& child : morph->Children) {
            if (List.size() >= limit) {
                complete = false;
                break;
            }
            List.push_back(child.Morph);
        }
    }
    List.push_back(Morph);
    return complete;
}

const TZelMorph* FindMorphCycle(const TZelMorphLib& Lib) {
    // Depth first from every morph; a child still on the walk's stack closes a cycle. Morphs
    // finished by an earlier walk are not entered again.
    const std::uint64_t finished = NewMark();
    for (const auto& item : Lib.Items) {
        const auto* root = dynamic_cast<const TZelMorph*>(item.get());
        if (root == nullptr || root->WalkMark_ == finished) continue;
        const std::uint64_t open = NewMark();
        std::vector<TWalkFrame<const TZelMorph>> stack{{root, 0}};
        root->WalkMark_ = open;
        while (!stack.empty()) {
            auto& top = stack.back();
            if (top.Next < top.Morph->Children.size()) {
                TZelMorph* child = top.Morph->Children[top.Next++].Morph;
                if (child->WalkMark_ == open) return child;
                if (child->WalkMark_ == finished) continue;
                child->WalkMark_ = open;
                stack.push_back({child, 0});
                continue;
            }
            top.Morph->WalkMark_ = finished;
            stack.pop_back();
        }
    }
    return nullptr;
}

bool AssignMorph(TZelMorph* Dest, const TZelMorph* Source, TZelMorphFuncLib* FuncLib,
                 TZelMorphLib* MorphLib) {
    if (Dest == nullptr || Source == nullptr) return false;
    Dest->FuncLib = FuncLib;
    Dest->MorphLib = MorphLib;
    return Dest->Assign(Source);
}

std::unique_ptr<TZelMorph> CreateMorph(std::string_view Name, std::int32_t Dim, std::uint32_t BaseTime,
                                       TZelMorphLib* MorphLib, TZelMorphFuncLib* FuncLib,
                                       std::string_view RotationPattern) {
    std::unique_ptr<TZelMorph> morph = TZelMorph::CreateNamed(Name, Dim);
    morph->Restart(BaseTime);
    if (MorphLib) morph->MorphLib = MorphLib;
    if (FuncLib) morph->FuncLib = FuncLib;
    if (!RotationPattern.empty()) morph->SetRotationPattern(RotationPattern);
    return morph;
}

}  // namespace zel
