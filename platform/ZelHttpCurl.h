#pragma once
// The real HTTP transport, over libcurl: no signals, the connect and total time-outs of each request,
// and the proxy set in the environment (http_proxy, https_proxy, all_proxy, no_proxy) as libcurl
// reads it.
#include "platform/ZelHttp.h"

namespace zel {

class TCurlHttpTransport final : public IHttpTransport {
public:
    TCurlHttpTransport();
    THttpAnswer Post(const THttpRequest& Request, const std::atomic<bool>& Cancel) override;
};

}  // namespace zel
