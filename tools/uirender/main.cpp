// uirender: renders the game's interface from its data files, for checks and for trying widgets.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/uirender/UiRender.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    zel::uirender::TOptions options;
    std::string error;
    if (!zel::uirender::ParseOptions(args, options, error)) {
        std::fprintf(stderr, "uirender: %s\n%s", error.c_str(), zel::uirender::kUsage);
        return 2;
    }
    return zel::uirender::Run(options);
}
