#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace eng {

enum class AnalyticsKind : uint8_t { Design, Progression, Resource };
enum class ProgressionStatus : uint8_t { Start, Complete, Fail };
enum class ResourceFlow : uint8_t { Source, Sink };

// One event for the collector, of fixed size so recording one copies and never allocates.
struct AnalyticsEvent {
    AnalyticsKind kind = AnalyticsKind::Design;
    char name[64] = {};  // design: "Run:End:Distance"; progression: "World 2"; resource: the currency
    bool hasValue = false;
    double value = 0;  // design: its value; progression: the score; resource: the amount
    ProgressionStatus status = ProgressionStatus::Start;
    ResourceFlow flow = ResourceFlow::Source;
    char itemType[32] = {};
    char itemId[32] = {};
    int64_t unixMs = 0;  // when it happened

    static AnalyticsEvent Design(std::string_view name);
    static AnalyticsEvent Design(std::string_view name, double value);
    static AnalyticsEvent Progression(ProgressionStatus status, std::string_view name);
    static AnalyticsEvent Progression(ProgressionStatus status, std::string_view name, double score);
    static AnalyticsEvent Resource(ResourceFlow flow, std::string_view currency, double amount,
                                   std::string_view itemType, std::string_view itemId);

    // The collector's form (see the README): {"category": "design", "event_id": ..., "value": ..., "ts":
    // ...}.
    nlohmann::json ToJson() const;
    // False when `j` is not an event of this form.
    static bool FromJson(const nlohmann::json& j, AnalyticsEvent& out);
};

}  // namespace eng
