#pragma once
// The one set-up of the online client tests: a captured log, a shell with its options ("Version" 3,
// "Copy_n" 42) and player profiles ("Anna" 7, "Bo" 12), the current player Anna, a program folder,
// and the process-wide state the client reads (the clock, the proxy variables), restored afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ZelOnlineScore.h"
#include "platform/ZelClock.h"
#include "platform/ZelHttpFake.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"

namespace zel::testing {

class OnlineFixture : public ::testing::Test {
protected:
    OnlineFixture() {
        TZelPropertyHolder& options = Shell.OptionsHolder();
        options.AddProperty("Version", ptInteger, "3");
        options.AddProperty("Copy_n", ptInteger, "42");
        options.SetDefault();
        options.AddState("Options");
        TZelPropertyHolder& players = Shell.PlayerHolder();
        players.AddProperty("Player_id", ptInteger, "0");
        players.SetDefault();
        for (const auto& [name, id] : std::vector<std::pair<std::string, int>>{{"Anna", 7}, {"Bo", 12}}) {
            players.AddState(name);
            players.SelectStateByName(name);
            players.SetInteger("Player_id", id, -1);
            players.SaveCurrentState();
        }
        Shell.ProgramFolder = Folder.Dir().string();
        Game.Player = {"Anna", "Anna", "", 7};
        Config.Host = "scores.invalid";
        Config.Port = 8080;
        Config.ResendPauseMs = 0;
    }

    ~OnlineFixture() override {
        SetClock(nullptr);
        for (auto& [name, value] : savedEnvironment_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    // The worker's clock: a fake one that each request moves on by StepMs.
    void UseFakeClock(std::uint32_t StepMs) {
        SetClock(&Clock);
        Http.OnPost = [this, StepMs](const THttpRequest&) { Clock.Advance(StepMs); };
    }

    // libcurl takes the proxy from the environment: loopback requests must never go through one.
    void KeepLoopbackOffProxies() {
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            const char* old = std::getenv(name);
            savedEnvironment_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, "127.0.0.1", 1);
        }
    }

    TOnlineScoreEx& Client(IHttpTransport& Transport) {
        client_ = std::make_unique<TOnlineScoreEx>(Transport, Shell, Game, Config);
        return *client_;
    }
    TOnlineScoreEx& Client() { return Client(Http); }
    // The client the last Client call made.
    TOnlineScoreEx& Last() { return *client_; }

    CapturedLog Log;
    TempFolder Folder;
    FakeClock Clock;
    TFakeShellServices Shell;
    TFakeGameServices Game;
    TFakeHttpTransport Http;
    TOnlineConfig Config;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
    std::unique_ptr<TOnlineScoreEx> client_;
};

}  // namespace zel::testing
