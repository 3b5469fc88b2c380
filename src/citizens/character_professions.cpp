/*
 * Turns a citizen into another kind by spawning a successor and putting the old object back in the
 * pool. ReplaceBy does what promotion and demotion share: it spawns the prefab for the new tag and
 * hands over body, skin, outfit colour and coins. Promote and Demote then adjust the looks and
 * despawn the old citizen last, since its tag and components are read until then. A tool reaches
 * the same path through its tag, and is given to the successor once that one exists.
 */
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "engine/physics/rigidbody.h"
#include "monarch/controllable.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "soldiers/knight.h"
#include "soldiers/ninja.h"
#include "soldiers/pikeman.h"
#include "units/droppables/degradable_tool.h"
#include "units/droppables/droppable_shield.h"
#include "units/wallet/wallet.h"
#include "world/biome/biome_data.h"

const std::map<std::string, std::string>& Character::Professions() {
  static const std::map<std::string, std::string> professions = {
      {Tags::Scythe, Tags::Farmer},
      {Tags::Hammer, Tags::Worker},
      {Tags::Bow, Tags::Archer},
      {Tags::Shield, Tags::Squire},
      {Tags::Armor, Tags::Knight},
      {Tags::Pike, Tags::Pikeman},
      {Tags::Katana, Tags::Ninja},
      {Tags::BerserkerTool, Tags::Berserker},
      {Tags::BerserkerLeaderTool, Tags::BerserkerLeader},
      {Tags::StableKeeperTool, Tags::StableKeeper},
  };
  return professions;
}

// The old citizen is left for the caller to despawn.
Ref<Character> Character::ReplaceBy(const std::string& newTag) {
  const Ref<Character> prefab = BiomeData::GetPrefabSwap(Managers::Inst()->holder->GetCharacterByTag(newTag));
  const Ref<Character> successor = Pool::Spawn(prefab, position());
  PassBodyOnTo(successor->object());
  successor->setSkinColor(_skinColor);
  successor->setOutfitColor(_outfitColor);

  const Ref<Knight> squire = GetComponent<Knight>();
  if (squire && newTag == Tags::Knight) Knight::OnKnightPromote(squire, successor->GetComponent<Knight>());
  if (const Ref<Ninja> ninja = successor->GetComponent<Ninja>()) {
    // The side is the one it stands on: with the campfire at 10, a citizen at 25 goes Right, and
    // one at exactly 10 goes Left.
    ninja->SendSide(Bearings::Realm().CampfireWorldPosition() < x() ? Side::Right : Side::Left);
  }
  successor->wallet->setCoins(wallet->coins());
  return successor;
}

void Character::PassBodyOnTo(Ref<SceneObject> successor) const {
  successor->SetParent(parent());
  successor->setPosition(position());
  successor->setLocalScale(localScale());
  if (const Ref<Rigidbody> body = successor->GetComponent<Rigidbody>()) {
    body->setVelocity(_rigidbody->velocity());
    body->setAngularVelocity(_rigidbody->angularVelocity());
  }
}

Ref<Character> Character::Promote(const std::string& newTag, Ref<IUnitController> unitController) {
  const Ref<Character> promoted = ReplaceBy(newTag);
  // CompareTag still asks the old citizen. ReplaceBy has copied the beggar's rags, so the
  // successor picks an outfit anew; after other promotions the copied colour stays.
  if (CompareTag(Tags::Beggar)) {
    promoted->PickOutfitColor(newTag);
    GetComponent<Persistent>()->OverridePersistState(false);
  }
  promoted->UpgradeTransitionFX();
  Sounds::PlayAt(promoted->spawnSound, *this);
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::IsOnline() && NetworkBigBoss::IsClientPresent()) {
    promoted->SendSyncColours();
  }
  // The controller moves on before the old object is despawned, so that it already has a live unit
  // to drive when this one goes.
  if (unitController) unitController->ReplaceControlledUnit(promoted->object());
  Pool::Despawn(object());
  return promoted;
}

Ref<Character> Character::Promote(Ref<DroppableTool> tool, Ref<IUnitController> unitController) {
  // A tool whose tag is not in the table makes at() throw std::out_of_range before anything is
  // spawned. After this line the old citizen has been despawned, so the rest works on the
  // successor.
  const Ref<Character> promoted = Promote(Professions().at(tool->tag()), unitController);
  const Ref<Knight> knight = promoted->GetComponent<Knight>();
  if (knight && tool.Is<DroppableShield>()) knight->GrabShield(tool.As<DroppableShield>());
  if (const Ref<Pikeman> pikeman = promoted->GetComponent<Pikeman>()) pikeman->GrabPike(tool.As<DegradableTool>());
  if (const Ref<Ninja> ninja = promoted->GetComponent<Ninja>()) {
    ninja->SendSide(Bearings::Realm().campfirePosition < promoted->x() ? Side::Right : Side::Left);
  }
  return promoted;
}

Ref<Character> Character::TakeUp(Ref<DroppableTool> tool, Ref<IUnitController> unitController) {
  tool->setPickedUp(true);
  const Ref<Character> promoted = Promote(tool, unitController);
  // The tool goes last, because the promotion still hands it to a knight or a pikeman.
  Pool::Despawn(tool->object());
  return promoted;
}

Ref<Character> Character::Demote() {
  const bool isBerserker = CompareTag(Tags::Berserker) || CompareTag(Tags::BerserkerLeader);
  const bool isKnight = CompareTag(Tags::Squire) || CompareTag(Tags::Knight);
  const bool isSoldier = isKnight || isBerserker || CompareTag(Tags::Archer) || CompareTag(Tags::Pikeman);
  // A peasant falls to beggar, both kinds of berserker to worker, and everyone else to peasant.
  const char* lowerRung = CompareTag(Tags::Peasant) ? Tags::Beggar : isBerserker ? Tags::Worker : Tags::Peasant;

  const Ref<Character> demoted = ReplaceBy(lowerRung);
  // ReplaceBy has copied the old outfit, which a farmer or a worker keeps. The soldiers listed
  // above pick a new one, and a former peasant gets a beggar's rags.
  if (isSoldier || CompareTag(Tags::Peasant)) demoted->PickOutfitColor(lowerRung);
  // A knight's skin colour may have been the banner's.
  if (isKnight) demoted->PickSkinColor();
  Pool::Despawn(object());
  return demoted;
}
