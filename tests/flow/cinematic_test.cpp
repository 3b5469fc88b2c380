#include "common/scene/managers.h"
#include "flow/cinematics/cinematic_manager.h"
#include "presentation/blend/blender.h"
#include "presentation/blend/blender_state.h"
#include "support/scenario.h"

namespace {

// A cinematic that begins while the weather changes puts both looks back as they stood: the new one stays, and the
// old one, gone from the stack meanwhile, comes back below it to fade out as it was fading, replacing nothing.
TEST(CinematicCleanUp, PutsBackALookThatEndedMeanwhileBelowTheOneThatHadTakenOver) {
  Scenario game;
  const Ref<Blender> blender = game.managers()->blender;
  Blender::Stack& stack = blender->stackP1;
  const auto isWeather = [](const Blender::Fader& fader) {
    return fader->state->category == BlenderState::Category::Weather;
  };
  const auto old = std::find_if(stack.rbegin(), stack.rend(), isWeather);
  ASSERT_NE(old, stack.rend()) << "the island has a weather look";
  const Ref<BlenderState> oldLook = (*old)->state;
  const auto& looks = blender->allBlenderStates();
  const auto newLook = std::ranges::find_if(looks, [&](const Ref<BlenderState>& look) {
    return look->category == BlenderState::Category::Weather && !blender->FindState(look, 0);
  });
  ASSERT_NE(newLook, looks.end());
  const Blender::Fader taken = blender->AddStateP1(*newLook, 0.f, 1.f, 1.f);
  ASSERT_TRUE(blender->FindState(oldLook, 0)->HasTimeToLive()) << "the old look is on its way out";

  const Ref<CinematicManager> cinematics = CinematicManager::Inst();
  cinematics->Init();
  std::erase(stack, blender->FindState(oldLook, 0));
  cinematics->CleanUp();

  const auto place = [&](const Ref<BlenderState>& look) {
    return std::ranges::find(stack, blender->FindState(look, 0));
  };
  ASSERT_NE(place(*newLook), stack.end());
  EXPECT_EQ(*place(*newLook), taken);
  EXPECT_FALSE(taken->HasTimeToLive()) << "the new look is not replaced";
  EXPECT_FLOAT_EQ(taken->weight, 1.f);
  ASSERT_NE(place(oldLook), stack.end()) << "the old look is back";
  EXPECT_LT(place(oldLook), place(*newLook));
}

}  // namespace
