#pragma once
// The transport half of the online client: one exchange with the score server at a time, run on a
// worker thread so that the frame loop goes on; Busy, Done, Sent and Received may be read from the
// frame loop while it runs. Data belongs to the worker from Connection until Done is seen true (or
// Wait or Terminate returned).
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "core/SFunctions.h"
#include "core/ZelSettings.h"
#include "platform/ZelHttp.h"

namespace zel {

// Where and how the client talks to the server. The defaults come from the settings; tests give
// their own host, short windows and no pause.
struct TOnlineConfig {
    std::string Scheme{settings::OnlineScheme};
    // Empty: every online feature is off.
    std::string Host{settings::OnlineHost};
    std::uint16_t Port = settings::OnlinePort;
    std::string ScorePath{settings::OnlineScorePath};
    std::string NewsPath{settings::OnlineNewsPath};
    std::string UserAgent{settings::OnlineUserAgent};
    std::uint8_t KeyStart = settings::OnlineKeyStart;
    std::int32_t EditionCode = settings::NewsEditionCode;
    // Each attempt: the time to connect, and a total time no longer than what is left of the
    // resend window.
    std::uint32_t ConnectTimeoutMs = 3000;
    std::uint32_t ScoreWindowMs = 15000;
    std::uint32_t NewsWindowMs = 5000;
    // The pause between attempts.
    std::uint32_t ResendPauseMs = 250;
    // A longer answer is refused.
    std::size_t MaxAnswerBytes = 4u << 20;
};

inline constexpr std::string_view kOnlineContentType = "application/x-www-form-urlencoded";

// Every byte XOR a key that starts at KeyStart and grows by one (modulo 256) per byte, written as
// two upper-case hexadecimal digits, high digit first.
std::string ScrambleText(std::string_view Text, std::uint8_t KeyStart);
// The reverse: every pair of hexadecimal digits (either case) gives one byte with the same key
// sequence; a pair holding any other character is passed over, an odd last character ignored.
std::string UnscrambleText(std::string_view Hex, std::uint8_t KeyStart);

class TInternetCore {
public:
    TInternetCore(IHttpTransport& Transport, TOnlineConfig Config = {});
    virtual ~TInternetCore();
    TInternetCore(const TInternetCore&) = delete;
    TInternetCore& operator=(const TInternetCore&) = delete;

    // Builds the request and starts the exchange; returns at once, always False. Nothing is sent
    // when the host is empty or no request was built: the exchange is then done at once with Sent
    // and Received False. An exchange still running is stopped first.
    bool Connection(const TIntegers& Modes, const std::string& Extract, bool AddPlayers, bool ReadAnswer);
    // Stops the exchange within its current attempt and waits for it; Done and Busy := False.
    void Terminate();
    // Waits until the running exchange has ended; nothing when none runs.
    void Wait();

    // Builds the request into Data; False when there is nothing to send. Here Data stays as it is.
    virtual bool FormXMLTabl(const TIntegers& Modes, const std::string& Extract);
    // Takes the answer that is now in Data; nothing here.
    virtual void DecodeXMLData() {}

    void EncodeData() { Data = ScrambleText(Data, config_.KeyStart); }
    void DecodeData() { Data = UnscrambleText(Data, config_.KeyStart); }

    const TOnlineConfig& Config() const { return config_; }

    std::atomic<bool> Done{false};
    std::atomic<bool> Busy{false};
    std::string Data;
    // The server answered with a 2xx status.
    std::atomic<bool> Sent{false};
    // A 2xx answer was read to its end, or none was wanted and the request was sent.
    std::atomic<bool> Received{false};
    std::int32_t PlayerPlace = 0;
    bool ReadResponse = false;
    bool IncludePlayers = false;
    bool NewsMode = false;

protected:
    // True when the last exchange brought an answer to take.
    bool AnswerArrived() const { return ReadResponse && Received.load(); }

private:
    // The exchange, on the worker thread. It never logs: a failure line waits for the caller's
    // thread (Wait, Terminate).
    void ConnectionThread(bool News, bool Read);
    // Waits Ms, or less when Terminate asks the exchange to stop.
    void Pause(std::uint32_t Ms);
    // Asks a running exchange to stop and waits for it.
    void StopWorker();
    std::string Url(bool News) const;

    IHttpTransport& transport_;
    TOnlineConfig config_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
    std::string failureLine_;
};

}  // namespace zel
