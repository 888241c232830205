/*
 * Posts one body at a time with libcurl and reports the status and Retry-After. The easy handle
 * lives as long as the object and is reset for each Post, while the header list and the multi
 * handle last for one call. A transfer that fails or is cut off by cancel leaves the status at 0.
 */
#include "engine/analytics/CurlTransport.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace eng {

namespace {

std::once_flag globalInit;

// Must report every byte as taken, or libcurl fails the transfer; without a write callback the
// body would go to stdout.
size_t Discard(char*, size_t size, size_t n, void*) {
    return size * n;
}

size_t Header(char* data, size_t size, size_t n, void* user) {
    const size_t len = size * n;
    constexpr const char kRetry[] = "retry-after:";
    if (len > sizeof kRetry - 1 && strncasecmp(data, kRetry, sizeof kRetry - 1) == 0) {
        // The data has no terminating zero, so the value is copied for strtod. "Retry-After: 30"
        // gives 30; the date form does not parse as a number and leaves -1.
        std::string value(data + sizeof kRetry - 1, len - (sizeof kRetry - 1));
        char* end = nullptr;
        double seconds = std::strtod(value.c_str(), &end);
        if (end != value.c_str() && seconds >= 0) static_cast<PostResult*>(user)->retryAfter = seconds;
    }
    return len;
}

}  // namespace

CurlTransport::CurlTransport() {
    // Global set-up runs once per process, before the first easy handle.
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_ = curl_easy_init();
}

CurlTransport::~CurlTransport() {
    if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

PostResult CurlTransport::Post(const std::string& url, const std::string& key, const std::string& body,
                               double timeoutSeconds, const std::atomic<bool>& cancel) {
    PostResult result;
    CURL* c = static_cast<CURL*>(curl_);
    if (!c) return result;
    curl_easy_reset(c);
    std::string keyHeader = "X-Game-Key: " + key;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    headers = curl_slist_append(headers, keyHeader.c_str());
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Only the collector's own protocols; never a redirect somewhere else with the key.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying, so body must outlive the transfer.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, Header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &result);
    // The multi interface, polled in short slices, so a cancel ends even a request that hangs at once.
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, c);
    int running = 1;
    // Each poll waits at most 20 ms, which bounds how long a cancel goes unseen while waiting.
    while (running && !cancel.load()) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running) curl_multi_poll(multi, nullptr, 0, 20, nullptr);
    }
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
        // Only a transfer finished without error gives a status, 4xx and 5xx included.
        if (m->msg != CURLMSG_DONE || m->data.result != CURLE_OK) continue;
        long code = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
        result.status = static_cast<int>(code);
    }
    // The handle leaves the multi before the header list it uses is freed.
    curl_multi_remove_handle(multi, c);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    return result;
}

}  // namespace eng
