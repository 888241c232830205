#pragma once
#include <vector>

#include "engine/core/DataAsset.h"

namespace game {

class GameEventListener;

// A named channel: listeners register while enabled and answer each raise, newest first.
class GameEvent : public eng::DataAsset {
public:
    GameEvent();

    // Layer of the latest raise-with-layer; -1 once the asset is unloaded.
    int caller = 0;

    void Raise();
    void Raise(int caller);
    void RegisterListener(GameEventListener* listener);
    void UnregisterListener(GameEventListener* listener);

    void OnDisable() override;

    const std::vector<GameEventListener*>& Listeners() const { return listeners; }

private:
    std::vector<GameEventListener*> listeners;
};

}  // namespace game
