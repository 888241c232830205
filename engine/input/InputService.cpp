#include "engine/input/InputService.h"

namespace eng {

InputService::InputService(Scene&) : frame_(raw_) {
    // A new scene's input starts clean: nothing held over from an earlier one.
    Input::Reset();
}

InputService::~InputService() = default;

InputSource& InputService::AddSource(std::unique_ptr<InputSource> source) {
    sources_.push_back(std::move(source));
    return *sources_.back();
}

void InputService::PollInput() {
    frame_.Begin();
    for (auto& s : sources_) s->Poll(frame_);
    Input::Mutable() = raw_;
}

}  // namespace eng
