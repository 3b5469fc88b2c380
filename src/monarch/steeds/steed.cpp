/*
 * Moves a steed between its modes: ridden, free, stabled, or shown as the loading screen's
 * preview. SetMode is the hub: it stores the mode and rider, hands over to TakeRider,
 * BecomePreview or RoamUnridden, and tells the abilities last. Between them, those three switch
 * the body's physics, the idle routine, the persistence and the looks. They use the components and
 * figures that OnCreate gathers, so it has to run first. A saved steed comes back through SetMode
 * too, by way of ApplyData.
 */
#include "monarch/steeds/steed.h"

#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/fixed_transform.h"
#include "common/units/mover.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "flow/loading/loader_player.h"
#include "monarch/player.h"
#include "monarch/rider.h"
#include "monarch/steeds/abilities/steed_ability.h"
#include "net/crpc_stamp.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/sync/position_sync.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_events_helper.h"
#include "units/effects.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"
#include "world/biome/biome_swappers.h"
#include "world/challenge/challenge_holder.h"

ENUM_NAMES(Steed::SpitOverwriteProtocol, None, Replace, Ignore);

REFLECT(SteedData) {
  FIELD(steedType);
  FIELD(mode);
  FIELD(homePosition);
  FIELD(hasBeenRidden);
  FIELD(price);
}

REFLECT(Steed, Payable) {
  FIELD(steedType);
  FIELD(attractsDeer);
  FIELD(disableSteedSwitching);
  FIELD(blockClientPayment);
  FIELD(hasBirthAnim);
  FIELD(wanderRange);

  FIELD(walkSpeed);
  FIELD(runSpeed);
  FIELD(forestSpeedMultiplier);
  FIELD(walkStaminaRate);
  FIELD(runStaminaRate);
  FIELD(standStaminaRate);
  FIELD(reserveStamina);
  FIELD(reserveProbability);
  FIELD(tiredDuration);
  FIELD(rearingCooldown);
  FIELD(rearingDuration);

  FIELD(canEat);
  FIELD(onlyEatsAtNight);
  FIELD(eatGroundTypes);
  FIELD(eatDelay);
  FIELD(eatFullStaminaDelay);
  FIELD(eatDuration);
  FIELD(eatAmbientThreshold);
  FIELD(wellFedDuration);
  FIELD(dropCoinsWhenEating);
  FIELD(dropCoinsChance);
  FIELD(dropCoinOffset);
  FIELD(empowerFarmlandRange);
  FIELD(empowerPosition);
  FIELD(empowerDirtPrefab);

  FIELD(abilityCooldown);
  FIELD(attacksWhileRunning);
  FIELD(hitBox);
  FIELD(attackDamage);
  FIELD(attackStaminaCost);
  FIELD(attackRange);
  FIELD(_maxDamagedEnemies);
  FIELD(hasManualAttack);
  FIELD(manualAttackStaminaCost);
  FIELD(manualAttackTime);
  FIELD(manualAttackJumpVelocity);
  FIELD(pushForceRangeX);
  FIELD(pushForceRangeY);
  FIELD(canSpit);
  FIELD(damagingAreaPrefab);
  FIELD(spitOffset);
  FIELD(spitCooldown);
  FIELD(spitAnimationPause);
  FIELD(maxNumberOfSpit);
  FIELD(spitOverwriteProtocol);
  FIELD(inspireCitizens);
  FIELD(inspiredDuration);
  FIELD(inspiredRange);

  FIELD(coatColor);
  FIELD(maneColor);
  FIELD(recolorToCoatOfArms);
  FIELD(riderOffset);
  FIELD(playerSteedOffset);
  FIELD(reins);
  FIELD(frontFoot);
  FIELD(backFoot);
  FIELD(brakeDust);
  FIELD(stepDustPrefab);
  FIELD(footSparklesPrefab);
  FIELD(breathPuff);
  FIELD(inspireAnimator);
  FIELD(hierarchyAnimator);
  FIELD(crownlessRecolourable);
  FIELD(additionalSpriteRenderers);

  FIELD(walkSound);
  FIELD(walkSoundSoft);
  FIELD(walkSoundFree);
  FIELD(walkMovementSound);
  FIELD(walkExtraSound);
  FIELD(walkVOSound);
  FIELD(gallopSound);
  FIELD(gallopMovementSound);
  FIELD(gallopExtraSound);
  FIELD(gallopVOSound);
  FIELD(idleMovementSound);
  FIELD(idleVOSound);
  FIELD(headshakeSound);
  FIELD(puffSound);
  FIELD(rearSound);
  FIELD(rearFeetSound);
  FIELD(eatSound);
  FIELD(eatVOSound);
  FIELD(abilitySound);
  FIELD(inspireSound);
  FIELD(inspireCooldownSound);
  FIELD(walkVOChance);
  FIELD(gallopVOChance);
  FIELD(idleVOChance);
  FIELD(eatSoundFadeOutTime);

  METHOD(OnBirthFinished);
  METHOD(EmpowerGround);
  METHOD(EmpowerDust);
  METHOD(OnSpitEnd);
  METHOD(OnAnimTriggerAbility);
  METHOD(OnCarrowmireAttack);
  METHOD(OnWolfAttack);
  METHOD(OnWolfAttackStopMid);
  METHOD(OnWolfAttackStopEnd);
  METHOD(OnWolfAttackEnd);
  METHOD(TriggerGriffinPushAttack);
  METHOD(OnAnimFrontFootImpact);
  METHOD(OnAnimBackFootImpact);
  METHOD(OnAnimWalkStart);
  METHOD(OnAnimGallopStart);
  METHOD(OnAnimStandStart);
  METHOD(OnAnimIdle);
  METHOD(PlayHeadShake);
}

namespace {

constexpr int APSpeed = Animator::StringToHash("Speed");
constexpr int APIsBorn = Animator::StringToHash("IsBorn");

constexpr Vector3 SparkleOffset{0.f, 0.f, 0.05f};
/// In case the first release overtakes the client's own copy of the steed.
constexpr float ReleaseRepeatDelay = 1.f;

// Null while there are no Managers, so callers test it before use.
Ref<Dominion> Realm() { return Managers::Inst() ? Managers::Inst()->dominion : nullptr; }

}  // namespace

void Steed::OnCreate() {
  Payable::OnCreate();
  animator = GetComponent<Animator>();
  persistent = GetComponent<Persistent>();
  _animSync = GetComponent<AnimationSync>();
  _spriteFX = GetComponent<SpriteRendererFX>();
  _mover = GetComponent<Mover>();
  _rigidbody = GetComponent<Rigidbody>();
  steedAbilities = GetComponents<SteedAbility>();
  passenger = FindChild("Passenger");
  _riderAnchor = FindChild("Rider Offset Anchor");
  // SetSelfPropelled uses this collider unchecked, so a steed needs a direct child with the tag.
  // If several have it, the last one counts.
  for (const Ref<SceneObject>& child : object()->children()) {
    if (child->CompareTag(Tags::PhysicalCollider)) _physicalCollider = child;
  }

  // Has to follow the search for `_riderAnchor`, under which the ruler figures are created.
  InitializeBiomeSpecificRulers();
  _currentWalkSoundVar = walkSoundFree;
  // Channel A is the mane and B the coat. RecolorToCoatOfArms later overwrites A and leaves B as
  // set here.
  _spriteFX->setRecolorA(maneColor);
  _spriteFX->setRecolorB(coatColor);
}

void Steed::OnEnable() {
  Payable::OnEnable();
  // The loading screen's preview is never one of the realm's steeds, though it may be shown again over an island.
  if (Realm() && _mode != Mode::Loader) Realm()->AddSteed(this);
}

void Steed::OnStart() {
  Payable::OnStart();
  if (_releasePayBlockCall.CanSend()) {
    SendReleasePayBlock();
    CallAfter(ReleaseRepeatDelay, [this] { SendReleasePayBlock(); });
  }
  if (recolorToCoatOfArms) CampaignSaveData::OnCoatOfArmsChanged.Subscribe(this, &Steed::RecolorToCoatOfArms);
}

void Steed::OnDisable() {
  Payable::OnDisable();
  _puffActive = false;
  // Without a realm there is no stable or steed list to leave, and the attack objects are left
  // alone as well.
  if (!Realm()) return;
  LeaveStable();
  Realm()->RemoveSteed(this);
  DespawnAllManualAttackObjects();
}

void Steed::OnUpdate() {
  tiredTimer -= Time::deltaTime();
  // Being well fed wears off here just while nobody rides. The countdown stops once it has passed
  // below zero.
  if (!rider && wellFedTimer >= 0.f) wellFedTimer -= Time::deltaTime();
  if (_abilityTimer <= 0.f) return;

  _abilityTimer -= Time::deltaTime();
  // True in the one frame where the timer crosses zero: 0.01 less a frame of 0.016 gives -0.006,
  // the steed blinks, and the next update returns above. A steed without the sound gives no blink
  // either.
  if (_abilityTimer <= 0.f && inspireCooldownSound) {
    _spriteFX->BlinkOverlay(Color::white.WithAlpha(0.2f));
    PlayAt(inspireCooldownSound, position());
  }
}

bool Steed::HasLocalRider() const { return rider && rider->hasLocalAuthority; }

bool Steed::RegisterWithFixedId() {
  const CRPCHeaderRef header =
      NetworkPostbox::RegisterObject(object(), NetworkPostbox::SteedTypeToCode(steedType), CRPCType::Dynamic);
  const Ref<CRPCStamp> stamp = GetComponent<CRPCStamp>();
  if (header && stamp) stamp->Setup(header, true);
  return bool(stamp);
}

// Modes

void Steed::SetMode(Mode newMode, Ref<Player> riderRef) {
  // Leaving a rider puts the steed back into the island's record before anything else changes.
  // This also runs when one rider replaces another; TakeRider then takes it out again.
  if (_mode == Mode::Player) {
    persistent->setEnabled(true);
    persistent->DoPersistInstance();
  }
  _mode = newMode;
  // Set before the steps below, because HasLocalRider, TakeRider and the abilities all read it. A
  // rider passed with another mode is ignored.
  rider = newMode == Mode::Player ? riderRef : nullptr;
  // A change of mode may cut an attack short before it clears this flag itself.
  isManualAttackInProgress = false;
  if (const Ref<AudioEventsHelper> sounds = GetComponent<AudioEventsHelper>())
    sounds->forceNoneSpatial = HasLocalRider();

  if (newMode == Mode::Player) {
    TakeRider();
  } else if (newMode == Mode::Loader) {
    BecomePreview();
  } else {
    RoamUnridden();
  }
  // Comes last so that the abilities find the new rider in place; they compare it with the one
  // they remember.
  for (const Ref<SteedAbility>& ability : steedAbilities) ability->OnSetSteedMode(newMode);
}

void Steed::TakeRider() {
  // The rider is used unchecked from here on, so SetMode must be given one along with
  // Mode::Player.
  SetCrownMaterial(rider->playerId);
  StopAllTasks();
  _puffActive = false;
  StopIdle();
  LeaveStable();
  // The steed's own body goes quiet: its mover, collider, physics and position sync are off for as
  // long as it is ridden.
  SetSelfPropelled(false);

  CampaignSaveData::current()->SetSteedUsed(steedType, true);
  // Each peer counts its own riders. A local player other than the first counts only while a
  // second player is playing.
  if (rider->hasLocalAuthority && (rider->playerId == 0 || Managers::IsP2Playing())) {
    Managers::Inst()->stats->IncrementSteedsRode(steedType);
  }
  _hasBeenRidden = true;
  if (recolorToCoatOfArms) RecolorToCoatOfArms();
  OnPlayerRides(this);

  // Made on the first ride, one for each foot, and kept for later rides. They are silenced once
  // both exist, since setFootSparklesActive reaches just those already in the list.
  if (_footSparkles.empty() && footSparklesPrefab) {
    for (const Ref<SceneObject>& foot : {frontFoot, backFoot}) {
      _footSparkles.push_back(Instantiate(footSparklesPrefab, foot)->GetComponent<ParticleSystem>());
      _footSparkles.back()->setLocalPosition(SparkleOffset);
    }
    setFootSparklesActive(false);
  }
  if (reins) reins->SetActive(true);

  // A ridden steed lives in the campaign's record instead of the island's.
  persistent->DontPersistInstance();
  persistent->setEnabled(false);
}

void Steed::BecomePreview() {
  // A preview outside any LoaderPlayer wears the first player's crown.
  const Ref<LoaderPlayer> preview = GetComponentInParent<LoaderPlayer>(true);
  SetCrownMaterial(preview ? int(preview->GetPlayerSlot()) : 0);
  // Lets the preview move even when game time is slowed or stopped.
  animator->unscaledTime = true;
  _spriteFX->setAmbientResponse(0.f);
  for (const Ref<SpriteRendererFX>& look : additionalSpriteRenderers) look->setAmbientResponse(0.f);

  StopIdle();
  SetSelfPropelled(false);
  // The mode starts as Free, so OnEnable may already have entered this steed in the realm before
  // it became a preview.
  if (Realm()) Realm()->RemoveSteed(this);
  persistent->DontPersistInstance();
  persistent->setEnabled(false);
}

void Steed::RoamUnridden() {
  SendReleasePayBlock();
  // Asked of the campaign rather than kept from this object, so a steed of a type already unlocked
  // counts as ridden even if this copy never was.
  _hasBeenRidden = CampaignSaveData::current()->GetSteedUnlocked(steedType);
  // Wandering centres on where the steed is let go. ApplyData overwrites this with the saved
  // centre.
  _homePosition = x();
  _currentWalkSoundVar = walkSoundFree;
  if (reins) reins->SetActive(false);
  SetStand();
  setPuffActive(false);
  setFootSparklesActive(false);
  SetSelfPropelled(true);

  // The old routine must end before a new one starts, or two would steer the steed at once.
  StopIdle();
  if (_mode == Mode::Stabled) {
    // No limit on distance here: a stabled steed may be given a stable anywhere.
    AssignToClosestStable(Mathf::Infinity);
  } else {
    LeaveStable();
  }
  // An inactive steed gets no idle routine from this call.
  if (activeInHierarchy()) _idleRoutine = StartTask(_mode == Mode::Stabled ? IdleStabled() : Idle());
}

/// An unridden steed has a body of its own, and the host says where it is.
void Steed::SetSelfPropelled(bool selfPropelled) {
  _mover->setEnabled(selfPropelled);
  _rigidbody->setKinematic(!selfPropelled);
  _rigidbody->setSimulated(selfPropelled);
  // Drops the speed left over from the previous state, so that the steed neither slides off when
  // let go nor carries motion into a ride.
  _rigidbody->Halt();
  _physicalCollider->SetActive(selfPropelled);
  GetComponent<FixedTransform>()->setEnabled(selfPropelled);
  if (const Ref<PositionSync> sync = GetComponent<PositionSync>()) {
    sync->setEnabled(selfPropelled);
    // Applied after the switch above and in both directions: a peer without world authority
    // doesn't count as the source of the position.
    if (!NetworkBigBoss::HasWorldAuth()) sync->SetLocalSyncState(false, true);
  }
}

void Steed::OnBirth(float idleDelayTime) {
  animator->SetBool(APIsBorn, true);
  // Set just for steeds that have a birth clip, since OnBirthFinished is what clears it.
  _birthing = hasBirthAnim;
  // Measured on the scene's clock: born 40 s after loading with a delay of 5, the steed may idle
  // from 45 on.
  _allowedIdleTime = Time::timeSinceSceneLoad() + idleDelayTime;
}

void Steed::OnBirthFinished() {
  animator->SetBool(APIsBorn, false);
  _birthing = false;
  // A newborn steed is released for payment once its birth is over, in addition to the release
  // sent by RoamUnridden.
  SendReleasePayBlock();
}

void Steed::BecomeTired() {
  // OnUpdate counts this down and lets it run below zero, so tiredness is over at zero or less. A
  // second call starts the full time again.
  tiredTimer = tiredDuration;
  if (!brakeDust) return;
  brakeDust->SetActive(false);  // Rewinds its animation.
  brakeDust->SetActive(true);
}

// Looks

void Steed::InitializeBiomeSpecificRulers() {
  // Every ruler of the biome gets a hidden figure here, and SetActiveRiderVisual later shows one.
  // Without assets the lists stay empty, which the methods that use them allow for.
  const Ref<BiomeSpecificAssets> assets = BiomeHolder::Inst()->curBiomeAssets;
  if (!assets) {
    Log::Error("Current Biome Assets havent been Initialized");
    return;
  }
  for (const Ref<SceneObject>& ruler : assets->rulerObjects) {
    const Ref<Rider> figure = Instantiate(ruler, {.parent = _riderAnchor, .active = false})->GetComponent<Rider>();
    figure->setLocalPosition(riderOffset);
    steedRiders.push_back(figure);
    // Crowns of all figures are gathered, hidden ones too, so a figure shown later already wears
    // the right player's crown.
    for (const Ref<RiderCrown>& crown : figure->allCrowns) crowns.push_back(crown->GetComponent<SpriteRenderer>());
  }
}

void Steed::SetActiveRiderVisual(RulerModel model) {
  if (steedRiders.empty()) return;
  const auto match = std::ranges::find(steedRiders, model, [](Ref<Rider> figure) { return figure->riderModel; });
  // A model with no figure in this biome falls back to the first one, so some rider is shown
  // whenever there are any.
  const Ref<Rider> shown = match != steedRiders.end() ? *match : steedRiders.front();
  if (activeRider && activeRider != shown) activeRider->object()->SetActive(false);
  activeRider = shown;
  // A figure that comes into view takes the biome's looks as it does; one already shown takes them again.
  const bool wasShown = shown->object()->activeSelf();
  shown->object()->SetActive(true);
  if (const Ref<BiomeSpriteSwapper> swapper = shown->GetComponent<BiomeSpriteSwapper>(); swapper && wasShown)
    swapper->OnEnable();
}

void Steed::ClearRiderVisual() {
  // `activeRider` is kept, so OnLateUpdate has to check that the figure is active as well as
  // present.
  for (const Ref<Rider>& figure : steedRiders) figure->object()->SetActive(false);
}

void Steed::SetCrownMaterial(int playerId) {
  const Ref<ChallengeHolder> challenges = ChallengeHolder::Inst();
  // Player 0 gets the first material and any other id the second. If there is no holder or no
  // material, the crowns keep what they have.
  const Ref<Material> material = !challenges     ? nullptr
                                 : playerId == 0 ? challenges->crownMaterialP1
                                                 : challenges->crownMaterialP2;
  if (!material) return;
  for (const Ref<SpriteRenderer>& crown : crowns) crown->sharedMaterial = material;
}

void Steed::RecolorToCoatOfArms() { _spriteFX->setRecolorA(CampaignSaveData::current()->coatOfArms().secondaryColor); }

void Steed::ForceGallopAnimation() {
  // Changes the animation alone: the steed and its figure appear to gallop without being moved.
  animator->SetFloat(APSpeed, runSpeed);
  if (activeRider) activeRider->SetAPSpeed(runSpeed);
}

void Steed::SetStand() { animator->SetFloat(APSpeed, 0.f); }

void Steed::setFootSparklesActive(bool active) {
  // The flag is kept even before the first ride, when there are no sparkles yet for the loop to
  // reach.
  _footSparklesActive = active;
  for (const Ref<ParticleSystem>& sparkles : _footSparkles) sparkles->emitting = active;
}

/// The figure is drawn to sit on the steed frame by frame, whatever clip that plays.
void Steed::OnLateUpdate() {
  if (!activeRider || !activeRider->activeInHierarchy()) return;
  // The clip's hash and its progress are passed on together, so the figure can match both the clip
  // and the moment within it.
  const AnimatorStateInfo pose = animator->GetCurrentStateInfo();
  activeRider->FollowSteed(pose.shortNameHash, pose.normalizedTime);
}

// Co-op and saves

void Steed::GetSerializationData() { ByteBuffer::Write(price); }

void Steed::DeserializeFromData() {
  // Reads the single int that GetSerializationData writes; the two must change together.
  // CheckedPrice throws on a bad price before anything is assigned, so the old price and the
  // payment block both stay.
  price = CheckedPrice(ByteBuffer::ReadInt());
  blockClientPayment = false;
}

// The values follow the order of SteedData's fields, so a field added there in the middle has to
// be added here in the same place.
SavedRecord Steed::RetrieveData() { return SteedData{steedType, _mode, _homePosition, _hasBeenRidden, price}; }

void Steed::ApplyData(const SavedRecord& record) {
  const auto data = record.As<SteedData>();
  // A type outside the known range is dropped, and the steed keeps the one it was built with.
  if (data.steedType > SteedType::INVALID && data.steedType < SteedType::Total) steedType = data.steedType;
  // A record without a usable price, such as the default 0, gives a steed that costs 3. This comes
  // before SetMode, which starts the steed's unridden life.
  price = data.price < 1 ? TamedPrice : data.price;
  // The campaign says whether it has been ridden. SetMode centres its wandering where it stands: the record's centre is
  // kept, so that it does not drift a little with each save.
  SetMode(data.mode == Mode::Stabled ? Mode::Stabled : Mode::Free);
  _homePosition = data.homePosition;
}
