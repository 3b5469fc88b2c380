/*
 * Checks why a PayableUpgrade is locked, how its remaining cooldown passes through a save or a
 * catch-up buffer, and how it puts its successor in its own place. IsLocked gives one reason, and
 * the other two answers are held against it: paying needs NotLocked, while selecting is also
 * allowed for reasons that the lock is to show to the player. Most cases set a nextPrefab, because
 * an upgrade without one is locked even when nothing else stands in its way.
 */
#include "economy/payable_upgrade.h"

#include "net/byte_buffer.h"
#include "saves/campaign_save_data.h"
#include "support/testing.h"

namespace {

Ref<PayableUpgrade> MakeUpgrade(std::string_view fields) {
  return Spawn(Format("components: {{PayableUpgrade: {{{0}}}}}", fields))->GetComponent<PayableUpgrade>();
}

TEST(PayableUpgrade, TheFirstReasonThatAppliesLocksIt) {
  const Ref<SceneObject> next = Spawn("name: Next");
  struct Case {
    std::string_view fields;
    bool withNext;
    LockedReason reason;
    bool selectable;
  };
  // Rows with two causes settle which goes first: the cooldown comes before stone, stone before
  // iron, and stone also before the lack of a successor. That last row stays selectable although
  // NoUpgrade alone would not be.
  const Case cases[] = {
      {"", true, LockedReason::NotLocked, true},
      {"", false, LockedReason::NoUpgrade, false},
      {"blockPaymentUpgrade: true", true, LockedReason::Invalid, false},
      {"cooldown: 30, requiresStoneTech: true", true, LockedReason::InvalidTime, false},
      {"requiresStoneTech: true", true, LockedReason::StoneTechRequired, true},
      {"requiresIronTech: true", true, LockedReason::IronTechRequired, true},
      {"requiresStoneTech: true, requiresIronTech: true", false, LockedReason::StoneTechRequired, true},
  };
  for (const Case& test : cases) {
    const Ref<PayableUpgrade> upgrade = MakeUpgrade(test.fields);
    if (test.withNext) upgrade->nextPrefab = next;
    EXPECT_EQ(upgrade->IsLocked(), test.reason) << test.fields;
    EXPECT_EQ(upgrade->CanSelect(nullptr), test.selectable) << test.fields;
    EXPECT_EQ(upgrade->CanPay(nullptr), test.reason == LockedReason::NotLocked) << test.fields;
  }
}

TEST(PayableUpgrade, TheCooldownThatIsLeftIsSavedAndRestored) {
  const Ref<PayableUpgrade> upgrade = MakeUpgrade("cooldown: 30");
  upgrade->nextPrefab = Spawn("name: Next");
  RunSeconds(10.f);
  EXPECT_EQ(upgrade->IsLocked(), LockedReason::InvalidTime);
  const SavedRecord saved = upgrade->RetrieveData();
  // Of 30 seconds 10 have passed, so what is saved is the 20 that are left and not a point in
  // time.
  EXPECT_NEAR(saved.As<PayableUpgradeData>().cooldown, 20.f, 0.1f);

  const Ref<PayableUpgrade> loaded = MakeUpgrade("cooldown: 30");
  loaded->nextPrefab = upgrade->nextPrefab;
  // The loaded upgrade woke with 30, and the data must replace that with 20. It is then still
  // locked after 19 seconds and free after 20.5, when a cooldown of 30 would still hold.
  loaded->ApplyData(saved);
  RunSeconds(19.f);
  EXPECT_EQ(loaded->IsLocked(), LockedReason::InvalidTime);
  RunSeconds(1.5f);
  EXPECT_EQ(loaded->IsLocked(), LockedReason::NotLocked);
  EXPECT_EQ(loaded->RetrieveData().As<PayableUpgradeData>().cooldown, 0.f) << "never below 0";
}

// A cooldown that is not a number of seconds, from the island file or from the host's catch-up, is refused by the
// reader, and the upgrade keeps the cooldown that it woke with.
TEST(PayableUpgrade, ACooldownThatIsNoNumberIsRefusedAndTheOwnOneKept) {
  const Ref<SceneObject> next = Spawn("name: Next");
  // Each bad value gets a new upgrade, so that a value wrongly taken over cannot be covered up by
  // the next one.
  const auto woken = [&] {
    const Ref<PayableUpgrade> upgrade = MakeUpgrade("cooldown: 30");
    upgrade->nextPrefab = next;
    return upgrade;
  };
  const auto keepsItsOwn = [](const Ref<PayableUpgrade>& upgrade) {
    EXPECT_EQ(upgrade->IsLocked(), LockedReason::InvalidTime);
    EXPECT_NEAR(upgrade->RetrieveData().As<PayableUpgradeData>().cooldown, 30.f, 0.1f);
  };

  const Ref<PayableUpgrade> loaded = woken();
  // 1e39 is well-formed JSON but beyond the largest float, about 3.4e38. ApplyData lets the error
  // out to its caller, while ApplyCatchupData below logs it and drops the data.
  EXPECT_ANY_THROW(loaded->ApplyData(SavedRecord("PayableUpgradeData", R"({"cooldown": 1e39})")));
  keepsItsOwn(loaded);

  for (const float wrong : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
    const Ref<PayableUpgrade> caughtUp = woken();
    // The write buffer is shared, so it is begun afresh for each value; what is written is then
    // just this one float, copied out before it is applied.
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(wrong);
    const LogCapture log;
    caughtUp->ApplyCatchupData(Bytes(ByteBuffer::Written().begin(), ByteBuffer::Written().end()));
    EXPECT_TRUE(log.Contains("Dropped the catch-up data")) << wrong;
    keepsItsOwn(caughtUp);
  }
}

TEST(PayableUpgrade, AnUpgradeTakesItsPlaceAndTheOldObjectGoes) {
  const Ref<SceneObject> holder = Spawn("name: Layer");
  const Ref<SceneObject> next = Spawn("name: Keep");
  // The depth is the one coordinate that the successor keeps of its own, so it is given a value
  // that the old object does not have.
  next->setZ(2.f);
  const Ref<PayableUpgrade> upgrade = MakeUpgrade("");
  upgrade->object()->SetParent(holder, false);
  upgrade->setLocalPosition(Vector3(7.f, 1.f, 0.f));
  upgrade->setLocalScaleX(-1.f);
  upgrade->nextPrefab = next;

  Ref<SceneObject> made;
  // The subscription belongs to the holder, which is still there when the upgrade's own object has
  // gone.
  upgrade->OnPayableUpgraded.Subscribe(holder, [&](Ref<SceneObject> successor) { made = successor; });
  const Ref<SceneObject> old = upgrade->object();
  upgrade->UpgradeNow();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->parent(), holder);
  EXPECT_EQ(made->localPosition(), Vector3(7.f, 1.f, 2.f)) << "its own depth, the old one's place";
  EXPECT_EQ(made->localScale().x, -1.f);
  // The old object has until the end of a frame to go; the reference then tests false because its
  // object is destroyed.
  RunFrames(1);
  EXPECT_FALSE(old);
}

}  // namespace

namespace {

TEST(PayableUpgrade, WithoutAChainItAsksForTheHermitsThatStillWaitInTheirCabins) {
  // No nextPrefab is set, so the passenger upgrades are the one way on, and the reason depends on
  // where their hermits are.
  const Ref<PayableUpgrade> upgrade = MakeUpgrade(R"(passengerUpgrades: [
      {tag: HermitBallista, prefab: "Prefabs/Buildings and Interactive/TowerBallista"},
      {tag: HermitBaker, prefab: "Prefabs/Buildings and Interactive/TowerBaker"}])");
  // This is the current campaign itself and not a copy, so that IsLocked sees each change of
  // status made here.
  CampaignSaveData& campaign = *CampaignSaveData::current();
  campaign.SetHermitStatus(HermitType::Ballista, HermitPosition::GemLocked);
  campaign.SetHermitStatus(HermitType::Baker, HermitPosition::GemLocked);
  EXPECT_EQ(upgrade->IsLocked(), LockedReason::NeedsPassengerBaker) << "the highest reason that applies";
  EXPECT_TRUE(upgrade->CanSelect(nullptr)) << "so that its lock shows which hermit to fetch";

  // With the baker roaming just the ballista hermit is still locked away, so the reason falls back
  // to the next one that applies.
  campaign.SetHermitStatus(HermitType::Baker, HermitPosition::Roaming);
  EXPECT_EQ(upgrade->IsLocked(), LockedReason::NeedsPassengerBalista);
  campaign.SetHermitStatus(HermitType::Ballista, HermitPosition::Passenger);
  EXPECT_EQ(upgrade->IsLocked(), LockedReason::NoUpgrade) << "free hermits are not pointed at";
  EXPECT_FALSE(upgrade->CanSelect(nullptr));
}

}  // namespace
