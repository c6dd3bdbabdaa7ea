/*
 * Checks the registry of loaded effects: reading them from an archive or loose files, preparing
 * the pictures they name, substituting keyed resources, and restarting an entry. The engine keeps
 * two parallel vectors, Effects with the entries that are played and EffectCopies with a pristine
 * copy at the same index, and a restart makes the entry anew from that copy. Loading comes first,
 * since picture preparation and restarts look an effect up by its registered name. Most checks
 * compare complete log lines, so the wording, order and number of messages are part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/ZelEffectRegistry.h"
#include "render/ZelPiecewiseFunc.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/render/EffectEngineFixture.h"

namespace zel {
namespace {

using testing::Bytes;
using testing::FlatPng;
using testing::OneParticleSystem;
using testing::PathEffect;
using testing::TArchiveEntry;
using testing::TRGB;
using Lines = std::vector<std::string>;

// Kind takes the whole log and then filters it, so lines with other labels are gone after the call
// as well. A test that needs two kinds from the same step has to use Take() itself.
class EffectRegistryTest : public testing::EffectEngineTest {
protected:
    // Only the lines of one kind ("ERROR !!! " or "Warning! ") since the last Take, without the label.
    std::vector<std::string> Kind(std::string_view Label) { return testing::LinesOfKind(Take(), Label); }
};

const std::string kGood = PathEffect(OneParticleSystem("S", "a.png"));
// The reader stops at the missing <Functions> section.
const std::string kNoFunctions = R"(<ParticleEffect Name="Bad"><Morphs/></ParticleEffect>)";
// The reader stops at a system without a name.
const std::string kNamelessSystem = PathEffect(R"(<ParticleSystem Template="T"/>)", R"(Name="Worse")");

TEST_F(EffectRegistryTest, LoadsFromTheArchiveDroppingBadFilesAndDuplicates) {
    TFileFolder& folder =
        Archive({{"efA.xml", Bytes(kGood)},
                 {"efBad.xml", Bytes(kNoFunctions)},
                 {"efB.xml", Bytes(PathEffect(OneParticleSystem("S", "b.png"), R"(Name="B")"))}});
    // A list with nothing but blanks and a line break loads nothing and logs nothing.
    engine_->LoadEffectsFromFileFolder(" \r\n", folder);
    EXPECT_TRUE(Take().empty());

    // The names are separated by line breaks and handled in order. The list holds a good file, an
    // unreadable one, a missing one, another good one and a repeat, so it also shows that a
    // failure does not stop the names after it.
    engine_->LoadEffectsFromFileFolder("efA.xml\r\nefBad.xml\r\nefMissing.xml\r\nefB.xml\r\nefA.xml\r\n",
                                       folder);
    const std::string name = "TZelSurfaceEngine.LoadEffectFromFileFolder(";
    EXPECT_EQ(Take(),
              (Lines{
                  " " + name + "efA.xml,efA.xml,..) - Done",
                  "ERROR !!! " + name + "efBad.xml,efBad.xml) - Error loading file!",
                  "ERROR !!! [TZelParticleEffect.AnalyzeXML]: Effect \"Bad\" XML description has no "
                  "<Functions> tag",
                  "ERROR !!! " + name + "efMissing.xml,efMissing.xml) - File do not exists in folder!",
                  " " + name + "efB.xml,efB.xml,..) - Done",
                  "ERROR !!! " + name + "efA.xml,efA.xml) - Effect with such name already exists!",
              }));

    // Five names leave two entries. Failed names leave no gap, so efB.xml has index 1 in both
    // vectors.
    ASSERT_EQ(engine_->Effects.size(), 2u);
    ASSERT_EQ(engine_->EffectCopies.size(), 2u);
    const char* entries[] = {"efA.xml", "efB.xml"};
    for (std::size_t i = 0; i < 2; ++i) {
        const TZelParticleEffect& effect = *engine_->Effects[i];
        // Registered under the entry's name, not the Name inside the file.
        EXPECT_EQ(effect.EffectName, entries[i]);
        EXPECT_EQ(effect.SourceName, entries[i]);
        // Each entry points to the pristine copy at its own index; the two vectors must keep the
        // same order.
        EXPECT_EQ(effect.Template, engine_->EffectCopies[i].get());
        EXPECT_EQ(engine_->EffectCopies[i]->SourceName, entries[i]);
        EXPECT_EQ(engine_->GetEffectIndex(entries[i]), static_cast<int>(i));
    }
    // The Name written in the file is still kept, apart from the name the effect is registered
    // under.
    EXPECT_EQ(engine_->Effects[1]->Name, "B");
    // Loading only reads the description. Particles appear once a restart has initialised the
    // entry.
    EXPECT_EQ(engine_->Effects[0]->GetSystem(0)->GetParticleCount(), 0);  // not initialised
    EXPECT_EQ(engine_->EffectCopies[0]->GetSystemCount(), 1);
    // Effect names are compared with case.
    EXPECT_EQ(engine_->GetEffectIndex("efa.xml"), -1);
}

TEST_F(EffectRegistryTest, LoadsFromLooseFilesDroppingBadFilesAndDuplicates) {
    Put("efA.xml", Bytes(kGood));
    Put("efWorse.xml", Bytes(kNamelessSystem));
    const std::string dir = Dir().string();
    // The last name has no line break after it and is still read, as the duplicate error for the
    // second efA.xml shows.
    engine_->LoadEffectsFromFiles("efA.xml\r\nefWorse.xml\r\nefNone.xml\r\nefA.xml", dir);
    const std::string name = "TZelSurfaceEngine.LoadEffectFromFile(";
    // For loose files the log shows the name and then the folder and name joined by a backslash,
    // where the archive loader shows the entry name twice.
    const auto file = [&](const std::string& n) { return n + "," + dir + "\\" + n + ")"; };
    EXPECT_EQ(Take(), (Lines{
                          " " + name + file("efA.xml") + " - Done",
                          "ERROR !!! " + name + file("efWorse.xml") + " - Error loading file!",
                          "ERROR !!! <ParticleSystem> tag has no \"Name\" attribute",
                          "ERROR !!! " + name + file("efNone.xml") + " - File does not exists!",
                          "ERROR !!! " + name + file("efA.xml") + " - Effect with such name already exists!",
                      }));
    ASSERT_EQ(engine_->Effects.size(), 1u);
    // The source name is the full path here, whereas an entry from an archive has its bare entry
    // name.
    EXPECT_EQ(engine_->Effects[0]->SourceName, dir + "\\efA.xml");
    EXPECT_EQ(engine_->EffectCopies[0]->SourceName, dir + "\\efA.xml");
}

TEST_F(EffectRegistryTest, ArchivePicturesArePreparedForTheShaderAndTheBump) {
    const TRGB light{200, 100, 50};
    // q.png carries an alpha plane of its own for the bump buffer.
    std::vector<std::uint16_t> rgba;
    // Twelve pixels of one colour for a 4 by 3 picture. The alpha runs from 0 to 11 * 20 = 220, a
    // different value for each pixel, so a lost or shifted alpha plane would show.
    for (int i = 0; i < 12; ++i)
        rgba.insert(rgba.end(), {light[0], light[1], light[2], static_cast<std::uint8_t>(i * 20)});
    // The order matters: the bump system distorts the system before it, so Light with q.png has to
    // stand directly ahead of Bump with r.png. The missing picture comes first to show that the
    // rest still load.
    const std::string systems =
        OneParticleSystem("Missing", "none.png") + OneParticleSystem("Plain", "%Picture;a.png") +
        OneParticleSystem("Shade", "s.png", 2) + OneParticleSystem("Light", "q.png", 4) +
        OneParticleSystem("Bump", "r.png", 5);
    TFileFolder& folder =
        Archive({{"efPics.xml", Bytes(PathEffect(systems))},
                 {"efBumpFirst.xml", Bytes(PathEffect(OneParticleSystem("B", "r2.png", 5)))},
                 {"a.png", FlatPng(2, 2, {1, 2, 3})},
                 {"s.png", FlatPng(3, 3, {9, 9, 9})},
                 {"q.png", testing::WritePng(testing::PngLayout(4, 3, 6, 8, rgba))},
                 {"r.png", FlatPng(2, 2, {0, 128, 255})},
                 {"r2.png", FlatPng(2, 2, {0, 128, 255})}});
    engine_->LoadEffectsFromFileFolder("efPics.xml\r\nefBumpFirst.xml", folder);
    // A work surface left from an earlier preparation is made anew.
    engine_->CreateSurface("r.png_Buffer", 1, 1, "", 0, false, 0);
    Take();

    engine_->CreateSurfacesForEffectFromFileFolder("efPics.xml", folder);
    // This one warning also shows that the remaining pictures were found in the archive.
    EXPECT_EQ(Kind("Warning! "),
              Lines{"TZelSurfaceEngine.CreateSurfaceFromFileFolder(none.png,none.png,..) - File "
                    "does not exists in folder! EffName=efPics.xml"});
    // A keyed picture is loaded under its default name; the entry keeps its keyed resource.
    EXPECT_GE(engine_->GetSurfaceIndex("a.png"), 0);
    EXPECT_EQ(engine_->GetSurfaceIndex("%Picture;a.png"), -1);
    EXPECT_EQ(ResourceOf(*engine_->Effects[0], 1), "%Picture;a.png");
    EXPECT_TRUE(Get("s.png").Shader.has_value());
    EXPECT_FALSE(Get("a.png").Shader.has_value());

    // The bump's work surfaces: the normal map of r.png, and copies of the previous system's q.png.
    engine_->CreateSurfaceAsCopy("normals", "r.png");
    engine_->ConvertSurfaceToNormalMap("normals");
    EXPECT_EQ(Get("r.png_").Pixels, Get("normals").Pixels);
    const TZelSurface& q = Get("q.png");
    // The work surfaces take the 4 by 3 size of q.png, not the 2 by 2 size of r.png or the 1 by 1
    // of the old buffer.
    for (const char* name : {"r.png_BumpTMP", "r.png_BumpCopyTMP", "r.png_Buffer"}) {
        EXPECT_EQ(Get(name).Width, 4) << name;
        EXPECT_EQ(Get(name).Height, 3) << name;
    }
    const TZelSurface& lightMap = Get("r.png_BumpTMP");
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The normal map covers the upper left 2 by 2 corner of a copy of q.png. Pixel (1,1)
            // therefore comes from the map, while (2,1) and (1,2) still show q.png.
            const TRGB expected = x < 2 && y < 2 ? PixelAt(Get("normals"), x, y) : PixelAt(q, x, y);
            EXPECT_EQ(PixelAt(lightMap, x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(Get("r.png_BumpCopyTMP").Pixels, lightMap.Pixels);
    // The buffer is the plain copy of q.png with no normal map on it, and it carries the alpha
    // plane too.
    EXPECT_EQ(Get("r.png_Buffer").Pixels, q.Pixels);
    ASSERT_TRUE(Get("r.png_Buffer").Alpha.has_value());
    EXPECT_EQ(*Get("r.png_Buffer").Alpha, *q.Alpha);

    // Pictures already there are passed over.
    engine_->CreateSurfacesForEffectFromFileFolder("efPics.xml", folder);
    // none.png is reported again because it never became a surface, so it is looked for at each
    // preparation.
    EXPECT_EQ(Kind("Warning! "),
              Lines{"TZelSurfaceEngine.CreateSurfaceFromFileFolder(none.png,none.png,..) - File "
                    "does not exists in folder! EffName=efPics.xml"});

    // A bump system with no system before it has nothing to distort: its picture loads unprepared.
    engine_->CreateSurfacesForEffectFromFileFolder("efBumpFirst.xml", folder);
    EXPECT_EQ(Kind("Warning! "),
              Lines{"TZelSurfaceEngine.CreateSurfacesForEffectFromFileFolder(efBumpFirst.xml,...) "
                    "- Bump system B has no system before it!"});
    EXPECT_GE(engine_->GetSurfaceIndex("r2.png"), 0);
    EXPECT_EQ(engine_->GetSurfaceIndex("r2.png_"), -1);

    engine_->CreateSurfacesForEffectFromFileFolder("efNone.xml", folder);
    EXPECT_EQ(Kind("Warning! "),
              Lines{"TZelSurfaceEngine.CreateSurfacesForEffectFromFileFolder(efNone.xml,...) - "
                    "Effect does not exists!"});
}

TEST_F(EffectRegistryTest, LoosePicturesOfAllEffectsLoadWhatTheFolderHas) {
    // Between them the two effects cover a keyed name, missing files, a name without an extension,
    // an upper-case extension, an extension that is not loaded and a picture used twice.
    Register("efOne.xml",
             PathEffect(OneParticleSystem("Keyed", "%Picture;a.png") + OneParticleSystem("M", "m1.png") +
                        OneParticleSystem("NoDot", "Picture")));
    Register("efTwo.xml",
             PathEffect(OneParticleSystem("J", "c.JPG") + OneParticleSystem("M", "m2.png") +
                        OneParticleSystem("Other", "x.bmp") + OneParticleSystem("Again", "a.png")));
    Put("a.png", FlatPng(2, 2, {1, 2, 3}));
    Put("c.JPG", testing::WriteJpeg(2, 2, 3, std::vector<std::uint8_t>(12, 128)));
    // The file exists and holds valid PNG data, so when no surface appears for it the reason is
    // its name and not its content.
    Put("x.bmp", FlatPng(2, 2, {1, 2, 3}));
    const std::string dir = Dir().string();

    // The folder is passed without a trailing backslash, and the messages show it with one added.
    // The call for a single effect further down gets the backslash from its caller.
    engine_->CreateSurfacesForAllEffects(dir);
    const auto missing = [&](const std::string& effect, const std::string& picture) {
        return "TZelSurfaceEngine.CreateSurfacesForEffectFromFiles(" + effect + "," + dir + "\\) - File \"" +
               dir + "\\" + picture + "\" does not exists!";
    };
    // The list is exact, so "Picture" and "x.bmp" are passed over without an error line, and a
    // missing picture in efOne.xml does not keep efTwo.xml from being prepared.
    EXPECT_EQ(Kind("ERROR !!! "), (Lines{missing("efOne.xml", "m1.png"), missing("efTwo.xml", "m2.png")}));
    // The keyed picture loads under its default name, once, though two effects use it.
    int records = 0;
    // The comparison counts as 1 or 0, so this is the number of surfaces named a.png.
    for (const auto& s : engine_->Surfaces) records += s->Name == "a.png";
    EXPECT_EQ(records, 1);
    EXPECT_GE(engine_->GetSurfaceIndex("c.JPG"), 0);
    EXPECT_EQ(engine_->GetSurfaceIndex("x.bmp"), -1);
    EXPECT_EQ(engine_->GetSurfaceIndex("Picture"), -1);

    engine_->CreateSurfacesForEffectFromFiles("efNone.xml", dir + "\\");
    EXPECT_EQ(Kind("Warning! "), Lines{"TZelSurfaceEngine.CreateSurfacesForEffectFromFiles(efNone.xml," +
                                       dir + "\\) - Effect does not exists!"});
}

// Tests two free functions on plain strings, so it needs no engine and no fixture.
TEST(EffectResource, KeyedNamesAndSubstitution) {
    struct Case {
        const char* Template;
        const char* Key;
        const char* Resource;
        const char* Expected;  // "" keeps the system's resource
    };
    const std::string longName(40, 'n');
    // There are three outcomes. If the key is exactly what stands between "%" and ";", the new
    // resource is used, without a key of its own. If the key merely occurs somewhere in the
    // template, the template's own name without its key is used. If it does not occur, the result
    // is empty.
    const Case cases[] = {
        {"%Picture;a.png", "Picture", "b.png", "b.png"},
        {"%Picture;a.png", "Picture", "%Picture;WTitle_Surface", "WTitle_Surface"},
        // A key that is only part of the template's key sets the default picture back.
        {"%Picture1;a.png", "Picture", "b.png", "a.png"},
        {"%Picture1;a.png", "Picture1", "b.png", "b.png"},
        // Keys are compared with case; an empty key occurs nowhere.
        {"%Picture;a.png", "picture", "b.png", ""},
        {"%Picture;a.png", "", "b.png", ""},
        {"b.png", "Picture", "c.png", ""},
        // Without a ";" the whole template resource is the result.
        {"Picture.png", "Picture", "c.png", "Picture.png"},
        // The key must stand between the "%" and the ";".
        {"%;Picture", "Picture", "c.png", "Picture"},
        {"%Picture;", "Picture", "c.png", "c.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveEffectResource(c.Template, c.Key, c.Resource), c.Expected)
            << c.Template << " " << c.Key << " " << c.Resource;
    // Results are cut to 32 characters.
    EXPECT_EQ(ResolveEffectResource("%Picture;a.png", "Picture", longName), std::string(32, 'n'));

    // Only the part from "%" to the next ";" is removed. "%Picture" has no ";" and stays whole,
    // and in "x;%K;a" the ";" before the "%" is kept.
    const std::pair<const char*, const char*> strips[] = {
        {"%Picture;a.png", "a.png"}, {"a.png", "a.png"}, {"%Picture", "%Picture"}, {"x;%K;a", "x;a"}};
    for (const auto& [keyed, plain] : strips) EXPECT_EQ(StripResourceKey(keyed), plain) << keyed;
}

TEST_F(EffectRegistryTest, RestartStartsAfreshFromThePristineCopy) {
    Register("efA.xml",
             PathEffect(OneParticleSystem("S", "%Picture;a.png") + OneParticleSystem("P", "b.png")));
    TZelParticleEffect& pristine = Pristine("efA.xml");
    // The pristine copy supplies the keyed name while the entry receives the result. System 1 has
    // no key and keeps b.png.
    engine_->ApplyEffectResource(engine_->Effects[0].get(), &pristine, "Picture", "c.png");
    EXPECT_EQ(ResourceOf(*engine_->Effects[0], 0), "c.png");
    EXPECT_EQ(ResourceOf(*engine_->Effects[0], 1), "b.png");

    engine_->ReStartEffect("efA.xml", 300);
    // The restart replaces the entry in its place and does not add a second one.
    ASSERT_EQ(engine_->Effects.size(), 1u);
    const TZelParticleEffect& fresh = *engine_->Effects[0];
    // The restart brings the keyed name back and drops c.png, so a caller that wants another
    // picture has to substitute it again after each restart.
    EXPECT_EQ(ResourceOf(fresh, 0), "%Picture;a.png");
    EXPECT_EQ(fresh.StartTime, 300u);
    EXPECT_EQ(fresh.CurrentTime, 300u);
    EXPECT_EQ(fresh.Template, &pristine);
    EXPECT_EQ(fresh.EffectName, "efA.xml");
    EXPECT_EQ(fresh.SourceName, PathOf("efA.xml"));
    // Initialised: the initial particle stands at the start of its path.
    ASSERT_EQ(fresh.GetSystem(0)->GetParticleCount(), 1);
    testing_fx::ExpectVector(FirstPosition(fresh), TVector{0, 0, 0});
    EXPECT_TRUE(Take().empty());

    // 800 is 500 ms after the start at 300, which is half of the 1000 ms path from (0,0) to
    // (100,0).
    engine_->UpdateEffect("efA.xml", 800);
    testing_fx::ExpectVector(FirstPosition(*engine_->Effects[0]), TVector{50, 0, 0});

    engine_->ReStartEffect("efNone.xml", 0);
    engine_->UpdateEffect("efNone.xml", 0);
    engine_->DrawEffect("efNone.xml", "T", 0, 0);
    // The effect exists this time, so the missing surface T is what gets reported.
    engine_->DrawEffect("efA.xml", "T", 0, 0);
    EXPECT_EQ(Take(),
              (Lines{"Warning! TZelSurfaceEngine.ReStartEffect(efNone.xml,..) - Effect does not exists!",
                     "Warning! TZelSurfaceEngine.UpdateEffect(efNone.xml,..) - Effect does not exists!",
                     "Warning! TZelSurfaceEngine.DrawEffect(efNone.xml,T) - Effect does not exists!",
                     "Warning! TZelSurfaceEngine.DrawEffect(efA.xml,T) - Surface does not exists!"}));
}

// A form's opening plays a fresh copy of the pristine entry: re-scripting that entry's path flies
// every later opening along the new path (the choice windows fly out of their station so).
TEST_F(EffectRegistryTest, ARescriptedPristinePathFliesTheNextRestart) {
    Register("efA.xml", PathEffect(OneParticleSystem("S", "%Picture;a.png")));
    auto* path = dynamic_cast<TZelPiecewiseFunc*>(
        Pristine("efA.xml").GetFunction(Pristine("efA.xml").IndexOfFunction("FPath")));
    ASSERT_NE(path, nullptr);
    path->Reset();
    // The quoted number is the length of the segment in seconds: 0.3 means 300 ms from (-150,40)
    // to (0,0), after which the position stays at (0,0).
    path->SetScript(" Path  (-150,40) -- \"0.3\" (0,0); Ending Stop (0,0);");
    engine_->ReStartEffect("efA.xml", 1000);
    testing_fx::ExpectVector(FirstPosition(*engine_->Effects[0]), TVector{-150, 40, 0});
    // 150 ms after the start is half of the 300 ms segment, so the particle is midway at (-75,20).
    engine_->UpdateEffect("efA.xml", 1150);
    testing_fx::ExpectVector(FirstPosition(*engine_->Effects[0]), TVector{-75, 20, 0});
    // 400 ms after the start lies beyond the segment, and the particle rests at the end point.
    engine_->UpdateEffect("efA.xml", 1400);
    testing_fx::ExpectVector(FirstPosition(*engine_->Effects[0]), TVector{0, 0, 0});
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace zel
