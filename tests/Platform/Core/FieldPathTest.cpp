// Reading and writing bound fields by path: every kind of field, references followed into other
// objects, lists, records, the computed fields of objects and transforms, and the messages of
// paths that lead nowhere.
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/FieldPath.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace Platform;

enum class Mood { Calm, Alert, Fleeing = 5 };

struct Stats {
    int hits = 0;
    float speed = 1.5f;
    void Bind(FieldVisitor& visitor) {
        Binder binder(visitor);
        binder("hits", hits)("speed", speed);
    }
};

} // namespace

SNIPER_ENUM_NAMES(Mood, {"Calm", Mood::Calm}, {"Alert", Mood::Alert}, {"Fleeing", Mood::Fleeing});

namespace {

class FieldProbe : public Component {
public:
    int count = 3;
    float ratio = 0.25f;
    double big = 1e20;
    bool flag = false;
    std::string text = "two words";
    Vector3 offset{1, 2, 3};
    Color tint{1, 0.5f, 0, 1};
    Mood mood = Mood::Alert;
    std::vector<int> numbers{4, 5, 6};
    std::array<float, 2> pair{0.5f, 1.5f};
    Stats stats;
    std::vector<Stats> laps = std::vector<Stats>(2);
    std::vector<std::vector<int>> grid{{1, 2}, {3, 4, 5}};
    Ref<GameObject> buddy;
    Ref<FieldProbe> other;
    SceneEvent onHit;
    void Ping() {}

    void Bind(Binder& binder) override {
        binder("count", count)("ratio", ratio)("big", big)("flag", flag)("text", text)("offset", offset)("tint", tint)(
            "mood", mood)("numbers", numbers)("pair", pair)("stats", stats)("laps", laps)("grid", grid)("buddy", buddy)(
            "other", other)("onHit", onHit);
        binder.Operation("Ping", this, &FieldProbe::Ping);
    }
};
SNIPER_COMPONENT(FieldProbe);

int staticLevel = 2;
std::string staticName = "start";
void BindTestStatics(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("level", staticLevel)("name", staticName);
}

class FieldPathTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* object = GameObject::Create("Hunter");
    FieldProbe* probe = object->AddComponent<FieldProbe>();

    std::string Read(std::string_view path) {
        const FieldPath::Result result = FieldPath::Read(*object, path);
        EXPECT_TRUE(result.ok) << path << ": " << result.error;
        return result.value;
    }
    std::string ReadError(std::string_view path) {
        const FieldPath::Result result = FieldPath::Read(*object, path);
        EXPECT_FALSE(result.ok) << path << " read " << result.value;
        return result.error;
    }
    std::optional<std::string> Write(std::string_view path, std::string_view text) {
        return FieldPath::Write(*object, path, text, [](std::string_view selector) -> Object* {
            return GameObject::Find(selector);
        });
    }
};

TEST_F(FieldPathTest, ReadsEveryKindOfFieldAsPlainText) {
    const std::pair<const char*, const char*> cases[] = {
        {"FieldProbe.count", "3"},
        {"FieldProbe.ratio", "0.25"},
        {"FieldProbe.big", "1e+20"},
        {"FieldProbe.flag", "false"},
        {"FieldProbe.text", "two words"},
        {"FieldProbe.offset", "(1, 2, 3)"},
        {"FieldProbe.offset.y", "2"},
        {"FieldProbe.tint.g", "0.5"},
        {"FieldProbe.mood", "Alert"},
        {"FieldProbe.numbers", "3"},
        {"FieldProbe.numbers[2]", "6"},
        {"FieldProbe.pair[1]", "1.5"},
        {"FieldProbe.stats.speed", "1.5"},
        {"FieldProbe.laps[1].hits", "0"},
        {"FieldProbe.grid[1]", "3"},
        {"FieldProbe.grid[1][2]", "5"},
        {"FieldProbe.buddy", "<none>"},
        {"FieldProbe.onHit", "0"},
        {"FieldProbe", "/Hunter"},
        {"FieldProbe.enabled", "true"},
        {"name", "Hunter"},
        {"tag", "Untagged"},
        {"activeInHierarchy", "true"},
        {"Transform.localScale", "(1, 1, 1)"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(Read(path), expected) << path;
}

TEST_F(FieldPathTest, FollowsReferencesIntoObjectsAndComponents) {
    GameObject* dog = GameObject::Create("Dog");
    dog->transform().SetLocalPosition({4, 0, -2});
    auto* dogProbe = dog->AddComponent<FieldProbe>();
    dogProbe->count = 9;
    probe->buddy = dog;
    probe->other = dogProbe;
    dogProbe->other = probe;

    EXPECT_EQ(Read("FieldProbe.buddy"), "/Dog");
    EXPECT_EQ(Read("FieldProbe.buddy.FieldProbe.count"), "9");   // object: a component name comes next
    EXPECT_EQ(Read("FieldProbe.buddy.Transform.position.x"), "4");
    EXPECT_EQ(Read("FieldProbe.other.count"), "9");              // component: a field comes next
    EXPECT_EQ(Read("FieldProbe.other.other.other"), "/Dog");

    Destroy(dog);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(Read("FieldProbe.buddy"), "<none>");
    EXPECT_EQ(ReadError("FieldProbe.buddy.FieldProbe.count"), "'buddy' is <none>");
}

TEST_F(FieldPathTest, WritesValuesInTheFormsItPrints) {
    GameObject* dog = GameObject::Create("Dog");
    auto* dogProbe = dog->AddComponent<FieldProbe>();
    const std::pair<const char*, const char*> cases[] = {
        {"FieldProbe.count", "-12"},        {"FieldProbe.ratio", "0.75"},     {"FieldProbe.flag", "true"},
        {"FieldProbe.text", "a b  c"},      {"FieldProbe.offset", "(4, 5, 6)"}, {"FieldProbe.offset.z", "-1"},
        {"FieldProbe.mood", "Fleeing"},     {"FieldProbe.numbers[0]", "40"},  {"FieldProbe.stats.hits", "7"},
        {"FieldProbe.laps[0].speed", "2.5"}, {"FieldProbe.buddy", "/Dog"},    {"FieldProbe.numbers", "5"},
        {"tag", "Player"},                  {"Transform.position", "1 2 3"},
    };
    for (const auto& [path, text] : cases) EXPECT_EQ(Write(path, text), std::nullopt) << path;
    probe->other = dogProbe;
    ASSERT_EQ(Write("FieldProbe.other.count", "11"), std::nullopt);
    EXPECT_EQ(dogProbe->count, 11);
    EXPECT_EQ(probe->count, -12);
    EXPECT_EQ(probe->text, "a b  c");
    EXPECT_EQ(probe->offset, Vector3(4, 5, -1));
    EXPECT_EQ(probe->mood, Mood::Fleeing);
    EXPECT_EQ(probe->numbers.size(), 5u);
    EXPECT_EQ(probe->numbers[0], 40);
    EXPECT_EQ(probe->laps[0].speed, 2.5f);
    EXPECT_EQ(probe->buddy.Get(), dog);
    EXPECT_EQ(object->tag(), "Player");
    EXPECT_EQ(object->transform().position(), Vector3(1, 2, 3));

    EXPECT_EQ(Write("FieldProbe.mood", "0"), std::nullopt);  // an enumeration also takes its number
    EXPECT_EQ(probe->mood, Mood::Calm);
    EXPECT_EQ(Write("FieldProbe.buddy", "<none>"), std::nullopt);
    EXPECT_FALSE(probe->buddy);
    EXPECT_EQ(Write("FieldProbe.tint", "0.1 0.2 0.3"), std::nullopt);
    EXPECT_EQ(probe->tint, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(Write("FieldProbe.enabled", "false"), std::nullopt);
    EXPECT_FALSE(probe->enabled());
}

TEST_F(FieldPathTest, PathsThatLeadNowhereSayWhy) {
    const std::pair<const char*, const char*> reads[] = {
        {"Missing.count", "/Hunter has no component Missing"},
        {"FieldProbe.nothing", "FieldProbe of /Hunter has no field 'nothing'"},
        {"FieldProbe.numbers[3]", "'numbers' has no [3]: its length is 3"},
        {"FieldProbe.numbers.x", "'numbers' is a list: take an element with [N] before 'x'"},
        {"FieldProbe.count[0]", "'count' is not a list: it has no [0]"},
        {"FieldProbe.count.x", "'count' has no part 'x'"},
        {"FieldProbe.offset.w", "'offset' has no part 'w'"},
        {"FieldProbe.stats", "'stats' is a record: name one of its fields"},
        {"FieldProbe.stats.misses", "'stats' has no field 'misses'"},
        {"FieldProbe.Ping", "'Ping' is an operation, not a field: use call"},
        {"FieldProbe.mood.x", "'mood' is an enumeration: it has no 'x'"},
        {"FieldProbe[1].count", "/Hunter has 1 FieldProbe component(s), no [1]"},
        {"FieldProbe..count", "bad field path 'FieldProbe..count': a name is missing at character 12"},
        {"FieldProbe.numbers[x]", "bad field path 'FieldProbe.numbers[x]': [x] is not an index (0, 1, 2...)"},
    };
    for (const auto& [path, error] : reads) EXPECT_EQ(ReadError(path), error) << path;

    const std::tuple<const char*, const char*, const char*> writes[] = {
        {"FieldProbe.count", "1.5", "'count': expected a whole number, got '1.5'"},
        {"FieldProbe.flag", "yes", "'flag': expected true or false, got 'yes'"},
        {"FieldProbe.offset", "1 2", "'offset': expected 3 numbers, got '1 2'"},
        {"FieldProbe.mood", "Asleep", "'mood': no value 'Asleep' (it takes Calm, Alert, Fleeing)"},
        {"FieldProbe.buddy", "/Nobody", "'buddy': no object '/Nobody'"},
        {"FieldProbe.other", "/Hunter/Nothing", "'other': no object '/Hunter/Nothing'"},
        {"FieldProbe.pair", "3", "'pair' is a fixed array of 2 elements"},
        {"activeInHierarchy", "false", "'activeInHierarchy' can only be read"},
        {"FieldProbe", "1", "FieldProbe of /Hunter is a component: name one of its fields"},
    };
    for (const auto& [path, text, error] : writes) EXPECT_EQ(Write(path, text), std::string(error)) << path;
}

TEST_F(FieldPathTest, AReferenceTakesWhatItsTypeAsksOfTheObject) {
    GameObject* plain = GameObject::Create("Plain");
    EXPECT_EQ(Write("FieldProbe.other", "/Plain"), "'other': /Plain has no FieldProbe");
    plain->AddComponent<FieldProbe>()->count = 21;
    EXPECT_EQ(Write("FieldProbe.other", "/Plain"), std::nullopt);
    EXPECT_EQ(Read("FieldProbe.other.count"), "21");
}

TEST_F(FieldPathTest, StaticGroupsStartWithAField) {
    EXPECT_EQ(FieldPath::ReadStatic(&BindTestStatics, "level").value, "2");
    EXPECT_EQ(FieldPath::WriteStatic(&BindTestStatics, "name", "level two"), std::nullopt);
    EXPECT_EQ(staticName, "level two");
    EXPECT_EQ(FieldPath::ReadStatic(&BindTestStatics, "lives").error, "the group has no field 'lives'");
}

TEST(FieldPathFormat, NumbersPrintWholeOrWithSixSignificantDigits) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},       {-0.0, "0"},          {1, "1"},           {-250, "-250"},      {0.25, "0.25"},
        {1.0 / 3, "0.333333"}, {1.5e-7, "1.5e-07"}, {1234567.5, "1.23457e+06"}, {123456789, "123456789"},
        {1e20, "1e+20"},  {0.02f, "0.02"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FieldPath::FormatNumber(value), text) << value;
}

TEST(FieldPathFormat, ParsesWholeTextsAsNumbersOnly) {
    EXPECT_EQ(FieldPath::ParseNumber("12"), 12.0);
    EXPECT_EQ(FieldPath::ParseNumber("+0.5"), 0.5);
    EXPECT_EQ(FieldPath::ParseNumber("-1e3"), -1000.0);
    for (const char* text : {"", "abc", "1 2", "12px", "inf", "nan", "<none>", "true"})
        EXPECT_EQ(FieldPath::ParseNumber(text), std::nullopt) << text;
}

} // namespace
