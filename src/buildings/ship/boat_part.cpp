/*
 * Keeps a plank's sprite hidden until it is built in, and lends its sprite and outline to the
 * loose piece that stands for it. Both SetState and CopyProperties bind the components first, so
 * neither depends on OnCreate having run.
 */
#include "buildings/ship/boat_part.h"

#include "common/units/util.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "units/droppables/droppable.h"

REFLECT(BoatPart, Component) {}

ENUM_NAMES(BoatPart::State, Available, Stacked, Built);

namespace {

// The piece flies into its place in this time, and the plank shows when it has arrived.
constexpr float kPlacingSeconds = 0.5f;

}  // namespace

void BoatPart::Bind() {
  if (_renderer) return;
  _renderer = GetComponent<SpriteRenderer>();
  _collider = GetComponent<PolygonCollider>();
  _centroid = Util::GetCentroid(_collider->points());
}

void BoatPart::SetState(State state) {
  Bind();
  _state = state;
  // Only a stacked plank has a loose piece, so leaving that state drops the reference.
  if (state != State::Stacked) loosePart = nullptr;
  _renderer->setEnabled(false);
  if (state == State::Built) StartTask(ShowWhenThePieceLands());
}

Task BoatPart::ShowWhenThePieceLands() {
  co_yield Task::Seconds(kPlacingSeconds);
  _renderer->setEnabled(true);
}

void BoatPart::CopyProperties(Ref<Droppable> piece, bool dummyPart) {
  Bind();
  if (!dummyPart) loosePart = piece;

  std::vector<Vector2> outline = _collider->points();
  // The outline is moved so that its centroid becomes the origin: with a centroid of (1.5, 0.5),
  // the point (2, 1) becomes (0.5, 0.5). The sprite's offset and the centre of mass below rely on
  // the same origin.
  for (Vector2& point : outline) point -= _centroid;
  const Ref<SceneObject> solid = piece->object()->GetChild(0);
  solid->setLayer(LayerMask::NameToLayer("CollideWithGround"));
  solid->GetComponent<PolygonCollider>()->setPoints(std::move(outline));

  const Ref<SpriteRenderer> sprite = piece->GetComponentInChildren<SpriteRenderer>(true);
  sprite->sprite = _renderer->sprite;
  sprite->setLocalPosition({-_centroid.x, -_centroid.y, 0.f});

  const Ref<Rigidbody> body = piece->GetComponent<Rigidbody>();
  body->setCenterOfMass({0.f, 0.f});
  body->setKinematic(false);
}
