/*
 * Checks morphs, which turn a time into a point, from their rotators and shared functions up to
 * the libraries that hold them. Most tests write a tag as text, parse it, build the object from
 * the tag, add it to a library and then evaluate it or read its fields. Names are looked up while
 * a morph is being read, so the functions and child morphs it mentions have to be in the libraries
 * first. Expected points are worked out by hand from a straight path and a few constants. The last
 * test covers the global libraries, which exist only while a render runtime is alive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/ZelRandom.h"
#include "render/ZelFXMorph.h"
#include "render/ZelRenderRuntime.h"
#include "tests/render/FXTestSupport.h"

namespace zel {
namespace {

using testing::ParseXML;
using testing_fx::ErrorOf;
using testing_fx::ExpectVector;

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// A function library and a morph library filled from tag texts.
struct Libraries {
    // Declared before Morphs, so it is destroyed after them: morphs keep plain pointers to the
    // functions they share with this library.
    TZelMorphFuncLib Funcs;
    TZelMorphLib Morphs;

    // Returns a pointer owned by Funcs. If the name is already there, AddFuncToLib gives the index
    // of the earlier function, so the caller gets that one and the newly read one is dropped on
    // return.
    TZelMorphFunc* Function(const std::string& Text) {
        auto document = ParseXML(Text);
        std::unique_ptr<TZelMorphFunc> function = CreateMorphFuncByTag(document->GetTag(0));
        return GetFuncFromLib(&Funcs, AddFuncToLib(&Funcs, function));
    }
    // The morph read from Text, added to Morphs.
    TZelMorph* Morph(const std::string& Text) {
        // The document stays in a local because the tag handed to CreateMorphByTag belongs to it.
        auto document = ParseXML(Text);
        // Both libraries are passed in, so names resolve here and not in the global libraries. A
        // child must therefore be added by an earlier call.
        std::unique_ptr<TZelMorph> morph = CreateMorphByTag(document->GetTag(0), &Funcs, &Morphs);
        return GetMorphFromLib(&Morphs, AddMorphToLib(&Morphs, morph));
    }
    // A straight path (0,0) to (100,0) in 1000 ms, and a constant (1,0).
    void Standard() {
        // The path covers 100 units in 1000 ms, so t = 500 gives (50,0), the base value of most
        // expectations below. Adding FPath first also fixes the indexes: FPath is 0 and FOne is 1,
        // and later tests look them up by these numbers.
        Function(
            R"(<Function Name="FPath" Dim="2" Type="piecewise"><Script>Path (0,0) -- (100,0);</Script></Function>)");
        Function(R"(<Function Name="FOne" Dim="2" Type="constant"><Value>(1,0)</Value></Function>)");
    }
};

// Pastes the three parts in as they are, without escaping, so the callers supply valid XML. Both
// sections are written even when their text is empty.
std::string MorphText(const std::string& Attributes, const std::string& Functions,
                      const std::string& Properties) {
    return "<Morph " + Attributes + "><Functions>" + Functions + "</Functions><Properties>" + Properties +
           "</Properties></Morph>";
}

// ---- Rotator ----

TEST(RotatorPattern, ItemsOffsetsAndChain) {
    TZelRotator rotator;
    rotator.SetRotationPattern("X[1];Y[2];Z[3]");
    ASSERT_EQ(rotator.ItemCount(), 3);
    // ParamIndex counts from 1, as in the pattern, while NextDynamic is a position in Items
    // counting from 0. The three items therefore chain 0 to 1 to 2, and the last one ends the
    // chain.
    EXPECT_EQ(rotator.Items[0].ParamIndex, 1);
    EXPECT_EQ(rotator.Items[0].NextDynamic, 1);
    EXPECT_EQ(rotator.Items[1].NextDynamic, 2);
    EXPECT_EQ(rotator.Items[2].NextDynamic, TZelRotationItem::kNoNextDynamic);

    // A turn by value x about X, then a shift of 40 along y; empty items and blanks are passed over.
    rotator.SetRotationPattern(" (0,40,0) ;\r\n\tX[1];; ");
    // The shift does not become an item of its own: it is carried by the X item after it, so the
    // count is 1.
    ASSERT_EQ(rotator.ItemCount(), 1);
    const float values[] = {kHalfPi};
    rotator.SetParams(values, 1);
    // The order of turn and shift shows in the numbers. The quarter turn about X takes (0,1,0) to
    // (0,0,1), and the shift then gives (0,40,1). Shifting first would give (0,41,0) and end at
    // (0,0,41).
    ExpectVector(TransformPoint(TVector{0, 1, 0}, rotator.Matrix), TVector{0, 40, 1});

    // A fixed item: the total is that item's rotation, and SetParams leaves it.
    rotator.SetRotationPattern("z=0.5");
    // The earlier X item is gone, so setting a pattern replaces the items and does not append to
    // them. The axis letter may be lower case.
    ASSERT_EQ(rotator.ItemCount(), 1);
    // Index 0 marks an item without a parameter, which is why a pattern may not use 0 in brackets.
    EXPECT_EQ(rotator.Items[0].ParamIndex, 0);
    rotator.SetParams(values, 1);
    ExpectVector(TransformPoint(TVector{1, 0, 0}, rotator.Matrix),
                 TVector{std::cos(0.5f), std::sin(0.5f), 0});

    // Clear keeps the total until the next change; an empty pattern adds nothing.
    rotator.SetRotationPattern("");
    EXPECT_EQ(rotator.ItemCount(), 0);
    ExpectVector(TransformPoint(TVector{1, 0, 0}, rotator.Matrix),
                 TVector{std::cos(0.5f), std::sin(0.5f), 0});
}

TEST(RotatorPattern, Errors) {
    struct Case {
        const char* Pattern;
        const char* Message;
    };
    // X[4] and Y[0] sit just outside the valid parameter range of 1 to 3. In the last case the
    // outer brackets are already off when the vector is read, so the message shows the bare list,
    // unlike the message for a bad Position value in the tag tests.
    const Case cases[] = {
        {"W[1]", "[TZelRotator.AddItem]: Invalid base axis value \"W\""},
        {"X[4]", "[TZelRotator.SetRotationPattern]: Invalid rotation pattern parameter index"},
        {"Y[0]", "[TZelRotator.SetRotationPattern]: Invalid rotation pattern parameter index"},
        {"X[a]", "'a' is not a valid integer value"},
        {"Z=abc", "'abc' is not a valid floating point value"},
        {"(1,2,3,4);X", "[StrToVect]: \"1,2,3,4\" string-to-vector convertation failed"},
    };
    for (const Case& c : cases) {
        // A new rotator for each pattern, so that items added before a throw cannot affect the
        // next case.
        TZelRotator rotator;
        EXPECT_EQ(ErrorOf([&] { rotator.SetRotationPattern(c.Pattern); }), c.Message) << c.Pattern;
    }
    TZelRotator rotator;
    // AddItem checks the axis itself, and the message repeats the letter in the case it was given.
    EXPECT_EQ(ErrorOf([&] { rotator.AddItem('q', 0, TVector{}, 0); }),
              "[TZelRotator.AddItem]: Invalid base axis value \"q\"");
}

// ---- Evaluation ----

TEST(MorphEvaluate, PositionScaleAndRotationIn2D) {
    Libraries libs;
    libs.Standard();
    TZelMorph* moved = libs.Morph(MorphText(R"(Name="M1" Dim="2")", R"(<Function Name="FPath"/>)",
                                            R"(<Property Name="Position">(10,20)</Property>)"));
    // Path (50,0) plus Position (10,20).
    ExpectVector(moved->Evaluate2D(500), TVector{60, 20, 0});

    TZelMorph* scaled = libs.Morph(MorphText(R"(Name="M2" Dim="2")", R"(<Function Name="FPath"/>)",
                                             R"(<Property Name="Position">(10,20)</Property>
                                                <Property Name="Scale">(2,2)</Property>)"));
    // Scale works on the function's value before Position is added: 50 × 2 + 10 = 110. The other
    // order would give (50 + 10) × 2 = 120.
    ExpectVector(scaled->Evaluate2D(500), TVector{110, 20, 0});

    TZelMorph* zero = libs.Morph(MorphText(R"(Name="M3" Dim="2")", R"(<Function Name="FPath"/>)",
                                           R"(<Property Name="Position">(0,0)</Property>)"));
    // A Position of zero leaves the switch off. Adding zero would change nothing, so the evaluated
    // point is the bare path value.
    EXPECT_FALSE(zero->HasPosition);
    ExpectVector(zero->Evaluate2D(500), TVector{50, 0, 0});

    TZelMorph* turned = libs.Morph(MorphText(R"(Name="M4" Dim="2")", R"(<Function Name="FOne"/>)",
                                             R"(<Property Name="Rotation">1.5707963</Property>)"));
    EXPECT_TRUE(turned->HasRotation);
    // In 2D a positive angle takes (1,0) to (0,−1). This is the opposite sense to the 3D turn
    // about Z in the next test, so the two paths cannot share one formula.
    ExpectVector(turned->Evaluate2D(0), TVector{0, -1, 0});
}

TEST(MorphEvaluate, OneAndThreeComponents) {
    Libraries libs;
    libs.Function(R"(<Function Name="F1" Dim="1" Type="constant"><Value>(3)</Value></Function>)");
    libs.Function(R"(<Function Name="F3" Dim="3" Type="constant"><Value>(1,0,0)</Value></Function>)");
    // x × Scale.x × cos(Rotation) + Position.x.
    TZelMorph* one = libs.Morph(MorphText(R"(Name="M1" Dim="1")", R"(<Function Name="F1"/>)",
                                          R"(<Property Name="Scale">(2)</Property>
                                             <Property Name="Rotation">3.14159265</Property>
                                             <Property Name="Position">(10)</Property>)"));
    // 3 × 2 × cos(π) + 10 = −6 + 10 = 4. With one component the angle acts only through its
    // cosine, so half a turn flips the sign.
    EXPECT_NEAR(one->Evaluate1D(0), 4, 1e-4);

    // The default rotator turns (1,0,0) about Z into about (0,1,0).
    TZelMorph* three = libs.Morph(MorphText(R"(Name="M3" Dim="3")", R"(<Function Name="F3"/>)",
                                            R"(<Property Name="Rotation">(0,0,1.5708)</Property>)"));
    // No RotationPattern was given, so these three items come from the default pattern, one for
    // each component of Rotation.
    EXPECT_EQ(three->Rotator->ItemCount(), 3);
    ExpectVector(three->Evaluate3D(0), TVector{0, 1, 0});

    // A function of another Dim is not taken.
    TZelMorph* mixed = libs.Morph(MorphText(R"(Name="M4" Dim="3")", R"(<Function Name="F1"/>)", ""));
    EXPECT_EQ(mixed->FunctionCount(), 0);
}

TEST(MorphEvaluate, Projection) {
    TZelMorph morph;
    // The projection cases use three components. The morph has no functions, so Position alone is
    // the point that gets projected.
    morph.SetDim(3);
    struct Case {
        TVector Position;
        TVector Expected;
    };
    // The defaults put the centre at (400,300) and the camera distance at 720. For the second case
    // the factor is 720 / (720 + 720) = 0.5, so 100 becomes 50. It is added to x, giving 450, and
    // taken from y, giving 250, because screen y runs downwards.
    const Case cases[] = {
        {{0, 0, 0}, {400, 300, 0}},
        {{100, 100, 720}, {450, 250, 0}},
    };
    for (const Case& c : cases) {
        morph.SetPosition(c.Position);
        ExpectVector(morph.EvaluateProjected(0), c.Expected);
    }
    // At z = −CameraDistance the divisor is held at 1e-6 instead of zero.
    morph.SetPosition(TVector{1, 1, -720});
    const TVector far = morph.EvaluateProjected(0);
    // The expected offset is 7.2e8. Neighbouring float values are 64 apart at that size, so the
    // tolerance has to be far wider than elsewhere.
    EXPECT_NEAR(far.x, 400 + 720 / 1e-6, 1e3);
    EXPECT_NEAR(far.y, 300 - 720 / 1e-6, 1e3);
}

TEST(MorphEvaluate, StartTimeAndChildren) {
    Libraries libs;
    libs.Standard();
    libs.Morph(MorphText(R"(Name="MChild" Dim="2")", R"(<Function Name="FPath"/>)", ""));
    // The parent moves by its child and reads everything 500 ms further on.
    TZelMorph* parent =
        libs.Morph(MorphText(R"(Name="MParent" Dim="2" StartTime="2000")", R"(<Function Name="FPath"/>)",
                             R"(<Property Name="Position">MChild</Property>
                                                <Property Name="StartTime">(0.5)</Property>)"));
    // The two start times differ in unit and in field. The attribute is whole milliseconds and
    // goes to BaseTime; the property is in seconds, so 0.5 becomes 500 in StartTime.
    EXPECT_EQ(parent->BaseTime, 2000);
    EXPECT_EQ(parent->StartTime, 500);
    ASSERT_EQ(parent->Children.size(), 1u);
    // The child's own tag sets no start time: the 500 here is handed down by the parent.
    EXPECT_EQ(parent->Children[0].Morph->StartTime, 500);
    EXPECT_EQ(parent->ChildLinkCount, 1);
    // Own path at 500 ms (50,0) plus the child's path at 500 ms (50,0).
    parent->Restart(2000);
    // Parent and child both read local time 2000 − 2000 + 500 = 500. The child's point takes the
    // place of a fixed Position and is added to the parent's own path value.
    ExpectVector(parent->Evaluate2D(2000), TVector{100, 0, 0});
    EXPECT_TRUE(parent->HasPosition);
    // Before BaseTime the local time wraps to a very large time: the path's end (stop at (0,0)).
    parent->SetStartTime(0);
    // The offset has to be 0 for this check. With 500 still set, 1999 − 2000 + 500 would be 499,
    // an ordinary time on the path, and the wrap would not show.
    ExpectVector(parent->Evaluate2D(1999), TVector{0, 0, 0});
}

TEST(MorphEvaluate, RangesAreDrawnByInit) {
    Libraries libs;
    libs.Standard();
    TZelMorph* morph = libs.Morph(MorphText(R"(Name="M" Dim="2")", R"(<Function Name="FPath"/>)",
                                            R"(<Property Name="Position">(0,0)..(100,0)</Property>
                                               <Property Name="Position">(500,500)..(600,500)</Property>)"));
    // The second range for the same target adds nothing.
    ASSERT_EQ(morph->DynParamCount(), 1);
    EXPECT_EQ(morph->DynParams[0].Source, vsRange);

    // The morph's generator and the expected sequence start from the same seed, after the morph
    // has been read. From here on they must stay in step: any extra draw on either side shifts all
    // later values.
    SetRandSeed(7);
    testing::ExpectedDraws draws(7);
    ASSERT_TRUE(morph->Init());
    // The range runs from 0 to 100 in x, so the drawn x is simply 100 times the draw.
    const float first = 100 * draws.Next();
    draws.Next();  // the y component is drawn too
    ExpectVector(morph->Position, TVector{first, 0, 0});
    // Drawn but not shown: the position switch is off.
    EXPECT_FALSE(morph->HasPosition);
    ExpectVector(morph->Evaluate2D(500), TVector{50, 0, 0});

    // A second Init draws again and does not restart the sequence. Its x is the third draw
    // overall, which is why the y draw above had to be consumed.
    ASSERT_TRUE(morph->Init());
    const float second = 100 * draws.Next();
    EXPECT_NE(first, second);
    EXPECT_NEAR(morph->Position.x, second, 1e-3);
    // Switched on by hand, so that the drawn Position now enters the sum: 50 from the path plus
    // the new x.
    morph->HasPosition = true;
    ExpectVector(morph->Evaluate2D(500), TVector{50 + second, 0, 0});
}

TEST(MorphEvaluate, FunctionParametersAndApplyValue) {
    Libraries libs;
    libs.Standard();
    TZelMorph* morph = libs.Morph(MorphText(R"(Name="M" Dim="2")", R"(<Function Name="FPath"/>)",
                                            R"(<Property Name="FPath.Weight">(0.5)</Property>)"));
    // The function is shared with the library: the library's function changes.
    EXPECT_FLOAT_EQ(morph->GetFunction(0)->Weight, 0.5f);
    // The same pointer, found under a name in different case, confirms that function names are
    // compared without regard to case.
    EXPECT_EQ(morph->GetFunction(0), libs.Funcs.GetItem(libs.Funcs.IndexOfName("fpath")));
    // At 1000 ms the path is at its end point (100,0), still inside its duration, and the Weight
    // of 0.5 halves it.
    ExpectVector(morph->Evaluate2D(1000), TVector{50, 0, 0});

    const TVector v{3, 4, 5};
    struct Case {
        std::int32_t Code;
        // A pointer to member lets each row name the switch it expects, so one loop body serves
        // all the targets.
        bool TZelMorph::*Switch;
    };
    const Case cases[] = {
        {MorphTargetCode(mtPosition), &TZelMorph::HasPosition},
        {MorphTargetCode(mtRotation), &TZelMorph::HasRotation},
        {MorphTargetCode(mtScale), &TZelMorph::HasScale},
    };
    for (const Case& c : cases) {
        // A new morph for each code, otherwise a switch left on by an earlier row could hide a
        // failure.
        TZelMorph target;
        target.ApplyValue(c.Code, v, 0, 0);
        EXPECT_TRUE(target.*c.Switch) << c.Code;
    }
    TZelMorph timed;
    timed.ApplyValue(MorphTargetCode(mtStartTime), TVector{0.0625f, 0, 0}, 0, 0);
    // 0.0625 s is exactly 62.5 ms, and a float holds 0.0625 without error. The result is 62, so
    // the half millisecond is not rounded up.
    EXPECT_EQ(timed.StartTime, 62);

    // Unknown codes, dynamic parameter indexes and function indexes out of range do nothing.
    TZelMorph idle;
    for (std::int32_t code : {-6, 0, 5}) idle.ApplyValue(code, v, 0, 0);
    // This morph has no functions, so a value aimed at a function's parameter has nowhere to go
    // and is dropped without an error.
    idle.ApplyValue(MorphTargetCode(mtFuncParam), v, 0, 3);
    EXPECT_FALSE(idle.HasPosition || idle.HasRotation || idle.HasScale);
    EXPECT_EQ(idle.StartTime, 0);

    // A code of 0 or more takes the dynamic parameter's own target.
    TZelMorph declared;
    // The first dynamic parameter gets index 0, so code 0 below reaches its target, mtScale.
    declared.AddDynamicParam(mtScale, TVector{}, 0, 0, "", TVector{});
    declared.ApplyValue(0, v, 0, 0);
    EXPECT_TRUE(declared.HasScale);
    ExpectVector(declared.Scale, v);
}

TEST(MorphEvaluate, DimAndSetters) {
    for (const char* dim : {"5", "0", "-1"}) {
        Libraries libs;
        TZelMorph* morph = libs.Morph(MorphText(std::string("Name=\"M\" Dim=\"") + dim + "\"", "", ""));
        // A number outside 1 to 3 falls back to 2 and is not an error. Text that is not a number
        // does throw, as the tag error cases show.
        EXPECT_EQ(morph->Dim, 2) << dim;
    }
    TZelMorph morph;
    morph.SetRotationPattern("Z=0.5");
    // A rotation pattern needs three components. Before SetDim(3) the call leaves both the items
    // and the switch as they were; the same text is accepted afterwards.
    EXPECT_EQ(morph.Rotator->ItemCount(), 0);
    EXPECT_FALSE(morph.HasRotation);
    morph.SetDim(3);
    morph.SetRotationPattern("Z=0.5");
    EXPECT_TRUE(morph.HasRotation);
    morph.SetRotationPattern("");
    // An empty pattern turns the rotation off again, even though the rotator itself keeps its last
    // total.
    EXPECT_FALSE(morph.HasRotation);
}

// ---- The <Morph> tag ----

TEST(MorphTag, Errors) {
    struct Case {
        std::string Text;
        const char* Message;
    };
    // Several rows turn on letter case: property names and function parameter names must match
    // exactly, so "position" and "FOne.weight" fail, although function names ignore case. The
    // StartTime attribute refuses "0.5" because it takes whole milliseconds, while the property of
    // that name takes seconds. A name with nothing before the dot counts as an invalid name, not
    // as an unknown function.
    const Case cases[] = {
        {R"(<Morph Dim="2"/>)", "[CreateMorphByTag]: <Morph> tag has no \"Name\" attribute"},
        {R"(<Morph Name="M"/>)", "[CreateMorphByTag]: <Morph> tag has no \"Dim\" attribute"},
        {R"(<Morph Name="M" Dim="two"/>)", "'two' is not a valid integer value"},
        {R"(<Morph Name="M" Dim="2" StartTime="0.5"/>)", "'0.5' is not a valid integer value"},
        {MorphText(R"(Name="M" Dim="2")", R"(<Func Name="FPath"/>)", ""),
         "[TZelMorph.AddFuncByTag]: <Functions> tag contains invalid child tag <Func>"},
        {MorphText(R"(Name="M" Dim="2")", R"(<Function Weight="2"/>)", ""),
         "[TZelMorph.AddFuncByTag]: <Function> tag has no \"Name\" attribute"},
        {MorphText(R"(Name="M" Dim="2")", R"(<Function Name="FPath" Weight="heavy"/>)", ""),
         "'heavy' is not a valid floating point value"},
        {MorphText(R"(Name="M" Dim="2")", "", "<Prop Name=\"Position\">(1,1)</Prop>"),
         "[TZelMorph.AddParamByTag]: Morph + \"M\" <Properties> tag contains invalid tag \"Prop\""},
        {MorphText(R"(Name="M" Dim="2")", "", "<Property>(1,1)</Property>"),
         "[TZelMorph.AddParamByTag]: <Property> tag has no \"Name\" attribute"},
        {MorphText(R"(Name="M" Dim="2")", "", R"(<Property Name="Speed">1</Property>)"),
         "[TZelMorph.AddParamByTag]: <Property> tag \"Name\" attribute has invalid value \"Speed\""},
        {MorphText(R"(Name="M" Dim="2")", "", R"(<Property Name=".Weight">1</Property>)"),
         "[TZelMorph.AddParamByTag]: <Property> tag \"Name\" attribute has invalid value \".Weight\""},
        {MorphText(R"(Name="M" Dim="2")", "", R"(<Property Name="position">1</Property>)"),
         "[TZelMorph.AddParamByTag]: <Property> tag \"Name\" attribute has invalid value \"position\""},
        {MorphText(R"(Name="M" Dim="2")", R"(<Function Name="FPath"/>)",
                   R"(<Property Name="FNone.Weight">1</Property>)"),
         "[TZelMorph.AddParamByTag]: <Property> tag \"Name\" attribute value contains unknown Function name "
         "\"FNone\""},
        {MorphText(R"(Name="M" Dim="2")", R"(<Function Name="FOne"/>)",
                   R"(<Property Name="FOne.weight">1</Property>)"),
         "[TZelMorphFunc.GetParamIdx]: Invalid TZelConstantFunc function \"FOne\" parameter \"weight\""},
        {MorphText(R"(Name="M" Dim="2")", "", R"(<Property Name="ViewportWidth">wide</Property>)"),
         "'wide' is not a valid integer value"},
        {MorphText(R"(Name="M" Dim="2")", "", R"(<Property Name="CameraDistance">far</Property>)"),
         "'far' is not a valid floating point value"},
        {MorphText(R"(Name="M" Dim="2")", "", R"(<Property Name="Position">(1,2,3,4)</Property>)"),
         "[StrToVect]: \"(1,2,3,4)\" string-to-vector convertation failed"},
        {MorphText(R"(Name="M" Dim="3")", "", R"(<Property Name="RotationPattern">X[7]</Property>)"),
         "[TZelRotator.SetRotationPattern]: Invalid rotation pattern parameter index"},
    };
    for (const Case& c : cases) {
        Libraries libs;
        // FPath and FOne must exist for some rows to get as far as their error: a Weight is read
        // only once its function has been found, and a parameter name is checked only on a known
        // function.
        libs.Standard();
        // The whole read runs inside the lambda, including the parse and the adding to the
        // library, so the message must match whichever step throws first.
        EXPECT_EQ(ErrorOf([&] { libs.Morph(c.Text); }), c.Message) << c.Text;
    }
}

TEST(MorphTag, FunctionsAndViewport) {
    Libraries libs;
    libs.Standard();
    libs.Function(R"(<Function Name="F1" Dim="1" Type="constant"><Value>(1)</Value></Function>)");
    // Unknown names and functions of another Dim add nothing, and their Weight is not read.
    TZelMorph* morph = libs.Morph(MorphText(R"(Name="M" Dim="2")",
                                            R"(<Function Name="FNone" Weight="heavy"/>
                                               <Function Name="F1" Weight="heavy"/>
                                               <Function Name="fpath" Clone="true" Weight="0.25"/>
                                               <Function Name="FOne" Clone="True"/>)",
                                            R"(<Property Name="ViewportWidth">1025</Property>
                                               <Property Name="ViewportHeight">600</Property>
                                               <Property Name="CameraDistance">360</Property>)"));
    // Four functions are named and two remain. The text "heavy" would have thrown if Weight had
    // been read for either of the two that were passed over.
    ASSERT_EQ(morph->FunctionCount(), 2);
    TZelMorphFunc* libraryPath = GetFuncFromLib(&libs.Funcs, 0);
    // "true" makes an own clone; "True" shares the library's function.
    EXPECT_NE(morph->GetFunction(0), libraryPath);
    EXPECT_TRUE(morph->GetFunction(0)->OwnedByMorph);
    EXPECT_FLOAT_EQ(morph->GetFunction(0)->Weight, 0.25f);
    // The 0.25 went to the clone only. On the shared function a Weight would have changed the
    // library's copy, and with it the other morphs that use it.
    EXPECT_FLOAT_EQ(libraryPath->Weight, 1.0f);
    EXPECT_EQ(morph->GetFunction(1), GetFuncFromLib(&libs.Funcs, 1));
    EXPECT_EQ(morph->IndexOfFunction("FONE"), 1);
    // An index past the end gives null, not an exception.
    EXPECT_EQ(morph->GetFunction(2), nullptr);
    // The centre is half the viewport in whole numbers: 1025 / 2 = 512, with the remainder
    // dropped.
    EXPECT_EQ(morph->ViewportCenterX, 512);
    EXPECT_EQ(morph->ViewportCenterY, 300);
    EXPECT_FLOAT_EQ(morph->CameraDistance, 360);

    EXPECT_EQ(CreateMorphByTag(nullptr, &libs.Funcs, &libs.Morphs), nullptr);
    // The tag has a valid Name and Dim, so the tag name alone is the reason for the null result. A
    // foreign tag is passed over, whereas a <Morph> tag with a missing attribute throws.
    TZelXMLTag other("Function");
    other.AddAttribute("Name", "M");
    other.AddAttribute("Dim", "2");
    EXPECT_EQ(CreateMorphByTag(&other, &libs.Funcs, &libs.Morphs), nullptr);
}

// ---- Copies ----

TEST(MorphAssign, RebindsByNameInTheCopysLibraries) {
    Libraries source;
    source.Standard();
    source.Morph(MorphText(R"(Name="MChild" Dim="2")", R"(<Function Name="FOne"/>)", ""));
    TZelMorph* morph = source.Morph(MorphText(
        R"(Name="M" Dim="2")", R"(<Function Name="FPath"/><Function Name="FOne" Clone="true" Weight="3"/>)",
        R"(<Property Name="Position">MChild</Property>
                                                 <Property Name="Scale">(1,1)..(2,2)</Property>
                                                 <Property Name="Rotation">0.25</Property>)"));

    // The copy's own libraries: the functions copied, one morph of the child's name.
    Libraries copyLibs;
    // The function library is copied in order, so FPath stays at 0 and FOne at 1. They are new
    // objects, which the path change further down depends on.
    ASSERT_TRUE(copyLibs.Funcs.Assign(&source.Funcs));
    // The child's name is in lower case here while the source refers to MChild, so the lookup of
    // morphs has to ignore case as well.
    copyLibs.Morph(MorphText(R"(Name="mchild" Dim="2")", R"(<Function Name="FOne"/>)", ""));
    TZelMorph copy;
    ASSERT_TRUE(AssignMorph(&copy, morph, &copyLibs.Funcs, &copyLibs.Morphs));
    EXPECT_EQ(copy.Name, "M");
    EXPECT_FLOAT_EQ(copy.Rotation, 0.25f);
    EXPECT_TRUE(copy.HasRotation);
    ASSERT_EQ(copy.FunctionCount(), 2);
    EXPECT_EQ(copy.GetFunction(0), GetFuncFromLib(&copyLibs.Funcs, 0));
    // An own clone is cloned afresh from the copy's library: its own Weight is not carried over.
    EXPECT_TRUE(copy.GetFunction(1)->OwnedByMorph);
    EXPECT_NE(copy.GetFunction(1), GetFuncFromLib(&copyLibs.Funcs, 1));
    // The source's clone has Weight 3 and the library's FOne has 1. Getting 1 shows which of the
    // two the new clone was made from.
    EXPECT_FLOAT_EQ(copy.GetFunction(1)->Weight, 1.0f);
    ASSERT_EQ(copy.Children.size(), 1u);
    EXPECT_EQ(copy.Children[0].Morph, GetMorphFromLib(&copyLibs.Morphs, 0));
    EXPECT_EQ(copy.ChildLinkCount, 1);
    // Only values that come from elsewhere count: the child for Position at 0 and the range for
    // Scale at 1. The fixed Rotation is copied as a plain field.
    ASSERT_EQ(copy.DynParamCount(), 2);
    EXPECT_EQ(copy.DynParams[1].Source, vsRange);

    // Re-scripting the copy's path moves the copy only.
    const TVector before = morph->Evaluate2D(500);
    // The library hands out the base type, and SetScript is called on the piecewise type, hence
    // the cast and the check for null.
    auto* path = dynamic_cast<TZelPiecewiseFunc*>(GetFuncFromLib(&copyLibs.Funcs, 0));
    ASSERT_NE(path, nullptr);
    path->Reset();
    path->SetScript("Path (0,0) -- (0,80);");
    ExpectVector(morph->Evaluate2D(500), before);
    const TVector moved = copy.Evaluate2D(500);
    // Before the turn the path part goes from (50,0) to about (0,40) at 500 ms. The limit of 1 is
    // far below that change, so the check needs no exact value for the combined point.
    EXPECT_GT(std::fabs(moved.x - before.x) + std::fabs(moved.y - before.y), 1.0f);

    // In libraries without those names the copy has no functions and no children; values aimed at
    // functions that are not there do nothing.
    TZelMorphFuncLib emptyFuncs;
    TZelMorphLib emptyMorphs;
    TZelMorph bare;
    ASSERT_TRUE(AssignMorph(&bare, morph, &emptyFuncs, &emptyMorphs));
    EXPECT_EQ(bare.FunctionCount(), 0);
    EXPECT_EQ(bare.ChildLinkCount, 0);
    bare.ApplyValue(MorphTargetCode(mtFuncParam), TVector{1, 1, 1}, 0, 1);
    // Init still succeeds with the child missing, so an unresolved name does not make the copy
    // unusable.
    EXPECT_TRUE(bare.Init());

    // A null source and a source of another type are both reported by returning false, not by
    // throwing.
    EXPECT_FALSE(AssignMorph(&bare, nullptr, &emptyFuncs, &emptyMorphs));
    TZelRotator notAMorph;
    EXPECT_FALSE(bare.Assign(&notAMorph));
}

TEST(MorphTree, Order) {
    Libraries libs;
    libs.Standard();
    // Leaves come first: B can only link to A, and R to B and C, if those are already in the
    // library.
    libs.Morph(MorphText(R"(Name="A" Dim="2")", "", ""));
    libs.Morph(MorphText(R"(Name="B" Dim="2")", "", R"(<Property Name="Position">A</Property>)"));
    libs.Morph(MorphText(R"(Name="C" Dim="2")", "", ""));
    TZelMorph* root = libs.Morph(MorphText(R"(Name="R" Dim="2")", "",
                                           R"(<Property Name="Position">B</Property>
                                              <Property Name="Scale">C</Property>)"));
    std::vector<TZelMorph*> tree;
    CollectMorphTree(root, tree);
    std::vector<std::string> names;
    for (TZelMorph* m : tree) names.push_back(m->Name);
    // B's descendants, C's (none), the children B and C, the morph itself.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "R"}));
}

TEST(MorphTree, LatticeStopsGrowing) {
    // Each morph follows the two before it: the tree doubles with the depth of the lattice.
    Libraries libs;
    libs.Morph(MorphText(R"(Name="M0" Dim="2")", "", ""));
    libs.Morph(MorphText(R"(Name="M1" Dim="2")", "", ""));
    TZelMorph* top = nullptr;
    // Counted once per path, the size follows T(k) = 1 + T(k−1) + T(k−2) with T(0) = T(1) = 1. For
    // k = 29 that is 1,664,079 entries from only 30 morphs, so a limit is needed.
    for (int k = 2; k < 30; ++k) {
        const std::string name = "M" + std::to_string(k);
        top = libs.Morph(MorphText("Name=\"" + name + "\" Dim=\"2\"", "",
                                   "<Property Name=\"Position\">M" + std::to_string(k - 1) +
                                       "</Property><Property Name=\"Scale\">M" + std::to_string(k - 2) +
                                       "</Property>"));
    }
    // The null placed in front shows that CollectMorphTree appends to the vector without clearing
    // it. It also shows that the limit counts the morphs added by the call, not the vector's total
    // size.
    std::vector<TZelMorph*> tree{nullptr};
    CollectMorphTree(top, tree);
    EXPECT_EQ(tree.size(), 1 + kMaxMorphTree);
    // The root is still the last entry when the limit cuts the tree short, so code that takes the
    // back of the list gets the right morph.
    EXPECT_EQ(tree.back(), top);
    // Position is the first link of each morph, so the walk goes from M29 down to M2, whose first
    // child is M1.
    EXPECT_EQ(tree[1]->Name, "M1");
}

// ---- Libraries ----

TEST(LibraryAdd, FirstNameWinsAndErrors) {
    TZelMorphFuncLib funcs;
    std::unique_ptr<TZelMorphFunc> first = CreateMorphFunc<TZelConstantFunc>("FPath", 2);
    EXPECT_EQ(AddFuncToLib(&funcs, first), 0);
    // On success the library takes the function over and empties the caller's pointer.
    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(GetFuncFromLib(&funcs, 0)->OwnedByMorph);
    std::unique_ptr<TZelMorphFunc> second = CreateMorphFunc<TZelConstantFunc>("fpath", 2);
    // The duplicate differs only in case. The result is the index of the function already there,
    // so the return value alone does not tell whether the new one was taken; the caller's pointer
    // does.
    EXPECT_EQ(AddFuncToLib(&funcs, second), 0);
    ASSERT_NE(second, nullptr);  // stays with the caller
    EXPECT_EQ(funcs.Count(), 1);
    EXPECT_EQ(GetFuncFromLib(&funcs, 0)->Name, "FPath");

    TZelMorphLib morphs;
    auto morph = TZelMorph::CreateNamed("M", 2);
    EXPECT_EQ(AddMorphToLib(&morphs, morph), 0);
    auto again = TZelMorph::CreateNamed("m", 3);
    EXPECT_EQ(AddMorphToLib(&morphs, again), 0);
    EXPECT_NE(again, nullptr);
    // The second morph had Dim 3, so 2 shows that the first was neither replaced nor changed.
    EXPECT_EQ(GetMorphFromLib(&morphs, 0)->Dim, 2);

    // Each library holds one entry, so these are the nearest invalid indexes on either side of 0.
    for (std::int32_t index : {-1, 1}) {
        EXPECT_EQ(GetFuncFromLib(&funcs, index), nullptr);
        EXPECT_EQ(GetMorphFromLib(&morphs, index), nullptr);
    }
    EXPECT_EQ(GetFuncFromLib(nullptr, 0), nullptr);

    std::unique_ptr<TZelMorphFunc> noFunction;
    std::unique_ptr<TZelMorph> noMorph;
    // The refused function from above is used again because it is not null: only the missing
    // library can cause this error.
    EXPECT_EQ(ErrorOf([&] { AddFuncToLib(nullptr, second); }),
              "[AddFuncToLib]: Library reference is invalid");
    EXPECT_EQ(ErrorOf([&] { AddFuncToLib(&funcs, noFunction); }),
              "[AddFuncToLib]: Function reference is invalid");
    EXPECT_EQ(ErrorOf([&] { AddMorphToLib(nullptr, again); }),
              "[AddMorphToLib]: Library reference is invalid");
    EXPECT_EQ(ErrorOf([&] { AddMorphToLib(&morphs, noMorph); }),
              "[AddMorphToLib]: Morph reference is invalid");
}

TEST(LibraryGlobal, CreatedAndFreedExplicitly) {
    // This holds only if no runtime is alive when the test starts, so other tests in the same
    // program must not leave one behind.
    EXPECT_EQ(GlobalFunctionsLibrary(), nullptr);
    EXPECT_EQ(GlobalMorphsLibrary(), nullptr);
    {
        // The global libraries live exactly as long as this object, which is why it has a block of
        // its own. The morph below is declared later and so is destroyed first, while the function
        // it shares still exists.
        const TZelRenderRuntime runtime(TZelRuntimeSetup{.Log = TRuntimeLog::Discard});
        ASSERT_NE(GlobalFunctionsLibrary(), nullptr);
        EXPECT_EQ(GlobalFunctionsLibrary()->Name, "GlobalFunctionsLibrary");
        EXPECT_EQ(GlobalMorphsLibrary()->Name, "GlobalMorphsLibrary");
        std::unique_ptr<TZelMorphFunc> function = CreateMorphFunc<TZelConstantFunc>("FGlobal", 2);
        AddFuncToLib(GlobalFunctionsLibrary(), function);
        // A new morph looks its names up in the global libraries.
        TZelMorph morph;
        EXPECT_EQ(morph.FuncLib, GlobalFunctionsLibrary());
        EXPECT_EQ(morph.MorphLib, GlobalMorphsLibrary());
        // The result is the position in the morph's own list, and this is its first function.
        EXPECT_EQ(morph.AddFunctionByName("fglobal"), 0);
    }
    EXPECT_EQ(GlobalFunctionsLibrary(), nullptr);
    EXPECT_EQ(GlobalMorphsLibrary(), nullptr);
    // Created with no global libraries, this morph has nowhere to look names up. Both calls then
    // return −1, the result for a name that was not found, and do not throw.
    TZelMorph orphan;
    EXPECT_EQ(orphan.AddFunctionByName("FGlobal"), -1);
    EXPECT_EQ(orphan.AddChild("M"), -1);
}

}  // namespace
}  // namespace zel
