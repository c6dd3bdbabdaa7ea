// quenlow-headless: runs the game without a screen, driven by a timed script, for end-to-end checks.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/headless/HeadlessRun.h"

// Returns 2 for a bad command line, with the usage on standard error. Asking for help is no
// failure: the usage goes to standard output and the status is 0.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    zel::headless::TOptions options;
    std::string error;
    if (!zel::headless::ParseOptions(args, options, error)) {
        std::fprintf(stderr, "quenlow-headless: %s\n%s", error.c_str(), zel::headless::Usage().c_str());
        return 2;
    }
    if (options.Help) {
        std::fputs(zel::headless::Usage().c_str(), stdout);
        return 0;
    }
    // Each line is flushed at once, so that results keep their order among the trace lines on the
    // same stream. The program's name is put before errors and left off results.
    const zel::headless::TRunOutput output{[](const std::string& Line) {
                                               std::fprintf(stdout, "%s\n", Line.c_str());
                                               std::fflush(stdout);
                                           },
                                           [](const std::string& Line) {
                                               std::fprintf(stderr, "quenlow-headless: %s\n", Line.c_str());
                                               std::fflush(stderr);
                                           }};
    return zel::headless::RunHeadless(options, output);
}
