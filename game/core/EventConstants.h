/*
 * Defines the strings by which code and channel assets find each other. A constant is passed to
 * EventManager::RaiseGameEvent, which looks up the GameEvent asset of that name, so the value
 * matters and the C++ identifier does not: changing a value means renaming its asset too. The
 * lookup ignores ASCII case, so two values must differ by more than capitals. A new constant also
 * has to be added by hand to the array at the end, or checks over the table will miss it.
 */
#pragma once

// Names of every event channel; the channel assets are named after these values.
namespace game::EventConstants {

// Run flow
inline constexpr const char* START_CLICK_EVENT_NAME = "StartClickEvent";
inline constexpr const char* START_OBSTACLE_SPAWN_EVENT_NAME = "StartObstacleSpawnEvent";
// Distinct from the best-distance channel below; a listener on one does not hear the other.
inline constexpr const char* DISTANCE_UPDATE_EVENT_NAME = "DistanceUpdateEvent";
inline constexpr const char* BEST_DISTANCE_UPDATE_EVENT_NAME = "BestDistanceUpdateEvent";
// The value ends in "Broadcasted" and has no "Event" suffix, so it cannot be worked out from the
// identifier.
inline constexpr const char* PLAYER_POSITION_BROADCAST_EVENT_NAME = "OnPlayerPositionBroadcasted";
// Raised by GameStats::TryKill after the death has been counted, and not again while the run is
// still marked dead.
inline constexpr const char* DEATH_START_EVENT_NAME = "OnDeathStartEvent";
// A separate channel from the death start above; TryKill does not raise this one.
inline constexpr const char* DEATH_EVENT_NAME = "DeathEvent";
// The value contains "Click" although the identifier does not, unlike the resume, restart and quit
// names that follow.
inline constexpr const char* PAUSE_EVENT_NAME = "PauseClickEvent";
inline constexpr const char* RESUME_CLICK_EVENT_NAME = "ResumeClickEvent";
inline constexpr const char* RESTART_CLICK_EVENT_NAME = "RestartClickEvent";
inline constexpr const char* QUIT_CLICK_EVENT_NAME = "QuitClickEvent";
inline constexpr const char* DEATH_CHANCE_EXIT_EVENT_NAME = "DeathChanceExitEvent";
inline constexpr const char* COIN_COLLECT_EVENT_NAME = "CoinCollectEvent";
// The identifier lacks the usual _NAME ending, and the value has an "On" prefix that the coin
// collect channel does not.
inline constexpr const char* COIN_UPDATE_EVENT = "OnCoinUpdateEvent";
inline constexpr const char* BOOST_FORWARD_COLLECT_EVENT_NAME = "BoostForwardCollectEvent";
inline constexpr const char* PROJECTILE_SPAWN_EVENT_NAME = "OnProjectileSpawnEvent";
// START in the identifier is "Begin" in the value, here and in the resurrect channel.
inline constexpr const char* GROUND_COLLAPSE_START_EVENT_NAME = "OnGroundCollapseBegin";
inline constexpr const char* GROUND_RESURRECT_START_EVENT_NAME = "OnGroundResurrectBegin";
inline constexpr const char* PORTAL_ENTER_EVENT_NAME = "OnPortalEnter";

// Power-ups
inline constexpr const char* MAGNETISM_START_EVENT_NAME = "OnMagnetismStartEvent";
inline constexpr const char* BARRIER_START_EVENT_NAME = "OnBarrierStartEvent";
inline constexpr const char* BARRIER_END_EVENT_NAME = "OnBarrierEndEvent";
inline constexpr const char* BLIGHT_START_EVENT_NAME = "OnBlightStartEvent";
// The unlock and upgrade values say "Magnetizer", while the start channel says "Magnetism"; an
// asset named with the wrong stem is not found.
inline constexpr const char* MAGNETIZER_UNLOCKED_EVENT_NAME = "OnMagnetizerUnlocked";
inline constexpr const char* BARRIER_UNLOCKED_EVENT_NAME = "OnBarrierUnlocked";
// The identifier is abbreviated but the value is spelled out, and the asset must carry the full
// spelling.
inline constexpr const char* ANALYTICS_MAGRADUP_EVENT_NAME = "OnMagnetizerRadiusUpEvent";
inline constexpr const char* ANALYTICS_MAGTIMUP_EVENT_NAME = "OnMagnetizerTimeUpEvent";

// Boss
inline constexpr const char* BOSS_ATTACK_SEQUENCE_EVENT_NAME = "OnBossAttackSequenceEvent";
inline constexpr const char* BOSS_ATTACK_ANIMATION_EVENT_NAME = "OnBossAttackAnimationEvent";
// The value drops the word "Sequence", which sets it apart from the attack sequence channel's
// value.
inline constexpr const char* BOSS_RESET_ATTACK_SEQUENCE_EVENT_NAME = "OnBossResetAttackEvent";
inline constexpr const char* BOSS_ATTACK_EVENT_NAME = "OnBossAttackEvent";
// The value has no "Get" in it.
inline constexpr const char* BOSS_GET_HAND_EVENT_NAME = "OnBossHandEvent";
inline constexpr const char* BOSS_ROARED_EVENT_NAME = "OnBossRoared";
inline constexpr const char* FIREBALL_COLLISION_EVENT_NAME = "OnFireballCollisionEvent";
// Separate from the ordinary coin collect channel, so a listener meant to answer both must be
// registered on both.
inline constexpr const char* BOSS_COIN_COLLECT_EVENT_NAME = "OnBossCoinCollectEvent";
// Raised by GameStats::UpdateBossCoins when the collected boss coins reach the kill requirement.
inline constexpr const char* PLAYER_CHARGE_METER_FILLED = "OnChargeMeterFilled";
inline constexpr const char* PLAYER_ATTACK_EVENT_NAME = "OnPlayerAttackEvent";
// The identifier says defeat, the value says "Death"; the player's own death uses the run flow
// channels.
inline constexpr const char* BOSS_DEFEAT_EVENT_NAME = "OnBossDeathEvent";

// Menus and screens
inline constexpr const char* MENU_OPEN_EVENT_NAME = "MenuOpenEvent";
inline constexpr const char* MENU_CLOSE_EVENT_NAME = "MenuCloseEvent";
// Settings values start with "On", while the menu and shop values do not.
inline constexpr const char* SETTINGS_OPEN_EVENT_NAME = "OnSettingsOpenEvent";
inline constexpr const char* SETTINGS_CLOSE_EVENT_NAME = "OnSettingsCloseEvent";
inline constexpr const char* SHOP_OPEN_EVENT_NAME = "ShopOpenEvent";
inline constexpr const char* SHOP_CLOSE_EVENT_NAME = "ShopCloseEvent";
inline constexpr const char* CAMERA_MOVED_EVENT_NAME = "OnCameraMovedEvent";
inline constexpr const char* MORE_GAMES_EVENT_NAME = "OnMoreGamesEvent";
inline constexpr const char* CREDITS_EVENT_NAME = "OnCreditsEvent";
inline constexpr const char* GDPR_ACCEPTED_EVENT = "OnGDPREvent";

// Shop and items
inline constexpr const char* ITEM_PURCHASED_EVENT_NAME = "OnItemPurchased";
inline constexpr const char* POWERUP_PURCHASED_EVENT_NAME = "OnPowerupPurchased";
inline constexpr const char* SKIN_CHANGED_EVENT_NAME = "OnSkinChanged";
// The value says "Purchase", not "Purchased" as the item and power-up values do.
inline constexpr const char* UPGRADE_PURCHASED_EVENT_NAME = "OnUpgradePurchaseEvent";
inline constexpr const char* EQUIP_STATE_CHANGED_EVENT_NAME = "OnEquipStateChanged";

// Audio
inline constexpr const char* PLAY_SFX_EVENT_NAME = "OnPlaySFXEvent";
// The capital S in "FootStep" does not affect the lookup, but the word "Play" does.
inline constexpr const char* FOOTSTEP_EVENT_NAME = "OnPlayFootStepEvent";
inline constexpr const char* MUSIC_CHANGE_EVENT_NAME = "OnMusicChangeEvent";
inline constexpr const char* MUSIC_STATE_EVENT_NAME = "OnMusicStateEvent";
inline constexpr const char* SFX_STATE_EVENT_NAME = "OnSFXStateEvent";
// Music pause and resume are channels of their own; raising the run's pause channel does not raise
// them.
inline constexpr const char* MUSIC_PAUSE_EVENT_NAME = "OnMusicPauseEvent";
inline constexpr const char* MUSIC_RESUME_EVENT_NAME = "OnMusicResumeEvent";

// Every name above, for checks over the whole table.
inline constexpr const char* ALL_EVENT_NAMES[] = {
    START_CLICK_EVENT_NAME,
    START_OBSTACLE_SPAWN_EVENT_NAME,
    DISTANCE_UPDATE_EVENT_NAME,
    BEST_DISTANCE_UPDATE_EVENT_NAME,
    PLAYER_POSITION_BROADCAST_EVENT_NAME,
    DEATH_START_EVENT_NAME,
    DEATH_EVENT_NAME,
    PAUSE_EVENT_NAME,
    RESUME_CLICK_EVENT_NAME,
    RESTART_CLICK_EVENT_NAME,
    QUIT_CLICK_EVENT_NAME,
    DEATH_CHANCE_EXIT_EVENT_NAME,
    COIN_COLLECT_EVENT_NAME,
    COIN_UPDATE_EVENT,
    BOOST_FORWARD_COLLECT_EVENT_NAME,
    PROJECTILE_SPAWN_EVENT_NAME,
    GROUND_COLLAPSE_START_EVENT_NAME,
    GROUND_RESURRECT_START_EVENT_NAME,
    PORTAL_ENTER_EVENT_NAME,
    MAGNETISM_START_EVENT_NAME,
    BARRIER_START_EVENT_NAME,
    BARRIER_END_EVENT_NAME,
    BLIGHT_START_EVENT_NAME,
    MAGNETIZER_UNLOCKED_EVENT_NAME,
    BARRIER_UNLOCKED_EVENT_NAME,
    ANALYTICS_MAGRADUP_EVENT_NAME,
    ANALYTICS_MAGTIMUP_EVENT_NAME,
    BOSS_ATTACK_SEQUENCE_EVENT_NAME,
    BOSS_ATTACK_ANIMATION_EVENT_NAME,
    BOSS_RESET_ATTACK_SEQUENCE_EVENT_NAME,
    BOSS_ATTACK_EVENT_NAME,
    BOSS_GET_HAND_EVENT_NAME,
    BOSS_ROARED_EVENT_NAME,
    FIREBALL_COLLISION_EVENT_NAME,
    BOSS_COIN_COLLECT_EVENT_NAME,
    PLAYER_CHARGE_METER_FILLED,
    PLAYER_ATTACK_EVENT_NAME,
    BOSS_DEFEAT_EVENT_NAME,
    MENU_OPEN_EVENT_NAME,
    MENU_CLOSE_EVENT_NAME,
    SETTINGS_OPEN_EVENT_NAME,
    SETTINGS_CLOSE_EVENT_NAME,
    SHOP_OPEN_EVENT_NAME,
    SHOP_CLOSE_EVENT_NAME,
    CAMERA_MOVED_EVENT_NAME,
    MORE_GAMES_EVENT_NAME,
    CREDITS_EVENT_NAME,
    GDPR_ACCEPTED_EVENT,
    ITEM_PURCHASED_EVENT_NAME,
    POWERUP_PURCHASED_EVENT_NAME,
    SKIN_CHANGED_EVENT_NAME,
    UPGRADE_PURCHASED_EVENT_NAME,
    EQUIP_STATE_CHANGED_EVENT_NAME,
    PLAY_SFX_EVENT_NAME,
    FOOTSTEP_EVENT_NAME,
    MUSIC_CHANGE_EVENT_NAME,
    MUSIC_STATE_EVENT_NAME,
    SFX_STATE_EVENT_NAME,
    MUSIC_PAUSE_EVENT_NAME,
    MUSIC_RESUME_EVENT_NAME,
};

}  // namespace game::EventConstants
