/*
 * Moves an archer between his postings and keeps his look, weapon, physics and the peer's copy in
 * step with each change. AssignJob leads to SetKnight or SetGuardSlot; a slot is claimed first and
 * occupied later, through EnterGuardSlot. Both changes of look end in SetLook, which informs the
 * peer and sets the weapon animation anew. A new weapon is at first only desired, and _attackMode
 * follows when the animation calls back. OnEnable resets what an earlier life may have left
 * behind, while OnDisable gives up his slot, knight and formation.
 */
#include "soldiers/archer.h"

#include "buildings/ship/boat.h"
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/boarding.h"
#include "citizens/habits/sounds.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/fixed_transform.h"
#include "common/units/mover.h"
#include "enemies/portals/portal.h"
#include "enemies/pushable_pusher.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "net/sync/position_sync.h"
#include "platform/stats/stat.h"
#include "powers/puzzles/hel_puzzle_pillar.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "soldiers/formation.h"
#include "soldiers/guard_slot.h"
#include "soldiers/knight.h"
#include "soldiers/npc_shield_user.h"
#include "units/damageable.h"
#include "units/droppables/droppable_tool.h"
#include "units/projectiles/arrow.h"
#include "units/wallet/wallet.h"
#include "world/biome/biome_data.h"
#include "world/world.h"

using Bearings::Realm;

ENUM_NAMES(Archer::AttackMode, Ranged, Melee, Shield);

// The methods are registered beside the fields so that animation clips can reach them; the three
// OnAnimAttackMode methods are what brings _attackMode level with _desiredAttackMode.
REFLECT(Archer, Component) {
  FIELD(walkSpeed);
  FIELD(runSpeed);
  FIELD(fleeRange);
  FIELD(returnToWallTime);
  FIELD(distanceFromWall);
  FIELD(distanceFromKnight);
  FIELD(borderHuntRange);
  FIELD(maxPursueDistance);
  FIELD(coinPickupRange);
  FIELD(shieldSpotRange);
  FIELD(shieldScanInterval);
  FIELD(arrowPrefab);
  FIELD(harmless);
  FIELD(shootRange);
  FIELD(towerShootRange);
  FIELD(maxForce);
  FIELD(maxError);
  FIELD(maxLead);
  FIELD(minAttempts);
  FIELD(maxAttempts);
  FIELD(shootPrepTime);
  FIELD(shootIntervalTime);
  FIELD(shootCooldownTime);
  FIELD(shootCooldownWithKnightTime);
  FIELD(perfectArrowProbability);
  FIELD(dropInWaterProbability);
  FIELD(pseudoTarget);
  FIELD(playerShootCooldownTime);
  FIELD(playerAttackCooldownTime);
  FIELD(hunterAnimator);
  FIELD(soldierAnimator);
  FIELD(climbTowerSound);
  FIELD(shootSound);
  FIELD(buffedShootSound);
  FIELD(meleeSound);
  FIELD(_meleeAttackRange);
  FIELD(_meleeAttackPredictAheadTime);
  FIELD(_meleeCooldown);
  FIELD(_meleeDamage);
  FIELD(_meleeMaxHitsPerAttack);
  FIELD(_hitBox);
  FIELD(_switchWeaponsButtonDuration);
  METHOD(OnAnimAttack);
  METHOD(OnAnimAttackModeRanged);
  METHOD(OnAnimAttackModeMelee);
  METHOD(OnAnimAttackModeShield);
}

namespace {

// What cannot reach an archer in his guard slot.
constexpr DamageSource kGroundDangers = DamageSource::BoulderFriendly | DamageSource::Troll | DamageSource::Ogre;
// The band behind the wall deepens by one for each such number of archers.
constexpr size_t kArchersPerRank = 25;

}  // namespace

void Archer::OnCreate() {
  _character = GetComponent<Character>();
  _mover = GetComponent<Mover>();
  _rigidbody = GetComponent<Rigidbody>();
  _damageable = GetComponent<Damageable>();
  _shieldUser = GetComponent<NpcShieldUser>();
  _pusher = GetComponent<PushablePusher>();
  _animator = UnitAnimator(object());
  // So that a crowd does not all look in the same frame.
  shieldScanInterval *= Random::Range(0.9f, 1.1f);

  // OnEnable writes this scanner's ranges and starts the behaviour, so both have to be made here.
  _enemyScanner = Scanner(object(), LayerMask::Of(Layers::Enemies), shootRange, 2.f, 6.f);
  _wildlifeScanner = Scanner(object(), LayerMask::Of(Layers::Wildlife), shootRange, 1.f, 4.f);
  _wildlifeScanner.SetTags({Tags::Wildlife});
  _coinScanner = Scanner(object(), LayerMask::Of(Layers::Coins), coinPickupRange, 1.f, 1.f);
  behaviour = CreateBehaviour();
  CreateCombatRoutines();
  FollowAuthority();
}

void Archer::OnStart() {
  // The distance is the portal's trigger range plus half the archer's own width: a range of 6 and
  // a width of 1 give 6.5. Without such a portal the default stays.
  if (const Ref<Portal> portal = Realm().ClosestSpawner(Side::Left, true)) {
    _avoidPortalRange = portal->defenseTriggerRange + GetComponent<Collider>()->bounds().width / 2.f;
  }
}

void Archer::OnEnable() {
  GetComponent<PositionSync>()->setEnabled(true);
  SetPushing(false);
  SetPerched(false);
  SetEnemyScanRange(shootRange);
  _desiredAttackMode = _attackMode = AttackMode::Ranged;
  _meleeAttackPlaying = false;
  // Drawn once for each time he is enabled, so his spot behind the wall does not jump about
  // between calls of GetWallTargetPos.
  _guardPos = Random::Value();
  _mover->SetFacingMode(Mover::FacingMode::Ahead);
  SetFormation(nullptr);
  _isWearingBannerColor = false;
  _character->OnGrabbed.Subscribe(this, &Archer::HandleOnGrabbed);

  Realm().AddArcher(this);
  _enlistment.Enlist(object(), Stat::Archers, Enlistment::Appeal::Priority);
  // He must be in the realm's list before the free archers are given out. TakeFreeBoatSlot comes
  // afterwards and leaves him alone if this has already given him a slot.
  if (Managers::Inst()->game->playingOrInMenuWithClient()) Realm().DistributeFreeArchers();
  TakeFreeBoatSlot();
  behaviour->Start({.resetIfStarted = true});
}

void Archer::OnUpdate() {
  if (isControlled()) return;
  UpdateCombat();
  // A slot that can move, moves him with it; his body is kinematic there and would not follow by
  // itself.
  if (_inGuardSlot && _guardSlot && _guardSlot->canMove) setPosition(_guardSlot->position());
}

void Archer::OnDisable() {
  behaviour->Stop();
  StopFighting();
  if (_character) _character->OnGrabbed.UnsubscribeAll(this);
  _enlistment.Discharge();
  _shieldSearch.ForgetTarget();
  helPuzzlePillar = nullptr;
  // What follows changes the realm's own records, so it is left to the peer with authority over
  // the world, and skipped when the realm is already gone.
  if (!NetworkBigBoss::HasWorldAuth() || !Bearings::HasRealm()) return;

  if (_currentFormation) _currentFormation->UnregisterUnit(this);
  if (!_character) Log::Error(this, "Character reference on archer disable is null");
  // He leaves the realm's list before his slot and knight are freed, and the archers are given out
  // again only after that, so that others can fill the gaps.
  Realm().RemoveArcher(this);
  VacateGuardSlot();
  RemoveFromKnight(true);
  if (_character) ConvertToHunter();
  Realm().DistributeFreeArchers();
  EndControl();
}

void Archer::OnTriggerStay(Ref<Collider> other) {
  if (!_shieldUser || !_shieldUser->CanPickupShield() || !isActiveAndEnabled() || _character->grabbed()) return;
  _shieldUser->TryPickUpShield(ToolSearch::ToolAt(other));
}

void Archer::HandleOnGrabbed() {
  if (_guardSlot) ExitGuardSlot();
  if (_knight) _knight->RemoveArcher(this);
}

Archer::State Archer::state() const { return behaviour->latestGoto<State>(); }

void Archer::Interrupt(State next) {
  // Does nothing before the behaviour has started or when called from inside one of its own steps.
  if (behaviour->running() && !behaviour->executing()) behaviour->Goto(next);
}

void Archer::Hold() { Interrupt(State::Held); }

void Archer::CancelItemOffering(Ref<HelPuzzlePillar> pillar) {
  // A late cancel from an earlier pillar must not wipe out an offer made since to another one.
  if (helPuzzlePillar == pillar) helPuzzlePillar = nullptr;
}

// Postings

bool Archer::isAtLarge() const { return !_guardSlot && activeInHierarchy() && !_character->grabbed(); }
bool Archer::hasShield() const { return _shieldUser && _shieldUser->HasShield(); }

bool Archer::IsAvailableForJob(Ref<SceneObject> jobObject) const {
  // Only an archer who could carry a shield but has none is refused to a knight. One without an
  // NpcShieldUser may still serve, and a guard slot asks for no shield.
  const bool lacksShield = _shieldUser && !hasShield();
  return isAvailable() && !(lacksShield && jobObject->GetComponent<Knight>());
}

// A knight is looked for first. A slot that is disabled or no longer valid is passed over
// silently, and the archer stays as he was.
void Archer::AssignJob(Ref<SceneObject> jobObject) {
  if (const Ref<Knight> knight = jobObject->GetComponent<Knight>()) return SetKnight(knight);
  const Ref<GuardSlot> slot = jobObject->GetComponent<GuardSlot>();
  if (slot && slot->enabled() && slot->isValidGuardSlot()) SetGuardSlot(slot);
}

void Archer::SetGuardSide(Side side, int depth) {
  _guardSide = side;
  _guardDepth = depth;
}

float Archer::GetWallTargetPos() const {
  // With distances from 1 to 3 and 60 archers the band is 2 + 60 / 25 = 4 deep, as the division
  // drops the remainder. A _guardPos of 0.5 then puts him 1 + 4 * 0.5 = 3 behind the wall: at 17
  // for a wall at 20 whose side has the sign 1.
  const float bandDepth =
      distanceFromWall.max - distanceFromWall.min +
      static_cast<float>(Realm().Archers().size() / kArchersPerRank);  // NOLINT(bugprone-integer-division): whole ranks
  const Dominion::GuardPosition wall = Realm().GetGuardPosition(_guardSide);
  return wall.x - (distanceFromWall.min + bandDepth * _guardPos) * Sign(wall.side);
}

void Archer::SetKnight(Ref<Knight> knight) {
  // With a new knight he keeps his look; a null knight makes this a plain dismissal, which turns
  // him back into a hunter.
  RemoveFromKnight(bool(knight));
  if (!knight) return;
  _knight = knight;
  _guardSide = knight->side;
  knight->AddArcher(this);
  _character->UpgradeTransitionFX();
  Interrupt(State::Stand);
}

void Archer::RemoveFromKnight(bool swap) {
  if (!_knight) return;
  // _knight is cleared before the knight is told, so a call back into this method ends at the
  // check above.
  std::exchange(_knight, nullptr)->RemoveArcher(this);
  if (!swap) ConvertToHunter();
}

void Archer::SetRetreatFacing(bool retreat) {
  if (retreat) return Bearings::KeepFacing(*_mover, _guardSide);
  _mover->SetFacingMode(Mover::FacingMode::Ahead);
}

// Guard slots

void Archer::SetGuardSlot(Ref<GuardSlot> slot) {
  // A knight's archer is dismissed first, as he cannot hold both posts. AssignArcher claims the
  // slot while he is still on his way, and _inGuardSlot stays false until he enters.
  RemoveFromKnight(false);
  _guardSlot = slot;
  slot->AssignArcher(this);
  SetEnemyScanRange(towerShootRange);
}

void Archer::TakeFreeBoatSlot() {
  const Ref<Boat> boat = Realm().boat;
  // Slots are open to him only while the boat waits for the player, and an archer already posted
  // keeps his post.
  if (_guardSlot || !boat || boat->state != Boat::State::WaitingForPlayer) return;
  for (const Ref<GuardSlot>& slot : boat->guardSlots) {
    if (!slot->archer && slot->enabled()) return SetGuardSlot(slot);
  }
}

// The slot is stored and claimed here again, so entering also works for a caller that did not go
// through SetGuardSlot. The position goes out last, once he stands in his final place.
void Archer::EnterGuardSlot(Ref<GuardSlot> slot) {
  ConvertToSoldier();
  _guardSlot = slot;
  _inGuardSlot = true;
  slot->AssignArcher(this);
  slot->SendOccupyGuardSlot();

  _mover->Stop();
  // The client's copy hangs under the building, and is turned with it.
  _mover->SetDirection(NetworkBigBoss::HasWorldAuth() ? Bearings::Direction(Realm().campfirePosition, x()) : 1);
  setPosition(slot->position());
  SetPerched(true);
  slot->FinalizeSetup();
  Sounds::PlayAt(climbTowerSound, *this);
  SendPosition();
}

void Archer::ExitGuardSlot() {
  // The slot goes first, so that the state chosen after the interruption no longer finds him
  // posted.
  VacateGuardSlot();
  ConvertToHunter();
  const Ref<World> world = Bearings::HasRealm() ? Managers::Inst()->world : nullptr;
  // He may hang under the building, and has to return to the game layer before his position is
  // corrected.
  if (world && world->gameLayer) object()->SetParent(world->gameLayer);
  _animator->setEnabled(true);
  // This switches FixedTransform on again, ahead of the call to Fix.
  SetPerched(false);
  GetComponent<FixedTransform>()->Fix();
  Interrupt(State::Stand);
  SendPosition();
}

// The slot is offered again at once, and must not find him free to take it.
void Archer::VacateGuardSlot() {
  // ExitArcher runs while _guardSlot is still set, which keeps isAtLarge false until the slot has
  // been dealt with.
  if (_guardSlot) _guardSlot->ExitArcher();
  _guardSlot = nullptr;
  _inGuardSlot = false;
  SetEnemyScanRange(shootRange);
}

// FixedTransform is switched on both peers; the damage, coin and physics settings belong to the
// one with authority. Up there he cannot be hurt by kGroundDangers, grabs no coins and is not
// moved by physics.
void Archer::SetPerched(bool perched) {
  GetComponent<FixedTransform>()->setEnabled(!perched);
  if (!NetworkBigBoss::HasWorldAuth()) return;
  perched ? _damageable->DisableDamagedBy(kGroundDangers) : _damageable->EnableDamagedBy(kGroundDangers);
  _character->wallet->canGrabCoins = !perched;
  _rigidbody->setKinematic(perched);
  if (perched) _rigidbody->Halt();
}

// Both ranges are set alike, so he sees as far behind him as ahead.
void Archer::SetEnemyScanRange(float range) { _enemyScanner.range = _enemyScanner.rangeBehind = range; }

// This is also the receiver of _hideStatus, so the peer hides its copy by the same steps.
void Archer::SetHideStatus(bool hidden) {
  _character->overriden = harmless = hidden;
  GetComponent<SpriteRenderer>()->setEnabled(!hidden);
  if (_shieldUser) _shieldUser->SetShieldHideStatus(hidden);
  _hideStatus.Send(hidden);
}

// The boat

void Archer::BoardArcher(Ref<Boat> boat) { boat->numArchers.push_back(hasShield() ? Boarding::kCarriesShield : 0); }

// His entry in numArchers, which is a list and not a count, records whether he holds a shield at
// this moment.
void Archer::Embark(Ref<Boat> boat) {
  BoardArcher(boat);
  Boarding::HopAboard(object(), boat);
  _animator->Play(kStand);
  _embark.Send();
}

// Looks and weapons

void Archer::ConvertToHunter() {
  if (NetworkBigBoss::HasWorldAuth()) _character->PickOutfitColor(tag());
  _mover->SetFacingMode(Mover::FacingMode::Ahead);
  SetLook(hunterAnimator, false);
}

void Archer::ConvertToSoldier() {
  // SetLook sets the flag further down, so the test must come before it. A soldier who is
  // converted again keeps the livery he has on.
  if (NetworkBigBoss::HasWorldAuth() && !_isWearingBannerColor) {
    const CoatOfArms& arms = CampaignSaveData::current()->coatOfArms();
    _character->WearLivery(arms.primaryColor, arms.secondaryColor);
  }
  SetLook(soldierAnimator, true);
}

// The forced call at the end is needed because the mode is compared with itself and would
// otherwise be ignored. For an archer who can carry a shield it also breaks off any fighting.
void Archer::SetLook(Ref<AnimatorController> look, bool isSoldier) {
  _isWearingBannerColor = isSoldier;
  _animator->SetController(BiomeData::GetAssetSwap(look));
  GetComponent<Persistent>()->decayHint = isSoldier ? DecayHint::None : DecayHint::Hunter;
  SendGuardState(isSoldier);
  // The new controller knows nothing of the weapon in his hand.
  if (NetworkBigBoss::HasWorldAuth()) SetDesiredAttackMode(_desiredAttackMode, true);
}

// Until the clip reports the change, _attackMode keeps its old value, ShouldSwitchWeapons is true
// and hasBowReady is false, so no shot counts as ready in between.
void Archer::SetDesiredAttackMode(AttackMode mode, bool forced) {
  if (!_shieldUser || (mode == _desiredAttackMode && !forced)) return;
  StopFighting();
  _desiredAttackMode = mode;
  SetAttackModeAnimation(mode);
}

void Archer::ToggleAttackMode() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // Shield goes back to Ranged just as Melee does; this toggle never chooses Shield.
  SetDesiredAttackMode(_desiredAttackMode == AttackMode::Ranged ? AttackMode::Melee : AttackMode::Ranged);
}

// The peer works out the other parameter from the one that is sent.
void Archer::SetAttackModeAnimation(AttackMode mode) {
  // A trigger still waiting from the old weapon could otherwise play its clip after the change.
  _animator.ResetTriggers({kShoot, kPrepare, kAttack});
  // Melee sets kUseSpear and clears kUseShield, Shield does the reverse, and Ranged clears both.
  const bool useShield = mode == AttackMode::Shield;
  _animator.SetBool(useShield ? kUseShield : kUseSpear, mode != AttackMode::Ranged);
  _animator->SetBool(useShield ? kUseSpear : kUseShield, false);
}

void Archer::ActivateBuff(float duration, float attackCooldownReductionInSeconds) {
  // A buff that is running is neither lengthened nor replaced by a second one.
  if (IsBuffed()) return;
  IRulerAreaEffectBuff::ActivateBuff(duration, attackCooldownReductionInSeconds);
  _buff.Send(duration, attackCooldownReductionInSeconds);
}

// Formations

std::span<const FormationUnitType> Archer::GetFormationUnitTypes() const {
  // The returned span points into this array, so it has to be static. He is listed as a shielded
  // unit even without a shield; CanJoinFormation sorts that out.
  static constexpr std::array types{FormationUnitType::Archer, FormationUnitType::AnyShieldedUnit};
  return types;
}

bool Archer::CanJoinFormation(FormationType type, Side) const {
  // A Bomb formation takes him without a shield, any other type only with one. A knight's archer
  // may join, but not one with a guard slot, even if he has yet to reach it.
  return !_currentFormation && !_guardSlot && (type == FormationType::Bomb || hasShield());
}

bool Archer::TryRecruit(Ref<Formation> formation) {
  if (isControlled() || !CanJoinFormation(formation->formationType, formation->side)) return false;
  // The formation may still refuse him, so nothing about him is changed before this succeeds.
  if (!formation->RegisterUnit(this)) return false;
  if (formation->IsShieldWall()) {
    // In a shield wall a knight's archer raises his shield, while one without a knight takes the
    // spear.
    SetDesiredAttackMode(_knight ? AttackMode::Shield : AttackMode::Melee);
  } else {
    ConvertToSoldier();
  }
  SetFormation(formation);
  return true;
}

void Archer::OnLeaveFormation() {
  SetFormation(nullptr);
  // The conversion applies the old weapon mode once more, so the return to Ranged has to come
  // after it.
  if (!_knight) ConvertToHunter();
  SetDesiredAttackMode(AttackMode::Ranged);
}

// Only his own side of the link is written here. Registering with the formation is up to
// TryRecruit, and unregistering on disable to OnDisable.
void Archer::SetFormation(Ref<Formation> formation) {
  _currentFormation = formation;
  if (_shieldUser) _shieldUser->SetFormation(formation);
}

// OnEnable switches this off, so an archer disabled in the middle of a rush does not come back
// still pushing.
void Archer::SetPushing(bool pushing) {
  if (_pusher) _pusher->setEnabled(pushing);
}
