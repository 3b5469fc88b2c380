/*
 * Checks how described data becomes objects: templates written as YAML, records written as JSON,
 * and the text formatter. The sample types cover the kinds of field a reader must handle, such as
 * narrow integers, flags, lists, nested records and references. Templates are defined in memory
 * under Tests/ and then loaded by path, while broken ones are judged by the fault they log.
 */
#include "engine/content/json.h"
#include "support/testing.h"

// The values are single bits, so a field may hold several at once; Calm with Alarmed is 5.
enum class SampleMood { Calm = 1, Wary = 2, Alarmed = 4 };
ENUM_NAMES(SampleMood, Calm, Wary, Alarmed);

struct SampleRecord : Record {
  // Eight bits hold -128 to 127, which makes 200 and 300 below out of range.
  int8_t count = 7;
  float speed = 0.f;
  double days = 0.0;
  SampleMood mood = SampleMood::Calm;
  std::vector<bool> flags;
  std::string title;
  std::shared_ptr<SampleRecord> next;
};

REFLECT(SampleRecord, Record) {
  FIELD(count);
  FIELD(speed);
  FIELD(days);
  FIELD(mood);
  FIELD(flags);
  FIELD(title);
  FIELD(next);
}

struct SampleUnit : Component {
  SampleRecord record;
  Color tint;
  Curve curve;
  Ref<SampleUnit> rival;
};

REFLECT(SampleUnit, Component) {
  FIELD(record);
  FIELD(tint);
  FIELD(curve);
  FIELD(rival);
}

struct SampleVeteran : SampleUnit {};
REFLECT(SampleVeteran, SampleUnit) {}

TEST(Content, EverythingLoads) {
  for (const std::string& path : Content::List()) {
    Content::Find<Object>(path);
    if (!path.starts_with("Scenes/")) continue;
    // Built, but never activated.
    const auto loading = Scenes::LoadAsync(path.substr(std::size("Scenes")));
    loading->allowActivation = false;
    RunFrames();
    Scenes::UnloadAll();
  }
}

TEST(Content, TemplatesExtendOneAnotherAndMayReferToEachOther) {
  Content::Define("Tests/Base", R"(
abstract: true
components:
  SampleUnit: {record: {count: 3, title: "${name} of ${house}"}, tint: [1, 0, 0], rival: Tests/Blue}
children: [{name: Torch}, {name: Hat, position: [0, 1], tag: Hat}])");
  // Blue names Red before Red is defined. References are followed on loading, not on defining, so
  // the two may point at each other.
  Content::Define("Tests/Blue",
                  "{extends: Tests/Base, vars: {house: Elm}, components: {SampleUnit: {rival: Tests/Red}}}");
  Content::Define("Tests/Red", R"(
extends: Tests/Base
vars: {house: Oak}
remove: ./Torch
components:
  SampleVeteran: {replaces: SampleUnit, record: {mood: [Calm, Alarmed]}, curve: {keys: [[0, 0], [2, 1]], postWrap: Loop}}
children: [{name: Hat, position: [0, 2]}])");

  // The path is matched without regard to case or the kind of slash. The replacing SampleVeteran
  // keeps what Base gave to SampleUnit, such as the count of 3, and the name in the title comes
  // from the last part of the path.
  const auto red = Content::Load<SampleVeteran>("tests\\red");
  EXPECT_EQ(red->record.count, 3);
  EXPECT_EQ(red->record.title, "Red of Oak");
  EXPECT_EQ(EnumName(red->record.mood), "Calm, Alarmed");
  EXPECT_EQ(red->tint, Color::red);
  // The keys span 2, so looping brings 5 back to 1, halfway between 0 and 1.
  EXPECT_EQ(red->curve.Evaluate(5.f), 0.5f);
  EXPECT_EQ(red->rival->rival, red);
  // Torch was removed, and the Hat of Red merged with the one of Base by name: it keeps the tag
  // and takes the new position.
  ASSERT_EQ(red->object()->childCount(), 1);
  EXPECT_EQ(red->FindChild("Hat")->tag(), "Hat");
  EXPECT_EQ(red->FindChild("Hat")->y(), 2.f);
  // Base is abstract and is left out, so Blue and Red remain.
  EXPECT_EQ(Content::LoadAll<SampleUnit>("Tests").size(), 2u);
  EXPECT_FALSE(Content::Find<SceneObject>("../content/Settings/Layers"));
}

TEST(Content, AMistakeNamesItsFileAndLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"components: {SampleUnit: {tnit: 1}}", "SampleUnit has no field 'tnit'"},
      {"components: {SampleUnti: {}}", "There is no type 'SampleUnti'"},
      {"components: {SampleRecord: {}}", "SampleRecord is not a component"},
      {"components: {SampleUnit: {rival: Tests/Nobody}}", "There is no SampleUnit at 'Tests/Nobody'"},
      {"components: {SampleUnit: {rival: ./Nobody}}", "There is no SampleUnit at './Nobody'"},
      {"components: {SampleUnit: {record: {count: 300}}}", "The number is out of range"},
      {"components: {SampleUnit: {record: {speed: fast}}}", "'fast' is not a number"},
      {"components: {SampleUnit: {record: {mood: Sleepy}}}", "'Sleepy' is not a SampleMood"},
      {"extends: Tests/Nobody", "There is no 'Tests/Nobody' to extend"},
      {"extends: Tests/Wrong", "Tests/Wrong extends itself"},
      {"layer: Attic", "There is no layer 'Attic'"},
      {"postion: [1, 2]", "An object has no 'postion'"},
      {"tag: ${rank}", "There is no variable 'rank'"},
  };
  for (const auto& [yaml, message] : cases) {
    const LogCapture log(LogCapture::ExpectFaults);
    Content::Define("Tests/Wrong", Format("# a comment\n{0}", yaml));
    Content::Find<SceneObject>("Tests/Wrong");
    EXPECT_TRUE(log.Contains(Format("Tests/Wrong.yaml:2: {0}", message))) << yaml;
  }
}

TEST(Json, RecordsKeepTheirKeyOrderAndReadBackUnchanged) {
  SampleRecord record;
  record.speed = 0.1f;
  record.days = 1.0 / 3.0;
  record.mood = static_cast<SampleMood>(0);
  record.flags = {true, false};
  record.title = "a \"b\"";
  const std::string text = Json::Write(record);
  EXPECT_EQ(text, R"({"count":7,"speed":0.1,"days":0.3333333333333333,"mood":0,"flags":[true,false],)"
                  R"("title":"a \"b\"","next":null})");

  const std::shared_ptr<Record> copy = Fields::CreateRecord("SampleRecord");
  Json::Read(text, *copy);
  EXPECT_EQ(Json::Write(*copy), text);

  record.speed = Mathf::Infinity;
  // JSON has no number for infinity; what is written for it reads back as 0. The next read does
  // not mention speed, so the 0 stays. It also skips an unknown key and makes the record that next
  // lacked.
  Json::Read(Json::Write(record), record);
  Json::Read(R"({"unknown":[1],"next":{"count":2}})", record);
  EXPECT_EQ(record.speed, 0.f);
  EXPECT_EQ(record.next->count, 2);
}

TEST(Json, RefusesWhatDoesNotFit) {
  SampleRecord record;
  // Besides broken text, these are values too large for their field, a number where a bool
  // belongs, and nesting so deep that it must end in an error rather than use up the stack.
  for (const std::string& text :
       std::vector<std::string>{"", "null", "[]", "{", R"({"count":200})", R"({"speed":1e99})", R"({"flags":[1]})",
                                std::string(100000, '[')}) {
    EXPECT_THROW(Json::Read(text, record), Json::Error) << text.substr(0, 20);
  }
}

TEST(Format, FillsNumberedPlaceholders) {
  // Doubled braces print one brace, halves round away from zero (0.125 to 0.13, 2.5 to 3), and a
  // placeholder without an argument stays as it is.
  EXPECT_EQ(Format("{1:X4} {0:D2} {2:0.00} {3:0} {{{4}}} {9}", 5, 255, 0.125f, 2.5f, true),
            "00FF 05 0.13 3 {True} {9}");
  // A negative width pads on the right, a positive one on the left.
  EXPECT_EQ(Format("[{0, -5}][{1,3}] {2:X} {3}", "ab", 7, -1, 0.07f), "[ab   ][  7] FFFFFFFF 0.07");
}
