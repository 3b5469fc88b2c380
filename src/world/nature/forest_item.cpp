/*
 * Works out the ground that a forest member covers, and ends its life when the forest draws back.
 * The forest reads the rectangle and calls FadeAndRemove on undergrowth at its edge. The
 * destruction that follows reports to the forest again, which may then shrink further.
 */
#include "world/nature/forest_item.h"

#include "engine/render/sprite_renderer.h"
#include "net/network_big_boss.h"
#include "presentation/light/fire.h"
#include "presentation/scenery/parallax_2d.h"
#include "presentation/sprites/base_sprite_fx.h"
#include "world/nature/forest.h"
#include "world/world.h"

REFLECT(ForestItem, Component) {
  FIELD(controlsForestSize);
  FIELD(hostAuthorativeDespawn);
  FIELD(removeDelay);
  FIELD(sizePadding);
}

namespace {

constexpr float HeightWithoutSprite = 2.f;
constexpr float FadeSeconds = 0.4f;
constexpr float DestroyDelay = 1.f;

}  // namespace

void ForestItem::UpdateRect() {
  const Ref<Parallax2D> layer = GetComponentInParent<Parallax2D>();
  // Undoes the layer's scaling: local x 6 at a ratio of 0.5 lies over ground x 12. With a sprite 2
  // wide and a padding of 1, the rectangle then runs from 10 to 14.
  const float groundX = localPosition().x / (layer ? layer->ratio.x : 1.f);
  const Ref<SpriteRenderer> sprite = GetComponent<SpriteRenderer>();
  const Vector2 size = sprite && sprite->sprite ? sprite->bounds().size() : Vector2(0.f, HeightWithoutSprite);
  const float width = size.x + 2.f * sizePadding;
  _rect = {groundX - width / 2.f, 0.f, width, size.y};
}

bool ForestItem::OverlapsForest(const Forest& forest) const {
  const Rect region = forest.GetRegion();
  return _rect.xMin() < region.xMax() && region.xMin() < _rect.xMax();
}

float ForestItem::DistanceFromForestEdge() const {
  if (!_forest) return Mathf::MaxValue;
  const Rect region = _forest->GetRegion();
  return std::min(_rect.xMin() - region.xMin(), region.xMax() - _rect.xMax());
}

void ForestItem::FadeAndRemove() {
  // The authority test comes first, so a call refused by it leaves the flag unset and a later one
  // can still succeed.
  if ((hostAuthorativeDespawn && !NetworkBigBoss::HasWorldAuth()) || std::exchange(_removedByForest, true)) return;
  if (activeInHierarchy()) {
    StartTask(FadeAndDestroy());
  } else {
    Destroy(object());
  }
}

Task ForestItem::FadeAndDestroy() {
  // Half to one and a half times the delay, which is 5 to 15 seconds for a delay of 10.
  co_yield Task::Seconds(removeDelay * Random::Range(0.5f, 1.5f));
  for (const Ref<BaseSpriteFX>& effects : GetComponentsInChildren<BaseSpriteFX>()) effects->FadeOut(FadeSeconds);
  for (const Ref<Fire>& fire : GetComponentsInChildren<Fire>()) fire->StopFire();
  Destroy(object(), DestroyDelay);
  // Listeners hear of it as the fade begins. The object lives on for DestroyDelay, which must stay
  // longer than FadeSeconds for the fade to finish.
  OnDestroyEvent();
}

void ForestItem::OnDestroy() {
  const Ref<World> world = World::Current();
  if (_forest && _forest->activeInHierarchy() && world && world->activeInHierarchy()) _forest->RemoveAndUpdate(this);
}
