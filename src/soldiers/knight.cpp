/*
 * Runs a knight or squire and the band of archers that follows him. Each frame OnUpdate() counts
 * down the slash cooldown, tops up the band, updates the state machine and starts Slash() when an
 * enemy is in reach. OnEnable() resets him and signs him on with the realm, and OnDisable() takes
 * that back. Joining a formation, boarding the boat, retreating and being promoted carry the band
 * along, so these paths share _archers and _currentFormation. A player's input drives the same
 * movement and slash, and saves and the peer restore him through the last methods.
 */
#include "soldiers/knight.h"

#include "buildings/ship/boat.h"
#include "buildings/ship/boat_sail_position.h"
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/boarding.h"
#include "citizens/habits/melee.h"
#include "citizens/habits/sounds.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "economy/shops/payable_shield.h"
#include "economy/statues/deity.h"
#include "enemies/portals/portal.h"
#include "enemies/pushable_pusher.h"
#include "engine/input/input_player.h"
#include "engine/render/trail_renderer.h"
#include "platform/stats/stat.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "services/input/input_action_ids.h"
#include "soldiers/archer.h"
#include "soldiers/berserker.h"
#include "soldiers/formation.h"
#include "units/damageable.h"
#include "units/droppables/droppable_shield.h"
#include "units/wallet/wallet.h"
#include "world/biome/biome_holder.h"

using Bearings::Realm;

ENUM_NAMES(Knight::State, Stand, GoToWall, Assemble, Charge, GrabCoin, GrabArmor, InFormation, Embarking,
           GoingToPillar);

REFLECT(Knight, Component) {
  FIELD(returnToWallTime);
  FIELD(armorScanInterval);
  FIELD(armorScanDistance);
  FIELD(useSkinColorForRecolorB);
  FIELD(slashSound);
  FIELD(_walkSpeed);
  FIELD(_runSpeed);
  FIELD(_retreatSpeed);
  FIELD(_distanceFromWall);
  FIELD(_distanceFromPortal);
  FIELD(_needsArmor);
  FIELD(_maxArchers);
  FIELD(_numAdditionalChargeFollowers);
  FIELD(_awarenessRange);
  FIELD(_coinScanRange);
  FIELD(_harmless);
  FIELD(_slashRange);
  FIELD(_slashCooldown);
  FIELD(_attackDamage);
  FIELD(_hitBox);
  FIELD(_statueBuffSlashCooldown);
  FIELD(_statueBuffMaxCoins);
  FIELD(_pickupCoinSound);
  FIELD(_trail);
  METHOD(OnAnimSlash);
}

REFLECT(KnightData) {
  FIELD(side);
  FIELD(rank);
  FIELD(state);
  FIELD(shieldShop);
  FIELD(bannerless);
  FIELD(additionalFollowers);
  FIELD(despawnOnLoad);
}

namespace {

constexpr float kArcherFetchInterval = 10.f;
constexpr float kArcherFetchRange = 10.f;
constexpr float kAlertRange = 10.f;
constexpr float kRallySeconds = 0.85f;
constexpr float kBlockSeconds = 1.f;
constexpr float kSlashPauseSeconds = 0.5f;
constexpr float kSlashSeconds = 0.266f;
constexpr float kBoardingInterval = 0.2f;
constexpr float kLatecomerRange = 2.f;
constexpr float kLatecomerDelay = 1.f;

}  // namespace

void Knight::OnCreate() {
  _character = GetComponent<Character>();
  _mover = GetComponent<Mover>();
  _damageable = GetComponent<Damageable>();
  _pusher = GetComponent<PushablePusher>();
  _animator = UnitAnimator(object());
  _enemyScanner = Scanner(object(), LayerMask::Of(Layers::Enemies), _awarenessRange, 10.f, 1.f, true);
  _coinScanner = Scanner(object(), LayerMask::Of(Layers::Coins), _coinScanRange, 1.f, 1.f);
  if (_trail) _trail->setEnabled(false);
  // A coin toss that holds until ChooseSideByBoat(), a shield stand, a promotion or a save sets
  // the side.
  side = Random::Value() < 0.5f ? Side::Left : Side::Right;
  BuildStateMachine();
  FollowAuthority();
}

void Knight::OnEnable() {
  // Cleared for a knight who is enabled again. A leftover _wasPromoted would keep OnDisable() from
  // telling his stand that he is gone.
  _wasPromoted = _embarked = _shouldCharge = summonedToBoat = bannerless = false;
  _armorSearch.Reset();
  SetPushing(false);
  if (_trail) _trail->setEnabled(false);
  EndRetreat();
  _animator.SetFloat(kIdleness, 1.f);
  _fsm.GoToState(State::Stand);

  const Ref<Wallet> purse = GetComponent<Wallet>();
  purse->canGrabCoins = true;
  purse->OnPickupCoin.Subscribe(this, &Knight::HandleOnPickupCoin);
  _damageable->OnReceiveDamage.Subscribe(this, &Knight::HandleOnReceiveDamage);
  _enlistment.Enlist(object(), Stat::Knights, Enlistment::Appeal::Priority);
  // Comes before AddKnight(), so he picks his side while the realm has not yet been given him.
  ChooseSideByBoat();
  Realm().AddKnight(this);

  _character->spriteFX->setOverlayAlpha(0.f);
  RefreshColours();
  CampaignSaveData::OnCoatOfArmsChanged.Subscribe(this, &Knight::RefreshColours);
  statueBuffActive = false;
  if (CampaignSaveData::GetDeityStatus(Deity::Knight) == DeityStatus::Activated) ActivateStatueBuff();
}

// He goes to the side that the boat leaves from, unless that has more knights than the other already.
void Knight::ChooseSideByBoat() {
  const Ref<BoatSailPosition> quay = Scenes::FindComponent<BoatSailPosition>();
  if (!quay) return;
  side = Realm().GetBorderSideForPosition(quay->x());
  // Three knights on the quay's side and two on the other send him to the other; two and two leave
  // him on the quay's side.
  if (Realm().NumKnightsOnSide(Opposite(side)) < Realm().NumKnightsOnSide(side)) side = Opposite(side);
}

void Knight::OnUpdate() {
  // Counts down before the control check, because UpdatePayState() waits for it too.
  if (_cooldown > 0.f) _cooldown -= Time::deltaTime();
  if (isControlled()) return;
  FetchArchers();
  if (!_character->inert) {
    if (!_beingControlled) _fsm.Update();
    if (ShouldSlash()) StartTask(Slash());
  }
  // Outside the inert check, so a state's coroutine goes on while Update() and slashing are held
  // back.
  _fsm.StepCoroutine();
}

void Knight::OnDisable() {
  CampaignSaveData::OnCoatOfArmsChanged.UnsubscribeAll(this);
  _damageable->OnReceiveDamage.UnsubscribeAll(this);
  GetComponent<Wallet>()->OnPickupCoin.UnsubscribeAll(this);
  _enlistment.Discharge();
  helPuzzlePillar = nullptr;
  // Taken out ahead of the realm check, so the reference is cleared even when no realm is left to
  // tell.
  const Ref<PayableShield> stand = std::exchange(shieldShop, nullptr);
  if (!Bearings::HasRealm()) return;

  if (HasFormation()) _currentFormation->UnregisterUnit(this);
  DismissBand();
  DisbandAdditionalFollowers();
  Realm().RemoveKnight(this);
  // After a promotion the stand belongs to the new knight, so it must not hear of a loss.
  if (stand && !_wasPromoted) stand->OnKnightDestroyed();
  EndControl();
}

// The band

std::vector<Ref<Archer>> Knight::band() const { return {_archers.begin(), _archers.end()}; }

void Knight::FetchArchers() {
  if (numArchers() >= _maxArchers || Time::time() - _lastArcherFetch <= kArcherFetchInterval) return;
  // Stamped whatever the search brings, so a fruitless one also waits out the interval. With room
  // for 4 and 1 present, he asks for 3.
  _lastArcherFetch = Time::time();
  Realm().FetchArchersForJob(object(), _maxArchers - numArchers(), kArcherFetchRange);
}

void Knight::AddArcher(Ref<Archer> archer) {
  _archers.insert(archer);
  const FloatRange places = archer->distanceFromKnight;
  // The count already includes the new archer, because he was inserted first. With places from 1
  // to 3 and room for 4, the first stands at 1.5, the second at 2 and the fourth at 3.
  archer->knightFollowDistance =
      places.min + (places.max - places.min) / static_cast<float>(_maxArchers) * static_cast<float>(numArchers());
  if (_currentFormation) archer->TryRecruit(_currentFormation);
  // BoardBand() works from the list as it stood at boarding, so someone who joins later needs a
  // task of his own.
  if (_embarked) StartTask(BoardLatecomer(archer));
}

void Knight::DismissBand() {
  // band() is a copy, so the loop holds even if an archer takes himself out of _archers on the
  // way.
  for (const Ref<Archer>& archer : band()) {
    if (archer) archer->RemoveFromKnight(false);
  }
  _archers.clear();
}

void Knight::TryRecruitAdditionalFollowers(int amount) {
  if (amount <= 0 || BiomeHolder::Inst()->BiomeIndex() != BiomeHolder::FrostreachBiomeIndex) return;
  // The realm's list is copied so that it can be sorted, and so that recruiting cannot disturb the
  // loop. Asked for 2 with berserkers at -5, 1 and 8, the first of them busy, he takes those at 1
  // and 8; if too few are free, he goes with fewer.
  std::vector<Ref<Berserker>> berserkers(Realm().Berserkers().begin(), Realm().Berserkers().end());
  std::ranges::stable_sort(berserkers, {}, [](Ref<Berserker> berserker) { return berserker->x(); });
  for (const Ref<Berserker>& berserker : berserkers) {
    if (!berserker->IsAvailableForJob() || !berserker->TryRecruit(this)) continue;
    _additionalFollowers.push_back(berserker);
    if (--amount == 0) return;
  }
}

void Knight::DisbandAdditionalFollowers() {
  // The list is emptied before the first call, so a callback finds nothing left to disband and a
  // second call does nothing.
  for (const Ref<Berserker>& berserker : std::exchange(_additionalFollowers, {})) {
    if (berserker) berserker->Disband(this);
  }
}

// A band that is retreating shoots; one that is merely on its way to the wall does not stop to.
void Knight::SetRetreating(bool retreat) {
  isRetreating = retreat;
  holdFire = !retreat;
  for (const Ref<Archer>& archer : _archers) archer->SetRetreatFacing(retreat);
  _animator.SetBool(kRetreat, retreat);
  if (retreat) return Bearings::KeepFacing(*_mover, side);
  _mover->SetFacingMode(Mover::FacingMode::Ahead);
}

void Knight::EndRetreat() {
  SetRetreating(false);
  // Has to follow SetRetreating(false), which turns holdFire on.
  holdFire = false;
}

bool Knight::CanCharge() const {
  // _shouldCharge covers the time from DoCharge() until the state machine acts on it, so one
  // knight is not chosen twice.
  if (_fsm.IsIn(State::Charge) || _shouldCharge || HasFormation() || _archers.empty()) return false;
  const Ref<Portal> portal = Realm().ClosestSpawnerOnSameSideOfCampfire(object());
  return portal && portal->canSpawnWave() && portal->IsChargeable();
}

void Knight::DoCharge() {
  _shouldCharge = true;
  // Noted when the order is given, since DoCharge() does not itself ask for archers as CanCharge()
  // does.
  _chargingWithoutArchers = _archers.empty();
  TryRecruitAdditionalFollowers(_numAdditionalChargeFollowers);
}

// Colours

Color Knight::primaryColor() const { return _character->spriteFX->recolorA(); }

Color Knight::secondaryColor() const {
  return useSkinColorForRecolorB ? _character->spriteFX->recolorC() : _character->spriteFX->recolorB();
}

// The skin takes the secondary colour unless useSkinColorForRecolorB is set. In that case
// secondaryColor() reads recolorC and the skin has to be left alone. keepOutfitSecondary spares
// the outfit's second colour but not the skin.
void Knight::Wear(Color primary, Color secondary, bool keepOutfitSecondary) {
  _character->PickOutfitColor(tag(), primary);
  if (!keepOutfitSecondary) _character->setOutfitSecondaryColor(secondary);
  if (!useSkinColorForRecolorB) _character->setSkinColor(secondary);
}

// A stand's colours win over the campaign's. With neither he keeps what he has on, and the archers
// are still dressed to match.
void Knight::RefreshColours() {
  if (shieldShop) {
    Wear(shieldShop->colorA(), shieldShop->colorB());
  } else if (CampaignSaveData* campaign = CampaignSaveData::current()) {
    Wear(campaign->coatOfArms().primaryColor, campaign->coatOfArms().secondaryColor);
  }
  for (const Ref<Archer>& archer : _archers) {
    archer->GetComponent<Character>()->WearLivery(primaryColor(), secondaryColor());
  }
}

// Differs from RefreshColours() in two ways: without a stand the outfit's second colour is kept,
// and an archer's outfit gets one of the two colours by chance instead of the full livery.
void Knight::ColourAfterLoad() {
  if (shieldShop) {
    Wear(shieldShop->colorA(), shieldShop->colorB());
  } else if (CampaignSaveData* campaign = CampaignSaveData::current()) {
    Wear(campaign->coatOfArms().primaryColor, campaign->coatOfArms().secondaryColor, true);
  }
  for (const Ref<Archer>& archer : _archers) {
    Character& looks = *archer->GetComponent<Character>();
    looks.PickOutfitColor(archer->tag(), Random::Value() < 0.5f ? primaryColor() : secondaryColor());
  }
}

// Promotions

void Knight::GrabShield(Ref<DroppableShield> shield) {
  shieldShop = shield->shieldShop;
  RefreshColours();
  // A shield that comes from no stand changes neither his side nor the ranking.
  if (!shieldShop) return;
  shieldShop->OnShieldTaken();
  side = shieldShop->side;
  // Ranked last, once he has taken the side of his stand.
  Realm().RankKnights();
}

void Knight::OnTriggerStay(Ref<Collider> other) {
  if (!_needsArmor || !isActiveAndEnabled() || _character->grabbed()) return;
  const Ref<DroppableTool> tool = ToolSearch::ToolAt(other);
  if (tool && tool->CompareTag(Tags::Armor)) _character->TakeUp(tool, TakeController());
}

// Has to run before the squire is disabled, since OnDisable() drops his stand and dismisses the
// band that is handed over here.
void Knight::OnKnightPromote(Ref<Knight> squire, Ref<Knight> newKnight) {
  newKnight->side = squire->side;
  newKnight->rank = squire->rank;
  newKnight->shieldShop = squire->shieldShop;
  squire->_wasPromoted = true;
  if (squire->HasFormation()) squire->_currentFormation->Swap(squire, newKnight);
  for (const Ref<Archer>& archer : squire->band()) archer->SetKnight(newKnight);
}

void Knight::ActivateStatueBuff() {
  statueBuffActive = true;
  Wallet& purse = *GetComponent<Wallet>();
  purse.payTaxesAbove = _statueBuffMaxCoins;
  // A purse that already holds more keeps its own limit: with a buff limit of 6, one with 4 coins
  // is capped at 6 and one with 8 is left as it was.
  if (purse.coins() <= _statueBuffMaxCoins) purse.maxCoins = _statueBuffMaxCoins;
  if (!purse.IsFull()) purse.canGrabCoins = true;
}

void Knight::ActivateBuff(float duration, float attackCooldownReductionInSeconds) {
  _buff.Send(duration, attackCooldownReductionInSeconds);
  IRulerAreaEffectBuff::ActivateBuff(duration, attackCooldownReductionInSeconds);
}

// Fighting

bool Knight::AreEnemiesNear() const {
  static const LayerMask enemies = LayerMask::Of(Layers::Enemies);
  return bool(Scanner::ScanAny(object(), kAlertRange, enemies, kAlertRange, 0.5f));
}

void Knight::HandleOnPickupCoin() {
  _character->UpgradeTransitionFX();
  Sounds::PlayAt(_pickupCoinSound, *this);
  // The rally would hold him still for kRallySeconds, so he skips it with enemies about.
  if (!AreEnemiesNear()) {
    _mover->Pause(kRallySeconds);
    _animator.Trigger(kRally);
  }
  // Stays off until a hit, the statue's buff or being enabled again turns it back on.
  if (_character->wallet->IsFull()) _character->wallet->canGrabCoins = false;
}

void Knight::HandleOnReceiveDamage(int, Ref<SceneObject> damager, DamageSource) {
  _mover->Pause(kBlockSeconds);
  _animator.Trigger(kBlock);
  // Without a damager he keeps the way he was facing.
  if (damager) _mover->SetDirection(damager->x() > x() ? Side::Right : Side::Left);
  _character->wallet->canGrabCoins = true;
}

// More than a test: it stores the target in _enemy, and Slash() turns to face that one. An active
// cooldown returns early and leaves the earlier target in place.
bool Knight::ShouldSlash() {
  if (_harmless || _cooldown > 0.f || (_pusher && _pusher->enabled())) return false;
  _enemy = Melee::AsTarget(_enemyScanner.GetClosest());
  const bool formationSetsReach = _currentFormation && _currentFormation->knightSlashRange > 0.f;
  // The formation's reach replaces his own instead of adding to it: 3 from the formation beats 1.5
  // of his own, and 0 leaves him the 1.5.
  const float reach = formationSetsReach ? _currentFormation->knightSlashRange : _slashRange;
  return _enemy && Bearings::Distance(*this, *_enemy) < reach;
}

Task Knight::Slash() {
  // Set ahead of the first yield, so that the next frame does not start a second slash. A cooldown
  // of 2 and a buff of 0.5 give 1.5 seconds.
  _cooldown = (statueBuffActive ? _statueBuffSlashCooldown : _slashCooldown) - buffStrength();
  _mover->Pause(kSlashPauseSeconds);
  _animator.Trigger(kSlash);
  if (_enemy) Bearings::Face(*_mover, _enemy);

  Melee::Sweep sweep(*this, _hitBox);
  // One sweep serves the whole swing. At a steady 60 frames a second Hit() runs 16 times, and even
  // a single long frame gives one call.
  for (float elapsed = 0.f; elapsed < kSlashSeconds;) {
    sweep.Hit(object(), _attackDamage, true);
    elapsed += Time::deltaTime();
    co_yield Task::NextFrame();
  }
}

void Knight::OnAnimSlash() { Sounds::PlayAt(slashSound, *this); }

// Formations

std::span<const FormationUnitType> Knight::GetFormationUnitTypes() const {
  static constexpr std::array types{FormationUnitType::Knight, FormationUnitType::AnyShieldedUnit};
  return types;
}

bool Knight::CanJoinFormation(FormationType, Side formationSide) const {
  // Tests the bare reference, unlike HasFormation(), so he stays unavailable until
  // OnLeaveFormation() clears it.
  return formationSide == side && !_currentFormation;
}

bool Knight::HasFormation() const {
  // The formation is asked as well, so a reference that outlives his slot counts as having none.
  return _currentFormation && _currentFormation->IsInFormation(GetComponent<Knight>());
}

bool Knight::TryRecruit(Ref<Formation> formation) {
  // Registering comes first, so a refusal leaves him and his band unchanged. Once he is in, the
  // archers' own results are ignored and one without a slot does not hold him back.
  if (!formation->RegisterUnit(this)) return false;
  _currentFormation = formation;
  for (const Ref<Archer>& archer : band()) archer->TryRecruit(formation);
  if (formation->IsShieldWall()) {
    _animator.SetBool(kRetreat, true);
  } else {
    TryRecruitAdditionalFollowers(_numAdditionalChargeFollowers);
  }
  return true;
}

// His band goes on holding fire until he next changes state.
void Knight::OnLeaveFormation() {
  _currentFormation = nullptr;
  DisbandAdditionalFollowers();
  // Also clears the kRetreat flag that TryRecruit() sets for a shield wall.
  SetRetreating(false);
}

void Knight::SetPushing(bool pushing) {
  if (_pusher) _pusher->setEnabled(pushing);
}

// The boat

void Knight::Embark(Ref<Boat> boat) {
  // The count and the matching list of purses grow together, one entry for one man, with
  // _needsArmor telling squires from knights.
  ++(_needsArmor ? boat->numSquires : boat->numKnights);
  (_needsArmor ? boat->squireCoinCounts : boat->knightCoinCounts).push_back(_character->wallet->coins());
  _embark.Send();
  Boarding::HopAboard(object(), boat);
  _animator->Play(kStand);
  // From here on AddArcher() sends newcomers to the boat too.
  _embarked = bannerless = true;
  StartTask(BoardBand(boat));
}

Task Knight::BoardBand(Ref<Boat> boat) {
  // The copy lives as long as this coroutine, so changes to the band between waits do not upset
  // the loop. Three archers board after 0.2, 0.4 and 0.6 seconds.
  for (const Ref<Archer>& archer : band()) {
    co_yield Task::Seconds(kBoardingInterval);
    // Asked after the wait, in which the boat may have gone or the archer may have left him.
    if (boat && _archers.contains(archer)) archer->Embark(boat);
  }
}

Task Knight::BoardLatecomer(Ref<Archer> archer) {
  const auto hasLeft = [&] { return !_archers.contains(archer); };
  // Leaving the band also ends the wait, so the task does not hang on an archer who is no longer
  // coming. He is checked once more after the delay.
  co_yield Task::Until([&] { return hasLeft() || Bearings::Distance(*this, *archer) <= kLatecomerRange; });
  co_yield Task::Seconds(kLatecomerDelay);
  if (!hasLeft() && Realm().boat) archer->Embark(Realm().boat);
}

void Knight::RecvEmbark() {
  // Embark() uses the boat at once, so it is left to the callback, which is handed one.
  Boarding::WhenBoatIsThere(this, [this](Ref<Boat> boat) { Embark(boat); });
}

// A monarch in his shape

void Knight::ReceiveInput(InputPlayer& input) {
  using namespace InputActionIds;
  // Stops OnUpdate() from updating the state machine, which would otherwise steer against the
  // player.
  _beingControlled = true;
  const bool startSprint = input.GetButtonDown(Gallop) || input.GetButtonDoublePressDown(Horizontal) ||
                           input.GetNegativeButtonDoublePressDown(Horizontal);
  // Rounding makes the stick all or nothing: 0.4 gives 0 and 0.6 gives 1. A double press in either
  // direction can start the sprint, but the release of Gallop is what is passed on as its end.
  Steer(Mathf::RoundToInt(input.GetAxis(Horizontal)), startSprint, input.GetButtonUp(Gallop), _walkSpeed, _runSpeed);
  UpdatePayState(input.GetButton(Pay), false, false);
}

void Knight::UpdateActionState(int direction, bool startSprint, bool stopSprint, bool, bool) {
  Steer(direction, startSprint, stopSprint, _walkSpeed, _runSpeed);
}

void Knight::UpdatePayState(bool payKey, bool, bool) {
  // Needs no enemy in reach, unlike ShouldSlash(). Holding the key strikes again as soon as the
  // cooldown has run out.
  if (payKey && _cooldown <= 0.f) StartTask(Slash());
}

// Saves and the peer

bool Knight::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-registered already registered network component 'Knight'!");
}

void Knight::SetAnimation(int animCode) {
  // A trigger that is still pending here could otherwise play on top of the received animation.
  _animator.ResetTriggers({kSlash, kBlock, kRally, kLand});
  _animator.ApplyReceived(animCode);
}

SavedRecord Knight::RetrieveData() {
  const auto followers = static_cast<int>(_additionalFollowers.size());
  return KnightData{side, rank, static_cast<int>(state()), shieldShop, bannerless, followers, DespawnOnLoad};
}

void Knight::ApplyData(const SavedRecord& record) {
  const auto data = record.As<KnightData>();
  side = data.side;
  rank = data.rank;
  // A pillar is not saved with him, and calls a knight again by itself.
  const bool canResume = data.state >= 0 && data.state < static_cast<int>(State::GoingToPillar);
  // The state is saved as a plain number, so reordering the states changes what existing saves
  // mean. A state declared after GoingToPillar would load as Stand, as a negative number does.
  _fsm.GoToState(canResume ? static_cast<State>(data.state) : State::Stand);
  shieldShop = data.shieldShop.GetComponent<PayableShield>();
  // Comes after shieldShop is restored, because the stand decides the colours.
  ColourAfterLoad();
  bannerless = data.bannerless;
  // Only their number is saved, so he recruits afresh from the berserkers who are free and may end
  // up with fewer.
  TryRecruitAdditionalFollowers(data.additionalFollowers);
  if (data.despawnOnLoad) DespawnAfterLoad();
}

void Knight::GetSerializationData() {
  // DeserializeFromData() has to read the same three flags in the same order.
  ByteBuffer::Write(_trail && _trail->enabled(), parent() && parent()->CompareTag(Tags::BoatBody),
                    _currentFormation && _currentFormation->IsShieldWall());
}

void Knight::DeserializeFromData() {
  bool showsTrail = false, isOnBoat = false, isInShieldWall = false;
  ByteBuffer::ReadInto(showsTrail, isOnBoat, isInShieldWall);
  if (_trail) _trail->setEnabled(showsTrail);
  if (isOnBoat) RecvEmbark();
  // Sets the pose alone; he is not registered with a formation here.
  _animator->SetBool(kRetreat, isInShieldWall);
}
