#pragma once

namespace game {

// Tags of the menu places, which screens compare with their siblings' tags.
struct UIConstants {
    static constexpr const char* SETTINGS_SCREEN_TAG = "Settings";
    static constexpr const char* SHOP_SCREEN_TAG = "Shop";
    static constexpr const char* CREDITS_SCREEN_TAG = "Credits";
    static constexpr const char* TUTORIAL_SCREEN_TAG = "Tutorial";
};

}  // namespace game
