#pragma once

#include "engine/canvas/canvas_event_handler.h"

/// Reports drags over its rectangle along one axis.
class ScrollHandler : public CanvasEventHandler {
 public:
  enum class ScrollType { Horizontal, Vertical };

  ScrollType scrollType = ScrollType::Horizontal;
  using FloatEvent = Event<float>;
  /// Given the screen pixels moved since the last event.
  FloatEvent onDrag;
  Event<> onEndDrag;

  bool takesDrags() const override { return true; }
  void OnBeginDrag(const PointerEvent& pointer) override { OnDrag(pointer); }
  void OnDrag(const PointerEvent& pointer) override;
  void OnEndDrag(const PointerEvent& pointer) override;
};
