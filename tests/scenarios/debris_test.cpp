#include "presentation/scenery/debris.h"
#include "buildings/construction/workable_building.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "support/scenario.h"
#include "units/damage_source.h"
#include "units/damageable.h"
#include "world/world.h"

namespace {

// Whether the piece has fallen from its place in the whole.
bool HasFallen(const Debris& piece) { return piece.localPosition().y < piece.originalPosition.y - 0.1f; }

// Whether the piece has left its place in the whole: fallen, or thrown aside and still on its way up or lying on
// another piece.
bool HasLeftItsPlace(const Debris& piece) {
  return HasFallen(piece) || std::abs(piece.localPosition().x - piece.originalPosition.x) > 0.1f;
}

// A broken thicket falls apart: its pieces come to rest on the ground and fade before the thicket goes back to its
// pool.
TEST(Debris, ABrokenThicketsPiecesLieOnTheGroundAndFadeWithIt) {
  Scenario game;
  const Ref<SceneObject> thicket = game.Spawn("Prefabs/Buildings and Interactive/Barrier", game.monarch()->x() + 2.f);
  game.Run(1.f);
  thicket->GetComponent<Damageable>()->ReceiveDamage(100, nullptr, DamageSource::Troll);
  game.Run(1.1f);
  game.Show("debris-thicket");
  const std::vector<Ref<Debris>> pieces = thicket->GetComponentsInChildren<Debris>();
  ASSERT_EQ(pieces.size(), 3u) << "they lie there";
  for (const Ref<Debris>& piece : pieces) {
    EXPECT_NEAR(piece->GetComponent<Collider>()->bounds().yMin(), World::GroundLevelHeight, 0.05f)
        << piece->name() << " rests on the ground";
  }
  // A piece that comes down on its end stands about as high as it hung, so what shows that the upper two came down
  // is that they left their places and rest on the ground like the lowest.
  EXPECT_GE(std::ranges::count_if(pieces, [](const Ref<Debris>& piece) { return HasLeftItsPlace(*piece); }), 2)
      << "the two upper pieces have come down";
  game.Run(1.f);
  EXPECT_FALSE(thicket->activeInHierarchy()) << "and are gone with the thicket";

  const Ref<SceneObject> next = game.Spawn("Prefabs/Buildings and Interactive/Barrier", game.monarch()->x() + 2.f);
  game.Run(1.f);
  EXPECT_TRUE(next->GetComponent<SpriteRenderer>()->enabled()) << "the next thicket from the pool shows whole";
}

// A wall loses its top first as it is hurt, so that no piece is left hanging over a gap.
TEST(Debris, AHurtWallCrumblesFromTheTopDown) {
  Scenario game;
  WorkableBuilding::AllAutoBuild = true;
  const Ref<SceneObject> wall = game.Spawn("Prefabs/Buildings and Interactive/Wall3", game.monarch()->x() + 2.f);
  game.Run(1.f);
  WorkableBuilding::AllAutoBuild = false;
  const Ref<Damageable> health = wall->GetComponent<Damageable>();
  health->ReceiveDamage(health->hitPoints() / 2, nullptr, DamageSource::Troll);
  game.Run(1.5f);
  game.Show("debris-wall-half");

  std::vector<Ref<Debris>> pieces;
  for (const Ref<Debris>& piece : Scenes::FindComponents<Debris>()) {
    // A fallen piece may roll most of a unit; the camp's own pieces stand higher up.
    const bool ofThisWall = std::abs(piece->x() - wall->x()) < 1.2f && piece->y() < 2.f;
    if (ofThisWall && piece->name().starts_with("Piece")) pieces.push_back(piece);
  }
  ASSERT_EQ(pieces.size(), 8u);
  // How high each piece sits in the whole wall.
  float lowestFallen = INFINITY, highestStanding = -INFINITY;
  for (const Ref<Debris>& piece : pieces) {
    const float height = piece->GetComponent<Collider>()->offset().y;
    // A piece that has crumbled may still stand where it was, when its push was slight.
    if (HasLeftItsPlace(*piece) || !piece->GetComponent<Rigidbody>()->isKinematic()) {
      lowestFallen = std::min(lowestFallen, height);
    } else {
      highestStanding = std::max(highestStanding, height);
    }
  }
  EXPECT_LT(highestStanding, lowestFallen) << "what stands is below all that has fallen";
  EXPECT_TRUE(std::isfinite(lowestFallen) && std::isfinite(highestStanding)) << "half of it has fallen";
}

}  // namespace
