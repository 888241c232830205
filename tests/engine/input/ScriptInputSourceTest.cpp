/*
 * Checks the reader and player of input scripts, text in which each line names a frame and an
 * event. A table of faulty scripts pins down the exact error messages with line and column, and
 * playback tests poll a parsed script frame by frame and compare the resulting touches, keys and
 * mouse. Others cover the lookup of pressed elements, which files Load refuses, and how odd bytes
 * are treated. Parse and Load both return null and fill the error string on failure.
 */
#include "engine/input/ScriptInputSource.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/core/Screen.h"
#include "engine/input/InputFrame.h"
#include "tests/support/ScratchDir.h"

namespace eng {
namespace {

// One faulty script with the whole message expected for it. The pointers refer to string literals,
// which live as long as the program.
struct BadScript {
    const char* text;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadScript. Failures then show the script text instead of the raw bytes of the struct.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

class ScriptInputSourceBadTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptInputSourceBadTest, NamesTheLineAndColumn) {
    std::string error;
    auto script = ScriptInputSource::Parse(GetParam().text, "s.txt", error);
    EXPECT_EQ(script, nullptr);
    // The full text is compared, so rewording a message means changing the table as well.
    EXPECT_EQ(error, GetParam().error);
}

// Lines and columns count from 1 and point at the offending word: in "  5 jump 0" the word jump
// starts at column 5. When something is missing, the column is one past the end, so the seven
// characters of "4 press" give 8. Fingers are followed in frame order, not file order: a move at
// frame 3 fails although a line above it presses that finger at frame 9. In the last case ten
// fingers are accepted and the eleventh is refused.
INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptInputSourceBadTest,
    ::testing::Values(
        BadScript{"x down 0 1 1", "s.txt:1:1: expected a frame number (0 or more), got 'x'"},
        BadScript{"-1 down 0 1 1", "s.txt:1:1: expected a frame number (0 or more), got '-1'"},
        BadScript{"\n\n  5 jump 0", "s.txt:3:5: expected down, move, up, key, mouse or press, got 'jump'"},
        BadScript{"4 press", "s.txt:1:8: missing values; the form is <frame> press <name or path>"},
        BadScript{"5", "s.txt:1:2: expected an event after the frame"},
        BadScript{"0 down 0 10", "s.txt:1:12: missing values; the form is <frame> down <finger> <x> <y>"},
        BadScript{"0 down 0 10 10 10",
                  "s.txt:1:16: unexpected text; the form is <frame> down <finger> <x> <y>"},
        BadScript{"0 down one 10 10", "s.txt:1:8: expected a finger id (a whole number from 0), got 'one'"},
        BadScript{"0 down 0 -3 10",
                  "s.txt:1:10: expected an x coordinate (pixels from 0, or 0% to 100%), got '-3'"},
        BadScript{"0 down 0 10 120%",
                  "s.txt:1:13: expected a y coordinate (pixels from 0, or 0% to 100%), got '120%'"},
        BadScript{"0 down 0 % 1",
                  "s.txt:1:10: expected an x coordinate (pixels from 0, or 0% to 100%), got '%'"},
        BadScript{"0 down 0 nan 1",
                  "s.txt:1:10: expected an x coordinate (pixels from 0, or 0% to 100%), got 'nan'"},
        BadScript{"0 key jump down",
                  "s.txt:1:7: unknown key 'jump' (keys: up down left right w a s d space escape return p r c "
                  "f1 back)"},
        BadScript{"0 key space pressed", "s.txt:1:13: expected 'down' or 'up', got 'pressed'"},
        BadScript{"0 mouse 3 down", "s.txt:1:9: expected a mouse button 0, 1 or 2 (or 'move'), got '3'"},
        BadScript{"0 up 2",
                  "s.txt:1:6: finger 2 is not down (it needs a 'down' line at this frame or earlier)"},
        BadScript{"9 down 1 1 1\n3 move 1 2 2",
                  "s.txt:2:8: finger 1 is not down (it needs a 'down' line at this frame or earlier)"},
        BadScript{"0 down 1 1 1\n4 down 1 2 2", "s.txt:2:8: finger 1 is already down"},
        BadScript{"0 down 0 1 1\n0 down 1 1 1\n0 down 2 1 1\n0 down 3 1 1\n0 down 4 1 1\n0 down 5 1 1\n"
                  "0 down 6 1 1\n0 down 7 1 1\n0 down 8 1 1\n0 down 9 1 1\n0 down 10 1 1",
                  "s.txt:11:3: more than 10 fingers down at once"}));

// Plays a script and gives the input after each frame.
class ScriptPlayback {
public:
    // Takes over the script, which callers can then reach only through the script member.
    explicit ScriptPlayback(std::unique_ptr<ScriptInputSource> s) : script(std::move(s)) {}
    // The first call plays frame 0. The reference returned is to the same state each time, so a
    // frame must be checked before the next one is played.
    const Input::State& Next() {
        frame.Begin();
        script->Poll(frame);
        return state;
    }
    std::unique_ptr<ScriptInputSource> script;
    Input::State state;
    InputFrame frame{state};
};

TEST(ScriptInputSourceTest, PlaysEventsAtTheirFramesWithPercentAndPixelCoordinates) {
    // Percentages are taken of this size: 25% 50% becomes (250, 250), and 30% 10% becomes (300,
    // 50).
    Screen::SetSize(1000, 500);
    std::string error;
    // Comments, a blank line with a carriage return and a capital letter in a key name must all be
    // accepted.
    auto parsed = ScriptInputSource::Parse(
        "# two fingers\n"
        "2 down 0 25% 50%   # left half\n"
        "\r\n"
        "3 down 1 900 100\n"
        "3 move 0 30% 10%\n"
        "4 up 0\n"
        "4 key Space down\n"
        "4 mouse move 5000 10\n"
        "4 mouse 1 down\n",
        "t.txt", error);
    ASSERT_NE(parsed, nullptr) << error;
    ScriptPlayback play(std::move(parsed));

    // Frames before the first event are played as well, with nothing in them.
    EXPECT_EQ(play.Next().touchCount, 0);  // frame 0
    EXPECT_EQ(play.Next().touchCount, 0);  // frame 1

    const Input::State& f2 = play.Next();
    ASSERT_EQ(f2.touchCount, 1);
    EXPECT_EQ(f2.touches[0].position, Vec2(250, 250));
    EXPECT_EQ(f2.touches[0].phase, TouchPhase::Began);

    const Input::State& f3 = play.Next();
    ASSERT_EQ(f3.touchCount, 2);
    EXPECT_EQ(f3.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(f3.touches[0].position, Vec2(300, 50));
    EXPECT_EQ(f3.touches[1].fingerId, 1);
    EXPECT_EQ(f3.touches[1].position, Vec2(900, 100));

    const Input::State& f4 = play.Next();
    EXPECT_EQ(f4.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(f4.keysDown[static_cast<size_t>(Key::Space)]);
    EXPECT_TRUE(f4.mouseDown[1]);
    // The script asks for x = 5000, which is limited to the screen width of 1000.
    EXPECT_EQ(f4.mousePosition, Vec2(1000, 10));  // kept on the screen
    // Finished means that no events are left, not that everything was released: finger 1 is still
    // down in the next frame.
    EXPECT_TRUE(play.script->finished());

    const Input::State& f5 = play.Next();
    ASSERT_EQ(f5.touchCount, 1);
    EXPECT_EQ(f5.touches[0].fingerId, 1);
    // The screen size is global, so the other tests should not inherit the small one.
    Screen::SetSize(1920, 1080);
}

TEST(ScriptInputSourceTest, LinesOfOneFrameMayComeOutOfOrderInTheFile) {
    std::string error;
    // Events are sorted by frame before they are checked. Otherwise the up on the first line would
    // be refused, its finger not being down yet.
    auto parsed = ScriptInputSource::Parse("5 up 0\n1 down 0 1 1\n", "t.txt", error);
    ASSERT_NE(parsed, nullptr) << error;
    ASSERT_EQ(parsed->events().size(), 2u);
    EXPECT_EQ(parsed->events()[0].kind, ScriptInputSource::Kind::Down);
    // The event keeps the line it was written on, so messages still point at the right place after
    // sorting.
    EXPECT_EQ(parsed->events()[0].line, 2);
}

TEST(ScriptInputSourceTest, APressTouchesItsElementsCentreForOneFrame) {
    std::string error;
    // The target runs to the end of the line without the comment and the blanks before it, so a
    // path may contain spaces.
    auto parsed = ScriptInputSource::Parse(
        "2 press Screens/Pause Button  # a path with a space\n"
        "3 press Hidden\n"
        "5 down 0 1 1\n",
        "s.txt", error);
    ASSERT_NE(parsed, nullptr) << error;
    std::vector<std::string> asked;
    // Stands in for the search through the interface: it either fills in the centre and returns
    // true, or gives a reason and returns false. It refers to the list of asked targets, which
    // therefore has to outlive the script.
    parsed->SetLocator([&](std::string_view target, Vec2& centre, std::string& why) {
        asked.emplace_back(target);
        if (target == "Hidden") {
            why = "the element is not visible at this frame";
            return false;
        }
        centre = {300, 200};
        return true;
    });
    ScriptPlayback play(std::move(parsed));
    // Plays frames 0 and 1, where the script has no event.
    play.Next();
    play.Next();
    const Input::State& down = play.Next();  // frame 2
    ASSERT_EQ(down.touchCount, 1);
    EXPECT_EQ(down.touches[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(down.touches[0].position.x, 300);
    EXPECT_FLOAT_EQ(down.touches[0].position.y, 200);
    // Presses use finger ids from a range of their own, starting at kPressFingerBase.
    EXPECT_GE(down.touches[0].fingerId, ScriptInputSource::kPressFingerBase);
    const Input::State& up = play.Next();  // frame 3: lifted, and the next press fails
    ASSERT_EQ(up.touchCount, 1);
    EXPECT_EQ(up.touches[0].phase, TouchPhase::Ended);
    // The message joins the script name, the line of the press, its target and the locator's own
    // reason.
    EXPECT_EQ(play.script->failure(), "s.txt:2: press 'Hidden': the element is not visible at this frame");
    // One request per press, in playing order.
    EXPECT_EQ(asked, (std::vector<std::string>{"Screens/Pause Button", "Hidden"}));
    // These two calls play frames 4 and 5. The down written for frame 5 would still be held in
    // frame 6, so a count of zero there proves that it was not played.
    play.Next();
    play.Next();
    EXPECT_EQ(play.Next().touchCount, 0);  // nothing plays after a failed press
    EXPECT_TRUE(play.script->finished());
}

TEST(ScriptInputSourceTest, OnlyARegularFileOfBoundedSizeIsLoaded) {
    testsupport::ScratchDir scratch;
    const std::string fifo = scratch.File("fifo.txt");
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that simply
    // opened this path could hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = scratch.Write("big.txt", "").string();
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(big, ScriptInputSource::kMaxScriptBytes + 1);  // sparse: costs no disk
    const std::string limit = std::to_string(ScriptInputSource::kMaxScriptBytes);
    struct Case {
        std::string path, error;
    };
    // Each message starts with the path as it was given. The first also carries the system's own
    // wording for a missing file.
    const Case cases[] = {
        {"/nonexistent/dir/input.txt",
         "/nonexistent/dir/input.txt: cannot open the input script (No such file or directory)"},
        // A folder is no empty script, and a FIFO or a device is never waited on or read without end.
        {scratch.path().string(), scratch.path().string() + ": the input script is not a regular file"},
        {fifo, fifo + ": the input script is not a regular file"},
        {"/dev/zero", "/dev/zero: the input script is not a regular file"},
        {big, big + ": the input script is " + std::to_string(ScriptInputSource::kMaxScriptBytes + 1) +
                  " bytes; scripts of at most " + limit + " bytes are read"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps an earlier message from passing for a later one.
        std::string error;
        EXPECT_EQ(ScriptInputSource::Load(c.path, error), nullptr) << c.path;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptInputSourceTest, ALeadingByteOrderMarkIsSkippedAndInvisibleBytesShowInMessages) {
    testsupport::ScratchDir scratch;
    std::string error;
    // The literal is split after the mark because a hex escape takes in as many hex digits as
    // follow; joined up, the 3 would become part of the last byte. The same goes for the splits
    // below.
    auto bom = ScriptInputSource::Load(scratch.Write("bom.txt",
                                                     "\xEF\xBB\xBF"
                                                     "3 key space down\n"),
                                       error);
    ASSERT_NE(bom, nullptr) << error;
    ASSERT_EQ(bom->events().size(), 1u);
    EXPECT_EQ(bom->events()[0].frame, 3);

    // A byte-order mark further on, a no-break space and a control byte are shown for what they are.
    EXPECT_EQ(ScriptInputSource::Parse("0 key space down\n\xEF\xBB\xBF"
                                       "1 key space up",
                                       "s.txt", error),
              nullptr);
    EXPECT_EQ(error, "s.txt:2:1: expected a frame number (0 or more), got '\\xEF\\xBB\\xBF1'");
    // A no-break space does not separate words, so the key name is one word that starts at column
    // 7.
    EXPECT_EQ(ScriptInputSource::Parse("0 key sp\xC2\xA0"
                                       "ace down",
                                       "s.txt", error),
              nullptr);
    EXPECT_EQ(error,
              "s.txt:1:7: unknown key 'sp\\xC2\\xA0ace' (keys: up down left right w a s d space escape "
              "return p r c f1 back)");
    // The length is given because building a string from the bare literal would stop at the zero
    // byte and lose the x.
    EXPECT_EQ(ScriptInputSource::Parse(std::string("0 jump\0x", 8), "s.txt", error), nullptr);
    EXPECT_EQ(error, "s.txt:1:3: expected down, move, up, key, mouse or press, got 'jump\\x00x'");
}

TEST(ScriptInputSourceTest, EmptyScriptIsFinishedAtOnce) {
    std::string error;
    auto parsed = ScriptInputSource::Parse("# nothing\n\n", "e.txt", error);
    ASSERT_NE(parsed, nullptr);
    // A script with no events is valid, and it counts as finished before the first poll.
    EXPECT_TRUE(parsed->finished());
}

}  // namespace
}  // namespace eng
