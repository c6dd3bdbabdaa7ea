#pragma once
// Morphs: the weighted sum of morph functions, scaled, rotated and moved, giving a one-, two- or
// three-component value at a time in ms. Placement values are fixed, drawn from a range at Init or
// taken from a child morph at every evaluation. Also the rotator of three-component morphs, the
// function and morph libraries (two global ones among them) and the reader of the <Morph> tag.
// Child morphs form a graph (a morph may be the child of many). Every walk over it is iterative;
// evaluation, restarts, start times and Init reach each morph once, whatever the depth of the graph
// or the number of paths to a morph.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base.h"
#include "render/ZelFXBase.h"

namespace zel {

class TZelXMLTag;
class TZelMorph;

// ---- Rotator ----

struct TZelRotationItem {
    static constexpr std::int32_t kNoNextDynamic = std::numeric_limits<std::int32_t>::max();

    // 'X', 'Y' or 'Z', either case.
    char Axis = 'X';
    // Radians.
    float Angle = 0;
    // 0 a fixed angle; 1 to 3 the angle is component 1 to 3 of the rotation value.
    std::uint8_t ParamIndex = 0;
    // The next item whose ParamIndex is 1 to 3; kNoNextDynamic when none.
    std::int32_t NextDynamic = kNoNextDynamic;
    // The rotation about Axis by Angle followed by the item's offset (the fourth row).
    TMatrix4 Matrix = Matrix4Identity();
};
using TZelRotationItems = std::vector<TZelRotationItem>;

// A chain of rotations about the coordinate axes; Matrix = M1·M2·…·Mn (the first item acts first).
class TZelRotator : public TZelBaseObject {
public:
    static constexpr std::string_view StaticClassName = "TZelRotator";

    TZelRotator();

    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
    // True for a rotator: its items and total.
    bool Assign(const TZelBaseObject* Source) override;

    std::int32_t ItemCount() const { return static_cast<std::int32_t>(Items.size()); }
    // Removes all items; Matrix stays as it was until the next change.
    void Clear();
    // Raises on an axis other than X, Y, Z.
    void AddItem(char Axis, std::uint8_t ParamIndex, const TVector& Offset, float Angle);
    // Every item whose ParamIndex is 1 to 3 and at most Count takes Values[ParamIndex − 1].
    void SetParams(std::span<const float> Values, std::int32_t Count);
    // Items separated by ";": "(x,y,z)" sets the offset of the items after it; "A", "A[i]", "A=angle"
    // or "A[i]=angle" adds a rotation about axis A. Raises on a bad axis, index or number.
    void SetRotationPattern(std::string_view Text);

    TZelRotationItems Items;
    TMatrix4 Matrix = Matrix4Identity();

private:
    void UpdateTotal();
    // The first item with ParamIndex 1 to 3 (head of the NextDynamic chain).
    std::int32_t FirstDynamic_ = TZelRotationItem::kNoNextDynamic;
};

// ---- Libraries ----

class TZelMorphFuncLib : public TZelStaticCollection {
public:
    static constexpr std::string_view StaticClassName = "TZelMorphFuncLib";
    TZelMorphFuncLib();
    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
};

class TZelMorphLib : public TZelStaticCollection {
public:
    static constexpr std::string_view StaticClassName = "TZelMorphLib";
    TZelMorphLib();
    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
};

// The two libraries of the whole program, "GlobalFunctionsLibrary" and "GlobalMorphsLibrary".
// Created explicitly at start-up (functions first) and freed explicitly at the end (morphs first);
// none before creation. A new morph looks its names up in them.
void CreateGlobalMorphLibraries();
void DestroyGlobalMorphLibraries();
TZelMorphFuncLib* GlobalFunctionsLibrary();
TZelMorphLib* GlobalMorphsLibrary();

// Adds F unless Lib holds an item of its name (without regard to case): then that index is returned
// and F stays with the caller; otherwise the library takes F (F becomes empty), marks it not owned
// by a morph and returns its index. Raises when Lib or F is none.
std::int32_t AddFuncToLib(TZelMorphFuncLib* Lib, std::unique_ptr<TZelMorphFunc>& F);
// The same for morphs.
std::int32_t AddMorphToLib(TZelMorphLib* Lib, std::unique_ptr<TZelMorph>& M);
// The item, or none out of range.
TZelMorphFunc* GetFuncFromLib(const TZelMorphFuncLib* Lib, std::int32_t I);
TZelMorph* GetMorphFromLib(const TZelMorphLib* Lib, std::int32_t I);

// ---- Morph ----

// What a dynamic parameter sets (TZelDynamicParam::Target).
enum TZelMorphTarget : std::int32_t {
    mtPosition = 0,
    mtRotation = 1,
    mtScale = 2,
    mtStartTime = 3,
    mtFuncParam = 4,
};
// The fixed codes of ApplyValue: −1 Position, −2 Rotation, −3 Scale, −4 StartTime, −5 a function's
// parameter.
constexpr std::int32_t MorphTargetCode(std::int32_t Target) { return -1 - Target; }
// mtPosition..mtStartTime for the placement names "Position", "Rotation", "Scale" and "StartTime"
// (exact case); −1 for any other name.
std::int32_t MorphPlacementTarget(std::string_view Name);

// Where a dynamic parameter's value comes from (TZelDynamicParam::Source).
enum TZelValueSource : std::uint8_t {
    vsFixed = 0,
    vsRange = 1,
    vsChild = 2,
};

struct TZelDynamicParam {
    std::int32_t Target = mtPosition;
    // Target mtFuncParam: the function's index in Funcs and its parameter index.
    std::int32_t FuncIndex = 0;
    std::int32_t ParamIndex = 0;
    std::uint8_t Source = vsFixed;
    TVector From;
    TVector To;
    // The index in Children (Source vsChild), −1 otherwise.
    std::int32_t MorphIndex = -1;
};
using TZelDynamicParams = std::vector<TZelDynamicParam>;

struct TChildMorph {
    // A member of MorphLib, not owned.
    TZelMorph* Morph = nullptr;
    // The child's latest value.
    TVector Value;
};
using TChildMorphs = std::vector<TChildMorph>;

// The morph's functions: library members, or own clones (OwnedByMorph) that the morph frees.
using TZelMorphFuncs = std::vector<TZelMorphFunc*>;

class TZelMorph : public TZelBaseObject {
public:
    static constexpr std::string_view StaticClassName = "TZelMorph";

    TZelMorph();
    ~TZelMorph() override;

    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
    // Copies the settings and the rotator; functions are taken by name from this morph's FuncLib
    // (cloned afresh for the source's own clones) and child morphs by name from its MorphLib.
    bool Assign(const TZelBaseObject* Source) override;
    // Initialises the children, then sets every dynamic parameter once (ranges drawn anew).
    bool Init() override;

    static std::unique_ptr<TZelMorph> CreateNamed(std::string_view Name, std::int32_t Dim);
    // Ignores 0, values above 3 and the current Dim; 3 gives the rotator X[1];Y[2];Z[3].
    void SetDim(std::int32_t D);
    // BaseTime := Time, for every morph below this one too (each once).
    void Restart(std::uint32_t Time);
    // StartTime := Ms, for every morph below this one too (each once).
    void SetStartTime(std::int32_t Ms);
    void SetPosition(const TVector& V);
    void SetScale(const TVector& V);
    // Three components: the rotator's parameters; otherwise the angle V.x.
    void SetRotation(const TVector& V);
    // Only for three components.
    void SetRotationPattern(std::string_view Text);

    std::int32_t FunctionCount() const { return static_cast<std::int32_t>(Funcs.size()); }
    TZelMorphFunc* GetFunction(std::int32_t I) const;
    std::int32_t IndexOfFunction(std::string_view Name) const;
    // Shares F (the caller or a library keeps it); −1 when F is none or of another Dim.
    std::int32_t AddFunction(TZelMorphFunc* F);
    // The morph owns F (marked OwnedByMorph); −1 (and F freed) when F is none or of another Dim.
    std::int32_t AddFunction(std::unique_ptr<TZelMorphFunc> F);
    std::int32_t AddFunctionClone(const TZelMorphFunc* F);
    std::int32_t AddFunctionByName(std::string_view Name);
    std::int32_t AddFunctionCloneByName(std::string_view Name);
    // The index of the child of that name, or the morph of that name in MorphLib appended; −1.
    std::int32_t AddChild(std::string_view Name);
    std::int32_t AddDynamicParam(std::int32_t Target, const TVector& From, std::int32_t ParamIndex,
                                 std::int32_t FuncIndex, std::string_view MorphName, const TVector& To);
    std::int32_t FindDynamicParam(std::int32_t Target, std::int32_t FuncIndex, std::int32_t ParamIndex) const;
    std::int32_t DynParamCount() const { return static_cast<std::int32_t>(DynParams.size()); }
    // Code −1..−5 (MorphTargetCode) sets that value; 0 or more names a dynamic parameter, whose
    // Target decides. An unknown code or index, or a function index out of range, does nothing.
    void ApplyValue(std::int32_t Code, const TVector& V, std::int32_t ParamIndex, std::int32_t FuncIndex);

    // The value at Time (absolute ms). Every morph below this one is evaluated once, children before
    // their parents, and feeds the morphs that read it. None of them allocates once the work lists
    // have grown to the graph.
    float Evaluate1D(std::uint32_t Time);
    // (x, y, 0).
    TVector Evaluate2D(std::uint32_t Time);
    TVector Evaluate3D(std::uint32_t Time);
    // Evaluate3D projected on the screen: (x, y, 0).
    TVector EvaluateProjected(std::uint32_t Time);
    // The value by this morph's own Dim into the first Dim components of V (the rest is left).
    void EvaluateByDim(std::uint32_t Time, TVector& V);
    // Evaluates every morph below this one at Time and sets this morph's child-driven values.
    void UpdateChildren(std::uint32_t Time);

    // The <Function> child of a <Functions> tag and the <Property> child of a <Properties> tag.
    void AddFuncByTag(const TZelXMLTag* Tag);
    void AddParamByTag(const TZelXMLTag* Tag);

    std::uint8_t Dim = 2;
    std::int32_t BaseTime = 0;
    std::int32_t StartTime = 0;
    std::int32_t TimeOffset = 0;
    TZelMorphFuncLib* FuncLib = nullptr;
    TZelMorphFuncs Funcs;
    std::int32_t ViewportCenterX = 400;
    std::int32_t ViewportCenterY = 300;
    float CameraDistance = 720;
    TVector Scale{1, 1, 1};
    TVector Position;
    float Rotation = 0;
    TMatrix4 Matrix = Matrix4Identity();
    std::unique_ptr<TZelRotator> Rotator;
    TZelDynamicParams DynParams;
    std::int32_t ChildLinkCount = 0;
    TZelMorphLib* MorphLib = nullptr;
    TChildMorphs Children;
    bool HasScale = false;
    bool HasRotation = false;
    bool HasPosition = false;

private:
    // A vector whose squared length over Dim components is below this counts as zero.
    static constexpr float kZeroSqrLength = 1e-12f;
    // The time the functions see: Time − BaseTime + StartTime + TimeOffset, wrapping in 32 bits.
    std::uint32_t LocalTime(std::uint32_t Time) const;
    // Σ Weight × function value over the first Dim components, at local time T.
    TVector SumFunctions(std::uint32_t T) const;
    // Sets Target (mtPosition..mtFuncParam) from V the way ApplyValue and child links do.
    void SetTarget(std::int32_t Target, const TVector& V, std::int32_t ParamIndex, std::int32_t FuncIndex);
    void SetFunctionParam(std::int32_t FuncIndex, std::int32_t ParamIndex, const TVector& V);
    // The value rule of a <Property>: a child morph's name, a range or a fixed value.
    void ReadPropertyValue(std::string_view Value, std::int32_t Target, std::int32_t ParamIndex,
                           std::int32_t FuncIndex);
    void ClearFunctions();

    // The value by Dim at Time without evaluating the children (their values are taken as known).
    TVector OwnValueByDim(std::uint32_t Time);
    float Own1D(std::uint32_t Time);
    TVector Own2D(std::uint32_t Time);
    TVector Own3D(std::uint32_t Time);
    // Takes the children's values of this pass and sets the targets that follow them.
    void PullChildren();
    // One evaluation pass at Time over the graph below this morph: every morph not yet known in
    // Pass at Time is evaluated once, children first; this morph too when WithSelf.
    void RunPass(std::uint32_t Time, std::uint64_t Pass, bool WithSelf);
    // Init's own step: the children's values at this morph's time, then the dynamic parameters.
    void InitSelf(std::uint64_t Pass);
    // Calls Visit for this morph and every morph below it, each once.
    template <class TVisit>
    void ForEachInGraph(TVisit&& Visit);

    // The clones this morph owns; Funcs refers to them.
    std::vector<std::unique_ptr<TZelMorphFunc>> OwnFuncs_;
    // The last graph walk that reached this morph (walks over const morphs mark them too).
    mutable std::uint64_t WalkMark_ = 0;
    // The pass and time of EvalValue_, this morph's value by Dim.
    std::uint64_t EvalPass_ = 0;
    std::uint32_t EvalTime_ = 0;
    TVector EvalValue_;

    friend bool CollectMorphTree(TZelMorph* Morph, std::vector<TZelMorph*>& List);
    friend const TZelMorph* FindMorphCycle(const TZelMorphLib& Lib);
};

// Appends the morph's tree to List: for each child, that child's descendants the same way; then the
// direct children in order; last the morph itself. A morph below several others is listed once per
// path. At most kMaxMorphTree entries are appended: False when the tree was cut there.
constexpr std::size_t kMaxMorphTree = 4096;
bool CollectMorphTree(TZelMorph* Morph, std::vector<TZelMorph*>& List);
// A morph that reaches itself through its child morphs, found from the morphs of Lib; none when
// there is no such cycle.
const TZelMorph* FindMorphCycle(const TZelMorphLib& Lib);
// Binds Dest to the libraries, then Dest.Assign(Source). False when Source is none.
bool AssignMorph(TZelMorph* Dest, const TZelMorph* Source, TZelMorphFuncLib* FuncLib, TZelMorphLib* MorphLib);
// CreateNamed, Restart(BaseTime), the libraries when given, the rotation pattern when not empty.
std::unique_ptr<TZelMorph> CreateMorph(std::string_view Name, std::int32_t Dim, std::uint32_t BaseTime,
                                       TZelMorphLib* MorphLib, TZelMorphFuncLib* FuncLib,
                                       std::string_view RotationPattern);
// A new morph from <Morph Name=".." Dim=".." StartTime="ms"> with <Functions> and <Properties>
// children; none when Tag is none or not named "Morph". Raises on a bad tag.
std::unique_ptr<TZelMorph> CreateMorphByTag(const TZelXMLTag* Tag, TZelMorphFuncLib* FuncLib,
                                            TZelMorphLib* MorphLib);
// A range text "From..To" with ".." at the fourth character or later, e.g. (0,0)..(10,10) or
// 0.5..1.5: both vectors and True; False (nothing read) for any other text.
bool StrToVectRange(std::string_view Text, TVector& From, TVector& To);

}  // namespace zel
