/*
 * Walks the objects of the enabled canvases from back to front, both to draw them and to find the
 * one under a point. VisitShown passes space, alpha, blocking and clip down by value, so what an
 * object changes reaches its descendants but not its siblings. Because drawing and Raycast share
 * the walk and its order, the last match is the topmost. Layout is arranged before each walk, so
 * both work on current rectangles.
 */
#include "engine/canvas/canvas.h"

#include "engine/canvas/canvas_event_handler.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/layout.h"
#include "engine/render/draw.h"
#include "engine/render/render_loop.h"
#include "engine/render/window.h"

REFLECT(Canvas, Component) { FIELD(sortingOrder); }

REFLECT(CanvasScaler, Component) {
  FIELD(referenceResolution);
  FIELD(wholeSteps);
}

REFLECT(RectMask, Component) {}

namespace {

/// What an object inherits from those above it.
struct Context {
  CanvasSpace space;
  float alpha = 1.f;
  bool blocksRaycasts = true;
  std::optional<Rect> clip;
};

using Visitor = FunctionRef<void(const SceneObject&, const Context&)>;

std::vector<Ref<Canvas>> enabledCanvases;

Rect Intersection(const Rect& a, const Rect& b) {
  const Vector2 min = glm::max(a.min(), b.min());
  // Where the two do not meet, the result is empty instead of inverted: 0 to 2 and 5 to 6 give 5
  // to 5.
  return Rect::MinMax(min, glm::max(min, glm::min(a.max(), b.max())));
}

void VisitShown(const SceneObject& object, Context context, Visitor visit) {
  // A group is applied before the visit and so affects its own object; the mask below comes after
  // it and clips only the children.
  if (const Ref<CanvasGroup> group = object.GetComponent<CanvasGroup>()) {
    context.alpha *= group->alpha;
    context.blocksRaycasts &= group->blocksRaycasts;
  }
  visit(object, context);

  if (object.GetComponent<RectMask>()) {
    const Rect own = context.space.ScreenRect();
    context.clip = Intersection(own, context.clip.value_or(own));
  }
  const CanvasSpace space = context.space;
  for (const Ref<SceneObject>& child : object.children()) {
    // A nested canvas is in the list of enabled ones itself, and would be visited twice if the
    // walk went into it.
    if (!child->activeSelf() || child->GetComponent<Canvas>()) continue;
    context.space = space.OfChild(*child);
    VisitShown(*child, context, visit);
  }
}

/// Visits every active object of every canvas, from back to front.
void VisitAll(Visitor visit) {
  Layout::ArrangeAll();
  // Canvases of equal order keep their places in the list, to whose end OnEnable adds.
  std::ranges::stable_sort(enabledCanvases, {}, [](const Ref<Canvas>& canvas) { return canvas->sortingOrder; });
  for (const Ref<Canvas>& canvas : enabledCanvases) VisitShown(*canvas->object(), {canvas->space()}, visit);
}

void DrawCanvases() {
  VisitAll([](const SceneObject& object, const Context& context) {
    if (context.alpha <= 0.f) return;
    for (const Ref<Graphic>& graphic : object.GetComponents<Graphic>()) {
      Color color = graphic->shownColor();
      color.a *= context.alpha;
      if (!graphic->enabled() || color.a <= 0.f) continue;
      Draw::SetClip(context.clip);
      // A rounded origin keeps graphics on whole screen pixels.
      Draw::SetTransform(glm::round(context.space.origin), context.space.xAxis, context.space.yAxis);
      Draw::SetMaterial(graphic->material);
      graphic->Paint(context.space.rect, color);
    }
  });
  // The clip outlasts the walk, and would cut off whatever is drawn next.
  Draw::SetClip(std::nullopt);
}

bool TakesPointer(const SceneObject& object) {
  const auto blocks = [](const Ref<Graphic>& graphic) { return graphic->enabled() && graphic->raycastTarget; };
  return object.GetComponent<CanvasEventHandler>() || std::ranges::any_of(object.GetComponents<Graphic>(), blocks);
}

}  // namespace

void Canvas::OnEnable() {
  enabledCanvases.push_back(this);
  RenderLoop::OnPrepare().Subscribe(Layout::ArrangeAll);
  RenderLoop::OnDrawOverlay().Subscribe(DrawCanvases);
}

void Canvas::OnDisable() { std::erase(enabledCanvases, this); }

float Canvas::scaleFactor() const {
  const Ref<CanvasScaler> scaler = GetComponent<CanvasScaler>();
  return scaler ? scaler->scaleFactor() : 1.f;
}

CanvasSpace Canvas::space() const {
  const Vector2 screen(Screen::width(), Screen::height());
  const float scale = scaleFactor();
  const Vector2 half = screen / scale / 2.f;
  // The origin is the middle of the screen: 1920 by 1080 at a scale of 4 runs from -240, -135 to
  // 240, 135.
  return {Rect::MinMax(-half, half), screen / 2.f, {scale, 0.f}, {0.f, scale}};
}

Ref<SceneObject> Canvas::Raycast(Vector2 point) {
  Ref<SceneObject> topmost;
  VisitAll([&](const SceneObject& object, const Context& context) {
    // Passes over this object alone; its children are still tested. The clip is in screen pixels,
    // the rectangle below in the object's own units.
    if (!context.blocksRaycasts || (context.clip && !context.clip->Contains(point))) return;
    if (context.space.rect.Contains(context.space.ToLocal(point)) && TakesPointer(object)) topmost = &object;
  });
  return topmost;
}

float CanvasScaler::scaleFactor() const {
  const Vector2 fit = Vector2(Screen::width(), Screen::height()) / referenceResolution;
  const float scale = std::min(fit.x, fit.y);
  // 1920 by 1080 fits 426 by 240 about 4.5 times, which becomes 4. Below 1 the fraction stays,
  // since rounding down would give a scale of 0.
  return wholeSteps && scale >= 1.f ? std::floor(scale) : scale;
}
