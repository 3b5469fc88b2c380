/*
 * Listens to the log and puts each message that contains the filter at the top of two texts, the
 * console and its floating copy.
 */
#include "debug/panels/debug_console.h"

#include "engine/canvas/text.h"
#include "engine/core/utf8.h"

REFLECT(DebugConsole, Component) {
  FIELD(consoleText);
  FIELD(floatingLog);
  FIELD(floatingLogText);
  FIELD(nullRefText);
  METHOD(OnLogFilterStringFinished);
  METHOD_AS("OnButtonToggleFloatingPanel", self.floatingLog->SetActive(!self.floatingLog->activeInHierarchy()));
}

namespace {

constexpr size_t KeptCharacters = 2000;
/// By Log::Level.
constexpr std::array KindNames = {"Log", "Warning", "Error", "Exception"};

}  // namespace

void DebugConsole::OnCreate() {
  nullRefText->object()->SetActive(false);
  consoleText->text.clear();
  Log::OnEntry().Subscribe(this, &DebugConsole::HandleLog);
  // The message contains the filter itself, so it passes the filter and appears in the console, as
  // does the one logged when the filter changes.
  Log::Info("{0} is debug filter", currentFilter);
}

void DebugConsole::HandleLog(const Log::Entry& entry) {
  // Comes before the filter, so these are counted and shown whatever the filter is.
  if (nullRefText && entry.message.find("NullReferenceException") != std::string::npos) {
    nullRefText->text =
        Format("{0}: {1}\n   {2}", ++numNullRefs, entry.message, entry.trace.substr(0, entry.trace.find('\n')));
    nullRefText->object()->SetActive(true);
  }
  if (entry.message.find(currentFilter) == std::string::npos) return;
  // The old text is cut to 2000 characters before the new entry goes in front, which keeps the
  // console from growing without end.
  floatingLogText->text = consoleText->text = Format("{0}: {1}\n{2}", KindNames[ToBits(entry.level)], entry.message,
                                                     Utf8::Left(consoleText->text, KeptCharacters));
}

void DebugConsole::OnLogFilterStringFinished(const std::string& newFilter) {
  currentFilter = newFilter;
  Log::Info("Gots me a filter: {0}", currentFilter);
}
