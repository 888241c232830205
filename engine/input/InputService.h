#pragma once
#include <memory>
#include <vector>

#include "engine/core/SceneService.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputSource.h"

namespace eng {

class Scene;

// Samples the input once at the start of each frame, so a touch acts in the very next physics step.
// Its sources are polled in the order they were added (set them up at start-up; e.g. the window's
// events first, then a script that drives the touches). The sources write a state of their own, which is
// then published as Input's: what reads the published state after this stage (the interface, which takes
// the presses that land on it) may change it for the frame without disturbing the next one.
class InputService : public SceneService {
public:
    explicit InputService(Scene& scene);
    ~InputService() override;

    InputSource& AddSource(std::unique_ptr<InputSource> source);
    template <class T>
    T* FindSource() const {
        for (auto& s : sources_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    void ClearSources() { sources_.clear(); }

    void PollInput() override;
    InputFrame& frame() { return frame_; }
    // The sources' state of this frame, before anything took from the published one.
    const Input::State& raw() const { return raw_; }

private:
    std::vector<std::unique_ptr<InputSource>> sources_;
    Input::State raw_{};
    InputFrame frame_;
};

}  // namespace eng
