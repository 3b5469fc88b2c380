/*
 * Shows and edits the decay settings, and pages through the report of the latest decay. The
 * settings exist twice, in the shared configuration and in the campaign, and the campaign's
 * override flag decides which copy is shown. Button actions change the data first and then call
 * `UpdateDecayPanel`, which rewrites the labels from it. The report is kept as separate lines, of
 * which `UpdateDecayLog` shows a window that starts at the scroll position.
 */
#include "debug/panels/debug_decay_panel.h"

#include "common/scene/managers.h"
#include "debug/debug_tools.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "flow/game.h"
#include "saves/campaign_save_data.h"
#include "saves/decay_configuration.h"

namespace {

constexpr int ScrollStep = 3;
constexpr int MostQuickDays = 10000;
// The number of texts sets how many lands are shown, and `decayLandReductions` needs an entry for
// each of them.
constexpr std::array LandReductionTexts = {"LAND ONE REDUCTION:\n[{0:0}] DAYS", "LAND TWO REDUCTION:\n[{0:0}] DAYS",
                                           "LAND THREE REDUCTION:\n[{0:0}] DAYS", "LAND FOUR REDUCTION:\n[{0:0}] DAYS",
                                           "LAND FIVE REDUCTION:\n[{0:0}] DAYS"};

CampaignSaveData& Campaign() { return *CampaignSaveData::current(); }

const char* MarkOf(bool on) { return on ? "X" : " "; }

}  // namespace

REFLECT(DebugDecayPanel, Component) {
  FIELD(decayPanel);
  FIELD(decayCampaignOverrides);
  FIELD(decayColumn2);
  FIELD(decayColumns3To7);
  FIELD(decayOverwriteOriginals);
  FIELD(decayEnabled);
  FIELD(decayLossPenalty);
  FIELD(decayLandReductions);
  FIELD(decayLogText);
  BUTTON_ACTION("OnButtonDecay", self.overlay()->ShowPanel(self.decayPanel); self.UpdateDecayPanel());
  BUTTON_ACTION("OnButtonDecayOverrideToggle", Campaign().overrideDecayProps ^= true; self.UpdateDecayPanel());
  BUTTON_ACTION("OnButtonDecayToggle", Campaign().decayProps.enabled ^= true; self.UpdateDecayPanel());
  // Copies the shared settings into the campaign; the action after it copies the other way.
  BUTTON_ACTION("OnButtonDecayResetToOriginal", Campaign().decayProps = DecayConfiguration::Inst()->props;
                self.UpdateDecayPanel());
  BUTTON_ACTION("OnButtonDecayOverwriteOriginal", DecayConfiguration::Inst()->props = Campaign().decayProps;
                self.UpdateDecayPanel());
  BUTTON_ACTION(
      "OnButtonDecayQuick",
      if (Managers::InstExists() && Managers::Inst()->game) Managers::Inst()->game->QuickDecay(self.decayQuickDays));
  BUTTON_ACTION("OnButtonDecayScrollLogUp", self.ScrollLog(-ScrollStep));
  BUTTON_ACTION("OnButtonDecayScrollLogDown", self.ScrollLog(ScrollStep));
  METHOD(OnButtonDecayShowLog);
  METHOD(OnButtonDecayLossPenaltyChange);
  METHOD(OnButtonDecayLoseGameNow);
  METHOD(OnButtonDecayQuickDaysAdjust);
}

// `DebugTools` calls this every half second while the overlay is open, so that changes made
// elsewhere show up too.
void DebugDecayPanel::RefreshIfShown() {
  if (decayPanel->activeInHierarchy()) UpdateDecayPanel();
}

void DebugDecayPanel::UpdateDecayPanel() {
  const bool overridden = Campaign().overrideDecayProps;
  // The override controls give way to the log while that is showing.
  decayCampaignOverrides->SetActive(overridden && !decayLogText->activeSelf());
  decayOverwriteOriginals->SetActive(false);
  LabelOf("OnButtonDecayOverrideToggle").text = Format("OVERRIDE FOR THIS CAMPAIGN [{0}]", MarkOf(overridden));

  const DecayConfiguration::Properties& shown = overridden ? Campaign().decayProps : DecayConfiguration::Inst()->props;
  decayEnabled->text = Format("DECAY ENABLED\n[{0}]", MarkOf(shown.enabled));
  decayLossPenalty->text = Format("LOSS PENALTY:\n[{0:0}] DAYS", shown.lossPenaltyDays);
  for (int land = 0; land < std::ssize(LandReductionTexts); ++land) {
    decayLandReductions[land]->text = Format(LandReductionTexts[land], DecayConfiguration::GetLandReduction(land));
  }
}

void DebugDecayPanel::OnButtonDecayLossPenaltyChange(int amount) {
  // Changes the campaign's copy, so the figure on the panel follows only while the override is on.
  Campaign().decayProps.lossPenaltyDays += static_cast<float>(amount);
  UpdateDecayPanel();
}

void DebugDecayPanel::OnButtonDecayLoseGameNow() {
  if (!IsPlaying()) return;
  Managers::Inst()->game->Lose();
  overlay()->CloseIfOpen();
}

void DebugDecayPanel::OnButtonDecayQuickDaysAdjust(int amount) {
  // Held between 0 and `MostQuickDays`: 9999 plus 5 gives 10000.
  decayQuickDays = Mathf::Clamp(decayQuickDays + amount, 0, MostQuickDays);
  UpdateQuickDecayButton();
}

void DebugDecayPanel::UpdateQuickDecayButton() {
  LabelOf("OnButtonDecayQuick").text = Format("QUICK DECAY {0} DAYS", decayQuickDays);
}

// The report

void DebugDecayPanel::SetDecayLog(const std::string& log) {
  // Starts with one empty line, so that `back()` has something to append to. "a", a line break and
  // "b" become the lines "A" and "B". Even an empty report leaves one line, so "No decay yet!"
  // stands only until the first report.
  decayLog.assign(1, "");
  for (const char character : Utf8::ToUpper(log)) {
    character == '\n' ? void(decayLog.emplace_back()) : decayLog.back().push_back(character);
  }
  UpdateDecayLog();
}

void DebugDecayPanel::OnButtonDecayShowLog() {
  const bool showLog = !decayLogText->activeSelf();
  decayLogText->object()->SetActive(showLog);
  decayColumn2->SetActive(!showLog);
  decayColumns3To7->SetActive(!showLog);
  LabelOf("OnButtonDecayShowLog").text = Format("SHOW LOG [{0}]", MarkOf(showLog));
  UpdateDecayLog();
}

void DebugDecayPanel::ScrollLog(int lines) {
  // With no lines, the last index would be -1 and scrolling down would make the position negative.
  if (decayLog.empty()) return;
  const int lastLine = static_cast<int>(decayLog.size()) - 1;
  // Each direction is limited at the end it moves towards. With 50 lines, 48 plus 3 stops at 49,
  // and 1 minus 3 stops at 0.
  decayLogScroll = lines < 0 ? std::max(decayLogScroll + lines, 0) : std::min(decayLogScroll + lines, lastLine);
  UpdateDecayLog();
}

void DebugDecayPanel::UpdateDecayLog() {
  decayLogText->text = decayLog.empty() ? "No decay yet!" : "";
  const int end = std::min(decayLogScroll + DebugTools::decayLogCropLineCount, static_cast<int>(decayLog.size()));
  for (int line = decayLogScroll; line < end; ++line) decayLogText->text += decayLog[line] + "\n";
}
