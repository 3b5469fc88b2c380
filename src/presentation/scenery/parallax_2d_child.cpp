/*
 * Copies the layer of a Parallax2D holder to the renderers below this object at start, trying the
 * parent and then the grandparent, and changes nothing if neither has one.
 */
#include "presentation/scenery/parallax_2d_child.h"

#include "engine/render/renderer.h"
#include "presentation/scenery/parallax_2d.h"

REFLECT(Parallax2DChild, Component) {}

void Parallax2DChild::OnStart() {
  Ref<SceneObject> holder = parent();
  if (holder && !holder->GetComponent<Parallax2D>()) holder = holder->parent();
  if (!holder || !holder->GetComponent<Parallax2D>()) return;
  for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>()) renderer->setLayer(holder->layer());
}
