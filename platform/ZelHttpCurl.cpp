#include "platform/ZelHttpCurl.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace zel {

namespace {

struct TEasyFree {
    void operator()(CURL* Easy) const { curl_easy_cleanup(Easy); }
};
struct TListFree {
    void operator()(curl_slist* List) const { curl_slist_free_all(List); }
};
using TEasy = std::unique_ptr<CURL, TEasyFree>;
using THeaderList = std::unique_ptr<curl_slist, TListFree>;

// Where the answer body goes, and how much of it may come.
struct TBodySink {
    std::string* Body;
    std::size_t Max;
};

std::size_t WriteBody(char* Bytes, std::size_t Size, std::size_t Count, void* User) {
    auto* sink = static_cast<TBodySink*>(User);
    const std::size_t length = Size * Count;
    // Taking fewer bytes than offered ends the transfer with an error: the answer is refused.
    if (length > sink->Max - sink->Body->size()) return 0;
    sink->Body->append(Bytes, length);
    return length;
}

int OnProgress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(User)->load() ? 1 : 0;
}

// False when the list could not grow; the list stays whole either way.
bool AppendHeader(THeaderList& List, const char* Line) {
    curl_slist* grown = curl_slist_append(List.get(), Line);
    if (!grown) return false;
    (void)List.release();
    List.reset(grown);
    return true;
}

long AtLeastOne(std::uint32_t Ms) { return static_cast<long>(std::max<std::uint32_t>(Ms, 1)); }

}  // namespace

TCurlHttpTransport::TCurlHttpTransport() {
    // Once per process, before any handle exists; never undone, since other handles may follow.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

THttpAnswer TCurlHttpTransport::Post(const THttpRequest& Request, const std::atomic<bool>& Cancel) {
    THttpAnswer answer;
    TEasy easy(curl_easy_init());
    if (!easy) return answer;
    THeaderList headers;
    const std::string contentType = "Content-Type: " + Request.ContentType;
    // "Expect:" stops the wait for an interim answer before larger bodies.
    if (!AppendHeader(headers, contentType.c_str()) || !AppendHeader(headers, "Expect:")) return answer;

    TBodySink sink{&answer.Body, Request.MaxAnswerBytes};
    const long total = AtLeastOne(Request.TotalTimeoutMs);
    const long connect = std::min(AtLeastOne(Request.ConnectTimeoutMs), total);
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_URL, Request.Url.c_str());
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, Request.Body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Request.Body.size()));
    curl_easy_setopt(h, CURLOPT_USERAGENT, Request.UserAgent.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connect);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, total);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&Cancel));

    const CURLcode result = curl_easy_perform(h);
    long status = 0;
    if (curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status > 0 && status < 1000)
        answer.Status = static_cast<int>(status);
    answer.Complete = result == CURLE_OK && answer.Status != 0;
    return answer;
}

}  // namespace zel
