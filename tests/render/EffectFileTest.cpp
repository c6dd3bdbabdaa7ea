/*
 * Checks how effect XML becomes functions, morphs, particle templates and particle systems. The
 * parts depend on each other in that order: morphs name functions, template parameters name
 * morphs, and systems name templates. Small helpers wrap a fragment into a complete effect file,
 * so a case holds little more than what it tests. LoadEffect parses the text, and ErrorOf turns a
 * raised error into its message, or an empty string when nothing is raised. The tests cover error
 * messages, size limits and the values left by valid files; those that run an effect call Start,
 * Init and Update in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "render/ZelFXParticles.h"
#include "tests/render/FXTestSupport.h"

namespace zel {
namespace {

using testing::EffectText;
using testing::LoadEffect;
using testing_fx::ErrorOf;
using testing_fx::ExpectVector;

// The path takes the 2 seconds written between its points, and the interval test divides this
// time: "/4" gives 500 ms. FWave has a parameter a1 but none called a9 or Weight, which the error
// cases rely on.
const std::string kFunctions = R"(
    <Function Name="FPath" Dim="2" Type="piecewise"><Script>Path (0,0) -- "2" (100,0);</Script></Function>
    <Function Name="FWave" Dim="2" Type="periodic"><XParam>sin(t)</XParam></Function>)";
// MPos is morph 0 and MWave morph 1, and later tests compare these indices. Each uses one
// function, so a property naming FWave is valid in MWave but raises an unknown function error in
// MPos, although the effect has both.
const std::string kMorphs = R"(
    <Morph Name="MPos" Dim="2"><Functions><Function Name="FPath"/></Functions></Morph>
    <Morph Name="MWave" Dim="2"><Functions><Function Name="FWave"/></Functions></Morph>)";

// An effect file with our functions and morphs and one <Particle Name="T"> holding Parameters.
std::string WithParameters(const std::string& Parameters, const std::string& Systems = "") {
    // The template is called T, so systems passed in have to name T to find it.
    return EffectText(kFunctions, kMorphs, "<Particle Name=\"T\">" + Parameters + "</Particle>", Systems);
}

// One <Parameter> of Position driven by MPos with the given init morphs.
std::string WithInitMorphs(const std::string& InitMorphs) {
    // The parameter's own morph is MPos. An init morph that names MPos is therefore local to the
    // parameter, while one that names MWave refers to another morph of the effect.
    return WithParameters(R"(<Parameter Name="Position" Dim="2" Morph="MPos"><InitMorphs>)" + InitMorphs +
                          "</InitMorphs></Parameter>");
}

TEST(EffectFileErrors, EveryRaisedMessage) {
    // Errors raised while the parameters of a template are read begin with this; a missing name on
    // <Particle> or <ParticleSystem> is reported without a prefix.
    const std::string prefix = "[TZelParticleTemplate.AddParamTypeByTag]: ";
    // Text is a complete effect file, and Message is the whole expected text, not a part of it.
    struct Case {
        std::string Text;
        std::string Message;
    };
    // Messages name the effect by its default until the Name attribute has been read, and as "E"
    // from then on. Range syntax needs brackets: "1..5" is taken as one number and refused. A
    // vector of four components is refused too. Systems that name a template absent from the file
    // still have their children read, so a bad MaxLifetime raises its error even there.
    const Case cases[] = {
        {"<Effect Name=\"E\"/>",
         "[TZelParticleEffect.AnalyzeXML]: Effect \"ZelParticleEffect_Default\" XML description has no "
         "<ParticleEffect> tag"},
        {EffectText("", "", "", "", "Lifetime=\"1\""),
         "[TZelParticleEffect.AnalyzeXML]: Tag <ParticleEffect> has no \"Name\" attribute"},
        {"<ParticleEffect Name=\"E\"><Morphs/><Particles/><ParticleSystems/></ParticleEffect>",
         "[TZelParticleEffect.AnalyzeXML]: Effect \"E\" XML description has no <Functions> tag"},
        {"<ParticleEffect Name=\"E\"><Functions/><Particles/><ParticleSystems/></ParticleEffect>",
         "[TZelParticleEffect.AnalyzeXML]: Effect \"E\" XML description has no <Morphs> tag"},
        {"<ParticleEffect Name=\"E\"><Functions/><Morphs/><ParticleSystems/></ParticleEffect>",
         "[TZelParticleEffect.AnalyzeXML]: Effect \"E\" XML description has no <Particles> tag"},
        {"<ParticleEffect Name=\"E\"><Functions/><Morphs/><Particles/></ParticleEffect>",
         "[TZelParticleEffect.AnalyzeXML]: Effect \"E\" XML description has no <ParticleSystems> tag"},
        {EffectText("", "", "<Particle/>", ""), "<Particle> tag has no \"Name\" attribute"},
        {WithParameters("<Param Name=\"Alpha\" Dim=\"1\"/>"),
         prefix + "<Particle> tag contains invalid tag \"Param\""},
        {WithParameters("<Parameter Dim=\"1\"/>"), prefix + "<Parameter> tag has no \"Name\" attribute"},
        {WithParameters("<Parameter Name=\"Alpha\"/>"), prefix + "<Parameter> tag has no \"Dim\" attribute"},
        {WithParameters("<Parameter Name=\"Alpha\" Dim=\"1\" Morph=\"MNone\"/>"),
         prefix + "<Parameter> tag \"Morph\" attribute contains unknown Morph name \"MNone\""},
        {WithParameters("<Parameter Name=\"Alpha\" Dim=\"1\"><Live/></Parameter>"),
         prefix + "<Parameter> tag contains invalid tag <Live>"},
        {WithParameters(
             "<Parameter Name=\"Position\" Dim=\"2\"><LiveValue>(0,0)(9,9)</LiveValue></Parameter>"),
         prefix + "<LiveValue> tag value \"(0,0)(9,9)\" has invalid syntax"},
        {WithParameters("<Parameter Name=\"Position\" Dim=\"2\"><LiveValue>)-(9,9)</LiveValue></Parameter>"),
         prefix + "<LiveValue> tag value \")-(9,9)\" has invalid syntax"},
        {WithInitMorphs("<Init Name=\"MPos\"/>"), prefix + "<InitMorphs> tag contains invalid tag \"Init\""},
        {WithInitMorphs("<InitMorph/>"), prefix + "<InitMorph> tag has no \"Name\" attribute"},
        {WithInitMorphs("<InitMorph Name=\"MNone\"/>"),
         prefix + "<InitMorph> tag \"Name\" attribute contains unknown Morph name \"MNone\""},
        {WithInitMorphs("<InitMorph Name=\"MPos\"><Prop Name=\"Position\">1</Prop></InitMorph>"),
         prefix + "<InitMorph> tag contains invalid tag <Prop>"},
        {WithInitMorphs("<InitMorph Name=\"MPos\"><Property>1</Property></InitMorph>"),
         prefix + "<Property> tag has no \"Name\" attribute"},
        {WithInitMorphs("<InitMorph Name=\"MPos\"><Property Name=\"Speed\">1</Property></InitMorph>"),
         prefix + "<Property> tag \"Name\" attribute has invalid value \"Speed\""},
        {WithInitMorphs("<InitMorph Name=\"MPos\"><Property Name=\".Weight\">1</Property></InitMorph>"),
         prefix + "<Property> tag \"Name\" attribute has invalid value \".Weight\""},
        {WithInitMorphs("<InitMorph Name=\"MPos\"><Property Name=\"FWave.a1\">1</Property></InitMorph>"),
         prefix + "<Property> tag \"Name\" attribute value \"FWave.a1\" contains unknown Function name"},
        {WithInitMorphs("<InitMorph Name=\"MWave\"><Property Name=\"FWave.a9\">1</Property></InitMorph>"),
         prefix + "<Property> tag \"Name\" attribute value \"FWave.a9\" contains unknown parameter name"},
        {WithInitMorphs("<InitMorph Name=\"MWave\"><Property Name=\"FWave.Weight\">1</Property></InitMorph>"),
         prefix + "<Property> tag \"Name\" attribute value \"FWave.Weight\" contains unknown parameter name"},
        {EffectText("", "", "", "<ParticleSystem Template=\"T\"/>"),
         "<ParticleSystem> tag has no \"Name\" attribute"},
        {EffectText("", "", "", "<ParticleSystem Name=\"S\"/>"),
         "<ParticleSystem> tag has no \"Template\" attribute"},
        // Errors of the number, vector, function and morph readers end the load as they are.
        {EffectText("", "", "", "", "Name=\"E\" Lifetime=\"long\""),
         "'long' is not a valid floating point value"},
        {EffectText("", "", "", "", "Name=\"E\" MinParticles=\"1.5\""), "'1.5' is not a valid integer value"},
        {WithParameters("<Parameter Name=\"Alpha\" Dim=\"one\"/>"), "'one' is not a valid integer value"},
        {WithInitMorphs("<InitMorph Name=\"MPos\"><Property Name=\"Scale\">1..5</Property></InitMorph>"),
         "'1..5' is not a valid floating point value"},
        {WithInitMorphs("<InitMorph Name=\"MPos\"><Property Name=\"Scale\">(1,2,3,4)</Property></InitMorph>"),
         "[StrToVect]: \"(1,2,3,4)\" string-to-vector convertation failed"},
        {EffectText(
             "", "", "",
             "<ParticleSystem Name=\"S\" Template=\"T\"><MaxLifetime>soon</MaxLifetime></ParticleSystem>"),
         "'soon' is not a valid floating point value"},
        {EffectText(
             "", "", "",
             "<ParticleSystem Name=\"S\" Template=\"T\"><InitInterval>/x</InitInterval></ParticleSystem>"),
         "'x' is not a valid integer value"},
        {EffectText("<Func Name=\"F\"/>", "", "", ""), "[AddFuncToLib]: Function reference is invalid"},
        {EffectText("", "<Morf Name=\"M\" Dim=\"2\"/>", "", ""),
         "[AddMorphToLib]: Morph reference is invalid"},
        {EffectText("<Function Name=\"F\" Dim=\"2\"/>", "", "", ""),
         "[CreateMorphFuncByTag]: <Function> tag has no \"Type\" attribute"},
        {EffectText("", "<Morph Name=\"M\"/>", "", ""),
         "[CreateMorphByTag]: <Morph> tag has no \"Dim\" attribute"},
    };
    // The file text is added to a failure, because the cases have no other label.
    for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { LoadEffect(c.Text); }), c.Message) << c.Text;
}

TEST(EffectFileErrors, MissingFilesAndStreams) {
    // The same object goes through several failed loads, and its name in the messages stays the
    // default until SetName changes it.
    TZelParticleEffect effect;
    EXPECT_EQ(ErrorOf([&] { effect.LoadFromFile("/nonexistent/efNone.xml"); }),
              "[TZelParticleEffect.LoadFromFile]: Invalid effect \"ZelParticleEffect_Default\" XML file name "
              "\"/nonexistent/efNone.xml\"");
    TMemoryStream empty;
    // A null stream and an empty one give the same message. The cast gives both list elements the
    // same pointer type, which the loop needs to deduce the type of the list.
    for (TMemoryStream* stream : {static_cast<TMemoryStream*>(nullptr), &empty})
        EXPECT_EQ(
            ErrorOf([&] { effect.LoadFromStream(stream); }),
            "[TZelParticleEffect.LoadFromStream]: Invalid effect \"ZelParticleEffect_Default\" XML stream");
    // The name in the messages is the one the effect has by then.
    effect.SetName("efCoin");
    EXPECT_EQ(ErrorOf([&] { effect.LoadFromStream(&empty); }),
              "[TZelParticleEffect.LoadFromStream]: Invalid effect \"efCoin\" XML stream");
}

// Count copies of Tag, each with its number put in for every "#".
std::string Repeated(const std::string& Tag, std::size_t Count) {
    // Numbers start at 0, so a tag named "M#" repeated twice yields M0 and M1. Distinct names
    // matter for the limits, because an element whose name is already known does not add to the
    // count.
    std::string text;
    for (std::size_t k = 0; k < Count; ++k) {
        std::string one = Tag;
        // Searching from the start again is fine, as the digits put in contain no "#" and the loop
        // must end. A tag without "#" is repeated unchanged.
        for (std::size_t at = one.find('#'); at != std::string::npos; at = one.find('#'))
            one.replace(at, 1, std::to_string(k));
        text += one;
    }
    return text;
}

// Defines template T as well, so the system is complete and a refusal comes from the children
// under test.
std::string SystemText(const std::string& Children) {
    return EffectText("", "", "<Particle Name=\"T\"/>",
                      "<ParticleSystem Name=\"S\" Template=\"T\">" + Children + "</ParticleSystem>");
}

TEST(EffectFileLimits, AtEachLimitTheFileLoadsAndBeyondItIsRefusedByName) {
    const std::string function = "<Function Name=\"F#\" Dim=\"1\" Type=\"constant\"/>";
    const std::string morph = "<Morph Name=\"M#\" Dim=\"1\"/>";
    const std::string particle = "<Particle Name=\"T#\"/>";
    const std::string system = "<ParticleSystem Name=\"S#\" Template=\"T\"/>";
    const std::string parameter = "<Parameter Name=\"P#\" Dim=\"1\"/>";
    // Six standard parameters and 250 more make 256.
    const std::string parameters = "<Particle Name=\"T\">" + Repeated(parameter, 250) + "</Particle>";
    const std::string prefix = "[TZelParticleEffect.AnalyzeXML]: Effect \"E\" exceeds the limit of ";
    // Two files for each limit: AtLimit reaches the limit and must load, while Over goes one step
    // past it and must be refused with Message.
    struct Case {
        const char* What;
        std::string AtLimit;
        std::string Over;
        std::string Message;
    };
    // The parameter limit holds for a template, not for a tag: the second <Particle> named T adds
    // a 257th parameter to the same template and is refused. The emission rate is particles per
    // throw divided by the interval in seconds, so 200 / 0.002 is exactly 100000 a second, and 201
    // gives 100500.
    const Case cases[] = {
        {"functions", EffectText(Repeated(function, 4096), "", "", ""),
         EffectText(Repeated(function, 4097), "", "", ""), prefix + "4096 functions"},
        {"morphs", EffectText("", Repeated(morph, 4096), "", ""),
         EffectText("", Repeated(morph, 4097), "", ""), prefix + "4096 morphs"},
        {"templates", EffectText("", "", Repeated(particle, 1024), ""),
         EffectText("", "", Repeated(particle, 1025), ""), prefix + "1024 particles"},
        {"systems", EffectText("", "", "<Particle Name=\"T\"/>", Repeated(system, 1024)),
         EffectText("", "", "<Particle Name=\"T\"/>", Repeated(system, 1025)),
         prefix + "1024 particle systems"},
        {"parameters", EffectText("", "", parameters, ""),
         EffectText("", "",
                    parameters + "<Particle Name=\"T\">" + Repeated("<Parameter Name=\"Q\" Dim=\"1\"/>", 1) +
                        "</Particle>",
                    ""),
         prefix + "256 parameters in particle \"T\""},
        {"initial particles", SystemText("<InitParticles>10000</InitParticles>"),
         SystemText("<InitParticles>10001</InitParticles>"),
         prefix + "10000 particles in particle system \"S\""},
        {"particles a throw", SystemText("<ParticlesPerThrow>10000</ParticlesPerThrow>"),
         SystemText("<ParticlesPerThrow>10001</ParticlesPerThrow>"),
         prefix + "10000 particles in particle system \"S\""},
        {"emission rate",
         SystemText("<ThrowInterval>0.002</ThrowInterval><ParticlesPerThrow>200</ParticlesPerThrow>"),
         SystemText("<ThrowInterval>0.002</ThrowInterval><ParticlesPerThrow>201</ParticlesPerThrow>"),
         prefix + "100000 particles a second in particle system \"S\""},
    };
    for (const Case& c : cases) {
        // The case is labelled by What, since its texts can hold thousands of tags.
        SCOPED_TRACE(c.What);
        // An empty message means that the load raised nothing, so the limits themselves are
        // inclusive.
        EXPECT_EQ(ErrorOf([&] { LoadEffect(c.AtLimit); }), "");
        EXPECT_EQ(ErrorOf([&] { LoadEffect(c.Over); }), c.Message);
    }
}

TEST(EffectFileValid, SectionsAndTimes) {
    // Other top-level elements and children are passed over; the sections are read in their fixed
    // order whatever their order in the file, so the morph finds the function written after it.
    auto effect = LoadEffect(R"(<Note/>
        <ParticleEffect Name="A name of more than thirty-two characters" Lifetime="1.5" MinParticles="3">
            <ParticleSystems><ParticleSystem Name="S" Template="T"><ThrowInterval>0.0625</ThrowInterval>
                <EmissionInterval>1.25</EmissionInterval><MaxLifetime>2.5</MaxLifetime>
                <Position>(12.5,-3)</Position><FrameCount>4</FrameCount><OutputMode>911</OutputMode>
                <Resource>  %Picture;a_picture_name_longer_than_32.png </Resource><Unknown/></ParticleSystem>
                <Other/></ParticleSystems>
            <Particles/>
            <Morphs><Morph Name="MPos" Dim="2"><Functions><Function Name="FPath"/></Functions></Morph></Morphs>
            <Extra/>
            <Functions>
                <Function Name="FPath" Dim="2" Type="constant"><Value>(1,1)</Value></Function>
                <Function Name="fpath" Dim="2" Type="constant"><Value>(2,2)</Value></Function>
            </Functions>
        </ParticleEffect>)");
    // Names are cut to 32 characters.
    EXPECT_EQ(effect->Name, "A name of more than thirty-two c");
    EXPECT_TRUE(effect->HasLifetime);
    // Times are written in seconds and kept in whole milliseconds.
    EXPECT_EQ(effect->Lifetime, 1500u);
    EXPECT_TRUE(effect->HasMinParticles);
    EXPECT_EQ(effect->MinParticles, 3);
    // The <Particles> section has to be present but may be empty. The system below then names a
    // template that does not exist, which is no error at loading: its Template is null.
    EXPECT_EQ(effect->Templates->Count(), 0);
    // The first function of a name wins.
    EXPECT_EQ(effect->Functions->Count(), 1);
    ASSERT_EQ(effect->GetMorph(0)->FunctionCount(), 1);
    ExpectVector(effect->GetMorph(0)->Evaluate2D(0), TVector{1, 1, 0});

    const TZelParticleSystem& system = *effect->GetSystem(0);
    EXPECT_EQ(system.Template, nullptr);
    // 0.0625 seconds are 62.5 ms; the half is not rounded up.
    EXPECT_EQ(system.ThrowInterval, 62u);
    EXPECT_EQ(system.EmissionInterval, 1250u);
    EXPECT_EQ(system.MaxLifetime, 2500u);
    ExpectVector(system.Position, TVector{12.5f, -3, 0});
    EXPECT_EQ(system.FrameCount, 4u);
    EXPECT_EQ(system.OutputMode, 911);
    // Blanks around the text are removed before it is cut to 32 characters, so leading blanks do
    // not use up any of the length.
    EXPECT_EQ(system.Resource, "%Picture;a_picture_name_longer_t");
    // Defaults of what is not written.
    EXPECT_EQ(system.MaxParticles, 2147483647);
    EXPECT_EQ(system.ParticlesPerThrow, 0);

    auto plain = LoadEffect(EffectText("", "", "", ""));
    EXPECT_FALSE(plain->HasLifetime);
    // An effect without a lifetime holds the largest 32-bit value, and HasLifetime tells it apart
    // from one that wrote a lifetime.
    EXPECT_EQ(plain->Lifetime, 0xFFFFFFFFu);
    EXPECT_FALSE(plain->HasMinParticles);
}

TEST(EffectFileValid, Parameters) {
    // Covers spellings that differ from the plain form: names in another case, blanks around
    // "true", a capital "True", dimensions outside the range, a template and a system written
    // twice, and a tag that is not a <Particle>.
    auto effect = LoadEffect(
        EffectText(kFunctions, kMorphs, R"(
        <Particle Name="T">
            <Parameter Name="position" Dim="5" Morph="mpos" ClonedMorph=" true ">
                <LiveValue>(0,-50)-(800,650)</LiveValue></Parameter>
            <Parameter Name="Alpha" Dim="-2" Morph="MWave" ClonedMorph="True"/>
            <Parameter Name="Rotation" Dim="1"/>
        </Particle>
        <Particle Name="t"><Parameter Name="DoNotSmoothTransform" Dim="0"/></Particle>
        <Other Name="X"/>)",
                   R"(<ParticleSystem Name="S" Template="T"><MaxParticles>7</MaxParticles></ParticleSystem>
        <ParticleSystem Name="s" Template="None"><ParticlesPerThrow>4</ParticlesPerThrow></ParticleSystem>)"));
    // "T" and "t" are one template, and the <Other> tag adds none.
    ASSERT_EQ(effect->Templates->Count(), 1);
    const TZelParticleTemplate& t = *effect->GetTemplate(0);
    // Standard names redefine in place; others are appended; a second <Particle> adds to the same template.
    ASSERT_EQ(t.ParamTypeCount(), 8);
    const TZelParticleParamType& position = t.ParamTypes[ppPosition];
    // The standard spelling stays, although the file writes "position".
    EXPECT_EQ(position.Name, "Position");
    // A dimension above 3 becomes 3; below, Alpha's -2 becomes 0.
    EXPECT_EQ(position.Dim, 3);
    EXPECT_EQ(position.MorphIndex, 0);
    EXPECT_TRUE(position.ClonedMorph);
    EXPECT_TRUE(position.HasLiveRange);
    // The two corners are split where one bracket closes and the next opens around the hyphen, so
    // the minus sign in -50 stays part of its number.
    ExpectVector(position.LiveFrom, TVector{0, -50, 0});
    ExpectVector(position.LiveTo, TVector{800, 650, 0});
    const TZelParticleParamType& alpha = t.ParamTypes[ppAlpha];
    EXPECT_EQ(alpha.Dim, 0);
    EXPECT_EQ(alpha.MorphIndex, 1);
    // Just the lower-case word counts as true once blanks are removed, so "True" leaves this off.
    EXPECT_FALSE(alpha.ClonedMorph);
    EXPECT_EQ(t.IndexOfParamType("rotation"), 6);
    EXPECT_EQ(t.IndexOfParamType("DoNotSmoothTransform"), 7);
    // A second system of the same name updates the first and keeps its template.
    ASSERT_EQ(effect->GetSystemCount(), 1);
    // The second tag names "None", a template that does not exist, yet the pointer from the first
    // tag is kept. The values of both tags end up in the same system.
    EXPECT_EQ(effect->GetSystem(0)->Template, &t);
    EXPECT_EQ(effect->GetSystem(0)->MaxParticles, 7);
    EXPECT_EQ(effect->GetSystem(0)->ParticlesPerThrow, 4);
}

TEST(EffectFileValid, InitMorphProperties) {
    auto effect = LoadEffect(WithInitMorphs(R"(
        <InitMorph Name="MPos">
            <Property Name="Scale">(1)..(5)</Property>
            <Property Name="Rotation">(0.5)</Property>
            <Property Name="Position">MWave</Property>
            <Property Name="StartTime">T</Property>
            <Property Name="FPath.P[2]">(50,50)</Property>
        </InitMorph>
        <InitMorph Name="MWave"><Property Name="FWave.a1">mpos</Property></InitMorph>)"));
    // The init morphs hang on the Position entry of template 0. Their order here is not that of
    // the file: MWave, written second, comes first.
    const TMorphInits& inits = effect->GetTemplate(0)->ParamTypes[ppPosition].InitMorphs;
    ASSERT_EQ(inits.size(), 2u);
    // Effect morphs come before local ones and have their own copy.
    EXPECT_FALSE(inits[0].IsLocal);
    ASSERT_NE(inits[0].OwnMorph, nullptr);
    // Morph 1 of the effect is MWave. The init morph has a copy of it, so its properties can
    // change without touching the shared one, while the copy still uses the effect's function
    // library.
    EXPECT_NE(inits[0].OwnMorph.get(), effect->GetMorph(1));
    EXPECT_EQ(inits[0].OwnMorph->FuncLib, effect->Functions.get());
    EXPECT_EQ(inits[0].Props[0].Target, MorphTargetCode(mtFuncParam));
    EXPECT_EQ(inits[0].Props[0].ParamIndex, 2);
    EXPECT_EQ(inits[0].Props[0].Source, vsChild);
    // MPos is the parameter's own morph and has no copy among the init morphs, so the reference is
    // resolved in the morph tree. The name is found although the file writes "mpos".
    EXPECT_EQ(inits[0].Props[0].MorphOrigin, moTree);
    EXPECT_TRUE(inits[1].IsLocal);
    // A local init morph works on the parameter's own morph and therefore holds no copy.
    EXPECT_EQ(inits[1].OwnMorph, nullptr);

    const TMorphInitProps& props = inits[1].Props;
    ASSERT_EQ(props.size(), 5u);
    EXPECT_EQ(props[0].Target, MorphTargetCode(mtScale));
    // Two bracketed values joined by ".." make a range with From and To; a single value such as
    // "(0.5)" is fixed and fills From.
    EXPECT_EQ(props[0].Source, vsRange);
    ExpectVector(props[0].From, TVector{1, 0, 0});
    ExpectVector(props[0].To, TVector{5, 0, 0});
    EXPECT_EQ(props[1].Source, vsFixed);
    ExpectVector(props[1].From, TVector{0.5f, 0, 0});
    // MWave is an effect morph that the first init morph copies: read from that copy.
    EXPECT_EQ(props[2].Source, vsChild);
    EXPECT_EQ(props[2].MorphOrigin, moInitMorph);
    // MWave is morph 1 of the effect, so 0 is its place among the reordered init morphs and not
    // its index in the effect.
    EXPECT_EQ(props[2].MorphIndex, 0);
    // The start time "T" is not read as a number; it makes the morph start anew at the birth of a
    // particle.
    EXPECT_TRUE(props[3].RestartAtBirth);
    EXPECT_EQ(props[4].Target, MorphTargetCode(mtFuncParam));
    // FPath is the first function of MPos, and the number in the brackets of "P[2]" is the
    // parameter index.
    EXPECT_EQ(props[4].FuncIndex, 0);
    EXPECT_EQ(props[4].ParamIndex, 2);
}

TEST(EffectFileValid, DeclaredDynamicParametersAreTargets) {
    // Giving Scale a range in the morph's own properties makes it a declared parameter of the
    // morph. The init morph further down then sets Scale, which is declared, and Position, which
    // is not.
    const std::string morphs = R"(
        <Morph Name="MRange" Dim="2"><Functions><Function Name="FPath"/></Functions>
            <Properties><Property Name="Scale">(1,1)..(2,2)</Property></Properties></Morph>)";
    auto effect = LoadEffect(EffectText(kFunctions, morphs, R"(
        <Particle Name="T"><Parameter Name="Position" Dim="2" Morph="MRange"><InitMorphs>
            <InitMorph Name="MRange"><Property Name="Scale">(3,3)</Property>
                <Property Name="Position">(4,4)</Property></InitMorph>
        </InitMorphs></Parameter></Particle>)",
                                        ""));
    const TMorphInitProps& props = effect->GetTemplate(0)->ParamTypes[ppPosition].InitMorphs[0].Props;
    // The morph declares a Scale parameter (index 0) but no Position one.
    EXPECT_EQ(props[0].Target, 0);
    EXPECT_EQ(props[1].Target, MorphTargetCode(mtPosition));
}

TEST(EffectFileValid, InitialIntervalsAndMissingTemplates) {
    struct Case {
        const char* Interval;
        const char* Template;
        // The delays in milliseconds of the first three particles; empty when the system must stay
        // without particles.
        std::vector<std::uint32_t> Delays;
    };
    // "/N" divides the length of the template's path by N, while a plain number is in seconds. The
    // interval is cut to whole milliseconds before it is multiplied: 2000 / 3 gives 666, so the
    // third particle waits 1332 and not 1333. "/0" gives no delay instead of a division by zero,
    // and blanks around the slash and the number are accepted.
    const Case cases[] = {
        {"/4", "T", {0, 500, 1000}},  // a quarter of the 2000 ms path
        {" / 3 ", "T", {0, 666, 1332}}, {"/0", "T", {0, 0, 0}},
        {"0.25", "T", {0, 250, 500}},   {"/4", "None", {}},
        {"0.25", "None", {}},
    };
    for (const Case& c : cases) {
        // The system also throws a particle every 0.1 seconds, so the case without a template
        // shows that neither the initial particles nor the later throws appear.
        auto effect =
            LoadEffect(WithParameters(R"(<Parameter Name="Position" Dim="2" Morph="MPos"/>)",
                                      std::string("<ParticleSystem Name=\"S\" Template=\"") + c.Template +
                                          "\"><InitParticles>3</InitParticles><InitInterval>" + c.Interval +
                                          "</InitInterval><ThrowInterval>0.1</ThrowInterval>"
                                          "<ParticlesPerThrow>1</ParticlesPerThrow></ParticleSystem>"));
        effect->Start(0);
        // Asserted because the update and the particle list below depend on a successful Init,
        // which also succeeds when the template is missing.
        ASSERT_TRUE(effect->Init());
        effect->Update(1000);
        const TZelParticleSystem& system = *effect->GetSystem(0);
        std::vector<std::uint32_t> delays;
        // Reads at most three particles, as later throws may follow the initial ones, and fewer
        // when the system is empty.
        for (std::int32_t k = 0; k < std::min<std::int32_t>(3, system.GetParticleCount()); ++k)
            delays.push_back(system.GetParticle(k)->Delay);
        EXPECT_EQ(delays, c.Delays) << c.Interval << " " << c.Template;
        // Without a template nothing is ever emitted.
        if (c.Delays.empty()) {
            EXPECT_EQ(system.GetParticleCount(), 0);
        }
    }
}

TEST(EffectFileFixtures, OurEffectsLoad) {
    struct Case {
        const char* File;
        // The time in milliseconds at which the effect must have live particles and not be
        // finished yet.
        std::uint32_t Time;
    };
    const Case cases[] = {{"efPath.xml", 600}, {"efBurst.xml", 300}, {"efSpin.xml", 500}};
    for (const Case& c : cases) {
        TZelParticleEffect effect;
        // ZEL_FIXTURES_DIR is a string literal supplied by the build, so the files are found
        // whatever the working directory is.
        const std::string path = std::string(ZEL_FIXTURES_DIR) + "/effects/" + c.File;
        // Unlike the cases above, these go through LoadFromFile with files on disk; an error shows
        // its message in the failure.
        EXPECT_EQ(ErrorOf([&] { effect.LoadFromFile(path); }), "") << c.File;
        effect.Start(0);
        ASSERT_TRUE(effect.Init()) << c.File;
        effect.Update(c.Time);
        EXPECT_GT(effect.ParticleCount, 0) << c.File;
        EXPECT_FALSE(effect.Finished) << c.File;
    }
}

}  // namespace
}  // namespace zel
