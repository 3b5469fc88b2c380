#include "engine/canvas/layout.h"

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"

REFLECT(Layout, Component) {}

REFLECT(StackLayout, Layout) {
  FIELD(horizontal);
  FIELD(spacing);
  FIELD(padding);
  FIELD(alignment);
  FIELD(fitToContent);
}

REFLECT(GridLayout, Layout) {
  FIELD(cellSize);
  FIELD(spacing);
  FIELD(columns);
}

REFLECT(LayoutElement, Component) {
  FIELD(ignoreLayout);
  FIELD(preferredHeight);
}

namespace {

std::vector<Ref<Layout>> enabledLayouts;

}  // namespace

void Layout::OnEnable() { enabledLayouts.push_back(this); }

void Layout::OnDisable() { std::erase(enabledLayouts, this); }

void Layout::ArrangeAll() {
  for (const Ref<Layout>& layout : enabledLayouts) layout->Arrange();
}

std::vector<Ref<RectTransform>> Layout::ArrangedChildren() const {
  std::vector<Ref<RectTransform>> arranged;
  for (const Ref<SceneObject>& child : object()->children()) {
    const Ref<RectTransform> rect = child->GetComponent<RectTransform>();
    const Ref<LayoutElement> element = child->GetComponent<LayoutElement>();
    if (rect && child->activeSelf() && !(element && element->ignoreLayout)) arranged.push_back(rect);
  }
  return arranged;
}

float StackLayout::LengthOf(RectTransform& child) const {
  if (const Ref<StackLayout> inner = child.GetComponent<StackLayout>(); inner && inner->fitToContent) inner->Arrange();
  if (horizontal) return child.sizeDelta.x;

  const Ref<LayoutElement> element = child.GetComponent<LayoutElement>();
  if (element && element->preferredHeight >= 0.f) return element->preferredHeight;
  const Ref<Text> text = child.GetComponent<Text>();
  return text && text->fitHeight ? text->preferredSize().y : child.sizeDelta.y;
}

void StackLayout::Arrange() {
  const int axis = horizontal ? 0 : 1;
  const std::vector<Ref<RectTransform>> children = ArrangedChildren();
  float length = 2.f * padding - spacing;
  for (const Ref<RectTransform>& child : children) {
    child->sizeDelta[axis] = LengthOf(*child);
    length += child->sizeDelta[axis] + spacing;
  }
  if (fitToContent) GetComponent<RectTransform>()->sizeDelta[axis] = length;

  const float spare = CanvasSpace::Of(*object()).rect.size()[axis] - length;
  float offset = padding + std::floor(spare * alignment);
  for (const Ref<RectTransform>& child : children) {
    const float size = child->sizeDelta[axis];
    child->anchorMin[axis] = child->anchorMax[axis] = horizontal ? 0.f : 1.f;
    child->anchoredPosition[axis] = (horizontal ? offset : -offset - size) + size * child->pivot[axis];
    offset += size + spacing;
  }
}

void GridLayout::Arrange() {
  const Vector2 pitch = cellSize + spacing;
  const int fitting = Mathf::FloorToInt((CanvasSpace::Of(*object()).rect.width + spacing.x) / pitch.x);
  const int perRow = std::max(columns > 0 ? columns : fitting, 1);
  int index = 0;
  for (const Ref<RectTransform>& child : ArrangedChildren()) {
    const Vector2 corner = Vector2(index % perRow, -(index / perRow)) * pitch - Vector2(0.f, cellSize.y);
    child->anchorMin = child->anchorMax = {0.f, 1.f};
    child->sizeDelta = cellSize;
    child->anchoredPosition = corner + cellSize * child->pivot;
    ++index;
  }
}
