// Brings the campaign's monarchs, companions and belongings onto an island that has just been built.

#include "buildings/castle/castle.h"
#include "buildings/farms/farmhouse.h"
#include "buildings/ship/boat.h"
#include "buildings/ship/lighthouse.h"
#include "buildings/ship/wharf.h"
#include "buildings/ship/wreck_placeholder.h"
#include "citizens/character.h"
#include "citizens/pets/dog.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/util.h"
#include "economy/hermits/cabin.h"
#include "economy/hermits/hermit.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "monarch/steeds/steed_spawn.h"
#include "net/crpc_stamp.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/static_calls.h"
#include "platform/stats/stats.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "saves/campaign_save_data.h"
#include "saves/island_save_data.h"
#include "soldiers/knight.h"
#include "soldiers/npc_shield_user.h"
#include "units/wallet/wallet.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"
#include "world/level/level_config.h"
#include "world/world.h"

namespace {

constexpr float arrivalHour = 5.f;
constexpr int hermitTypes = ToBits(HermitType::Total);

Ref<CRPCStamp> StampOf(const SceneMember& member) { return member.GetComponent<CRPCStamp>(); }

/// Answers the last one. Everybody but a knight steps ashore with one coin.
template <class T>
Ref<T> SpawnNearP1(Ref<T> original, int amount = 1) {
  constexpr float spread = 2.f;
  const Managers& managers = *Managers::Inst();
  Ref<T> spawned;
  for (; amount > 0; --amount) {
    const float x = managers.dominion->playerOne->x() + Random::Range(-spread, spread);
    spawned = Pool::SpawnOrInstantiate(original, {x, 1.f, 0.f}, 0.f, managers.world->gameLayer);
    const Ref<Wallet> wallet = spawned->template GetComponent<Wallet>();
    // The test is on T, not on the object: a knight passed as a Ref<Character> would get the coin.
    // LandKnights passes a Ref<Knight> and fills the purse itself.
    if (wallet && !std::is_same_v<T, Knight>) wallet->setCoins(1);
  }
  return spawned;
}

/// The monarchs come by boat, as heirs to an island of a lost reign, to a new campaign, or simply carry on.
class Arrival {
 public:
  // The flags are taken once, before anything changes: Apply later overwrites lastPlayedReign, and
  // LandCrew empties carryForward. An island last played in reign 2 of a campaign now in reign 3
  // gives a new reign; one whose last reign is 3 or -1 does not.
  explicit Arrival(CampaignSaveData& campaign)
      : _campaign(campaign),
        newIsland(_island.isNew()),
        sailingIn(campaign.carryForward.present),
        newReign(_island.lastPlayedReign != -1 && _island.lastPlayedReign != campaign.reign) {}

  // The order matters. The boat is settled before the monarchs, who may land at it, and the
  // monarchs before the companions and crew, who appear around the first of them. SeatPassengers
  // comes before LandCompanions, which sees from _hermits who is here already.
  void Apply() {
    CampaignSaveData::newReignForIslandPostLoss = newReign;
    Log::Info("CampaignSaveData.ApplyToScene:\nnewIsland: {0}\tsailingIn: {1}\tnewReignForIslandPostLoss: {2}",
              newIsland, sailingIn, newReign);
    // Comes before the campaign date below, which is worked out from this total.
    if (newReign && _island.land == 0) _campaign.SetTotalGameDays(0);
    if (newReign) _director.ResetDayCount();
    CoatOfArms::RefreshCoatOfArms(_campaign.biomeIndex);

    MountMonarchs();
    SeatPassengers();
    if (newReign || newIsland) _director.SetIslandLandCampaignDate(_campaign.totalGameDays + 1);
    if (sailingIn || newReign || newIsland) _director.SetIslandLandDate();
    if (sailingIn || newReign) ReplaceBoat();
    RestoreWharfOrWreck();
    _campaign.currentReign.boatConstructed = bool(_dominion.boat);
    PlaceMonarchs();
    HandOutBelongings();
    if (newReign) DismissCompanions();
    if (sailingIn) LandCompanions();
    ApplyAuxiliaryEffects();
    if (sailingIn) LandCrew();
    // From now on the island counts as played in this reign, so the next arrival in the same reign
    // is not taken for an heir's. The steps above work from the flags and are not affected.
    _island.lastPlayedReign = _campaign.reign;
  }

 private:
  std::array<Ref<Player>, 2> monarchs() const { return {_dominion.playerOne, _dominion.playerTwo}; }

  void MountMonarchs() {
    for (const int id : {0, 1}) {
      Player& player = *monarchs()[id];
      player.object()->SetParent(_managers.world->gameLayer);
      player.setLocalPosition({player.x(), Util::GroundY, player.z()});

      const SteedType type = _campaign.GetPlayerSteedType(id);
      const Ref<Steed> steed =
          Instantiate(BiomeData::GetPrefabSwap(BiomeHolder::Inst()->curBiomeAssets->GetSteedByType(type)));
      steed->steedType = type;
      player.Ride(steed, true, false);
    }
    for (const int id : {0, 1}) {
      Player& player = *monarchs()[id];
      PlayerAppearence& appearance = id == 0 ? _campaign.player1Appearance : _campaign.player2Appearance;
      // Works on the campaign's own record. The copy is taken afterwards, so the four setters
      // follow one fixed choice even if one of them changes the record.
      _campaign.CheckAndModifyRulerApperance(appearance);
      const PlayerAppearence chosen = appearance;
      player.setSkinColor(chosen.skinColor);
      player.setModel(chosen.model);
      player.setHat(chosen.hat);
      player.setEquippedItemOfPower(chosen.rulerItem);
    }
  }

  void SeatPassengers() {
    for (int index = 0; index < hermitTypes; ++index) {
      const auto type = static_cast<HermitType>(index);
      const HermitStatus status = _campaign.GetHermitStatus(type);
      if (status.position != HermitPosition::Passenger) continue;
      _hermits[index] = SpawnHermit(type);
      // Anything but 0 stands for the second monarch. When nobody plays it, the hermit stays where
      // it was spawned and is put down as roaming on this land.
      if (status.player == 0 || Managers::IsP2Active()) {
        monarchs()[status.player != 0]->PickUpPassenger(_hermits[index], true);
      } else {
        Log::Error("Couldn't find hermit '{0}'s owner P2, so they're roaming now", type);
        _campaign.SetHermitStatus(type, HermitPosition::Roaming, 0, _campaign.currentLand);
      }
    }
  }

  Ref<Hermit> SpawnHermit(HermitType type) const { return SpawnNearP1(HermitX::Get(_managers.holder->hermits, type)); }

  // Without a lighthouse to guide it, a boat that sails in is wrecked.
  void ReplaceBoat() {
    if (const Ref<Boat> old = std::exchange(_dominion.boat, nullptr)) {
      for (const Ref<Persistent>& aboard : old->GetComponentsInChildren<Persistent>(true)) {
        Pool::DespawnOrDestroy(aboard->object());
      }
      Destroy(old->object());
    }
    _managers.stats->SetStat(Stat::DaysSinceLand, 0);

    // An heir who does not sail in gets no boat: landsSafely is false, the wreck is shown, and
    // HasCrashed keeps its value.
    const bool landsSafely = sailingIn && _dominion.lighthouse;
    if (sailingIn) _managers.stats->SetBool(Stat::HasCrashed, !landsSafely);
    if (landsSafely) _dominion.boat = _dominion.lighthouse->SpawnBoat();
    if (_dominion.wreckPlaceholder) _dominion.wreckPlaceholder->object()->SetActive(!landsSafely);
  }

  // The wharf grows out of the wreck, and the two share one net id.
  void RestoreWharfOrWreck() {
    const Ref<Wharf> wharf = _dominion.wharf;
    const Ref<WreckPlaceholder> wreck = _dominion.wreckPlaceholder;
    const auto registerWreck = [&] {
      if (wreck) StampOf(*wreck)->ReregisterNow();
    };
    // The id is copied after the wharf registers, so the wreck takes the one the wharf holds then.
    // This needs a wharf, while registerWreck manages without a wreck.
    const auto registerWharf = [&] {
      StampOf(*wharf)->ReregisterNow();
      if (wreck) StampOf(*wreck)->NetIDCacheHack = StampOf(*wharf)->NetIDCacheHack;
    };

    // An heir starts from the wreck again. Returning here keeps the wharf, which is on its way
    // out, from being registered below.
    if (wharf && newReign) {
      Destroy(wharf->object());
      return registerWreck();
    }
    if (wharf) wharf->CatchupBoat();
    wharf ? registerWharf() : registerWreck();
    // ReplaceBoat has already shown or hidden the wreck in these cases. Otherwise the state of the
    // two objects decides: an active wharf hides the wreck, and an active wreck beside an inactive
    // wharf has the wharf destroyed. With neither active, the registration above stands.
    if (sailingIn || newReign) return;

    if (wharf && wharf->activeSelf()) {
      Log::Info("During loading, found that the WHARF should be active");
      if (wreck) wreck->object()->SetActive(false);
      registerWharf();
    } else if (wreck && wreck->activeSelf()) {
      if (wharf) Destroy(wharf->object());
      Log::Info("During loading, found that the WRECK should be active");
      registerWreck();
    }
  }

  void PlaceMonarchs() {
    const auto tellClient = [](float x) {
      if (NetworkBigBoss::IsClientPresent()) StaticCalls::SpawnP2.Send(x);
    };
    // Sailing in is tested before the new reign, so an heir who also sails in lands by the boat or
    // the wreck, not at home.
    if (sailingIn && _dominion.boat) {
      _dominion.playerOne->setX(_dominion.boat->x());
      if (Managers::IsP2Active()) _dominion.playerTwo->setX(_dominion.boat->x());
    } else if (sailingIn && _dominion.wreckPlaceholder) {
      const float wreckX = _dominion.wreckPlaceholder->x();
      // With the wreck at 40, the monarchs stand at 40.5 and 41, and the client is told 41.
      _dominion.playerOne->setX(wreckX + 0.5f);
      _dominion.playerTwo->setX(wreckX + 1.f);
      tellClient(wreckX + 1.f);
    } else if (sailingIn) {
      Log::Error("The island has no wreck for a boat to land by: the monarchs land at home");
      const float homeX = HomeX();
      _dominion.playerOne->setX(homeX);
      _dominion.playerTwo->setX(homeX - 1.f);
      tellClient(homeX - 1.f);
    } else if (newReign) {
      const float homeX = HomeX();
      _dominion.playerOne->setX(homeX);
      Managers::COOP_ENABLED ? _dominion.playerTwo->setX(homeX - 1.f) : tellClient(homeX - 1.f);
    }

    // Goes on for an heir, or for a ship that comes to an island already known. Otherwise, as on a
    // plain load, the clock and the events stay as they are.
    if (!newReign && (!sailingIn || newIsland)) return;
    _director.ClearAllEvents(true);
    _director.AdvanceTimeTo(arrivalHour, !newReign);
    _director.ResetLastDayAdded();
    // A clock that stood when the island was last left, for the dark of a fallen gate, stands for nothing now: the
    // danger went with that visit, and an heir who came back found the night standing for ever.
    _director.clockSpeedModifier = 1.f;
  }

  float HomeX() const { return _dominion.castle ? _dominion.castle->x() : _dominion.campfirePosition; }

  void HandOutBelongings() {
    if (sailingIn || newReign) {
      for (const Ref<Player>& player : monarchs()) player->ResetCrownStatus();
    }
    if (sailingIn) {
      // No coins are spawned here, as the purses are filled from the cargo in LandCrew. This
      // branch also takes an heir who sails in, so the subjects get no inheritance then.
      if (newIsland) _dominion.SpawnStartingPeasants();
    } else if (newReign) {
      for (const Ref<Player>& player : monarchs()) {
        player->wallet()->setGems(0);
        player->wallet()->setCoins(0);
      }
      LeaveInheritanceWithSubjects();
    } else if (newIsland) {
      _dominion.SpawnStartingCoins(_campaign.playTimeDays == 0.0);
      _dominion.SpawnStartingBeggars();
      _dominion.SpawnStartingPeasants();
    }
  }

  // The old subjects keep the heir's first coins and gems; what they cannot carry lies at the castle.
  void LeaveInheritanceWithSubjects() {
    std::vector<Ref<Wallet>> keepers;
    for (const Ref<Character>& subject : _dominion.characters()) {
      if (subject->gainStartingCoinsPostLoss && subject->wallet) keepers.push_back(subject->wallet);
    }
    if (keepers.empty()) return _dominion.SpawnStartingCoins(false);
    Util::Shuffle(keepers);

    int coins = _managers.game->currentLevelConfig->startingCoins;
    int gems = _managers.game->currentLevelConfig->startingGems;
    // Hands out one piece a turn, coins before gems. With 5 coins, 2 gems and three keepers who
    // have room, the first gets 2 coins and a gem, the second 2 coins, the third a coin and a gem.
    // Each pass gives a piece or drops a keeper, so the loop ends.
    for (size_t turn = 0; (coins > 0 || gems > 0) && !keepers.empty();) {
      turn %= keepers.size();
      Wallet& wallet = *keepers[turn];
      const int before = wallet.coins() + wallet.gems();
      coins > 0 ? wallet.setCoins(wallet.coins() + 1) : wallet.setGems(wallet.gems() + 1);
      // An unchanged total means the purse took nothing, so its keeper leaves the round, for gems
      // as well. turn stays as it is, because the next keeper has moved into that place; past the
      // end, the modulo brings it back to 0.
      if (wallet.coins() + wallet.gems() == before) {
        keepers.erase(keepers.begin() + turn);
        continue;
      }
      // Logged before the count goes down, or the last coin would be reported as a gem.
      Log::Info(coins > 0 ? "Gave a coin to {0}" : "Gave a gem to {0}", wallet.name());
      --(coins > 0 ? coins : gems);
      ++turn;
    }
    if (coins > 0 || gems > 0) _dominion.SpawnStartingCoins(false, coins, gems, true);
  }

  void DismissCompanions() {
    for (const Ref<Steed>& steed : std::vector(_dominion.spawnedSteeds.rbegin(), _dominion.spawnedSteeds.rend())) {
      if (!steed) continue;
      const SteedStatus status = _campaign.GetSteedStatus(steed->steedType);
      const bool roamsHere = status.position == SteedPosition::Roaming && status.land == _campaign.currentLand;
      // Being recorded as ridden is not enough: this steed must itself be in Player mode, which
      // tells it from another of its type on the island.
      const bool isRidden = status.position == SteedPosition::Ridden && steed->CurrentMode() == SteedMode::Player;
      if (!roamsHere && !isRidden) Destroy(steed->object());
    }
    for (const Ref<SteedSpawn>& shrine : _dominion.steedSpawns) {
      const auto isUnlocked = [&](Ref<Steed> steed) {
        return _campaign.GetSteedStatus(steed->steedType).position != SteedPosition::GemLocked;
      };
      // A shrine with no steeds is passed over too, as none_of is true of an empty list.
      if (std::ranges::none_of(shrine->steeds, isUnlocked)) continue;
      shrine->SetCostToPostLoss();
      shrine->DeselectForBothPlayers();
    }

    for (const Ref<Hermit>& hermit : std::vector(_dominion.hermits.rbegin(), _dominion.hermits.rend())) {
      const HermitStatus status = _campaign.GetHermitStatus(hermit->hermitType);
      const bool isAbout = status.position == HermitPosition::Roaming || status.position == HermitPosition::PickedUp ||
                           status.position == HermitPosition::Passenger;
      if (!isAbout || status.land != _campaign.currentLand) Destroy(hermit->object());
    }
    const Ref<Cabin> cabin = _dominion.cabin;
    if (cabin && _campaign.GetHermitStatus(cabin->hermitType).position == HermitPosition::CoinLocked) {
      cabin->SetCostToPostLoss();
      cabin->DeselectForBothPlayers();
    }
  }

  void LandCompanions() {
    RemoveStraySteeds();
    for (int index = 0; index < hermitTypes; ++index) TryApplyHermit(static_cast<HermitType>(index), _hermits[index]);
    _campaign.TryApplyDog(_campaign.dogStatus, 0);
    _campaign.TryApplyDog(_campaign.dog2Status, 1);
  }

  void TryApplyHermit(HermitType type, Ref<Hermit>& hermit) {
    const HermitStatus status = _campaign.GetHermitStatus(type);
    const bool travels = status.position == HermitPosition::Passenger || status.position == HermitPosition::Roaming;
    // A hermit set by SeatPassengers is already here, and spawning it again would make a double.
    if (hermit || !travels || status.land != _campaign.currentLand) return;
    _campaign.SetHermitStatus(type, HermitPosition::Roaming, 0, status.land);
    hermit = SpawnHermit(type);
  }

  // The island's save may hold a steed that has since been ridden elsewhere, or the very one that is ridden in now.
  void RemoveStraySteeds() {
    std::vector<Ref<Steed>> steeds = Scenes::FindComponents<Steed>();
    std::erase_if(steeds, [](Ref<Steed> steed) { return steed->CurrentMode() == SteedMode::Loader; });
    for (size_t index = 0; index < steeds.size(); ++index) {
      const SteedType type = steeds[index]->steedType;
      const auto twin = std::ranges::find(steeds.begin() + index + 1, steeds.end(), type, &Steed::steedType);
      if (twin == steeds.end()) continue;
      // Puts the steed to keep at index and the one to lose at twin. A free steed at 0 and a
      // ridden one of its type at 2 change places. If neither is ridden they change places all the
      // same, and the later one stays.
      if (steeds[index]->CurrentMode() != SteedMode::Player) std::swap(steeds[index], *twin);
      if ((*twin)->CurrentMode() == SteedMode::Stabled) {
        for (const Ref<Farmhouse>& farmhouse : _dominion.GetFarmHouses()) farmhouse->RemoveSteed(*twin);
      }
      // Destroyed at once rather than with Destroy, so the twin is gone before the steed that
      // stays is registered under the code for their type.
      DestroyImmediate((*twin)->object());
      steeds.erase(twin);
      NetworkPostbox::RegisterObject(steeds[index]->object(), NetworkPostbox::SteedTypeToCode(type), CRPCType::Dynamic);
    }
    for (const Ref<Steed>& steed : steeds) {
      const bool isFree = steed->CurrentMode() == SteedMode::Free;
      if (isFree && _campaign.GetSteedStatus(steed->steedType).land != _managers.game->currentLand)
        Destroy(steed->object());
    }
  }

  void ApplyAuxiliaryEffects() {
    // Comes before LandCrew, so the knights from the ship are not here yet; they land marked as
    // bannerless.
    if ((sailingIn || newReign) && !newIsland) _dominion.RecalculateBanners();
  }

  void LandCrew() {
    // Moves the cargo out and leaves a default one in the campaign, so the same crew is not landed
    // a second time.
    const CarryForward cargo = std::exchange(_campaign.carryForward, {});
    _dominion.playerOne->wallet()->setCoins(cargo.coins1);
    _dominion.playerOne->wallet()->setGems(cargo.gems1);
    if (!cargo.crownedP1) _dominion.playerOne->LoseCrown({}, true, false);
    if (!cargo.crownedP2) _dominion.playerTwo->LoseCrown({}, true, false);
    _dominion.playerTwo->wallet()->setCoins(cargo.coins2);
    _dominion.playerTwo->wallet()->setGems(cargo.gems2);
    if (!Managers::COOP_ENABLED) _dominion.playerTwo->wallet()->HideCoinBag();

    Holder& holder = *_managers.holder;
    SpawnNearP1(holder.GetCharacterByTag(Tags::Pikeman), cargo.numPikeman);
    SpawnNearP1(holder.GetCharacterByTag(Tags::Farmer), cargo.numFarmers);
    _campaign.SpawnUnitsWithTools(holder.GetCharacterByTag(Tags::Archer), cargo.numArchers);
    _campaign.SpawnUnitsWithTools(holder.GetCharacterByTag(Tags::Worker), cargo.numWorkers);
    LandKnights(holder.GetCharacterByTag(Tags::Squire), cargo.squireCoinCounts);
    LandKnights(holder.GetCharacterByTag(Tags::Knight), cargo.knightCoinCounts);
  }

  static void LandKnights(Ref<Character> rank, const std::vector<int>& purses) {
    // Purses of 3 and 0 land two knights, one with 3 coins and one with none.
    for (const int coins : purses) {
      const Ref<Knight> knight = SpawnNearP1(rank->GetComponent<Knight>());
      knight->GetComponent<Wallet>()->setCoins(coins);
      knight->bannerless = true;
    }
  }

  // Members are initialised in the order of their declaration, whatever order the constructor
  // lists. _dominion and _director come out of _managers, and the flags read _island, so these
  // must stay above what uses them.
  Managers& _managers = *Managers::Inst();
  Dominion& _dominion = *_managers.dominion;
  Director& _director = *_managers.director;
  IslandSaveData& _island = *IslandSaveData::loaded();
  CampaignSaveData& _campaign;
  std::array<Ref<Hermit>, hermitTypes> _hermits;

  const bool newIsland;
  const bool sailingIn;
  const bool newReign;  ///< The island was last played in a reign that has since been lost.
};

}  // namespace

// Arrival looks up the managers and the loaded island as it is constructed, so both must exist by
// now.
void CampaignSaveData::ApplyToScene() { Arrival(*this).Apply(); }

void CampaignSaveData::SpawnUnitsWithTools(Ref<Character> character, const std::vector<int>& units) {
  for (const int tools : units) {
    const auto shieldUser = SpawnNearP1(character)->GetComponent<NpcShieldUser>();
    // tools is a set of bits, and Shield is the one looked at here. A unit with no NpcShieldUser
    // is spawned just the same.
    if (shieldUser && (tools & ToBits(CarryForwardToolType::Shield)) != 0) shieldUser->SetShieldEnabled(true);
  }
}

void CampaignSaveData::TryApplyDog(const DogStatus& status, int dogId) {
  if (status.position != DogPosition::Roaming) return;
  const Holder& holder = *Managers::Inst()->holder;
  const Ref<Dog> dog = SpawnNearP1(status.type == DogType::Dog ? holder.dogPrefab : holder.wolfPupPrefab);
  // Read before SetupDog and put on after it, so the saved colour wins even if the setup changes
  // the status or the coat.
  const Color coat = status.color;
  dog->SetupDog(dogId);
  dog->setColor(coat);
}
