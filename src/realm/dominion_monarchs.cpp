/*
 * Keeps the two monarchs and their crowns in order, finds whoever is nearest to a point, and lays
 * out a new island's first citizens and money. SetupPlayerIDs fills playerOne and playerTwo from
 * the scene and has to run before the crown checks, which use playerOne without asking whether it
 * is set. The nearest-player searches read _activePlayers instead, whose second slot follows
 * player two's joining and leaving. A loose crown is held in a slot for its player, and player
 * two's can pass to player one when co-op ends. New ghosts and scattered objects come only from
 * the peer with authority.
 */
#include "citizens/character.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/util.h"
#include "flow/game.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "presentation/camera/camera_marshaller.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "saves/campaign_save_data.h"
#include "units/droppables/coin.h"
#include "wildlife/guide/ghost.h"
#include "world/level/level_config.h"
#include "world/world.h"

namespace {

// Where an island's first citizens and money lie, from the campfire.
constexpr FloatRange kAroundCamp{-8.5f, 8.5f};
// Both trails lie on the negative side of the campfire and meet at -6, the coins farther out than
// the gems.
constexpr FloatRange kCoinTrail{-12.f, -6.f};
constexpr FloatRange kGemTrail{-6.f, -2.f};

/// Player two's is in the scene also while nobody plays it.
std::vector<Ref<Player>> FindMonarchs() {
  std::vector<Ref<Player>> monarchs = Scenes::FindComponents<Player>(true);
  std::erase_if(monarchs, [](const Ref<Player>& player) { return !player->CompareTag(Tags::Player); });
  return monarchs;
}

bool IsWithinReach(Ref<Crown> dropped) { return dropped && !dropped->heldByFoe(); }

// Takes the item of power off before the skin and model change, and equips the appearance's own
// item once the new model is in place.
void Dress(Ref<Player> player, const PlayerAppearence& appearance) {
  if (!player) return;
  player->setEquippedItemOfPower(ItemType::None);
  player->setSkinColor(appearance.skinColor);
  player->setModel(appearance.model);
  player->setEquippedItemOfPower(appearance.rulerItem);
}

const LevelConfig& CurrentConfig() { return *Managers::Inst()->game->currentLevelConfig; }

}  // namespace

// ---- Who is who

void Dominion::SetupPlayerIDs() {
  List<Player> monarchs = FindMonarchs();
  if (monarchs.size() < 2) throw TracedError("The scene needs two monarchs tagged \"Player\"");
  // Ids 1 and 0 change places, so that a monarch already numbered 1 stays player two; an id of -1
  // on the second leaves the order as found.
  if (monarchs[0]->playerId == 1 && monarchs[1]->playerId != -1) std::swap(monarchs[0], monarchs[1]);
  playerOne = monarchs[0];
  playerTwo = monarchs[1];
  playerOne->SetupAsPlayer(0);
  playerTwo->SetupAsPlayer(1);
  NetworkPostbox::RegisterObject(playerOne->object(), NetworkPostbox::Player1ID, CRPCType::Dynamic);
  NetworkPostbox::RegisterObject(playerTwo->object(), NetworkPostbox::Player2ID, CRPCType::Dynamic);
}

// Takes the first monarch that is not playerOne as player two. HandleAuthorityChange calls it when
// this peer gains authority.
void Dominion::UpdatePlayerIDs() {
  if (!playerOne) return;  // the island does not stand yet
  for (const Ref<Player>& monarch : FindMonarchs()) {
    if (monarch == playerOne) continue;
    playerTwo = monarch;
    return playerTwo->SetupAsPlayer(1);
  }
}

// Leaving empties only the active slot; playerTwo itself stays set, since the monarch remains in
// the scene.
void Dominion::HandleOnP2JoinLeave(bool joined) { _activePlayers[1] = joined ? playerTwo : nullptr; }

// Id 1 gives none unless co-op is on or the game is online, even though playerTwo is set; an id
// other than 0 and 1 gives none.
Ref<Player> Dominion::GetPlayer(int playerId) const {
  if (playerId == 0) return playerOne;
  return playerId == 1 && (Managers::COOP_ENABLED || NetworkBigBoss::IsOnline()) ? playerTwo : nullptr;
}

void Dominion::UpdatePlayerAvatars() {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  if (!campaign) return;
  // Copies, because dressing a monarch writes back to the record.
  const PlayerAppearence first = campaign->player1Appearance, second = campaign->player2Appearance;
  Dress(playerOne, first);
  Dress(playerTwo, second);
}

// ---- The nearest

Ref<Player> Dominion::GetNearestPlayer(float x, const Filter<Player>& predicate) const {
  // An empty predicate accepts each player.
  return Util::FindClosest(x, _activePlayers,
                           [&](const Ref<Player>& player) { return !predicate || predicate(player); });
}

Ref<Player> Dominion::GetNearestPlayer(float x, bool withCrown) const {
  return Util::FindClosest(x, _activePlayers,
                           [=](const Ref<Player>& player) { return !withCrown || player->hasCrown; });
}

Ref<Player> Dominion::GetNearestUntransformedPlayer(float x, bool withCrown) const {
  return Util::FindClosest(x, _activePlayers, [=](const Ref<Player>& player) {
    return !player->IsTransformed() && (!withCrown || player->hasCrown);
  });
}

Ref<Crown> Dominion::GetDroppedCrown(int playerId) const {
  return playerId == 0 ? droppedP1Crown : playerId == 1 ? droppedP2Crown : nullptr;
}

Ref<Crown> Dominion::GetNearestDroppedCrown(float x) const {
  return Util::FindClosestObject(x, std::array{droppedP2Crown, droppedP1Crown});
}

Ref<SceneObject> Dominion::GetNearestPlayerOrCrown(float x) const {
  // Whoever wears a crown competes with the crowns on the ground; a transformed monarch is left
  // out. With neither found, the result is none.
  const std::array<Ref<Component>, 2> prizes{GetNearestDroppedCrown(x), GetNearestUntransformedPlayer(x, true)};
  const Ref<Component> nearest = Util::FindClosestObject(x, prizes);
  return nearest ? nearest->object() : nullptr;
}

// ---- Crowns

int Dominion::GetCrownsLeft() const {
  // Player two's monarch stands in the scene unplayed too, so an inactive one must not count,
  // whatever crown it has.
  const auto has = [](Ref<Player> player, Ref<Crown> dropped) {
    return player && player->isActiveAndEnabled() && (player->hasCrown || IsWithinReach(dropped));
  };
  // Each check adds 0 or 1: one crown worn and the other held by a foe gives 1.
  return has(playerOne, droppedP1Crown) + has(playerTwo, droppedP2Crown);
}

void Dominion::CheckCrownsAtLaunch() {
  if (!playerOne->hasCrown && !droppedP1Crown) CheckCrownsAfterCoop();
  for (const Ref<Crown>& crown : {droppedP1Crown, droppedP2Crown}) {
    if (crown) crown->SetCrownSprite();
  }
}

// Settles both crowns on player one once nobody can play player two. It does nothing while co-op
// is on or a client is present.
void Dominion::CheckCrownsAfterCoop() {
  if (!playerTwo || Managers::COOP_ENABLED || NetworkBigBoss::IsClientPresent()) return;
  // A function and not a stored answer, because it is asked again below, after the crowns may have
  // changed hands.
  const auto oneHasCrown = [this] { return playerOne->hasCrown || IsWithinReach(droppedP1Crown); };
  if (playerTwo->hasCrown && !oneHasCrown()) {
    playerOne->ResetCrownStatus();
    playerTwo->LoseCrown({}, true, false);
  }
  // The slot is emptied first, so neither branch leaves it pointing at a crown that was despawned
  // or handed to player one.
  if (const Ref<Crown> crown = std::exchange(droppedP2Crown, nullptr)) {
    if (oneHasCrown()) {
      Log::Error("Despawning leftover loose crown");
      Pool::Despawn(crown->object());
    } else {
      droppedP1Crown = crown;
    }
  }
  CameraMarshaller::Inst()->RefreshCamTargets();
}

// ---- Guides

Ref<Ghost> Dominion::GetGhost(bool forPlayerTwo) {
  // A reference to the slot itself, so that assigning to it files the ghost for later calls.
  // Without authority the caller gets what the slot holds, which may be none.
  Ref<Ghost>& ghost = forPlayerTwo ? playerTwoGhost : mainGhost;
  if (ghost || !HasAuth()) return ghost;
  for (const Ref<Ghost>& candidate : Scenes::FindComponents<Ghost>()) {
    if (candidate->playerTwo == forPlayerTwo) ghost = candidate;
  }
  if (ghost) return ghost;
  // A new ghost files itself as it is created, before it is told whom it serves: each slot keeps its own ghost.
  Ref<Ghost>& otherGhost = forPlayerTwo ? mainGhost : playerTwoGhost;
  const Ref<Ghost> other = otherGhost;
  const Ref<Ghost> spawned =
      Pool::Spawn(ghostPrefab, ghostPrefab->localPosition(), 0.f, Managers::Inst()->world->gameLayer);
  if (!spawned) return nullptr;
  spawned->playerTwo = forPlayerTwo;
  if (forPlayerTwo) spawned->waitForPlayer = false;
  // Undoes what the new ghost may have written to the other slot while it was being created.
  otherGhost = other;
  ghost = spawned;
  return ghost;
}

// ---- What a new island starts with

void Dominion::Scatter(Ref<SceneObject> prefab, int count, FloatRange offsets) const {
  // Each object draws its own offset: with the campfire at 100, the coin trail covers 88 to 94. A
  // count of 0 spawns nothing.
  if (!HasAuth()) return;
  for (int i = 0; i < count; ++i) {
    Pool::SpawnGO(prefab, {campfirePosition + offsets.Random(), 1.f, 1.f}, 0.f, Managers::Inst()->world->gameLayer);
  }
}

void Dominion::SpawnStartingBeggars() {
  // The tag must already be in the holder's table, which is filled when the holder starts.
  Scatter(Managers::Inst()->holder->GetCharacterByTag(Tags::Beggar)->object(), CurrentConfig().startingBeggars,
          kAroundCamp);
}

void Dominion::SpawnStartingPeasants() {
  Scatter(Managers::Inst()->holder->GetCharacterByTag(Tags::Peasant)->object(), CurrentConfig().startingPeasants,
          kAroundCamp);
}

void Dominion::SpawnStartingCoins(bool freshStart, std::optional<int> overrideCoins, std::optional<int> overrideGems,
                                  bool centerOnCastle) {
  const LevelConfig& config = CurrentConfig();
  const Ref<Holder> holder = Managers::Inst()->holder;
  // An override of 0 counts and means no coins; a negative one falls back to the usual number.
  const bool continues = !freshStart && config.startingCoinsContinueOverride >= 0;
  // With 8 starting coins and a continue override of 3, a fresh start lays 8 and a continued one
  // 3; an overrideCoins of 5 beats both.
  const int coins = overrideCoins.value_or(continues ? config.startingCoinsContinueOverride : config.startingCoins);
  Scatter(holder->coinPrefab->object(), coins, centerOnCastle ? kAroundCamp : kCoinTrail);
  Scatter(holder->gemPrefab->object(), overrideGems.value_or(config.startingGems),
          centerOnCastle ? kAroundCamp : kGemTrail);
}
