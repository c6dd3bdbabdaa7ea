#pragma once
// The HTTP transport of a program without a network: every request fails at once, as one to a
// host that cannot be reached does (no status, nothing read), and nothing leaves the machine.
#include "platform/ZelHttp.h"

namespace zel {

class TOfflineHttpTransport final : public IHttpTransport {
public:
    THttpAnswer Post(const THttpRequest& Request, const std::atomic<bool>& Cancel) override;
};

}  // namespace zel
