/*
 * Runs the panel that announces a crown, as a routine that opens a menu level, fills it and waits
 * for its end. The button handlers do no more than store an answer in currentResult; the routine
 * polls that field and returns it to its caller. Meanwhile OnUpdate keeps the selection on the
 * panel's buttons. Init must run before showRoutine is used.
 */
#include "ui/challenges/challenge_rankup_menu.h"

#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/text/localized_text.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"

REFLECT(ChallengeRankupMenu, Component) {
  FIELD(animator);
  FIELD(rankImages);
  FIELD(rankText);
  FIELD(requirementsText);
  FIELD(cursedCrownShadowColor);
  FIELD(restartButton);
  FIELD(campaignButton);
  FIELD(challengeMenuButton);
  FIELD(bronzeCrownAudio);
  FIELD(silverCrownAudio);
  FIELD(goldCrownAudio);
  METHOD(OnButtonRestart);
  METHOD(OnButtonCampaign);
  METHOD(OnButtonChallengeMenu);
}

ROUTINE(ChallengeRankupMenu::ShowRoutine);

namespace {

constexpr float MidGameSeconds = 5.f;

// The player of a multiplayer challenge who has no authority over the world. This player reads the
// second player's rank and gets no buttons.
bool IsGuest() { return ChallengeData::InMpChallenge() && !NetworkBigBoss::HasWorldAuth(); }

// Returns a reference into the challenge's own data, so it holds only as long as that data does.
// Cursed has one multiplayer list, where the lower tiers use the one marked P1.
const std::vector<Condition>& ConditionsOf(const ChallengeData& data, ChallengeRank rank) {
  const bool together = ChallengeData::InMpChallenge();
  switch (rank) {
    case ChallengeRank::Silver: return together ? data.silverTierConditionsMultiplayerP1 : data.silverTierConditions;
    case ChallengeRank::Gold: return together ? data.goldTierConditionsMultiplayerP1 : data.goldTierConditions;
    case ChallengeRank::Cursed: return together ? data.cursedTierConditionsMultiplayer : data.cursedTierConditions;
    case ChallengeRank::Bronze: return together ? data.bronzeTierConditionsMultiplayerP1 : data.bronzeTierConditions;
    default: return data.bronzeTierConditions;  // not shown
  }
}

}  // namespace

void ChallengeRankupMenu::Init() { showRoutine = Skein::Create<&ChallengeRankupMenu::ShowRoutine>(this); }

Routine::Steps ChallengeRankupMenu::ShowRoutine(Routine::Return<ChallengeRankupPanelResult>& r) {
  const Ref<Menu> menu = Menu::Inst();
  // The menu stays barred until the wait below is over; a way out added in between would have to
  // lift the bar itself.
  menu->SetCanOpen(false);
  co_yield Wait::ForUpdate;

  for (const Ref<Button>& button : buttons()) button->object()->SetActive(!IsGuest());
  // Read once, so that the animation and the kind of wait agree even if the game's state changes
  // while the panel is up.
  const bool isMidGame = Managers::Inst()->game->state() == GameState::Playing;
  // The field is declared for the template; the states play on the panel's own animator.
  GetComponent<Animator>()->Play(isMidGame ? "RankUp" : "ShowRank_NoFanfare");
  // Must be cleared before the wait: an answer left from an earlier showing would end this one at
  // once.
  currentResult = ChallengeRankupPanelResult::None;
  const PanelLevel level = PanelLevel::Open(menu->targetDepth);
  ShowRank();
  co_yield Wait::ForUpdate;
  ChallengeHolder::Inst()->UpdateCrownMaterial();

  const auto isAnswered = [this] { return currentResult != ChallengeRankupPanelResult::None; };
  // Whichever comes first ends the panel. During play that is the closing of the level or 5 real
  // seconds; otherwise it is the closing or a button's answer. A guest has no buttons to press, so
  // the end panel stays until its level closes.
  co_yield level.UntilClosed() | (isMidGame ? Wait::For().RealSeconds(MidGameSeconds) : Wait::Until().True(isAnswered));
  menu->SetCanOpen(true);
  // Still None if the time ran out or the level was closed without an answer, so the caller has to
  // handle that value too.
  r = currentResult;
}

// Both crowns come from the current run, not from the best ranks on record. The text and the sound
// follow the local player's rank alone: a guest with Silver beside a host with Gold reads and
// hears Silver.
void ChallengeRankupMenu::ShowRank() {
  const Ref<ChallengeHolder> holder = ChallengeHolder::Inst();
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  const CampaignSaveData& run = *CampaignSaveData::current();
  rankImages[0]->sprite = holder->GetConfigForChallengeRank(run.challengeRank).rankIcon;
  rankImages[1]->sprite = holder->GetConfigForChallengeRank(run.challengeRankP2).rankIcon;
  rankImages[1]->object()->SetActive(ChallengeData::InMpChallenge());

  const ChallengeRank rank = IsGuest() ? run.challengeRankP2 : run.challengeRank;
  rankText->SetKey(holder->GetConfigForChallengeRank(rank).rankAccomplishmentLocIDRank.locId);
  requirementsText->object()->SetActive(rank != ChallengeRank::None);
  requirementsText->SetText(challenge->GetTierRequirements(ConditionsOf(*challenge, rank)));
  requirementsText->textComponent()->shadowColor =
      rank == ChallengeRank::Cursed ? cursedCrownShadowColor : Color::black;

  // Indexed by the number of the rank, so the order here must follow the enum's. The slot for None
  // is null and plays nothing, and the cursed sound belongs to the challenge instead of the menu.
  // A rank past the last slot makes at() throw.
  const std::array<Ref<AudioEmitter>, 5> fanfares{nullptr, bronzeCrownAudio, silverCrownAudio, goldCrownAudio,
                                                  challenge->cursedChallengeCrownAudio};
  if (const Ref<AudioEmitter> fanfare = fanfares.at(ToBits(rank))) fanfare->Play();
}

/// The selection cannot leave the three buttons.
void ChallengeRankupMenu::OnUpdate() {
  const auto shown = [](const Ref<Button>& button) { return button->activeInHierarchy(); };
  // With no button on show the selection belongs to others and is left alone.
  if (std::ranges::none_of(buttons(), shown)) return;
  const Ref<Menu> menu = Menu::Inst();
  const Ref<SceneObject> selected = menu->CurrentSelectedSceneObject();
  const auto holdsSelection = [&](const Ref<Button>& button) { return shown(button) && button->object() == selected; };
  if (std::ranges::any_of(buttons(), holdsSelection)) {
    lastSelectedGameObj = selected;
  } else {
    // Puts back the button that last held the selection, or the restart button if none has held it
    // yet.
    menu->SetCurrentSelectedSceneObject(lastSelectedGameObj ? lastSelectedGameObj : restartButton->object());
  }
}
