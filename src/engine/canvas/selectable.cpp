#include "engine/canvas/selectable.h"

#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/sprite.h"

ENUM_NAMES(Selectable::State, Normal, Highlighted, Pressed, Disabled);

REFLECT(Navigation) {
  FIELD(selectOnUp);
  FIELD(selectOnDown);
  FIELD(selectOnLeft);
  FIELD(selectOnRight);
  FIELD(automatic);
}

REFLECT(Selectable::Colors) {
  FIELD(normal);
  FIELD(highlighted);
  FIELD(pressed);
  FIELD(disabled);
}

REFLECT(Selectable::SpriteState) {
  FIELD(highlighted);
  FIELD(pressed);
  FIELD(disabled);
}

REFLECT(Selectable, CanvasEventHandler) {
  FIELD(interactable);
  FIELD(navigation);
  FIELD(targetGraphic);
  FIELD(colors);
  FIELD(spriteState);
  FIELD(selectionMarker);
  FIELD(animated);
}

namespace {

constexpr float FlashSeconds = 0.1f;
/// How much being off to the side counts against a control: little between rows, which are taken in turn.
constexpr float SidewaysPenalty = 3.f;
constexpr float SidewaysPenaltyBetweenRows = 0.25f;

std::vector<Ref<Selectable>> enabledControls;

Vector2 VectorOf(MoveDirection direction) {
  constexpr Vector2 vectors[] = {{-1.f, 0.f}, {0.f, 1.f}, {1.f, 0.f}, {0.f, -1.f}, {0.f, 0.f}};
  return vectors[ToBits(direction)];
}

/// The box a control takes in its layout, without its own scale: a selected control that grows while it is
/// highlighted still stands in its own row, and the row after it is still the next one.
Rect PlaceInLayout(const SceneObject& control) {
  CanvasSpace space = CanvasSpace::Of(control);
  const Vector3 scale = control.localScale();
  if (scale.x != 0.f) space.xAxis /= scale.x;
  if (scale.y != 0.f) space.yAxis /= scale.y;
  return space.ScreenRect();
}

}  // namespace

Ref<Selectable> Navigation::LinkTo(MoveDirection direction) const {
  return std::array{selectOnLeft, selectOnUp, selectOnRight, selectOnDown, Ref<Selectable>()}[ToBits(direction)];
}

void Selectable::OnEnable() { enabledControls.push_back(this); }

void Selectable::OnDisable() {
  std::erase(enabledControls, this);
  _isPressed = false;
  _shownState.reset();
}

bool Selectable::IsInteractable() const {
  return interactable && std::ranges::all_of(GetComponentsInParent<CanvasGroup>(true),
                                             [](const Ref<CanvasGroup>& group) { return group->interactable; });
}

bool Selectable::isSelected() const {
  const Ref<EventSystem> events = EventSystem::current();
  return events && events->currentSelected() == object();
}

void Selectable::Select() {
  if (const Ref<EventSystem> events = EventSystem::current()) events->SetSelected(object());
}

void Selectable::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  _isPressed = true;
  Select();
}

void Selectable::Flash() { _flashEnd = Time::realTime() + FlashSeconds; }

void Selectable::OnMove(MoveDirection direction) {
  if (const Ref<Selectable> next = FindSelectable(direction)) next->Select();
}

Ref<CanvasGroup> Selectable::navigationScope() const {
  for (const Ref<CanvasGroup>& group : GetComponentsInParent<CanvasGroup>()) {
    if (group->confinesNavigation) return group;
  }
  return nullptr;
}

Ref<Selectable> Selectable::FindSelectable(MoveDirection direction) const {
  const Ref<Selectable> link = navigation.LinkTo(direction);
  if (link && link->isUsable()) return link;
  if (!navigation.automatic) return nullptr;

  Layout::ArrangeAll();
  const Vector2 heading = VectorOf(direction);
  const Ref<Selectable> nearest = FindNearest(heading, false);
  return nearest || heading.y == 0.f ? nearest : FindNearest(heading, true);
}

/// When wrapping, the search comes round from the far end of the column.
Ref<Selectable> Selectable::FindNearest(Vector2 direction, bool wrapping) const {
  const Rect from = PlaceInLayout(*object());
  const Ref<CanvasGroup> scope = navigationScope();
  const int along = direction.x != 0.f ? 0 : 1;
  const int across = 1 - along;

  Ref<Selectable> best;
  float bestScore = Mathf::Infinity;
  for (const Ref<Selectable>& other : enabledControls) {
    if (other == this || !other->navigation.automatic || !other->isUsable() || other->navigationScope() != scope)
      continue;
    const Rect to = PlaceInLayout(*other->object());
    const Vector2 offset = to.center() - from.center();
    const Vector2 gap = glm::abs(offset) - (from.size() + to.size()) / 2.f;
    const float ahead = glm::dot(offset, direction);
    if (gap[along] < -1.f || (ahead > 0.f) == wrapping) continue;

    // Among controls that are all in line, the one most in line wins.
    const float sideways = std::max(gap[across], 0.f) + std::abs(offset[across]) / 100.f;
    const float score = ahead + (wrapping || along == 0 ? SidewaysPenalty : SidewaysPenaltyBetweenRows) * sideways;
    if (score < bestScore) {
      bestScore = score;
      best = other;
    }
  }
  return best;
}

Selectable::State Selectable::state() const {
  // Only its own flag greys it out: a whole panel that is locked while it fades keeps its look.
  if (!interactable) return State::Disabled;
  if (_isPressed || Time::realTime() < _flashEnd) return State::Pressed;
  return isSelected() ? State::Highlighted : State::Normal;
}

void Selectable::OnLateUpdate() {
  const State now = state();
  if (std::exchange(_shownState, now) != now) Show(now);
}

void Selectable::Show(State state) {
  const size_t index = ToBits(state);
  if (!targetGraphic && GetComponent<Graphic>()) targetGraphic = GetComponents<Graphic>().back();
  if (targetGraphic)
    targetGraphic->tint = std::array{colors.normal, colors.highlighted, colors.pressed, colors.disabled}[index];
  if (const Ref<Image> image = GetComponent<Image>()) {
    image->overrideSprite =
        std::array{Ref<Sprite>(), spriteState.highlighted, spriteState.pressed, spriteState.disabled}[index];
  }
  if (selectionMarker) selectionMarker->SetActive(state == State::Highlighted || state == State::Pressed);
  if (const Ref<Animator> animator = animated ? GetComponent<Animator>() : nullptr) {
    animator->ResetAllTriggers();
    animator->SetTrigger(EnumName(state));
  }
}
