/*
 * Plays one launched game through the stone's whole life, from unpaid to gone, so each check
 * builds on the state the steps before it left behind.
 */
#include <optional>

#include "economy/wilds/payable_xbox.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/damageable.h"

namespace {

// The carved stone takes one coin, once: its carving glows, the stone falls away and the game pad floats there,
// bobbing, until the whole is gone a minute later.
TEST(GamepadStone, PaidItCrumblesAndAGamePadFloatsForAMinute) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  // The run lasts over a minute of play, and harm to the monarch must not disturb it.
  game->monarch()->GetComponent<Damageable>()->invulnerable = true;
  const float at = game->OpenGround(game->monarch()->x() - 4.f, -1);
  const Ref<SceneObject> stone = game->Spawn("Prefabs/Buildings and Interactive/GamepadStone", at);
  ASSERT_TRUE(stone);
  game->Run(0.5f);
  const Ref<PayableXbox> payable = stone->GetComponent<PayableXbox>();
  ASSERT_TRUE(payable && payable->controller);
  EXPECT_FALSE(payable->controller->activeSelf());
  const Ref<SceneObject> piece = stone->FindChild("Stone/Piece0");
  ASSERT_TRUE(piece);

  game->SetCoins(5);
  ASSERT_TRUE(game->PayFor(payable));
  // Five coins were in the purse for a price of one, so the refusal cannot come from lack of
  // money.
  EXPECT_FALSE(payable->CanPay(game->monarch())) << "once only";
  game->Run(2.f);
  EXPECT_TRUE(payable->controller->activeSelf()) << "the game pad is out";
  EXPECT_FALSE(piece->GetComponent<Rigidbody>()->isKinematic()) << "and the stone has crumbled";
  ASSERT_TRUE(game->RideTo(at + 2.5f));
  game->Show("gamepad-stone");
  std::vector<float> heights;
  for (int frame = 0; frame < 270; ++frame) {  // a whole swing
    game->Frame();
    heights.push_back(payable->controller->localPosition().y);
  }
  // Three pixels either way make six from lowest to highest: at 0.03125 units a pixel that is
  // 0.1875, give or take 0.02.
  EXPECT_NEAR(std::ranges::max(heights) - std::ranges::min(heights), 6.f * 0.03125f, 0.02f) << "it bobs three pixels";
  game->Run(60.f);
  // The handle tests false once its object is destroyed; with the earlier steps, over 62 seconds
  // have passed since the payment.
  EXPECT_FALSE(stone) << "and all is gone after a minute";
  ROAD_ENDS(road);
}

}  // namespace
