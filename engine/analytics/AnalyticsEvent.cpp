/*
 * Builds analytics events of fixed size and converts them to and from JSON. The factories build on
 * one another down to the plain Design, which stamps the time, and then set the kind and the
 * fields that kind uses. ToJson and FromJson are mirror images: a key, status or flow name changed
 * in one must change in the other, or events written in the old form are no longer read back.
 */
#include "engine/analytics/AnalyticsEvent.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

// Cuts src to N - 1 bytes so the terminating zero fits: a 64-byte name keeps at most 63 bytes of
// text.
template <size_t N>
void Copy(char (&dst)[N], std::string_view src) {
    size_t n = std::min(src.size(), N - 1);
    std::copy_n(src.data(), n, dst);
    dst[n] = 0;
}

// Wall-clock time, since the stamp has to mean the same in a later session.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Indexed by the enum's number, so the order must follow ProgressionStatus; kFlow follows
// ResourceFlow in the same way.
constexpr const char* kStatus[] = {"start", "complete", "fail"};
constexpr const char* kFlow[] = {"source", "sink"};

// Turns a name back into its enum number: "fail" gives 2. When nothing matches, out is left as it
// was.
template <size_t N>
bool Find(const char* const (&names)[N], const std::string& s, int& out) {
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) {
            out = static_cast<int>(i);
            return true;
        }
    return false;
}

}  // namespace

AnalyticsEvent AnalyticsEvent::Design(std::string_view name) {
    AnalyticsEvent e;
    Copy(e.name, name);
    e.unixMs = NowMs();
    return e;
}

AnalyticsEvent AnalyticsEvent::Design(std::string_view name, double value) {
    AnalyticsEvent e = Design(name);
    e.hasValue = true;
    e.value = value;
    return e;
}

AnalyticsEvent AnalyticsEvent::Progression(ProgressionStatus status, std::string_view name) {
    AnalyticsEvent e = Design(name);
    e.kind = AnalyticsKind::Progression;
    e.status = status;
    return e;
}

AnalyticsEvent AnalyticsEvent::Progression(ProgressionStatus status, std::string_view name, double score) {
    AnalyticsEvent e = Progression(status, name);
    e.hasValue = true;
    e.value = score;
    return e;
}

// The currency travels in the name field and the amount in value, so hasValue is set here too.
AnalyticsEvent AnalyticsEvent::Resource(ResourceFlow flow, std::string_view currency, double amount,
                                        std::string_view itemType, std::string_view itemId) {
    AnalyticsEvent e = Design(currency, amount);
    e.kind = AnalyticsKind::Resource;
    e.flow = flow;
    Copy(e.itemType, itemType);
    Copy(e.itemId, itemId);
    return e;
}

nlohmann::json AnalyticsEvent::ToJson() const {
    nlohmann::json j;
    switch (kind) {
        case AnalyticsKind::Design:
            j["category"] = "design";
            j["event_id"] = name;
            // Left out when unset, so that a reader can tell no value from a value of 0.
            if (hasValue) j["value"] = value;
            break;
        case AnalyticsKind::Progression:
            j["category"] = "progression";
            j["status"] = kStatus[static_cast<int>(status)];
            j["event_id"] = name;
            if (hasValue) j["score"] = value;
            break;
        case AnalyticsKind::Resource:
            j["category"] = "resource";
            j["flow"] = kFlow[static_cast<int>(flow)];
            j["currency"] = name;
            j["amount"] = value;
            j["item_type"] = itemType;
            j["item_id"] = itemId;
            break;
    }
    j["ts"] = unixMs;
    return j;
}

// Works on a local event and assigns out at the end, so a rejected object leaves out untouched.
bool AnalyticsEvent::FromJson(const nlohmann::json& j, AnalyticsEvent& out) {
    if (!j.is_object()) return false;
    auto str = [&](const char* k, std::string& s) {
        auto it = j.find(k);
        if (it == j.end() || !it->is_string()) return false;
        s = it->get<std::string>();
        return true;
    };
    auto num = [&](const char* k, double& v) {
        auto it = j.find(k);
        if (it == j.end() || !it->is_number()) return false;
        v = it->get<double>();
        return true;
    };
    std::string category, text;
    AnalyticsEvent e;
    double ts = 0;
    if (!str("category", category) || !num("ts", ts)) return false;
    e.unixMs = static_cast<int64_t>(ts);
    int index = 0;
    if (category == "design") {
        if (!str("event_id", text)) return false;
        Copy(e.name, text);
        // An absent or non-numeric value is no error: hasValue becomes false and value stays 0.
        e.hasValue = num("value", e.value);
    } else if (category == "progression") {
        // category is reused for the status text; the branch has already been chosen.
        if (!str("status", category) || !Find(kStatus, category, index) || !str("event_id", text))
            return false;
        e.kind = AnalyticsKind::Progression;
        e.status = static_cast<ProgressionStatus>(index);
        Copy(e.name, text);
        e.hasValue = num("score", e.value);
    } else if (category == "resource") {
        std::string type, id;
        if (!str("flow", category) || !Find(kFlow, category, index) || !str("currency", text) ||
            !num("amount", e.value) || !str("item_type", type) || !str("item_id", id))
            return false;
        e.kind = AnalyticsKind::Resource;
        e.flow = static_cast<ResourceFlow>(index);
        e.hasValue = true;
        Copy(e.name, text);
        Copy(e.itemType, type);
        Copy(e.itemId, id);
    } else {
        return false;
    }
    out = e;
    return true;
}

}  // namespace eng
