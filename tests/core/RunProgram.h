#pragma once
// Runs one of our programs from a test, with its arguments passed as they are (no shell).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace zel::testing {

// The program and its arguments as posix_spawn and execv take them: null-ended pointers into
// Words, which keeps the texts and must outlive them.
inline std::vector<char*> ArgumentPointers(std::vector<std::string>& Words, const std::string& Program,
                                           const std::vector<std::string>& Args) {
    Words = {Program};
    Words.insert(Words.end(), Args.begin(), Args.end());
    std::vector<char*> pointers;
    for (std::string& word : Words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The path of an executable program of that name in one of PATH's folders; empty when none.
inline std::string FindProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t pos = 0; pos <= dirs.size();) {
        std::size_t end = dirs.find(':', pos);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(pos, end - pos) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        pos = end + 1;
    }
    return "";
}

// Waits for the program; standard output and error go to the named files when given. The exit
// status, or -1 when the program could not be started or did not exit normally.
inline int RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& outPath = {}, const std::string& errPath = {}) {
    std::vector<std::string> words;
    std::vector<char*> argv = ArgumentPointers(words, program, args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outPath.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!errPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Runs the program with every file it writes limited to maxFileBytes (RLIMIT_FSIZE), its output
// discarded: a write past the limit kills it with SIGXFSZ, part way through, as a crash would. The
// exit status, 128 + the number of the signal that ended it, or -1 when it could not be started.
inline int RunProgramWithFileLimit(const std::string& program, const std::vector<std::string>& args,
                                   std::uint64_t maxFileBytes) {
    std::vector<std::string> words;
    std::vector<char*> argv = ArgumentPointers(words, program, args);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const rlimit size{maxFileBytes, maxFileBytes};
        const rlimit noCore{0, 0};
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0 ||
            ::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &size) != 0)
            ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zel::testing
