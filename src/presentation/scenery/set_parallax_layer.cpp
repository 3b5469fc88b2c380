/*
 * Reparents its object to a chosen parallax layer at start, then polls the former parent once a
 * second and destroys the object when that parent is gone.
 */
#include "presentation/scenery/set_parallax_layer.h"

#include "common/scene/managers.h"
#include "presentation/scenery/parallax_2d.h"
#include "world/level/level.h"

REFLECT(SetParallaxLayer, Component) { FIELD(_layer).Named("layer"); }

void SetParallaxLayer::OnStart() {
  originalParent = parent();
  const Ref<Parallax2D> from = GetComponentInParent<Parallax2D>();
  const Ref<SceneObject> target = Managers::Inst()->level()->GetLayer(_layer);
  // From x 30 on a layer of ratio 0.5 the ground x is 60, and a target ratio of 0.8 then gives 48.
  const float groundX = x() / (from ? from->ratio.x : 1.f);
  object()->SetParent(target);
  setLocalPosition({target->GetComponent<Parallax2D>()->ratio.x * groundX, localPosition().y, localPosition().z});
  StartTask(FollowOriginalParent());
}

Task SetParallaxLayer::FollowOriginalParent() {
  if (!originalParent) co_return;  // placed at the top of the scene, it has no parent to outlive
  while (originalParent) co_yield Task::Seconds(1.f);
  Destroy(object());
}
