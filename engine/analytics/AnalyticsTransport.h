#pragma once
#include <atomic>
#include <string>

namespace eng {

// What the collector answered: an HTTP status (0 when nothing came back: no connection, a time-out, a
// cancel) and the seconds its Retry-After asked for (-1 when it gave none).
struct PostResult {
    int status = 0;
    double retryAfter = -1;
};

// Sends one batch. Called on the analytics worker thread only; returns early once `cancel` is set.
class AnalyticsTransport {
public:
    virtual ~AnalyticsTransport() = default;
    virtual PostResult Post(const std::string& url, const std::string& key, const std::string& body,
                            double timeoutSeconds, const std::atomic<bool>& cancel) = 0;
};

}  // namespace eng
