#pragma once
// A scripted HTTP transport for tests: it records every request and hands out the given answers in
// order, the last one again once they run out (no answer at all when none is given).
#include <functional>
#include <mutex>
#include <vector>

#include "platform/ZelHttp.h"

namespace zel {

class TFakeHttpTransport final : public IHttpTransport {
public:
    THttpAnswer Post(const THttpRequest& Request, const std::atomic<bool>& Cancel) override;

    // The requests so far, in order; safe to read while no exchange runs.
    std::vector<THttpRequest> Requests() const;

    std::vector<THttpAnswer> Answers;
    // Runs inside each Post before the answer is chosen (to move a fake clock, say).
    std::function<void(const THttpRequest&)> OnPost;

private:
    mutable std::mutex mutex_;
    std::vector<THttpRequest> requests_;
};

}  // namespace zel
