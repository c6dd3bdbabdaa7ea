/*
 * Computes vectors of one to three components that change over time. A morph sums its weighted
 * functions at its local time, then scales, rotates and moves the sum. Dynamic parameters supply
 * placements and function parameters: Init sets the fixed ones and draws the random ones, while
 * those tied to child morphs are also refreshed before each evaluation. Library functions and
 * child morphs are held as plain pointers, so the libraries must outlive the morphs that use them.
 * Evaluating writes into the morph and its children, and a child shared by several parents has one
 * state for all of them.
 */
#include "render/ZelFXMorph.h"

#include <array>
#include <cmath>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "core/ZelRandom.h"
#include "platform/AsciiCase.h"

namespace zel {

namespace {

// Compared with squared lengths, so vectors shorter than 1e-6 count as zero.
constexpr float kZeroSqrLength = 1e-12f;

// Null until CreateGlobalMorphLibraries runs. A new morph copies both pointers in its constructor,
// so a morph made before that call starts without libraries.
std::unique_ptr<TZelMorphFuncLib> gFunctionsLibrary;
// Declared after the functions library, so that even a forgotten DestroyGlobalMorphLibraries frees
// the morphs first.
std::unique_ptr<TZelMorphLib> gMorphsLibrary;

// Lower-case letters pass too, and the item keeps the letter as it was written.
bool ValidAxis(char Axis) {
    const char a = AsciiUpper(Axis);
    return a == 'X' || a == 'Y' || a == 'Z';
}

std::array<float, 3> Components(const TVector& V) { return {V.x, V.y, V.z}; }

// Seconds of a value's x as whole milliseconds, halves to even.
std::int32_t SecondsToMs(float Seconds) { return RoundToInt32(static_cast<double>(Seconds) * 1000.0); }

}  // namespace

// ---- TZelRotator ----

TZelRotator::TZelRotator() { SetDefaultName(StaticClassName); }

std::unique_ptr<TZelBaseObject> TZelRotator::Create() const { return std::make_unique<TZelRotator>(); }

// A source of another class is refused before anything changes. The links between dynamic items
// are indices, not pointers, so they stay valid in the copied list, and the total is copied along
// with them instead of being multiplied again.
bool TZelRotator::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelRotator*>(Source);
    if (source == nullptr || !TZelBaseObject::Assign(Source)) return false;
    Items = source->Items;
    Matrix = source->Matrix;
    FirstDynamic_ = source->FirstDynamic_;
    return true;
}

// The matrix keeps its last product until the next AddItem multiplies the list afresh.
void TZelRotator::Clear() {
    Items.clear();
    FirstDynamic_ = TZelRotationItem::kNoNextDynamic;
}

// Items with a ParamIndex of 1 to 3 are dynamic: SetParams can replace their angle later. Any
// other index makes a static item. The dynamic ones form a chain through NextDynamic in the order
// they were added, starting at FirstDynamic_.
void TZelRotator::AddItem(char Axis, std::uint8_t ParamIndex, const TVector& Offset, float Angle) {
    if (!ValidAxis(Axis))
        throw EZelError("[TZelRotator.AddItem]: Invalid base axis value \"" + std::string(1, Axis) + "\"");
    TZelRotationItem item;
    item.Axis = Axis;
    item.Angle = Angle;
    item.ParamIndex = ParamIndex;
    item.Matrix = AxisTransformMatrix4(Axis, Offset, Angle);
    // Taken before the item is appended, so it is the position the item is about to get; the links
    // below rely on that.
    const auto index = static_cast<std::int32_t>(Items.size());
    if (ParamIndex >= 1 && ParamIndex <= 3) {
        // Link the previous dynamic item to this one.
        std::int32_t previous = -1;
        // Walks to the end of the chain. With items static, dynamic, static and now a dynamic one
        // at 3, FirstDynamic_ is 1, the walk stops at 1, and item 1 then points to 3.
        for (std::int32_t i = FirstDynamic_; i != TZelRotationItem::kNoNextDynamic;
             i = Items[static_cast<std::size_t>(i)].NextDynamic)
            previous = i;
        if (previous < 0)
            FirstDynamic_ = index;
        else
            Items[static_cast<std::size_t>(previous)].NextDynamic = index;
    }
    Items.push_back(item);
    UpdateTotal();
}

void TZelRotator::SetParams(std::span<const float> Values, std::int32_t Count) {
    bool changed = false;
    for (std::int32_t i = FirstDynamic_; i != TZelRotationItem::kNoNextDynamic;) {
        TZelRotationItem& item = Items[static_cast<std::size_t>(i)];
        const std::int32_t next = item.NextDynamic;
        // An item whose index lies beyond the supplied values keeps its angle. Several items may
        // share one index and then all take the same value.
        if (item.ParamIndex <= Count && item.ParamIndex <= Values.size()) {
            item.Angle = Values[item.ParamIndex - 1u];
            // The item does not store its offset, so it is read back from the bottom row of the
            // old matrix before that matrix is replaced.
            const TVector offset{item.Matrix.m[3][0], item.Matrix.m[3][1], item.Matrix.m[3][2]};
            item.Matrix = AxisTransformMatrix4(item.Axis, offset, item.Angle);
            changed = true;
        }
        i = next;
    }
    // The product over all items is worked out once after the loop, and not at all when no angle
    // was set.
    if (changed) UpdateTotal();
}

void TZelRotator::UpdateTotal() {
    TMatrix4 total = Matrix4Identity();
    // Matrix products do not commute, so the order of the items is part of the rotation.
    for (const TZelRotationItem& item : Items) total = Matrix4Mul(total, item.Matrix);
    Matrix = total;
}

// Pieces are separated by semicolons. "X[2]=0.5;z" gives an X item with angle 0.5 driven by
// parameter 2, then a static z item with angle 0.
void TZelRotator::SetRotationPattern(std::string_view Text) {
    Clear();
    if (Text.empty()) return;
    TVector offset;
    for (const std::string& piece : SplitString(FlattenWhitespace(Text), ';', false)) {
        const std::string_view item = TrimBlanks(piece);
        if (item.empty()) continue;
        if (item.find('(') != std::string_view::npos) {
            // An offset piece adds no item; it holds for the items after it until another offset
            // replaces it.
            offset = StrToVect(TextBetween(item, "(", ")"));
            continue;
        }
        std::uint8_t paramIndex = 0;
        const std::size_t bracket = item.find('[');
        if (bracket != std::string_view::npos && bracket >= 1) {
            const std::int32_t index = StrToInt32(TextBetween(item.substr(bracket), "[", "]"));
            // Zero is refused here because AddItem takes it as the mark of a static item.
            if (index < 1 || index > 3)
                throw EZelError("[TZelRotator.SetRotationPattern]: Invalid rotation pattern parameter index");
            paramIndex = static_cast<std::uint8_t>(index);
        }
        float angle = 0;
        const std::size_t equals = item.find('=');
        if (equals != std::string_view::npos && equals >= 1) angle = StrToSingle(item.substr(equals + 1));
        // Only the first character names the axis. If AddItem refuses it, the items read before it
        // remain in the list.
        AddItem(item[0], paramIndex, offset, angle);
    }
}

// ---- Libraries ----

TZelMorphFuncLib::TZelMorphFuncLib() { SetDefaultName(StaticClassName); }

std::unique_ptr<TZelBaseObject> TZelMorphFuncLib::Create() const {
    return std::make_unique<TZelMorphFuncLib>();
}

TZelMorphLib::TZelMorphLib() { SetDefaultName(StaticClassName); }

std::unique_ptr<TZelBaseObject> TZelMorphLib::Create() const { return std::make_unique<TZelMorphLib>(); }

void CreateGlobalMorphLibraries() {
    // Each library is made only if it is absent, so a repeated call keeps the contents of both.
    if (!gFunctionsLibrary) {
        gFunctionsLibrary = std::make_unique<TZelMorphFuncLib>();
        gFunctionsLibrary->SetName("GlobalFunctionsLibrary");
    }
    if (!gMorphsLibrary) {
        gMorphsLibrary = std::make_unique<TZelMorphLib>();
        gMorphsLibrary->SetName("GlobalMorphsLibrary");
    }
}

void DestroyGlobalMorphLibraries() {
    // Morphs point to functions owned by the other library, so they have to go first.
    gMorphsLibrary.reset();
    gFunctionsLibrary.reset();
}

TZelMorphFuncLib* GlobalFunctionsLibrary() { return gFunctionsLibrary.get(); }

TZelMorphLib* GlobalMorphsLibrary() { return gMorphsLibrary.get(); }

// Ownership moves only if the name is new. On a duplicate the caller gets the index of the
// existing function and still holds F, so testing F afterwards tells the two cases apart.
std::int32_t AddFuncToLib(TZelMorphFuncLib* Lib, std::unique_ptr<TZelMorphFunc>& F) {
    if (Lib == nullptr) throw EZelError("[AddFuncToLib]: Library reference is invalid");
    if (!F) throw EZelError("[AddFuncToLib]: Function reference is invalid");
    const std::int32_t existing = Lib->IndexOfName(F->Name);
    if (existing >= 0) return existing;
    // Marks the function as shared, which makes TZelMorph::Assign refer to it by name instead of
    // cloning it.
    F->OwnedByMorph = false;
    return Lib->Add(std::move(F));
}

// Ownership follows the same rule as in AddFuncToLib: M is left with the caller when the name is
// already taken.
std::int32_t AddMorphToLib(TZelMorphLib* Lib, std::unique_ptr<TZelMorph>& M) {
    if (Lib == nullptr) throw EZelError("[AddMorphToLib]: Library reference is invalid");
    if (!M) throw EZelError("[AddMorphToLib]: Morph reference is invalid");
    const std::int32_t existing = Lib->IndexOfName(M->Name);
    if (existing >= 0) return existing;
    return Lib->Add(std::move(M));
}

TZelMorphFunc* GetFuncFromLib(const TZelMorphFuncLib* Lib, std::int32_t I) {
    // The cast also gives null for an item of another class, so callers need just one test.
    return Lib ? dynamic_cast<TZelMorphFunc*>(Lib->GetItem(I)) : nullptr;
}

TZelMorph* GetMorphFromLib(const TZelMorphLib* Lib, std::int32_t I) {
    return Lib ? dynamic_cast<TZelMorph*>(Lib->GetItem(I)) : nullptr;
}

// ---- TZelMorph ----

TZelMorph::TZelMorph()
    : FuncLib(gFunctionsLibrary.get()),
      Rotator(std::make_unique<TZelRotator>()),
      MorphLib(gMorphsLibrary.get()) {
    SetDefaultName(StaticClassName);
}

TZelMorph::~TZelMorph() = default;

std::unique_ptr<TZelBaseObject> TZelMorph::Create() const { return std::make_unique<TZelMorph>(); }

std::unique_ptr<TZelMorph> TZelMorph::CreateNamed(std::string_view Name, std::int32_t Dim) {
    auto morph = std::make_unique<TZelMorph>();
    morph->SetName(Name);
    // A dimension outside 1 to 3 is ignored by SetDim, so such a morph keeps the default one.
    morph->SetDim(Dim);
    return morph;
}

// Set the dimension before adding functions: AddFunction compares it with theirs, and functions
// already present are not checked again here.
void TZelMorph::SetDim(std::int32_t D) {
    // Setting the same dimension again returns early, which keeps a rotation pattern set in the
    // meantime.
    if (D <= 0 || D > 3 || D == Dim) return;
    Dim = static_cast<std::uint8_t>(D);
    if (D == 3) {
        // The default rotation in space: the X, Y and Z items read parameters 1, 2 and 3, so the
        // components of the vector given to SetRotation are the angles about these axes.
        Rotator->Clear();
        Rotator->AddItem('X', 1, TVector{}, 0);
        Rotator->AddItem('Y', 2, TVector{}, 0);
        Rotator->AddItem('Z', 3, TVector{}, 0);
        Matrix = Rotator->Matrix;
    }
}

void TZelMorph::Restart(std::uint32_t Time) {
    BaseTime = static_cast<std::int32_t>(Time);
    // Goes down through all descendants, so the child links must not form a cycle, or this would
    // not end. A shared child is restarted for its other parents too.
    for (TChildMorph& child : Children) child.Morph->Restart(Time);
}

// Overwrites the start time of every descendant as well, unlike Init, which sets only this morph's
// own.
void TZelMorph::SetStartTime(std::int32_t Ms) {
    StartTime = Ms;
    for (TChildMorph& child : Children) child.Morph->SetStartTime(Ms);
}

void TZelMorph::SetPosition(const TVector& V) {
    Position = V;
    HasPosition = true;
}

void TZelMorph::SetScale(const TVector& V) {
    Scale = V;
    HasScale = true;
}

// In three dimensions the components are the values for rotator parameters 1 to 3. Below that only
// V.x counts, as a single angle.
void TZelMorph::SetRotation(const TVector& V) {
    if (Dim == 3) {
        const std::array<float, 3> values = Components(V);
        Rotator->SetParams(values, 3);
        // Evaluate3D transforms with this copy of the rotator's product.
        Matrix = Rotator->Matrix;
    } else {
        Rotation = V.x;
    }
    HasRotation = true;
}

void TZelMorph::SetRotationPattern(std::string_view Text) {
    // Ignored in one or two dimensions, so the dimension has to be set first. A pattern that
    // yields no items switches the rotation off.
    if (Dim != 3) return;
    Rotator->SetRotationPattern(Text);
    HasRotation = Rotator->ItemCount() > 0;
}

TZelMorphFunc* TZelMorph::GetFunction(std::int32_t I) const {
    if (I < 0 || I >= FunctionCount()) return nullptr;
    return Funcs[static_cast<std::size_t>(I)];
}

std::int32_t TZelMorph::IndexOfFunction(std::string_view FuncName) const {
    // Case is ignored and the first match wins, so a second function of the same name can be
    // reached only by its index.
    for (std::int32_t i = 0; i < FunctionCount(); ++i)
        if (SameText(Funcs[static_cast<std::size_t>(i)]->Name, FuncName)) return i;
    return -1;
}

// Stores the pointer without taking ownership. The result is the function's position, which
// dynamic parameters keep as FuncIndex, or -1 for null or a different dimension.
std::int32_t TZelMorph::AddFunction(TZelMorphFunc* F) {
    if (F == nullptr || F->Dim != Dim) return -1;
    Funcs.push_back(F);
    return FunctionCount() - 1;
}

std::int32_t TZelMorph::AddFunction(std::unique_ptr<TZelMorphFunc> F) {
    const std::int32_t index = AddFunction(F.get());
    // If the function is refused, it stays in F and is destroyed on return. Otherwise OwnFuncs_
    // keeps it alive while Funcs holds the plain pointer, which the move does not change.
    if (index >= 0) {
        // Tells Assign that a copy of this morph needs its own clone too.
        F->OwnedByMorph = true;
        OwnFuncs_.push_back(std::move(F));
    }
    return index;
}

std::int32_t TZelMorph::AddFunctionClone(const TZelMorphFunc* F) {
    if (F == nullptr) return -1;
    // The new object gets the class of F first, so that Assign copies between two objects of the
    // same class.
    std::unique_ptr<TZelMorphFunc> clone = CreateOfClass(*F);
    clone->Assign(F);
    return AddFunction(std::move(clone));
}

// The morph shares the library's function, so a weight or parameter set through this morph shows
// in every other morph using it. AddFunctionCloneByName avoids that with a private copy.
std::int32_t TZelMorph::AddFunctionByName(std::string_view FuncName) {
    return FuncLib ? AddFunction(GetFuncFromLib(FuncLib, FuncLib->IndexOfName(FuncName))) : -1;
}

std::int32_t TZelMorph::AddFunctionCloneByName(std::string_view FuncName) {
    return FuncLib ? AddFunctionClone(GetFuncFromLib(FuncLib, FuncLib->IndexOfName(FuncName))) : -1;
}

// Function indices held by dynamic parameters lose their meaning here, which is why Assign
// rebuilds both lists.
void TZelMorph::ClearFunctions() {
    Funcs.clear();
    OwnFuncs_.clear();
}

std::int32_t TZelMorph::AddChild(std::string_view ChildName) {
    if (ChildName.empty()) return -1;
    // A child already present is reused, so it is evaluated once per update even if it feeds
    // several parameters.
    for (std::size_t i = 0; i < Children.size(); ++i)
        if (SameText(Children[i].Morph->Name, ChildName)) return static_cast<std::int32_t>(i);
    // Only this morph's own library is searched. The child still belongs to that library.
    TZelMorph* morph = MorphLib ? GetMorphFromLib(MorphLib, MorphLib->IndexOfName(ChildName)) : nullptr;
    if (morph == nullptr) return -1;
    Children.push_back(TChildMorph{morph, TVector{}});
    return static_cast<std::int32_t>(Children.size()) - 1;
}

// Target, function index and parameter index together identify a dynamic parameter; its value and
// source play no part.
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
    // The first declaration wins: adding the same target again gives its index and leaves its
    // values alone.
    if (existing >= 0) return existing;
    TZelDynamicParam param;
    param.Target = Target;
    param.FuncIndex = FuncIndex;
    param.ParamIndex = ParamIndex;
    // Equal ends make a fixed value: 1 to 1 has a squared distance of 0, while 0 to 2 has 4 and
    // becomes a range. Components beyond the dimension are not compared.
    param.Source = VectSqrLength(VectSub(To, From, Dim), Dim) < kZeroSqrLength ? vsFixed : vsRange;
    param.From = From;
    param.To = To;
    if (!MorphName.empty()) {
        param.MorphIndex = AddChild(MorphName);
        // An unknown child name is no error here; the parameter then stays fixed or a range
        // according to From and To.
        if (param.MorphIndex != -1) {
            param.Source = vsChild;
            // Counts links, not children. The evaluators skip UpdateChildren while it is 0.
            ++ChildLinkCount;
        }
    }
    DynParams.push_back(param);
    return DynParamCount() - 1;
}

void TZelMorph::SetFunctionParam(std::int32_t FuncIndex, std::int32_t ParamIndex, const TVector& V) {
    // An index without a function is ignored.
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
            // The value arrives in seconds: x = 1.5 sets a start time of 1500 milliseconds.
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
    // Negative codes name the target directly: -3 gives -1 + 3 = 2, the scale. From 0 up the code
    // is an index into DynParams, which supplies the target and both indices, and the arguments
    // for them are ignored.
    if (Code < 0) {
        SetTarget(-1 - Code, V, ParamIndex, FuncIndex);
        return;
    }
    if (Code >= DynParamCount()) return;
    const TZelDynamicParam& param = DynParams[static_cast<std::size_t>(Code)];
    SetTarget(param.Target, V, param.ParamIndex, param.FuncIndex);
}

std::uint32_t TZelMorph::LocalTime(std::uint32_t Time) const {
    // Unsigned throughout, so it stays correct when the clock wraps at 2^32. Time 5000 with base
    // 4000, start 250 and offset 0 gives 1250; a larger start time therefore moves the morph
    // further ahead in its functions.
    return Time - static_cast<std::uint32_t>(BaseTime) + static_cast<std::uint32_t>(StartTime) +
           static_cast<std::uint32_t>(TimeOffset);
}

TVector TZelMorph::SumFunctions(std::uint32_t T) const {
    TVector sum;
    const int dim = Dim;
    for (const TZelMorphFunc* function : Funcs) {
        // A fresh vector for each function, so no component left over from the previous one gets
        // into the sum.
        TVector value;
        function->Evaluate(T, value);
        for (int i = 0; i < dim; ++i) sum[i] += function->Weight * value[i];
    }
    return sum;
}

float TZelMorph::Evaluate1D(std::uint32_t Time) {
    // Must come first, because the children write the scale, rotation, position and function
    // parameters used below.
    if (ChildLinkCount != 0) UpdateChildren(Time);
    float r = SumFunctions(LocalTime(Time)).x;
    if (HasScale) r *= Scale.x;
    // On a line, rotation is reduced to the cosine of the angle, so an angle of 0 changes nothing.
    // A sum of 2 with scale 3, angle 0 and position 1 gives 2 * 3 * 1 + 1 = 7.
    if (HasRotation) r *= std::cos(Rotation);
    if (HasPosition) r += Position.x;
    return r;
}

TVector TZelMorph::Evaluate2D(std::uint32_t Time) {
    if (ChildLinkCount != 0) UpdateChildren(Time);
    TVector v = SumFunctions(LocalTime(Time));
    // Drops whatever a function wrote to the third component, so the result stays in the plane.
    v.z = 0;
    if (HasScale) {
        v.x *= Scale.x;
        v.y *= Scale.y;
    }
    // Turned about the origin before the position is added; moving first would swing the position
    // around as well.
    if (HasRotation) v = VectRotate(v, TVector{}, 2, Rotation);
    if (HasPosition) {
        v.x += Position.x;
        v.y += Position.y;
    }
    return v;
}

TVector TZelMorph::Evaluate3D(std::uint32_t Time) {
    if (ChildLinkCount != 0) UpdateChildren(Time);
    TVector v = SumFunctions(LocalTime(Time));
    // The same order as in the plane: scale, then rotate, then move. Scaling after the matrix
    // would stretch along the fixed axes instead of the morph's own.
    if (HasScale) v = TVector{v.x * Scale.x, v.y * Scale.y, v.z * Scale.z};
    if (HasRotation) v = TransformPoint(v, Matrix);
    if (HasPosition) v = VectAdd(v, Position, 3);
    return v;
}

TVector TZelMorph::EvaluateProjected(std::uint32_t Time) {
    // The view centre is half the viewport size read in AddParamByTag, and the projection uses
    // this morph's own camera distance.
    return ProjectPoint(Evaluate3D(Time), static_cast<float>(ViewportCenterX),
                        static_cast<float>(ViewportCenterY), CameraDistance);
}

// Writes only as many components as the morph has. A one-dimensional child thus leaves y and z of
// its stored value alone, even when it feeds a target with three components.
void TZelMorph::EvaluateByDim(std::uint32_t Time, TVector& V) {
    switch (Dim) {
        case 1:
            V.x = Evaluate1D(Time);
            break;
        case 2: {
            const TVector v = Evaluate2D(Time);
            V.x = v.x;
            V.y = v.y;
            break;
        }
        default:
            V = Evaluate3D(Time);
            break;
    }
}

void TZelMorph::UpdateChildren(std::uint32_t Time) {
    // All children are evaluated before any value is handed out, each at the same global time,
    // from which it derives its own local time. This recurses through their children.
    for (TChildMorph& child : Children) child.Morph->EvaluateByDim(Time, child.Value);
    for (const TZelDynamicParam& param : DynParams) {
        // Fixed and random values were set by Init and have to last, so only child links are
        // refreshed.
        if (param.Source != vsChild) continue;
        const TChildMorph& child = Children[static_cast<std::size_t>(param.MorphIndex)];
        SetTarget(param.Target, child.Value, param.ParamIndex, param.FuncIndex);
    }
}

bool TZelMorph::Init() {
    if (!TZelBaseObject::Init()) return false;
    // The children's first values are taken at this morph's own summed time, since Init is given
    // no clock.
    const std::uint32_t ownTime = static_cast<std::uint32_t>(BaseTime) +
                                  static_cast<std::uint32_t>(StartTime) +
                                  static_cast<std::uint32_t>(TimeOffset);
    for (TChildMorph& child : Children) {
        // A child must draw its own random values before it is evaluated. A failure ends the
        // method here, with the remaining children and the parameters not set.
        if (!child.Morph->Init()) return false;
        child.Morph->EvaluateByDim(ownTime, child.Value);
    }
    for (const TZelDynamicParam& param : DynParams) {
        // The starting point for every source; for a fixed parameter it is already the result.
        TVector value = param.From;
        if (param.Source == vsRange) {
            // Each component gets its own draw, so a vector may land anywhere in the box between
            // the ends. From 2 to 6 a draw of 0.25 gives 2 + 0.25 * 4 = 3.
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
                // Unlike position and scale, the rotation goes through its setter, which rebuilds
                // the matrix and switches the rotation on.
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
    return true;
}

bool TZelMorph::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelMorph*>(Source);
    if (source == nullptr || !TZelBaseObject::Assign(Source)) return false;
    // Without this, ClearFunctions below would destroy the very functions about to be read.
    if (source == this) return true;
    // Assigned directly, not through SetDim, since the rotator is copied from the source below. It
    // must precede the functions, because AddFunction checks their dimension against it.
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
    // Emptied before the parameters are added again; otherwise AddDynamicParam would find the old
    // entries and return them unchanged, and the link count would include them.
    Children.clear();
    ChildLinkCount = 0;
    for (const TZelDynamicParam& param : source->DynParams) {
        const std::string_view child =
            param.MorphIndex >= 0
                ? std::string_view(source->Children[static_cast<std::size_t>(param.MorphIndex)].Morph->Name)
                : std::string_view();
        // Goes by the child's name, so the link leads to the morph of that name in this morph's
        // library, possibly a different object from the source's child.
        AddDynamicParam(param.Target, param.From, param.ParamIndex, param.FuncIndex, child, param.To);
    }
    return true;
}

// ---- Free routines ----

void CollectMorphTree(TZelMorph* Morph, std::vector<TZelMorph*>& List) {
    if (Morph == nullptr) return;
    // Descendants of the children first, then the children, then the morph. Morphs that share
    // children are listed once per path, which grows exponentially with the depth of such a lattice:
    // the list stops growing at kMaxMorphTree entries.
    struct Walker {
        std::vector<TZelMorph*>& L;
        std::size_t Limit;
        void Descendants(const TZelMorph& M) {
            for (const TChildMorph& child : M.Children) {
                // Tested before going down, so the walk itself stops at the limit and not just the
                // appending. If A has children B and C, and B has child D, the list is D, B, C, A.
                if (L.size() >= Limit) return;
                Descendants(*child.Morph);
            }
            for (const TChildMorph& child : M.Children)
                if (L.size() < Limit) L.push_back(child.Morph);
        }
    };
    // Counts from the entries already in the list and keeps one place free, so the morph itself
    // always fits in as the last entry.
    Walker walker{List, List.size() + kMaxMorphTree - 1};
    walker.Descendants(*Morph);
    List.push_back(Morph);
}

bool AssignMorph(TZelMorph* Dest, const TZelMorph* Source, TZelMorphFuncLib* FuncLib,
                 TZelMorphLib* MorphLib) {
    if (Dest == nullptr || Source == nullptr) return false;
    // Both libraries must be set before Assign, which looks up functions and children in them.
    Dest->FuncLib = FuncLib;
    Dest->MorphLib = MorphLib;
    return Dest->Assign(Source);
}

std::unique_ptr<TZelMorph> CreateMorph(std::string_view Name, std::int32_t Dim, std::uint32_t BaseTime,
                                       TZelMorphLib* MorphLib, TZelMorphFuncLib* FuncLib,
                                       std::string_view RotationPattern) {
    std::unique_ptr<TZelMorph> morph = TZelMorph::CreateNamed(Name, Dim);
    morph->Restart(BaseTime);
    // A null library is no request for none: the morph then keeps the global one it took in its
    // constructor.
    if (MorphLib) morph->MorphLib = MorphLib;
    if (FuncLib) morph->FuncLib = FuncLib;
    if (!RotationPattern.empty()) morph->SetRotationPattern(RotationPattern);
    return morph;
}

// The position in the table is the target number, so the table must follow the order of the mt
// constants. Case matters here, unlike in morph and function names.
std::int32_t MorphPlacementTarget(std::string_view Name) {
    static constexpr std::string_view kPlacements[] = {"Position", "Rotation", "Scale", "StartTime"};
    for (std::int32_t target = mtPosition; target <= mtStartTime; ++target)
        if (Name == kPlacements[target]) return target;
    return -1;
}

bool StrToVectRange(std::string_view Text, TVector& From, TVector& To) {
    const std::size_t joint = Text.find("..");
    // At least three characters must precede the dots, enough for "(1)": "(1)..(3)" splits at 3
    // into "(1)" and "(3)", while "1..3" is no range. On false neither output is touched.
    if (joint == std::string_view::npos || joint < 3) return false;
    From = StrToVect(Text.substr(0, joint));
    To = StrToVect(Text.substr(joint + 2));
    return true;
}

// ---- The <Morph> tag ----

std::unique_ptr<TZelMorph> CreateMorphByTag(const TZelXMLTag* Tag, TZelMorphFuncLib* FuncLib,
                                            TZelMorphLib* MorphLib) {
    if (Tag == nullptr || Tag->Name() != "Morph") return nullptr;
    const std::string* name = TagAttributeText(*Tag, "Name");
    if (name == nullptr) throw EZelError("[CreateMorphByTag]: <Morph> tag has no \"Name\" attribute");
    const std::string* dim = TagAttributeText(*Tag, "Dim");
    if (dim == nullptr) throw EZelError("[CreateMorphByTag]: <Morph> tag has no \"Dim\" attribute");
    const std::int32_t dimValue = StrToInt32(*dim);
    const std::string* startTime = TagAttributeText(*Tag, "StartTime");
    // This attribute is a whole number and becomes the base time. The property of the same name is
    // read in seconds and goes to StartTime.
    const std::int32_t baseTime = startTime ? StrToInt32(*startTime) : 0;

    std::unique_ptr<TZelMorph> morph =
        CreateMorph(*name, dimValue, static_cast<std::uint32_t>(baseTime), MorphLib, FuncLib, "");
    // Children are handled in file order, so <Functions> has to stand before a <Properties> that
    // names one of its functions.
    for (const auto& child : Tag->Tags()) {
        if (child->Name() == "Functions") {
            for (const auto& function : child->Tags()) morph->AddFuncByTag(function.get());
        } else if (child->Name() == "Properties") {
            for (const auto& property : child->Tags()) morph->AddParamByTag(property.get());
        }
    }
    return morph;
}

void TZelMorph::AddFuncByTag(const TZelXMLTag* Tag) {
    if (Tag == nullptr) return;
    if (Tag->Name() != "Function")
        throw EZelError("[TZelMorph.AddFuncByTag]: <Functions> tag contains invalid child tag <" +
                        Tag->Name() + ">");
    const std::string* name = TagAttributeText(*Tag, "Name");
    if (name == nullptr)
        throw EZelError("[TZelMorph.AddFuncByTag]: <Function> tag has no \"Name\" attribute");
    const std::string* clone = TagAttributeText(*Tag, "Clone");
    const std::int32_t index =
        (clone && *clone == "true") ? AddFunctionCloneByName(*name) : AddFunctionByName(*name);
    // A function that is unknown or has another dimension is passed over without an error; a
    // property that names it later does raise one.
    if (index < 0) return;
    // Without Clone="true" this sets the weight of the shared library function, and so for its
    // other users too.
    if (const std::string* weight = TagAttributeText(*Tag, "Weight"))
        GetFunction(index)->Weight = StrToSingle(*weight);
}

void TZelMorph::AddParamByTag(const TZelXMLTag* Tag) {
    if (Tag == nullptr) return;
    if (Tag->Name() != "Property")
        throw EZelError("[TZelMorph.AddParamByTag]: Morph + \"" + Name +
                        "\" <Properties> tag contains invalid tag \"" + Tag->Name() + "\"");
    const std::string* name = TagAttributeText(*Tag, "Name");
    if (name == nullptr)
        throw EZelError("[TZelMorph.AddParamByTag]: <Property> tag has no \"Name\" attribute");
    const std::string& value = Tag->Value();

    if (const std::int32_t target = MorphPlacementTarget(*name); target >= 0) {
        // The indices play no part in a placement, but FindDynamicParam compares them, so they are
        // always passed as 0.
        ReadPropertyValue(value, target, 0, 0);
        return;
    }
    if (*name == "RotationPattern") {
        SetRotationPattern(value);
        return;
    }
    if (*name == "ViewportWidth") {
        // Whole-number half: a width of 801 gives a centre of 400.
        ViewportCenterX = StrToInt32(value) / 2;
        return;
    }
    if (*name == "ViewportHeight") {
        ViewportCenterY = StrToInt32(value) / 2;
        return;
    }
    if (*name == "CameraDistance") {
        CameraDistance = StrToSingle(value);
        return;
    }
    // What is left must be "Function.Parameter", split at the first dot. A leading dot is refused
    // because the function name would be empty.
    const std::size_t dot = name->find('.');
    if (dot == std::string::npos || dot < 1)
        throw EZelError("[TZelMorph.AddParamByTag]: <Property> tag \"Name\" attribute has invalid value \"" +
                        *name + "\"");
    const std::string functionName = name->substr(0, dot);
    const std::int32_t funcIndex = IndexOfFunction(functionName);
    if (funcIndex < 0)
        throw EZelError(
            "[TZelMorph.AddParamByTag]: <Property> tag \"Name\" attribute value contains unknown Function "
            "name \"" +
            functionName + "\"");
    const std::int32_t paramIndex =
        GetFunction(funcIndex)->GetParamIdx(std::string_view(*name).substr(dot + 1));
    ReadPropertyValue(value, mtFuncParam, paramIndex, funcIndex);
}

void TZelMorph::ReadPropertyValue(std::string_view Value, std::int32_t Target, std::int32_t ParamIndex,
                                  std::int32_t FuncIndex) {
    // Names are tried before numbers, so a morph whose name looks like a number would win. The
    // link takes its value from the child, hence the zero ends.
    if (MorphLib && MorphLib->IndexOfName(Value) >= 0) {
        AddDynamicParam(Target, TVector{}, ParamIndex, FuncIndex, Value, TVector{});
        return;
    }
    TVector from, to;
    if (StrToVectRange(Value, from, to)) {
        AddDynamicParam(Target, from, ParamIndex, FuncIndex, "", to);
        return;
    }
    const TVector v = StrToVect(Value);
    // A constant is applied at once and makes no dynamic parameter, so Init does not set it again.
    // A vector of length 1e-6 or less is skipped, and its target keeps the value and switch it
    // has.
    if (VectSqrLength(v, Dim) > kZeroSqrLength) ApplyValue(MorphTargetCode(Target), v, ParamIndex, FuncIndex);
}

}  // namespace zel
