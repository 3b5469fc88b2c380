/*
 * Works the mouth of a cave on one side of the realm: a swirl covers the screen while the monarchs
 * are moved in, stones drop while somebody is inside, and stolen gems, hermits and pets come out
 * again at the end. CliffPortalState starts the way in through Activate, whose routine moves the
 * monarchs and then has OnTraversePortal switch clock, scenery and cave flag; the exits call that
 * method with false to switch them back. The mouth is found through the cave helper's slot for its
 * side, so it registers again wherever that side is set.
 */
#include "enemies/portals/bombable_portal.h"

#include "citizens/pets/cat.h"
#include "citizens/pets/dog.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/util.h"
#include "economy/hermits/hermit.h"
#include "enemies/portals/cliff_portal_state.h"
#include "enemies/portals/fullscreen_effect.h"
#include "enemies/portals/portal.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/static_calls.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/effects.h"
#include "world/cave/cave_helper.h"
#include "world/cave/falling_cave_rock.h"
#include "world/world.h"

REFLECT(BombablePortalData) { FIELD(side); }

REFLECT(BombablePortal, Component) {
  FIELD(bombWaitPosition);
  FIELD(bombEnterPosition);
  FIELD(teleportPositionOffset);
  FIELD(inPortalDisabledObjects);
  FIELD(inPortalEnabledObjects);
  FIELD(fullscreenMaterial);
  FIELD(fullscreenExitMaterial);
  FIELD(fallingCaveRockPrefab);
  FIELD(swirlAudio);
  FIELD(gemPrefab);
  FIELD(gemSpitVelocity);
  FIELD(gemSpitPosition);
  METHOD(SpitOutGems);
  METHOD(SpitOutHermits);
  METHOD(SpitOutGemsForced);
}

REFLECT(BombablePortalEnterTrigger, Component) { FIELD(bombablePortal); }

namespace {

constexpr float SwirlTime = 1.f;
constexpr float BlindTime = 0.5f;
constexpr int RockCount = 10;
constexpr float RockDropHeight = 10.f;

}  // namespace

void BombablePortal::OnCreate() {
  portalState = GetComponent<CliffPortalState>();
  AttachedPortal = GetComponentInChildren<Portal>(true);
  _intoCave = Skein::Create<&BombablePortal::IntoCaveRoutine>(this);
  _dropStones = Skein::Create<&BombablePortal::DropStones>(this);
  // Private copies, so that setting a float on them leaves the shared material assets alone. This
  // component owns them and frees them in OnDestroy.
  _fullscreenMat = Material::Copy(fullscreenMaterial);
  _fullscreenExitMat = Material::Copy(fullscreenExitMaterial);
  // The side must be known before RegisterAsMouth, which uses it to pick the slot.
  side = SideOf(x());
  RegisterAsMouth();
}

void BombablePortal::OnStart() {
  RegisterAsMouth();
  // The hill on this side gives DetonatePosition, which reads it without a check, so one must be
  // found here before the assault asks for the cave's end. If several match, the last one found is
  // kept.
  for (const Ref<SceneObject>& hill : Scenes::FindAllWithTag("CaveBossHill", true)) {
    if (SideOf(hill->x()) == side) _bombPoint = hill;
  }
}

void BombablePortal::OnDestroy() {
  Destroy(_fullscreenMat);
  Destroy(_fullscreenExitMat);
}

// One slot per side: whichever mouth registers last on a side is the one that side's cave uses.
void BombablePortal::RegisterAsMouth() { Managers::Inst()->caveHelper->GetData(side).bombablePortal = this; }

// Touching the trigger is only logged; the way in begins when CliffPortalState enters
// TraversingCave.
void BombablePortal::OnTriggerEnter(Ref<Collider> other) {
  if (LayerMask::Of(Layers::Player).Contains(other->layer())) Log::Info("[CAVE] Player collided with portal");
}

// Going in and out

void BombablePortal::Activate() { ActivatePortal(Scenes::FindComponent<Player>()); }
/// Once the routine is over, a later assault may take the monarchs in again.
void BombablePortal::ActivatePortal(Ref<Player> player) { _intoCave->Start(player); }
bool BombablePortal::IsSwirling() const { return _intoCave->started(); }

ROUTINE(BombablePortal::IntoCaveRoutine).Slots("activatingPlayer");
Routine::Steps BombablePortal::IntoCaveRoutine(Ref<Player>) {
  const Ref<Managers> managers = Managers::Inst();
  const std::array monarchs{managers->dominion->playerOne, managers->dominion->playerTwo};
  // Passengers get off first, since the routine moves only the two monarchs. Either entry may be
  // null, hence the checks here and below.
  for (const Ref<Player>& monarch : monarchs) {
    if (monarch) monarch->DumpPassenger(false);
  }
  // Neither player can steer from here until ResetInput at the end, about two and a half seconds
  // later: one to cover, half a second blind, one to uncover.
  managers->game->SendInputTo(nullptr);
  managers->game->SendSecondaryInputTo(nullptr);
  // The portal takes part in no damage while the assault is inside;
  // CliffPortalState::RestorePortal enables this component again.
  GetComponent<Damageable>()->setEnabled(false);
  PlayAt(swirlAudio, position());

  _fullscreenExitMat->SetFloat("_Side", side == Side::Left ? 1.f : 0.f);
  for (float t = 0.f; t < 1.f; t += Time::deltaTime() / SwirlTime) {
    ShowFullscreenEffect(_fullscreenMat, side == Side::Left, t);
    co_yield Wait::ForUpdate;
  }
  // The loop ends before it draws a full 1, for instance after 0.98, so the full cover is drawn
  // here. The monarchs must not be moved before it, or the jump would be seen.
  ShowFullscreenEffect(_fullscreenMat, side == Side::Left, 1.f);
  for (const Ref<Player>& monarch : monarchs) {
    if (monarch) RepositionPlayer(monarch);
  }
  OnTraversePortal(true);
  co_yield Wait::For().Seconds(BlindTime);

  _fullscreenExitMat->SetFloat("_Side", side == Side::Left ? 0.f : 1.f);
  // Runs the swirl backwards from the opposite side, to uncover the cave.
  for (float t = 1.f; t > 0.f; t -= Time::deltaTime() / SwirlTime) {
    ShowFullscreenEffect(_fullscreenMat, side != Side::Left, t);
    co_yield Wait::ForUpdate;
  }
  ClearFullscreenEffect();
  managers->game->ResetInput();
}

void BombablePortal::OnTraversePortal(bool enter) {
  Managers::Inst()->director->clockSpeedModifier = enter ? 0.f : 1.f;
  // The cave flag has to be set before the stones are started: DropStones tests it at once and
  // would end without dropping any. Clearing it on the way out is also what ends that loop, at its
  // next wake.
  Managers::Inst()->caveHelper->SetInCave(side, enter);
  for (const Ref<SceneObject>& outside : inPortalDisabledObjects) outside->SetActive(!enter);
  for (const Ref<SceneObject>& inside : inPortalEnabledObjects) inside->SetActive(enter);
  // Loose stones fall from the roof for as long as somebody is inside.
  if (enter) StartDroppingStones();
}

void BombablePortal::RepositionPlayer(Ref<Player> player) const {
  player->setX(x() + Outwards() * teleportPositionOffset + Random::Range(0.f, 2.f));
}

void BombablePortal::RepositionPlayerExit(Ref<Player> player) const {
  player->setX(WaitPosition() - Outwards() * Random::Range(0.f, 2.f));
}

void BombablePortal::StartDroppingStones() { _dropStones->Start(); }

ROUTINE(BombablePortal::DropStones);
Routine::Steps BombablePortal::DropStones() {
  const Ref<Managers> managers = Managers::Inst();
  // The index runs round a ring of ten rocks, and each is created the first time its place comes
  // up. From the eleventh drop on the oldest rock is used again, which is at least ten seconds
  // after its own drop, as the waits last one second or more.
  for (size_t next = 0; managers->caveHelper->InCave(); next = (next + 1) % RockCount) {
    if (next == fallingCaveRockPool.size()) {
      fallingCaveRockPool.push_back(Instantiate(fallingCaveRockPrefab, {.parent = object(), .active = false}));
    }
    // With two monarchs active a coin decides whose head is aimed at; alone, it is always the
    // first.
    const Ref<Player> monarch = managers->dominion->GetPlayer(Managers::IsP2Active() && Util::FlipCoin() ? 1 : 0);
    const float depth = Util::FlipCoin() ? 0.3f : -0.3f;
    const Ref<FallingCaveRock> rock = fallingCaveRockPool[next];
    // The rock is put in place while still inactive, up to five units to either side of the
    // monarch and ten above, and is then activated and set going by Init.
    rock->setPosition(monarch->position() + Vector3(Random::Range(-5.f, 5.f), RockDropHeight, depth));
    rock->object()->SetActive(true);
    rock->Init();
    co_yield Wait::For().Seconds(Random::Range(1.f, 3.f));
  }
}

// Giving back what was stolen

void BombablePortal::SpitOutGemsForced() {
  // Replaces whatever count was there. The clip behind this trigger calls SpitOutGems, which reads
  // it.
  Managers::Inst()->dominion->NumStolenGems = 3;
  GetComponent<Animator>()->SetTrigger("PermanentDestroy");
}

void BombablePortal::SpitOutGems() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  const Ref<Managers> managers = Managers::Inst();
  const float facing = Mathf::Sign(worldScale().x);
  const Vector3 mouth = position() + Vector3(gemSpitPosition.x * facing, gemSpitPosition.y, 0.f);
  // Counts down the realm's own number through the reference, so it stands at zero afterwards and
  // a second call spits out nothing.
  for (int& stolen = managers->dominion->NumStolenGems; stolen > 0; --stolen) {
    const Ref<SceneObject> gem = Pool::SpawnGO(gemPrefab, mouth, 0.f, managers->world->gameLayer);
    // The sign set for the horizontal speed is ignored; the way the portal faces decides it. With
    // the defaults and a positive scale this is (-15, 5), and the random factor makes it anything
    // from (-12, 4) to (-18, 6). One factor scales both parts, so gems differ in speed but not in
    // direction.
    const Vector2 velocity(-std::abs(gemSpitVelocity.x) * facing, gemSpitVelocity.y);
    gem->GetComponent<Rigidbody>()->setVelocity(velocity * Random::Range(0.8f, 1.2f));
  }
}

void BombablePortal::SpitOutHermits() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  ReturnHermits();
  ReturnDogs();
  ReturnCats();
}

Vector3 BombablePortal::PickReturnPosition() const {
  // Farther out than the gems: with the default spit position of -2.5 the offset lies between -7.5
  // and -5, mirrored when the scale is negative.
  const float offset = (gemSpitPosition.x - Random::Range(2.5f, 5.f)) * Mathf::Sign(worldScale().x);
  return position() + Vector3(offset, gemSpitPosition.y, 0.f);
}

void BombablePortal::ReturnHermits() {
  const Ref<Managers> managers = Managers::Inst();
  CampaignSaveData& campaign = *CampaignSaveData::current();
  for (const Ref<Hermit>& prefab : managers->holder->hermits) {
    const HermitStatus status = campaign.GetHermitStatus(prefab->hermitType);
    // Only those stolen on the land being played come back; one taken on another land keeps its
    // status.
    if (status.position != HermitPosition::Stolen || status.land != campaign.currentLand) continue;

    const Vector3 place = PickReturnPosition();
    Pool::SpawnOrInstantiate(prefab, place, 0.f, managers->world->gameLayer);
    // Marks the hermit as returned, so that another call passes it over.
    campaign.SetHermitStatus(prefab->hermitType, HermitPosition::Roaming, 0, campaign.currentLand);
    // A client that has not caught up is sent nothing here.
    if (NetworkBigBoss::HasClientCaughtUp()) StaticCalls::SpawnHermit.Send(int(prefab->hermitType), true, place);
  }
}

void BombablePortal::ReturnDogs() {
  const Ref<Managers> managers = Managers::Inst();
  CampaignSaveData& campaign = *CampaignSaveData::current();
  // The campaign keeps two dogs, and the id picks the saved status, the dog being set up and the
  // status written back.
  for (const int dogId : {0, 1}) {
    const DogStatus status = campaign.GetDogStatus()[dogId];
    if (status.position != DogPosition::Stolen || status.land != campaign.currentLand) continue;

    const Vector3 place = PickReturnPosition();
    const Ref<Dog> prefab =
        status.type == DogType::WolfPup ? managers->holder->wolfPupPrefab : managers->holder->dogPrefab;
    const Ref<Dog> dog = Pool::SpawnOrInstantiate(prefab, place, 0.f, managers->world->gameLayer);
    dog->SetupDog(dogId);
    dog->setColor(status.color);
    campaign.SetDogStatus(DogPosition::Roaming, campaign.currentLand, status.color, {}, 0, dogId);
    if (NetworkBigBoss::HasClientCaughtUp()) StaticCalls::SpawnDog.Send(status.color, place, dogId);
  }
}

void BombablePortal::ReturnCats() {
  const Ref<Managers> managers = Managers::Inst();
  // Empties the stolen list before the first cat is spawned, so no cat can be returned twice.
  for (const CatSaveStatusData& status : std::exchange(managers->dominion->stolenCats, {})) {
    Pool::SpawnOrInstantiate(managers->holder->catPrefab, PickReturnPosition(), 0.f, managers->world->gameLayer)
        ->SetFromSavedState(status);
  }
}

// Co-op and saves

SavedRecord BombablePortal::RetrieveData() {
  RegisterAsMouth();
  return BombablePortalData{side};
}

void BombablePortal::ApplyData(const SavedRecord& record) {
  // The side comes first, as registering reads it.
  side = record.As<BombablePortalData>().side;
  RegisterAsMouth();
}

void BombablePortal::GetSerializationData() { ByteBuffer::Write(side); }

void BombablePortal::DeserializeFromData() {
  const auto sent = ByteBuffer::Read<Side>();
  // A mismatch is logged, but the host's side is still taken.
  if (sent != side) Log::Error("Invalid side on deserialize for BombablePortal, this must be fixed!");
  side = sent;
  RegisterAsMouth();
}
