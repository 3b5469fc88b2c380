/*
 * Checks that a lock indicator shows the icon for the tech that its upgrade requires, and no
 * sprite when it has no upgrade or nothing is lacking. It looks at the upgrade at intervals, so a
 * change shows late.
 */
#include "economy/lock_indicator.h"

#include "economy/payable_upgrade.h"
#include "engine/render/sprite_renderer.h"
#include "support/testing.h"

namespace {

TEST(LockIndicator, ShowsWhatTheUpgradeLacksAndFollowsItAtTheNextRefresh) {
  const Ref<PayableUpgrade> upgrade =
      Spawn("components: {PayableUpgrade: {requiresStoneTech: true}}")->GetComponent<PayableUpgrade>();
  upgrade->nextPrefab = Spawn("name: Next");
  const Ref<LockIndicator> indicator = Instantiate(Content::Load<LockIndicator>("Prefabs/UI/LockIndicator"));
  const Ref<SpriteRenderer> icon = indicator->GetComponent<SpriteRenderer>();
  RunSeconds(0.5f);
  EXPECT_FALSE(icon->sprite) << "nothing until it knows its upgrade";

  indicator->owningPayable = upgrade;
  RunFrames(2);
  EXPECT_EQ(icon->sprite, indicator->stoneRequiredIcon);

  upgrade->requiresStoneTech = false;
  upgrade->requiresIronTech = true;
  RunSeconds(1.f);
  EXPECT_EQ(icon->sprite, indicator->stoneRequiredIcon) << "it lingers before it looks again";
  // By the end of this wait 2.6 seconds have passed since the change; after 1 second the old icon
  // was still there.
  RunSeconds(1.6f);
  EXPECT_EQ(icon->sprite, indicator->ironRequiredIcon);

  upgrade->requiresIronTech = false;
  RunSeconds(2.1f);
  EXPECT_FALSE(icon->sprite) << "an upgrade that is not locked has no picture";
}

}  // namespace
