/*
 * Drives two ruler abilities through use, cooldown and recovery, and watches what the torch shows
 * meanwhile. The first part gives a ruler a torch that reports its recovery through an animation
 * event, and the second gives a ruler items of power that take the torch's place. The state under
 * test moves with animation clips and game time, so the tests run seconds between their checks,
 * and the lengths of those runs are tied to the cooldowns.
 */
#include "common/units/animation_x.h"
#include "engine/animation/animator.h"
#include "engine/render/light.h"
#include "powers/abilities/item_based_ruler_ability.h"
#include "powers/abilities/kageru_ruler_ability.h"
#include "powers/items/item_of_power.h"
#include "presentation/light/fire.h"
#include "support/testing.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"

namespace {

// Builds a ruler with a cooldown of two seconds, which dims the torch to a quarter while it lasts.
// The caller chooses the torch's components, so a test can leave out the broadcaster and with it
// the report of the recovery.
Ref<KageruRulerAbility> SpawnRulerWithTorch(std::string_view torchComponents, std::string_view indicator = "DimLight") {
  const std::string yaml = R"(
components:
  Animator: {controller: Animators/Rulers/Kageru}
  KageruRulerAbility: {cooldown: 2, torchObject: ./Torch, cooldownLightIntensity: 0.25, _cooldownIndicatorType: )" +
                           std::string(indicator) + R"(}
children:
  - name: Torch
    components: {)" + std::string(torchComponents) +
                           R"(}
    children: [{name: Fire, extends: Prefabs/Effects/FireNoSmoke}]
)";
  return Spawn(yaml)->GetComponent<KageruRulerAbility>();
}

// The checks fall at 0.2, 1.2, 2.2 and 3.4 seconds after the activation. At 2.2 the two seconds
// are over but the torch is still recovering, so the power is not ready; at 3.4 it is.
TEST(RulerAbility, IsReadyAgainOnlyWhenTheTorchHasRecoveredFromTheCooldown) {
  const Ref<KageruRulerAbility> ability =
      SpawnRulerWithTorch("Animator: {controller: Animators/Powers/ItemTorch}, AnimationEventBroadcaster: {}");
  const Ref<Fire> fire = ability->object()->FindChild("Torch/Fire")->GetComponent<Fire>();
  const Ref<Animator> torch = ability->object()->FindChild("Torch")->GetComponent<Animator>();
  RunFrames();
  ASSERT_TRUE(ability->IsReady());

  ability->Activate();
  EXPECT_FALSE(ability->IsReady());
  RunSeconds(0.2f);
  EXPECT_TRUE(ability->GetComponent<Animator>()->GetCurrentStateInfo().IsName("Special"));
  RunSeconds(1.f);  // the clip's event has dimmed the torch
  EXPECT_NEAR(fire->intensityMultiplier, 0.25f, 0.01f);

  RunSeconds(1.f);  // the cooldown is over, and the torch recovers
  EXPECT_TRUE(torch->GetCurrentStateInfo().IsName("Recover"));
  EXPECT_FALSE(ability->IsReady());
  RunSeconds(1.2f);
  EXPECT_TRUE(ability->IsReady());
  EXPECT_NEAR(fire->intensityMultiplier, 1.f, 0.01f);
}

// This torch has no AnimationEventBroadcaster, so no event can tell of its recovery. The cooldown
// alone then decides: not ready at 1.9 seconds, ready at 2.1.
TEST(RulerAbility, ATorchThatCannotReportItsRecoveryDoesNotBlockThePowerForGood) {
  const Ref<KageruRulerAbility> ability = SpawnRulerWithTorch("Animator: {controller: Animators/Powers/ItemTorch}");
  RunFrames();
  ability->Activate();
  RunSeconds(1.9f);
  EXPECT_FALSE(ability->IsReady());
  RunSeconds(0.2f);
  EXPECT_TRUE(ability->IsReady());
}

// A recovery that comes while the torch is still turning to the cooldown colour turns it back from that colour.
TEST(RulerAbility, TheTorchLightTurnsToTheCooldownColourAndBackFromIt) {
  const Ref<KageruRulerAbility> ability = SpawnRulerWithTorch(
      "Animator: {controller: Animators/Powers/ItemTorch}, AnimationEventBroadcaster: {}", "ChangesLightColor");
  const Ref<Light> light = ability->object()->FindChild("Torch/Fire")->GetComponent<Fire>()->light();
  ASSERT_TRUE(light);
  RunFrames();
  const Color original = light->color;
  // The indicator is started by itself, without the power, so no cooldown ends in the middle of
  // the blend.
  ability->StartAbilityOnCooldownIndicator();
  RunSeconds(0.5f);
  // Half a second is half of the blend. Green is compared because magenta has none of it, so about
  // half of the original's green is left.
  EXPECT_NEAR(light->color.g, Color::Lerp(original, Color::magenta, 0.5f).g, 0.05f);

  // Stands for the event that the torch's recovery clip would send.
  ability->object()->FindChild("Torch")->GetComponent<AnimationEventBroadcaster>()->BroadcastAnimationEvent();
  RunFrames();
  EXPECT_NEAR(light->color.g, 0.f, 0.05f);  // from magenta, not from where the first blend had got to
  // Slightly longer than the blend of one second, so the colour has arrived and can be compared
  // exactly.
  RunSeconds(1.1f);
  EXPECT_EQ(light->color, original);
}

}  // namespace

namespace {

// The biome's assets are defined, loaded and initialised before the ruler is spawned, as the items
// it is given come from that list. The holder starts inactive, so a test can see an item switch it
// on.
Ref<ItemBasedRulerAbility> SpawnItemRuler() {
  const Ref<BiomeHolder> holder = Spawn("components: {BiomeHolder: {}}")->GetComponent<BiomeHolder>();
  Content::Define("Tests/ItemAssets",
                  "{type: BiomeSpecificAssets, itemsOfPower: [Prefabs/Items/ThorItem, Prefabs/Items/HeimdalItem]}");
  holder->curBiomeAssets = Content::Load<BiomeSpecificAssets>("Tests/ItemAssets");
  holder->curBiomeAssets->InitializeAssets();
  return Spawn(R"(
components:
  Animator: {controller: Animators/Rulers/Rider}
  ItemBasedRulerAbility: {_itemOfPowerHolder: ./Holder, torchObject: ./Torch}
children: [{name: Holder, active: false}, {name: Torch}]
)")
      ->GetComponent<ItemBasedRulerAbility>();
}

TEST(ItemBasedRulerAbility, HoldsTheBiomesItemInPlaceOfTheTorchAndTakesItsCooldown) {
  const Ref<ItemBasedRulerAbility> ability = SpawnItemRuler();
  const Ref<SceneObject> holder = ability->object()->FindChild("Holder");
  const Ref<SceneObject> torch = ability->object()->FindChild("Torch");
  RunFrames();

  ability->SetItem(ItemType::ThorItem);
  const Ref<ItemOfPower> hammer = ability->CurrentItem();
  ASSERT_TRUE(hammer);
  EXPECT_EQ(ability->CurrentItemType(), ItemType::ThorItem);
  EXPECT_TRUE(hammer->object()->IsChildOf(holder));
  EXPECT_TRUE(holder->activeSelf());
  EXPECT_FALSE(torch->activeSelf());
  EXPECT_TRUE(hammer->TorchObject->activeSelf());
  // The ability has no cooldown of its own in the setup; it takes over the one of the item it
  // holds.
  EXPECT_FLOAT_EQ(ability->cooldown, hammer->ItemCooldown());
  EXPECT_TRUE(ability->IsReady());

  ability->SetItem(ItemType::HeimdalItem);
  RunFrames();
  // The reference turns false once the replaced item is destroyed, which is why frames are run
  // first.
  EXPECT_FALSE(hammer);
  EXPECT_EQ(ability->CurrentItem()->itemType, ItemType::HeimdalItem);

  // Giving the item up undoes the exchange: the holder goes dark, the ruler's torch returns and
  // the cooldown falls to zero.
  ability->SetItem(ItemType::None);
  RunFrames();
  EXPECT_FALSE(ability->CurrentItem());
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_TRUE(torch->activeSelf());
  EXPECT_FLOAT_EQ(ability->cooldown, 0.f);
}

TEST(ItemBasedRulerAbility, FiresTheItemFromTheClipAndShowsItsCooldownOnTheItemsTorch) {
  const Ref<ItemBasedRulerAbility> ability = SpawnItemRuler();
  RunFrames();
  ability->SetItem(ItemType::ThorItem);
  const Ref<ItemOfPower> hammer = ability->CurrentItem();
  RunFrames(2);
  ability->setEnabled(false);  // as when authority changes: the held item keeps its torch and its cooldown
  ability->setEnabled(true);

  ability->Activate();
  // The item is used by the clip and not by Activate itself, so the test waits for the item to
  // refuse another use.
  ASSERT_TRUE(RunUntil([&] { return !hammer->CanActivate(); }, 2.f));  // the clip's event used it
  EXPECT_FALSE(hammer->CanActivate());
  EXPECT_TRUE(ability->IsReady());  // until the strikes are over
  RunSeconds(3.f);
  EXPECT_FALSE(ability->IsReady());
  // A full cooldown counted from here is long enough, as the item was used more than three seconds
  // ago.
  RunSeconds(hammer->ItemCooldown());
  EXPECT_TRUE(ability->IsReady());
  EXPECT_TRUE(hammer->CanActivate());
}

// The hammer's cooldown ends with the hammer: the horn that replaces it keeps its torch lit.
TEST(ItemBasedRulerAbility, AnItemGivenUpWhileItCoolsDownLeavesTheNextTorchAlone) {
  const Ref<ItemBasedRulerAbility> ability = SpawnItemRuler();
  RunFrames();
  ability->SetItem(ItemType::ThorItem);
  // Read while the hammer is still held, because the wait at the end needs it after the hammer is
  // gone.
  const float hammerCooldown = ability->CurrentItem()->ItemCooldown();
  RunFrames(2);
  ability->Activate();
  ASSERT_TRUE(RunUntil([&] { return !ability->IsReady(); }, 5.f));  // the strikes are over

  ability->SetItem(ItemType::HeimdalItem);
  const Ref<Animator> torch = ability->CurrentItem()->TorchObject->GetComponent<Animator>();
  ASSERT_TRUE(torch);
  EXPECT_TRUE(ability->IsReady());
  // The watch lasts a second longer than the hammer's whole cooldown, so an end of it that still
  // reached the new torch would be seen. RunUntil answers false when the time runs out first.
  EXPECT_FALSE(RunUntil([&] { return torch->GetCurrentStateInfo().IsName("Recover"); }, hammerCooldown + 1.f));
}

}  // namespace
