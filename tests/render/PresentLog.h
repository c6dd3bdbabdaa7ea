#pragma once
// The shared captured log, read by message kind.
#include <string>
#include <vector>

#include "tests/core/CapturedLog.h"

namespace zel {

class PresentLog {
public:
    std::vector<std::string> Errors() const { return Kind("ERROR !!! "); }
    std::vector<std::string> Warnings() const { return Kind("Warning! "); }
    // Messages without a label: plain messages and hints.
    std::vector<std::string> Hints() const { return Kind(" "); }

private:
    std::vector<std::string> Kind(const std::string& label) const {
        std::vector<std::string> out;
        for (const std::string& line : log_.Lines()) {
            if (line.rfind(label, 0) == 0) out.push_back(line.substr(label.size()));
        }
        return out;
    }

    testing::CapturedLog log_;
};

}  // namespace zel
