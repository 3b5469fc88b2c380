#include "common/scene/managers.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game.h"
#include "presentation/blend/blender.h"
#include "presentation/blend/blender_state.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sky/aurora_borealis_controller.h"
#include "presentation/sky/celestial_body.h"
#include "presentation/sky/cloud.h"
#include "presentation/sky/constellation.h"
#include "presentation/sky/stars.h"
#include "presentation/still_sky.h"
#include "realm/director.h"
#include "units/little_world.h"
#include "world/level/level_config.h"

namespace {

// A star field looks at the sky as soon as it starts, so an island that begins by day shows no stars; at night it
// thins its stars by the blend.
TEST(SkyBodies, AStarFieldThatStartsByDayShowsNoStarsAndTheNightThinsThem) {
  LittleWorld world;
  BlenderState& sky = StillSky();
  const Ref<SceneObject> stars = Spawn(
      "{name: Stars, components: {Stars: {}}, children: [{name: Field, components: {ParticleSystem: {maxParticles: "
      "10}}}]}");
  const Ref<ParticleSystem> field = stars->FindChild("Field")->GetComponent<ParticleSystem>();
  RunFrames(2);
  EXPECT_FALSE(field->enabled()) << "by day, from the first frame";
  sky.stars.value = 0.75f;
  RunSeconds(5.5f);
  EXPECT_TRUE(field->enabled());
  EXPECT_EQ(field->hiddenParticles, 5);
}

// A red moon borrows the moon for a night; its phase goes on under it and is the same afterwards.
TEST(SkyBodies, TheMoonKeepsItsPhaseThroughARedMoon) {
  LittleWorld world;
  StillSky();
  const Ref<CelestialBody> moon =
      Spawn(
          "{name: Moon, components: {SpriteRenderer: {material: Materials/MoonPhases}, CelestialBody: "
          "{celestialBodyType: Moon, tintColor: MoonTint, glowColor: MoonGlowColor, skyTopColor: SkyTopColor, "
          "skyBottomColor: SkyTopColor, moonMaterial: Materials/MoonPhases, bloodMoonMaterial: Materials/BloodMoon}}}")
          ->GetComponent<CelestialBody>();
  Managers::Inst()->director->SetTotalDaysInReign(9);
  moon->InitializeMoon();
  Material& phase = *moon->GetComponent<SpriteRenderer>()->material();
  ASSERT_FLOAT_EQ(phase.GetFloat("_Reverse"), 0.f);
  ASSERT_FLOAT_EQ(phase.GetFloat("_Cutoff"), 1.f / 7.f);

  moon->SwapLunarMaterials(moon->bloodMoonMaterial, true);
  RunFrames(2);
  moon->SwapLunarMaterials(moon->moonMaterial, false);
  const Material& after = *moon->GetComponent<SpriteRenderer>()->material();
  EXPECT_EQ(after.name(), moon->moonMaterial->name());
  EXPECT_FLOAT_EQ(after.GetFloat("_Reverse"), 0.f);
  EXPECT_FLOAT_EQ(after.GetFloat("_Cutoff"), 1.f / 7.f);
}

// A cloud out of every view is painted when its turn comes, so that it drifts into view in the colours of now and not
// in those of the last time it was seen.
TEST(SkyBodies, ACloudOutOfSightIsPaintedWhenItsTurnComes) {
  const Ref<Cloud> cloud = Spawn("{name: Cloud, components: {SpriteRenderer: {}, Cloud: {}}}")->GetComponent<Cloud>();
  cloud->FadeIn();
  RunSeconds(3.f);
  cloud->DoUpdate(Color(0.2f, 0.3f, 0.9f, 1.f));
  EXPECT_EQ(cloud->GetComponent<SpriteRenderer>()->color, Color(0.2f, 0.3f, 0.9f, 1.f));
}

// The check of the stars can fall in the frame in which the menu stops the clock. A constellation whose fade begins
// then fades at the game's pace once the clock runs again, and does not stand unlit until the next check.
TEST(SkyBodies, AConstellationWhoseFadeBeginsWhileTheClockStandsFadesInOnceItRuns) {
  LittleWorld world;
  StillSky();
  // An island whose calendar brings a crown stealer, whom the hunter heralds.
  Managers::Inst()->game->OverrideCurrentConfig(Content::Load<LevelConfig>("Biomes/Islands/OakAndBirch2"));
  const Ref<SceneObject> stars = Spawn("extends: Prefabs/Sky/Stars");
  RunFrames(2);
  stars->GetComponent<Stars>()->StopAllTasks();  // no check of its own comes between
  const Ref<Constellation> hunter = stars->GetComponentInChildren<Constellation>();
  ASSERT_TRUE(hunter);
  hunter->Init();  // as the island's load does
  const auto shown = [&hunter]() -> Ref<SpriteRenderer> {
    for (const Ref<SpriteRenderer>& step : hunter->GetComponentsInChildren<SpriteRenderer>()) {
      if (step->enabled()) return step;
    }
    return nullptr;
  };
  ASSERT_TRUE(shown()) << "a step of the hunter stands in the sky";
  Time::setTimeScale(0.f);
  hunter->UpdateAlpha(0.8f);
  RunFrames(2);
  Time::setTimeScale(1.f);
  RunSeconds(2.f);  // of its 8 s
  EXPECT_NEAR(shown()->alpha(), 0.2f, 0.05f);
}

// A fade ends on the last fixed step that lies within its length, and so may stop short of its target: a fade to
// 0.013 lasts 0.13 s, and its last step comes before that.
TEST(SkyBodies, AConstellationsFadeEndsOnItsLastStepWithinItsLength) {
  LittleWorld world;
  StillSky();
  Managers::Inst()->game->OverrideCurrentConfig(Content::Load<LevelConfig>("Biomes/Islands/OakAndBirch2"));
  const Ref<SceneObject> stars = Spawn("extends: Prefabs/Sky/Stars");
  RunFrames(2);
  stars->GetComponent<Stars>()->StopAllTasks();
  const Ref<Constellation> hunter = stars->GetComponentInChildren<Constellation>();
  ASSERT_TRUE(hunter);
  hunter->Init();
  Ref<SpriteRenderer> shown;
  for (const Ref<SpriteRenderer>& step : hunter->GetComponentsInChildren<SpriteRenderer>()) {
    if (step->enabled()) shown = step;
  }
  ASSERT_TRUE(shown);

  constexpr float target = 0.013f, length = target * Constellation::maxChangeDuration;
  hunter->UpdateAlpha(target);
  RunSeconds(1.f);
  const float step = Time::fixedDeltaTime();
  const float lastStep = std::floor(length / step + 1e-4f) * step;
  EXPECT_NEAR(shown->alpha(), target * lastStep / length, 1e-4f);
  EXPECT_LT(shown->alpha(), target);
}

// The aurora hears of the screen's size only while it is switched on.
TEST(SkyBodies, AnAuroraSwitchedOffNoLongerFollowsTheScreen) {
  LittleWorld world;
  StillSky();
  const Ref<AuroraBorealisController> aurora =
      Spawn(
          "{name: Aurora, components: {AuroraBorealisController: {prefab: Prefabs/Sky/Aurora, sectors: 8, size: "
          "[12, 3.6], blenderIntensity: AuroraBorealisIntensity}}}")
          ->GetComponent<AuroraBorealisController>();
  const Ref<MainCamera> camera = CameraMarshaller::Inst()->GetCamera(0);
  camera->OnScreenRecalculated(640, 360);
  EXPECT_FLOAT_EQ(aurora->size.x, 20.f);

  aurora->setEnabled(false);
  camera->OnScreenRecalculated(320, 360);
  EXPECT_FLOAT_EQ(aurora->size.x, 20.f);
}

}  // namespace
