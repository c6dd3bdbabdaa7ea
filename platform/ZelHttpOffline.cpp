/*
 * Ignores both arguments and returns a value-initialised answer without touching a network.
 */
#include "platform/ZelHttpOffline.h"

namespace zel {

THttpAnswer TOfflineHttpTransport::Post(const THttpRequest& /*Request*/,
                                        const std::atomic<bool>& /*Cancel*/) {
    return THttpAnswer{};
}

}  // namespace zel
