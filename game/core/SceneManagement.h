#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Rng.h"
#include "engine/sequence/Sequence.h"

namespace eng {
class Image;
class Sprite;
}  // namespace eng

namespace game {

// The loading scene's one component: a picture chosen at random, a short wait, then the game scene
// loaded in the background with the bar following its progress, until it replaces this scene.
class SceneManagement : public eng::Component {
public:
    static constexpr float WAIT_SECONDS = 1.5f;
    static constexpr int GAME_SCENE = 1;

    // Configured.
    eng::Ref<eng::Image> LoadingBar;
    eng::Ref<eng::Image> BackgroundImage;
    std::vector<eng::Sprite*> PotentialBackgrounds;

    void Awake() override;
    void Start() override;
    eng::Sprite* GetRandomBackground();
    void LoadScene(int sceneIndex);

private:
    eng::Sequence LoadAsync(int sceneIndex);

    // The picture comes from a stream of its own, so the game's chance is the same with or without it.
    eng::Rng pictures;
};

}  // namespace game
