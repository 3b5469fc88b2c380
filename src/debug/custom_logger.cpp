/*
 * Appends logged errors to an on-screen label.
 */
#include "debug/custom_logger.h"

#include "engine/canvas/text.h"
#include "engine/core/utf8.h"

REFLECT(CustomLogger, Component) { FIELD(panel); }

namespace {

constexpr size_t LongestText = 10000;

}  // namespace

void CustomLogger::OnCreate() {
  text = GetComponentInChildren<Text>(true);
  // Returns before subscribing, so an inactive panel collects nothing.
  if (!panel->activeSelf()) return object()->SetActive(false);
  Log::OnEntry().Subscribe(this, &CustomLogger::HandleLog);
}

void CustomLogger::HandleLog(const Log::Entry& entry) {
  // Over the limit the whole text is dropped, not just its oldest lines.
  if (Utf8::Length(text->text) > LongestText) text->text.clear();
  if (entry.level == Log::Level::Error) text->text += Format("{0}\n", entry.message);
}
