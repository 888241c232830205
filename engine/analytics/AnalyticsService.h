#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/analytics/AnalyticsEvent.h"
#include "engine/core/SceneService.h"

namespace eng {

class Scene;

// The analytics client as a server below the scene: configured by the program, started by the game once
// the player has agreed. Until Start nothing is recorded; Withdraw forgets everything. The last events
// recorded are kept for inspection (tests, tools), in a ring made at construction.
class AnalyticsService : public SceneService {
public:
    static constexpr size_t kKept = 256;

    explicit AnalyticsService(Scene& scene);
    ~AnalyticsService() override;

    // Before Start: where events go. Without it they are kept in memory only.
    void Configure(const AnalyticsSettings& settings, std::unique_ptr<AnalyticsTransport> transport = nullptr,
                   AnalyticsTiming timing = {});
    // Starts the client; a second call does nothing.
    void Start();
    bool started() const { return client_ && client_->started(); }
    void Record(const AnalyticsEvent& event);
    // Consent withdrawn: stops sending and clears the queue, on disk too.
    void Withdraw();
    // Sends what it can within a second and stops (also on destruction).
    void Shutdown();

    uint64_t recordedCount() const { return recorded_; }
    // The i-th most recent event recorded (0: the last); null past what is kept.
    const AnalyticsEvent* Recent(size_t i) const;
    const AnalyticsClient* client() const { return client_.get(); }

private:
    AnalyticsSettings settings_;
    AnalyticsTiming timing_;
    std::unique_ptr<AnalyticsTransport> transport_;
    std::unique_ptr<AnalyticsClient> client_;
    std::array<AnalyticsEvent, kKept> kept_{};
    uint64_t recorded_ = 0;
};

}  // namespace eng
