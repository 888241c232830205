#pragma once
#include <atomic>
#include <string>

#include "engine/analytics/AnalyticsTransport.h"

namespace eng {

// Over HTTP(S) with libcurl: a JSON body, the game key in the "X-Game-Key" header.
class CurlTransport : public AnalyticsTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    PostResult Post(const std::string& url, const std::string& key, const std::string& body,
                    double timeoutSeconds, const std::atomic<bool>& cancel) override;

private:
    void* curl_ = nullptr;
};

}  // namespace eng
