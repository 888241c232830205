/*
 * Checks the text form of a SaveData record in both directions. Fixed strings pin the exact output
 * for a fresh record, both as plain JSON and after SaveCodec has encoded it. Other tests send a
 * fully changed record through Write and Read, read text with missing or unknown keys, and go
 * through inputs that Read must refuse. A refused read must name its reason and leave a fresh
 * record behind.
 */
#include "game/progress/SaveDataJson.h"

#include <gtest/gtest.h>

#include "game/progress/SaveCodec.h"

using game::SaveData;
using game::SaveDataJson;

namespace {

// Pins names, order and defaults of the fields, with no white space between tokens. HighScores and
// GroupCode are optional and appear as null while unset. Adding, renaming or moving a field
// changes this text and with it the encoded file below.
constexpr const char* kFreshJson =
    "{\"HighScores\":null,\"Coins\":0,\"BossCoins\":0,\"unlockedPowerups\":false,\"BestDistance\":0,"
    "\"MostCoinsOneRun\":0,\"MostBossesOneRun\":0,\"UnlockedMagnetizer\":false,\"MagnetizerRadius\":2,"
    "\"MagnetizerTime\":5,\"MagnetizerLevel\":0,\"MagnetizerCost\":250,\"UnlockedBarrier\":false,"
    "\"BarrierTime\":10,\"BarrierLevel\":0,\"BarrierCost\":500,\"BlightTime\":5,\"ZombieSkinCost\":1000,"
    "\"UnlockedZombieSkin\":false,\"EquippedZombieSkin\":false,\"ZombieSkinLevel\":0,\"GDPR_Asked\":false,"
    "\"GDPR_Permission\":false,\"DeviceNumber\":0,\"GroupCode\":null,\"totalDistanceRan\":0,"
    "\"totalCoinsCollected\":0,\"totalCoinsSpent\":0,\"totalBossKills\":0,\"totalDeathsByBoss\":0,"
    "\"totalDeaths\":0,\"totalRestarts\":0,\"totalAdsWatched\":0,\"totalTime\":0}";

// The file of a fresh record for our seed and step. Changing either makes every stored save unreadable.
constexpr const char* kFreshFile =
    "3Nl32vBD/"
    "ADoKXpgVbHhtgvX01EUhAZNNDnl4xtpDexUCPxcfsVcwT3rs7GCZWMshFAal4cEmMa17i8glfGpYsuIWp+1acoQ8x92YAPq4aAC"
    "mcVDe8kiTDRvnLxeJTzMSR7tRnmJFdMr+dL8hH9NLJRIGoCYBYrxsvV9aYfn7VbJl1DQ/"
    "E7LLuY8cXYD4vWmFZnFFTaHHEZrOZKyUCUq904B"
    "2kFFykuKcqi9qcUnLQ6GXBGWowKVxrXPNj7S6fU2i9ly0vBFyhfuIXphO+"
    "75pguZxUN7ySJCIHW6p14xKvFkFMxHNZEd1jf3vcaZZ2AgjF4b"
    "sbYZncqi6X1p0aqjcMLXHfH2Wd0K4ilLehrurflWi9NRFYodUS5+rZ9SPSrvBUGPHzXpTpF1svrhtGR8N8UBSsPnR83hq/"
    "I4O8Ofpm7C2QWG"
    "uwn1DOo5dnYk4OatJNSMB3XRXhN3K/"
    "PxYiUj7EQQ2ldNxEKBbr7M+J5lLXmBWhOAskfN5rbuNiPHrqtZyJZd2vJ4xArpeSV1Fuf8pkuZpRw6"
    "iQZGFHC2vXsuOeZLWYUDO4lop1eJwNKEYGonxQEZkrsYio/l3BsD5ZSfZtWWVsDkQsANpWF5chv46u9F/"
    "5oFPogKbTJ2vbZFaXWzC1n4QXje"
    "X6Bov/qxzWV6L4sXXYe4H47Pg/"
    "IsJ9alrGb1mlGRrRuDQfM0a3IbyOCqCci8HDuHCkAzfrvxDXtjoVMUy1J76ECKaajM45Jle2HdC1PRowSb"
    "wqvZMCDEgKZvy4gdiacHjRfoL35/M+7utw/IvQoVhBxQZSHv/xU/IPdGF/tWdt9HkCXhr7/Vf2A3hlctlqQfjtGz6H1ph+ftd8iPXt/"
    "WT9w0"
    "5i98exLvrflXl90HOJ8OTxNysrYVcX/+";

// Every field away from its fresh value.
SaveData Filled() {
    SaveData s;
    int v = 1;
    // Goes through the visitor instead of naming fields, so a field added to the visitor is
    // covered without a change here.
    SaveData::VisitFields(s, [&](const char*, auto& field) {
        using F = std::decay_t<decltype(field)>;
        // Numbers come out different for each field: the first is 7919 - 3 = 7916, the second
        // 15838 - 3 = 15835. Two fields swapped by a faulty read would therefore not compare
        // equal. The string holds characters that need escaping, and the list holds both 32-bit
        // limits.
        if constexpr (std::is_same_v<F, int32_t>)
            field = (v++ * 7919) % 100000 - 3;
        else if constexpr (std::is_same_v<F, bool>)
            field = true;
        else if constexpr (std::is_same_v<F, std::optional<std::string>>)
            field = "group\t\"A\"\n\xC3\xA9";
        else
            field = std::vector<int32_t>{2147483647, -2147483647 - 1, 0};
    });
    return s;
}

}  // namespace

TEST(SaveDataJson, FreshRecordGoldenTextAndFile) {
    EXPECT_EQ(SaveDataJson::Write(SaveData{}), kFreshJson);
    // Compared in both directions: encoding must give the stored file exactly, and that file must
    // decode to the same text.
    EXPECT_EQ(game::SaveCodec::Encode(kFreshJson), kFreshFile);
    std::string text;
    ASSERT_TRUE(game::SaveCodec::Decode(kFreshFile, text));
    EXPECT_EQ(text, kFreshJson);
    SaveData read;
    ASSERT_TRUE(SaveDataJson::Read(text, read));
    EXPECT_EQ(read, SaveData{});
}

TEST(SaveDataJson, StringsAreEscapedAsUtf16Units) {
    // The slash and the tilde pass unchanged, while control characters, 0x7F and non-ASCII text
    // become escapes with upper-case hex digits. U+1F600 lies above 0xFFFF and needs two units:
    // 0xF600 remains after subtracting 0x10000, its upper bits give D83D and its lower ten bits
    // DE00.
    const std::pair<std::string, std::string> cases[] = {
        {"plain ~", "\"plain ~\""},
        {"\"\\/", "\"\\\"\\\\/\""},
        {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
        {std::string("\x01\x1f\x7f", 3) + std::string(1, '\0'), "\"\\u0001\\u001F\\u007F\\u0000\""},
        {"\xC3\xA9\xE6\x97\xA5", "\"\\u00E9\\u65E5\""},
        {"\xF0\x9F\x98\x80", "\"\\uD83D\\uDE00\""},  // a surrogate pair
        {"a\xFF"
         "b",
         "\"a\\uFFFDb\""},  // malformed UTF-8 is replaced, not passed through
    };
    for (const auto& [value, json] : cases) {
        std::string out;
        SaveDataJson::AppendString(out, value);
        EXPECT_EQ(out, json);
    }
}

TEST(SaveDataJson, EveryFieldSurvivesWriteAndRead) {
    const SaveData filled = Filled();
    const std::string text = SaveDataJson::Write(filled);
    // The group string does contain a line feed, so this also shows that it is written as an
    // escape and not as a raw character.
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos);
    SaveData read;
    std::string why;
    ASSERT_TRUE(SaveDataJson::Read(text, read, &why)) << why;
    EXPECT_EQ(read, filled);
}

TEST(SaveDataJson, ReadsByNameSkipsUnknownKeysAndKeepsMissingOnesFresh) {
    // Keys out of order, one written before most fields existed, others that name no field.
    const char* text =
        " {\"totalTime\":7,\"Extra\":{\"nested\":[1,{\"a\":null}]},\"Coins\":42,\"HighScores\":[9,8,7],"
        "\"GroupCode\":\"\\u00e9\",\"zzz\":\"?\"} ";
    SaveData read;
    std::string why;
    ASSERT_TRUE(SaveDataJson::Read(text, read, &why)) << why;
    SaveData expected;
    expected.totalTime = 7;
    expected.Coins = 42;
    expected.HighScores = std::vector<int32_t>{9, 8, 7};
    expected.GroupCode = "\xC3\xA9";
    EXPECT_EQ(read, expected);  // so MagnetizerCost 250, BarrierTime 10 and the rest stay fresh
}

TEST(SaveDataJson, RejectsBrokenTextAndFieldsOfTheWrongType) {
    // The second string must occur in the reported reason: the field's name when the JSON is sound
    // but a value does not fit, otherwise what is wrong with the text as a whole. Numbers are
    // refused rather than cut: 2147483648 is one above the 32-bit limit, and 1.5 is not rounded.
    const std::pair<const char*, const char*> cases[] = {
        {"", "not JSON"},
        {"{\"Coins\":", "not JSON"},
        {"{\"Coins\":1} trailing", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {"null", "not a JSON object"},
        {"{\"Coins\":\"5\"}", "Coins"},
        {"{\"Coins\":1.5}", "Coins"},
        {"{\"Coins\":2147483648}", "Coins"},
        {"{\"Coins\":-2147483649}", "Coins"},
        {"{\"Coins\":1e999}", "not JSON"},  // too large for any number type
        {"{\"Coins\":null}", "Coins"},
        {"{\"GDPR_Asked\":1}", "GDPR_Asked"},
        {"{\"HighScores\":5}", "HighScores"},
        {"{\"HighScores\":[1,\"2\"]}", "HighScores"},
        {"{\"HighScores\":[1,4294967296]}", "HighScores"},
        {"{\"GroupCode\":5}", "GroupCode"},
        {"{\"GroupCode\":\"\\ud800\"}", "not JSON"},  // a lone surrogate is no text
    };
    for (const auto& [text, reason] : cases) {
        SaveData read;
        // Makes the record differ from a fresh one beforehand, so the last check proves that a
        // failed read resets it instead of merely leaving it untouched.
        read.Coins = 99;
        std::string why;
        EXPECT_FALSE(SaveDataJson::Read(text, read, &why)) << text;
        EXPECT_NE(why.find(reason), std::string::npos) << text << " -> " << why;
        EXPECT_EQ(read, SaveData{}) << text;
    }
    // Edge values that do fit are read.
    SaveData read;
    ASSERT_TRUE(
        SaveDataJson::Read("{\"Coins\":-2147483648,\"BestDistance\":2147483647,\"HighScores\":[]}", read));
    EXPECT_EQ(read.Coins, -2147483647 - 1);
    EXPECT_EQ(read.BestDistance, 2147483647);
    // An empty array gives a list with no entries, which is not equal to the unset state that null
    // stands for.
    EXPECT_EQ(read.HighScores, std::vector<int32_t>{});
}
