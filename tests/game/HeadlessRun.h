#pragma once
// Test support: one run of an installation's headless runner: its exit status, the lines it printed
// and the log it left in its per-user folder, with look-ups of the printed lines.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/ZelNumbers.h"
#include "platform/ZelFiles.h"
#include "tests/core/RunProgram.h"

namespace zel::testing {

struct THeadlessRun {
    int Status = -1;
    std::vector<std::string> Lines;
    std::string Log;

    // The first line that starts with Head, or an empty text.
    std::string Line(const std::string& Head) const {
        const auto line = std::find_if(Lines.begin(), Lines.end(),
                                       [&](const std::string& L) { return L.rfind(Head, 0) == 0; });
        return line == Lines.end() ? std::string() : *line;
    }
    // Whole is one of the lines.
    bool Has(const std::string& Whole) const {
        return std::find(Lines.begin(), Lines.end(), Whole) != Lines.end();
    }
    // What follows "Name " on the first line that starts so, or "<no line Name>".
    std::string Value(const std::string& Name) const {
        const std::string line = Line(Name + " ");
        return line.empty() ? "<no line " + Name + ">" : line.substr(Name.size() + 1);
    }
    // Value as a number, -1 when it is none.
    std::int64_t Number(const std::string& Name) const { return ParseInt64(Value(Name)).value_or(-1); }
    // The lines that start with Head, in order.
    std::vector<std::string> Starting(const std::string& Head) const {
        std::vector<std::string> found;
        for (const std::string& line : Lines)
            if (line.rfind(Head, 0) == 0) found.push_back(line);
        return found;
    }
    // The dumped lines, in order: all but the topics' "dump ..." headers and the "RESULT ..." line.
    std::vector<std::string> Dumped() const {
        std::vector<std::string> found;
        for (const std::string& line : Lines)
            if (line.rfind("dump ", 0) != 0 && line.rfind("RESULT ", 0) != 0) found.push_back(line);
        return found;
    }
    // The last line, the runner's "RESULT ..." line; an empty text when nothing was printed.
    std::string Result() const { return Lines.empty() ? std::string() : Lines.back(); }
};

// Runs the headless runner of the installation Root (its program folder Root/bin) with the per-user
// folder PrefDir and the further arguments Args; its output and errors go to OutPath and ErrPath.
inline THeadlessRun RunInstallation(const std::filesystem::path& Root, const std::string& PrefDir,
                                    const std::vector<std::string>& Args, const std::string& OutPath,
                                    const std::string& ErrPath) {
    std::vector<std::string> args{"--program-dir", (Root / "bin").string(), "--pref-dir", PrefDir};
    args.insert(args.end(), Args.begin(), Args.end());
    THeadlessRun run;
    run.Status = RunProgram((Root / "bin" / "quenlow-headless").string(), args, OutPath, ErrPath);
    std::istringstream out(FileExists(OutPath) ? ReadWholeFileText(OutPath) : std::string());
    for (std::string line; std::getline(out, line);) run.Lines.push_back(line);
    const std::string log = PrefDir + "/Quenlow.log";
    run.Log = FileExists(log) ? ReadWholeFileText(log) : std::string();
    return run;
}

}  // namespace zel::testing
