#pragma once
#include <functional>
#include <vector>

namespace eng {

// A configured list of calls, invoked in order. Scene data binds them; code and tests may add more.
class Response {
public:
    using Call = std::function<void()>;
    void Add(Call call) { calls_.push_back(std::move(call)); }
    void Clear() { calls_.clear(); }
    size_t size() const { return calls_.size(); }
    bool empty() const { return calls_.empty(); }
    void Invoke() const {
        // Index walk: a call may add to this response while it runs.
        for (size_t i = 0; i < calls_.size(); ++i) calls_[i]();
    }

private:
    std::vector<Call> calls_;
};

}  // namespace eng
