// The driver's reading of scripts and options: words, comments and the rest of a line, the
// comparisons, the command line, and the selectors with and without the game's hooks.
#include "App/CommandLine.h"
#include "App/Comparison.h"
#include "App/ScriptLine.h"
#include "App/Selector.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Services/DriverHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace App;
using Platform::GameObject;

// Copies each word into a string of its own, so a whole line can be compared as one vector and the
// result holds nothing of the ScriptLine, which is a temporary in the table below.
std::vector<std::string> Words(const ScriptLine& line) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < line.size(); ++i) words.emplace_back(line.word(i));
    return words;
}

TEST(ScriptLine, SplitsWordsAndDropsComments) {
    using Words_ = std::vector<std::string>;
    // A '#' opens a comment just where a word would begin: "== #1" loses its last word, while
    // "a#b" stays whole. Tabs and a trailing carriage return separate words as spaces do, so "run
    // 1\r" gives "1" and not "1\r".
    const std::pair<const char*, Words_> cases[] = {
        {"frames 2", {"frames", "2"}},
        {"  \tclick   /Canvas/Button\t", {"click", "/Canvas/Button"}},
        {"# a whole comment", {}},
        {"", {}},
        {"frames 2 # then wait", {"frames", "2"}},
        {"expect text /Score == #1", {"expect", "text", "/Score", "=="}},
        {"set /A C.text a#b", {"set", "/A", "C.text", "a#b"}},
        {"run 1\r", {"run", "1"}},
    };
    for (const auto& [text, words] : cases) EXPECT_EQ(Words(ScriptLine(text)), words) << text;
}

TEST(ScriptLine, TheRestOfALineKeepsItsInnerSpaces) {
    // Words count from 0: pref, Name, string, two, words. The spaces between the last two must
    // survive, while the spaces before the comment must go with it.
    const ScriptLine line("pref Name string  two   words   # not this");
    EXPECT_EQ(line.RestFrom(3), "two   words");
    // The end index is exclusive: 1 to 3 covers words 1 and 2.
    EXPECT_EQ(line.Span(1, 3), "Name string");
    // Index 5 is one past the last word. Reading at or beyond the end gives empty text instead of
    // failing.
    EXPECT_EQ(line.RestFrom(5), "");
    EXPECT_EQ(line.word(9), "");
}

TEST(Comparison, ComparesAsNumbersWhenBothSidesAreNumbers) {
    using Op = Comparison::Op;
    // Both sides have to be numbers in full for a numeric comparison. "10" beats "9" as a number
    // though it sorts before it as text; "10X" forces text, and "3" >= "x" is false because '3'
    // sorts before 'x'. Contains stays a text test even for two numbers, as "12" and "2" show.
    const std::tuple<const char*, Op, const char*, bool> cases[] = {
        {"1", Op::Equal, "1.0", true},        {"0.25", Op::Equal, "2.5e-1", true}, {"10", Op::Greater, "9", true},
        {"10", Op::Less, "9", false},         {"-3", Op::LessEqual, "-3", true},   {"2", Op::NotEqual, "2.0", false},
        {"abc", Op::Less, "abd", true},       {"10", Op::Equal, "10X", false},     {"true", Op::Equal, "true", true},
        {"<none>", Op::Equal, "<none>", true}, {"Game over", Op::Contains, "over", true},
        {"12", Op::Contains, "2", true},      {"", Op::Equal, "", true},           {"3", Op::GreaterEqual, "x", false},
    };
    for (const auto& [actual, op, expected, holds] : cases)
        EXPECT_EQ(Comparison::Holds(actual, op, expected), holds) << actual << " vs " << expected;
    for (const char* word : {"==", "!=", "<", "<=", ">", ">=", "contains"}) EXPECT_TRUE(Comparison::ParseOp(word));
    // Operators are matched exactly, including their case.
    for (const char* word : {"=", "=>", "is", "CONTAINS"}) EXPECT_FALSE(Comparison::ParseOp(word)) << word;
}

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    // Mixes the two spellings, "--name value" and "--name=value". The repeated --assets collects
    // its values in the order given.
    const auto options = CommandLine::Parse({"--headless", "--script", "run.txt", "--data-dir=/tmp/saves", "--assets",
                                             "a", "--assets", "b", "--assets-root", "shipped", "--seed", "42",
                                             "--verbose", "--step", "0.05", "--scene", "Demo"},
                                            error);
    // An assertion, because the lines below dereference the result.
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->script, "run.txt");
    EXPECT_EQ(options->dataDir, "/tmp/saves");
    EXPECT_EQ(options->assetOverlays, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(options->assetRoot, "shipped");
    EXPECT_EQ(options->seed, 42u);
    EXPECT_TRUE(options->verbose);
    EXPECT_DOUBLE_EQ(options->step, 0.05);
    EXPECT_EQ(options->scene, "Demo");

    // No arguments at all is a valid command line and yields the defaults: a step of one sixtieth
    // of a second and seed 1.
    const auto defaults = CommandLine::Parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->headless);
    EXPECT_DOUBLE_EQ(defaults->step, 1.0 / 60);
    EXPECT_EQ(defaults->seed, 1u);
}

TEST(CommandLine, BadOptionsSayWhatIsWrong) {
    // Each message names the option and quotes the refused value. "-1" is taken as the value of
    // --seed and not as another option, "--scene=" counts as having no value, and a flag refuses
    // one.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--script"}, "--script needs a value"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0, not -1"},
        {{"--seed=1x"}, "--seed takes a whole number from 0, not 1x"},
        {{"--step", "0"}, "--step takes seconds above 0 (at most 10), not 0"},
        {{"--step", "fast"}, "--step takes seconds above 0 (at most 10), not fast"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--scene="}, "--scene needs a value"},
        {{"run.txt"}, "unknown option run.txt"},
    };
    for (const auto& [args, message] : cases) {
        // A new string for each row, so a message left by the row before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error));
        EXPECT_EQ(error, message);
    }
}

// GoogleTest builds a new fixture for each test, so every test gets its own engine to create
// objects in.
class SelectorTest : public ::testing::Test {
protected:
    Platform::Engine engine;

    GameObject* Make(const char* name, GameObject* parent = nullptr, const char* tag = nullptr) {
        GameObject* object = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        if (tag) object->SetTag(tag);
        return object;
    }
    // Reports the selector's own error when nothing is found and then returns null, so the
    // caller's comparison fails as well.
    static GameObject* Find(std::string_view selector) {
        const Selector::Found found = Selector::Find(selector);
        EXPECT_TRUE(found.object) << selector << ": " << found.error;
        return found.object;
    }
    static std::string Error(std::string_view selector) {
        const Selector::Found found = Selector::Find(selector);
        // The streamed text is evaluated just when the expectation fails, which is when an object
        // was found, so the null object of a passing check is never dereferenced.
        EXPECT_FALSE(found.object) << selector << " found " << found.object->Path();
        return found.error;
    }
};

TEST_F(SelectorTest, FindsByPathTagTypePlayerAndCamera) {
    GameObject* canvas = Make("Canvas");
    GameObject* hud = Make("Hud", canvas);
    GameObject* fire = Make("FireButton", hud, "FireButton");
    GameObject* player = Make("Body", nullptr, "Player");
    GameObject* eye = Make("Eye", player, "MainCamera");
    eye->AddComponent<Platform::Camera>();
    // Switching off the parent hides FireButton from the tag search although its own flag is still
    // on.
    hud->SetActive(false);

    EXPECT_EQ(Find("/Canvas/Hud/FireButton"), fire);  // a path finds inactive objects too
    EXPECT_EQ(Error("tag:FireButton"), "no active object tagged FireButton");
    hud->SetActive(true);
    EXPECT_EQ(Find("tag:FireButton"), fire);
    EXPECT_EQ(Find("tag:FireButton/"), fire);
    EXPECT_EQ(Find("type:Camera"), eye);
    EXPECT_EQ(Find("player"), player);
    EXPECT_EQ(Find("camera"), eye);
    // The part after the slash is a path below whatever the first part finds.
    EXPECT_EQ(Find("player/Eye"), eye);

    EXPECT_EQ(Error("/Canvas/Nothing"), "no object /Canvas/Nothing");
    // An unknown type name and a known type that no object carries give different errors.
    EXPECT_EQ(Error("type:NoSuchComponent"), "no component type NoSuchComponent");
    EXPECT_EQ(Error("type:DemoSpinner"), "no active object carries DemoSpinner");
    EXPECT_EQ(Error("player/Ear"), "no object Ear below /Body (player/Ear)");
    // malformed marks a selector that cannot be read, as opposed to one that finds nothing.
    EXPECT_TRUE(Selector::Find("Canvas").malformed);
    // Eye is a child of the player, so this one switch takes away both the camera and the player.
    player->SetActive(false);
    EXPECT_EQ(Error("camera"), "no main camera (an enabled Camera on an active object tagged MainCamera)");
    EXPECT_EQ(Error("player"), "no player (no active object tagged Player)");
}

TEST_F(SelectorTest, LevelAndAnimalsNeedTheLevelHook) {
    EXPECT_EQ(Error("level"), "this scene has no level");
    EXPECT_EQ(Error("animal:0"), "this scene has no level");

    GameObject* level = Make("Level");
    GameObject* deer = Make("Deer", level);
    GameObject* head = Make("Head", Make("Body", deer), "Head");
    GameObject* boar = Make("Boar", level);
    std::vector<GameObject*> animals{deer, boar};
    Platform::DriverHooks::Level hook;
    // Both functions capture locals by reference, so level and animals must outlive the hook.
    hook.root = [&] { return level; };
    hook.animals = [&] { return animals; };
    Platform::DriverHooks::Current().SetLevel(*level, hook);

    EXPECT_EQ(Find("level"), level);
    EXPECT_EQ(Find("animal:0"), deer);
    EXPECT_EQ(Find("animal:1"), boar);
    // "head" looks for the tag Head at whatever depth, here below Body; "Body/Head" on the next
    // line goes by names.
    EXPECT_EQ(Find("animal:0/head"), head);
    EXPECT_EQ(Find("animal:0/Body/Head"), head);
    EXPECT_EQ(Error("animal:1/head"), "/Level/Boar has no descendant tagged Head");
    // Animals count from 0, so 2 is the first index past a list of two. It is well formed but
    // finds nothing, unlike "x" and "-1".
    EXPECT_EQ(Error("animal:2"), "the level has no animal 2 (it lists 2)");
    EXPECT_TRUE(Selector::Find("animal:x").malformed);
    EXPECT_TRUE(Selector::Find("animal:-1").malformed);

    // The hook lapses with its owner.
    Platform::Destroy(level);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(Error("level"), "this scene has no level");
}

} // namespace
