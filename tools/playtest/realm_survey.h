#pragma once

#include <memory>
#include <optional>

#include "common/units/side.h"
#include "engine/engine.h"

class CrownStealer;
class Payable;
class PayableBombPurchase;
class PayableShop;
class PayableUpgrade;
class Player;

/// The steady player's judgement: what the realm has, and how much it wants each thing that can be paid for.
class RealmSurvey {
 public:
  explicit RealmSurvey(Ref<Player> monarch);
  ~RealmSurvey();

  /// 0 for what is not worth buying now; about 100 for what cannot wait.
  float Desire(Ref<Payable> payable) const;
  /// What the coins are kept for while the purse does not reach it: as `Desire`, but a bomb whose assault waits only
  /// for the next morning is saved for all the same.
  float DesireToSaveFor(Ref<Payable> payable) const;
  float DesireForRecruit() const;
  /// Whether the first island has fewer archers than it takes to hold its first red moon: the vagrants' camps are then
  /// worth the ride, however far out they lie.
  bool IsShortOfBows() const;
  /// The coins that paying for it takes, with what it leads to: a bomb is paid again at the cave and at its end.
  int CostOf(const Payable& payable) const;
  /// Whether it is a step towards sailing away, and wanted now.
  bool IsVoyage(Ref<Payable> payable) const { return DesireForVoyage(payable) > 0.f; }
  /// Whether it is the bomb for a cave, or the charge at the gate before it, and wanted now: worth any ride, as the
  /// voyage is.
  bool IsAssault(Ref<Payable> payable) const;
  /// Whether it cannot wait for the monarch to pass by: an hourglass running low, or on a later island the ruin of
  /// the wall that a gate of the greed faces, while no wall stands on that side. Worth any ride, as the voyage is.
  bool IsUrgent(Ref<Payable> payable) const;

  /// Whether there is time to ride to `x` and home again before the greed comes. The cliff's gate is kept clear of,
  /// unless the ride is to the shop of the bomb that goes through it.
  /// A one-way visit need not leave time to ride back: the monarch stays there.
  bool IsSafeToVisit(float x, bool isForTheCave = false, bool isOneWay = false) const;
  /// The nearest crown stealer that hunts outside the walls on that side of the camp, or none.
  static Ref<CrownStealer> StealerOut(Side side);
  /// Whether the realm's archers follow a knight only with a round shield.
  static bool IsNorth();
  /// Whether the monarch may ride to it without the time to ride home by dusk: the bell, after which the monarch waits
  /// by the boat, and the way off the island where it lies on a side that no gate of the greed faces.
  bool IsOneWayVisit(Ref<Payable> payable) const;
  /// One line on what the realm has: its soldiers and workers, its castle, walls and purse.
  std::string Summary() const;
  /// Where the realm's coins are besides the purse: in the subjects' pockets, lying about and in the bank; and each
  /// wall and wall's site, from the left end to the right, with its price and how much it is wanted.
  std::string CoinsLine() const;
  /// What a standing cave's assault waits for, or nothing when no cave stands.
  std::string CaveLine() const;
  /// Where the monarch waits for the dawn: by the wall of a standing cave's side once that night's greed are gone, or
  /// none.
  std::optional<float> PostBeforeDawn() const;

  float homeX = 0.f;
  int day = 0;
  /// The days since the realm last landed on the island, that one among them.
  int daysThisVisit = 0;
  /// How long ago the bell called the crew to the boat; set by the player, who heard it.
  float secondsSinceBell = Mathf::Infinity;

 private:
  class SceneLists;

  float DesireForTool(PayableShop& shop) const;
  float DesireForUpgrade(PayableUpgrade& upgrade) const;
  float DesireForWall(const Payable& site, int level) const;
  /// Whether a tree at `x` stands in the wood that covers a wall's site that the realm wants and may not build yet.
  bool IsOverWantedWallSite(float x) const;
  float DesireForVoyage(Ref<Payable> payable) const;
  /// Whether the workers, knights and archers that the boat has room for are aboard or at their posts.
  bool IsCrewAboard() const;
  /// The bomb, once the realm has soldiers to cut down the cave's nests; and the shields that make those soldiers.
  float DesireForAssault(Ref<Payable> payable) const;
  /// Whether the realm can escort a bomb from the shop at `shopX` into the cave before dusk.
  bool IsAssaultReady(Side side, float shopX) const;
  /// Whether two workers can reach a bomb at `bombX`, and roll it to that side's cave, before the next wave leaves a
  /// gate of that side.
  bool IsBeforeTheWave(Side side, float bombX) const;
  /// The first thing that the assault on that side waits for, or nothing when it is ready.
  std::string AssaultWaitsFor(Side side, float shopX) const;
  /// Whether a gate or a dock of the greed still stands between the camp and that side's cave.
  bool IsGateBeforeCave(Side side) const;
  /// Whether the knights are to fell the standing cliff's gate of that side before the bomb is bought.
  bool IsCliffGateInTheWay(Side side, bool isByNight) const;
  /// The game hours until the next planned wave leaves a gate on that side, or none when none is planned.
  std::optional<float> HoursToTheWave(Side side) const;
  /// Whether any of the greed still walk on that side of the camp.
  bool AreEnemiesOut(Side side) const;
  /// Whether a stand of that side could still give it a knight: its shield not yet taken up, or its holder fallen.
  bool IsStandOpen(Side side) const;
  /// Whether a stand of that side gives shields at all, rather than another tool.
  bool HasShieldStand(Side side) const;
  /// The squires and knights who keep that side of the realm.
  int EscortOf(Side side) const;
  bool HasCaveStanding() const;
  /// Whether the realm wants more squires for the cave's escort than it has, with so many shields already waiting.
  bool WantsSquires(int shieldsWaiting) const;
  bool IsWalled() const;
  bool HasWallEachSide() const;
  /// Whether the outer wall of each side that a gate of the greed faces stands at least so high.
  bool AreGatesFaced(int level = 2) const;
  /// Whether a gate of the greed lies on that side of the camp.
  bool FacesGate(Side side) const;
  int Count(std::string_view profession) const;
  /// The inner wall that, raised to iron, would give the waiting forge room behind it; none when none would.
  Ref<SceneObject> FindWallForTheForge() const;

  Ref<Player> _monarch;
  std::unique_ptr<SceneLists> _scene;
  std::map<std::string, int, std::less<>> _professions;
  int _toolsOnRacks = 0;
  int _castleLevel = 0;
  bool _hasQuarryToOpen = false;
  bool _hasMineToOpen = false;
  bool _isRoomWanted = false;
  Ref<SceneObject> _wallForTheForge;
  float _secondsToDusk = 0.f;
};
