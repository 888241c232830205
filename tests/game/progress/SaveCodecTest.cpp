#include "game/progress/SaveCodec.h"

#include <gtest/gtest.h>

using game::SaveCodec;

TEST(SaveCodec, DecodeUndoesEncodeForAnyText) {
    const std::string texts[] = {
        "",
        "a",
        "{\"Coins\":0}",
        "quotes \" and \\ backslashes \\\\ \"\"",
        std::string("controls \b\t\n\f\r \x01\x1f\x7f and a NUL: ") + '\0' + " after",
        "non-ASCII: \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
        std::string(1000, 'x'),  // longer than the key's cycle
    };
    for (const std::string& t : texts) {
        std::string file = SaveCodec::Encode(t);
        EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);
        std::string back, why;
        ASSERT_TRUE(SaveCodec::Decode(file, back, &why)) << why;
        EXPECT_EQ(back, t);
        EXPECT_EQ(SaveCodec::Encode(t), file);  // the same text always gives the same file
    }
}

TEST(SaveCodec, ScrambleNeverLeavesBytesInTheClear) {
    // Zero bytes come out as the key itself: a key that reached 0 would show as a 0 byte.
    std::string zeros(4096, '\0');
    SaveCodec::Scramble(zeros);
    EXPECT_EQ(zeros.find('\0'), std::string::npos);
    // An even step is the fault the constants avoid: its key dies within 8 bytes.
    std::string evenStep(64, '\0');
    SaveCodec::Scramble(evenStep, SaveCodec::kSeed, 0x8C);
    EXPECT_NE(evenStep.find('\0'), std::string::npos);
}

TEST(SaveCodec, Base64MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
    };
    for (auto [bytes, text] : vectors) {
        EXPECT_EQ(SaveCodec::Base64Encode(bytes), text);
        std::string out;
        ASSERT_TRUE(SaveCodec::Base64Decode(text, out)) << text;
        EXPECT_EQ(out, bytes);
    }
    std::string out;
    EXPECT_TRUE(SaveCodec::Base64Decode("Zm9v\n", out));  // an editor's trailing line feed
    EXPECT_EQ(out, "foo");
}

TEST(SaveCodec, Base64RejectsWhatIsNotBase64) {
    const char* bad[] = {"Zg=",  "Z===",  "Zg==Zg==",     "Zm9v!A==", "=Zm9",
                         "Zm=v", "Zm 9v", "Zm9v\n\nZm9v", "-_8="};
    for (const char* text : bad) {
        std::string out = "stale", why;
        EXPECT_FALSE(SaveCodec::Base64Decode(text, out, &why)) << text;
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(why.empty());
    }
}

TEST(SaveCodec, Utf8CheckRejectsMalformedSequences) {
    const std::pair<std::string, bool> cases[] = {
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xC0\x80", false},          // overlong NUL
        {"\xE0\x80\xAF", false},      // overlong '/'
        {"\xED\xA0\x80", false},      // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xE6\x97", false},          // cut short
        {"\x80", false},              // a lone continuation byte
        {"\xFF", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(SaveCodec::IsValidUtf8(text), valid) << text;
    std::string text, why;
    EXPECT_FALSE(SaveCodec::Decode(SaveCodec::Encode("\xFF"), text, &why));
    EXPECT_NE(why.find("UTF-8"), std::string::npos);
}
