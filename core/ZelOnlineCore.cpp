#include "core/ZelOnlineCore.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "platform/ZelClock.h"

namespace zel {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}

}  // namespace

std::string ScrambleText(std::string_view Text, std::uint8_t KeyStart) {
    std::string hex;
    hex.reserve(Text.size() * 2);
    std::uint8_t key = KeyStart;
    for (char c : Text) {
        const auto b = static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ key++);
        hex += kHexDigits[b >> 4];
        hex += kHexDigits[b & 15];
    }
    return hex;
}

std::string UnscrambleText(std::string_view Hex, std::uint8_t KeyStart) {
    std::string text;
    text.reserve(Hex.size() / 2);
    std::uint8_t key = KeyStart;
    for (std::size_t i = 0; i + 1 < Hex.size(); i += 2) {
        const int high = HexValue(Hex[i]);
        const int low = HexValue(Hex[i + 1]);
        if (high < 0 || low < 0) continue;
        text += static_cast<char>(static_cast<std::uint8_t>(high * 16 + low) ^ key++);
    }
    return text;
}

TInternetCore::TInternetCore(IHttpTransport& Transport, TOnlineConfig Config)
    : transport_(Transport), config_(std::move(Config)) {}

TInternetCore::~TInternetCore() { Terminate(); }

bool TInternetCore::FormXMLTabl(const TIntegers&, const std::string&) { return true; }

bool TInternetCore::Connection(const TIntegers& Modes, const std::string& Extract, bool AddPlayers,
                               bool ReadAnswer) {
    LogHint("TInternetCore.Connection - Start");
    bool started = false;
    Guarded(
        [&] {
            StopWorker();
            IncludePlayers = AddPlayers;
            ReadResponse = ReadAnswer;
            Sent = false;
            Received = false;
            Done = false;
            Busy = true;
            if (config_.Host.empty() || !FormXMLTabl(Modes, Extract)) return;
            LogHint("TInternetCore.Connection - 1");
            cancel_ = false;
            // The worker keeps its own copy of the flags: the shell may set them for the next
            // exchange while this one runs.
            worker_ =
                std::thread([this, news = NewsMode, read = ReadResponse] { ConnectionThread(news, read); });
            started = true;
        },
        [] { return std::string("TInternetCore.Connection"); });
    // Nothing runs: the exchange is over at once, so that a frame loop waiting for Done goes on.
    if (!started) Done = true;
    return false;
}

void TInternetCore::Wait() {
    if (worker_.joinable()) worker_.join();
    if (!failureLine_.empty()) LogError(std::exchange(failureLine_, {}));
}

void TInternetCore::StopWorker() {
    {
        std::lock_guard lock(pauseMutex_);
        cancel_ = true;
    }
    pauseWake_.notify_all();
    Wait();
}

void TInternetCore::Terminate() {
    StopWorker();
    Done = false;
    Busy = false;
}

void TInternetCore::Pause(std::uint32_t Ms) {
    std::unique_lock lock(pauseMutex_);
    pauseWake_.wait_for(lock, std::chrono::milliseconds(Ms), [this] { return cancel_.load(); });
}

std::string TInternetCore::Url(bool News) const {
    return config_.Scheme + "://" + config_.Host + ":" + IntToStr(config_.Port) + "/" +
           (News ? config_.NewsPath : config_.ScorePath);
}

void TInternetCore::ConnectionThread(bool News, bool Read) {
    int stage = -1;
    const bool finished = Guarded(
        TGuardLevel::None,
        [&] {
            Sent = false;
            Received = false;
            THttpRequest request;
            request.Url = Url(News);
            request.UserAgent = config_.UserAgent;
            request.ContentType = kOnlineContentType;
            request.MaxAnswerBytes = config_.MaxAnswerBytes;
            stage = 3;
            EncodeData();
            stage = 4;
            request.Body = "dat=" + Data;

            // Sent again until the server accepts it or the resend window has passed, measured after
            // each attempt; no attempt may outlast the window.
            const std::uint32_t window = News ? config_.NewsWindowMs : config_.ScoreWindowMs;
            const std::uint32_t first = GetTickCount();
            THttpAnswer answer;
            for (std::uint32_t elapsed = 0; elapsed < window && !cancel_;) {
                request.TotalTimeoutMs = window - elapsed;
                request.ConnectTimeoutMs = std::min(config_.ConnectTimeoutMs, request.TotalTimeoutMs);
                answer = transport_.Post(request, cancel_);
                // Only a whole 2xx answer shows that the server took the request: a status line
                // alone may come from a server that never finished it.
                if (answer.Accepted() && answer.Complete && answer.Body.size() <= config_.MaxAnswerBytes) {
                    Sent = true;
                    break;
                }
                if (GetTickCount() - first > window || cancel_) break;
                Pause(config_.ResendPauseMs);
                elapsed = GetTickCount() - first;
            }
            stage = 6;
            if (Read) {
                // Only a whole 2xx answer counts; an error page or a cut-off body is never taken.
                const bool whole = Sent && !cancel_;
                Data = whole ? std::move(answer.Body) : std::string();
                Received = whole;
            } else {
                Received = Sent.load();
            }
            stage = 8;  // the answer is read and the transport has closed its handles
            if (!News) DecodeData();
            stage = 9;
            return true;
        },
        kNoLine, false);
    // The line is logged by the main thread, which sees Done.
    if (!finished) failureLine_ = "TInternetCore.ConnectionThread Ex= " + IntToStr(stage);
    Done = true;
}

}  // namespace zel
