// The transport without a network: whatever is asked, the answer is the one of a host that cannot
// be reached, given without waiting for a time-out or a cancel.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/ZelHttpOffline.h"

namespace zel {
namespace {

TEST(HttpOffline, EveryRequestFailsAsAnUnreachableHostDoes) {
    struct TCase {
        const char* What;
        std::string Url;
        std::string Body;
    };
    const std::vector<TCase> cases = {
        {"plain http", "http://scores.example.invalid:8080/submit.php", "dat=00"},
        {"tls", "https://scores.example.invalid/news.php", "dat=01"},
        {"loopback", "http://127.0.0.1:1/ok", ""},
        {"no address", "", ""},
    };
    TOfflineHttpTransport transport;
    const std::atomic<bool> cancel{false};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        THttpRequest request;
        request.Url = c.Url;
        request.Body = c.Body;
        request.ContentType = "application/x-www-form-urlencoded";
        // Long time-outs and no cancel: a transport that waited for either would hang here.
        request.ConnectTimeoutMs = 600000;
        request.TotalTimeoutMs = 600000;
        const THttpAnswer answer = transport.Post(request, cancel);
        EXPECT_EQ(answer.Status, 0);
        EXPECT_FALSE(answer.Complete);
        EXPECT_FALSE(answer.Accepted());
        EXPECT_TRUE(answer.Body.empty());
    }
}

}  // namespace
}  // namespace zel
