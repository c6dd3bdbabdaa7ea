#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "render/ZelFXEffectFile.h"
#include "render/ZelFXParticles.h"
#include "tests/core/CapturedLog.h"
#include "tests/render/FXTestSupport.h"

namespace zel {
namespace {

using testing::EffectText;
using testing::LoadEffect;
using testing::ParseXML;
using testing_fx::ErrorOf;
using testing_fx::ExpectVector;

std::string Name(char Letter, int Layer) { return std::string(1, Letter) + std::to_string(Layer); }

// A morph of two components whose properties name other morphs (or give fixed values).
std::string MorphTag(const std::string& MorphName, const std::string& Function,
                     const std::map<std::string, std::string>& Properties) {
    std::string text = "<Morph Name=\"" + MorphName + "\" Dim=\"2\"><Functions>";
    if (!Function.empty()) text += "<Function Name=\"" + Function + "\"/>";
    text += "</Functions><Properties>";
    for (const auto& [property, value] : Properties)
        text += "<Property Name=\"" + property + "\">" + value + "</Property>";
    return text + "</Properties></Morph>";
}

// Layers of two morphs, A and B: A0 and B0 are constant; above them Ak moves by A(k-1) and scales by
// B(k-1), Bk moves by B(k-1) and scales by A(k-1). Every morph of layer k is reached along 2^k paths
// from the top.
const std::string kLatticeFunctions = R"(
    <Function Name="FA" Dim="2" Type="constant"><Value>(0.5,0.25)</Value></Function>
    <Function Name="FB" Dim="2" Type="constant"><Value>(0.75,-0.5)</Value></Function>)";

std::string LatticeMorphs(int Layers) {
    std::string text = MorphTag("A0", "FA", {}) + MorphTag("B0", "FB", {});
    for (int k = 1; k < Layers; ++k) {
        text += MorphTag(Name('A', k), "FA", {{"Position", Name('A', k - 1)}, {"Scale", Name('B', k - 1)}});
        text += MorphTag(Name('B', k), "FB", {{"Position", Name('B', k - 1)}, {"Scale", Name('A', k - 1)}});
    }
    return text;
}

// The value of a two-component morph read along every path, as a morph is defined: its children
// first, then its own functions scaled and moved by them.
TVector PlainValue(const TZelMorph& Morph, std::uint32_t Time) {
    std::vector<TVector> children;
    for (const TChildMorph& child : Morph.Children) children.push_back(PlainValue(*child.Morph, Time));
    bool hasScale = Morph.HasScale, hasPosition = Morph.HasPosition;
    TVector scale = Morph.Scale, position = Morph.Position;
    for (const TZelDynamicParam& param : Morph.DynParams) {
        if (param.Source != vsChild) continue;
        const TVector& value = children[static_cast<std::size_t>(param.MorphIndex)];
        if (param.Target == mtScale) hasScale = true, scale = value;
        if (param.Target == mtPosition) hasPosition = true, position = value;
    }
    TVector sum;
    for (const TZelMorphFunc* function : Morph.Funcs) {
        TVector value;
        function->Evaluate(Time - static_cast<std::uint32_t>(Morph.BaseTime), value);
        sum.x += function->Weight * value.x;
        sum.y += function->Weight * value.y;
    }
    if (hasScale) sum = TVector{sum.x * scale.x, sum.y * scale.y, 0};
    if (hasPosition) sum = TVector{sum.x + position.x, sum.y + position.y, 0};
    return sum;
}

// The lattice's top values worked out layer by layer.
TVector LayeredValue(int Layers, char Letter) {
    TVector a{0.5f, 0.25f, 0}, b{0.75f, -0.5f, 0};
    for (int k = 1; k < Layers; ++k) {
        const TVector nextA{0.5f * b.x + a.x, 0.25f * b.y + a.y, 0};
        const TVector nextB{0.75f * a.x + b.x, -0.5f * a.y + b.y, 0};
        a = nextA;
        b = nextB;
    }
    return Letter == 'A' ? a : b;
}

void ExpectClose(const TVector& Actual, const TVector& Expected) {
    EXPECT_NEAR(Actual.x, Expected.x, 1e-5f * (1 + std::abs(Expected.x)));
    EXPECT_NEAR(Actual.y, Expected.y, 1e-5f * (1 + std::abs(Expected.y)));
}

TEST(MorphGraph, SmallLatticeGivesThePlainValues) {
    auto effect = LoadEffect(EffectText(kLatticeFunctions, LatticeMorphs(6), "", ""));
    for (int k = 0; k < 6; ++k) {
        for (const char letter : {'A', 'B'}) {
            SCOPED_TRACE(Name(letter, k));
            TZelMorph* morph = effect->GetMorph(effect->IndexOfMorph(Name(letter, k)));
            ASSERT_NE(morph, nullptr);
            ExpectClose(morph->Evaluate2D(0), PlainValue(*morph, 0));
            ExpectClose(morph->Evaluate2D(0), LayeredValue(k + 1, letter));
        }
    }
}

TEST(MorphGraph, FortyLayerLatticeIsRestartedInitialisedAndEvaluatedOncePerMorph) {
    testing::CapturedLog log;
    constexpr int kLayers = 40;
    const std::string particle = R"(<Particle Name="T"><Parameter Name="Position" Dim="2" Morph="A39"
        ClonedMorph="true"><InitMorphs><InitMorph Name="A0"><Property Name="Position">(0,0)</Property>
        </InitMorph></InitMorphs></Parameter></Particle>)";
    const std::string system = R"(<ParticleSystem Name="S" Template="T"><InitParticles>3</InitParticles>
        <Position>(10,20)</Position></ParticleSystem>)";
    auto effect = LoadEffect(EffectText(kLatticeFunctions, LatticeMorphs(kLayers), particle, system));
    // The init morph's tree lists every path and is cut. (Its position of zero changes no value.)
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"[TZelParticleTemplate.AddParamTypeByTag]: Morph "
                                                       "\"A39\" tree cut at 4096 entries: init morphs "
                                                       "reach only those"});

    TZelMorph* top = effect->GetMorph(effect->IndexOfMorph("A39"));
    ASSERT_NE(top, nullptr);
    top->Restart(5000);
    EXPECT_EQ(effect->GetMorph(effect->IndexOfMorph("B0"))->BaseTime, 5000);
    top->SetStartTime(250);
    EXPECT_EQ(effect->GetMorph(effect->IndexOfMorph("A0"))->StartTime, 250);
    EXPECT_TRUE(top->Init());
    ExpectClose(top->Evaluate2D(5000), LayeredValue(kLayers, 'A'));
    TVector byDim;
    effect->GetMorph(effect->IndexOfMorph("B39"))->EvaluateByDim(5000, byDim);
    ExpectClose(byDim, LayeredValue(kLayers, 'B'));

    // Particles copy the top morph, initialise and evaluate it: their position is its value plus
    // the system's.
    effect->Start(100);
    ASSERT_TRUE(effect->Init());
    effect->Update(200);
    ASSERT_EQ(effect->ParticleCount, 3);
    const TVector expected = LayeredValue(kLayers, 'A');
    ExpectClose(effect->GetSystem(0)->GetParticle(2)->GetPosition(),
                TVector{expected.x + 10, expected.y + 20, 0});
}

// Morphs M0 .. M(Count − 1) in Lib, each with the constant (1,0), each above the first moved by the
// one before it: morph k gives (k + 1, 0).
void BuildChain(TZelMorphFuncLib& Funcs, TZelMorphLib& Morphs, int Count) {
    auto constant = std::make_unique<TZelConstantFunc>();
    constant->SetName("FOne");
    constant->Dim = 2;
    constant->Value = TVector{1, 0, 0};
    std::unique_ptr<TZelMorphFunc> function = std::move(constant);
    AddFuncToLib(&Funcs, function);
    for (int k = 0; k < Count; ++k) {
        std::unique_ptr<TZelMorph> morph = CreateMorph("M" + std::to_string(k), 2, 0, &Morphs, &Funcs, "");
        morph->AddFunctionByName("FOne");
        if (k > 0) morph->AddDynamicParam(mtPosition, {}, 0, 0, "M" + std::to_string(k - 1), {});
        AddMorphToLib(&Morphs, morph);
    }
}

TEST(MorphGraph, ChainOfAHundredThousandMorphsNeedsNoDeepStack) {
    constexpr int kCount = 100000;
    TZelMorphFuncLib funcs;
    TZelMorphLib morphs;
    BuildChain(funcs, morphs, kCount);
    TZelMorph* top = GetMorphFromLib(&morphs, kCount - 1);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->ChildLinkCount, 1);
    top->Restart(3000);
    EXPECT_EQ(GetMorphFromLib(&morphs, 0)->BaseTime, 3000);
    EXPECT_TRUE(top->Init());
    ExpectVector(top->Evaluate2D(3000), TVector{kCount, 0, 0});
    ExpectVector(top->EvaluateProjected(3000), TVector{400 + kCount, 300, 0});
    // Every morph was evaluated on the way and its value handed up.
    ExpectVector(GetMorphFromLib(&morphs, 1)->Children[0].Value, TVector{1, 0, 0});

    std::vector<TZelMorph*> tree;
    EXPECT_FALSE(CollectMorphTree(top, tree));
    ASSERT_EQ(tree.size(), kMaxMorphTree);
    EXPECT_EQ(tree.back(), top);
    EXPECT_EQ(FindMorphCycle(morphs), nullptr);
}

TEST(MorphGraph, ChainAsLongAsAFileMayHoldIsReadAndEvaluated) {
    std::string morphs = MorphTag("M0", "FOne", {});
    for (std::size_t k = 1; k < kMaxEffectMorphs; ++k)
        morphs += MorphTag("M" + std::to_string(k), "FOne", {{"Position", "M" + std::to_string(k - 1)}});
    const std::string functions =
        R"(<Function Name="FOne" Dim="2" Type="constant"><Value>(1,0)</Value></Function>)";
    auto effect = LoadEffect(EffectText(functions, morphs, "", ""));
    TZelMorph* top = effect->GetMorph(static_cast<std::int32_t>(kMaxEffectMorphs) - 1);
    ASSERT_NE(top, nullptr);
    ExpectVector(top->Evaluate2D(0), TVector{static_cast<float>(kMaxEffectMorphs), 0, 0});

    // One morph more is refused by its limit.
    morphs += MorphTag("Over", "FOne", {});
    EXPECT_EQ(ErrorOf([&] { LoadEffect(EffectText(functions, morphs, "", "")); }),
              "[TZelParticleEffect.AnalyzeXML]: Effect \"E\" exceeds the limit of 4096 morphs");
}

TEST(MorphGraph, CycleIsRefusedWhenTheFileIsReadAndEndsEveryWalk) {
    TZelParticleEffect effect;
    for (const char* name : {"Free", "A", "B"}) {
        std::unique_ptr<TZelMorph> morph =
            CreateMorph(name, 2, 0, effect.Morphs.get(), effect.Functions.get(), "");
        effect.AddMorph(morph);
    }
    TZelMorph* a = effect.GetMorph(1);
    TZelMorph* b = effect.GetMorph(2);
    a->AddDynamicParam(mtPosition, {}, 0, 0, "B", {});
    b->AddDynamicParam(mtScale, {}, 0, 0, "A", {});
    EXPECT_EQ(FindMorphCycle(*effect.Morphs), a);

    // Walks over the cycle end: each morph is reached once.
    a->Restart(10);
    EXPECT_EQ(b->BaseTime, 10);
    EXPECT_TRUE(a->Init());
    ExpectVector(a->Evaluate2D(10), TVector{});
    // The tree does not enter a morph again below itself: B's child A is listed, not walked.
    std::vector<TZelMorph*> tree;
    EXPECT_TRUE(CollectMorphTree(a, tree));
    EXPECT_EQ(tree, (std::vector<TZelMorph*>{a, b, a}));

    auto document = ParseXML(EffectText("", "", "", ""));
    EXPECT_EQ(ErrorOf([&] { effect.AnalyzeXML(document.get()); }),
              "[TZelParticleEffect.AnalyzeXML]: Morph \"A\" takes its value from itself through its child "
              "morphs");
}

}  // namespace
}  // namespace zel
