/*
 * Mirrors a purse's counts as a heap of physical coins and runs the bag's opening and closing.
 * ShowCoins compares the requested totals with the counts already held, removes or queues the
 * difference and opens the bag; DripCoins then spawns the queue one by one. Show and Hide are
 * timed routines that step _fadeState and swap the heap in or out while the closed cloth covers
 * it. For each kind, shown equals the coins in the heap plus toAdd, and adding, removing and
 * falling all keep to that.
 */
#include "units/wallet/coin_bag.h"

#include "common/scene/managers.h"
#include "engine/animation/tween.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/screen_manager.h"
#include "routine/routine.h"
#include "ui/ingame/interface_camera.h"
#include "ui/menu/menu.h"
#include "units/wallet/bag_coin.h"
#include "world/biome/biome_data.h"

REFLECT(CoinBag, Component) {
  FIELD(bagCoinPrefab);
  FIELD(bagGemPrefab);
  FIELD(coinSpawnInterval);
  FIELD(front);
  FIELD(back);
  FIELD(closed);
}

namespace {

/// The pause between the bag's fade and its opening, in which the coins appear or vanish behind the closed cloth.
constexpr float CoinSwapTime = 0.2f;
constexpr float LingerAfterSpending = 5.f;
constexpr float LingerAfterGaining = 2.f;

/// So few coins can be counted at a glance: they all lie in the back layer, and blink in turn.
constexpr int FewCoins = 8;
constexpr float BlinkInterval = 2.f;
constexpr float BlinkStagger = 0.25f;

bool ArePlayersSwapped() { return Menu::Inst() && Menu::Inst()->coopSwapPlayers; }

bool SplitSideBySide() {
  if (!Managers::COOP_ENABLED || !CameraMarshaller::InstExists()) return false;
  const ICameraMarshaller& cameras = *CameraMarshaller::Inst();
  return cameras.camerasCurrentlySplit() && !cameras.IsSplitOrientationHorizontal();
}

// Gives an x offset as a share of half the screen's width. With 20 units shown, a solo bag sits at
// 4.5, co-op bags under a horizontal split at 6, and otherwise the first at 3 and the second at 2.
float BagPosX(float shareBesideEachOther) {
  const float halfWidth = 0.5f * Managers::Inst()->screen->horizontalUnitsShown;
  if (!Managers::COOP_ENABLED) return 0.45f * halfWidth;
  return halfWidth * (CameraMarshaller::Inst()->IsSplitOrientationHorizontal() ? 0.6f : shareBesideEachOther);
}

}  // namespace

void CoinBag::Init() {
  // The flag is raised before the work, because HideImmediate below calls Init again and would
  // otherwise recurse without end; it also keeps the prefab from being swapped twice.
  if (std::exchange(hasInitialised, true)) return;
  bagCoinPrefab = BiomeData::GetPrefabSwap(bagCoinPrefab);
  _container = SceneObject::Create("Coins", object());
  _show = Skein::Create<&CoinBag::Show>(this);
  _hide = Skein::Create<&CoinBag::Hide>(this);
  _hideLater = Skein::Create<&CoinBag::HideLater>(this);
  _blink = Skein::Create<&CoinBag::Blink>(this);
  _dripCoins = Skein::Create<&CoinBag::DripCoins>(this);
  HideImmediate();
}

// Whose it is, and where

void CoinBag::SetPlayer(Ref<Player> newPlayer) {
  Init();
  player = newPlayer;
  _owningPlayerId = newPlayer->playerId;
  if (_owningPlayerId != 0 && _owningPlayerId != 1) return;
  const bool isFirst = _owningPlayerId == 0;
  setLocalPosition({isFirst ? firstBagPosX() : secondBagPosX(), localPosition().y, localPosition().z});
  const Ref<InterfaceCamera> camera = Scenes::FindComponent<InterfaceCamera>(true);
  (isFirst ? camera->p1CoinBag : camera->p2CoinBag) = this;
  if (isFirst && !NetworkBigBoss::HasWorldAuth()) object()->SetActive(false);
}

// A host shows bag 0, and bag 1 as well in co-op; a client shows bag 1 alone. Other ids, including
// the initial -1, never show.
bool CoinBag::ShouldShow() const {
  if (_owningPlayerId == 0) return NetworkBigBoss::HasWorldAuth();
  return _owningPlayerId == 1 && (Managers::COOP_ENABLED || !NetworkBigBoss::HasWorldAuth());
}

float CoinBag::firstBagPosX() const { return BagPosX(0.3f); }
float CoinBag::secondBagPosX() const { return BagPosX(0.2f); }

bool CoinBag::IsUpsideDown() const {
  return player && Managers::IS_COOP_SKY_2_SKY && _owningPlayerId == (ArePlayersSwapped() ? 1 : 0);
}

void CoinBag::RecalcPosition() {
  using Corner = InterfaceCamera::Corner;
  if (!cachedInterfaceCam) cachedInterfaceCam = Scenes::FindComponent<InterfaceCamera>(true);

  const bool isUpsideDown = IsUpsideDown();
  const bool hasLowerView =
      NetworkBigBoss::HasWorldAuth() &&
      (ArePlayersSwapped() ? Managers::COOP_ENABLED && _owningPlayerId == 0 : _owningPlayerId != 0);
  // Side by side, the second view is the right half: each bag keeps to the top of its own half, by the outer edge.
  const Corner secondCorner = SplitSideBySide() ? Corner::TopRight : Corner::BottomRight;
  const Corner firstCorner = SplitSideBySide() ? Corner::TopLeft : Corner::TopRight;
  // The tests run in order of priority: a bag without a player goes to the bottom left, and an
  // inverted one ignores the split. For a host with unswapped players, bag 1 goes to the bottom
  // right, or to the top right when side by side.
  const Corner corner = !player        ? Corner::BottomLeft
                        : isUpsideDown ? Corner::TopSky2SkyLeft
                        : hasLowerView ? secondCorner
                                       : firstCorner;
  setPosition(cachedInterfaceCam->GetCameraBound(corner));
  setLocalRotation(isUpsideDown ? 180.f : 0.f);

  // Spares are turned too, since SpawnCoin sets the gravity of new coins only and a reused one
  // keeps what it had.
  for (const auto* coins : {&_coins, &_coinKind.spares, &_gemKind.spares}) {
    for (const Ref<BagCoin>& coin : *coins) coin->SetGravitySign(!isUpsideDown);
  }
}

// The heap

void CoinBag::ShowCoins(int totalCoins, int totalGems) {
  if (DebugHideCoinBag) return;
  if (totalCoins < 0 || totalGems < 0) throw TracedError("Trying to show negative coin amount in bag");
  Init();

  const int moreCoins = totalCoins - _coinKind.shown;
  const int moreGems = totalGems - _gemKind.shown;
  if (moreCoins < 0) RemoveCoins(-moreCoins);
  if (moreGems < 0) RemoveGems(-moreGems);
  if (moreCoins > 0 || moreGems > 0) AddCoins(std::max(0, moreCoins), std::max(0, moreGems));
  // StartShow cancels a pending hide, so the delayed hide has to be started after it.
  StartShow();
  if ((moreCoins < 0 || moreGems < 0) && !(player && player->selectedPayable)) StartHideLater(LingerAfterSpending);
}

void CoinBag::AddCoins(int amount, int amountGems) {
  _coinKind.shown += amount;
  _coinKind.toAdd += amount;
  _gemKind.shown += amountGems;
  _gemKind.toAdd += amountGems;
  _dripCoins->Start();
}

void CoinBag::RemoveCoins(int amount) { Remove(false, amount); }
void CoinBag::RemoveGems(int amount) { Remove(true, amount); }

/// Those that have yet to drip in go first.
void CoinBag::Remove(bool isGem, int amount) {
  Kind& kind = KindOf(isGem);
  // With 10 shown, 3 of them still queued, removing 5 cancels the 3 and takes the 2 newest from
  // the heap, leaving 5 shown and none queued.
  const int cancelled = std::min(amount, kind.toAdd);
  kind.toAdd -= cancelled;
  kind.shown -= amount;
  for (int removed = cancelled; removed < amount && !_coins.empty(); ++removed) {
    const auto last =
        std::find_if(_coins.rbegin(), _coins.rend(), [&](Ref<BagCoin> coin) { return coin->isGem == isGem; });
    if (last == _coins.rend()) {
      throw TracedError(isGem ? "Removing more gems than present in bag" : "Removing more coins than present in bag");
    }
    DespawnCoin(*last);
  }
}

ROUTINE(CoinBag::DripCoins);
Routine::Steps CoinBag::DripCoins() {
  while (AreCoinsOwed()) {
    const bool isGem = _gemKind.toAdd > 0;
    --KindOf(isGem).toAdd;
    SpawnCoin(isGem);
    co_yield Wait::For().Seconds(coinSpawnInterval);
    // Each coin restarts the timer, so the bag lingers for two seconds after the last one; while a
    // payable is selected, no timer is started.
    if (!player || !player->selectedPayable) StartHideLater(LingerAfterGaining);
  }
}

void CoinBag::SpawnCoin(bool isGem) {
  std::vector<Ref<BagCoin>>& spares = KindOf(isGem).spares;
  Ref<BagCoin> coin;
  if (spares.empty()) {
    coin = Instantiate(isGem ? bagGemPrefab : bagCoinPrefab, _container);
    coin->setBag(this);
    coin->SetGravitySign(!IsUpsideDown());
  } else {
    coin = spares.back();
    spares.pop_back();
  }

  const int nthCoin = int(_coins.size());
  coin->object()->SetActive(true);
  coin->setLocalPosition({Random::Range(-0.2f, 0.2f), 1.f, 0.f});
  // The index is the heap's size before this coin joins: coins 0 to 7 lie at the back, then 8 goes
  // back, 9 front and so on. Index 300 is the first that does not stack.
  coin->Reset(!isGem && (nthCoin < FewCoins || nthCoin % 2 == 0), nthCoin, nthCoin < OverflowLimit);
  _coins.push_back(coin);
  // This comes after Reset, whose fade-in it must cut off while the heap is hidden.
  coin->Show(_showingCoins);
}

void CoinBag::DespawnCoin(Ref<BagCoin> coin) {
  std::erase(_coins, coin);
  coin->object()->SetActive(false);
  std::vector<Ref<BagCoin>>& spares = KindOf(coin->isGem).spares;
  // Deactivation can bring the coin's OnDisable back into this method, which then files the spare
  // first; the search prevents a second entry, which would let one coin be spawned twice.
  if (std::ranges::find(spares, coin) == spares.end()) spares.push_back(coin);
}

void CoinBag::Clear() {
  for (Kind* kind : {&_coinKind, &_gemKind}) kind->shown = kind->toAdd = 0;
  // DespawnCoin dereferences its coin, so null entries have to go first.
  std::erase(_coins, nullptr);
  while (!_coins.empty()) DespawnCoin(_coins.back());
}

// The coin is still to fade out, so it joins no spares yet; its OnDisable files it once it is
// deactivated. Lowering shown here means that a following ShowCoins with the reduced total finds
// nothing to remove.
void CoinBag::CoinFell(Ref<BagCoin> coin) {
  std::erase(_coins, coin);
  --KindOf(coin->isGem).shown;
  if (player && player->hasLocalAuthority) player->CoinFellFromBag(coin->isGem);
  Managers::Inst()->stats->SetBool(Stat::CoinFellOut);
}

void CoinBag::ShowActiveCoins(bool visible) {
  _showingCoins = visible;
  for (const Ref<BagCoin>& coin : _coins) coin->Show(visible);
}

ROUTINE(CoinBag::Blink);
Routine::Steps CoinBag::Blink() {
  while (_fadeState == FadeState::Open) {
    co_yield Wait::For().Seconds(BlinkInterval);
    if (_coinKind.shown > FewCoins) continue;
    // A copy is sorted, because the heap itself must stay oldest first for Remove. Eight coins
    // start to glint between 0 and 1.75 seconds from now, within the next interval.
    std::vector<Ref<BagCoin>> leftToRight = _coins;
    std::ranges::stable_sort(leftToRight, {}, [](Ref<BagCoin> coin) { return coin->x(); });
    for (size_t i = 0; i < leftToRight.size(); ++i) leftToRight[i]->Blink(float(i) * BlinkStagger);
  }
}

// Opening and closing

void CoinBag::StartShow() {
  Init();
  RecalcPosition();
  if (DebugHideCoinBag || !ShouldShow()) return;
  _hideLater->Stop();
  // Relies on the order of FadeState: everything from Closing on is shut or shutting. A bag
  // already fading in, opening or open is left alone.
  if (_fadeState >= FadeState::Closing) _show->Start({.resetIfStarted = true});
}

ROUTINE(CoinBag::Show);
Routine::Steps CoinBag::Show() {
  // Lets a running hide finish first, so that its last steps cannot overwrite the state and fades
  // set here.
  if (_fadeState != FadeState::Hidden) co_yield SkeinX::Completed(_hide);

  _fadeState = FadeState::FadingIn;
  KillFades();
  FadeTo(back, 1.f, FadeInTime);
  FadeTo(front, 1.f, FadeInTime);
  FadeTo(closed, 1.f, FadeInTime / 2.f);
  co_yield Wait::For().Seconds(FadeInTime);

  ShowActiveCoins(true);
  // HideImmediate stops the drip but keeps the queue, so what is left of it resumes here.
  if (AreCoinsOwed()) _dripCoins->Start();
  co_yield Wait::For().Seconds(CoinSwapTime);

  _fadeState = FadeState::Opening;
  FadeTo(closed, 0.f, OpenTime);
  co_yield Wait::For().Seconds(OpenTime);

  _fadeState = FadeState::Open;
  _blink->Start();
}

void CoinBag::StartHide() {
  Init();
  if (_fadeState >= FadeState::Closing) return;
  _blink->Stop();
  _show->Stop();
  _hide->Start({.resetIfStarted = true});
}

ROUTINE(CoinBag::Hide);
Routine::Steps CoinBag::Hide() {
  _fadeState = FadeState::Closing;
  KillFades();
  FadeTo(closed, 1.f, CloseTime);
  co_yield Wait::For().Seconds(CloseTime);

  ShowActiveCoins(false);
  co_yield Wait::For().Seconds(CoinSwapTime);

  _fadeState = FadeState::FadingOut;
  FadeTo(back, 0.f, FadeOutTime);
  FadeTo(front, 0.f, FadeOutTime / 2.f);
  FadeTo(closed, 0.f, FadeOutTime);
  co_yield Wait::For().Seconds(FadeOutTime);

  _fadeState = FadeState::Hidden;
}

void CoinBag::StartHideLater(float delay) {
  Init();
  _hideLater->Start(delay, {.resetIfStarted = true});
}

ROUTINE(CoinBag::HideLater).Waits(1).Slots("delay");
Routine::Steps CoinBag::HideLater(float delay) {
  co_yield Wait::For().Seconds(delay);
  StartHide();
}

void CoinBag::HideImmediate() {
  Init();
  if (_fadeState != FadeState::Open) KillFades();
  for (const ISkein<>& routine : {_blink, _show, _hide, _dripCoins}) routine->Stop();
  ShowActiveCoins(false);
  _fadeState = FadeState::Hidden;
  for (const Ref<SpriteRenderer>& cloth : {back, front, closed}) cloth->color = Color::white.WithAlpha(0.f);
}

void CoinBag::Refresh() {
  if (!ShouldShow() && (_fadeState == FadeState::Opening || _fadeState == FadeState::Open)) HideImmediate();
}

void CoinBag::FadeTo(Ref<SpriteRenderer> renderer, float alpha, float seconds) {
  Tween::To(this, renderer->alpha(), alpha, seconds, [renderer](float value) { renderer->setAlpha(value); });
}

// The bag's fades are keyed to the bag, while a coin's fade-in is keyed to the coin and so goes
// on.
void CoinBag::KillFades() { Tween::KillAll(this); }
