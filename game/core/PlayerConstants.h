/*
 * Compile-time numbers only; as inline constexpr they have one definition however many source
 * files include them.
 */
#pragma once

// Starting values of a run and the score weights.
namespace game::PlayerConstants {

inline constexpr int STARTING_DISTANCE = 0;
inline constexpr int STARTING_COINS_COLLECTED = 0;
inline constexpr float STARTING_GAUGE_METER_VAL = 0.0f;
inline constexpr float STARTING_GAUGE_METER_MAX = 100.0f;
inline constexpr int STARTING_DEATH_COUNT = 0;
inline constexpr int STARTING_ADS_WATCHED = 0;
inline constexpr int STARTING_BOSS_KILLS = 0;
inline constexpr int STARTING_WORLD = 0;
inline constexpr float STARTING_BOSS_DISTANCE = 0.0f;
inline constexpr int STARTING_BOSS_COINS = 0;
// As plain multipliers, one boss kill weighs as much as 10 coins or 100 units of distance.
inline constexpr int DISTANCE_SCORE_VALUE = 10;
inline constexpr int COINS_SCORE_VALUE = 100;
inline constexpr int BOSSES_KILLED_SCORE_VALUE = 1000;

}  // namespace game::PlayerConstants
