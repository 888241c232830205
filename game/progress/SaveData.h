/*
 * Defines the save record together with the single list of names and fields that saving and
 * loading share. A fresh record carries the defaults, and a reader that starts from one leaves
 * them standing wherever a key is absent. Adding a field takes three matching edits: the member,
 * its visit call and kFieldCount.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Everything that outlives the application. The field order is the key order of the save file.
struct SaveData {
    // An absent list and an empty one are different states: they are written as null and [] and
    // compare unequal.
    std::optional<std::vector<int32_t>> HighScores;  // highest first; absent until the first score
    int32_t Coins = 0;
    int32_t BossCoins = 0;
    bool unlockedPowerups = false;
    int32_t BestDistance = 0;
    int32_t MostCoinsOneRun = 0;
    int32_t MostBossesOneRun = 0;
    bool UnlockedMagnetizer = false;
    // Defaults such as this one also apply to a save file that lacks the key, so changing one
    // changes what such a file loads as.
    int32_t MagnetizerRadius = 2;
    int32_t MagnetizerTime = 5;
    int32_t MagnetizerLevel = 0;
    int32_t MagnetizerCost = 250;
    bool UnlockedBarrier = false;
    int32_t BarrierTime = 10;
    int32_t BarrierLevel = 0;
    int32_t BarrierCost = 500;
    int32_t BlightTime = 5;
    int32_t ZombieSkinCost = 1000;
    bool UnlockedZombieSkin = false;
    bool EquippedZombieSkin = false;
    int32_t ZombieSkinLevel = 0;
    bool GDPR_Asked = false;
    bool GDPR_Permission = false;
    int32_t DeviceNumber = 0;
    // Absent is distinct from an empty string, and is written as null.
    std::optional<std::string> GroupCode;
    int32_t totalDistanceRan = 0;
    int32_t totalCoinsCollected = 0;
    int32_t totalCoinsSpent = 0;
    int32_t totalBossKills = 0;
    int32_t totalDeathsByBoss = 0;
    int32_t totalDeaths = 0;
    int32_t totalRestarts = 0;
    int32_t totalAdsWatched = 0;
    int32_t totalTime = 0;

    // Compares every member, so a new field takes part without an edit here.
    bool operator==(const SaveData&) const = default;

    // Calls `visit(name, field)` for every field, in declaration order. The writer and the reader
    // both walk this one list, so a field cannot be written under one name and read under another.
    template <class Self, class V>
    static void VisitFields(Self& s, V&& visit) {
        // The quoted names are the keys in the file. Changing one makes existing files lack the
        // new key and carry an unknown one, so the stored value is skipped. `Self` may be const,
        // for writing, or mutable, for reading. `visit` is called as one and the same object
        // throughout, so a visitor can keep state between fields.
        visit("HighScores", s.HighScores);
        visit("Coins", s.Coins);
        visit("BossCoins", s.BossCoins);
        visit("unlockedPowerups", s.unlockedPowerups);
        visit("BestDistance", s.BestDistance);
        visit("MostCoinsOneRun", s.MostCoinsOneRun);
        visit("MostBossesOneRun", s.MostBossesOneRun);
        visit("UnlockedMagnetizer", s.UnlockedMagnetizer);
        visit("MagnetizerRadius", s.MagnetizerRadius);
        visit("MagnetizerTime", s.MagnetizerTime);
        visit("MagnetizerLevel", s.MagnetizerLevel);
        visit("MagnetizerCost", s.MagnetizerCost);
        visit("UnlockedBarrier", s.UnlockedBarrier);
        visit("BarrierTime", s.BarrierTime);
        visit("BarrierLevel", s.BarrierLevel);
        visit("BarrierCost", s.BarrierCost);
        visit("BlightTime", s.BlightTime);
        visit("ZombieSkinCost", s.ZombieSkinCost);
        visit("UnlockedZombieSkin", s.UnlockedZombieSkin);
        visit("EquippedZombieSkin", s.EquippedZombieSkin);
        visit("ZombieSkinLevel", s.ZombieSkinLevel);
        visit("GDPR_Asked", s.GDPR_Asked);
        visit("GDPR_Permission", s.GDPR_Permission);
        visit("DeviceNumber", s.DeviceNumber);
        visit("GroupCode", s.GroupCode);
        visit("totalDistanceRan", s.totalDistanceRan);
        visit("totalCoinsCollected", s.totalCoinsCollected);
        visit("totalCoinsSpent", s.totalCoinsSpent);
        visit("totalBossKills", s.totalBossKills);
        visit("totalDeathsByBoss", s.totalDeathsByBoss);
        visit("totalDeaths", s.totalDeaths);
        visit("totalRestarts", s.totalRestarts);
        visit("totalAdsWatched", s.totalAdsWatched);
        visit("totalTime", s.totalTime);
    }
    // Must equal the number of visit calls above: SaveDataJson::Read derives its count of unknown
    // keys from it, and a wrong number would skew that count.
    static constexpr int kFieldCount = 34;
};

}  // namespace game
