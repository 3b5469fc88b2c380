/*
 * Runs the challenge menu as three levels: the list, the details of one challenge and a prompt.
 * Each is a routine that opens a panel level and waits until that level is closed or shouldClose
 * is raised. Choose records a result and raises the flag, which releases the waiting levels
 * together; the list and the details then hand the result to their callers. What the list shows
 * follows from challengeMode and scrollIdx, so changes to either are followed by
 * UpdateChallengeButtons. The details set selectedChallengeData, which the prompt and the check
 * for saving rely on.
 */
#include "ui/challenges/challenge_menu.h"

#include "common/scene/managers.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/core/utf8.h"
#include "engine/input/input.h"
#include "engine/os/calendar.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "services/input/input_action_ids.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "ui/challenges/challenge_menu_button.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"

REFLECT(ChallengeMenu, Component) {
  FIELD(challengeButtons);
  FIELD(mainContentArea);
  FIELD(gridContainer);
  FIELD(scrollerContainer);
  FIELD(backButton);
  FIELD(challengeModeTabs);
  FIELD(challengeModeTabRBLB);
  FIELD(challengeModeTints);
  FIELD(detailContainer);
  FIELD(detailImage);
  FIELD(detailDescription);
  FIELD(rankDetailImages);
  FIELD(bestRankDetailImages);
  FIELD(multiplayerText);
  FIELD(multiplayerImage);
  FIELD(bronzeRankRequirement);
  FIELD(silverRankRequirement);
  FIELD(goldRankRequirement);
  FIELD(cursedRankRequirement);
  FIELD(continueButton);
  FIELD(loadButton);
  FIELD(startButton);
  FIELD(restartButton);
  FIELD(detailBackButton);
  FIELD(promptContainer);
  FIELD(promptText);
  FIELD(promptNo);
  FIELD(promptYes);
  METHOD(StartNewChallenge);
  METHOD(LoadChallenge);
  METHOD(ContinueChallenge);
  METHOD(RestartExistingChallenge);
  METHOD(ConfirmPrompt);
  METHOD(ScrollUp);
  METHOD(ScrollDown);
}

ROUTINE(ChallengeMenu::ShowRoutine);
ROUTINE(ChallengeMenu::ShowDetailsRoutine).Slots("buttonIdx");
ROUTINE(ChallengeMenu::ShowPromptRoutine).Slots("promptTextKey");

namespace {

constexpr int RowLength = 3;
// Eight shown challenges leave the scroller hidden; the ninth brings it up.
constexpr int MostWithoutScrolling = 8;

/// How the daily challenge's countdown reads.
constexpr std::string_view CountdownPicture = "hh':'mm':'ss";

/// Writes a span of seconds by a clock picture: "hh", "mm" and "ss" are its hours, minutes and seconds in two digits
/// each, and what stands between single quotes is written as it is.
std::string FormatClock(int seconds, std::string_view picture) {
  // With the countdown's picture, 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 =
  // 5, written as "01:02:05".
  std::string text;
  for (size_t at = 0; at < picture.size();) {
    if (picture[at] == '\'') {
      // A quote that is not closed runs to the end of the picture; the position then lies past the
      // end and the loop stops.
      const size_t end = std::min(picture.find('\'', at + 1), picture.size());
      text += picture.substr(at + 1, end - at - 1);
      at = end + 1;
      continue;
    }
    const std::string_view field = picture.substr(at, 2);
    // Hours are not wrapped at 24. The -1 marks a pair that is no field, which is copied as it
    // stands, so the seconds passed in must not be negative.
    const int value = field == "hh"   ? seconds / 3600
                      : field == "mm" ? seconds / 60 % 60
                      : field == "ss" ? seconds % 60
                                      : -1;
    text += value < 0 ? std::string(field) : Format("{0:D2}", value);
    at += 2;
  }
  return text;
}

std::string TimeUntilMidnight() {
  const Calendar::Date now = Calendar::Today();
  // The outer remainder matters at midnight itself, when the difference is a full 86400 seconds
  // and becomes 0. At 23:59:30 it gives 30.
  const int seconds = (24 * 3600 - (now.hour * 3600 + now.minute * 60 + now.second)) % (24 * 3600);
  return FormatClock(seconds, CountdownPicture);
}

Wait UntilRaised(const SkeinValue<bool>& flag) { return Wait::Until().True(flag, {.allowPreMetLater = true}); }

}  // namespace

void ChallengeMenu::Init() {
  showRoutine = Skein::Create<&ChallengeMenu::ShowRoutine>(this);
  showDetailsRoutine = Skein::Create<&ChallengeMenu::ShowDetailsRoutine>(this);
  showPromptRoutine = Skein::Create<&ChallengeMenu::ShowPromptRoutine>(this);
  for (const Ref<SceneObject>& tab : challengeModeTabs) {
    // The tabs share one handler, which tells them apart by the menu's current selection.
    tab->GetComponent<Button>()->onClick.Subscribe(this, &ChallengeMenu::OnButtonTabPressed);
  }
}

// Redraws the buttons in the new language. OnDisable takes the subscription back, so a disabled
// menu is not redrawn.
void ChallengeMenu::OnEnable() { Language::OnLanguageChanged.Subscribe(this, &ChallengeMenu::UpdateChallengeButtons); }

void ChallengeMenu::OnDisable() {
  Language::OnLanguageChanged.Unsubscribe(this, &ChallengeMenu::UpdateChallengeButtons);
}

void ChallengeMenu::OnUpdate() {
  if (detailContainer->activeSelf()) {
    Menu::Inst()->SelectUnlessPointing(detailBackButton);
  } else if (mainContentArea->activeSelf()) {
    Menu::Inst()->SelectUnlessPointing(backButton);
  }
  // While the details are up, only their countdown is refreshed. The tab actions below are not
  // read, so the mode cannot change under the details.
  if (showDetailsRoutine->running()) return UpdateCustomDetails(*selectedChallengeData);
  if (shouldClose.value()) return;
  if (Input::GetPlayer(0).GetButtonDown(InputActionIds::MenuNextTab)) SetMode(ChallengeMode::Singleplayer);
  if (Input::GetPlayer(0).GetButtonDown(InputActionIds::MenuPrevTab)) SetMode(ChallengeMode::Multiplayer);
}

// Zero stands for no challenge chosen so far.
int ChallengeMenu::SelectedChallengeID() const { return selectedChallengeData ? selectedChallengeData->id : 0; }

// The three levels

void ChallengeMenu::BeginChoice() {
  // The list and the details both call this before they wait. A flag still raised from the last
  // visit could close the new level straight away, and an old result would be handed out again.
  result = ChallengePanelResult::None;
  shouldClose.setValue(false);
  // With a second player present, multiplayer is the only mode on offer; SetMode refuses the way
  // back.
  if (Managers::IsP2Active()) challengeMode = ChallengeMode::Multiplayer;
}

Routine::Steps ChallengeMenu::ShowRoutine(Routine::Return<ChallengePanelResult>& r) {
  BeginChoice();
  const PanelLevel level = PanelLevel::Open(Menu::Inst()->targetDepth);
  // Must come before the buttons are filled, since GetChallengeFromButton adds it to each button's
  // index.
  scrollIdx = 0;
  UpdateChallengeButtons();
  UpdateDisplay(false);
  co_yield level.UntilClosed() | UntilRaised(shouldClose);
  // The result is handed back only after the save, so the caller cannot act on it while the
  // present game is still unsaved.
  if (LeavesAnotherGame()) co_yield Menu::Inst()->SaveBeforeLeaving();
  r = result;
}

/// Starting the present challenge over gives it up, and one that has ended has nothing left to save.
bool ChallengeMenu::LeavesAnotherGame() const {
  if (result == ChallengePanelResult::None || Managers::Inst()->game->state() == GameState::ChallengeEnd) return false;
  const Ref<ChallengeData> current = ChallengeData::Current();
  // Loading counts as leaving whichever challenge it is. Otherwise the ids decide: with challenge
  // 4 running, starting 4 again gives false and starting 7 gives true. With no challenge running,
  // the answer is true.
  return result == ChallengePanelResult::LoadChallenge || !current || current->id != SelectedChallengeID();
}

void ChallengeMenu::ShowChallengeDetails(int buttonIdx) { showDetailsRoutine->Start(buttonIdx); }

Routine::Steps ChallengeMenu::ShowDetailsRoutine(int buttonIdx, Routine::Return<ChallengePanelResult>& r) {
  // Set first, so that a button without a challenge behind it ends the routine with None.
  r = ChallengePanelResult::None;
  const Ref<ChallengeData> data =
      buttonIdx == CurrentChallenge ? ChallengeData::Current() : GetChallengeFromButton(buttonIdx);
  if (!data) co_return;
  if (buttonIdx == CurrentChallenge) {
    // BeginChoice comes afterwards and may still turn this to multiplayer when a second player is
    // active.
    challengeMode = ChallengeData::InMpChallenge() ? ChallengeMode::Multiplayer : ChallengeMode::Singleplayer;
  }
  BeginChoice();
  const Ref<Menu> menu = Menu::Inst();
  const PanelLevel level = PanelLevel::Open(menu->targetDepth);
  // Remembered before the details take the selection, so that closing them returns the player to
  // the same button.
  const Ref<SceneObject> prevSelected = menu->CurrentSelectedSceneObject();
  selectedChallengeData = data;
  UpdateDisplay(true);
  UpdateDetails(*data);
  menu->SetCurrentSelectedSceneObject(detailBackButton);

  co_yield level.UntilClosed() | UntilRaised(shouldClose);
  UpdateDisplay(false);
  menu->SetCurrentSelectedSceneObject(prevSelected);
  // Closing the level without a choice leaves the None that BeginChoice set.
  r = result;
}

void ChallengeMenu::RestartExistingChallenge() { showPromptRoutine->Start("saveSlotRestartConfirm"); }

Routine::Steps ChallengeMenu::ShowPromptRoutine(std::string promptTextKey) {
  const Ref<Menu> menu = Menu::Inst();
  const PanelLevel level = PanelLevel::Open(menu->targetDepth);
  // Has to be read before UpdateDetailButtons, which moves the selection to the prompt's "no".
  const Ref<SceneObject> prevSelected = menu->CurrentSelectedSceneObject();
  UpdateDetailButtons(true, *selectedChallengeData, true);
  promptText->SetKey(promptTextKey);

  co_yield level.UntilClosed() | UntilRaised(shouldClose);
  // Brings the action buttons back without touching the selection, which the next line restores.
  UpdateDetailButtons(false, *selectedChallengeData, false);
  menu->SetCurrentSelectedSceneObject(prevSelected);
}

// The result is stored before the flag is raised, because the released routines read it as they
// finish.
void ChallengeMenu::Choose(ChallengePanelResult choice) {
  result = choice;
  shouldClose.setValue(true);
}

void ChallengeMenu::ContinueChallenge() {
  // Going on with the running game needs nothing loaded or started, so the levels close with None
  // and the menu is hidden.
  Choose(ChallengePanelResult::None);
  Menu::Inst()->Hide();
}

// The list

bool ChallengeMenu::ShouldDisplayGamepadButtons() {
  const ControlScheme scheme = Language::controlScheme();
  return scheme == ControlScheme::Xbox || scheme == ControlScheme::PS || scheme == ControlScheme::Switch;
}

int ChallengeMenu::CountNonHiddenChallenges() {
  const auto isShown = [](const auto& entry) { return entry.second->IsShown(); };
  return static_cast<int>(std::ranges::count_if(ChallengeHolder::Inst()->challenges, isShown));
}

// A multiplayer challenge is listed under both tabs; one for a single player is left out of the
// multiplayer tab.
bool ChallengeMenu::ChallengeAvailable(const ChallengeData& data) const {
  return data.IsShown() && (data.isMultiplayer || !isMultiplayerTab());
}

std::vector<Ref<ChallengeData>> ChallengeMenu::AvailableChallenges() const {
  std::vector<Ref<ChallengeData>> available;
  for (const auto& [id, data] : ChallengeHolder::Inst()->challenges) {
    if (ChallengeAvailable(*data)) available.push_back(data);
  }
  return available;
}

// Turns a button's place into a challenge: after one scroll, scrollIdx is 3 and button 1 gives
// index 4, the fifth available. Past the end it gives null. The list is built afresh on each call,
// so the same button can mean another challenge after a change of tab.
Ref<ChallengeData> ChallengeMenu::GetChallengeFromButton(int buttonIdx) const {
  const std::vector<Ref<ChallengeData>> available = AvailableChallenges();
  const size_t index = scrollIdx + buttonIdx;
  return index < available.size() ? available[index] : nullptr;
}

void ChallengeMenu::ScrollUp() {
  // Moves by whole rows and stops at 0, so the index cannot become negative.
  if (scrollIdx >= RowLength) scrollIdx -= RowLength;
  UpdateChallengeButtons();
}

void ChallengeMenu::ScrollDown() {
  // The bound is the count rounded down to whole rows. Ten challenges give 9, so the index goes
  // from 0 to 3 to 6 and stays there, as 6 + 3 is not below 9.
  if (scrollIdx + RowLength < CountNonHiddenChallenges() / RowLength * RowLength) scrollIdx += RowLength;
  UpdateChallengeButtons();
}

void ChallengeMenu::OnButtonTabPressed() {
  const Ref<SceneObject> selected = Menu::Inst()->CurrentSelectedSceneObject();
  if (selected == challengeModeTabs[0]) SetMode(ChallengeMode::Singleplayer);
  if (selected == challengeModeTabs[1]) SetMode(ChallengeMode::Multiplayer);
}

void ChallengeMenu::SetMode(ChallengeMode mode) {
  // Choosing the present mode again is ignored, which spares a redraw.
  if (mode == challengeMode || (mode == ChallengeMode::Singleplayer && Managers::IsP2Active())) return;
  challengeMode = mode;
  UpdateChallengeButtons();
}

void ChallengeMenu::UpdateChallengeButtons() {
  UpdateTabs();
  for (const Ref<ChallengeMenuButton>& button : challengeButtons) {
    button->Show(GetChallengeFromButton(button->buttonIndex), challengeMode);
  }
}

void ChallengeMenu::UpdateTabs() {
  const bool mustPlayTogether = Managers::IsP2Active();
  for (const int index : {0, 1}) {
    // The tabs must stand in the order of the mode's numeric values, as the index is compared with
    // them directly.
    const bool isShown = index == ToBits(challengeMode);
    const Ref<SceneObject> tab = challengeModeTabs[index];
    tab->SetSiblingIndex(isShown ? tab->parent()->childCount() - 1 : 0);
    // The comparison serves as an index: the first tint is for the shown tab, the second for the
    // other.
    tab->GetComponent<Image>()->color = challengeModeTints[!isShown];
    tab->GetComponent<Button>()->interactable = !isShown && !mustPlayTogether;
    // The button hint is dimmed on the shown tab as well when two players are active, because
    // switching is then refused.
    challengeModeTabRBLB[index]->color = challengeModeTints[!isShown || mustPlayTogether];
    challengeModeTabRBLB[index]->object()->SetActive(ShouldDisplayGamepadButtons());
  }
}

void ChallengeMenu::UpdateDisplay(bool showDetails) {
  for (const Ref<SceneObject>& part : {mainContentArea, gridContainer, backButton}) part->SetActive(!showDetails);
  scrollerContainer->SetActive(!showDetails && CountNonHiddenChallenges() > MostWithoutScrolling);
  detailContainer->SetActive(showDetails);
  detailBackButton->SetActive(showDetails);
}

// The details

void ChallengeMenu::UpdateDetails(const ChallengeData& data) {
  const Ref<ChallengeHolder> holder = ChallengeHolder::Inst();
  // The mode picks the whole set of conditions below; in multiplayer the tiers are described by
  // the first player's.
  const bool together = isMultiplayerTab();
  detailImage->sprite = data.menuImage;
  detailDescription->SetKey(data.challengeDescriptionLocIDChallenge.locId);
  multiplayerText->SetKey((together ? holder->multiplayerlocIdPlayer : holder->singlePlayerlocIdPlayer).locId);
  multiplayerImage->sprite = together ? holder->largeMultiplayerIcon : holder->largeSinglePlayerIcon;

  bronzeRankRequirement->SetText(
      data.GetTierRequirements(together ? data.bronzeTierConditionsMultiplayerP1 : data.bronzeTierConditions), true);
  silverRankRequirement->SetText(
      data.GetTierRequirements(together ? data.silverTierConditionsMultiplayerP1 : data.silverTierConditions), true);
  goldRankRequirement->SetText(
      data.GetTierRequirements(together ? data.goldTierConditionsMultiplayerP1 : data.goldTierConditions), true);
  const FilteredLocID& cursed =
      together ? data.cursedMenuConditionsCoopLocIDChallenge : data.cursedMenuConditionsLocIDChallenge;
  cursedRankRequirement->SetText(Language::Get(cursed.locId), true);

  UpdateDetailRanks(data);
  UpdateDetailButtons(false, data, true);
  // Compares the id alone, while UpdateDetailButtons also asks for the same mode before it shows
  // this button.
  const bool isBeingPlayed = data.id == GlobalSaveData::loaded()->currentChallenge();
  // The button may just have been hidden by UpdateDetailButtons, so the search has to include
  // inactive children.
  continueButton->GetComponentInChildren<LocalizedText>(true)->SetKey(isBeingPlayed ? "menuContinue" : "saveSlotPlay");
}

void ChallengeMenu::UpdateDetailRanks(const ChallengeData& data) {
  GlobalSaveData& saves = *GlobalSaveData::loaded();
  const CampaignSaveData* run = CampaignSaveData::current();
  // The deciding peer looks the run up in its own saves and drops it if it was played in the other
  // mode; the other peer uses the campaign it is in.
  if (NetworkBigBoss::HasWorldAuth()) {
    run = saves.FindCampaignForChallengeId(data.id);
    if (run && run->challengePlayedInMultiplayer != isMultiplayerTab()) run = nullptr;
  }

  const auto crownOf = [](ChallengeRank rank) {
    return ChallengeHolder::Inst()->GetConfigForChallengeRank(rank).rankIcon;
  };
  for (const int player : {0, 1}) {
    const ChallengeRank best = saves.GetHighestRankForChallenge(data.id, isMultiplayerTab(), player);
    // Without a run both players' present rank is None, while the best rank still comes from the
    // saves.
    const ChallengeRank present = !run ? ChallengeRank::None : player == 0 ? run->challengeRank : run->challengeRankP2;
    ChallengeMenuButton::ShowRank(bestRankDetailImages[player], crownOf(best), player, challengeMode);
    ChallengeMenuButton::ShowRank(rankDetailImages[player], crownOf(present), player, challengeMode);
  }
}

// No run offers only the start. A run that is being played in this mode offers continue and
// restart; any other offers load and restart, with load greyed out if the run belongs to the other
// mode. During a prompt, or on a peer that does not decide the world, none of the four is shown.
void ChallengeMenu::UpdateDetailButtons(bool showPrompt, const ChallengeData& data, bool shouldSetSelection) {
  const CampaignSaveData* run = GlobalSaveData::loaded()->FindCampaignForChallengeId(data.id);
  const bool sameMode = run && run->challengePlayedInMultiplayer == isMultiplayerTab();
  const bool isBeingPlayed = sameMode && data.id == GlobalSaveData::loaded()->currentChallenge();
  const bool mayAct = !showPrompt && NetworkBigBoss::HasWorldAuth();

  promptContainer->SetActive(showPrompt);
  continueButton->SetActive(mayAct && isBeingPlayed);
  loadButton->SetActive(mayAct && run && !isBeingPlayed);
  loadButton->GetComponent<Button>()->interactable = sameMode;
  restartButton->SetActive(mayAct && run);
  startButton->SetActive(mayAct && !run);
  detailBackButton->SetActive(!showPrompt);
  // The selection goes to "no", so a hasty press does not confirm.
  if (showPrompt && shouldSetSelection) Menu::Inst()->SetCurrentSelectedSceneObject(promptNo);
}

void ChallengeMenu::UpdateCustomDetails(const ChallengeData& data) {
  if (data.challengeType != ChallengeData::ChallengeType::DailyChallengeIsland) return;
  const std::string description = Utf8::ToUpper(Language::Get(data.challengeDescriptionLocIDChallenge.locId));
  // OnUpdate repeats this while the details are open, which keeps the countdown running. It
  // replaces the plain text that UpdateDetails set by key, and the remaining time fills the
  // placeholder in the description.
  detailDescription->SetText(Format(description, TimeUntilMidnight()));
}
