#include "playtest/steady_bot.h"

#include "buildings/ship/boat.h"
#include "buildings/ship/boat_sail_position.h"
#include "buildings/ship/boat_summoning_bell.h"
#include "buildings/ship/wharf.h"
#include "citizens/beggar.h"
#include "citizens/character.h"
#include "citizens/jobs/workable.h"
#include "citizens/worker.h"
#include "economy/border/payable_border.h"
#include "economy/merchant/merchant.h"
#include "economy/payable.h"
#include "economy/payable_manager.h"
#include "economy/payable_upgrade.h"
#include "economy/wilds/payable_tree.h"
#include "enemies/enemy.h"
#include "enemies/portals/bomb.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/cliff_portal_state.h"
#include "enemies/portals/payable_bomb_purchase.h"
#include "enemies/units/crown_stealer.h"
#include "enemies/waves/enemy_manager.h"
#include "flow/progress_helper.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "playtest/game_driver.h"
#include "playtest/realm_survey.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "soldiers/formation.h"
#include "soldiers/knight.h"
#include "soldiers/npc_shield_user.h"
#include "units/damageable.h"
#include "units/droppables/chest.h"
#include "units/droppables/coin.h"
#include "units/wallet/wallet.h"
#include "wildlife/guide/ghost.h"
#include "world/cave/cave_enemy_spawner.h"
#include "world/cave/cave_helper.h"

namespace {

constexpr float secondsBetweenThoughts = 1.5f;
constexpr float patienceSeconds = 3.f;
// A ride of this length halves an errand's worth.
constexpr float longRide = 25.f;
constexpr int fullBag = 38;
// An enemy nearer than this is ridden away from, for so many seconds on end at most.
constexpr float dangerRange = 5.f;
constexpr float longestFlight = 180.f;
// Out by the cliff with the bomb, among greed that come for the crown, the monarch keeps farther off.
constexpr float outsideDangerRange = 8.f;
// A desire this great is saved for when the coins do not reach it yet; what is wanted less by the margin waits.
constexpr float worthSavingFor = 50.f;
constexpr float savingMargin = 10.f;
// How far from a chosen payable the monarch stands for the game to choose another.
constexpr float neighbourBerth = 0.6f;
// How far a vagrant comes for a coin.
constexpr float vagrantsSight = 5.f;
// Behind the bomb, within the reach that lets it roll into the cave.
constexpr float behindTheBomb = 1.f;
// Inside the cave the monarch keeps this far in from the gate, since coming nearer calls the assault off, and this far
// short of the next nest, which heaves out trolls at a monarch within 5.
constexpr float insideTheGate = 8.f;
constexpr float shortOfTheNest = 7.f;
constexpr float stalledBombSeconds = 90.f;
// Where the monarch waits while the bomb rolls to the cave's mouth: behind it, clear of the escort.
constexpr float behindTheRollingBomb = 10.f;
// The archers' slots of a bomb's escort.
constexpr int escortArchersInTheNorth = 2;
constexpr int escortKnightsInTheNorth = 2;
// A crown stealer nearer than this, between the monarch and the walls, is ridden away from rather than past.
constexpr float stealerBerth = 12.f;
// How near the boat a monarch must be to wait there for its crew rather than ride home for the night.
constexpr float crewWaitingReach = 15.f;

}  // namespace

void SteadyBot::Act(GameDriver& game) {
  if (!game.isPlaying()) {
    _errand.reset();
    return game.PressOnTowardsPlay();
  }
  if (const int day = game.managers()->director->TotalDaysInReign(); day != _loggedDay) {
    _loggedDay = day;
    Log::Info("The steady player on land {0}, day {1} of the reign: {2}",
              game.managers()->progressHelper->CurrentLand() + 1, day, RealmSurvey(game.monarch()).Summary());
    Log::Info("The steady player's realm on day {0}: {1}", day, RealmSurvey(game.monarch()).CoinsLine());
  }
  if (Assault(game)) return;
  if (EscapeStealer(game)) return;
  // A monarch whose crown has fallen rides to it, whatever stands about it: a crownless monarch is nothing to the
  // greed, and one that kept clear of a crown stealer leaping a wall beside his crown left it lying there, and the red
  // moon stood, for as long as the stealer leapt.
  const Ref<Crown> fallen = game.managers()->dominion->GetDroppedCrown(game.monarch()->playerId);
  const bool isCrownToTake = fallen && !fallen->heldByFoe() && !game.monarch()->hasCrown;
  // The greed that stop the clock by day's end are fled from only so long: a monarch who has nowhere left to hide
  // would otherwise keep the night from ever ending.
  const int away = isCrownToTake ? 0 : WayFromDanger(game, dangerRange);
  if (away == 0) _fleeingSince.reset();
  if (away != 0 && Time::time() - _fleeingSince.value_or(Time::time()) < longestFlight) {
    if (!_fleeingSince) _fleeingSince = Time::time();
    _errand.reset();
    game.Hold(KeyCode::S, false);
    return game.Steer(away, !game.monarch()->IsTired());
  }
  const bool isBusy = _isPaying || _secondsThere > 0.f;
  if (!_errand || (!isBusy && Time::time() - _chosenAt > secondsBetweenThoughts)) {
    const Ref<Component> before = _errand ? _errand->target : nullptr;
    _errand = Choose(game);
    if (_errand->target != before) _sidestep = _waitingToDrop = 0.f;
    _chosenAt = Time::time();
    _secondsThere = 0.f;
    _isPaying = false;
  }
  if (Pursue(game)) return;
  _errand.reset();
  game.Hold(KeyCode::S, false);
}

SteadyBot::Errand SteadyBot::Choose(GameDriver& game) {
  using Kind = Errand::Kind;
  const Ref<Player> monarch = game.monarch();
  const Ref<Dominion> dominion = game.managers()->dominion;
  if (const Ref<Crown> crown = dominion->GetDroppedCrown(monarch->playerId)) return {Kind::Fetch, crown};

  RealmSurvey realm(monarch);
  // By day the log tells when what the cave's assault waits for changes.
  if (std::string waits = realm.CaveLine(); dominion->isSafe() && waits != _caveLine) {
    if (!waits.empty()) Log::Info("The steady player on day {0} of the island: {1}", realm.day, waits);
    _caveLine = std::move(waits);
  }
  // The bell is heard once: from then on the crew is on its way to the boat.
  if (const Ref<Boat> boat = dominion->boat; boat && boat->HasSummonedPassengers && _calledBoat != boat) {
    _calledBoat = boat;
    _bellRungAt = Time::time();
  }
  if (_calledBoat && _calledBoat == dominion->boat) realm.secondsSinceBell = Time::time() - _bellRungAt;
  const Ref<Boat> boat = dominion->boat;
  std::erase_if(_shunned, [](const auto& entry) { return entry.second < Time::time(); });
  // A monarch who has rung the boat's bell stays by the boat for the crew, by night too, and sails once it is aboard.
  const Ref<BoatSailPosition> sail = boat && boat->HasSummonedPassengers ? boat->sailPosition : nullptr;
  // Without the sail's price it goes about the realm for coins instead, and comes back for the voyage.
  const bool isAwaitingCrew =
      sail && std::abs(sail->x() - monarch->x()) < crewWaitingReach && monarch->coins() >= sail->price;
  Errand best{.x = isAwaitingCrew ? sail->PlayerPayPoint() : NextStopOfRound(realm)};
  const auto consider = [&](Kind kind, Ref<Component> target, float desire, bool isWorthAnyRide = false) {
    // What is under way is preferred a little, or two equal errands would be dithered between.
    const float worth = desire / (isWorthAnyRide ? 1.f : 1.f + std::abs(target->x() - monarch->x()) / longRide) *
                        (_errand && _errand->target == target ? 1.3f : 1.f);
    const bool isForTheCave = kind == Kind::Pay && target.Is<PayableBombPurchase>();
    // The knights' night charge is ordered from the banner, once no greed are left out on its side.
    const bool isNightCharge =
        kind == Kind::Pay && target.Is<PayableBorder>() && !dominion->isSafe() && realm.IsAssault(target.As<Payable>());
    // The monarch who rings the bell waits by the boat for the crew, by night too: the ride there is one way. Counted
    // there and back, a bell at the far end of a long island was never rung.
    const bool isOneWay = kind == Kind::Pay && realm.IsOneWayVisit(target.As<Payable>());
    const bool isSafe =
        realm.IsSafeToVisit(target->x(), isForTheCave, isOneWay) || (isAwaitingCrew && target == sail) || isNightCharge;
    const bool isByTheBoat = !isAwaitingCrew || std::abs(target->x() - sail->x()) < crewWaitingReach;
    if (worth > best.worth && !_shunned.contains(target) && isSafe && isByTheBoat) best = {kind, target, 0.f, worth};
  };

  // The guide's lesson comes first: while it lasts the game takes coins only where the guide says.
  const Lesson lesson = _lesson = LessonNow();
  const int coins = monarch->coins();
  PayableManager& payables = *game.managers()->payables;
  const std::span<const Ref<Payable>> live = payables.AllPayables();
  const std::vector<Ref<Payable>> all(live.begin(), live.end());
  // The boat's sail position takes the price only from a monarch who stands at it: it is ridden to while the boat
  // waits.
  const auto isOpen = [&](const Ref<Payable>& payable) {
    if (!payable) return false;
    const bool isBoatWaiting =
        payable.Is<BoatSailPosition>() && dominion->boat && dominion->boat->state == Boat::State::WaitingForPlayer;
    return payables.CanPay(payable) && (payable->CanPay(monarch) || isBoatWaiting) && !_shunned.contains(payable);
  };
  // Coins are kept for what is wanted most, rather than spent on the first lesser thing that they reach.
  float savingFor = 0.f;
  for (const Ref<Payable>& payable : all) {
    const int cost = realm.CostOf(*payable);
    if (lesson.payableTag.empty() && isOpen(payable) && cost > coins && cost <= fullBag)
      savingFor = std::max(savingFor, realm.DesireToSaveFor(payable));
  }
  if (savingFor < worthSavingFor) savingFor = 0.f;
  if (coins < fullBag) {
    const float need = coins < 6 ? 2.f : 1.f;
    for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) {
      const bool isNear = std::abs(coin->x() - monarch->x()) < longRide;
      if (isNear && !coin->IsFake() && coin->dropper != monarch->object()) consider(Kind::Fetch, coin, 45.f * need);
    }
    for (const Ref<Chest>& chest : Scenes::FindComponents<Chest>()) {
      if (chest->coins > 0 && !chest->isGems) consider(Kind::Fetch, chest, 40.f * need);
    }
    for (const Ref<Character>& subject : dominion->characters()) {
      const int taxes = subject->wallet ? subject->wallet->coins() - subject->wallet->payTaxesAbove : 0;
      if (taxes > 0) consider(Kind::Fetch, subject, std::min(10.f * static_cast<float>(taxes), 45.f) * need);
    }
  }
  const float recruiting = lesson.atVagrants ? 100.f : realm.DesireForRecruit();
  if (coins > 0 && lesson.canDrop && recruiting >= savingFor - savingMargin) {
    // During the lesson a coin may only be dropped by the guide's camp, and only the vagrants about it will come for
    // it.
    // Ridden to from afar, the nearest vagrant is still chosen first.
    const bool isFarWorthIt = !lesson.atVagrants && realm.IsShortOfBows();
    for (const Ref<Beggar>& vagrant : Scenes::FindComponents<Beggar>()) {
      const float nearness = isFarWorthIt ? 0.01f * std::abs(vagrant->x() - monarch->x()) : 0.f;
      if (!lesson.atVagrants || std::abs(vagrant->x() - lesson.x) < lesson.reach + vagrantsSight)
        consider(Kind::Recruit, vagrant, recruiting - nearness, isFarWorthIt);
    }
  }
  // While the workers walk out to a bomb, nothing is paid for that they would turn aside to build instead: on the oak's
  // fourth island both were drawn back from halfway there to build a shop that went up behind the walls.
  const bool isBombAwaitingWorkers = std::ranges::any_of(BothSides, [&](Side side) {
    return game.managers()->caveHelper->GetData(side).CurrentState() == CaveState::GoingToCave;
  });
  for (const Ref<Payable>& payable : all) {
    if (!isOpen(payable) || realm.CostOf(*payable) > coins) continue;
    if (isBombAwaitingWorkers && (payable.Is<PayableUpgrade>() || payable.Is<PayableTree>() || payable.Is<Wharf>()))
      continue;
    const float desire = lesson.payableTag.empty() ? realm.Desire(payable) : 100.f;
    if (desire < savingFor - savingMargin) continue;
    // The way off the island lies at its end, and the bomb's shop by the cliff: both are worth the ride, as is the
    // banner from which the knights charge the gate before the cave, and what cannot wait. So is the merchant after
    // the first island, whose load pays for it: counted by the ride, he lost to a wharf at the island's end whenever
    // both cost the three coins in the purse.
    const bool isMerchant = payable.Is<Merchant>() && game.managers()->progressHelper->CurrentLand() > 0;
    const bool isWorthAnyRide =
        realm.IsVoyage(payable) || realm.IsAssault(payable) || realm.IsUrgent(payable) || isMerchant;
    if (desire > 0.f) consider(Kind::Pay, payable, desire, isWorthAnyRide);
  }
  // Where the guide waits for the monarch, or the vagrants that it points at when none has come near yet.
  if (lesson.isActive && best.worth == 0.f && dominion->isSafe() && realm.IsSafeToVisit(lesson.x))
    best = {.x = lesson.x};
  return best;
}

int SteadyBot::WayFromDanger(GameDriver& game, float range) const {
  const Dominion& dominion = *game.managers()->dominion;
  const float here = game.monarch()->x();
  // How near each side's nearest enemy is, unless an intact wall stands between.
  Sided<float> nearest{Mathf::Infinity, Mathf::Infinity};
  for (const Ref<Enemy>& enemy : game.managers()->enemies->AllEnemies()) {
    if (!enemy || !enemy->activeInHierarchy() || enemy->shouldRetreat) continue;
    if (const Ref<Damageable> body = enemy->GetComponent<Damageable>(); body && body->isDead) continue;
    const Side side = enemy->x() < here ? Side::Left : Side::Right;
    const Ref<SceneObject> wall = dominion.intactWall[side];
    if (wall && std::abs(wall->x() - here) < std::abs(enemy->x() - here) &&
        (wall->x() - here) * (enemy->x() - here) > 0.f)
      continue;
    nearest[side] = std::min(nearest[side], std::abs(enemy->x() - here));
  }
  if (std::min(nearest[Side::Left], nearest[Side::Right]) > range) return 0;
  return nearest[Side::Left] < nearest[Side::Right] ? 1 : -1;
}

bool SteadyBot::Assault(GameDriver& game) {
  for (const Side side : BothSides) {
    SidedCaveData& cave = game.managers()->caveHelper->GetData(side);
    const CaveState state = cave.CurrentState();
    if (cave.bomb && cave.bombablePortal && state >= CaveState::GoingToCave && state <= CaveState::Detonating)
      return AssaultOn(game, cave);
  }
  return false;
}

bool SteadyBot::AssaultOn(GameDriver& game, SidedCaveData& cave) {
  using Kind = Errand::Kind;
  const float out = Sign(cave.thisSide);
  const float gate = cave.bombablePortal->x();
  const Ref<Bomb> bomb = cave.bomb;
  const CaveState state = cave.CurrentState();
  if (state != CaveState::CaveEntrance) _escortShortSince.reset();
  const auto& archers = game.managers()->dominion->Archers();
  const bool isNorth = RealmSurvey::IsNorth();
  // Workers roll the bomb to the cave's mouth, which takes them the rest of the day and often the night: meanwhile the
  // monarch goes about the realm. Opened for the bomb, the cliff's gate lets out what it holds, and those go for the
  // crown and crowd about the bomb: a monarch who stood by it, or rode back and forth before them, lost the crown or
  // the days. It comes back to pay the bomb in once the way to the mouth is clear.
  // In the frost the escort's archers lose their round shields to what the gate sends out while the bomb waits at the
  // mouth, and leave the escort: a monarch who rode there only once the bomb had come found none left, and the bomb
  // waited at the mouth for days until it was broken. There the monarch waits behind the bomb while it rolls, with its
  // price in the purse, by day, and keeps away from the greed.
  if (state == CaveState::GoingToCave) {
    const bool isByDay = game.managers()->dominion->isSafe();
    if (!isNorth || !isByDay || game.monarch()->coins() < bomb->price || WayFromDanger(game, outsideDangerRange) != 0)
      return false;
    _errand.reset();
    _isPaying = false;
    game.Hold(KeyCode::S, false);
    if (game.SteerTowards(bomb->x() - out * behindTheRollingBomb, 1.f)) game.Steer(0);
    return true;
  }
  if (state == CaveState::CaveEntrance && WayFromDanger(game, outsideDangerRange) != 0) return false;
  // Inside, the nests are cut down by the escort's knight and his band; without one the bomb only waits before the
  // first nest. An escort that fell while the bomb rolled by night is made up again by day, and the bomb is paid in at
  // the mouth only once a knight of the side has joined it.
  const bool isEscorted = std::ranges::any_of(game.managers()->dominion->knights(), [&](const Ref<Knight>& knight) {
    return knight && knight->GetFormation() == cave.SpawnedFormation && knight->HasFormation();
  });
  if (state == CaveState::CaveEntrance && !isEscorted) return false;
  // In the frost an archer follows a knight only with a round shield, and a knight who went in with none, or with one,
  // fell to the nests' trolls, the workers after him, and the bomb stood until the assault was called off: there the
  // bomb is paid in only once both of the escort's archers have joined it, or both of its knights: what the gate sends
  // out breaks the archers' round shields on the way, and an archer without one leaves the escort: a bomb that waited
  // at the mouth for archers who never came was broken there, twice running.
  const auto isInTheEscort = [&](const auto& unit) { return unit && unit->GetFormation() == cave.SpawnedFormation; };
  const auto escortArchers = std::ranges::count_if(archers, isInTheEscort);
  const auto escortKnights = std::ranges::count_if(game.managers()->dominion->knights(), isInTheEscort);
  const bool isEscortWhole = escortArchers >= escortArchersInTheNorth || escortKnights >= escortKnightsInTheNorth;
  // But only so long: on the frost's fifth island the escort's knight stood at the mouth with one archer, whom no other
  // followed out there, for seven days and more. After a day the bomb is paid in with the escort that it has: an
  // assault that fails inside is called off, and the next bomb gathers a knight with his band again.
  const bool isEscortShort = state == CaveState::CaveEntrance && isNorth && !isEscortWhole;
  if (isEscortShort && !_escortShortSince) _escortShortSince = Time::time();
  const float day = game.managers()->director->secondsPerInGameHour * HoursPerDay;
  if (isEscortShort && Time::time() - *_escortShortSince < day) return false;
  // The bomb is paid where it waits at the mouth, and again at the hill. A monarch whose purse has run short of its
  // price goes about the realm for coins first: one who waited at the mouth with two coins waited there for a hundred
  // days.
  const bool isBombToPay = state == CaveState::CaveEntrance || state == CaveState::WaitingForLight;
  if (isBombToPay && game.monarch()->coins() < bomb->price) return false;
  // A bomb that did not take the coins, or that the game would not choose, is left for a while like any payable: the
  // monarch goes about the realm and comes back to it.
  if (const auto shunned = _shunned.find(bomb);
      isBombToPay && shunned != _shunned.end() && shunned->second > Time::time())
    return false;
  if (isBombToPay) {
    if (!_errand || _errand->target != bomb) {
      _errand = Errand{Kind::Pay, bomb};
      _isPaying = false;
      _secondsThere = 0.f;
      _sidestep = 0.f;
    }
    if (!Pay(game, bomb)) _errand.reset();
    return true;
  }
  _errand.reset();
  _isPaying = false;
  game.Hold(KeyCode::S, false);
  if (state == CaveState::Detonating) {
    game.Steer(out > 0.f ? -1 : 1, !game.monarch()->IsTired());
    return true;
  }
  float goal = bomb->x() - out * behindTheBomb;
  const bool isInside = state == CaveState::TraversingCave || state == CaveState::FightingBoss;
  // Workers who fled a nest's trolls go home before they take work again, and another comes out from the realm to roll
  // the bomb on, which takes him a while: the bomb stalls only while nobody is on his way to it.
  const bool isWorkerComing = std::ranges::any_of(Scenes::FindComponents<Worker>(), [&](const Ref<Worker>& worker) {
    const Ref<Workable> work = worker->queuedWork();
    return work && work->GetComponentInParent<Bomb>() == bomb;
  });
  if (!isInside || std::abs(bomb->x() - _bombAt) > 0.5f || isWorkerComing) {
    _bombAt = bomb->x();
    _bombMovedAt = Time::time();
  }
  // A bomb that no one rolls any more, its workers fallen, would hold the monarch in the cave for ever: back at the
  // gate the assault is called off, and the bomb goes up where it stands.
  if (isInside && Time::time() - _bombMovedAt > stalledBombSeconds) {
    if (game.SteerTowards(gate + out * 0.5f, 0.3f)) game.Steer(0);
    return true;
  }
  if (isInside) {
    if (const Ref<CaveEnemySpawner> nest = cave.NextSpawner())
      goal = out > 0.f ? std::min(goal, nest->x() - shortOfTheNest) : std::max(goal, nest->x() + shortOfTheNest);
    goal = out > 0.f ? std::max(goal, gate + insideTheGate) : std::min(goal, gate - insideTheGate);
  }
  if (game.SteerTowards(goal, 0.4f)) game.Steer(0);
  return true;
}

bool SteadyBot::EscapeStealer(GameDriver& game) {
  const Ref<Player> monarch = game.monarch();
  const Dominion& dominion = *game.managers()->dominion;
  const float home = dominion.campfirePosition;
  if (!monarch->hasCrown || dominion.IsWithinWalls(monarch->x())) return false;
  const Ref<CrownStealer> stealer = RealmSurvey::StealerOut(monarch->x() < home ? Side::Left : Side::Right);
  if (!stealer) return false;
  // A stealer that a wave sends out by day runs for the crown wherever it is: the monarch rides home behind the walls,
  // where the archers meet it, unless it already stands in the way, when the monarch keeps ahead of it until it gives
  // up at dusk or falls.
  const bool isInTheWay = (stealer->x() - home) * (monarch->x() - stealer->x()) > 0.f &&
                          std::abs(stealer->x() - monarch->x()) < stealerBerth;
  _errand.reset();
  _isPaying = false;
  game.Hold(KeyCode::S, false);
  const int homewards = monarch->x() < home ? 1 : -1;
  game.Steer(isInTheWay ? -homewards : homewards, !monarch->IsTired() || isInTheWay);
  return true;
}

SteadyBot::Lesson SteadyBot::LessonNow() const {
  using Payment = GhostHintData::PaymentBehaviour;
  const Ref<Ghost> guide = Scenes::FindComponent<Ghost>();
  const Ref<GhostHintData> hint = guide && guide->activeInHierarchy() ? guide->CurrentHintData() : nullptr;
  if (!hint || hint->paymentBehaviour == Payment::Unrestricted) return {};
  Lesson lesson{.isActive = true, .x = guide->CurrentHintPosition(), .reach = guide->minPlayerDist};
  lesson.atVagrants = hint->paymentBehaviour == Payment::RestrictToDroppingProximity;
  lesson.canDrop = lesson.atVagrants;
  if (hint->paymentBehaviour == Payment::RestrictToPayingObject) {
    const Ref<Payable> link = hint->PayableLink();
    lesson.payableTag = link ? link->tag() : hint->payableTag;
  }
  return lesson;
}

float SteadyBot::NextStopOfRound(const RealmSurvey& realm) {
  const Dominion& dominion = *Managers::Inst()->dominion;
  if (!dominion.isSafe()) return realm.PostBeforeDawn().value_or(realm.homeX);
  return _stopOfRound % 2 == 0 ? dominion.border.left + 1.f : dominion.border.right - 1.f;
}

bool SteadyBot::Pursue(GameDriver& game) {
  using Kind = Errand::Kind;
  if (_errand->kind == Kind::Ride) {
    if (game.SteerTowards(_errand->x, 1.f)) _secondsThere += GameDriver::frameSeconds;
    if (_secondsThere < secondsBetweenThoughts) return true;
    ++_stopOfRound;
    return false;
  }
  if (!_errand->target || !_errand->target->activeInHierarchy()) return false;
  if (_errand->kind == Kind::Pay) return Pay(game, _errand->target.As<Payable>());
  if (_errand->kind == Kind::Recruit) return Recruit(game);

  if (game.SteerTowards(_errand->target->x()) || _secondsThere > 0.f) _secondsThere += GameDriver::frameSeconds;
  if (_secondsThere < secondsBetweenThoughts) return true;
  Shun(10.f);
  return false;
}

bool SteadyBot::Pay(GameDriver& game, Ref<Payable> payable) {
  const Player& monarch = *game.monarch();
  if (_isPaying) {
    _secondsThere += GameDriver::frameSeconds;
    if (monarch.payState() == PlayerPayState::Completed) game.Hold(KeyCode::S, false);
    if (monarch.payState() != PlayerPayState::None || _secondsThere < 0.2f) return true;
    game.Hold(KeyCode::S, false);
    Shun(1.f);
    return false;
  }
  if (!game.SteerTowards(payable->PlayerPayPoint() + _sidestep, _sidestep == 0.f ? 0.3f : 0.1f)) return true;
  const Ref<Payable> chosen = monarch.selectedPayable;
  if (chosen == payable) {
    // Paying starts only as the key goes down. A key still held from a payment that was broken off, as when the bomb
    // reached the cave's mouth while the monarch paid at a shop, is let go first: a monarch who rode out so and stood
    // at the bomb with the key held down, the bomb chosen and its slots shown, waited there for a hundred days.
    if (game.IsHeld(KeyCode::S)) {
      game.Hold(KeyCode::S, false);
      return true;
    }
    game.Hold(KeyCode::S);
    _isPaying = true;
    _secondsThere = 0.f;
    return true;
  }
  // A neighbour that the game chose on the way stays chosen while the monarch stands by it: step past the payable,
  // away from the neighbour, until the game chooses the payable instead.
  if (chosen && _sidestep == 0.f) {
    const float gap = payable->PlayerPayPoint() - chosen->x();
    _sidestep = (gap < 0.f ? -1.f : 1.f) * std::max(neighbourBerth - std::abs(gap), 0.1f);
    return true;
  }
  _secondsThere += GameDriver::frameSeconds;
  if (_secondsThere > patienceSeconds) Shun(60.f);
  return _secondsThere <= patienceSeconds;
}

bool SteadyBot::Recruit(GameDriver& game) {
  float goal = _errand->target->x();
  if (_lesson.atVagrants) goal = std::clamp(goal, _lesson.x - _lesson.reach + 0.5f, _lesson.x + _lesson.reach - 0.5f);
  if (!game.SteerTowards(goal, 1.f) && _secondsThere == 0.f) return true;
  // A coin is dropped only where it may be; until then the vagrant is followed, but only so long: one who stays by a
  // payable, where the coin would go to the payable instead, is left for a while.
  if (_secondsThere == 0.f && !game.monarch()->coinDroppingEnabled) {
    _waitingToDrop += GameDriver::frameSeconds;
    if (_waitingToDrop <= patienceSeconds) return true;
    _waitingToDrop = 0.f;
    Shun(30.f);
    return false;
  }
  _waitingToDrop = 0.f;
  if (_secondsThere == 0.f) game.Tap(KeyCode::S);
  game.Steer(0);
  _secondsThere += GameDriver::frameSeconds;
  if (_secondsThere > patienceSeconds) Shun(8.f);
  return _secondsThere <= patienceSeconds;
}

void SteadyBot::Shun(float seconds) { _shunned[_errand->target] = Time::time() + seconds; }
