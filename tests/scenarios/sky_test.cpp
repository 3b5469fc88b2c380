#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "economy/payable_upgrade.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "net/bad_message.h"
#include "net/byte_buffer.h"
#include "presentation/blend/blender.h"
#include "presentation/blend/blender_state_fader.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/post_fx.h"
#include "presentation/sky/celestial_body.h"
#include "presentation/weather/precipitation.h"
#include "realm/director.h"
#include "saves/saved_record.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/damageable.h"

namespace {

using Weather = BlenderState::Weather;
using PartOfDay = BlenderState::PartOfDay;

/// Sets the clock to `hour` and lets the sky follow, with the clock stopped so that the look holds for the picture.
void SkyAt(Scenario& game, float hour) {
  Director& clock = *game.managers()->director;
  clock.AdvanceTimeTo(hour, true);
  game.Run(2.f);
  clock.PauseTime();
  game.Run(30.f);
}

// The looks of the day, of a storm and of the red moon, as the game draws them, for a person to judge.
TEST(Sky, TheLooksOfTheDayOfAStormAndOfTheRedMoon) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  // No night's wave takes the crown while the pictures are taken.
  game->monarch()->GetComponent<Damageable>()->invulnerable = true;
  // The camp's fire, lit, for the lights of the night.
  game->SetCoins(10);
  if (const Ref<PayableUpgrade> campfire = game->Nearest<PayableUpgrade>(0.f)) EXPECT_TRUE(game->PayFor(campfire));
  game->SetCoins(12);
  for (const auto& [hour, name] : {std::pair{6.f, "sky-dawn"}, {12.f, "sky-noon"}, {17.5f, "sky-dusk"}}) {
    SkyAt(*game, hour);
    game->Show(name);
    game->managers()->director->ResumeTime();
  }
  SkyAt(*game, 23.f);
  game->Show("sky-night");
  EXPECT_TRUE(game->RideTo(game->Nearest<PayableUpgrade>(0.f)->x() + 3.f));
  game->Run(1.f);
  game->Show("lights-night");

  game->managers()->enemies->StartRedMoon();
  game->Run(12.f);
  game->Show("sky-red-moon");
  game->managers()->enemies->ClearRedMoon();
  game->managers()->director->ResumeTime();

  SkyAt(*game, 12.f);
  Blender& blender = *game->managers()->blender;
  const Season season = game->managers()->director->CurrentSeason();
  const Ref<BlenderState> storm = blender.GetBlenderWeatherState(Weather::Thunderstorm, season, PartOfDay::Day);
  ASSERT_TRUE(storm) << "The biome has a storm for the day";
  const auto raining = [] {
    bool falls = false;
    for (const Ref<Precipitation>& rain : Scenes::FindComponents<Precipitation>()) {
      falls |= rain->GetComponent<ParticleSystem>()->emitting;
    }
    return falls;
  };
  const auto rainValue = [] { return Blender::StateFor(0).Get(BlenderState::FloatField::Rain); };
  EXPECT_EQ(raining(), rainValue() > 0.1f) << "Rain falls while its value is above 0.1: " << rainValue();
  blender.AddStateP1(storm, 1.f);
  blender.AddStateP2(storm, 1.f);
  game->Run(4.f);
  EXPECT_GT(rainValue(), 0.1f);
  EXPECT_TRUE(raining()) << "It pours in the storm";
  game->Show("sky-storm");
  ROAD_ENDS(road);
}

// A weather look added over 10 s rises while the old one holds for those 10 s; then the old one fades for 3 s and
// leaves the stack.
TEST(Sky, ANewWeatherSlidesInOverTheOldWhichFadesAndLeaves) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  game->managers()->director->PauseTime();  // no scheduled weather comes between
  game->Run(12.f);

  Blender& blender = *game->managers()->blender;
  const Season season = game->managers()->director->CurrentSeason();
  const Ref<BlenderState> clear = blender.GetBlenderWeatherState(Weather::Clear, season, PartOfDay::Day);
  const Ref<BlenderState> fog = blender.GetBlenderWeatherState(Weather::Foggy, season, PartOfDay::Day);
  ASSERT_TRUE(clear && fog);
  const Blender::Fader old = blender.AddStateP1(clear, 0.f, 1.f, 1.f);
  game->Run(4.f);
  ASSERT_FLOAT_EQ(old->weight, 1.f);

  const Blender::Fader added = blender.AddStateP1(fog, 10.f);
  game->Run(5.f);
  EXPECT_NEAR(added->weight, 0.5f, 0.05f) << "It rises over its 10 s";
  EXPECT_FLOAT_EQ(old->weight, 1.f) << "The old look holds meanwhile";
  game->Run(5.f + 1.5f);
  EXPECT_FLOAT_EQ(added->weight, 1.f);
  EXPECT_NEAR(old->weight, 0.5f, 0.05f) << "and then fades over 3 s";
  game->Run(2.f);
  EXPECT_FALSE(blender.FindState(clear, 0)) << "and leaves";
  EXPECT_EQ(blender.FindState(fog, 0), added);
  ROAD_ENDS(road);
}

/// The weather looks of a stack, with their weights to a tenth, a frame of fading aside: what a peer sends a joining
/// client.
std::vector<std::string> Looks(const Blender::Stack& stack) {
  std::vector<std::string> looks;
  for (const Blender::Fader& fader : stack) {
    if (fader->state->category != BlenderState::Category::Weather) continue;
    looks.push_back(Format("{0} {1}", fader->state->name(), std::round(fader->weight * 10.f) / 10.f));
  }
  return looks;
}

// Halfway through a change of weather, a reload and a joining client's catch-up give the same sky; a look that the
// biome does not have is left out with a note, and the rest still comes.
TEST(Sky, AReloadAndAJoiningClientSeeTheSameSky) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  game->managers()->director->PauseTime();
  Blender& blender = *game->managers()->blender;
  const Season season = game->managers()->director->CurrentSeason();
  const Ref<BlenderState> fog = blender.GetBlenderWeatherState(Weather::Foggy, season, PartOfDay::Day);
  ASSERT_TRUE(fog);
  blender.AddStateP1(fog, 10.f);
  blender.AddStateP2(fog, 10.f);
  game->Run(5.f);

  const std::vector<std::string> before = Looks(blender.stackP1);
  SavedRecord saved = blender.RetrieveData();
  blender.ApplyData(saved);
  EXPECT_EQ(Looks(blender.stackP1), before) << "after a reload";
  // The look that the fog replaces holds until the fog has come, as it would have without the reload.
  std::vector<Ref<BlenderState>> holding;
  for (const Blender::Fader& fader : blender.stackP1) {
    if (fader->state->category == BlenderState::Category::Weather && fader->state != fog && fader->weight == 1.f)
      holding.push_back(fader->state);
  }
  EXPECT_FALSE(holding.empty());
  game->Run(3.f);
  for (const Ref<BlenderState>& state : holding) {
    ASSERT_TRUE(blender.FindState(state, 0)) << state->name();
    EXPECT_FLOAT_EQ(blender.FindState(state, 0)->weight, 1.f) << state->name() << " holds";
  }
  game->Run(3.f);
  EXPECT_NEAR(blender.FindState(fog, 0)->weight, 1.f, 1e-4f) << "and the new look goes on rising";

  const std::vector<std::string> settled = Looks(blender.stackP1);
  blender.WriteBlenderState();
  const Bytes message = ByteBuffer::Finalise();
  ByteBuffer::PrepReadBuffer(message);
  blender.ReadBlenderState();
  EXPECT_EQ(Looks(blender.stackP1), settled) << "on a client that has caught up";

  // A host's look that this client does not know is left out of its catch-up, and a catch-up cut short changes
  // nothing.
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(2);
  ByteBuffer::Write(std::string_view("No Such Look"), 1.f, 1.f, 0.f);
  ByteBuffer::Write(std::string_view(fog->name()), 1.f, 1.f, 0.f);
  const Bytes unknownLook = ByteBuffer::Finalise();
  ByteBuffer::PrepReadBuffer(unknownLook);
  {
    LogCapture log;
    blender.ReadBlenderState();
    EXPECT_TRUE(log.Contains("No Such Look"));
  }
  ASSERT_TRUE(blender.FindState(fog, 0));
  const std::vector<std::string> caughtUp = Looks(blender.stackP1);
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(3);
  ByteBuffer::Write(std::string_view(fog->name()), 1.f, 1.f, 0.f);
  const Bytes cutShort = ByteBuffer::Finalise();
  ByteBuffer::PrepReadBuffer(cutShort);
  EXPECT_THROW(blender.ReadBlenderState(), BadMessage);
  EXPECT_EQ(Looks(blender.stackP1), caughtUp) << "after a catch-up cut short";

  BlenderData strange = saved.As<BlenderData>();
  strange.statesP1.insert(strange.statesP1.begin() + 1, BlenderStateFaderData{.name = "No Such Look", .weight = 1.f});
  {
    LogCapture log;
    blender.ApplyData(SavedRecord(strange));
    EXPECT_TRUE(log.Contains("No Such Look"));
  }
  EXPECT_EQ(blender.stackP1.size(), saved.As<BlenderData>().statesP1.size()) << "Only the unknown look is left out";
  ROAD_ENDS(road);
}

/// The colours that the sky and the land take for the first camera, to a hundredth: what a player sees of the blend.
std::string SkyColours() {
  using Field = BlenderState::ColorField;
  const BlenderState& now = Blender::StateFor(0);
  std::string colours;
  for (const Field field : {Field::SkyTopColor, Field::SkyBottomColor, Field::AmbientColor, Field::WaterColor}) {
    const Color c = now.Get(field);
    colours += Format("{0:.2f},{1:.2f},{2:.2f} ", c.r, c.g, c.b);
  }
  return colours;
}

std::string SkyNotes() { return TestFolder() + "/sky_at_the_save.txt"; }

Ref<CelestialBody> FirstBody(CelestialBody::CelestialBodyType type) {
  for (const Ref<CelestialBody>& body : Scenes::FindComponents<CelestialBody>()) {
    if (body->celestialBodyType == type) return body;
  }
  return nullptr;
}

/// Where the first view's moon stands in its sky, to a tenth of a unit, and its phase.
std::string MoonPlace() {
  const Ref<CelestialBody> moon = FirstBody(CelestialBody::CelestialBodyType::Moon);
  if (!moon) return "no moon";
  const auto tenth = [](float value) { return std::round(value * 10.f) / 10.f; };
  const Vector3 place = moon->localPosition();
  Material& phase = *moon->GetComponent<SpriteRenderer>()->material();
  return Format("{0},{1} phase {2} {3}", tenth(place.x), tenth(place.y), phase.GetFloat("_Cutoff"),
                phase.GetFloat("_Reverse"));
}

// An island saved at dusk under fog is reloaded under that sky, not under the dawn of a new landing.
TEST(Sky, ARelaunchedGameShowsTheSkyOfTheMomentOfTheSave) {
  SkyNotes();  // the test's folder, made before the first launch goes its own way
  const pid_t child = fork();
  if (child == 0) {
    bool saved = false;
    try {
      Scenario game;
      game.managers()->director->PauseTime();
      SkyAt(game, 17.5f);
      Blender& blender = *game.managers()->blender;
      const Season season = game.managers()->director->CurrentSeason();
      const Ref<BlenderState> fog = blender.GetBlenderWeatherState(Weather::Foggy, season, PartOfDay::Evening);
      if (fog) {
        blender.AddStateP1(fog, 2.f);
        blender.AddStateP2(fog, 2.f);
        // The look of the day before it fades and goes, so that the sky holds still for the save.
        const std::vector<std::string> settled{Format("{0} 1", fog->name())};
        const bool holds = game.RunUntil([&] { return Looks(blender.stackP1) == settled; }, 90.f);
        game.Run(1.f);
        std::ofstream(SkyNotes()) << game.managers()->director->currentTime() << "\n"
                                  << testing::PrintToString(Looks(blender.stackP1)) << "\n"
                                  << SkyColours() << "\n"
                                  << MoonPlace() << "\n";
        game.Show("sky-before-reload");
        saved = holds && game.SaveAndWait();
      }
    } catch (const std::exception& error) {
      std::cerr << error.what() << "\n";
    }
    _exit(saved ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first launch did not save a foggy dusk";
  std::ifstream notes(SkyNotes());
  float hour = 0.f;
  std::string looks, colours, moon;
  notes >> hour;
  notes.ignore();
  std::getline(notes, looks);
  std::getline(notes, colours);
  std::getline(notes, moon);

  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  game->managers()->director->PauseTime();
  EXPECT_NEAR(game->managers()->director->currentTime(), hour, 0.1f) << "the clock comes back where it was";
  EXPECT_EQ(testing::PrintToString(Looks(game->managers()->blender->stackP1)), looks);
  EXPECT_EQ(SkyColours(), colours) << "the sky is that of the save";
  EXPECT_EQ(MoonPlace(), moon) << "and the moon stands where it stood";
  game->Show("sky-after-reload");
  ROAD_ENDS(road);
}

// The sun rises on the left and sets on the right; the moon waxes a seventh a day, and turns about every seven days.
TEST(Sky, TheSunCrossesFromLeftToRightAndTheMoonKeepsItsWeek) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  Director& clock = *game->managers()->director;
  const MainCamera& view = *CameraMarshaller::Inst()->GetCamera(0);

  const Ref<CelestialBody> sun = FirstBody(CelestialBody::CelestialBodyType::Sun);
  ASSERT_TRUE(sun);
  std::vector<float> across;
  for (const float hour : {8.f, 11.f, 14.f, 17.f}) {
    SkyAt(*game, hour);
    across.push_back(sun->x() - view.x());
    clock.ResumeTime();
  }
  EXPECT_TRUE(std::ranges::is_sorted(across)) << Format("{0} {1} {2} {3}", across[0], across[1], across[2], across[3]);
  EXPECT_LT(across.front(), 0.f);
  EXPECT_GT(across.back(), 0.f);

  const Ref<CelestialBody> moon = FirstBody(CelestialBody::CelestialBodyType::Moon);
  ASSERT_TRUE(moon);
  Material& phase = *moon->GetComponent<SpriteRenderer>()->material();
  std::vector<int> turnsOn;
  for (int day = 1; day <= 23; ++day) {
    clock.SetTotalDaysInReign(day);
    const float before = phase.GetFloat("_Reverse");
    moon->IncrementMoonPhase();
    EXPECT_FLOAT_EQ(phase.GetFloat("_Cutoff"), float((day - 1) % 7) / 7.f) << "day " << day;
    if (phase.GetFloat("_Reverse") != before) turnsOn.push_back(day);
  }
  EXPECT_THAT(turnsOn, testing::ElementsAre(8, 15, 22));
  ROAD_ENDS(road);
}

// The wash over the whole view is left out only while it adds nothing, which is most of the night.
TEST(Sky, TheWashIsDrawnWhileItAddsLight) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<PostFX> wash = Scenes::FindComponent<PostFX>();
  ASSERT_TRUE(wash);
  const Ref<Renderer> renderer = wash->GetComponent<Renderer>();
  std::vector<bool> added;
  for (const float hour : {6.5f, 23.f}) {
    SkyAt(*game, hour);
    const Color color = Blender::StateFor(0).additiveColor.value;
    const bool adds = color.a > 0.f && (color.r > 0.f || color.g > 0.f || color.b > 0.f);
    EXPECT_EQ(renderer->enabled(), adds) << Format("at {0} the wash is {1} {2} {3} {4}", hour, color.r, color.g,
                                                   color.b, color.a);
    added.push_back(adds);
    game->managers()->director->ResumeTime();
  }
  EXPECT_THAT(added, testing::ElementsAre(true, false)) << "dawn adds a glow, and the night nothing";
  ROAD_ENDS(road);
}

}  // namespace
