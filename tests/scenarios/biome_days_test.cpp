#include "debug/debug_tools.h"
#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "realm/director.h"
#include "services/audio/audio_emitter.h"
#include "support/scenario.h"

// The bamboo, ash and frost islands each draw their own day among the ordinary ones, with its music: the forecast of
// the developers' overlay shows it scheduled.

namespace {

class BiomeDays : public testing::TestWithParam<std::pair<int, const char*>> {};

TEST_P(BiomeDays, TheFirstIslandSchedulesTheBiomesOwnDay) {
  const auto [biome, name] = GetParam();
  Scenario game({.biome = biome});
  const Ref<AudioEmitter> music = Content::Load<AudioEmitter>(Format("Audio/Music/{0}", name));
  const std::vector<DirectorEvent>& events = game.managers()->director->events();
  EXPECT_TRUE(std::ranges::any_of(events, [&](const DirectorEvent& event) {
    return event.type == DirectorEvent::Type::PlayTrack && event.track() == music;
  })) << "a day of the biome's own among those scheduled";

  // The overlay's director panel, opened by quick presses of its key.
  for (int press = 0; press < 5; ++press) {
    game.Tap(KeyCode::F1);
    for (int frame = 0; frame < 21; ++frame) game.Frame();
  }
  const Ref<DebugTools> tools = Scenes::FindComponents<DebugTools>(true).at(0);
  ASSERT_TRUE(tools->IsOpen());
  tools->FindChild("Main/Tabs/Director")->GetComponent<Button>()->Click();
  game.Run(0.2f);
  EXPECT_THAT(tools->FindChild("Main/Director/ScheduleColumn/Schedule")->GetComponent<Text>()->text,
              testing::HasSubstr(name))
      << "the forecast names it";
  game.Show(Format("director panel {0}", name));
}

INSTANTIATE_TEST_SUITE_P(LaterBiomes, BiomeDays,
                         testing::Values(std::pair{1, "Bamboo"}, std::pair{2, "Ashfields"}, std::pair{3, "Frostreach"}),
                         [](const auto& info) { return std::string(info.param.second); });

}  // namespace
