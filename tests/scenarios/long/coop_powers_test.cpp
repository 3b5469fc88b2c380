#include <fstream>

#include "common/scene/managers.h"
#include "engine/input/input.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "powers/puzzles/thor_puzzle.h"
#include "realm/dominion.h"
#include "scenarios/long/coop_session.h"
#include "world/level/cloner.h"

namespace {

constexpr uint16_t RulersPort = 38416;
constexpr uint16_t PuzzlePort = 38418;

// 0.6 days at most: each peer stops once its part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 7, 0.6f); }

int caughtUpFrames = 0;

Ref<Player> Monarch(int playerId) {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  return playerId == 0 ? dominion->playerOne : dominion->playerTwo;
}

// ---- A ruler's ability

// The key of the first player's ruler ability, which on a client moves its own monarch. Fed past the driver, whose idle
// player lets go only of the keys that it holds itself.
void HoldAbilityKey(bool held) { Input::Feed::Key(KeyCode::W, held); }

std::array<bool, 2> seenTransformed{};
void WatchTransformations() {
  for (const int id : {0, 1}) seenTransformed[id] |= Monarch(id)->IsTransformed();
}

// Both monarchs rule as Varkon, whose bats are to be seen on both peers, from before the client comes. The host's own
// monarch takes to the air once the client's has.
bool becameVarkon = false;
void HostRules() {
  if (!becameVarkon && CoopSession::Peer().game().isPlaying()) {
    becameVarkon = true;
    for (const int id : {0, 1}) Monarch(id)->setModel(RulerModel::Varkon);
  }
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (!NetworkBigBoss::HasClientCaughtUp()) return;
  WatchTransformations();
  switch (++caughtUpFrames) {
    case 300: HoldAbilityKey(true); break;
    case 303: HoldAbilityKey(false); break;
    default: break;
  }
}

void ClientRules() {
  if (!NetworkBigBoss::HasClientCaughtUp() || !Managers::InstExists()) return;
  WatchTransformations();
  switch (++caughtUpFrames) {
    case 60: HoldAbilityKey(true); break;
    case 63: HoldAbilityKey(false); break;
    case 700: CoopSession::Leave(); break;
    default: break;
  }
}

// Action 19 of either peer's player turns its own monarch into bats, and the other peer sees it too.
TEST(CoopPowers, EachPeersRulerAbilityFiresOnBothPeers) {
  CoopSession coop(RulersPort, {.options = IdleIn("host"), .onFrame = &HostRules, .verdict = [](const Report& report) {
                                  return report.faults != 0 ? 1 : !seenTransformed[1] ? 2 : !seenTransformed[0] ? 3 : 0;
                                }});
  coop.Join(IdleIn("client"), &ClientRules);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  ASSERT_GE(caughtUpFrames, 700) << "the client did not play long enough";
  EXPECT_NE(host, -1) << "the host did not end by itself";
  EXPECT_NE(host, 1) << "the host logged a fault";
  EXPECT_NE(host, 2) << "the host did not see the client's monarch turn";
  EXPECT_NE(host, 3) << "the host's own monarch did not turn";
  EXPECT_TRUE(seenTransformed[1]) << "the client's monarch did not turn";
  EXPECT_TRUE(seenTransformed[0]) << "the client did not see the host's monarch turn";
  ROAD_ENDS(coop.road);
}

// ---- A puzzle's state

constexpr float PuzzleX = 12.f;

std::string HostNotes() { return TestFolder() + "/host_pillars.txt"; }

// Each pillar shows the sign after its right one, but the first, which is right.
int SignOf(const Ref<ThorPuzzlePillar>& pillar, size_t index) {
  int right = 0;
  while (!pillar->pillarStates.at(right).IsCorrect) ++right;
  return index == 0 ? right : (right + 1) % static_cast<int>(pillar->pillarStates.size());
}

Ref<ThorPuzzleController> Puzzle() {
  for (const Ref<ThorPuzzleController>& puzzle : Scenes::FindComponents<ThorPuzzleController>()) return puzzle;
  return nullptr;
}

// The host's island has a puzzle whose runes are part turned before the client comes.
bool placedThePuzzle = false;
void HostTurnsRunes() {
  if (!placedThePuzzle && CoopSession::Peer().game().isPlaying()) {
    placedThePuzzle = true;
    const Ref<SceneObject> puzzle = CoopSession::Peer().game().Spawn("Prefabs/Powers/ThorPuzzle", PuzzleX);
    Cloner::RegisterNetworkedObjects(puzzle);  // as the island's building does
    const std::vector<Ref<ThorPuzzlePillar>> pillars = puzzle->GetComponentsInChildren<ThorPuzzlePillar>();
    for (size_t index = 0; index < pillars.size(); ++index) pillars[index]->ChangeState(SignOf(pillars[index], index));
  }
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (NetworkBigBoss::HasClientCaughtUp() && ++caughtUpFrames == 1) {
    std::ofstream notes(HostNotes());
    for (const Ref<ThorPuzzlePillar>& pillar : Puzzle()->GetComponentsInChildren<ThorPuzzlePillar>()) {
      notes << pillar->netID() << "\n";
    }
  }
}

std::vector<int> clientSigns, expectedSigns, clientIds;
PuzzleController::Progress clientProgress = PuzzleController::Progress::Solved;
void ClientLooksAtRunes() {
  if (!NetworkBigBoss::HasClientCaughtUp() || !Managers::InstExists()) return;
  if (++caughtUpFrames != 120) return;
  if (const Ref<ThorPuzzleController> puzzle = Puzzle()) {
    clientProgress = puzzle->State;
    const std::vector<Ref<ThorPuzzlePillar>> pillars = puzzle->GetComponentsInChildren<ThorPuzzlePillar>();
    for (size_t index = 0; index < pillars.size(); ++index) {
      clientSigns.push_back(pillars[index]->GetStateIndex());
      clientIds.push_back(pillars[index]->netID());
      expectedSigns.push_back(SignOf(pillars[index], index));
    }
  }
  CoopSession::Leave();
}

// A puzzle that the host has begun comes to a joining client as the host left it, each pillar under the host's id.
TEST(CoopPowers, APuzzleReachesAJoiningClientAsTheHostLeftIt) {
  HostNotes();  // one folder for both peers, made before they part
  CoopSession coop(PuzzlePort, {.options = IdleIn("host"), .onFrame = &HostTurnsRunes});
  coop.Join(IdleIn("client"), &ClientLooksAtRunes);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  ASSERT_GE(caughtUpFrames, 120) << "the client did not play long enough";
  ASSERT_EQ(clientSigns.size(), 4u) << "the puzzle did not reach the client";
  EXPECT_EQ(clientSigns, expectedSigns);
  EXPECT_EQ(clientProgress, PuzzleController::Progress::NotSolved);
  std::vector<int> hostIds;
  std::ifstream notes(HostNotes());
  for (int id = 0; notes >> id;) hostIds.push_back(id);
  EXPECT_EQ(clientIds, hostIds);
  EXPECT_EQ(std::ranges::count(hostIds, -1), 0) << "a pillar has no net id";
  ROAD_ENDS(coop.road);
}

}  // namespace
