// Changing steed, dressing the rider's figure, and the hermit who rides along.

#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "economy/hermits/hermit.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "monarch/rider.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "net/sync/position_sync.h"
#include "platform/stats/stats.h"
#include "powers/abilities/item_based_ruler_ability.h"
#include "presentation/light/fire.h"
#include "presentation/light/fire_placeholder.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "saves/campaign_save_data.h"
#include "services/text/language.h"
#include "units/damageable.h"
#include "units/effects.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_holder.h"
#include "world/challenge/challenge_manager.h"

namespace {

constexpr float MountTime = 0.2f;
/// A griffin's wings would otherwise cover the new rider.
constexpr float GriffinDepth = 0.1f;
constexpr float TeleportFlashTime = 0.8f;

}  // namespace

// Puts the monarch on a steed and rebuilds everything that hangs on it. The item of power is taken
// off for the change and put back once the new figure is set up.
void Player::Ride(Ref<Steed> steed, bool replace, bool applyToCampaign) {
  const ItemType item = equippedItemOfPower();
  setEquippedItemOfPower(ItemType::None);
  // A mounting move may still be running on the old steed and would go on shifting it after the
  // monarch has left it.
  _steedTween.Kill();
  // Dismount reads the old steed from _steed and checks whether the new one is stabled, so it has
  // to run before both the assignment and SetMode below.
  if (_steed && _steed != steed) Dismount(steed, replace, applyToCampaign);

  _steed = steed;
  _rearingTimer = steed->rearingCooldown;
  steed->SetMode(SteedMode::Player, this);
  steed->object()->SetParent(object());
  steed->setLocalScale(Vector3(1.f));
  // Slides the steed from where it stood to its place under the monarch, which is why it is made
  // his child first.
  _steedTween = Tween::LocalMove(steed->object(), steed->playerSteedOffset, MountTime);
  if (const Ref<PositionSync> steedSync = steed->GetComponent<PositionSync>()) {
    GetComponent<PositionSync>()->CopyAnimationSettings(steedSync);
  }
  // The save is left alone when the caller asks for it, so a steed can be changed without altering
  // the campaign.
  if (applyToCampaign)
    CampaignSaveData::current()->SetSteedStatus(steed->steedType, SteedPosition::Ridden, playerId, 0);

  SetGroundType(groundType, true);
  SetupPlayerModel();
  setEquippedItemOfPower(item);
  SeatWaitingPassenger();

  if (replace && NetworkBigBoss::HasWorldAuth()) RegisterSteed();
  if (steed->steedType == SteedType::Carrowmire) Managers::Inst()->stats->SetBool(Stat::RodeTheHollowmane);
}

void Player::RegisterSteed() {
  // A failed registration is logged and the ride goes on. Player ids start at 0, so id 0 is logged
  // as player 1.
  if (!_steed->RegisterWithFixedId()) {
    Log::Error("Player {0}s new steed '{1}' does not have a CRPCStamp!", playerId + 1, _steed->name());
  }
}

// Leaves the old steed in the world, in a stall or destroyed. It needs a current steed that
// differs from the next one, and it leaves _steed for Ride to replace.
void Player::Dismount(Ref<Steed> next, bool replace, bool applyToCampaign) {
  const Ref<Steed> old = _steed;
  // Set while the steed is still the monarch's child, so zero means his own position. Only after
  // that does it move to his parent.
  old->setLocalPosition({0.f, 0.f, old->IsGriffin() ? GriffinDepth : 0.f});
  old->object()->SetParent(parent());
  // A steed taken from the stable trades places with the old one, which is stabled at the tamed
  // price. In the other case the old one is set free.
  if (next->CurrentMode() == SteedMode::Stabled) {
    next->LeaveStable();  // Or a full stable would have no room for the old one.
    old->SetMode(SteedMode::Stabled);
    old->Stable(Steed::TamedPrice);
  } else {
    old->SetMode(SteedMode::Free);
  }
  old->ClearRiderVisual();
  PlayAt(changeSteedSound, position());
  OnSteedChange();
  // The passenger sits on the old steed, so he has to get off before that steed may be destroyed
  // below.
  DumpPassenger(false);

  if (applyToCampaign) {
    CampaignSaveData& campaign = *CampaignSaveData::current();
    // The old steed is recorded as roaming in the current land, so the campaign no longer lists it
    // as ridden.
    campaign.SetSteedStatus(old->steedType, SteedPosition::Roaming, 0, campaign.currentLand);
  }
  // At once, so that a steed of the same type can take its net id.
  if (replace || DebugReplaceSteed) DestroyImmediate(old->object());
}

// Looks

void Player::SetupPlayerModel() {
  // Rebuilds the figure from the model, crown, colours and steed; the setters below call it after
  // each change. Without a steed there is no figure to dress, so a value set early waits for the
  // first Ride.
  if (!_steed) return;
  _steed->SetActiveRiderVisual(_model);
  _activeRider = _steed->activeRider;
  if (!_activeRider) return;
  _rider = _activeRider->GetComponent<SpriteRendererFX>();

  if (CanEquipCursedCrown()) _crownType = ::CrownType::Cursed;
  const Ref<ChallengeHolder> challenges = ChallengeHolder::Inst();
  // The crown material tells the players apart, and the null leaves the crown's own sprite.
  // Without a crown, hasCrown switches off the renderer while the crown object stays active.
  _activeRider->SetCrown(_crownType, playerId == 0 ? challenges->crownMaterialP1 : challenges->crownMaterialP2, nullptr,
                         hasCrown);
  // Read after SetCrown, because GetCrownRenderer picks and shows a regular crown by itself when
  // none is active.
  _crownSprite = _activeRider->GetCrownRenderer<SpriteRenderer>();

  // The texts follow the first player's ruler, whatever the second one looks like.
  if (playerId == 0) Language::SetGender(_model);
  LightTorchWithRider();
  RecolorRider();
  // The rider and the steed are separate sprites, and the damage effects need both. A new steed or
  // model changes them, so they are handed over each time.
  damageable->SetSpriteFX({_rider, _steed->spriteFX()});
  if (_steed->reins) _steed->reins->SetActive(_activeRider->useReins);
  ResetAnimRefs();
  UpdateLocalPlayerModel();
}

bool Player::CanEquipCursedCrown() const { return playerId == 0 && ChallengeManager::CursedCrownChallengesCompleted(); }

void Player::LightTorchWithRider() {
  const Ref<SceneObject> torch = _activeRider->torch;
  if (!torch) return;
  const Ref<FirePlaceholder> placeholder = torch->GetComponentInChildren<FirePlaceholder>(true);
  // The swap comes before the search for a Fire, so that the search can find what replaced the
  // placeholder.
  if (placeholder && !placeholder->swapped()) placeholder->SwapNow();
  if (const Ref<Fire> fire = torch->GetComponentInChildren<Fire>(true)) {
    fire->SetRigidBodyForMotion(_rigidbody);
    fire->setUseRealLight(true);
  }
}

// The robe takes the primary colour and the face the skin colour, except for the hooded ruler in
// two lands. In Eastmarch the robe takes the emblem colour and the face the primary one; in
// Frostreach the face alone changes, to the secondary colour.
void Player::RecolorRider() {
  const CoatOfArms& arms = CampaignSaveData::current()->coatOfArms();
  const auto biome = Biomes(BiomeHolder::Inst()->BiomeIndex());
  Color robe = arms.primaryColor;
  Color face = _skinColor;
  // The hooded ruler of these two lands shows no skin.
  if (_model == Model::Hooded && biome == Biomes::Eastmarch) {
    robe = arms.emblemColor;
    face = arms.primaryColor;
  } else if (_model == Model::Hooded && biome == Biomes::Frostreach) {
    face = arms.secondaryColor;
  }
  _rider->setRecolorA(robe);
  _rider->setRecolorB(face);
}

// The mover drives the steed and the rider together. The old animators are flushed first, or it
// would go on driving those of the steed just left.
void Player::ResetAnimRefs() {
  mover->FlushAnimators();
  mover->AddAnimator(_steed->animator);
  mover->AddAnimator(_activeRider->GetComponent<Animator>());
}

void Player::setModel(Model model) {
  _model = model;
  SetupPlayerModel();
}

void Player::setHat(Hat hat) {
  _hat = hat;
  SetupPlayerModel();
}

void Player::setSkinColor(Color color) {
  _skinColor = color;
  SetupPlayerModel();
}

// Without such an ability this gives None and the setter does nothing, so Ride can save and
// restore the item without checking.
ItemType Player::equippedItemOfPower() const {
  const Ref<ItemBasedRulerAbility> ability = GetComponentInChildren<ItemBasedRulerAbility>();
  return ability ? ability->CurrentItemType() : ItemType::None;
}

void Player::setEquippedItemOfPower(ItemType item) {
  if (const Ref<ItemBasedRulerAbility> ability = GetComponentInChildren<ItemBasedRulerAbility>()) {
    ability->SetItem(item);
  }
}

void Player::TeleportFlash() {
  for (const Ref<SpriteRendererFX>& look : {_rider, _steed->spriteFX()})
    look->FlashOverlay(Color::white, TeleportFlashTime);
  // Cleared as soon as the flash is started, without waiting for it to fade.
  isInteractingWithTeleporter = false;
}

void Player::DebugDeactivatePlayerSprite() { _rider->object()->SetActive(false); }

// The passenger

void Player::PickUpPassenger(Ref<Hermit> hermit, bool playSound) {
  // There is one seat, so whoever holds it gets off first. This does nothing when it is empty.
  DumpPassenger(false);
  hermit->Mount(_steed->passenger);
  passenger = hermit;
  hermit->SetPlayer(this);
  hermit->setLocalScale(Vector3(1.f));
  CampaignSaveData::current()->SetHermitStatus(hermit->hermitType, HermitPosition::Passenger, playerId, 0);
  if (playSound) PlayAt(pickupPassengerSound, position());
  // The host alone announces the ride to the peers.
  if (NetworkBigBoss::HasWorldAuth()) hermit->SendOnHermitRide(playerId);
}

// Puts the passenger down and records him as roaming in the current land. Callers need not check
// for one: an empty seat returns before the sound and the save.
void Player::DumpPassenger(bool forceNetworkSync) {
  if (!passenger) return;
  CampaignSaveData& campaign = *CampaignSaveData::current();
  campaign.SetHermitStatus(passenger->hermitType, HermitPosition::Roaming, 0, campaign.currentLand);
  PlayAt(dumpPassengerSound, position());
  passenger->Dismount(forceNetworkSync);
}

void Player::OnPassengerUsed() {
  // Kept in a local, so the hermit can still be told to build whatever the dismount does to the
  // passenger field.
  const Ref<Hermit> hermit = passenger;
  DumpPassenger(false);
  if (hermit) hermit->Build();
}
