/*
 * Loads small particle effects from XML text, steps them through chosen times and compares counts,
 * names, positions and timers with worked values. Effect() adds the shared functions and morphs to
 * a test's own templates and systems. A test then usually calls Start to set the effect's start
 * time, Init to create the initial particles and Update to emit, move and remove them. Times are
 * in milliseconds, while the XML gives intervals and lifetimes in seconds. Update works from the
 * state the previous call left, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/ZelRandom.h"
#include "render/ZelFXParticles.h"
#include "tests/render/FXTestSupport.h"

namespace zel {
namespace {

using testing::EffectText;
using testing::LoadEffect;
using testing_fx::ExpectVector;

// A straight path (0,0) to (100,0) in 1000 ms, a one-component ramp 0 to 1 in 1000 ms, and zero.
const std::string kFunctions = R"(
    <Function Name="FPath" Dim="2" Type="piecewise"><Script>Path (0,0) -- (100,0);</Script></Function>
    <Function Name="FRamp" Dim="1" Type="piecewise"><Script>Path (0) -- (1);</Script></Function>
    <Function Name="FZero" Dim="2" Type="constant"><Value>(0,0)</Value></Function>)";
// The order matters: tests reach these morphs by index, MPos at 0, MRamp at 1 and MZero at 2.
const std::string kMorphs = R"(
    <Morph Name="MPos" Dim="2"><Functions><Function Name="FPath"/></Functions></Morph>
    <Morph Name="MRamp" Dim="1"><Functions><Function Name="FRamp"/></Functions></Morph>
    <Morph Name="MZero" Dim="2"><Functions><Function Name="FZero"/></Functions></Morph>)";

// Attributes replaces the whole attribute text, so a caller that adds a Lifetime has to repeat the
// Name.
std::unique_ptr<TZelParticleEffect> Effect(const std::string& Particles, const std::string& Systems,
                                           const std::string& Attributes = "Name=\"E\"") {
    return LoadEffect(EffectText(kFunctions, kMorphs, Particles, Systems, Attributes));
}

std::vector<std::string> Names(const TZelParticleSystem& System) {
    std::vector<std::string> names;
    for (const auto& p : System.Particles) names.push_back(p->Name);
    return names;
}

// An update makes at most one throw per system, however much time has passed, and the next
// interval counts from that update. Throws goes from 199 straight to 1000 and gains 2 particles,
// not 18. Its throw at 2099 leaves only 1 ms by 2100, so the total stays at 10. Never has no
// ThrowInterval and emits nothing.
TEST(ParticleEmission, ThrowsAndBursts) {
    auto effect = Effect(R"(<Particle Name="T"/>)", R"(
        <ParticleSystem Name="Throws" Template="T"><ThrowInterval>0.1</ThrowInterval>
            <ParticlesPerThrow>2</ParticlesPerThrow></ParticleSystem>
        <ParticleSystem Name="Never" Template="T"><ParticlesPerThrow>2</ParticlesPerThrow></ParticleSystem>
        <ParticleSystem Name="Bursts" Template="T"><EmissionInterval>1</EmissionInterval>
            <ThrowsPerEmission>2</ThrowsPerEmission><ThrowInterval>0.1</ThrowInterval>
            <ParticlesPerThrow>1</ParticlesPerThrow></ParticleSystem>
        <ParticleSystem Name="Endless" Template="T"><EmissionInterval>1</EmissionInterval>
            <ThrowInterval>0.1</ThrowInterval><ParticlesPerThrow>1</ParticlesPerThrow></ParticleSystem>)");
    effect->Start(0);
    struct Step {
        std::uint32_t Time;
        std::int32_t Throws, Never, Bursts, Endless;
    };
    // Throws start as soon as 100 ms have passed since time 0; a burst starts 1000 ms after the last
    // one ended and ends after two throws; without ThrowsPerEmission it never ends.
    const Step steps[] = {
        {99, 0, 0, 0, 0},   {100, 2, 0, 0, 0},  {199, 2, 0, 0, 0},   {1000, 4, 0, 1, 1},
        {1100, 6, 0, 2, 2}, {1200, 8, 0, 2, 3}, {2099, 10, 0, 2, 4}, {2100, 10, 0, 3, 4},
    };
    // The rows share one effect and have to run in time order. For Bursts the throws at 1000 and
    // 1100 complete a burst, 1200 and 2099 fall in the pause, and 2100 is 1100 + 1000, so its
    // third particle appears.
    for (const Step& s : steps) {
        effect->Update(s.Time);
        EXPECT_EQ(effect->GetSystem(0)->GetParticleCount(), s.Throws) << s.Time;
        EXPECT_EQ(effect->GetSystem(1)->GetParticleCount(), s.Never) << s.Time;
        EXPECT_EQ(effect->GetSystem(2)->GetParticleCount(), s.Bursts) << s.Time;
        EXPECT_EQ(effect->GetSystem(3)->GetParticleCount(), s.Endless) << s.Time;
        EXPECT_EQ(effect->ParticleCount, s.Throws + s.Never + s.Bursts + s.Endless) << s.Time;
    }
    EXPECT_EQ(Names(*effect->GetSystem(0)).front(), "T0");
    EXPECT_EQ(Names(*effect->GetSystem(0)).back(), "T9");
    EXPECT_EQ(effect->GetSystem(2)->LastEmissionEnd, 1100u);
}

// A throw is made whole or not at all: 8 + 5 = 13 is over the limit of 12, so nothing is added,
// not even the 4 that would fit.
TEST(ParticleEmission, ThrowsThatDoNotFitAreSkipped) {
    auto effect = Effect(R"(<Particle Name="T"/>)", R"(
        <ParticleSystem Name="Burst" Template="T"><InitParticles>8</InitParticles><MaxParticles>12</MaxParticles>
            <EmissionInterval>1</EmissionInterval><ThrowsPerEmission>3</ThrowsPerEmission>
            <ThrowInterval>0.1</ThrowInterval><ParticlesPerThrow>5</ParticlesPerThrow></ParticleSystem>
        <ParticleSystem Name="Steady" Template="T"><InitParticles>8</InitParticles><MaxParticles>12</MaxParticles>
            <ThrowInterval>0.1</ThrowInterval><ParticlesPerThrow>5</ParticlesPerThrow></ParticleSystem>
        <ParticleSystem Name="Huge" Template="T"><InitParticles>1</InitParticles>
            <ThrowInterval>0.1</ThrowInterval><ParticlesPerThrow>2147483647</ParticlesPerThrow></ParticleSystem>)");
    effect->Start(0);
    ASSERT_TRUE(effect->Init());
    effect->Update(1000);
    const TZelParticleSystem& burst = *effect->GetSystem(0);
    EXPECT_EQ(burst.GetParticleCount(), 8);
    // The burst did start at 1000, but a skipped throw is not counted, so it stays open with no
    // throw done.
    EXPECT_TRUE(burst.Emitting);
    EXPECT_EQ(burst.ThrowsDone, 0);
    EXPECT_EQ(effect->GetSystem(1)->GetParticleCount(), 8);
    // 1 + 2147483647 does not fit under 2147483647 (counted without overflow).
    EXPECT_EQ(effect->GetSystem(2)->GetParticleCount(), 1);
}

// A particle is removed only when its age is greater than MaxLifetime. Born at 1000, all three are
// exactly 500 ms old at 1500 and stay. At 1501 T0 and T1 go, and MinParticles keeps T2 although it
// is just as old.
TEST(ParticleRemoval, LifetimeAndMinParticles) {
    auto effect = Effect(R"(<Particle Name="T"/>)", R"(
        <ParticleSystem Name="S" Template="T"><InitParticles>3</InitParticles><MaxLifetime>0.5</MaxLifetime>
            <MinParticles>1</MinParticles></ParticleSystem>)");
    effect->Start(1000);
    ASSERT_TRUE(effect->Init());
    effect->Update(1500);
    EXPECT_EQ(effect->GetSystem(0)->GetParticleCount(), 3);
    // Older than 500 ms: removed from the front while more than MinParticles remain.
    effect->Update(1501);
    EXPECT_EQ(Names(*effect->GetSystem(0)), std::vector<std::string>{"T2"});
}

TEST(ParticleRemoval, MassExpiryKeepsSurvivorsInOrder) {
    // 200,000 particles born together; every 1000th is made younger so that it outlives the rest.
    // With MinParticles 100 every expired one goes; with 250 the walk stops removing once 250 are
    // left, so the last 50 expired particles stay behind the survivors.
    constexpr int kCount = 200000;
    for (const int minParticles : {100, 250}) {
        auto effect = Effect(R"(<Particle Name="T"/>)", R"(
            <ParticleSystem Name="S" Template="T"><InitParticles>200000</InitParticles>
                <MaxLifetime>0.5</MaxLifetime></ParticleSystem>)");
        effect->Start(0);
        ASSERT_TRUE(effect->Init());
        TZelParticleSystem& system = *effect->GetSystem(0);
        ASSERT_EQ(system.GetParticleCount(), kCount);
        system.MinParticles = minParticles;
        // At 600 these 200 particles are 200 ms old and the others 600 ms, on either side of the
        // 500 ms limit.
        for (int k = 0; k < kCount; k += 1000) system.GetParticle(k)->SetBirthTime(400);
        effect->Update(600);

        std::vector<std::string> expected;
        for (int k = 0; k < kCount; k += 1000) expected.push_back("T" + std::to_string(k));
        // Adds names only in the run with 250: 250 - 200 survivors = 50, so k goes from 199950 to
        // 199999.
        for (int k = kCount - (minParticles - 200); minParticles > 200 && k < kCount; ++k)
            expected.push_back("T" + std::to_string(k));
        EXPECT_EQ(Names(system), expected) << minParticles;
        EXPECT_EQ(system.GetParticle(0)->Now, 600u);
        EXPECT_EQ(effect->ParticleCount, static_cast<std::int32_t>(expected.size()));
    }
}

// The live range is tested on the value the morph gives. A particle that leaves it is marked Dead
// and no longer updated, but it still counts towards MinParticles and can stay in the list.
TEST(ParticleRemoval, LiveRangeAndDeadParticlesKept) {
    auto effect = Effect(R"(
        <Particle Name="T">
            <Parameter Name="Position" Dim="2" Morph="MPos"><LiveValue>(0,-10)-(50,10)</LiveValue></Parameter>
            <Parameter Name="Alpha" Dim="1" Morph="MRamp"/>
        </Particle>)",
                         R"(<ParticleSystem Name="S" Template="T"><Position>(5,7)</Position>
            <InitParticles>2</InitParticles><InitInterval>0.2</InitInterval><MinParticles>2</MinParticles>
        </ParticleSystem>)");
    effect->Start(0);
    ASSERT_TRUE(effect->Init());
    TZelParticleSystem& system = *effect->GetSystem(0);
    ASSERT_EQ(system.GetParticleCount(), 2);
    // Spaced 200 ms along the path; the system's position is added after the live range test.
    ExpectVector(system.GetParticle(1)->GetPosition(), TVector{25, 7, 0});

    effect->Update(400);
    // early has had 400 ms on the path and late 400 + 200 = 600 ms. That puts early at 40 + 5 = 45
    // and late at 60, over the limit of 50. late shows 60 and not 65, because a value that fails
    // the test does not get the system's offset.
    TZelParticle& early = *system.GetParticle(0);
    TZelParticle& late = *system.GetParticle(1);
    ExpectVector(early.GetPosition(), TVector{45, 7, 0});
    EXPECT_NEAR(early.GetAlpha(), 0.4f, 1e-4);
    // x = 60 leaves the range: dead, the later Alpha not updated, kept at MinParticles.
    EXPECT_TRUE(late.Dead);
    EXPECT_FLOAT_EQ(late.GetPosition().x, 60);
    EXPECT_FLOAT_EQ(late.GetAlpha(), 0);
    effect->Update(500);
    // At 500 early stands at exactly 50, which still counts as inside, and shows 50 + 5 = 55. Had
    // the offset been added before the test, it would have died here. late keeps Now at 400
    // because a dead particle is passed over.
    EXPECT_EQ(system.GetParticleCount(), 2);
    EXPECT_EQ(late.Now, 400u);
    ExpectVector(early.GetPosition(), TVector{55, 7, 0});
}

// Initial particles are born together but spaced along their morph: Delay is k * InitInterval, and
// the first value is read that far into it. On 100 units per second, steps of 100 ms give 0, 10
// and 20, while every age is still 0. Cloned and shared morphs have to give the same positions.
TEST(ParticleInit, SpacedInitialParticles) {
    for (const char* cloned : {"true", "false"}) {
        auto effect = Effect(
            std::string(
                R"(<Particle Name="T"><Parameter Name="Position" Dim="2" Morph="MPos" ClonedMorph=")") +
                cloned + R"("/></Particle>)",
            R"(<ParticleSystem Name="S" Template="T"><InitParticles>3</InitParticles>
                                <InitInterval>0.1</InitInterval></ParticleSystem>)");
        effect->Start(0);
        ASSERT_TRUE(effect->Init());
        const TZelParticleSystem& system = *effect->GetSystem(0);
        EXPECT_EQ(Names(system), (std::vector<std::string>{"T0", "T1", "T2"}));
        for (std::int32_t k = 0; k < 3; ++k) {
            const TZelParticle& p = *system.GetParticle(k);
            EXPECT_EQ(p.Delay, static_cast<std::uint32_t>(100 * k)) << cloned;
            EXPECT_EQ(p.GetAge(), 0u);
            ExpectVector(p.GetPosition(), TVector{10.0f * static_cast<float>(k), 0, 0});
            // The values are equal either way, so only the address tells the two apart: a shared
            // morph is the effect's own morph 0, a cloned one is a separate object.
            EXPECT_EQ(p.GetParamRecord(ppPosition)->Morph == effect->GetMorph(0),
                      std::string(cloned) == "false");
        }
    }
}

// A parameter without a morph starts from its default. The standard parameters exist in the
// particle even though the template names only Rotation, and added ones are numbered after them.
// The lookup by name ignores case.
TEST(ParticleInit, StartValuesAndAccessors) {
    auto effect =
        Effect(R"(<Particle Name="T"><Parameter Name="Rotation" Dim="1"/></Particle>)",
               R"(<ParticleSystem Name="S" Template="T"><InitParticles>1</InitParticles></ParticleSystem>)");
    effect->Start(0);
    ASSERT_TRUE(effect->Init());
    const TZelParticle& p = *effect->GetSystem(0)->GetParticle(0);
    ExpectVector(p.GetPosition(), TVector{0, 0, 0});
    EXPECT_FLOAT_EQ(p.GetAlpha(), 1);
    ExpectVector(p.GetColor(), TVector{255, 255, 255});
    EXPECT_FLOAT_EQ(p.GetColorValue(), 0);
    ExpectVector(p.GetSize(), TVector{1, 1, 1});
    // A further parameter without a morph starts at zero.
    const std::int32_t rotation = p.IndexOfParam("ROTATION");
    ASSERT_EQ(rotation, kStandardParamCount);
    EXPECT_EQ(p.GetParamRecord(rotation)->Morph, nullptr);
    ExpectVector(p.GetParamRecord(rotation)->Value, TVector{0, 0, 0});
    EXPECT_EQ(p.IndexOfParam("FramePerLine"), -1);

    // Frames round halves to even.
    TZelParticleSystem& system = *effect->GetSystem(0);
    TZelParticle& framed = *system.GetParticle(0);
    // Rounding halves upwards would turn 2.5 into 3; to even it gives 2, while 3.5 still gives 4.
    for (const auto& [value, frame] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}, std::pair{-0.5f, 0}}) {
        framed.Params[ppFrame].Value.x = value;
        EXPECT_EQ(framed.GetFrame(), frame) << value;
    }

    // A particle outside a system has no parameters: the lookup gives -1, the record is null and
    // the position falls back to zeros. Update still records the time.
    TZelParticle lone;
    EXPECT_EQ(lone.IndexOfParam("Position"), -1);
    EXPECT_EQ(lone.GetParamRecord(0), nullptr);
    ExpectVector(lone.GetPosition(), TVector{});
    lone.Update(10);
    EXPECT_EQ(lone.Now, 10u);

    // With one system, one template and one particle, -1 and 1 lie just outside either end. The
    // getters return null there, so a caller can pass such an index and test the result.
    for (std::int32_t index : {-1, 1}) {
        EXPECT_EQ(effect->GetSystem(index), nullptr);
        EXPECT_EQ(effect->GetTemplate(index), nullptr);
        EXPECT_EQ(system.GetParticle(index), nullptr);
    }
    EXPECT_EQ(effect->GetFunction(3), nullptr);
    EXPECT_EQ(effect->GetMorph(-1), nullptr);
    EXPECT_EQ(effect->GetTemplate(0)->GetParamType(8), nullptr);
    EXPECT_EQ(effect->IndexOfFunction("fpath"), 0);
    EXPECT_EQ(effect->IndexOfMorph("MNone"), -1);
}

// The effect finishes as soon as its age reaches Lifetime: started at 5000 with 1 s, it still runs
// at 5999 and is finished at 6000. A particle's MaxLifetime differs, as it has to be exceeded.
TEST(ParticleEffect, TimesLifetimeAndFinishing) {
    auto effect = Effect(R"(<Particle Name="T"/>)",
                         R"(<ParticleSystem Name="S" Template="T"><ThrowInterval>0.1</ThrowInterval>
                            <ParticlesPerThrow>1</ParticlesPerThrow><MaxLifetime>0.1</MaxLifetime></ParticleSystem>)",
                         R"(Name="E" Lifetime="1")");
    // Before StartTime nothing changes at all.
    effect->Start(5000);
    effect->Update(4999);
    EXPECT_EQ(effect->CurrentTime, 5000u);
    EXPECT_EQ(effect->GetSystem(0)->GetParticleCount(), 0);
    EXPECT_FALSE(effect->Finished);
    effect->Update(5999);
    EXPECT_FALSE(effect->Finished);
    EXPECT_EQ(effect->GetAge(), 999u);
    effect->Update(6000);
    EXPECT_TRUE(effect->Finished);

    struct Case {
        std::uint32_t Ms;
        bool On;
    };
    // 0xFFFFFFFF means no lifetime, so SetLifetime returns false and HasLifetime is cleared. 0 is
    // a real lifetime, not a way to turn it off.
    for (const Case& c : {Case{0xFFFFFFFFu, false}, Case{0, true}, Case{1500, true}}) {
        EXPECT_EQ(effect->SetLifetime(c.Ms), c.On);
        EXPECT_EQ(effect->HasLifetime, c.On);
        EXPECT_EQ(effect->Lifetime, c.Ms);
    }

    // Elapsed times wrap: a throw at 0xFFFFFFC0 and the next one 100 ms later at 0x24.
    effect->SetLifetime(0xFFFFFFFFu);
    effect->Start(0);
    // Drops what the updates above emitted, so that the counts below begin with an empty system.
    effect->GetSystem(0)->ClearParticles();
    TZelParticleSystem& system = *effect->GetSystem(0);
    effect->Update(0xFFFFFFC0u);
    ASSERT_EQ(system.GetParticleCount(), 1);
    // 0x20 - 0xFFFFFFC0 wraps to 0x60, or 96 ms, too soon for a throw. At 0x24 exactly 100 ms have
    // passed, enough for a throw but not for removal. At 0x25 the first particle is 101 ms old and
    // goes, which leaves the one born at 0x24.
    effect->Update(0x20u);
    EXPECT_EQ(system.GetParticleCount(), 1);
    EXPECT_EQ(system.GetParticle(0)->GetAge(), 0x60u);
    effect->Update(0x24u);
    EXPECT_EQ(system.GetParticleCount(), 2);
    effect->Update(0x25u);
    ASSERT_EQ(system.GetParticleCount(), 1);
    EXPECT_EQ(system.GetParticle(0)->BirthTime, 0x24u);

    // With MinParticles 0 an effect without particles is finished at the next update.
    auto empty = Effect(R"(<Particle Name="T"/>)", "", R"(Name="E" MinParticles="0")");
    // Start leaves Finished false even with nothing to show. The check belongs to Update and needs
    // no time to pass, since both calls use 0.
    empty->Start(0);
    EXPECT_FALSE(empty->Finished);
    empty->Update(0);
    EXPECT_TRUE(empty->Finished);
}

// A property written as a range gets a random value per component and particle. MZero adds
// nothing, so the position is the drawn value itself.
TEST(ParticleInitMorphs, RangesWithAFixedSeed) {
    auto effect =
        Effect(R"(
        <Particle Name="T"><Parameter Name="Position" Dim="2" Morph="MZero" ClonedMorph="true"><InitMorphs>
            <InitMorph Name="MZero"><Property Name="Position">(0,0)..(100,50)</Property></InitMorph>
        </InitMorphs></Parameter></Particle>)",
               R"(<ParticleSystem Name="S" Template="T"><InitParticles>2</InitParticles></ParticleSystem>)");
    effect->Start(0);
    // Init makes the draws, so the seed is set directly before it, and the expected sequence
    // starts from the same seed. Another draw in between would shift all the values. The order
    // counts too: x before y, and the first particle's pair before the second's.
    SetRandSeed(11);
    testing::ExpectedDraws draws(11);
    ASSERT_TRUE(effect->Init());
    for (std::int32_t k = 0; k < 2; ++k) {
        const float x = 100 * draws.Next();
        const float y = 50 * draws.Next();
        ExpectVector(effect->GetSystem(0)->GetParticle(k)->GetPosition(), TVector{x, y, 0});
    }
    // The shared morph is not touched: each particle has its own copy.
    EXPECT_FALSE(effect->GetMorph(2)->HasPosition);
}

// An init morph's Position may name another morph, whose value is then added to its own. That
// needs the named morph to be set up first, so loading sorts the list and the written order does
// not matter.
TEST(ParticleInitMorphs, ReadsOfOtherInitMorphsFollowThem) {
    // Each morph adds its own constant; written so that every read comes before what it reads.
    const std::string functions = R"(
        <Function Name="FA" Dim="2" Type="constant"><Value>(1,0)</Value></Function>
        <Function Name="FB" Dim="2" Type="constant"><Value>(10,0)</Value></Function>
        <Function Name="FC" Dim="2" Type="constant"><Value>(100,0)</Value></Function>
        <Function Name="FZero" Dim="2" Type="constant"><Value>(0,0)</Value></Function>)";
    const std::string morphs = R"(
        <Morph Name="MA" Dim="2"><Functions><Function Name="FA"/></Functions></Morph>
        <Morph Name="MB" Dim="2"><Functions><Function Name="FB"/></Functions></Morph>
        <Morph Name="MC" Dim="2"><Functions><Function Name="FC"/></Functions></Morph>
        <Morph Name="MPos" Dim="2"><Functions><Function Name="FZero"/></Functions></Morph>)";
    const std::string particles = R"(
        <Particle Name="T">
            <Parameter Name="Position" Dim="2" Morph="MPos" ClonedMorph="true"><InitMorphs>
                <InitMorph Name="MPos"><Property Name="Position">MC</Property></InitMorph>
                <InitMorph Name="MC"><Property Name="Position">MB</Property></InitMorph>
                <InitMorph Name="MB"><Property Name="Position">MA</Property></InitMorph>
                <InitMorph Name="MA"><Property Name="Position">(1000,0)</Property></InitMorph>
            </InitMorphs></Parameter>
            <Parameter Name="Glow" Dim="1"/>
        </Particle>)";
    auto effect = LoadEffect(EffectText(
        functions, morphs, particles,
        R"(<ParticleSystem Name="S" Template="T"><InitParticles>1</InitParticles></ParticleSystem>)"));
    // MA's copy is placed first, MB's reads it, MC's reads MB's, the particle's morph reads MC's:
    // 1 + 1000, + 10, + 100, + 0.
    effect->Start(0);
    ASSERT_TRUE(effect->Init());
    ExpectVector(effect->GetSystem(0)->GetParticle(0)->GetPosition(), TVector{1111, 0, 0});

    // The sorted list is the reverse of the text here. The local entry stands for the parameter's
    // own morph, MPos, and has to come last because it reads MC.
    const TMorphInits& inits = effect->GetTemplate(0)->ParamTypes[ppPosition].InitMorphs;
    ASSERT_EQ(inits.size(), 4u);
    std::vector<std::string> order;
    for (const TMorphInit& init : inits)
        order.push_back(init.IsLocal ? "local" : effect->GetMorph(init.MorphIndex)->Name);
    EXPECT_EQ(order, (std::vector<std::string>{"MA", "MB", "MC", "local"}));
    // The source is marked as an init morph, so the value comes from the copy that already gives
    // 1111 and not from the shared MC, whose constant alone is 100.
    EXPECT_EQ(inits[3].Props[0].MorphOrigin, moInitMorph);
    EXPECT_EQ(inits[3].Props[0].MorphIndex, 2);
}

// A StartTime of T, with blanks around it ignored, sets a flag instead of a number. At birth the
// morph's BaseTime becomes 700 and its StartTime stays 0, so the path is at its beginning and only
// the offset (30,40) shows.
TEST(ParticleInitMorphs, RestartAtBirthSetsNoValue) {
    auto effect =
        Effect(R"(
        <Particle Name="T"><Parameter Name="Position" Dim="2" Morph="MPos" ClonedMorph="true"><InitMorphs>
            <InitMorph Name="MPos"><Property Name="Position">(30,40)</Property>
                <Property Name="StartTime"> T </Property></InitMorph>
        </InitMorphs></Parameter></Particle>)",
               R"(<ParticleSystem Name="S" Template="T"><InitParticles>1</InitParticles></ParticleSystem>)");
    ASSERT_TRUE(effect->GetTemplate(0)->ParamTypes[ppPosition].InitMorphs[0].Props[1].RestartAtBirth);
    effect->Start(700);
    ASSERT_TRUE(effect->Init());
    const TZelMorph& own = *effect->GetSystem(0)->GetParticle(0)->GetParamRecord(ppPosition)->Morph;
    EXPECT_EQ(own.BaseTime, 700);
    EXPECT_EQ(own.StartTime, 0);
    ExpectVector(effect->GetSystem(0)->GetParticle(0)->GetPosition(), TVector{30, 40, 0});
}

// Assign copies the running state and rebuilds the links, so that pointers in the copy lead to its
// own templates, morphs and functions. A link left to the source would let one effect move the
// other and would dangle once the source is gone.
TEST(ParticleAssign, DeepCopyMovesOnlyItself) {
    auto source = Effect(R"(
        <Particle Name="T"><Parameter Name="Position" Dim="2" Morph="MPos" ClonedMorph="true"/>
            <Parameter Name="Alpha" Dim="1" Morph="MRamp"><InitMorphs><InitMorph Name="MZero">
                <Property Name="Position">(1,1)</Property></InitMorph></InitMorphs></Parameter></Particle>)",
                         R"(<ParticleSystem Name="S" Template="T"><InitParticles>2</InitParticles>
                            <InitInterval>0.1</InitInterval><ThrowInterval>0.5</ThrowInterval>
                            <ParticlesPerThrow>1</ParticlesPerThrow><Resource>%Picture;a.png</Resource></ParticleSystem>)",
                         R"(Name="E" Lifetime="3")");
    source->SourceName = "efE.xml";
    source->EffectName = "E1";
    source->Start(100);
    ASSERT_TRUE(source->Init());
    // 500 ms after the start one throw is due, which makes three particles out of the two initial
    // ones.
    source->Update(600);

    TZelParticleEffect copy;
    ASSERT_TRUE(copy.Assign(source.get()));
    EXPECT_EQ(copy.Name, "E");
    EXPECT_EQ(copy.StartTime, 100u);
    EXPECT_EQ(copy.CurrentTime, 600u);
    EXPECT_EQ(copy.Lifetime, 3000u);
    EXPECT_TRUE(copy.SourceName.empty());
    EXPECT_TRUE(copy.EffectName.empty());
    ASSERT_EQ(copy.GetSystemCount(), 1);
    const TZelParticleSystem& system = *copy.GetSystem(0);
    EXPECT_EQ(system.Template, copy.GetTemplate(0));
    EXPECT_EQ(system.Template->Effect, &copy);
    EXPECT_EQ(system.Resource, "%Picture;a.png");
    EXPECT_EQ(system.LastThrowTime, source->GetSystem(0)->LastThrowTime);
    ASSERT_EQ(system.GetParticleCount(), 3);
    for (std::int32_t k = 0; k < 3; ++k) {
        const TZelParticle& mine = *system.GetParticle(k);
        const TZelParticle& theirs = *source->GetSystem(0)->GetParticle(k);
        EXPECT_EQ(mine.Name, theirs.Name);
        EXPECT_EQ(mine.Delay, theirs.Delay);
        ExpectVector(mine.GetPosition(), theirs.GetPosition());
        const TZelMorph* position = mine.GetParamRecord(ppPosition)->Morph;
        // The cloned Position morph is copied for each particle. Alpha is not cloned, so its
        // record has to lead to the copy's shared morph 1.
        EXPECT_NE(position, theirs.GetParamRecord(ppPosition)->Morph);
        EXPECT_EQ(position->FuncLib, copy.Functions.get());
        EXPECT_EQ(mine.GetParamRecord(ppAlpha)->Morph, copy.GetMorph(1));
    }

    // The template's own init-morph copy is made again in the copy's libraries; its Init restarts
    // it at the effect's StartTime.
    const TZelMorph& own = *copy.GetTemplate(0)->ParamTypes[ppAlpha].InitMorphs[0].OwnMorph;
    EXPECT_NE(&own, source->GetTemplate(0)->ParamTypes[ppAlpha].InitMorphs[0].OwnMorph.get());
    EXPECT_EQ(own.FuncLib, copy.Functions.get());
    EXPECT_EQ(own.MorphLib, copy.Morphs.get());
    ExpectVector(own.Position, TVector{1, 1, 0});
    ASSERT_TRUE(copy.GetTemplate(0)->Init());
    EXPECT_EQ(own.BaseTime, 100);

    // Re-scripting the copy's path moves the copy's particles only.
    auto* path = dynamic_cast<TZelPiecewiseFunc*>(copy.GetFunction(copy.IndexOfFunction("FPath")));
    ASSERT_NE(path, nullptr);
    // Reset comes first because SetScript appends to the pieces already there. At 700 both effects
    // are 600 ms in, so the new path gives (0,60) and the source's old one (60,0).
    path->Reset();
    path->SetScript("Path (0,0) -- (0,100);");
    copy.Update(700);
    source->Update(700);
    ExpectVector(copy.GetSystem(0)->GetParticle(0)->GetPosition(), TVector{0, 60, 0});
    ExpectVector(source->GetSystem(0)->GetParticle(0)->GetPosition(), TVector{60, 0, 0});

    TZelParticleSystem notAnEffect;
    // An object of another class is refused with false, and what was copied before stays in place.
    EXPECT_FALSE(copy.Assign(&notAnEffect));
    EXPECT_EQ(copy.GetSystemCount(), 1);
}

}  // namespace
}  // namespace zel
