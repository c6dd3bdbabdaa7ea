#pragma once
// The global log engine of a test, writing into a folder of its own; the messages are read back
// from the main log file by kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "core/ZelLogEngine.h"
#include "platform/ZelClock.h"
#include "platform/ZelSystem.h"

namespace zel {

class PresentLog {
public:
    PresentLog() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("quenlow_present_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        SystemFacts facts;
        facts.OSText = "Linux";
        CreateGlobalLogEngine(facts, clock_, dir_.string() + "/");
    }
    ~PresentLog() {
        DestroyGlobalLogEngine();
        std::filesystem::remove_all(dir_);
    }
    PresentLog(const PresentLog&) = delete;
    PresentLog& operator=(const PresentLog&) = delete;

    std::vector<std::string> Errors() const { return Kind("ERROR !!! "); }
    std::vector<std::string> Warnings() const { return Kind("Warning! "); }
    // Messages without a label: plain messages and hints.
    std::vector<std::string> Hints() const { return Kind(""); }

private:
    std::vector<std::string> Kind(const std::string& label) const {
        std::vector<std::string> out;
        const std::string path = (dir_ / "Log.txt").string();
        if (!FileExists(path)) return out;
        const std::string text = ReadWholeFileText(path);
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find("\r\n", pos);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(pos, end - pos);
            pos = end + 2;
            const std::size_t close = line.find(") ");
            if (line.empty() || line[0] != '(' || close == std::string::npos) continue;
            std::string body = line.substr(close + 2);
            // The marker before the message: '.', ' ' or a repeat count "*N ".
            if (!body.empty() && body[0] == '*') {
                body = body.substr(std::min(body.size(), body.find(' ') + 1));
            } else if (!body.empty()) {
                body = body.substr(1);
            }
            const bool labelled = body.rfind("ERROR !!! ", 0) == 0 || body.rfind("Warning! ", 0) == 0;
            if (label.empty() ? !labelled : body.rfind(label, 0) == 0)
                out.push_back(body.substr(label.size()));
        }
        return out;
    }

    std::filesystem::path dir_;
    FakeClock clock_{1000000};
};

}  // namespace zel
