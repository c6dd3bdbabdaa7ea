#pragma once
// Test support: a global log engine writing every kind of message into a log file in a fresh
// temporary folder, and the written messages read back as "E:text", "W:text" or "H:text".
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ZelLogEngine.h"
#include "platform/ZelClock.h"
#include "platform/ZelSystem.h"

namespace zel::testing {

// A processor that reports the features in the given leaf-1 feature word.
inline SystemFacts FactsWithFeatures(std::uint32_t features) {
    SystemFacts f;
    f.Cpu.Available = true;
    f.Cpu.Vendor = "GenuineIntel";
    f.Cpu.MaxLeaf = 1;
    f.Cpu.Signature = 0x6F6;
    f.Cpu.Features = features;
    f.OSText = "Linux";
    return f;
}

class TLogCapture {
public:
    explicit TLogCapture(const SystemFacts& facts = FactsWithFeatures(0)) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("quenlow_render_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        CreateGlobalLogEngine(facts, clock_, dir_.string()).MainLog->DetalizationMode = 3;
    }
    ~TLogCapture() {
        DestroyGlobalLogEngine();
        std::filesystem::remove_all(dir_);
    }
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;

    // A folder for the test's own files.
    const std::filesystem::path& Dir() const { return dir_; }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // The messages written so far, without the header; a folded repetition is not shown until the
    // next different message arrives.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        std::ifstream in(dir_ / "Log.txt", std::ios::binary);
        std::string line;
        bool body = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!body) {
                body = line == std::string(80, '-');
                continue;
            }
            // "(hh:nn:ss:zzz) " then the kind's label.
            const std::string rest = line.size() > 15 ? line.substr(15) : std::string();
            if (rest.starts_with(".ERROR !!! "))
                out.push_back("E:" + rest.substr(11));
            else if (rest.starts_with(".Warning! "))
                out.push_back("W:" + rest.substr(10));
            else if (rest.starts_with(" "))
                out.push_back("H:" + rest.substr(1));
            else
                out.push_back("?:" + rest);
        }
        return out;
    }

    // Lines() since the previous call of Take().
    std::vector<std::string> Take() {
        std::vector<std::string> all = Lines();
        std::vector<std::string> fresh(
            all.begin() + static_cast<std::ptrdiff_t>(std::min(taken_, all.size())), all.end());
        taken_ = all.size();
        return fresh;
    }

private:
    FakeClock clock_;
    std::filesystem::path dir_;
    std::size_t taken_ = 0;
};

}  // namespace zel::testing
