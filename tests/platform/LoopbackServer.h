#pragma once
// An HTTP server on 127.0.0.1 for the tests of the real transport, on a free port, with the routes
// the test gives. While it lives, libcurl is told to reach 127.0.0.1 without a proxy. A handler may
// stall: it then waits until the server is taken down.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zel::testing {

class TLoopbackServer {
public:
    explicit TLoopbackServer(const std::function<void(httplib::Server&)>& Routes) {
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            const char* old = std::getenv(name);
            savedEnvironment_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, "127.0.0.1", 1);
        }
        Routes(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) listener_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~TLoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        if (listener_.joinable()) {
            // stop() only reaches a server whose accept loop has begun.
            while (!server_.is_running()) std::this_thread::yield();
            server_.stop();
            listener_.join();
        }
        for (auto& [name, value] : savedEnvironment_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    TLoopbackServer(const TLoopbackServer&) = delete;
    TLoopbackServer& operator=(const TLoopbackServer&) = delete;

    // 0 when no port could be had.
    int Port() const { return port_; }
    std::string Url(const std::string& Path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + Path;
    }

    // Inside a handler: note the request and wait until the server is taken down.
    void Stall(const httplib::Request& Request) {
        std::unique_lock lock(mutex_);
        Note(Request);
        released_.wait(lock, [this] { return release_; });
    }
    // Inside a handler: note the request.
    void Seen(const httplib::Request& Request) {
        std::lock_guard lock(mutex_);
        Note(Request);
    }

    // Requests so far, as "user agent|content type|body".
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // Waits until a request arrived; bounded so that a broken client fails the test instead.
    bool WaitForRequest() {
        std::unique_lock lock(mutex_);
        return entered_.wait_for(lock, std::chrono::seconds(30), [this] { return !requests_.empty(); });
    }

private:
    void Note(const httplib::Request& Request) {
        requests_.push_back(Request.get_header_value("User-Agent") + "|" +
                            Request.get_header_value("Content-Type") + "|" + Request.body);
        entered_.notify_all();
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread listener_;
    std::mutex mutex_;
    std::condition_variable entered_;
    std::condition_variable released_;
    bool release_ = false;
    std::vector<std::string> requests_;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
};

}  // namespace zel::testing
