/*
 * Places a copy of the prefab at this object's x, the prefab's height and the layer's depth.
 */
#include "ui/widgets/key_art.h"

REFLECT(KeyArt, Component) { FIELD(backdropNearPrefab); }

void KeyArt::OnStart() {
  const Ref<SceneObject> layer = Scenes::FindObject("BackdropNearLayer");
  Instantiate(backdropNearPrefab, {x(), backdropNearPrefab->y(), layer->z()}, 0.f, layer);
}
