// What each peer's copy of the world does with what the other peer tells it, and what the host tells.

#include "buildings/construction/workable_building.h"
#include "buildings/ship/wharf.h"
#include "buildings/siege/catapult.h"
#include "buildings/siege/payable_workshop.h"
#include "buildings/walls/wall.h"
#include "citizens/beggar.h"
#include "citizens/beggar_camp.h"
#include "citizens/character.h"
#include "citizens/pets/dog.h"
#include "citizens/workable_tree.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "economy/border/payable_border.h"
#include "economy/border/payable_shield_wall_activator.h"
#include "economy/citizen_house_payable.h"
#include "economy/gems/payable_gem_chest.h"
#include "economy/gems/payable_gem_guard.h"
#include "economy/hermits/hermit.h"
#include "economy/hermits/hermit_type.h"
#include "economy/merchant/merchant.h"
#include "economy/merchant/mule.h"
#include "economy/payable_upgrade.h"
#include "economy/shops/payable_shield.h"
#include "economy/shops/payable_shop.h"
#include "economy/shops/shop_planner.h"
#include "economy/shops/shop_tag.h"
#include "economy/teleporters/payable_teleporter.h"
#include "economy/teleporters/teleporter_rift.h"
#include "enemies/portals/portal.h"
#include "enemies/units/crown_stealer.h"
#include "enemies/units/troll.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "monarch/steeds/steed_spawn.h"
#include "net/byte_buffer.h"
#include "net/byte_manipulation.h"
#include "net/crpc_header.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/player_model.h"
#include "net/pool_records.h"
#include "net/raw_peer.h"
#include "net/static_calls.h"
#include "net/sync/animation_sync.h"
#include "net/sync/network_soft_simulator.h"
#include "net/sync/parent_sync.h"
#include "net/sync/unit_slot_syncer.h"
#include "net/transport/engine_net_router.h"
#include "net/transport/messages.h"
#include "platform/stats/stats.h"
#include "presentation/scenery/popup.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "presentation/weather/ambient_lightning_strike.h"
#include "presentation/weather/thunderstorm_flash.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "soldiers/berserker.h"
#include "soldiers/ninja.h"
#include "soldiers/npc_shield_user.h"
#include "soldiers/tower_knight.h"
#include "soldiers/warrior_peasant.h"
#include "support/relaunch.h"
#include "support/scenario.h"
#include "support/testing.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "units/droppables/droppable.h"
#include "units/projectiles/arrow.h"
#include "units/projectiles/boulder.h"
#include "wildlife/deer.h"
#include "wildlife/guide/ghost_hint_trigger.h"
#include "world/biome/biome_data.h"
#include "world/nature/grass.h"
#include "world/world.h"

namespace {

using enum NetworkMessageCodes;
using Kind = Transport::Notice::Kind;

/// Hands the game, a client of `JoinFakeHost`, a call of the host's to that function of the object with that net id,
/// with what has been written to ByteBuffer as its arguments.
void ReceiveCall(EngineNetRouter& router, int netID, int function, bool semiStatic = false) {
  router.Receive({.kind = Kind::Message,
                  .connection = FakeHost,
                  .messageId = ToBits(semiStatic ? WORLD_SEMISTATIC_CRPC : WORLD_DYNAMIC_CRPC),
                  .body = Serialize(CRPCMessage{netID, function})});
}

/// Receives that call of the object with those bytes for its arguments.
void ReceiveCallWith(EngineNetRouter& router, int netID, int function, const Bytes& arguments) {
  ByteBuffer::PrepWriteBuffer();
  for (const uint8_t byte : arguments) ByteBuffer::Write(byte);
  ReceiveCall(router, netID, function);
}

/// A client of `JoinFakeHost` whose catch-up the host has finished, with the clock running again.
Ref<EngineNetRouter> CaughtUpClient() {
  const Ref<EngineNetRouter> router = JoinFakeHost();
  router->Receive({.kind = Kind::Message, .connection = FakeHost, .messageId = ToBits(INITIAL_CRPC_CATCHUP_COMPLETE)});
  RunFrames(2);
  EXPECT_TRUE(router->IsClient());
  EXPECT_TRUE(NetworkBigBoss::HasClientCaughtUp());
  Time::setTimeScale(1.f);  // as once its own monarch is placed
  return router;
}

/// Each call to that function of the object with that net id that the peer received from `from` on, with its
/// arguments read by `read` from ByteBuffer.
template <class Read>
auto CallsTo(const RawPeer& peer, int netID, int function, size_t from, Read read) {
  std::vector<decltype(read())> calls;
  for (size_t index = from; index < peer.received.size(); ++index) {
    const Transport::Notice& notice = peer.received[index];
    if (notice.kind != Kind::Message ||
        (notice.messageId != ToBits(WORLD_DYNAMIC_CRPC) && notice.messageId != ToBits(WORLD_SEMISTATIC_CRPC)))
      continue;
    const auto call = Deserialize<CRPCMessage>(notice.body);
    if (call.targetObjectID == netID && call.targetFunctionID == function) calls.push_back(read());
  }
  return calls;
}

// Shops

constexpr size_t ShopItemSlotCall = 2;  // after the payable's own two

// A bow knocked off the rack frees its slot at the host's next count, and the client's rack hears of it, so that its
// shop does not stay full.
TEST(CoopHost, TellsTheClientOfAToolThatLeftTheRack) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<SceneObject> object = game.Spawn("Prefabs/Buildings and Interactive/ShopBow", game.monarch()->x() + 4.f);
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(object, CRPCType::SemiStatic);  // as the planner does
  ASSERT_TRUE(header);
  const Ref<PayableShop> shop = object->GetComponent<PayableShop>();
  shop->FakePay();
  const std::vector<Ref<Droppable>> bows = shop->GetItems();
  ASSERT_EQ(bows.size(), 1u);
  client.Idle(0.2f);

  const size_t before = client.received.size();
  bows[0]->setX(shop->x() + 5.f);
  EXPECT_EQ(shop->GetItemCount(), 0);
  client.Idle(0.2f);
  const int slotCall = shop->GetOverwriteIndeces().at(ShopItemSlotCall);
  const auto told = CallsTo(client, header->netID, slotCall, before, [] {
    const int item = ByteBuffer::ReadInt();
    return std::pair(item, int(ByteBuffer::ReadByte()));
  });
  EXPECT_THAT(told, testing::ElementsAre(std::pair(-1, 0)));
}

constexpr size_t PayCall = 0;

// Only the host's approval makes a payment on the client. A word that is still a request, or of no verdict at all,
// sells nothing there: the client counts no bow bought and no coin spent that the host has not counted.
TEST(CoopClient, PaysAShopOnlyOnTheHostsApproval) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<SceneObject> object = game.Spawn("Prefabs/Buildings and Interactive/ShopBow", game.monarch()->x() + 4.f);
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(object, CRPCType::SemiStatic);
  ASSERT_TRUE(header);
  const Ref<PayableShop> shop = object->GetComponent<PayableShop>();
  game.Run(0.2f);
  const Stats& stats = *game.managers()->stats;
  const int bows = stats.GetInt(Stat::BowsBought);
  const float spent = stats.GetStat(Stat::CoinsSpent);
  const auto told = [&](uint8_t verdict) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(0, -1, 6001, verdict);
    ReceiveCall(*router, header->netID, shop->GetOverwriteIndeces().at(PayCall), true);
    game.Run(0.2f);
  };
  for (const uint8_t verdict : {uint8_t(Payable::PayRpcState::Pending), uint8_t{9}}) {
    told(verdict);
    EXPECT_EQ(stats.GetInt(Stat::BowsBought), bows) << "verdict " << int(verdict);
    EXPECT_EQ(stats.GetStat(Stat::CoinsSpent), spent) << "verdict " << int(verdict);
  }
  const int price = shop->price;
  told(uint8_t(Payable::PayRpcState::Approved));
  EXPECT_EQ(stats.GetInt(Stat::BowsBought), bows + 1);
  EXPECT_EQ(stats.GetStat(Stat::CoinsSpent), spent + float(price));
}

// The client's copy of a shop that is put up again hangs none of its own tools: the host's come to it.
TEST(CoopClient, RestocksNoShopOfItsOwn) {
  Scenario game;
  CaughtUpClient();
  const Ref<PayableShop> shop =
      game.Spawn("Prefabs/Buildings and Interactive/ShopBow", game.monarch()->x() + 4.f)->GetComponent<PayableShop>();
  shop->ScheduleResupply(2);  // as the planner does for a shop it moved
  game.Run(0.2f);
  EXPECT_EQ(shop->GetItemCount(), 0);
}

constexpr size_t ShopItemLimitCall = 3;

// The host tells the client the limit that a shop was given, as it was given; out of range, each peer holds it to the
// rack's slots.
TEST(CoopHost, TellsTheClientTheLimitOfAShopAsItWasGiven) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<SceneObject> object = game.Spawn("Prefabs/Buildings and Interactive/ShopBow", game.monarch()->x() + 4.f);
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(object, CRPCType::SemiStatic);
  ASSERT_TRUE(header);
  const Ref<PayableShop> shop = object->GetComponent<PayableShop>();
  client.Idle(0.2f);

  const size_t before = client.received.size();
  {
    const LogCapture log;
    shop->LimitNumberOfItems(-2);
    EXPECT_TRUE(log.Contains("Clamped to range"));
  }
  shop->LimitNumberOfItems(1);
  client.Idle(0.2f);
  const auto told = CallsTo(client, header->netID, shop->GetOverwriteIndeces().at(ShopItemLimitCall), before,
                            [] { return ByteBuffer::ReadInt(); });
  EXPECT_THAT(told, testing::ElementsAre(-2, 1));
}

// The tools of a shop that is taken down fade and go back to their pool, which tells the client: its copies of them go
// too, and none is left on the ground there.
TEST(CoopHost, TellsTheClientThatTheToolsOfAShopTakenDownAreGone) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<SceneObject> object = game.Spawn("Prefabs/Buildings and Interactive/ShopBow", game.monarch()->x() + 4.f);
  ASSERT_TRUE(NetworkPostbox::RegisterObject(object, CRPCType::SemiStatic));
  const Ref<PayableShop> shop = object->GetComponent<PayableShop>();
  ASSERT_FALSE(shop->shouldDropTools);
  shop->FakePay();
  const std::vector<Ref<Droppable>> bows = shop->GetItems();
  ASSERT_EQ(bows.size(), 1u);
  const int bow = NetworkPostbox::GetNetID(bows[0]->object(), CRPCType::Dynamic);
  ASSERT_GE(bow, 0);
  client.Idle(0.2f);

  const size_t before = client.received.size();
  shop->HandleTools();
  client.Idle(1.f);
  const bool told = std::ranges::any_of(
      client.received.begin() + std::ptrdiff_t(before), client.received.end(), [&](const Transport::Notice& notice) {
        return notice.kind == Kind::Message && notice.messageId == ToBits(WORLD_POOL_DESPAWN) &&
               Deserialize<PoolDespawnMessage>(notice.body).dynSyncID == bow;
      });
  EXPECT_TRUE(told);
}

// Merchant

constexpr int MerchantNetID = 902;
constexpr size_t MerchantBurdenCall = 2;  // after the payable's own two

// The host's word on the mule's pack is one byte: a word of none, or of more, is dropped, and the pack stays as it was.
TEST(CoopClient, PacksNoMuleForABurdenCallOfTheWrongLength) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Merchant> merchant =
      game.Spawn("Prefabs/Characters/Merchant", game.monarch()->x() + 6.f)->GetComponent<Merchant>();
  ASSERT_TRUE(merchant);
  const Ref<Mule> mule =
      RunUntil([] { return bool(Scenes::FindComponent<Mule>()); }, 5.f) ? Scenes::FindComponent<Mule>() : nullptr;
  ASSERT_TRUE(mule);
  const int burden = merchant->GetOverwriteIndeces().at(MerchantBurdenCall);
  const auto packed = [&] { return mule->GetComponent<Animator>()->GetBool("Pack"); };
  const bool before = packed();

  for (const Bytes& arguments : {Bytes{}, Bytes{uint8_t(!before), 0}}) {
    SCOPED_TRACE(arguments.size());
    const LogCapture log(LogCapture::ExpectFaults);
    ReceiveCallWith(*router, MerchantNetID, burden, arguments);
    game.Run(0.2f);
    EXPECT_TRUE(log.Contains(Format("Expected 1 bytes, but received {0}!", arguments.size())));
    EXPECT_EQ(packed(), before);
  }
  ReceiveCallWith(*router, MerchantNetID, burden, Bytes{uint8_t(!before)});
  game.Run(0.2f);
  EXPECT_EQ(packed(), !before);
}

/// Hands the game, a client of `JoinFakeHost`, the host's static call with that code, with what has been written to
/// ByteBuffer as its arguments.
void ReceiveStaticCall(EngineNetRouter& router, int code) {
  router.Receive({.kind = Kind::Message,
                  .connection = FakeHost,
                  .messageId = ToBits(STATIC_ROOT_RPC),
                  .body = Serialize(StaticRPCMessage{code})});
}

// The host's word that a shop was put up or taken down names its kind, and a new shop's net id. A kind that the game
// does not have, the old pike shop that only old saves hold, or an id that is not free, is dropped whole: no shop goes
// up or down for it.
TEST(CoopClient, PutsUpAndTakesDownNoShopOfAKindItDoesNotHaveNorUnderATakenId) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const ShopPlanner& planner = *game.managers()->shopPlanner;
  const auto shops = [] { return Scenes::FindComponents<ShopTag>(true).size(); };
  const ShopType kind = ShopType::Forge;
  ASSERT_FALSE(planner.HasPlacedShop(kind));
  const Vector3 at(game.OpenGround(game.managers()->dominion->campfirePosition + 8.f, 1), 0.f, 0.f);
  const auto told = [&](int code, const std::function<void()>& write) {
    ByteBuffer::PrepWriteBuffer();
    write();
    ReceiveStaticCall(*router, code);
    game.Run(0.2f);
  };

  const size_t before = shops();
  for (const int wrong : {-1, int(ShopType::Total), int(ShopType::Pike_OLDHANDLE), 99}) {
    const LogCapture log;
    told(StaticCalls::PlaceShop.code, [&] { ByteBuffer::Write(wrong, at, 5401); });
    EXPECT_TRUE(log.Contains("Dropped static call 1070")) << wrong;
    EXPECT_EQ(shops(), before) << wrong;
  }
  const Ref<PayableUpgrade> campfire = game.Nearest<PayableUpgrade>(game.managers()->dominion->campfirePosition);
  ASSERT_TRUE(campfire);
  const int taken = NetworkPostbox::GetNetID(campfire->object(), CRPCType::SemiStatic);
  ASSERT_GE(taken, 0);
  for (const int id : {-1, taken}) {
    const LogCapture log;
    told(StaticCalls::PlaceShop.code, [&] { ByteBuffer::Write(int(kind), at, id); });
    EXPECT_TRUE(log.Contains("Dropped static call 1070")) << "id " << id;
    EXPECT_EQ(shops(), before) << "id " << id;
    EXPECT_FALSE(planner.HasPlacedShop(kind)) << "id " << id;
    EXPECT_EQ(NetworkPostbox::GetObjectFromID(taken, CRPCType::SemiStatic), campfire->object()) << "id " << id;
  }
  told(StaticCalls::PlaceShop.code, [&] { ByteBuffer::Write(int(kind), at, 5401); });
  ASSERT_TRUE(planner.HasPlacedShop(kind));
  const Ref<SceneObject> forge = planner.GetPlacedShop(kind);
  EXPECT_EQ(NetworkPostbox::GetNetID(forge, CRPCType::SemiStatic), 5401);

  for (const int wrong : {-1, int(ShopType::Total), 99}) {
    const LogCapture log;
    told(StaticCalls::DespawnShop.code, [&] { ByteBuffer::Write(wrong); });
    EXPECT_TRUE(log.Contains("Dropped static call 1072")) << wrong;
    EXPECT_EQ(planner.GetPlacedShop(kind), forge) << wrong;
  }
  told(StaticCalls::DespawnShop.code, [&] { ByteBuffer::Write(int(kind)); });
  EXPECT_FALSE(planner.HasPlacedShop(kind));
}

// What the host's approval of an upgrade makes takes the id that the approval names; one that names none still makes a
// networked object, under an id of its own, and not one that no call can reach.
TEST(CoopClient, RegistersWhatAnUpgradeMakesUnderTheHostsIdOrAFreshOne) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  float x = game.OpenGround(game.managers()->dominion->campfirePosition + 8.f, 1);
  for (const int told : {5301, -1}) {
    SCOPED_TRACE(Format("id {0}", told));
    const Ref<SceneObject> wreck = game.Spawn("Prefabs/Buildings and Interactive/WallWreck1", x += 4.f);
    const CRPCHeaderRef header = NetworkPostbox::RegisterObject(wreck, CRPCType::SemiStatic);
    ASSERT_TRUE(header);
    const Ref<PayableUpgrade> upgrade = wreck->GetComponent<PayableUpgrade>();
    Ref<SceneObject> successor;
    upgrade->OnPayableUpgraded.Subscribe(upgrade, [&](Ref<SceneObject> made) { successor = made; });
    game.Run(0.2f);
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(0, -1, told, uint8_t(Payable::PayRpcState::Approved));
    ReceiveCall(*router, header->netID, upgrade->GetOverwriteIndeces().at(PayCall), true);
    game.Run(0.2f);
    ASSERT_TRUE(successor);
    const int id = NetworkPostbox::GetNetID(successor, CRPCType::SemiStatic);
    if (told >= 0) {
      EXPECT_EQ(id, told);
    } else {
      EXPECT_NE(id, -1);
    }
  }
}

// The host's approval of an upgrade for a wall that has none to give, which a host of another version could send, makes
// nothing on the client but an error.
TEST(CoopClient, MakesNothingOfAnApprovedUpgradeForAWallWithNone) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const float x = game.OpenGround(game.managers()->dominion->campfirePosition + 8.f, 1);
  const Ref<SceneObject> wall = game.Spawn("Prefabs/Buildings and Interactive/Wall5", x);
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(wall, CRPCType::SemiStatic);
  ASSERT_TRUE(header);
  const Ref<PayableUpgrade> upgrade = wall->GetComponent<PayableUpgrade>();
  bool made = false;
  upgrade->OnPayableUpgraded.Subscribe(upgrade, [&](Ref<SceneObject>) { made = true; });
  game.Run(0.2f);
  const LogCapture log;
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(0, -1, 5302, uint8_t(Payable::PayRpcState::Approved));
  ReceiveCall(*router, header->netID, upgrade->GetOverwriteIndeces().at(PayCall), true);
  game.Run(0.2f);
  EXPECT_FALSE(made);
  EXPECT_TRUE(log.Contains("has nothing to be upgraded to"));
}

// Borders

constexpr size_t OverrideCall = 2;  // after the payable's own two

// The host's word that a knight waits at the border is one byte; a word of none, or with more after it, is dropped
// whole, and the client's banner keeps the host's last verdict.
TEST(CoopClient, TakesTheBordersVerdictOnlyFromAWordOfItsLength) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<PayableBorder> border =
      game.Spawn("Prefabs/Buildings and Interactive/Border", game.monarch()->x() + 6.f)->GetComponent<PayableBorder>();
  border->Setup(Side::Right);
  const int netID = NetworkPostbox::GetNetID(border->object());
  ASSERT_GE(netID, 0);
  game.Run(0.2f);
  ASSERT_FALSE(border->payableOverride());

  for (const Bytes& word : {Bytes{}, Bytes{1, 0}, Bytes{1, 1}}) {
    const LogCapture log;
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::WriteBytes(word);
    ReceiveCall(*router, netID, border->GetOverwriteIndeces().at(OverrideCall));
    game.Run(0.1f);
    EXPECT_FALSE(border->payableOverride()) << word.size() << " bytes";
    EXPECT_TRUE(log.Contains("Failed to call remote method")) << word.size() << " bytes";
  }
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(true);
  ReceiveCall(*router, netID, border->GetOverwriteIndeces().at(OverrideCall));
  game.Run(0.1f);
  EXPECT_TRUE(border->payableOverride());
}

// The same holds for the host's word that a shield wall can be called out at that border.
TEST(CoopClient, TakesTheShieldWallsVerdictOnlyFromAWordOfItsLength) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<PayableBorder> border =
      game.Spawn("Prefabs/Buildings and Interactive/Border", game.monarch()->x() + 6.f)->GetComponent<PayableBorder>();
  border->Setup(Side::Right);
  const Ref<PayableShieldWallActivator> activator = border->GetComponentInChildren<PayableShieldWallActivator>(true);
  ASSERT_TRUE(activator);
  const int netID = NetworkPostbox::GetNetID(activator->object());
  ASSERT_GE(netID, 0);
  game.Run(0.2f);
  const auto verdict = [&] { return activator->GatherCatchupData().data.back(); };
  ASSERT_EQ(verdict(), 0);

  for (const Bytes& word : {Bytes{}, Bytes{1, 0}, Bytes{1, 1}}) {
    const LogCapture log;
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::WriteBytes(word);
    ReceiveCall(*router, netID, activator->GetOverwriteIndeces().at(OverrideCall));
    game.Run(0.1f);
    EXPECT_EQ(verdict(), 0) << word.size() << " bytes";
    EXPECT_TRUE(log.Contains("Failed to call remote method")) << word.size() << " bytes";
  }
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(true);
  ReceiveCall(*router, netID, activator->GetOverwriteIndeces().at(OverrideCall));
  game.Run(0.1f);
  EXPECT_EQ(verdict(), 1);
}

// The guide offers to call the shield wall once a night, when the host says it could be called and the activator has
// risen: a night that the clock is pushed through to another evening offers it no second time; the next night does.
TEST(CoopClient, OffersTheShieldWallsHintOnceANight) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Dominion& realm = *game.managers()->dominion;
  const Ref<PayableBorder> border =
      game.Spawn("Prefabs/Buildings and Interactive/Border", game.monarch()->x() + 6.f)->GetComponent<PayableBorder>();
  border->Setup(Side::Right);
  const Ref<PayableShieldWallActivator> activator = border->GetComponentInChildren<PayableShieldWallActivator>(true);
  ASSERT_TRUE(activator);
  const Ref<GhostHintTrigger> hint = activator->GetComponent<GhostHintTrigger>();
  ASSERT_TRUE(hint);
  const int netID = NetworkPostbox::GetNetID(activator->object());
  const auto hostSays = [&](bool payable) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(payable);
    ReceiveCall(*router, netID, activator->GetOverwriteIndeces().at(OverrideCall));
    game.Run(0.2f);
  };
  // The host's clock, as it tells it: noon, then evening.
  float hours = 0.f;
  const auto evening = [&] {
    for (const float hour : {12.f, 20.5f}) {
      // The clock follows the host's word a word behind.
      for (const float told : {hours + hour, hours + hour + 0.01f}) {
        ByteBuffer::PrepWriteBuffer();
        ByteBuffer::Write(told);
        ReceiveStaticCall(*router, StaticCalls::HostTime.code);
        game.Run(0.6f);
      }
      if (hour < 20.f) {
        ASSERT_TRUE(realm.isDaytime);
        EXPECT_FALSE(hint->enabled()) << "not by day";
      }
    }
    ASSERT_FALSE(realm.isDaytime);
    Time::setTimeScale(1.f);  // as the client's own monarch plays on
    hours += 24.f;
  };

  evening();
  hostSays(true);
  ASSERT_TRUE(game.RunUntil([&] { return hint->enabled(); }, 3.f)) << "once it has risen";
  hostSays(false);
  EXPECT_FALSE(hint->enabled());
  game.managers()->dominion->OnDebugSkipDay();
  ASSERT_FALSE(realm.isDaytime);
  hostSays(true);
  game.Run(1.f);
  EXPECT_FALSE(hint->enabled()) << "the same night";

  evening();
  EXPECT_TRUE(game.RunUntil([&] { return hint->enabled(); }, 3.f)) << "the next night";
}

// Gems

constexpr size_t GemGuardAnimCodeCall = 2;  // after the payable's own two

// The host's word to the gem guard is a code and, for the count in the chest or the guard's safety, its value: a word
// cut short before its value is dropped whole, and the chest keeps its count.
TEST(CoopClient, TakesTheGemGuardsWordOnlyWithItsValue) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<SceneObject> stash = game.Spawn("Prefabs/Buildings and Interactive/GemStash", game.monarch()->x() + 6.f);
  const Ref<PayableGemChest> chest = stash->GetComponentInChildren<PayableGemChest>();
  const Ref<PayableGemGuard> guard = stash->GetComponentInChildren<PayableGemGuard>();
  ASSERT_TRUE(chest && guard);
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(guard->object(), CRPCType::SemiStatic);
  ASSERT_TRUE(header);
  game.Run(0.2f);
  const int stored = chest->gemsStored();
  const bool safe = guard->isSafe();
  const int gems = Animator::StringToHash("gems");
  const int safety = Animator::StringToHash("safe");

  const auto send = [&](const std::function<void()>& write) {
    ByteBuffer::PrepWriteBuffer();
    write();
    ReceiveCall(*router, header->netID, guard->GetOverwriteIndeces().at(GemGuardAnimCodeCall), true);
    game.Run(0.1f);
  };
  for (const auto& [name, write] : std::initializer_list<std::pair<std::string_view, std::function<void()>>>{
           {"a count of none", [&] { ByteBuffer::Write(gems); }},
           {"a count cut short", [&] { ByteBuffer::Write(gems, uint8_t{4}, uint8_t{0}); }},
           {"a safety of none", [&] { ByteBuffer::Write(safety); }},
           {"fewer gems than none", [&] { ByteBuffer::Write(gems, -3); }},
       }) {
    const LogCapture log;
    send(write);
    EXPECT_EQ(chest->gemsStored(), stored) << name;
    EXPECT_EQ(guard->isSafe(), safe) << name;
    EXPECT_TRUE(log.Contains("Failed to call remote method")) << name;
  }
  send([&] { ByteBuffer::Write(gems, stored + 4); });
  EXPECT_EQ(chest->gemsStored(), stored + 4);
}

// Monarchs

struct CatchUp {
  PlayerModel appearance;
  bool crowned = true;
  int passenger = -1;
  bool tunnel = false;
};

/// What the host would tell of that monarch, taken while the game still speaks for the whole world.
CatchUp CatchUpOf(Player& monarch) {
  const IRPCData record = monarch.GatherCatchupData();
  ByteBuffer::PrepReadBuffer(record.data);
  CatchUp read;
  ByteBuffer::ReadInto(read.appearance, read.crowned, read.passenger, read.tunnel);
  return read;
}

void Apply(Player& monarch, const CatchUp& record) {
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(record.appearance, record.crowned, record.passenger, record.tunnel);
  const Bytes data(ByteBuffer::Written().begin(), ByteBuffer::Written().end());
  monarch.ApplyCatchupData(data);
}

// A joining client shows the host's monarch with its crown or without it, sprite and all, and can hurt it only while
// it wears one; the hermit it carries is the one the client's island already has, not a second one.
TEST(CoopClient, TakesAMonarchsCrownAndPassengerFromItsCatchUp) {
  Scenario game;
  Player& one = *game.managers()->dominion->playerOne;
  Player& two = *game.managers()->dominion->playerTwo;
  CatchUp record = CatchUpOf(one);
  ASSERT_TRUE(JoinFakeHost()->IsClient());
  two.hasCrown = false;  // nobody else's crown keeps the host's monarch open to harm

  for (const bool crowned : {false, true}) {
    record.crowned = crowned;
    Apply(one, record);
    EXPECT_EQ(one.hasCrown, crowned);
    ASSERT_TRUE(one.crownSprite());
    EXPECT_EQ(one.crownSprite()->enabled(), crowned) << "crowned " << crowned;
    EXPECT_EQ(one.damageable->invulnerable, !crowned) << "crowned " << crowned;
  }

  const Ref<Hermit> baker = game.Spawn("Prefabs/Characters/HermitBaker", one.x() + 3.f)->GetComponent<Hermit>();
  record.passenger = NetworkPostbox::GetNetID(baker->object());
  ASSERT_EQ(Hermit::GetHermitTypeFromNetId(record.passenger), baker->hermitType);
  Apply(one, record);
  EXPECT_EQ(one.passenger, baker);
  EXPECT_EQ(std::ranges::count_if(Scenes::FindComponents<Hermit>(),
                                  [&](const Ref<Hermit>& hermit) { return hermit->hermitType == baker->hermitType; }),
            1);
}

// A monarch the host tells of who is neither of the two, who wears a look, crown or steed that nothing names, or who
// carries a passenger who is no hermit, is dropped whole: the client's monarch keeps its crown and its steed.
TEST(CoopClient, DropsAMonarchsCatchUpThatNamesNoMonarchLookCrownSteedOrPassenger) {
  Scenario game;
  Player& one = *game.managers()->dominion->playerOne;
  const CatchUp good = CatchUpOf(one);
  ASSERT_TRUE(JoinFakeHost()->IsClient());
  const Ref<Steed> steed = one.steed();
  const bool crowned = one.hasCrown;

  const std::vector<std::pair<const char*, void (*)(CatchUp&)>> wrongs = {
      {"a third monarch", [](CatchUp& record) { record.appearance.playerId = 2; }},
      {"no monarch", [](CatchUp& record) { record.appearance.playerId = -1; }},
      {"no look", [](CatchUp& record) { record.appearance.monarchType = 999; }},
      {"no crown", [](CatchUp& record) { record.appearance.crownType = -5; }},
      {"no steed", [](CatchUp& record) { record.appearance.steedNetID = -1, record.appearance.steedType = 999; }},
      {"the other monarch in no look",
       [](CatchUp& record) { record.appearance.playerId = 1, record.appearance.monarchType = 999; }},
      {"a passenger who is no hermit", [](CatchUp& record) { record.passenger = 902; }},
      {"a passenger of no id", [](CatchUp& record) { record.passenger = -7; }},
      {"a passenger of an id beyond the hermits'", [](CatchUp& record) { record.passenger = 5400; }},
  };
  for (const auto& [what, spoil] : wrongs) {
    CatchUp record = good;
    record.crowned = !crowned;
    spoil(record);
    LogCapture log;
    Apply(one, record);
    EXPECT_TRUE(log.Contains("Dropped the catch-up data")) << what;
    EXPECT_EQ(one.hasCrown, crowned) << what;
    EXPECT_EQ(one.steed(), steed) << what;
    EXPECT_EQ(one.playerId, 0) << what;
  }
}

// Hermits

constexpr size_t HermitRideCall = 2;  // after the payable's own two

// The host's word that a hermit rides names the monarch he rides with: a word that names neither monarch, or that is
// cut short or runs on past the id, is dropped whole, and the hermit stays on the ground.
TEST(CoopClient, SeatsAHermitOnlyWithAMonarchThatTheRideNames) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Hermit> baker =
      game.Spawn("Prefabs/Characters/HermitBaker", game.monarch()->x() + 3.f)->GetComponent<Hermit>();
  const int netID = NetworkPostbox::GetNetID(baker->object());
  ASSERT_GE(netID, 0);
  game.Run(0.2f);
  const Dominion& realm = *game.managers()->dominion;
  const auto ride = [&](const std::function<void()>& write) {
    ByteBuffer::PrepWriteBuffer();
    write();
    ReceiveCall(*router, netID, baker->GetOverwriteIndeces().at(HermitRideCall));
    game.Run(0.2f);
  };

  for (const auto& [name, write] : std::initializer_list<std::pair<std::string_view, std::function<void()>>>{
           {"a third monarch", [] { ByteBuffer::Write(2); }},
           {"no monarch", [] { ByteBuffer::Write(-5); }},
           {"an id cut short", [] { ByteBuffer::Write(uint8_t{0}, uint8_t{0}, uint8_t{0}); }},
           {"more after the id", [] { ByteBuffer::Write(0, uint8_t{0}); }},
       }) {
    const LogCapture log;
    ride(write);
    EXPECT_TRUE(log.Contains("Failed to call remote method")) << name;
    EXPECT_FALSE(realm.playerOne->passenger) << name;
    EXPECT_FALSE(realm.playerTwo->passenger) << name;
    EXPECT_FALSE(baker->GetComponent<Droppable>()->pickedUp()) << name;
  }
  ride([] { ByteBuffer::Write(0); });
  EXPECT_EQ(realm.playerOne->passenger, baker);
}

// A client may only say that the passenger of its own monarch got off. A word that seats a hermit, or that lets off
// the host's monarch's passenger, is not heard, and the hermit stays as he was.
TEST(CoopHost, LetsAHermitOffOnlyAtTheWordOfTheClientWhoseMonarchCarriesHim) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<Hermit> baker =
      game.Spawn("Prefabs/Characters/HermitBaker", game.monarch()->x() + 3.f)->GetComponent<Hermit>();
  const int netID = NetworkPostbox::GetNetID(baker->object());
  ASSERT_GE(netID, 0);
  client.Idle(0.2f);
  Dominion& realm = *game.managers()->dominion;
  ASSERT_TRUE(realm.playerTwo);
  const auto told = [&](int playerId) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(playerId);
    client.Send(WORLD_DYNAMIC_CRPC, Serialize(CRPCMessage{netID, baker->GetOverwriteIndeces().at(HermitRideCall)}));
    client.Idle(0.3f);
  };

  for (const int rider : {0, 1}) {
    const LogCapture log;
    told(rider);
    EXPECT_TRUE(log.Contains("a client can only let its own passenger off")) << rider;
    EXPECT_FALSE(realm.playerOne->passenger || realm.playerTwo->passenger) << rider;
    EXPECT_FALSE(baker->GetComponent<Droppable>()->pickedUp()) << rider;
  }
  realm.playerOne->PickUpPassenger(baker, false);
  {
    const LogCapture log;
    told(-1);
    EXPECT_TRUE(log.Contains("a client can only let its own passenger off"));
    EXPECT_EQ(realm.playerOne->passenger, baker) << "the host's monarch was robbed of his passenger";
  }
  realm.playerOne->DumpPassenger(false);
  realm.playerTwo->PickUpPassenger(baker, false);
  told(-1);
  EXPECT_FALSE(realm.playerTwo->passenger);
  EXPECT_FALSE(baker->GetComponent<Droppable>()->pickedUp());
}

// Only the host sets the monarchs on the island: a client's own monarch that it has not placed yet stands wherever its
// scene left it, and once the host hands it over it must stand on the ground under the game layer, not fall from there.
TEST(CoopClient, SetsItsOwnMonarchOnTheGroundWhenTheHostHandsItOver) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  Player& two = *game.managers()->dominion->playerTwo;
  two.object()->SetParent(nullptr);
  two.setPosition({two.x(), Util::GroundY - 4.f, two.z()});
  const float x = game.managers()->dominion->playerOne->x() + 5.f;

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(x);
  const ByteView written = ByteBuffer::Written();
  const Bytes arguments(written.begin(), written.end());
  Bytes body = Serialize(IntMessage{StaticCalls::SpawnP2.code});
  const auto length = ByteManipulation::StructureToBytes(static_cast<uint16_t>(arguments.size()));
  body.insert(body.end(), length.begin(), length.end());
  body.insert(body.end(), arguments.begin(), arguments.end());
  router->Receive({.kind = Kind::Message, .connection = FakeHost, .messageId = ToBits(STATIC_ROOT_RPC), .body = body});
  ASSERT_TRUE(two.hasLocalAuthority);
  game.Run(1.f);

  EXPECT_EQ(two.parent(), game.managers()->world->gameLayer);
  EXPECT_NEAR(two.x(), x, 0.5f);
  EXPECT_NEAR(two.y(), Util::GroundY, 0.1f);
}

// The realm's calls that name a merchant state, steed, hermit or dog that the game does not have, or a hermit without
// a place to stand, are dropped whole: nothing is spawned and the merchant's state stays as it was.
TEST(CoopClient, TakesNoRealmCallThatNamesWhatTheGameLacks) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Dominion& realm = *game.managers()->dominion;
  const MerchantSpawnState merchantState = realm.merchantSpawnState;
  const Vector3 at{game.monarch()->x() + 4.f, Util::GroundY, 0.f};
  const auto spawned = [] {
    return Scenes::FindComponents<Steed>().size() + Scenes::FindComponents<Hermit>().size() +
           Scenes::FindComponents<Dog>().size() + Scenes::FindComponents<Merchant>().size();
  };
  const size_t before = spawned();
  const struct {
    const char* what;
    int code;
    std::function<void()> write;
  } calls[] = {
      {"merchant state", StaticCalls::MerchantState.code, [] { ByteBuffer::Write(7); }},
      {"steed", StaticCalls::FreeSteed.code, [] { ByteBuffer::Write(uint8_t(SteedType::Total), 1234, int16_t(0)); }},
      {"hermit without a place", StaticCalls::SpawnHermit.code,
       [] { ByteBuffer::Write(int(HermitType::Baker), true); }},
      {"hermit", StaticCalls::SpawnHermit.code, [&] { ByteBuffer::Write(int(HermitType::Total), true, at); }},
      {"dog", StaticCalls::SpawnDog.code, [&] { ByteBuffer::Write(Color(), at, 2); }},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(call.what);
    const LogCapture log;
    ByteBuffer::PrepWriteBuffer();
    call.write();
    ReceiveStaticCall(*router, call.code);
    game.Run(0.2f);
    EXPECT_TRUE(log.Contains(Format("Dropped static call {0}", call.code)));
    EXPECT_EQ(spawned(), before);
    EXPECT_EQ(realm.merchantSpawnState, merchantState);
  }
}

// Steeds

constexpr size_t SteedWalkStateCall = 2, SteedStabledCall = 5, SteedUnriddenEatCall = 6;  // after the payable's own two

bool IsEating(const Steed& steed) { return steed.animator->GetCurrentStateInfo().IsName("Eat"); }

// The client's copy of a steed that roams free stays where the host puts it and grazes only when the host says so.
TEST(CoopClient, LetsAFreeSteedWalkAndGrazeOnlyOnTheHostsWord) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Steed> steed = game.Spawn("Prefabs/Steeds/Horse Fast", game.monarch()->x() + 6.f)->GetComponent<Steed>();
  steed->SetMode(Steed::Mode::Free);  // as when a shrine lets it go
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(steed->object(), CRPCType::Dynamic);
  ASSERT_TRUE(header);
  const float x = steed->x();
  bool ate = false;
  for (const double until = Time::realTimeAsDouble() + 40.0; Time::realTimeAsDouble() < until;) {
    game.Frame();
    ate = ate || IsEating(*steed);
  }
  EXPECT_NEAR(steed->x(), x, 0.01f) << "it walked off on its own";
  EXPECT_FALSE(ate) << "it grazed on its own";

  ByteBuffer::PrepWriteBuffer();
  ReceiveCall(*router, header->netID, steed->GetOverwriteIndeces().at(SteedUnriddenEatCall));
  game.Run(0.2f);
  EXPECT_TRUE(IsEating(*steed));
}

int CoinsNear(float x) {
  return int(std::ranges::count_if(Scenes::FindComponents<Coin>(), [&](const Ref<Coin>& coin) {
    return coin->activeInHierarchy() && std::abs(coin->x() - x) < 3.f;
  }));
}

// An empowering meal with no field in reach digs coins up for the peer that rides the steed, and on the other peer,
// where the same clip plays, for nobody: on the client, only player two's steed gives coins.
TEST(CoopClient, DigsUpCoinsOnlyForTheSteedItsOwnMonarchRides) {
  Scenario game;
  CaughtUpClient();
  game.managers()->dominion->playerOne->hasLocalAuthority = false;  // as a client that took the host's island
  game.managers()->dominion->playerTwo->hasLocalAuthority = true;
  game.managers()->dominion->playerTwo->object()->SetActive(true);
  for (const bool own : {false, true}) {
    Player& monarch = *(own ? game.managers()->dominion->playerTwo : game.managers()->dominion->playerOne);
    Steed& steed = *monarch.steed();
    monarch.groundType = GroundType::Grass;
    steed.steedType = SteedType::Gullinbursti;  // the kind whose meal empowers, and drops nothing of itself
    steed.dropCoinsChance = 1.f;
    steed.dropCoinsWhenEating = 2;
    const int before = CoinsNear(steed.x());
    ASSERT_TRUE(Content::CallMethod(steed.object(), "EmpowerGround"));  // as its meal's clip does
    game.Run(0.5f);
    EXPECT_EQ(CoinsNear(steed.x()) - before, own ? 2 : 0) << "monarch " << monarch.playerId;
  }
}

// The host's word that a steed joined a stable leaves the client's copy under its rider if someone rides it.
TEST(CoopClient, KeepsARiddenSteedUnderItsRiderWhenTheHostStablesIt) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Player> one = game.managers()->dominion->playerOne;
  const Ref<Steed> steed = one->steed();
  ASSERT_EQ(steed->CurrentMode(), Steed::Mode::Player);
  const int netID = NetworkPostbox::GetNetID(steed->object());
  ASSERT_NE(netID, -1);
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(7);
  ReceiveCall(*router, netID, steed->GetOverwriteIndeces().at(SteedStabledCall));
  game.Run(0.5f);
  EXPECT_EQ(steed->price, 7);
  EXPECT_EQ(steed->CurrentMode(), Steed::Mode::Player);
  EXPECT_EQ(one->steed(), steed);
  EXPECT_EQ(steed->rider, one);
}

// The host's word of a stable's price is a price that a payable may have, 1 to 16 coins: any other is dropped whole,
// before the steed lays that many coin slots out, and the steed keeps its price.
TEST(CoopClient, TakesAStabledSteedsPriceOnlyFromOneToSixteen) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Steed> steed = game.Spawn("Prefabs/Steeds/Horse Fast", game.monarch()->x() + 6.f)->GetComponent<Steed>();
  steed->SetMode(Steed::Mode::Free);
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(steed->object(), CRPCType::Dynamic);
  ASSERT_TRUE(header);
  const int before = steed->price;
  const auto told = [&](int price) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(price);
    ReceiveCall(*router, header->netID, steed->GetOverwriteIndeces().at(SteedStabledCall));
    game.Run(0.1f);
  };
  for (const int price : {0, 17, -3, 1 << 30}) {
    SCOPED_TRACE(price);
    const LogCapture log;
    told(price);
    EXPECT_TRUE(log.Contains("A steed cannot cost"));
    EXPECT_EQ(steed->price, before);
    EXPECT_EQ(steed->CurrentMode(), Steed::Mode::Free);
  }
  told(16);
  EXPECT_EQ(steed->price, 16);
  EXPECT_EQ(steed->CurrentMode(), Steed::Mode::Stabled);
}

// A monarch who mounts a steed on its way somewhere ends its walk, and the client is told, so that its copy does not
// stay walking, out of its monarch's reach, until the steed's next walk ends.
TEST(CoopHost, TellsTheClientThatAWalkCutShortByARiderHasEnded) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<Steed> steed = game.Spawn("Prefabs/Steeds/Horse Fast", game.monarch()->x() + 6.f)->GetComponent<Steed>();
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(steed->object(), CRPCType::Dynamic);
  ASSERT_TRUE(header);
  const size_t before = client.received.size();
  steed->SetMode(Steed::Mode::Free);
  const Ref<Mover> mover = steed->GetComponent<Mover>();
  ASSERT_TRUE(game.RunUntil([&] { return mover->movingToGoal(); }, 20.f));
  client.Idle(0.2f);

  game.monarch()->Ride(steed, false, false);
  client.Idle(0.3f);
  const int walkCall = steed->GetOverwriteIndeces().at(SteedWalkStateCall);
  EXPECT_THAT(CallsTo(client, header->netID, walkCall, before, [] { return ByteBuffer::ReadBool(); }),
              testing::ElementsAre(true, false));
}

// A client that joins while the host's shrine is giving birth sees the steed born there too, even when the catch-up
// comes before the client's shrine has counted its steeds.
TEST(CoopClient, SeesTheSteedBornOfAShrineThatCatchesUpMidBirth) {
  Scenario game;
  JoinFakeHost();
  const auto bears = [] {
    return std::ranges::count_if(Scenes::FindComponents<Steed>(),
                                 [](const Ref<Steed>& steed) { return steed->steedType == SteedType::Bear; });
  };
  const auto before = bears();
  const Ref<SteedSpawn> shrine =
      game.Spawn("Prefabs/Steeds/ShrineBear", game.monarch()->x() + 10.f)->GetComponent<SteedSpawn>();
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(shrine->price, shrine->needsGems, true, true);  // released, and still releasing
  const Bytes data(ByteBuffer::Written().begin(), ByteBuffer::Written().end());
  shrine->ApplyCatchupData(data);
  RunFrames(2);
  EXPECT_EQ(bears(), before + 1);
}

// Trolls

constexpr size_t TrollFreezeCall = 0, TrollMaskCall = 3;  // after the enemy's own three: freeze, camera, controller
constexpr size_t HitPointsCall = 1;                       // after the hit flash

/// What the host sends the client from its pool of that template, under that net id, at x.
Ref<SceneObject> ReceiveSpawn(EngineNetRouter& router, std::string_view templatePath, int netID, float x) {
  const Ref<Pool> pool = Pool::GetPoolFromPrefabAsset(Content::Load<SceneObject>(templatePath));
  EXPECT_TRUE(pool) << templatePath;
  if (!pool) return nullptr;
  const PoolSpawn spawn{.poolID = pool->syncID, .dynSyncID = netID, .posX = x, .posY = 0.f, .posZ = 0.f};
  router.Receive({.kind = Kind::Message,
                  .connection = FakeHost,
                  .messageId = ToBits(WORLD_POOL_SPAWN),
                  .body = Serialize(PoolSpawnMessage(spawn))});
  return NetworkPostbox::GetObjectFromID(netID, CRPCType::Dynamic);
}

// Calls and their arguments

/// The object's header, registering it as a dynamic object where it has none.
CRPCHeaderRef NetworkedHeader(const Ref<SceneObject>& object) {
  const CRPCHeaderRef header = NetworkPostbox::GetHeaderFromObject(object, true);
  return header ? header : NetworkPostbox::RegisterObject(object, CRPCType::Dynamic);
}

/// What `write` puts into ByteBuffer.
template <class Write>
Bytes BytesOf(const Write& write) {
  ByteBuffer::PrepWriteBuffer();
  write();
  return ByteBuffer::Finalise();
}

// The host's calls whose arguments have a layout of their own are taken only at its length: one byte short or one
// over, the call is dropped whole, and what it would have changed stays as it was: a citizen's glow, a patch of grass,
// the figure in a fire tower, a boulder brought to a stop, the time scale and the winter's boar group.
TEST(CoopClient, TakesACallWithALayoutOnlyAtItsLength) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const float x = game.monarch()->x();
  const auto spawn = [&](std::string_view path, float offset) {
    const Ref<SceneObject> object = game.Spawn(path, x + offset);
    EXPECT_TRUE(NetworkedHeader(object)) << path;
    return object;
  };
  const Ref<Character> peasant = spawn("Prefabs/Characters/Peasant", 4.f)->GetComponent<Character>();
  const Ref<Grass> grass = spawn("Prefabs/Environment/Grass", 6.f)->GetComponent<Grass>();
  const Ref<SceneObject> tower = spawn("Prefabs/Buildings and Interactive/OilFireTower", 10.f);
  const Ref<SceneObject> boulder = spawn("Prefabs/Objects/CatapultBoulder", 3.f);
  game.Run(0.2f);
  const Ref<SpriteRenderer> figure = tower->FindChild("FakeArcher")->GetComponent<SpriteRenderer>();
  const Ref<World> world = game.managers()->world;
  const float stopAt = x + 7.f;
  ASSERT_FALSE(figure->enabled());
  ASSERT_NE(grass->stage(), 2);
  ASSERT_FALSE(world->boarSpawnGroup);

  const auto toObject = [&](const IRPCable& component, size_t call) {
    return [&router, &component, call](const Bytes& arguments) {
      const CRPCHeaderRef header = component.parentHeaderRef;
      ByteBuffer::PrepWriteBuffer();
      for (const uint8_t byte : arguments) ByteBuffer::Write(byte);
      ReceiveCall(*router, header->netID, component.GetOverwriteIndeces().at(call),
                  header->headerType == CRPCType::SemiStatic);
    };
  };
  const auto toManagers = [&](int code) {
    return [&router, code](const Bytes& arguments) {
      ByteBuffer::PrepWriteBuffer();
      for (const uint8_t byte : arguments) ByteBuffer::Write(byte);
      ReceiveStaticCall(*router, code);
    };
  };
  const struct {
    const char* what;
    std::function<void(const Bytes&)> receive;
    Bytes arguments;
    std::function<bool()> taken;
    const char* dropped;
  } calls[] = {
      {"inspire", toObject(*peasant, 1 /* after the colours */), BytesOf([] { ByteBuffer::Write(3.f); }),
       [&] { return peasant->GetComponent<SpriteRendererFX>()->overlayAlpha() > 0.f; }, "Failed to call remote method"},
      {"grass stage", toObject(*grass, 0), BytesOf([] { ByteBuffer::Write(int16_t(2)); }),
       [&] { return grass->stage() == 2; }, "Failed to call remote method"},
      {"slot figure", toObject(*tower->GetComponent<UnitSlotSyncer>(), 0),
       BytesOf([] { ByteBuffer::Write(uint8_t(0), true); }), [&] { return figure->enabled(); },
       "Failed to call remote method"},
      {"stop", toObject(*boulder->GetComponent<NetworkSoftSimulator>(), 1),
       BytesOf([&] { ByteBuffer::Write(PackedPosition(Vector3(stopAt, 1.f, 0.f))); }),
       [&] { return std::abs(boulder->x() - stopAt) < 0.1f; }, "Failed to call remote method"},
      {"time scale", toManagers(StaticCalls::Timescale.code), BytesOf([] { ByteBuffer::Write(0.5f); }),
       [] { return Time::timeScale() == 0.5f; }, "Dropped static call 1016"},
      {"boar group", toManagers(StaticCalls::SpawnBoarBush.code),
       BytesOf([&] { ByteBuffer::Write(Vector3(x + 12.f, 0.f, 0.f)); }), [&] { return bool(world->boarSpawnGroup); },
       "Dropped static call 1014"},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(call.what);
    Bytes padded = call.arguments;
    padded.push_back(0);
    for (const Bytes& wrong : {Bytes(call.arguments.begin(), call.arguments.end() - 1), padded}) {
      SCOPED_TRACE(wrong.size());
      const LogCapture log;
      call.receive(wrong);
      game.Run(0.2f);
      EXPECT_TRUE(log.Contains(call.dropped));
      EXPECT_FALSE(call.taken());
    }
    call.receive(call.arguments);
    game.Run(0.2f);
    EXPECT_TRUE(call.taken());
  }
  Time::setTimeScale(1.f);
}

// The host's word of where a bolt hangs names a child of the parent by its place among its siblings: a place that the
// parent does not have, or a parent that is the bolt itself, is dropped whole, and the bolt stays where it is.
TEST(CoopClient, HangsABoltOnlyUnderAChildThatThereIsAndNeverUnderItself) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<SceneObject> tower =
      game.Spawn("Prefabs/Buildings and Interactive/OilFireTower", game.monarch()->x() + 9.f);
  const Ref<SceneObject> bolt = game.Spawn("Prefabs/Objects/Bolt", game.monarch()->x() + 3.f);
  const CRPCHeaderRef towers = NetworkedHeader(tower);
  const CRPCHeaderRef bolts = NetworkedHeader(bolt);
  ASSERT_TRUE(towers && bolts);
  game.Run(0.2f);
  const Ref<SceneObject> start = bolt->parent();
  const int call = bolt->GetComponent<ParentSync>()->GetOverwriteIndeces().at(0);
  const auto hang = [&](const CRPCHeaderRef& parent, std::vector<int> path) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(parent->netID, parent->headerType == CRPCType::Dynamic);
    for (const int index : path) ByteBuffer::Write(index);
    ByteBuffer::Write(-1);
    ReceiveCall(*router, bolts->netID, call, bolts->headerType == CRPCType::SemiStatic);
    game.Run(0.1f);
  };

  const std::pair<CRPCHeaderRef, std::vector<int>> wrong[] = {
      {towers, {tower->childCount()}}, {towers, {-5}}, {towers, {1, 0}}, {bolts, {}}};
  for (const auto& [parent, path] : wrong) {
    SCOPED_TRACE(testing::PrintToString(path));
    const LogCapture log;
    hang(parent, path);
    EXPECT_TRUE(log.Contains("Failed to call remote method"));
    EXPECT_EQ(bolt->parent(), start);
  }
  hang(towers, {1});
  EXPECT_EQ(bolt->parent(), tower->GetChild(1));
}

// An object destroyed without leaving the postbox holds its id no more: the host's next object under that id is
// registered at once and hears the host's calls, and does not wait for a move of the id that the host, which has no
// clash, never makes.
TEST(CoopClient, RegistersTheHostsObjectUnderTheIdOfOneThatIsGone) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<SceneObject> gone = Spawn("{name: Gone, components: {RpcStub: {}}}");
  ASSERT_TRUE(NetworkPostbox::RegisterObject(gone, 4511, CRPCType::Dynamic));
  Destroy(gone);
  game.Run(0.1f);

  const LogCapture log;
  const Ref<SceneObject> object = ReceiveSpawn(*router, "Prefabs/Characters/Peasant", 4511, game.monarch()->x() + 4.f);
  EXPECT_FALSE(log.Contains("Is a reclaimation on the way?"));
  ASSERT_TRUE(object);
  const Ref<Character> peasant = object->GetComponent<Character>();
  game.Run(0.2f);
  const Color red{1.f, 0.f, 0.f, 1.f};
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(red, red, red);
  ReceiveCall(*router, 4511, peasant->GetOverwriteIndeces().at(0));  // its colours
  game.Run(0.1f);
  EXPECT_EQ(peasant->skinColor(), red);
}

/// A troll of that template that the host has sent the client.
Ref<Troll> HostsTroll(Scenario& game, EngineNetRouter& router, std::string_view kind) {
  const Ref<SceneObject> object =
      ReceiveSpawn(router, Format("Prefabs/Enemies/{0}", kind), 4500, game.monarch()->x() + 5.f);
  return object ? object->GetComponent<Troll>() : nullptr;
}

// The client's troll is where the host says: frost does not hand its body to the client's own physics, where it would
// fall and drift against the host's positions.
TEST(CoopClient, LeavesAFrozenTrollsBodyToTheHostsPositions) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Troll> troll = HostsTroll(game, *router, "Troll");
  ASSERT_TRUE(troll);
  game.Run(0.2f);
  ASSERT_FALSE(troll->enabled()) << "the host's troll thinks on the host";
  const Ref<Rigidbody> body = troll->GetComponent<Rigidbody>();
  ASSERT_TRUE(body->isKinematic());

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(2.f, Color{0.5f, 0.8f, 1.f, 1.f});
  ReceiveCall(*router, NetworkPostbox::GetNetID(troll->object()), troll->GetOverwriteIndeces().at(TrollFreezeCall));
  game.Run(0.5f);
  EXPECT_TRUE(body->isKinematic());
}

// The host's word that a tough troll put on its mask hangs the client's copy of the mask on that troll's head; the
// host's hit that leaves the troll one hit point knocks it off there too.
TEST(CoopClient, HangsTheHostsMaskOnItsTrollUntilTheHostKnocksItOff) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Troll> troll = HostsTroll(game, *router, "TrollTough");
  ASSERT_TRUE(troll);
  const Ref<SceneObject> mask = ReceiveSpawn(*router, "Prefabs/Enemies/Mask", 4501, troll->x() - 3.f);
  ASSERT_TRUE(mask);
  game.Run(0.2f);
  const int trollID = NetworkPostbox::GetNetID(troll->object());

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(NetworkPostbox::GetNetID(mask), uint8_t{2});
  ReceiveCall(*router, trollID, troll->GetOverwriteIndeces().at(TrollMaskCall));
  game.Run(0.5f);
  ASSERT_EQ(mask->parent(), troll->head) << "the mask hangs where it was made";
  EXPECT_NEAR(mask->x(), troll->head->x(), 0.01f);
  EXPECT_EQ(mask->GetComponent<SpriteRenderer>()->sprite, BiomeData::GetAssetSwap(troll->maskSprites.at(2)));

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(1);
  ReceiveCall(*router, trollID, troll->GetComponent<Damageable>()->GetOverwriteIndeces().at(HitPointsCall));
  game.Run(0.5f);
  EXPECT_NE(mask->parent(), troll->head) << "the mask stayed on the beaten troll";
  EXPECT_FALSE(troll->mask());
}

// Citizens

constexpr size_t CharacterColoursCall = 0;

// The host's colours for a citizen are three colours at once: a word that stops short of the last is dropped whole,
// and the client's citizen keeps all of its own.
TEST(CoopClient, TakesACitizensColoursOnlyAllThreeAtOnce) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<SceneObject> object = ReceiveSpawn(*router, "Prefabs/Characters/Peasant", 4502, game.monarch()->x() + 4.f);
  ASSERT_TRUE(object);
  const Ref<Character> peasant = object->GetComponent<Character>();
  game.Run(0.2f);
  const Color skin = peasant->skinColor();
  const Color outfit = peasant->outfitColor();
  const Color red{1.f, 0.f, 0.f, 1.f};
  const int function = peasant->GetOverwriteIndeces().at(CharacterColoursCall);

  const LogCapture log;
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(red, red);
  ReceiveCall(*router, 4502, function);
  game.Run(0.1f);
  EXPECT_EQ(peasant->skinColor(), skin);
  EXPECT_EQ(peasant->outfitColor(), outfit);
  EXPECT_TRUE(log.Contains("Failed to call remote method"));

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(red, red, red);
  ReceiveCall(*router, 4502, function);
  game.Run(0.1f);
  EXPECT_EQ(peasant->skinColor(), red);
}

// The host hands a vagrant to a monarch by the monarch's number: a number that names no monarch of the client's is
// dropped, and drives nothing.
TEST(CoopClient, HandsAVagrantToNoMonarchThatItDoesNotHave) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<SceneObject> object = ReceiveSpawn(*router, "Prefabs/Characters/Beggar", 4503, game.monarch()->x() + 4.f);
  ASSERT_TRUE(object);
  const Ref<Beggar> vagrant = object->GetComponent<Beggar>();
  game.Run(0.2f);
  const int controllerCall = vagrant->GetOverwriteIndeces().back();  // the last of its calls

  for (const int player : {-1, 2, 1000}) {
    const LogCapture log;
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(player);
    ReceiveCall(*router, 4503, controllerCall);
    game.Run(0.1f);
    EXPECT_TRUE(log.Contains(Format("There is no player {0}", player)));
  }
}

constexpr size_t CampCitizenHouseCall = 1;  // after its despawn

/// A vagrants' camp on a caught-up client, registered as the host would have it, with the houses that stand so far.
// What a vagrant does is the host's to decide: on a client it does not crouch from a troll of its own accord.
TEST(CoopClient, LeavesWhatAVagrantDoesToTheHost) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const float x = game.monarch()->x() + 4.f;
  const Ref<SceneObject> object = ReceiveSpawn(*router, "Prefabs/Characters/Beggar", 4503, x);
  ASSERT_TRUE(object);
  const Ref<Troll> troll = game.Spawn("Prefabs/Enemies/Troll", x + 2.f)->GetComponent<Troll>();
  troll->setEnabled(false);  // it stands where it is
  game.Run(3.f);
  EXPECT_FALSE(object->GetComponent<Animator>()->GetBool(AnimationId("Stunned")));
}

// Nor does a client's archer decide anything: his routine never enters a state there.
TEST(CoopClient, LeavesWhatAnArcherDoesToTheHost) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<SceneObject> object = ReceiveSpawn(*router, "Prefabs/Characters/Archer", 4503, game.monarch()->x() + 4.f);
  ASSERT_TRUE(object);
  game.Run(2.f);
  EXPECT_EQ(object->GetComponent<Archer>()->state(), Archer::State{});
}

struct ClientsCamp {
  explicit ClientsCamp(Scenario& game)
      : router(CaughtUpClient()),
        object(game.Spawn("Prefabs/Buildings and Interactive/BeggarCamp", game.monarch()->x() + 8.f)),
        header(NetworkPostbox::RegisterObject(object, CRPCType::SemiStatic)) {
    game.Run(0.2f);
    houses = Scenes::FindComponents<CitizenHousePayable>().size();
    function = object->GetComponent<BeggarCamp>()->GetOverwriteIndeces().at(CampCitizenHouseCall);
  }
  /// The host's word that the camp left a house, as it stands in the buffer.
  void HouseCall(Scenario& game) const {
    ReceiveCall(*router, header->netID, function, true);
    game.Run(0.1f);
  }

  Ref<EngineNetRouter> router;
  Ref<SceneObject> object;
  CRPCHeaderRef header;
  size_t houses = 0;
  int function = -1;
};

// The host's word that a felled camp left a house carries the house's net id: a word cut short of it builds nothing.
TEST(CoopClient, BuildsNoHouseOfACampFromAWordCutShortOfItsId) {
  Scenario game;
  const ClientsCamp camp(game);
  ASSERT_TRUE(camp.header);

  const LogCapture log;
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(int16_t{5400});
  camp.HouseCall(game);
  EXPECT_EQ(Scenes::FindComponents<CitizenHousePayable>().size(), camp.houses);
  EXPECT_TRUE(log.Contains("Failed to call remote method"));

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(5400);
  camp.HouseCall(game);
  EXPECT_EQ(Scenes::FindComponents<CitizenHousePayable>().size(), camp.houses + 1);
}

// The house's net id is the host's to give out: a word that names an id this island has given out already, or none,
// builds nothing, and the object that holds the id keeps it.
TEST(CoopClient, BuildsNoHouseOfACampUnderAnIdThatIsNotFree) {
  Scenario game;
  const ClientsCamp camp(game);
  ASSERT_TRUE(camp.header);

  for (const int id : {camp.header->netID, -1}) {
    const LogCapture log;
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(id);
    camp.HouseCall(game);
    EXPECT_EQ(Scenes::FindComponents<CitizenHousePayable>().size(), camp.houses) << "house id " << id;
    EXPECT_TRUE(log.Contains("is not free")) << "house id " << id;
    EXPECT_EQ(NetworkPostbox::GetObjectFromID(camp.header->netID, CRPCType::SemiStatic), camp.object)
        << "house id " << id;
  }
}

constexpr size_t DroppableCollectCall = 1;  // after its pick-up policy

// A crown stealer that grabs a crown tells the client that it is carried, so that the client's crown goes along and no
// longer lies there for the client's monarch to take.
TEST(CoopHost, TellsTheClientThatAStealerCarriesTheCrown) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<Player> monarch = game.monarch();
  const size_t before = client.received.size();
  const Ref<Droppable> crown = Pool::Spawn(monarch->crownPrefab, monarch->position() + Vector3(4.f, 0.5f, 0.f));
  ASSERT_NE(NetworkPostbox::GetNetID(crown->object()), -1) << "its pool did not make it known to both peers";
  const Ref<CrownStealer> stealer =
      game.Spawn("Prefabs/Enemies/Stealer", crown->x() + 0.5f)->GetComponent<CrownStealer>();
  stealer->PickupLoot(crown);
  ASSERT_EQ(crown->parent(), stealer->object());
  client.Idle(0.3f);

  EXPECT_EQ(crown->thiefRef(), stealer->object());
  const auto told = CallsTo(client, NetworkPostbox::GetNetID(crown->object()),
                            crown->GetOverwriteIndeces().at(DroppableCollectCall), before, [] {
                              const bool fake = ByteBuffer::ReadBool();
                              return std::pair(fake, ByteBuffer::ReadBool());
                            });
  EXPECT_THAT(told, testing::ElementsAre(std::pair(true, true))) << "fake, and picked up";
}

/// What a host sent about the objects with those net ids (their pool spawns and despawns and the calls to them), one
/// message to a line: its code, then its body in hexadecimal.
std::string AboutObjects(const RawPeer& peer, size_t from, size_t to, std::initializer_list<int> ids) {
  const auto named = [&](int netID) { return std::ranges::find(ids, netID) != ids.end(); };
  std::string about;
  for (size_t index = from; index < to; ++index) {
    const Transport::Notice& notice = peer.received.at(index);
    if (notice.kind != Kind::Message) continue;
    const bool kept =
        (notice.messageId == ToBits(WORLD_POOL_SPAWN) && named(Deserialize<PoolSpawnMessage>(notice.body).dynSyncID)) ||
        (notice.messageId == ToBits(WORLD_POOL_DESPAWN) &&
         named(Deserialize<PoolDespawnMessage>(notice.body).dynSyncID)) ||
        (notice.messageId == ToBits(WORLD_DYNAMIC_CRPC) && named(Deserialize<CRPCMessage>(notice.body).targetObjectID));
    if (!kept) continue;
    about += std::to_string(notice.messageId) + ' ';
    for (const uint8_t byte : notice.body) {
      about += "0123456789abcdef"[byte >> 4];
      about += "0123456789abcdef"[byte & 15];
    }
    about += '\n';
  }
  return about;
}

/// Hands the game, a client of `JoinFakeHost`, the messages that `AboutObjects` wrote down.
void Replay(EngineNetRouter& router, std::istream& lines, size_t count) {
  for (size_t line = 0; line < count; ++line) {
    Transport::Notice notice{.kind = Kind::Message, .connection = FakeHost};
    std::string hex;
    lines >> notice.messageId >> hex;
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
      notice.body.push_back(uint8_t(std::stoi(hex.substr(at, 2), {}, 16)));
    router.Receive(std::move(notice));
  }
}

/// The game as the host of a client that takes in what it is sent: its monarch loses the crown, which lies where it
/// fell until a stealer runs off with it. Gives where the crown lay and where it was carried to, and what the host sent
/// of the crown and the stealer in each of the two spells.
std::string LoseTheCrownToAStealerAsHost(GameDriver& game) {
  EngineNetRouter::port = 0;
  if (!NetworkBigBoss::engineNetRouter()->StartHostingCore()) return "";
  RawPeer client(game);
  if (!client.Join(static_cast<uint16_t>(NetworkBigBoss::engineNetRouter()->hostingPort()))) return "";

  const Ref<Player> monarch = game.monarch();
  const size_t lost = client.received.size();
  monarch->LoseCrown({1.5f, 3.f}, false, false);
  const Ref<Crown> crown = game.managers()->dominion->droppedP1Crown;
  if (!crown) return "";
  game.Teleport(monarch->x() - 5.f);  // out of its reach, so that it stays where it fell
  client.Idle(4.f);
  const Vector3 lying = crown->position();
  const size_t grabbed = client.received.size();

  const Ref<CrownStealer> stealer =
      game.Spawn("Prefabs/Enemies/Stealer", crown->x() + 0.5f)->GetComponent<CrownStealer>();
  client.Idle(0.1f);
  stealer->PickupLoot(crown->droppable);
  EXPECT_EQ(crown->parent(), stealer->object());
  client.Idle(3.f);
  const Vector3 carried = crown->position();
  EXPECT_GT(std::abs(carried.x - lying.x), 1.f) << "the stealer did not run off with it";

  const int crownID = NetworkPostbox::GetNetID(crown->object()),
            stealerID = NetworkPostbox::GetNetID(stealer->object());
  const std::string whileLying = AboutObjects(client, lost, grabbed, {crownID});
  const std::string whileCarried = AboutObjects(client, grabbed, client.received.size(), {crownID, stealerID});
  return Format("{0} {1} {2} {3}\n{4} {5}\n{6}{7}", lying.x, lying.y, carried.x, carried.y,
                std::ranges::count(whileLying, '\n'), std::ranges::count(whileCarried, '\n'), whileLying, whileCarried);
}

// The crown that the host's monarch loses is the host's to move, and the client sees it where the host has it: lying
// where it fell, then on the back of the stealer that runs off with it. What the host sends a real client is played to
// this game, which has joined as a client.
TEST(CoopPeers, SeeAKnockedOffCrownLieWhereItFellAndGoWithItsThief) {
  GameDriver::Options asHost = Scenario::InTestHome();
  asHost.home = Scenario::home() + "-host";
  std::istringstream host(InAnotherLaunch(&LoseTheCrownToAStealerAsHost, asHost));
  Vector2 lying, carried;
  size_t whileLying = 0, whileCarried = 0;
  host >> lying.x >> lying.y >> carried.x >> carried.y >> whileLying >> whileCarried;
  ASSERT_TRUE(host) << "the host did not play it out";

  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  Replay(*router, host, whileLying);
  game.Run(0.5f);
  const std::vector<Ref<Crown>> crowns = Scenes::FindComponents<Crown>();
  ASSERT_EQ(crowns.size(), 1u) << "the client has no crown to show";
  const Ref<Crown> crown = crowns.front();
  EXPECT_TRUE(crown->activeInHierarchy());
  EXPECT_TRUE(crown->crownRend->enabled());
  EXPECT_NEAR(crown->x(), lying.x, 0.1f);
  EXPECT_NEAR(crown->y(), lying.y, 0.15f);
  EXPECT_EQ(game.managers()->dominion->droppedP1Crown, crown) << "the client's realm does not know it as dropped";
  game.Show("client-crown-lying");

  Replay(*router, host, whileCarried);
  game.Run(0.5f);
  EXPECT_TRUE(crown->droppable->pickedUp());
  // Where the host last said it was: a carried crown moves on by a little less than a send's worth in between.
  EXPECT_NEAR(crown->x(), carried.x, 0.3f) << "the crown stayed behind its thief";
  EXPECT_NEAR(crown->y(), carried.y, 0.15f);
  const std::vector<Ref<CrownStealer>> stealers = Scenes::FindComponents<CrownStealer>();
  ASSERT_EQ(stealers.size(), 1u);
  EXPECT_NEAR(crown->x(), stealers.front()->x(), 0.5f);
  game.Show("client-crown-carried");
}

// A client that joins while a lost crown lies about is given it in its catch-up, where it lies.
TEST(CoopHost, GivesAJoiningClientTheCrownThatLiesAbout) {
  HostedGame game;
  game.monarch()->LoseCrown({1.5f, 3.f}, false, false);
  const Ref<Crown> crown = game.managers()->dominion->droppedP1Crown;
  ASSERT_TRUE(crown);
  game.Teleport(game.monarch()->x() - 5.f);  // out of its reach
  game.Run(4.f);
  const int crownID = NetworkPostbox::GetNetID(crown->object());
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));

  std::vector<PoolItemStatus> told;
  for (const Transport::Notice& notice : client.received) {
    if (notice.kind != Kind::Message || notice.messageId != ToBits(WORLD_POOL_CATCHUP)) continue;
    for (const PoolItemStatus& item : Deserialize<PoolStatusMessage>(notice.body).items) {
      if (item.dynSyncID == crownID) told.push_back(item);
    }
  }
  ASSERT_EQ(told.size(), 1u) << "the client was not told of the crown";
  EXPECT_TRUE(told[0].itemActive);
  EXPECT_NEAR(told[0].posX, crown->x(), 0.1f);
  EXPECT_NEAR(told[0].posY, crown->y(), 0.1f);
}

// When the client's own monarch loses the crown, the host sends the crown before it points the client's view at it, so
// that the client's camera has the crown to follow.
TEST(CoopHost, PointsTheClientsViewAtTheCrownItsMonarchLost) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<Player> two = game.managers()->dominion->playerTwo;
  ASSERT_TRUE(two);
  const size_t before = client.received.size();
  two->LoseCrown({-1.5f, 3.f}, false, false);
  const Ref<Crown> crown = game.managers()->dominion->droppedP2Crown;
  ASSERT_TRUE(crown);
  const int crownID = NetworkPostbox::GetNetID(crown->object());
  client.Idle(0.3f);

  std::optional<size_t> spawned, pointed;
  for (size_t index = before; index < client.received.size(); ++index) {
    const Transport::Notice& notice = client.received[index];
    if (notice.kind != Kind::Message) continue;
    if (notice.messageId == ToBits(WORLD_POOL_SPAWN) && Deserialize<PoolSpawnMessage>(notice.body).dynSyncID == crownID)
      spawned = spawned.value_or(index);
    if (notice.messageId == ToBits(STATIC_ROOT_RPC) &&
        Deserialize<StaticRPCMessage>(notice.body).rpcCode == StaticCalls::CameraTargetOverride.code &&
        ByteBuffer::ReadInt() == crownID)
      pointed = pointed.value_or(index);
  }
  ASSERT_TRUE(spawned) << "the client was not sent the crown";
  ASSERT_TRUE(pointed) << "the client's view was not pointed at it";
  EXPECT_LT(*spawned, *pointed);
}

constexpr size_t CrownAssignmentCall = 1;  // after the held-by-foe call

// The host's crown flies on the client as it does on the host: the host's word that it is real again, as a knock or a
// thief sends it flying, does not open it to the client's monarch before it lands. The host enters a dropped crown for
// monarch 0 or 1: a word that names another is dropped, and enters it nowhere.
TEST(CoopClient, KeepsTheHostsFlyingCrownShutAndEntersItOnlyForAMonarchThatItHas) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<SceneObject> object = ReceiveSpawn(*router, "Prefabs/Monarch/Crown", 4504, game.monarch()->x() + 4.f);
  ASSERT_TRUE(object);
  const Ref<Crown> crown = object->GetComponent<Crown>();
  crown->setY(4.f);
  game.Run(0.1f);

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(false, false);
  ReceiveCall(*router, 4504, crown->droppable->GetOverwriteIndeces().at(DroppableCollectCall));
  game.Frame();
  ASSERT_FALSE(crown->droppable->IsFake());
  ASSERT_GT(crown->y(), 2.f);
  EXPECT_FALSE(crown->collider->enabled()) << "the client's crown can be touched in the air";

  const Ref<Dominion> realm = game.managers()->dominion;
  const LogCapture log;
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(2);
  ReceiveCall(*router, 4504, crown->GetOverwriteIndeces().at(CrownAssignmentCall));
  game.Frame();
  EXPECT_NE(realm->droppedP1Crown, crown);
  EXPECT_NE(realm->droppedP2Crown, crown) << "a crown for a third monarch went to the second";
  EXPECT_TRUE(log.Contains("Failed to call remote method"));

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(1);
  ReceiveCall(*router, 4504, crown->GetOverwriteIndeces().at(CrownAssignmentCall));
  game.Frame();
  EXPECT_EQ(realm->droppedP2Crown, crown);
  EXPECT_EQ(crown->owningPlayer, realm->playerTwo);
}

constexpr size_t MonarchDamageNoticeCall = 5;  // after stamina, eating, sparkles, coin count and crowned

struct HitNotice {
  const char* name;
  int coins;
  bool withPassenger;
  DamageSource source;
  int damage;
  int16_t told;
};

class TheHostTellsOfAHit : public testing::TestWithParam<HitNotice> {};

// The client takes a hit's coins off its copy of the monarch's purse, and its own monarch's purse is the one that
// counts. The host tells it of what the hit costs the purse: nothing when it costs the passenger or the crown, which
// leave the coins where they are, and at most what the word can carry.
TEST_P(TheHostTellsOfAHit, AsTheCoinsThatItCosts) {
  const HitNotice& hit = GetParam();
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<Player> monarch = game.monarch();
  game.SetCoins(hit.coins);
  if (hit.withPassenger)
    monarch->PickUpPassenger(game.Spawn("Prefabs/Characters/HermitHorse", monarch->x())->GetComponent<Hermit>(), false);
  client.Idle(0.2f);
  const size_t before = client.received.size();

  monarch->damageable->ReceiveDamage(hit.damage, nullptr, hit.source);
  client.Idle(0.3f);
  const auto told = CallsTo(client, NetworkPostbox::GetNetID(monarch->object()),
                            monarch->GetOverwriteIndeces().at(MonarchDamageNoticeCall), before,
                            [] { return ByteBuffer::Read<int16_t>(); });
  EXPECT_THAT(told, testing::ElementsAre(hit.told));
}

INSTANTIATE_TEST_SUITE_P(CoopHost, TheHostTellsOfAHit,
                         testing::Values(HitNotice{"Coins", 5, false, DamageSource::Troll, 2, 2},
                                         HitNotice{"Passenger", 5, true, DamageSource::Troll, 2, 0},
                                         HitNotice{"Stealer", 5, false, DamageSource::Stealer, 2, 0},
                                         HitNotice{"Crown", 0, false, DamageSource::Troll, 1, 0},
                                         HitNotice{"MoreThanTheWordCarries", 5, false, DamageSource::Troll, 100000,
                                                   INT16_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

// Wildlife

// An animal's fall reaches the client with the bool that the damageable wrote for it, which the client's deer and
// critter read after the code.
TEST(CoopHost, SendsAFallenAnimalsDeathWithItsBool) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  float x = game.monarch()->x();
  for (const char* prefab : {"Prefabs/Wildlife/Deer", "Prefabs/Wildlife/Critter"}) {
    SCOPED_TRACE(prefab);
    const Ref<SceneObject> animal = game.Spawn(prefab, x += 12.f);
    ASSERT_TRUE(animal && animal->GetComponent<IAnimReceiver>());
    ASSERT_TRUE(NetworkPostbox::RegisterObject(animal, CRPCType::Dynamic));  // as its pool spawn does
    client.Idle(0.3f);

    const size_t before = client.received.size();
    animal->GetComponent<Damageable>()->ReceiveDamage(10, nullptr, DamageSource::Arrow);
    ASSERT_TRUE(animal->GetComponent<Damageable>()->isDead);
    client.Idle(0.3f);
    const int animationCall = animal->GetComponent<AnimationSync>()->GetOverwriteIndeces().at(0);
    const auto told = CallsTo(client, NetworkPostbox::GetNetID(animal), animationCall, before, [] {
      const int code = ByteBuffer::ReadInt();
      return std::pair(code, ByteBuffer::PollDataAvailableLength());
    });
    EXPECT_THAT(told, testing::Contains(std::pair(Damageable::APDie, 1)));
    if (animal->GetComponent<Deer>()) {  // every other call of a deer carries its bool too
      EXPECT_THAT(told, testing::Each(testing::Field(&std::pair<int, int>::second, 1))) << "a code without its bool";
    }
  }
}

// Weather

// A bolt that the host throws flashes the client's sky as many times as it says; one whose look or flash count the
// bolt's template does not have is dropped whole, and the sky stays dark rather than flashing on and on.
TEST(CoopClient, FlashesForAHostsBoltOnlyWhenItsTemplateCanShowIt) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const std::vector<Ref<ThunderstormFlash>> flashers = Scenes::FindComponents<ThunderstormFlash>();
  ASSERT_FALSE(flashers.empty());
  const Ref<MeshRenderer> sky = flashers.front()->GetComponent<MeshRenderer>();
  struct Case {
    int look, flashes;
    bool shown;
  };
  int netID = 4600;
  // The cloud bolt's template has three looks and three flashes.
  for (const Case& told :
       {Case{2, 3, true}, Case{3, 1, false}, Case{-1, 1, false}, Case{0, 4, false}, Case{0, 1000, false}}) {
    SCOPED_TRACE(Format("look {0}, {1} flashes", told.look, told.flashes));
    const Ref<SceneObject> bolt = ReceiveSpawn(*router, "Prefabs/Weather/CloudLightning", ++netID, game.monarch()->x());
    ASSERT_TRUE(bolt);
    RunFrames(1);
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(1.f, told.look, told.flashes);
    ReceiveCall(*router, netID, bolt->GetComponent<AmbientLightningStrike>()->GetOverwriteIndeces().at(0));
    game.Run(0.1f);
    EXPECT_EQ(sky->enabled(), told.shown);
    game.Run(3.f);
    EXPECT_FALSE(sky->enabled()) << "the sky still flashes";
  }
}

// Portals

/// A portal of that template standing on the client's island, placed content as the host's is.
Ref<Portal> PlacedPortal(Scenario& game, std::string_view kind, float x) {
  const Ref<SceneObject> object = game.Spawn(Format("Prefabs/Enemies/{0}", kind), x);
  EXPECT_TRUE(NetworkPostbox::RegisterObject(object, CRPCType::SemiStatic));
  return object->GetComponent<Portal>();
}

void ReceiveAnimation(EngineNetRouter& router, Ref<SceneObject> object, int code) {
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(code);
  ReceiveCall(router, NetworkPostbox::GetHeaderFromObject(object)->netID,
              object->GetComponent<AnimationSync>()->GetOverwriteIndeces().at(0), true);
}

bool Shows(const Portal& portal, std::string_view state) {
  return portal.GetComponent<Animator>()->GetCurrentStateInfo().IsName(state);
}

// The host's moments of a warrior peasant's fall come to the client's warrior as triggers that stand until its animator
// takes them: unlike a peasant's, "Ground" and "Get Up" clear none of the others, and only "Bump" clears "Get Up".
TEST(CoopClient, SetsAWarriorPeasantsMomentsWithoutClearingTheOthers) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<SceneObject> object =
      ReceiveSpawn(*router, "Prefabs/Characters/WarriorPeasant", 4507, game.monarch()->x() + 4.f);
  ASSERT_TRUE(object);
  game.Run(0.2f);
  const Ref<WarriorPeasant> warrior = object->GetComponent<WarriorPeasant>();
  const Ref<Animator> animator = object->GetComponent<Animator>();
  const int bump = Animator::StringToHash("Bump");
  const int ground = Animator::StringToHash("Ground");
  const int getUp = Animator::StringToHash("Get Up");
  const auto isSet = [&](int trigger) { return animator->GetFloat(trigger) != 0.f; };

  for (const int code : {bump, ground, getUp}) warrior->SetAnimation(code);
  EXPECT_TRUE(isSet(bump));
  EXPECT_TRUE(isSet(ground));
  EXPECT_TRUE(isSet(getUp));
  warrior->SetAnimation(bump);
  EXPECT_FALSE(isSet(getUp)) << "a new fall clears the last rise";
  EXPECT_TRUE(isSet(ground));
}

// The client's cliff gate falls at the host's word and stands again at the host's word once its rock is back.
TEST(CoopClient, SeesACliffGateFallAndRiseAgain) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Portal> gate = PlacedPortal(game, "PortalCliff", game.monarch()->x() + 12.f);
  game.Run(0.2f);
  ASSERT_FALSE(gate->enabled());
  const int gateID = NetworkPostbox::GetHeaderFromObject(gate->object())->netID;

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(0);
  ReceiveCall(*router, gateID, gate->GetComponent<Damageable>()->GetOverwriteIndeces().at(HitPointsCall), true);
  ReceiveAnimation(*router, gate->object(), Animator::StringToHash("Destroy"));
  game.Run(2.f);
  EXPECT_TRUE(Shows(*gate, "Ruin")) << "it did not fall";
  ReceiveAnimation(*router, gate->object(), Animator::StringToHash("AttackOpen"));  // as a gate that strikes opens
  game.Run(0.2f);
  EXPECT_TRUE(Shows(*gate, "OpeningToStrike") || Shows(*gate, "Open")) << "it did not rise";
}

// A client that joins while a portal lies fallen sees its ruin, not an open gate, until the host takes it away.
TEST(CoopClient, CatchesUpWithAFallenPortalsRuin) {
  Scenario game;
  JoinFakeHost();
  struct Case {
    Portal::State state;
    std::string_view shown;
  };
  float x = game.monarch()->x() + 12.f;
  for (const Case& told : {Case{Portal::State::Crumbled, "Crumble"}, Case{Portal::State::Rebuilding, "Crumble"},
                           Case{Portal::State::Open, "Opening"}}) {
    const Ref<Portal> portal = PlacedPortal(game, "Portal", x += 6.f);
    RunFrames(1);
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(told.state);
    const Bytes data(ByteBuffer::Written().begin(), ByteBuffer::Written().end());
    portal->ApplyCatchupData(data);
    RunFrames(2);
    EXPECT_TRUE(Shows(*portal, told.shown)) << told.shown;
  }
}

// A second word from the host that a portal fell, under another id, leaves the client's one rift as it is: the fallen
// portal does not leave a second rift, nor take a second id.
TEST(CoopClient, LeavesOneRiftForAPortalThatTheHostFellsTwice) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Portal> portal = PlacedPortal(game, "Portal", game.monarch()->x() + 14.f);
  game.Run(0.2f);
  const int portalID = NetworkPostbox::GetHeaderFromObject(portal->object())->netID;
  const int crumbleCall = portal->GetOverwriteIndeces().at(0);
  for (const int riftID : {5101, 5102}) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(riftID);
    ReceiveCall(*router, portalID, crumbleCall, true);
    game.Run(0.2f);
  }
  EXPECT_EQ(portal->state, Portal::State::Crumbled);
  EXPECT_TRUE(NetworkPostbox::GetObjectFromID(5101, CRPCType::SemiStatic));
  EXPECT_FALSE(NetworkPostbox::GetObjectFromID(5102, CRPCType::SemiStatic)) << "a second rift came";
}

// A rift the host places at a teleporter the client does not have, or under an id that something holds already, is not
// placed, and the teleporter may still open one.
TEST(CoopClient, PlacesNoRiftAtAnUnknownTeleporterNorUnderATakenId) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<SceneObject> object =
      game.Spawn("Prefabs/Buildings and Interactive/Teleporter", game.monarch()->x() + 10.f);
  ASSERT_TRUE(NetworkPostbox::RegisterObject(object, CRPCType::SemiStatic));
  const Ref<PayableTeleporter> entrance = object->GetComponent<PayableTeleporter>();
  const int entranceID = NetworkPostbox::GetNetID(object, CRPCType::SemiStatic);
  game.Run(0.2f);

  const std::array<std::tuple<int, int, const char*>, 2> wrongs{{
      {entranceID + 777, 5301, "no teleporter has that id"},
      {entranceID, entranceID, "that id is taken"},
  }};
  for (const auto& [teleporterID, riftID, refusal] : wrongs) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(entrance->position(), teleporterID, riftID);
    const Bytes arguments(ByteBuffer::Written().begin(), ByteBuffer::Written().end());
    Bytes body = Serialize(IntMessage{StaticCalls::PlaceRift.code});
    const auto length = ByteManipulation::StructureToBytes(static_cast<uint16_t>(arguments.size()));
    body.insert(body.end(), length.begin(), length.end());
    body.insert(body.end(), arguments.begin(), arguments.end());
    LogCapture log;
    router->Receive(
        {.kind = Kind::Message, .connection = FakeHost, .messageId = ToBits(STATIC_ROOT_RPC), .body = body});
    game.Run(0.2f);
    EXPECT_TRUE(log.Contains(refusal)) << refusal;
    EXPECT_TRUE(Scenes::FindComponents<TeleporterRift>().empty()) << refusal;
    EXPECT_FALSE(entrance->gotRift) << refusal;
    EXPECT_EQ(NetworkPostbox::GetObjectFromID(entranceID, CRPCType::SemiStatic), object) << refusal;
  }
}

// The host's damageable tells of the portal's death by the code that other things die by; the portal falls on the
// client only at the host's word that it crumbled, which brings the id of its rift, and not at that code.
TEST(CoopClient, FellsAPortalOnlyAtTheHostsWordThatItCrumbled) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Portal> portal = PlacedPortal(game, "Portal", game.monarch()->x() + 14.f);
  game.Run(0.2f);
  const bool wasStanding = !Shows(*portal, "Crumble") && !Shows(*portal, "Ruin");
  ASSERT_TRUE(wasStanding);
  ReceiveAnimation(*router, portal->object(), Damageable::APDie);
  game.Run(0.5f);
  EXPECT_FALSE(Shows(*portal, "Crumble") || Shows(*portal, "Ruin")) << "it fell without its rift";
  EXPECT_NE(portal->state, Portal::State::Crumbled);
}

// Soldiers

// An archer of the player's own realm, standing when the player joins a host, is let go with his watch: he is no
// longer counted among the realm's archers, which the host now counts.
TEST(CoopClient, LetsGoOfTheArchersOfItsOwnRealmOnJoining) {
  Scenario game;
  const Ref<Archer> archer = game.Spawn("Prefabs/Characters/Archer", game.monarch()->x() + 4.f)->GetComponent<Archer>();
  game.Run(0.2f);
  ASSERT_TRUE(archer->enabled());
  const Stats& stats = *game.managers()->stats;
  const int archers = stats.GetInt(Stat::Archers);
  ASSERT_TRUE(JoinFakeHost()->IsClient());
  RunFrames(2);
  ASSERT_FALSE(archer->enabled());
  EXPECT_EQ(game.managers()->stats->GetInt(Stat::Archers), archers - 1);
}

constexpr size_t GuardStateCall = 0;

// The host's word that an archer became a soldier or left his post is one bool: a word of none, or with more after it,
// is dropped whole, and the archer keeps his look.
TEST(CoopClient, TakesAnArchersGuardStateOnlyFromAWordOfItsLength) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Archer> archer = game.Spawn("Prefabs/Characters/Archer", game.monarch()->x() + 4.f)->GetComponent<Archer>();
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(archer->object(), CRPCType::Dynamic);
  ASSERT_TRUE(header);
  game.Run(0.2f);
  ASSERT_FALSE(archer->isWearingBannerColor());

  for (const Bytes& arguments : {Bytes{}, Bytes{1, 0}, Bytes{1, 1, 1, 1}}) {
    SCOPED_TRACE(arguments.size());
    const LogCapture log;
    ReceiveCallWith(*router, header->netID, archer->GetOverwriteIndeces().at(GuardStateCall), arguments);
    game.Run(0.2f);
    EXPECT_TRUE(log.Contains("Received incorrect data signature"));
    EXPECT_FALSE(archer->isWearingBannerColor());
  }
  ReceiveCallWith(*router, header->netID, archer->GetOverwriteIndeces().at(GuardStateCall), Bytes{1});
  game.Run(0.2f);
  EXPECT_TRUE(archer->isWearingBannerColor());
}

// The client's ninja plays the host's throwing clip, and the star comes from the host: the clip throws none of the
// client's own, which would fly and strike there alone.
TEST(CoopClient, ThrowsNoStarOfItsOwnWhenTheHostsNinjaThrows) {
  Scenario game;
  CaughtUpClient();
  const Ref<Ninja> ninja = game.Spawn("Prefabs/Characters/Ninja", game.monarch()->x() + 4.f)->GetComponent<Ninja>();
  game.Run(0.2f);
  const auto stars = [] {
    return std::ranges::count_if(Scenes::FindComponents<Arrow>(),
                                 [](const Ref<Arrow>& star) { return star->activeInHierarchy(); });
  };
  const auto before = stars();
  ASSERT_TRUE(Content::CallMethod(ninja->object(), "ThrowStar"));  // as the clip does
  game.Run(0.2f);
  EXPECT_EQ(stars(), before);
}

// A knight's tower that the client has linked to its shield stand is told of that stand again in the host's catch-up:
// the stand's calls stay on the tower's table, entered once.
TEST(CoopClient, KeepsAKnightsStandOnItsTowersCallsWhenTheCatchUpNamesItAgain) {
  Scenario game;
  CaughtUpClient();
  const Ref<SceneObject> tower =
      game.Spawn("Prefabs/Buildings and Interactive/TowerKnight", game.OpenGround(game.monarch()->x() + 8.f, 1));
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(tower, CRPCType::SemiStatic);
  ASSERT_TRUE(header);
  game.Run(0.2f);
  const Ref<TowerKnight> post = tower->GetComponentInChildren<TowerKnight>();
  ASSERT_TRUE(post && post->shieldShopInst);
  ASSERT_EQ(post->shieldShopInst->parentHeaderRef, header);

  const LogCapture log;
  ByteBuffer::PrepWriteBuffer();
  post->GetSerializationData();
  const Bytes data(ByteBuffer::Written().begin(), ByteBuffer::Written().end());
  post->ApplyCatchupData(data);
  game.Run(0.2f);
  EXPECT_FALSE(log.Contains("re-register")) << "the stand was entered twice";
  EXPECT_EQ(post->shieldShopInst->parentHeaderRef, header);
}

// Walls

// The host's word that a wall fell names the id of its wreck. An id that is already taken, or none, is dropped whole:
// the client's wall stands, and the object that holds that id keeps it, until a word with a free id fells it.
TEST(CoopClient, FellsAWallOnlyWithAFreeIdForItsWreck) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const float x = game.OpenGround(game.managers()->dominion->campfirePosition + 8.f, 1);
  const auto placed = [&](float at) {
    const Ref<SceneObject> wall = game.Spawn("Prefabs/Buildings and Interactive/Wall1", at);
    wall->GetComponent<WorkableBuilding>()->ApplyData(WorkableBuildingData{100.f});
    EXPECT_TRUE(NetworkPostbox::RegisterObject(wall, CRPCType::SemiStatic));
    return wall->GetComponent<Wall>();
  };
  const Ref<Wall> wall = placed(x);
  const Ref<Wall> other = placed(x + 3.f);
  game.Run(0.2f);
  const int wallID = NetworkPostbox::GetNetID(wall->object(), CRPCType::SemiStatic);
  const int otherID = NetworkPostbox::GetNetID(other->object(), CRPCType::SemiStatic);
  const int fellCall = wall->GetOverwriteIndeces().at(0);
  const auto fell = [&](int wreckID) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(wreckID);
    ReceiveCall(*router, wallID, fellCall, true);
    game.Run(0.2f);
  };

  for (const int taken : {-1, otherID}) {
    const LogCapture log;
    fell(taken);
    ASSERT_TRUE(wall) << "wreck id " << taken;
    EXPECT_TRUE(log.Contains("is not free")) << "wreck id " << taken;
    EXPECT_EQ(NetworkPostbox::GetObjectFromID(otherID, CRPCType::SemiStatic), other->object());
  }
  fell(5201);
  EXPECT_FALSE(wall) << "a free id fells it";
  const Ref<SceneObject> wreck = NetworkPostbox::GetObjectFromID(5201, CRPCType::SemiStatic);
  ASSERT_TRUE(wreck);
  EXPECT_NEAR(wreck->position().x, x, 0.1f);
}

// A wall that the host fells tells the client its last hit points, and nothing when it goes: back to full, its word
// would come for a copy that is going too, or already gone.
TEST(CoopHost, TellsTheClientNoHitPointsOfAWallThatGoes) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const float x = game.OpenGround(game.managers()->dominion->campfirePosition + 8.f, 1);
  const Ref<SceneObject> wall = game.Spawn("Prefabs/Buildings and Interactive/Wall1", x);
  wall->GetComponent<WorkableBuilding>()->ApplyData(WorkableBuildingData{100.f});
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(wall, CRPCType::SemiStatic);
  ASSERT_TRUE(header);
  client.Idle(0.3f);
  const Ref<Damageable> damageable = wall->GetComponent<Damageable>();
  ASSERT_TRUE(damageable->syncHP);
  const int hitPointsCall = damageable->GetOverwriteIndeces().at(HitPointsCall);
  const int netID = header->netID;

  const size_t before = client.received.size();
  damageable->ReceiveDamage(damageable->hitPoints() + 1, nullptr, DamageSource::Troll);
  client.Idle(1.f);
  ASSERT_FALSE(wall) << "the wall still stands";
  const auto told = CallsTo(client, netID, hitPointsCall, before, [] { return ByteBuffer::ReadInt(); });
  EXPECT_THAT(told, testing::ElementsAre(-1));
}

// Siege

// A client whose workshop stood before the host's catapult came takes that catapult for the workshop's own when the
// host tells it the workshop has one: the client's workshop then sells no second catapult.
TEST(CoopClient, TakesTheHostsCatapultForItsWorkshopsOwn) {
  Scenario game;
  JoinFakeHost();
  const float x = game.OpenGround(game.managers()->dominion->campfirePosition + 6.f, 1);
  const Ref<PayableWorkshop> workshop =
      game.Spawn("Prefabs/Buildings and Interactive/Workshop", x)->GetComponent<PayableWorkshop>();
  RunFrames(2);
  ASSERT_EQ(workshop->side, Side::Right);
  ASSERT_FALSE(workshop->catapult());
  const Ref<Catapult> catapult =
      game.Spawn("Prefabs/Buildings and Interactive/Catapult", x + 1.2f)->GetComponent<Catapult>();
  ASSERT_EQ(NetworkPostbox::GetObjectFromID(Catapult::FixedNetId(Side::Right), CRPCType::Dynamic), catapult->object());

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(true);
  const Bytes data(ByteBuffer::Written().begin(), ByteBuffer::Written().end());
  workshop->ApplyCatchupData(data);
  EXPECT_EQ(workshop->catapult(), catapult);
  EXPECT_EQ(catapult->owningWorkshop, workshop);
  EXPECT_FALSE(workshop->CanPay(game.monarch()));
}

constexpr size_t OilCountCall = 0;
constexpr size_t ArmAngleCall = 1;

// The host's word of a catapult's arm is one float, and of its oil one byte: a word cut short, or with more after it,
// is dropped whole, and the arm and the barrels stay as they were.
TEST(CoopClient, TakesACatapultsArmAndOilOnlyFromWordsOfTheirLength) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const float x = game.OpenGround(game.managers()->dominion->campfirePosition + 6.f, 1);
  const Ref<Catapult> catapult = game.Spawn("Prefabs/Buildings and Interactive/Catapult", x)->GetComponent<Catapult>();
  const int netID = Catapult::FixedNetId(catapult->side);
  ASSERT_EQ(NetworkPostbox::GetObjectFromID(netID, CRPCType::Dynamic), catapult->object());
  game.Run(0.2f);
  const float angle = catapult->arm->localRotation();
  ASSERT_EQ(catapult->queuedOilBarrels, 0);
  const auto told = [&](size_t call, const Bytes& arguments) {
    ReceiveCallWith(*router, netID, catapult->GetOverwriteIndeces().at(call), arguments);
    game.Run(0.1f);
  };
  const auto raised = ByteManipulation::StructureToBytes(30.f);
  const Bytes arm(raised.begin(), raised.end());
  const auto join = [](Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
  };

  for (const Bytes& arguments : {Bytes{}, Bytes(arm.begin(), arm.end() - 1), join(arm, {0}), join(arm, arm)}) {
    SCOPED_TRACE(Format("{0} bytes of arm", arguments.size()));
    const LogCapture log;
    told(ArmAngleCall, arguments);
    EXPECT_TRUE(log.Contains("Catapult:RecvArmRotate"));
    EXPECT_FLOAT_EQ(catapult->arm->localRotation(), angle);
  }
  for (const Bytes& arguments : {Bytes{}, Bytes{2, 0}}) {
    SCOPED_TRACE(Format("{0} bytes of oil", arguments.size()));
    const LogCapture log;
    told(OilCountCall, arguments);
    EXPECT_TRUE(log.Contains("Catapult:RecvOilNum"));
    EXPECT_EQ(catapult->queuedOilBarrels, 0);
  }
  told(ArmAngleCall, arm);
  EXPECT_FLOAT_EQ(catapult->arm->localRotation(), 30.f);
  told(OilCountCall, Bytes{2});
  EXPECT_EQ(catapult->queuedOilBarrels, 2);
}

constexpr size_t SoftSimStopCall = 1;  // after the launch

// A catapult's boulder that comes to lie still tells the client where it stopped, so that the client's copy, which
// its own physics flies, does not roll on past it.
TEST(CoopHost, TellsTheClientWhereAStuckBoulderLies) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const float x = game.monarch()->x() + 6.f;
  const Ref<SceneObject> catapult = game.Spawn("Prefabs/Buildings and Interactive/Catapult", x - 30.f);
  const Ref<Boulder> boulder =
      Pool::Spawn(Content::Load<SceneObject>("Prefabs/Objects/CatapultBoulder"), {x, Util::GroundY + 3.f, 0.f})
          ->GetComponent<Boulder>();
  const int netID = NetworkPostbox::GetNetID(boulder->object());
  ASSERT_NE(netID, -1) << "its pool did not make it known to both peers";
  boulder->StuckProbability = 1.f;
  const size_t before = client.received.size();
  boulder->Launch({4.f, 2.f}, catapult);
  ASSERT_TRUE(RunUntil([&] { return boulder->isStuck(); }, 20.f));
  client.Idle(0.3f);

  const int stopCall = boulder->GetComponent<NetworkSoftSimulator>()->GetOverwriteIndeces().at(SoftSimStopCall);
  const auto told = CallsTo(client, netID, stopCall, before, [] {
    PackedPosition at;
    at.ReadFromDatastream();
    return at;
  });
  ASSERT_EQ(told.size(), 1u) << "the client heard nothing of the boulder's stop";
  EXPECT_NEAR(told[0].x, boulder->x(), 0.05f);
}

// The ship

constexpr size_t PieceStolenCall = 3;  // after the payable's own two and the boat's readiness

// The host's word that a troll stole a plank names the plank by its place among the wharf's: a place outside them is
// dropped whole, and the planks that lie loose stay where they are.
TEST(CoopClient, TakesAStolenPlankOnlyOfAPlaceAmongTheWharfs) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Wharf> wharf =
      game.Spawn("Prefabs/Buildings and Interactive/Wharf", game.OpenGround(game.monarch()->x() + 10.f, 1))
          ->GetComponent<Wharf>();
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(wharf->object(), CRPCType::SemiStatic);
  ASSERT_TRUE(header);
  game.Run(0.2f);
  const int planks = int(wharf->allParts().size());
  ASSERT_GT(planks, 2);
  wharf->CatchupBoat(planks - 2, 2);  // two lie loose
  const auto stolen = [&](int index) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(index, -1);
    ReceiveCall(*router, header->netID, wharf->GetOverwriteIndeces().at(PieceStolenCall), true);
    game.Run(0.1f);
  };

  for (const int index : {-1, planks, INT_MAX}) {
    const LogCapture log;
    stolen(index);
    EXPECT_TRUE(log.Contains("names nothing")) << index;
    EXPECT_EQ(wharf->numStackedParts(), 2) << index;
    EXPECT_EQ(wharf->numAvailableParts(), planks - 2) << index;
  }
  stolen(planks - 2);
  EXPECT_EQ(wharf->numStackedParts(), 1);
  EXPECT_EQ(wharf->numAvailableParts(), planks - 1);
}

// Ids

/// Hands the router the host's word that the object under `netID` is known to it as `newID`.
void ReceiveNewId(EngineNetRouter& router, int netID, int newID) {
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(newID);
  ReceiveCall(router, netID, NetworkPostbox::RECLAIMATION_FUNCTION_INDEX);
}

// The host gives a client's object a new id only among the counted ones: the fixed ids of the monarchs and steeds, and
// those below them, stay with their own objects.
TEST(CoopClient, TakesANewIdForItsObjectOnlyAmongTheCountedOnes) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<SceneObject> coin = game.Spawn("Prefabs/Objects/Coin", game.monarch()->x() + 2.f);
  const int own = NetworkPostbox::GetNetID(coin);
  const Ref<SceneObject> playerOne = game.managers()->dominion->playerOne->object();
  for (const int fixed : {NetworkPostbox::Player1ID, 5}) {
    const LogCapture log;
    ReceiveNewId(*router, own, fixed);
    EXPECT_TRUE(log.Contains("Dropped message")) << fixed;
    EXPECT_EQ(NetworkPostbox::GetNetID(coin), own) << fixed;
  }
  EXPECT_EQ(NetworkPostbox::GetObjectFromID(NetworkPostbox::Player1ID, CRPCType::Dynamic), playerOne);

  const int counted = NetworkPostbox::FirstCountedID + 4321;
  ReceiveNewId(*router, own, counted);
  EXPECT_EQ(NetworkPostbox::GetNetID(coin), counted) << "a counted id is taken";
}

// Only the host gives out ids: a client that tells the host a new id for one of its objects is not heard.
TEST(CoopHost, TakesNoNewIdForAnObjectFromItsClient) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<SceneObject> coin = game.Spawn("Prefabs/Objects/Coin", game.monarch()->x() + 2.f);
  const int own = NetworkPostbox::GetNetID(coin);
  const LogCapture log;
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(own + 4321);
  client.Send(WORLD_DYNAMIC_CRPC, Serialize(CRPCMessage{own, NetworkPostbox::RECLAIMATION_FUNCTION_INDEX}));
  client.Idle(0.3f);
  EXPECT_TRUE(log.Contains("Dropped message"));
  EXPECT_EQ(NetworkPostbox::GetNetID(coin), own);
}

// Technology

/// The game as the host of a client that takes in what it is sent: its quarry is opened, then its mine. Gives the
/// number of the host's technology calls that the client was sent from then on, and those calls, as `AboutObjects`
/// writes them.
std::string OpenTheQuarryAndTheMineAsHost(GameDriver& game) {
  EngineNetRouter::port = 0;
  if (!NetworkBigBoss::engineNetRouter()->StartHostingCore()) return "";
  RawPeer client(game);
  if (!client.Join(static_cast<uint16_t>(NetworkBigBoss::engineNetRouter()->hostingPort()))) return "";
  client.Idle(0.3f);
  const size_t from = client.received.size();
  const Ref<Dominion> realm = game.managers()->dominion;
  if (realm->StoneBuildingUnlocked() || realm->IronBuildingUnlocked()) return "";
  for (const char* opened : {"Quarry", "Mine"}) {
    game.Spawn(Format("Prefabs/Buildings and Interactive/{0}", opened), game.monarch()->x() + 8.f);
    client.Idle(0.3f);
  }
  if (!realm->IronBuildingUnlocked()) return "";

  std::string sent;
  int count = 0;
  for (size_t index = from; index < client.received.size(); ++index) {
    const Transport::Notice& notice = client.received[index];
    if (notice.kind != Kind::Message || notice.messageId != ToBits(STATIC_ROOT_RPC) ||
        Deserialize<StaticRPCMessage>(notice.body).rpcCode != StaticCalls::TechState.code)
      continue;
    ++count;
    sent += std::to_string(notice.messageId) + ' ';
    for (const uint8_t byte : notice.body) {
      sent += "0123456789abcdef"[byte >> 4];
      sent += "0123456789abcdef"[byte & 15];
    }
    sent += '\n';
  }
  return Format("{0}\n{1}", count, sent);
}

// The client builds in stone and in iron once the host has opened its quarry and its mine: what the host sends a real
// client is played to this game, which has joined as a client.
TEST(CoopPeers, BuildInStoneAndIronOnceTheHostOpensItsQuarryAndMine) {
  GameDriver::Options asHost = Scenario::InTestHome();
  asHost.home = Scenario::home() + "-host";
  std::istringstream host(InAnotherLaunch(&OpenTheQuarryAndTheMineAsHost, asHost));
  size_t count = 0;
  host >> count;
  ASSERT_TRUE(host) << "the host did not open them";
  ASSERT_GE(count, 2u) << "the host sent no unlock";

  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Dominion> realm = game.managers()->dominion;
  ASSERT_FALSE(realm->StoneBuildingUnlocked());
  ASSERT_FALSE(realm->IronBuildingUnlocked());
  Replay(*router, host, count);
  game.Run(0.2f);
  EXPECT_TRUE(realm->StoneBuildingUnlocked());
  EXPECT_TRUE(realm->IronBuildingUnlocked());
}

// Trees

// A fall whose side is missing or comes with more bytes than it has is dropped whole: the tree stands, marked.
TEST(CoopClient, FellsNoTreeForAFallOfTheWrongLength) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<WorkableTree> tree =
      game.Spawn("Prefabs/Environment/Tree", game.monarch()->x() + 6.f)->GetComponent<WorkableTree>();
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(tree->object(), CRPCType::Dynamic);
  ASSERT_TRUE(header);
  tree->MarkForChopping(false);

  for (const Bytes& arguments : {Bytes{}, Bytes{1, 0}}) {
    SCOPED_TRACE(arguments.size());
    const LogCapture log(LogCapture::ExpectFaults);
    ReceiveCallWith(*router, header->netID, tree->GetOverwriteIndeces().at(0), arguments);
    game.Run(0.2f);
    EXPECT_TRUE(log.Contains(arguments.empty() ? "beyond safe limits" : "Incorrect data signature"));
    EXPECT_TRUE(tree->JobAvailable()) << "the tree fell";
  }
}

// Carried shields

// The host's word on an archer's shield with more or fewer bytes than its bool shows him no shield.
TEST(CoopClient, ShowsNoShieldForAShieldCallOfTheWrongLength) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<NpcShieldUser> arm =
      game.Spawn("Prefabs/Characters/Archer_frostreach", game.monarch()->x() + 6.f)->GetComponent<NpcShieldUser>();
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(arm->object(), CRPCType::Dynamic);
  ASSERT_TRUE(header);
  game.Run(0.2f);
  ASSERT_FALSE(arm->HasShield());

  for (const Bytes& arguments : {Bytes{}, Bytes{1, 1}}) {
    SCOPED_TRACE(arguments.size());
    const LogCapture log(LogCapture::ExpectFaults);
    ReceiveCallWith(*router, header->netID, arm->GetOverwriteIndeces().at(0), arguments);
    game.Run(0.2f);
    EXPECT_TRUE(log.Contains(arguments.empty() ? "beyond safe limits" : "Incorrect data signature"));
    EXPECT_FALSE(arm->HasShield());
  }
}

// Berserkers

constexpr size_t ControllerRequestCall = 1;  // after the camera's

// The host's word that a monarch drives a berserker names a monarch there is; one of any other id is dropped whole.
TEST(CoopClient, HandsABerserkerToNoMonarchThatIsNot) {
  Scenario game;
  const Ref<EngineNetRouter> router = CaughtUpClient();
  const Ref<Berserker> berserker =
      game.Spawn("Prefabs/Characters/Berserker", game.monarch()->x() + 6.f)->GetComponent<Berserker>();
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(berserker->object(), CRPCType::Dynamic);
  ASSERT_TRUE(header);
  const int call = berserker->GetOverwriteIndeces().at(ControllerRequestCall);

  for (const int id : {2, -1, 99, 0}) {
    SCOPED_TRACE(id);
    const LogCapture log(id == 0 ? LogCapture::FailOnFaults : LogCapture::ExpectFaults);
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(id);
    ReceiveCall(*router, header->netID, call);
    game.Run(0.2f);
    EXPECT_EQ(log.Contains("There is no player"), id != 0);
    EXPECT_TRUE(berserker->object()->activeInHierarchy());
  }
}

}  // namespace
