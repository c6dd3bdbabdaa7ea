#pragma once
// The HTTP seam: one POST of form data with time-outs, answered with a status and a body. The real
// transport runs over libcurl (ZelHttpCurl.h); tests script a fake one (ZelHttpFake.h); a program
// without a network has one that fails every request (ZelHttpOffline.h).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zel {

struct THttpRequest {
    // "scheme://host:port/path"; "https" makes it a TLS exchange with the peer checked.
    std::string Url;
    std::string UserAgent;
    std::string ContentType;
    std::string Body;
    // Time to make the connection, and time for the whole exchange; both at least 1 ms.
    std::uint32_t ConnectTimeoutMs = 3000;
    std::uint32_t TotalTimeoutMs = 15000;
    // A longer answer body is refused: the answer is then not complete.
    std::size_t MaxAnswerBytes = 4u << 20;
};

struct THttpAnswer {
    // The status of the answer; 0 when no status line arrived (no connection, time-out, cancel).
    int Status = 0;
    // The body was read to its end, within the limits and without error.
    bool Complete = false;
    std::string Body;

    bool Accepted() const { return Status >= 200 && Status <= 299; }
};

class IHttpTransport {
public:
    virtual ~IHttpTransport() = default;
    // Blocks until the answer is read, the request fails or runs out of time, or Cancel becomes
    // true (looked at while the exchange waits, about once a second at the least). Called from one
    // thread at a time, which need not be the thread that made the transport.
    virtual THttpAnswer Post(const THttpRequest& Request, const std::atomic<bool>& Cancel) = 0;
};

}  // namespace zel
