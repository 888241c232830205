/*
 * Holds the settings and transport until Start makes the client, then forwards events to it and
 * keeps a copy of the latest in a ring. Configure must come before Start, which moves the
 * transport into the client.
 */
#include "engine/analytics/AnalyticsService.h"

#include <cstdio>

namespace eng {

AnalyticsService::AnalyticsService(Scene&) {}

AnalyticsService::~AnalyticsService() {
    Shutdown();
}

void AnalyticsService::Configure(const AnalyticsSettings& settings,
                                 std::unique_ptr<AnalyticsTransport> transport, AnalyticsTiming timing) {
    settings_ = settings;
    timing_ = timing;
    transport_ = std::move(transport);
}

void AnalyticsService::Start() {
    if (started()) return;
    // The client (and its connection) is made only once someone has agreed to it.
    if (!client_) client_ = std::make_unique<AnalyticsClient>(std::move(transport_), timing_);
    client_->Start(settings_);
}

void AnalyticsService::Record(const AnalyticsEvent& event) {
    if (!started()) return;
    client_->Record(event);
    // With 256 slots, the 257th event overwrites slot 0, the oldest.
    kept_[recorded_ % kKept] = event;
    ++recorded_;
}

void AnalyticsService::Withdraw() {
    if (client_) {
        client_->Withdraw();
    } else if (!settings_.queueFile.empty()) {
        std::remove(settings_.queueFile.c_str());  // a queue an earlier session left
    }
    // Recent then returns null until something is recorded again.
    recorded_ = 0;
}

void AnalyticsService::Shutdown() {
    if (client_) client_->Shutdown();
}

const AnalyticsEvent* AnalyticsService::Recent(size_t i) const {
    if (i >= kKept || i >= recorded_) return nullptr;
    // After 257 events, Recent(0) reads slot 256 % 256 = 0 and Recent(1) slot 255.
    return &kept_[(recorded_ - 1 - i) % kKept];
}

}  // namespace eng
