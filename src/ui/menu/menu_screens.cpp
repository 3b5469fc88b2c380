/*
 * Shows the larger screens that the menu hosts: campaign slots, challenges, rank-up, the
 * two-player prompt, the map, and the statistics with credits. Most routines here start or call
 * the hosted screen's own routine, wait for it to complete and pass its return value on as their
 * result. Where a screen is started before its panel fades in, UntilCompleted catches one that
 * ends early. Routines that switch the menu object on for themselves also switch it off or restore
 * it at the end.
 */
#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "services/input/inactive_input_detector.h"
#include "ui/challenges/challenge_menu.h"
#include "ui/challenges/challenge_menu_button.h"
#include "ui/challenges/challenge_rankup_menu.h"
#include "ui/challenges/two_players_required_prompt.h"
#include "ui/map/map_timeline_menu.h"
#include "ui/menu/credits.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"
#include "ui/slots/save_data_panel.h"

ROUTINE(Menu::ShowCampaignsPanel_).Slots("result");
ROUTINE(Menu::ShowChallengesPanel_).Slots("result");
ROUTINE(Menu::ShowChallengesQuickPanel_).Slots("result");
ROUTINE(Menu::ShowChallengeRankUpPanel_).Slots("result");
ROUTINE(Menu::ShowTwoPlayersRequiredPrompt_).Slots("result");
ROUTINE(Menu::ShowMapAndTimeline_).Slots("openOptions", "result");
ROUTINE(Menu::ShowStatsAndCredits_).Slots("stats0", "stats1", "rollCredits");

namespace {

constexpr float ClosingSeconds = 0.6f;
constexpr float DisconnectTimeout = 3.f;
constexpr float StatsLingerUnderCredits = 3.f;
/// One card a campaign slot.
constexpr size_t SlotCards = 3;

/// Also met when the routine completed while the caller was still fading its panel in.
Wait UntilCompleted(const ISkein<>& routine) {
  return SkeinX::Completed(routine, {.allowPreMetNow = true, .allowPreMetLater = true});
}

// A client counts only once it has also caught up; one that is connected but still catching up has
// not arrived.
bool HasPartnerArrived() { return NetworkBigBoss::IsClientPresent() && NetworkBigBoss::HasClientCaughtUp(); }

}  // namespace

Routine::Steps Menu::ShowCampaignsPanel_(Routine::Return<CampaignsPanelResult>& result) {
  const PanelLevel panel = PanelLevel::Open(targetDepth);
  result = CampaignsPanelResult::None;
  co_yield Fade(saveDataPanel, true);

  std::vector<Ref<SaveDataPanel>> cards = saveDataPanel->GetComponentsInChildren<SaveDataPanel>();
  if (cards.size() > SlotCards) cards.resize(SlotCards);
  // All cards run side by side on the menu's depth, so none may be waited for here.
  for (const Ref<SaveDataPanel>& card : cards) card->Run()->Start(targetDepth, {.waitUntilCompleted = false});
  // Needs three cards: with fewer, at() throws. Closing the panel ends the wait too, and the
  // result then stays None.
  co_yield UntilCompleted(cards.at(0)->Run()) | UntilCompleted(cards.at(1)->Run()) |
      UntilCompleted(cards.at(2)->Run()) | panel.UntilClosed();
  PlayPressSound();

  // The first card, in slot order, that has finished decides; the others end by themselves when the depth falls.
  for (int slot = 0; slot < std::ssize(cards); ++slot) {
    const auto run = cards[slot]->Run();
    if (!run->completed()) continue;
    // A card that completed with false chose nothing. The result stays None, and later cards are
    // not looked at.
    if (run->popReturnValue()) {
      // Needs the load results to have consecutive values: slot 2 gives LoadCampaign0 + 2, which
      // is LoadCampaign2. If slot 2 is already the current campaign, the result is RestartCampaign
      // instead.
      const auto load = static_cast<CampaignsPanelResult>(ToBits(CampaignsPanelResult::LoadCampaign0) + slot);
      result = slot == GlobalSaveData::loaded()->currentCampaign() ? CampaignsPanelResult::RestartCampaign : load;
    }
    break;
  }
  co_yield Fade(saveDataPanel, false);
}

/// Brings the menu up without its main panel.
void Menu::ShowEmptyFrame() {
  object()->SetActive(true);
  _animator->SetTrigger(APInEmpty);
}

Routine::Steps Menu::ShowChallengesPanel_(Routine::Return<ChallengePanelResult>& result) {
  if (!activeInHierarchy()) ShowEmptyFrame();
  const Ref<ChallengeMenu> screen = challengeMenu();
  // Started before the fade, so that the list is already at work while its panel comes in.
  screen->showRoutine->Start({.waitUntilCompleted = false});
  co_yield Fade(challengePanel, true);
  // Needs at least one challenge button, as at() throws on an empty list.
  Select(screen->challengeButtons.at(0));
  co_yield UntilCompleted(screen->showRoutine);
  result = screen->showRoutine->popReturnValue();
  co_yield Fade(challengePanel, false);
}

Routine::Steps Menu::ShowChallengesQuickPanel_(Routine::Return<ChallengePanelResult>& result) {
  if (!activeInHierarchy()) ShowEmptyFrame();
  const Ref<ChallengeMenu> screen = challengeMenu();
  // Goes straight to the details of the current challenge, past the list, so no button of the list
  // is selected here.
  screen->showDetailsRoutine->Start(ChallengeMenu::CurrentChallenge, {.waitUntilCompleted = false});
  co_yield Fade(challengePanel, true);
  co_yield UntilCompleted(screen->showDetailsRoutine);
  result = screen->showDetailsRoutine->popReturnValue();
  co_yield Fade(challengePanel, false);
}

// Starts the panel without waiting, so the caller goes on at once and gets no result from here.
void Menu::ShowRankUpPanel() { showChallengeRankUpPanel->Start({.waitUntilCompleted = false}); }

Routine::Steps Menu::ShowChallengeRankUpPanel_(Routine::Return<ChallengeRankupPanelResult>& result) {
  Time::setTimeScale(0.f);
  const Ref<Stats> stats = Managers::Inst()->stats;
  const int rank =
      std::max(ToBits(CampaignSaveData::current()->challengeRank), Mathf::ToInt(stats->GetStat(Stat::ChallengeRankP1)));
  stats->SetStat(Stat::DisplayedChallengeRankP1, static_cast<float>(rank));

  ShowEmptyFrame();
  const auto show = challengeRankUpPanel->GetComponent<ChallengeRankupMenu>()->showRoutine;
  show->Start({.waitUntilCompleted = false});
  co_yield Fade(challengeRankUpPanel, true);
  co_yield UntilCompleted(show);
  result = show->popReturnValue();
  co_yield Fade(challengeRankUpPanel, false);

  _animator->SetTrigger(APOutEmpty);
  // Counted in real time, because the time scale is still 0 and scaled time would stand still. The
  // menu object has to stay active meanwhile for the closing animation to play.
  co_yield Wait::For().RealSeconds(ClosingSeconds);
  // The list of challenges that follows keeps the world standing.
  if (result.value != ChallengeRankupPanelResult::ChallengeMenu) Time::setTimeScale(1.f);
  object()->SetActive(false);
}

Routine::Steps Menu::ShowTwoPlayersRequiredPrompt_(Routine::Return<TwoPlayersRequiredPromptReturn>& result) {
  using enum TwoPlayersRequiredPromptReturn;
  object()->SetActive(true);
  const auto ask = twoPlayersRequiredPrompt->GetComponent<TwoPlayersRequiredPrompt>()->showTwoPlayersRequiredPrompt;
  // Asks again until a partner has arrived or an answer settles the matter. Coop, QuitChallenge
  // and Join leave at once through the break. Invite and PlayerJoining wait for the client, and if
  // it drops out before it has caught up, the question comes back.
  do {
    // With a client already connected there is nothing to ask, and this value stands as the result
    // once the client has caught up.
    result = PlayerJoining;
    if (!NetworkBigBoss::IsClientPresent()) {
      co_yield Fade(twoPlayersRequiredPrompt, true);
      co_yield ask->Call();
      co_yield Fade(twoPlayersRequiredPrompt, false);
      result = ask->popReturnValue();
    }

    if (result.value == Coop) {
      co_yield NetworkBigBoss::Instance()->CallDisconnect(DisconnectTimeout);
      UpdateMenuStatus();
      // Hands the detector the answer that the co-op prompt would have given, so splitscreen
      // starts without a second question.
      if (const auto detector = InactiveInputDetector::Inst())
        detector->PostCoopPrompt(CoopPromptResponse::StartSplitscreen);
    } else if (result.value == Invite) {
      UpdateMenuStatus();
      co_yield showNetworkingPanel->Call();
      // Joining someone else's game ends the loop. Any other outcome of the networking panel keeps
      // Invite and goes on to the wait.
      if (showNetworkingPanel->popReturnValue() == NetworkingPanelResult::Join) result = Join;
    }
    if (result.value != Invite && result.value != PlayerJoining) break;
    // Also ends when no client is there, for instance after an invitation that brought nobody, so
    // that the loop can ask again.
    co_yield Wait::Until().True([] { return !NetworkBigBoss::IsClientPresent() || HasPartnerArrived(); });
  } while (!HasPartnerArrived());

  object()->SetActive(false);
  co_yield Wait::For().RealSeconds(ClosingSeconds);
}

Routine::Steps Menu::ShowMapAndTimeline_(MapTimelineOptions openOptions, Routine::Return<std::optional<int>>& result) {
  PushedObjects pushed;
  pushed.Push(object(), true);
  for (const Ref<SceneObject>& part : {mainButtons, dominionText, revisionNumber->object(), ShieldPlaceholder}) {
    pushed.Push(part, false);
  }
  mapTimelineMenu->object()->SetActive(true);
  // The map works on the menu's own depth, so the menu's way of going back closes it too.
  co_yield mapTimelineMenu->show->Call(targetDepth, openOptions);
  result = mapTimelineMenu->show->popReturnValue();
  pushed.Restore();
  mapTimelineMenu->object()->SetActive(false);
}

Routine::Steps Menu::ShowStatsAndCredits_(StatsPanel::StatSet stats0, StatsPanel::StatSet stats1, bool rollCredits) {
  PushedObjects pushed = HideMainPanelParts(true);
  object()->SetActive(true);
  _animator->Play(APOut, 1.f);
  OnMenuNavigate();

  co_yield statsPanel->Play()->Call(stats0, true);
  // With credits to follow, the second set is played with false and is taken down by LingerAndHide
  // below.
  co_yield statsPanel->Play()->Call(stats1, !rollCredits);
  if (rollCredits) {
    const Wait credits = Credits::Inst()->Play()->Call(Credits::MusicLength(), 1.f);
    // Waits for both, so the menu is not switched off before the credits have ended and the
    // statistics have gone.
    co_yield credits & statsPanel->LingerAndHide()->Call(StatsLingerUnderCredits);
  }
  object()->SetActive(false);
  pushed.Restore();
}
