#pragma once
// The one set-up of the online client tests: a captured log, a shell with its options ("Version" 3,
// "Copy_n" 42) and player profiles ("Anna" 7, "Bo" 12), the current player Anna, a program folder,
// and the clock the client reads, restored afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ZelOnlineScore.h"
#include "platform/ZelClock.h"
#include "platform/ZelHttpFake.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/FakeGameServices.h"
#include "tests/core/FakeShellServices.h"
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
        client_.reset();
        SetClock(nullptr);
    }

    // The worker's clock: a fake one that each request moves on by StepMs.
    void UseFakeClock(std::uint32_t StepMs) {
        SetClock(&Clock);
        Http.OnPost = [this, StepMs](const THttpRequest&) { Clock.Advance(StepMs); };
    }

    TOnlineScoreEx& Client(IHttpTransport& Transport) {
        client_ = std::make_unique<TOnlineScoreEx>(Transport, Shell, Game, Config);
        return *client_;
    }
    TOnlineScoreEx& Client() { return Client(Http); }
    // One exchange that reads its answer, in the order the game shell uses: start, wait for the end,
    // Terminate, take the answer.
    static TOnlineScoreEx& Exchange(TOnlineScoreEx& Client, const TIntegers& Modes,
                                    const std::string& Extract) {
        Client.Connection(Modes, Extract, false, true);
        Client.Wait();
        EXPECT_TRUE(Client.Done);
        Client.Terminate();
        EXPECT_FALSE(Client.Done);
        EXPECT_FALSE(Client.Busy);
        Client.DecodeXMLData();
        return Client;
    }
    // The client the last Client call made.
    TOnlineScoreEx& Last() { return *client_; }

    CapturedLog Log;
    TempFolder Folder;
    TFakeClock Clock;
    TFakeShellServices Shell;
    TFakeGameServices Game;
    TFakeHttpTransport Http;
    TOnlineConfig Config;

private:
    std::unique_ptr<TOnlineScoreEx> client_;
};

}  // namespace zel::testing
