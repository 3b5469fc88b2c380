#include "buildings/walls/wall.h"
#include "citizens/beggar.h"
#include "citizens/character.h"
#include "citizens/peasant.h"
#include "common/scene/tags.h"
#include "economy/payable_upgrade.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "scenarios/long/coop_session.h"

namespace {

constexpr uint16_t SessionPort = 39411;

Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 3, 0.2f); }

// Out of its pool; a client keeps the townsfolk's own behaviour switched off, as the host leads them.
template <class T>
int ActiveCount() {
  return static_cast<int>(std::ranges::count_if(Scenes::FindComponents<T>(),
                                                [](const Ref<T>& found) { return found->activeInHierarchy(); }));
}

int peasantsSeen = 0;
int wallsSeen = 0;
void CountTownsfolk() {
  peasantsSeen = std::max(peasantsSeen, ActiveCount<Peasant>());
  // A wall far from the monarchs' view is put to sleep, and no pool keeps walls.
  wallsSeen = std::max(wallsSeen, static_cast<int>(Scenes::FindComponents<Wall>(true).size()));
}

// Once the client has caught up, the host recruits a vagrant and pays for a wall on its foundation.
int caughtUpFrames = 0;
bool hasRecruited = false, hasBuilt = false;
void HostRecruitsAndBuilds() {
  CountTownsfolk();
  if (!NetworkBigBoss::HasClientCaughtUp() || ++caughtUpFrames < 200) return;
  if (!hasRecruited) {
    for (const Ref<Beggar>& beggar : Scenes::FindComponents<Beggar>()) {
      if (!beggar->activeInHierarchy()) continue;
      beggar->GetComponent<Character>()->Promote(Tags::Peasant);
      hasRecruited = true;
      break;
    }
  }
  if (!hasBuilt) {
    for (const Ref<PayableUpgrade>& foundation : Scenes::FindComponents<PayableUpgrade>()) {
      if (!foundation->isActiveAndEnabled() || !foundation->CompareTag(Tags::WallFoundation)) continue;
      foundation->FakePay();
      hasBuilt = true;
      break;
    }
  }
}

TEST(CoopTownsfolk, TheHostsRecruitAndWallAppearOnTheClient) {
  CoopSession coop(
      SessionPort,
      {.options = IdleIn("host"), .onFrame = &HostRecruitsAndBuilds, .verdict = [](const Report& report) {
         return report.faults != 0 ? 1 : !hasRecruited || !hasBuilt ? 2 : peasantsSeen < 1 || wallsSeen < 1 ? 3 : 0;
       }});
  coop.Join(IdleIn("client"), &CountTownsfolk);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  ASSERT_NE(host, -1) << "the host did not end by itself";
  EXPECT_NE(host, 1) << "the host logged a fault";
  EXPECT_NE(host, 2) << "the host found no vagrant or no wall foundation";
  EXPECT_NE(host, 3) << "the host itself has no peasant or wall";
  EXPECT_GE(peasantsSeen, 1) << "the recruit never reached the client";
  EXPECT_GE(wallsSeen, 1) << "the wall never reached the client";
  ROAD_ENDS(coop.road);
}

}  // namespace
