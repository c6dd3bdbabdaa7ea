#pragma once
// Test support for the effect registry, the effect lists and the drawing interface: effect files of
// one particle system per picture, written into the test's folder or into an archive, and small
// opaque pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FileFolder.h"
#include "render/ZelFXParticles.h"
#include "tests/render/FXTestSupport.h"
#include "tests/render/PictureTestSupport.h"

namespace zel::testing {

// A path from (0,0) to (100,0) in one second drives the position of every particle.
inline const std::string kPathFunctions =
    R"(<Function Name="FPath" Dim="2" Type="piecewise"><Script>Path (0,0) -- (100,0);</Script></Function>)";
inline const std::string kPathMorphs =
    R"(<Morph Name="MPath" Dim="2"><Functions><Function Name="FPath"/></Functions></Morph>)";
inline const std::string kPathTemplate =
    R"(<Particle Name="T"><Parameter Name="Position" Dim="2" Morph="MPath"/></Particle>)";

// A system of one initial particle of template "T" drawing Resource in Mode.
inline std::string OneParticleSystem(const std::string& Name, const std::string& Resource, int Mode = 0) {
    return R"(<ParticleSystem Name=")" + Name +
           R"(" Template="T"><InitParticles>1</InitParticles><Resource>)" + Resource +
           "</Resource><OutputMode>" + std::to_string(Mode) + "</OutputMode></ParticleSystem>";
}

// An effect file whose particles follow the path, with the given systems and root attributes.
inline std::string PathEffect(const std::string& Systems, const std::string& Attributes = "Name=\"E\"") {
    return EffectText(kPathFunctions, kPathMorphs, kPathTemplate, Systems, Attributes);
}

inline std::vector<std::uint8_t> Bytes(const std::string& Text) { return {Text.begin(), Text.end()}; }

// An opaque w x h PNG of one colour.
inline std::vector<std::uint8_t> FlatPng(int w, int h, TRGB colour) {
    std::vector<std::uint16_t> samples;
    for (int i = 0; i < w * h; ++i) samples.insert(samples.end(), {colour[0], colour[1], colour[2]});
    return WritePng(PngLayout(w, h, 2, 8, samples));
}

class EffectEngineTest : public PictureTest {
protected:
    // An archive of the entries in the test's folder, opened.
    TFileFolder& Archive(const std::vector<TArchiveEntry>& Entries) {
        const std::string path = PathOf("game.zxc");
        WriteArchive(path, Entries);
        folder_ = std::make_unique<TFileFolder>(path);
        Take();
        return *folder_;
    }
    // Registers the effect file Text under Name, read from the test's folder; the log is taken.
    TZelParticleEffect& Register(const std::string& Name, const std::string& Text) {
        Put(Name, Bytes(Text));
        engine_->LoadEffectFromFile(Name, PathOf(Name));
        Take();
        const int index = engine_->GetEffectIndex(Name);
        EXPECT_GE(index, 0) << Name;
        return *engine_->Effects.at(static_cast<std::size_t>(index));
    }
    TZelParticleEffect& Pristine(const std::string& Name) {
        return *engine_->EffectCopies.at(static_cast<std::size_t>(engine_->GetEffectIndex(Name)));
    }
    TZelParticleEffect& Instance(const std::string& EffectName, const std::string& ListName) {
        TZelParticleEffect* instance = engine_->GetEffectFromList(EffectName, ListName);
        EXPECT_NE(instance, nullptr) << EffectName;
        return *instance;
    }
    // The names of a list's instances in list order.
    std::vector<std::string> ListNames(const std::string& ListName) {
        std::vector<std::string> names;
        const int list = engine_->GetEffectListIndex(ListName);
        if (list < 0) return names;
        for (const auto& e : engine_->EffectLists[static_cast<std::size_t>(list)].Effects)
            names.push_back(e->EffectName);
        return names;
    }
    static std::string ResourceOf(const TZelParticleEffect& E, int System) {
        return E.GetSystem(System)->Resource;
    }
    // The position of the first particle of system 0.
    static TVector FirstPosition(const TZelParticleEffect& E) {
        return E.GetSystem(0)->GetParticle(0)->GetPosition();
    }

    std::unique_ptr<TFileFolder> folder_;
};

}  // namespace zel::testing
