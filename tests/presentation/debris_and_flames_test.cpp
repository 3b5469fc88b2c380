#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/light/fire.h"
#include "presentation/light/flame.h"
#include "presentation/scenery/debris.h"
#include "presentation/sprites/base_sprite_fx.h"
#include "presentation/still_sky.h"
#include "units/little_world.h"

namespace {

Ref<Debris> SpawnPiece(float x) {
  return Spawn(Format("{{name: Piece, layer: Debris1, position: [{0}, 3, 0], components: {{SpriteRenderer: {{}}, "
                      "SpriteRendererFX: {{}}, Rigidbody: {{}}, BoxCollider: {{size: [0.5, 0.5], enabled: false}}, "
                      "Debris: {{crumbleForce: 1}}}}}}",
                      x))
      ->GetComponent<Debris>();
}

// A rebuilt wall gets every piece back where it stood and fully shown: also one that was still falling, and one that
// was fading away.
TEST(Debris, APiecePutBackStaysInItsPlaceAndInSight) {
  LittleWorld world;
  const Ref<Debris> falling = SpawnPiece(2.f), fading = SpawnPiece(4.f);
  RunFrames(2);
  falling->Crumble();
  fading->GetComponent<BaseSpriteFX>()->FadeOut(1.f);
  RunSeconds(0.3f);
  for (const Ref<Debris>& piece : {falling, fading}) piece->ResetPosition();
  RunSeconds(1.5f);
  for (const Ref<Debris>& piece : {falling, fading}) {
    EXPECT_EQ(piece->localPosition(), piece->originalPosition) << piece->x();
    EXPECT_FLOAT_EQ(piece->GetComponent<SpriteRenderer>()->alpha(), 1.f) << piece->x();
  }
}

// Rock from a cliff gate thumps on the ground: the camera near it shakes. A plain piece lands without a shake.
TEST(Debris, ACliffsRockShakesTheViewWhereItLands) {
  LittleWorld world;
  const Ref<SceneObject> offset = CameraMarshaller::Inst()->GetCamera(0)->object()->FindChild("Shake Offset");
  ASSERT_TRUE(offset);
  const auto shookAsItFell = [&](const Ref<Debris>& piece) {
    RunFrames(2);
    piece->Crumble();
    float furthest = 0.f;
    for (int frame = 0; frame < 120; ++frame) {
      RunFrames(1);
      furthest = std::max(furthest, glm::length(offset->localPosition()));
    }
    return furthest > 0.f;
  };
  EXPECT_FALSE(shookAsItFell(SpawnPiece(1.f)));
  const Ref<Debris> rock =
      Spawn("{name: Rock, position: [-1, 3, 0], extends: Prefabs/Enemies/CliffChunk, vars: {order: 0.5, look: 0}}")
          ->GetComponent<Debris>();
  EXPECT_TRUE(shookAsItFell(rock));
}

// A flame that is out stays out when it is put out again, and one put out while it kindles goes out for good.
TEST(Flames, AFlamePutOutStaysOut) {
  const Ref<Flame> flame = Spawn("{name: Flame, components: {SpriteRenderer: {}, Flame: {}}}")->GetComponent<Flame>();
  const Ref<SpriteRenderer> sprite = flame->GetComponent<SpriteRenderer>();
  RunFrames(1);
  flame->StopFlame();
  RunFrames(5);
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.f) << "no flash of a whole flame";
  flame->StartFlame();
  RunFrames(20);
  ASSERT_GT(sprite->alpha(), 0.f);
  flame->StopFlame();
  RunFrames(200);
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.f);
}

// The monarch's torch is told to give real light after it has been lit as a glow; it shines at once, without waiting
// for the next time it is lit.
TEST(Flames, AFireTurnedToRealLightWhileItBurnsShines) {
  LittleWorld world;
  StillSky();
  const Ref<Fire> fire = world.Spawn<Fire>("Prefabs/Effects/Fire", 2.f);
  ASSERT_TRUE(fire && fire->light());
  fire->setUseRealLight(false);
  fire->StopFire();
  fire->StartFire();
  RunFrames(2);
  fire->setUseRealLight(true);
  RunSeconds(2.5f);
  EXPECT_TRUE(fire->light()->isActiveAndEnabled());
}

// A flame's sparks and smoke lean with only their share of the wind: the small flame's take an eighth of it or so, not
// the whole gust.
TEST(Flames, SparksTakeTheirFlamesShareOfTheWind) {
  const Ref<Flame> flame = Spawn("extends: Prefabs/Effects/FlameSmall")->GetComponent<Flame>();
  ASSERT_TRUE(flame);
  RunFrames(1);
  const std::vector<Ref<ParticleSystem>> particles = flame->GetComponentsInChildren<ParticleSystem>();
  ASSERT_FALSE(particles.empty());
  flame->setWind(0.5f);
  for (const Ref<ParticleSystem>& drifting : particles) {
    EXPECT_FLOAT_EQ(drifting->driftWithAge.x, 0.5f * Flame::WindParticleVelocityMultiplier * 0.12f)
        << drifting->object()->name();
  }
}

// A fire put out while its light still rises, and lit again at once, keeps its new light dark for the first second: the
// old rise does not go on under the new one.
TEST(Flames, AFireRelitWhileItsLightRisesStaysDarkForASecond) {
  LittleWorld world;
  StillSky();
  const Ref<Fire> fire = world.Spawn<Fire>("Prefabs/Effects/Fire", 2.f);
  ASSERT_TRUE(fire && fire->light());
  fire->setUseRealLight(true);
  fire->StopFire();
  fire->StartFire();
  RunSeconds(1.5f);
  ASSERT_GT(fire->light()->intensity, 0.f) << "half risen";
  fire->StopFire();
  fire->StartFire();
  float brightest = 0.f;
  for (int frame = 0; frame < 54; ++frame) {
    RunFrames(1);
    brightest = std::max(brightest, fire->light()->intensity);
  }
  EXPECT_EQ(brightest, 0.f);
  RunSeconds(1.5f);
  EXPECT_GT(fire->light()->intensity, 0.f) << "and then it rises";
}

}  // namespace
