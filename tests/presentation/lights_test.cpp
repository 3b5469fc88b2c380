#include <cmath>

#include "common/scene/managers.h"
#include "engine/render/light.h"
#include "realm/dominion.h"
#include "routine/events/skein_behaviour_time.h"
#include "support/testing.h"

namespace {

/// The realm alone, standing still, whose day and night the test turns.
Dominion& SpawnRealm() {
  SkeinBehaviourTime::CreateDefault();
  Spawn(R"(
components: {Managers: {}}
children:
  - {name: Stats, components: {Stats: {}}}
  - {name: Dominion, components: {Dominion: {}}}
)");
  Dominion& realm = *Managers::Inst()->dominion;
  realm.setEnabled(false);
  return realm;
}

// By day a night light goes out as soon as it is enabled; it comes on within 5 s of nightfall, and goes out within 5 s
// of daybreak. A light for all hours stays on.
TEST(Lights, ANightLightShinesOnlyFromNightfallToDaybreak) {
  Dominion& realm = SpawnRealm();
  realm.isDaytime = true;
  const Ref<Light> nightLight =
      Spawn("{name: Night, components: {Light: {intensity: 1}, AutoLightRegister: {nightLightOnly: true}}}")
          ->GetComponent<Light>();
  const Ref<Light> allHours =
      Spawn("{name: Always, components: {Light: {intensity: 1}, AutoLightRegister: {}}}")->GetComponent<Light>();
  RunFrames(1);
  EXPECT_FALSE(nightLight->enabled());
  EXPECT_TRUE(allHours->enabled());

  realm.isDaytime = false;
  realm.OnDayEnd();
  RunSeconds(5.1f);
  EXPECT_TRUE(nightLight->enabled());

  realm.isDaytime = true;
  realm.OnDayStart();
  RunSeconds(5.1f);
  EXPECT_FALSE(nightLight->enabled());
  EXPECT_TRUE(allHours->enabled());
}

// A curve that is linked to a driver that the controller does not have plays on its own clock.
TEST(Lights, ALinkedCurveWithoutADriverFollowsTheTimer) {
  SkeinBehaviourTime::CreateDefault();
  const Ref<Light> light = Spawn(R"(
name: Swirl
components:
  Light: {intensity: 1}
  LightController:
    _light: .
    intensityCurve: {keys: [[0, 0], [2, 2]], postWrap: Loop}
    _controlAttributes: [Intensity]
    _linkedAttributes: [Intensity]
)")
                               ->GetComponent<Light>();
  RunSeconds(1.f);
  ASSERT_TRUE(std::isfinite(light->intensity));
  EXPECT_NEAR(light->intensity, 1.f, 0.05f);
}

}  // namespace
