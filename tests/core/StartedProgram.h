#pragma once
// One of our programs started from a test without waiting for it: its standard output comes back
// line by line through a pipe, so that a test can wait until the program has reached a point it
// prints, and end it afterwards.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/core/RunProgram.h"

namespace zel::testing {

class TStartedProgram {
public:
    // Starts the program with its arguments passed as they are (no shell); its standard error is
    // discarded.
    TStartedProgram(const std::string& Program, const std::vector<std::string>& Args) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        std::vector<std::string> words;
        std::vector<char*> argv = ArgumentPointers(words, Program, Args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        if (spawned != 0) {
            ::close(pipeEnds[0]);
            return;
        }
        pid_ = pid;
        out_ = pipeEnds[0];
    }
    ~TStartedProgram() {
        Kill();
        if (out_ >= 0) ::close(out_);
    }
    TStartedProgram(const TStartedProgram&) = delete;
    TStartedProgram& operator=(const TStartedProgram&) = delete;

    bool Started() const { return pid_ > 0; }

    // The next line the program prints, without its line end; false once its output has ended
    // (it exited or closed it) before a whole line came.
    bool ReadLine(std::string& Line) {
        Line.clear();
        for (char c; out_ >= 0;) {
            const ssize_t got = ::read(out_, &c, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            if (c == '\n') return true;
            Line += c;
        }
        return false;
    }

    // Ends the program at once (when it still runs) and waits for it.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

}  // namespace zel::testing
