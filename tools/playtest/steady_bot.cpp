#include "playtest/steady_bot.h"

#include "citizens/beggar.h"
#include "citizens/character.h"
#include "economy/payable.h"
#include "economy/payable_manager.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "playtest/game_driver.h"
#include "playtest/realm_survey.h"
#include "realm/dominion.h"
#include "units/droppables/chest.h"
#include "units/droppables/coin.h"
#include "units/wallet/wallet.h"

namespace {

constexpr float secondsBetweenThoughts = 1.5f;
constexpr float patienceSeconds = 3.f;
// A ride of this length halves an errand's worth.
constexpr float longRide = 25.f;
constexpr int fullBag = 38;

}  // namespace

void SteadyBot::Act(GameDriver& game) {
  if (!game.isPlaying()) {
    _errand.reset();
    return game.PressOnTowardsPlay();
  }
  const bool isBusy = _isPaying || _secondsThere > 0.f;
  if (!_errand || (!isBusy && Time::time() - _chosenAt > secondsBetweenThoughts)) {
    _errand = Choose(game);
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

  const RealmSurvey realm(monarch);
  std::erase_if(_shunned, [](const auto& entry) { return entry.second < Time::time(); });
  Errand best{.x = NextStopOfRound(realm)};
  const auto consider = [&](Kind kind, Ref<Component> target, float desire) {
    // What is under way is preferred a little, or two equal errands would be dithered between.
    const float worth = desire / (1.f + std::abs(target->x() - monarch->x()) / longRide) *
                        (_errand && _errand->target == target ? 1.3f : 1.f);
    if (worth > best.worth && !_shunned.contains(target) && realm.IsSafeToVisit(target->x()))
      best = {kind, target, 0.f, worth};
  };

  const int coins = monarch->coins();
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
  if (const float desire = realm.DesireForRecruit(); coins > 0) {
    for (const Ref<Beggar>& vagrant : Scenes::FindComponents<Beggar>()) consider(Kind::Recruit, vagrant, desire);
  }
  for (const Ref<Payable>& payable : std::vector(game.managers()->payables->AllPayables())) {
    if (!payable || payable->price > coins) continue;
    if (const float desire = realm.Desire(payable); desire > 0.f && payable->CanPay(monarch))
      consider(Kind::Pay, payable, desire);
  }
  return best;
}

float SteadyBot::NextStopOfRound(const RealmSurvey& realm) {
  const Dominion& dominion = *Managers::Inst()->dominion;
  if (!dominion.isSafe()) return realm.homeX;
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
    Shun(1.f);
    return false;
  }
  if (!game.SteerTowards(payable->PlayerPayPoint())) return true;
  if (monarch.selectedPayable == payable) {
    game.Hold(KeyCode::S);
    _isPaying = true;
    _secondsThere = 0.f;
    return true;
  }
  _secondsThere += GameDriver::frameSeconds;
  if (_secondsThere > patienceSeconds) Shun(60.f);
  return _secondsThere <= patienceSeconds;
}

bool SteadyBot::Recruit(GameDriver& game) {
  if (!game.SteerTowards(_errand->target->x(), 1.f) && _secondsThere == 0.f) return true;
  if (_secondsThere == 0.f) game.Tap(KeyCode::S);
  game.Steer(0);
  _secondsThere += GameDriver::frameSeconds;
  if (_secondsThere > patienceSeconds) Shun(8.f);
  return _secondsThere <= patienceSeconds;
}

void SteadyBot::Shun(float seconds) { _shunned[_errand->target] = Time::time() + seconds; }
