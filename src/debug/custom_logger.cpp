#include "debug/custom_logger.h"

#include "engine/canvas/text.h"

REFLECT(CustomLogger, Component) { FIELD(panel); }

namespace {

constexpr size_t LongestText = 10000;

}  // namespace

void CustomLogger::OnCreate() {
  text = GetComponentInChildren<Text>(true);
  if (!panel->activeSelf()) return object()->SetActive(false);
  Log::OnEntry().Subscribe(this, &CustomLogger::HandleLog);
}

void CustomLogger::HandleLog(const Log::Entry& entry) {
  if (text->text.size() > LongestText) text->text.clear();
  if (entry.level == Log::Level::Error) text->text += Format("{0}\n", entry.message);
}
