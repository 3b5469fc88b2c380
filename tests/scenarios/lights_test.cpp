/*
 * Checks how lights change over time by playing the game a frame at a time and reading their
 * brightness. The first test spawns a fire and a lamp by day, plays into the evening, notes when
 * darkness, the day's end and the kindling come, and samples each light at set delays after its
 * own event. The second starts at night and keeps the lowest and highest values that a
 * teleporter's and a rift's light reach. In both, the monarch is made invulnerable before the
 * clock is moved.
 */
#include <optional>

#include "engine/render/light.h"
#include "monarch/player.h"
#include "presentation/blend/blender.h"
#include "presentation/light/fire.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/damageable.h"

namespace {

// A fire of the night kindles within 5 s of the day's end; its light stays dark for a second and is full after two.
// A lamp fades in over 5 s once the view is dark enough.
TEST(Lights, NightFiresKindleAfterTheDayAndLampsFadeInInTheDark) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  game->monarch()->GetComponent<Damageable>()->invulnerable = true;
  // Only a placeholder is defined here, so the Fire is looked up by its place after some seconds
  // of play instead of being taken from the spawned object.
  Content::Define("Tests/NightFire", "{components: {FirePlaceholder: {size: [0.6, 0.6]}}}");
  Content::Define("Tests/Lamp",
                  R"({components: {SpriteRenderer: {sprite: Sprites/Sky/Glow, material: Materials/Additive},
                                    SpriteRendererFX: {}, BambooLamp: {}},
                                    children: [{name: Light, components: {Light: {color: "#ffd080", intensity: 2}}}]})");
  Director& clock = *game->managers()->director;
  const Dominion& realm = *game->managers()->dominion;
  clock.AdvanceTimeTo(12.f, true);
  game->Run(2.f);
  ASSERT_TRUE(realm.isDaytime);

  game->Spawn("Tests/NightFire", game->monarch()->x() + 2.f);
  const Ref<SpriteRendererFX> lamp =
      game->Spawn("Tests/Lamp", game->monarch()->x() - 2.f)->GetComponent<SpriteRendererFX>();
  lamp->setY(lamp->y() + 1.5f);
  game->Run(6.f);
  const Ref<Fire> fire = game->Nearest<Fire>(game->monarch()->x() + 2.f);
  ASSERT_TRUE(fire);
  EXPECT_FALSE(fire->isBurning()) << "It is out by day";
  EXPECT_EQ(lamp->alpha(), 0.f) << "and the lamp is dark";

  // Into the evening, noting when each thing happens and how bright it is a while after.
  clock.AdvanceTimeTo(19.5f);
  // Each stays empty until its event is first seen and then keeps that time, in seconds since the
  // loop began.
  std::optional<float> darkAt, dayEndAt, kindledAt;
  std::vector<float> lampAlpha, fireLight;  // 2.5 and 5.1 s after the dark; 0.9 and 2.3 s after kindling
  // Ends as soon as both pairs of samples are in. The limit of 150 s keeps a missing event from
  // looping forever, and the assertions below then tell which one it was.
  for (float now = 0.f; now < 150.f && (fireLight.size() < 2 || lampAlpha.size() < 2);
       now += GameDriver::frameSeconds) {
    game->Frame();
    if (!darkAt && Blender::ShouldLightsBeOn(lamp->position())) darkAt = now;
    if (!dayEndAt && !realm.isDaytime) dayEndAt = now;
    if (!kindledAt && fire->isBurning()) kindledAt = now;
    for (const float after : {2.5f, 5.1f}) {
      // With darkness at 20 s, the first sample falls between 22.499 and 22.51 s. The millisecond
      // before the mark allows for rounding in the summed frame times. Samples arrive in order of
      // delay, so index 0 is the earlier one.
      if (darkAt && lampAlpha.size() < 2 && now >= *darkAt + after - 1e-3f && now < *darkAt + after + 0.01f)
        lampAlpha.push_back(lamp->alpha());
    }
    for (const float after : {0.9f, 2.3f}) {
      // The delays lie on either side of the rise: 0.9 s is before the light begins at one second,
      // and 2.3 s is after it is full at two.
      if (kindledAt && fireLight.size() < 2 && now >= *kindledAt + after - 1e-3f && now < *kindledAt + after + 0.01f)
        fireLight.push_back(fire->light()->intensity);
    }
  }
  ASSERT_TRUE(darkAt) << "Night falls";
  ASSERT_TRUE(dayEndAt);
  ASSERT_TRUE(kindledAt);
  // Fatal, because the checks below index both lists.
  ASSERT_EQ(lampAlpha.size(), 2u);
  ASSERT_EQ(fireLight.size(), 2u);
  EXPECT_NEAR(lampAlpha[0], 0.5f, 0.05f) << "The lamp is half lit half way through its 5 s";
  // At 5.1 s the fade is over, so the value is compared exactly and not within a margin.
  EXPECT_EQ(lampAlpha[1], 1.f);
  // Equality is allowed, since the day's end and the kindling can be seen in the same frame.
  EXPECT_GE(*kindledAt, *dayEndAt);
  EXPECT_LE(*kindledAt - *dayEndAt, 5.f) << "The fire kindles within 5 s of the day's end";
  EXPECT_EQ(fireLight[0], 0.f) << "Its light is dark for a second";
  // The expected brightness comes from the fire's own curve and multiplier, so it follows the
  // fire's settings. A full value of 2 accepts 1.3 to 2.7.
  const float full = fire->intensityCurve.Evaluate(fire->strength) * fire->intensityMultiplier;
  EXPECT_NEAR(fireLight[1], full, 0.35f * full) << "and full after two, give or take its flicker";
  game->Show("lights-fire-and-lamp");
  ROAD_ENDS(road);
}

// By night the teleporter's light breathes over three seconds and drifts in colour; a rift's light swells and ebbs
// between 0.4 and the whole of its brightness.
TEST(Lights, TheTeleporterBreathesAndARiftGlows) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  game->monarch()->GetComponent<Damageable>()->invulnerable = true;
  game->managers()->director->AdvanceTimeTo(22.f, true);
  const float x = game->monarch()->x();
  const auto lightOf = [&](std::string_view prefab, float at) {
    return game->Spawn(prefab, at)->GetComponentInChildren<Light>();
  };
  const Ref<Light> teleporter = lightOf("Prefabs/Buildings and Interactive/Teleporter", x - 2.5f);
  const Ref<Light> rift = lightOf("Prefabs/Buildings and Interactive/TeleporterRift", x + 2.5f);
  ASSERT_TRUE(teleporter);
  ASSERT_TRUE(rift);
  // Read before any frame is played after the spawn, while it is still the brightness the rift was
  // spawned with.
  const float riftFull = rift->intensity;

  struct Span {
    // The bounds start reversed, so the first value added replaces both: after Add(0.8) low and
    // high are both 0.8.
    float low = 1e9f, high = -1e9f;
    void Add(float value) { low = std::min(low, value), high = std::max(high, value); }
  } teleporterLight, teleporterBlue, riftLight;
  // Eight seconds hold more than two breaths of three seconds, so both extremes are passed
  // wherever the breath begins.
  for (float now = 0.f; now < 8.f; now += GameDriver::frameSeconds) {
    game->Frame();
    teleporterLight.Add(teleporter->intensity);
    teleporterBlue.Add(teleporter->color.g);
    riftLight.Add(rift->intensity);
  }
  EXPECT_NEAR(teleporterLight.low, 0.6f, 0.05f);
  EXPECT_NEAR(teleporterLight.high, 1.1f, 0.05f);
  EXPECT_GT(teleporterBlue.high - teleporterBlue.low, 0.05f) << "its colour drifts";
  EXPECT_NEAR(riftLight.low, 0.4f * riftFull, 0.05f);
  EXPECT_NEAR(riftLight.high, riftFull, 0.05f);
  game->Show("lights-teleporter-and-rift");
  ROAD_ENDS(road);
}

}  // namespace
