/*
 * Pairs each request with an answer by its position in the record, taken under the lock, so two
 * concurrent calls never share an index.
 */
#include "platform/ZelHttpFake.h"

namespace zel {

THttpAnswer TFakeHttpTransport::Post(const THttpRequest& Request, const std::atomic<bool>& Cancel) {
    std::size_t index = 0;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(Request);
        index = requests_.size() - 1;
    }
    // Runs after unlocking, so the hook may call Requests().
    if (OnPost) OnPost(Request);
    if (Cancel.load() || Answers.empty()) return {};
    return Answers[index < Answers.size() ? index : Answers.size() - 1];
}

std::vector<THttpRequest> TFakeHttpTransport::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace zel
