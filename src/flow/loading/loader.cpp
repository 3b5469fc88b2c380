/*
 * Runs the loading screen: the progress bar, the splash screens, the choice of biome, the
 * challenge card, the monarch previews, the reroll window and the closing fade. OnCreate wraps the
 * timed sequences in skeins, which callers reach through the ILoader getters. The previews are
 * dressed from the current campaign where this game has world authority, and from the host's
 * models on a client. ShowProgress brings the screen up; Hide fades it, destroys the figures and
 * deactivates the object.
 */
#include "flow/loading/loader.h"

#include "common/scene/managers.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/input/input.h"
#include "flow/game.h"
#include "flow/loading/biome_select.h"
#include "flow/loading/loader_player.h"
#include "flow/loading/real_time_fade.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/input/input_action_ids.h"
#include "services/input/touch_controls.h"
#include "services/text/language.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"

REFLECT(Loader, Component) {
  FIELD(singleBiome);
  FIELD(_isExpo);
  FIELD(_blockSaving);
  FIELD(expoOverrideChallengeID);
  FIELD(splashScreens);
  FIELD(splashSource);
  FIELD(splashDelay);
  FIELD(splashScreenXOffset);
  FIELD(splashScreenParallaxFactor);
  FIELD(splashScrollRight);
  FIELD(biomeScreens);
  FIELD(biomeSources);
  FIELD(challengeGroup);
  FIELD(challengeImage);
  FIELD(challengeSource);
  FIELD(progressBar);
  FIELD(progressFill);
  FIELD(loaderPlayerP1);
  FIELD(loaderPlayerP2);
  FIELD(P1CoopXPos);
  FIELD(P1SingleplayerXPos);
  FIELD(rerollAudio);
}

namespace {

// Seconds that each splash screen is held between its fades. The array's length also sets how many
// are shown, so splashScreens needs at least three entries: at() throws past the end.
constexpr std::array splashSeconds = {4.8f, 2.6f, 3.f};
constexpr float cardFadeSeconds = 0.5f;

std::vector<int> ActivePlayers() { return Managers::IsP2Active() ? std::vector{0, 1} : std::vector{0}; }

// The host's looks arrive as plain numbers, so they are range-checked here before they are cast to
// enums. Total itself is out of range.
bool IsKnown(const PlayerModel& model) {
  const auto within = [](int value, auto total) { return value >= 0 && value < ToBits(total); };
  return within(model.monarchType, RulerModel::Total) && within(model.steedType, SteedType::Total) &&
         within(model.rulerItemType, ItemType::Total);
}

// Casts without checking, so the model must have passed IsKnown first. The hat is set to the crown
// whatever the model holds.
PlayerAppearence AppearanceOf(const PlayerModel& model) {
  PlayerAppearence appearance;
  appearance.model = static_cast<RulerModel>(model.monarchType);
  appearance.hat = RulerHat::Crown;
  appearance.rulerItem = static_cast<ItemType>(model.rulerItemType);
  appearance.skinColor = model.skinColour;
  appearance.primaryColor = model.primaryColour;
  appearance.secondaryColor = model.secondaryColour;
  return appearance;
}

}  // namespace

int Loader::GetExpoOverideChallengeID() { return InstExists() ? Inst().As<Loader>()->expoOverrideChallengeID : -1; }

void Loader::OnCreate() {
  SingletonComponent::OnCreate();
  _canvasGroup = GetComponent<CanvasGroup>();
  _biomeSelect = GetComponent<BiomeSelect>();
  _showSplashScreens = Skein::Create<&Loader::ShowSplashScreens_>(this);
  _showPlayer = Skein::Create<&Loader::ShowPlayer_>(this);
  _showChallenge = Skein::Create<&Loader::ShowChallenge_>(this);
  _allowPlayerAppearanceReroll = Skein::Create<&Loader::AllowPlayerAppearanceReroll_>(this);
  _hide = Skein::Create<&Loader::Hide_>(this);
}

void Loader::OnEnable() {
  CampaignSaveData::OnPlayerAppearenceChanged.Subscribe(this, &Loader::UpdatePlayerAvatars);
  _isActive = true;
}

void Loader::OnDisable() {
  _isActive = false;
  CampaignSaveData::OnPlayerAppearenceChanged.Unsubscribe(this, &Loader::UpdatePlayerAvatars);
}

void Loader::OnUpdate() {
  if (_biomeSelect->isShown()) Language::CheckLastControllerInput(Input::GetPlayer(0));
  for (const int playerId : {0, 1}) {
    // A press only triggers the reroll routine; the routine itself draws the new looks, while it
    // is waiting for a trigger.
    if (Input::GetPlayer(playerId).GetButtonDown(InputActionIds::Pay)) TryRerollPlayer(playerId);
  }
}

void Loader::ShowProgress(Step step, float progress, bool showBar) {
  progressBar->SetActive(showBar);
  object()->SetActive(true);
  _canvasGroup->alpha = 1.f;
  // The step's number counts the steps already done: GenerateOrLoad is 2, so at progress 0.5 the
  // bar stands at 2.5 / 3, about 0.83.
  progressFill->fillAmount = (static_cast<float>(step) + progress) / TotalLoadSteps;
  // The comparison is exact: the previews react only to a call with precisely 1, and a last report
  // of 0.999 would leave them as they are.
  if (progress != 1.f) return;

  if (step == Step::GenerateOrLoad) {
    for (const int playerId : ActivePlayers()) PreviewOf(playerId)->Gallop();
  } else if (step == Step::CheckSave && CampaignSaveData::current()->isNew()) {
    loaderPlayerP1->Hide();
    loaderPlayerP2->Hide();
  } else if (step == Step::CheckSave) {
    for (const int playerId : ActivePlayers()) {
      // Dressing comes before the fade, because FadeIn on an empty preview would build the default
      // horse and rider instead. A preview that is hidden stays at alpha 0 when dressed, so the
      // fade starts from there.
      DressFromCampaign(playerId);
      PreviewOf(playerId)->FadeIn();
    }
  }
}

ROUTINE(Loader::ShowSplashScreens_).Waits(1);
Routine::Steps Loader::ShowSplashScreens_() {
  co_yield Wait::For().Updates(2);
  const GlobalSaveData& global = *GlobalSaveData::loaded();
  const Ref<ChallengeData> challenge =
      global.InChallenge() ? ChallengeHolder::Inst()->ChallengeDataForID(global.currentChallenge()) : nullptr;

  // A saved challenge skips the sound and the splash screens, but still waits out splashDelay.
  if (!challenge) splashSource->Play();
  co_yield Wait::For().RealSeconds(splashDelay);
  showOneSplash = Skein::Create<&Loader::ShowSplashScreen_>(this);
  for (size_t screen = 0; !challenge && screen < splashSeconds.size(); ++screen) {
    co_yield showOneSplash->Call(splashScreens.at(screen), splashSeconds[screen]);
  }

  const Ref<ChallengeData> current = ChallengeData::Current();
  // A single-biome build takes biome 0 even if the challenge forces another. Otherwise -1 means
  // that nothing is forced, and other values are clamped: 7 becomes 3. Only when neither case
  // applies is the player asked.
  if (singleBiome) {
    CampaignSaveData::current()->SetCurrentBiome(0);
  } else if (current && current->forceSelectBiomeIndex != -1) {
    CampaignSaveData::current()->SetCurrentBiome(Mathf::Clamp(current->forceSelectBiomeIndex, 0, 3));
  } else {
    co_yield _biomeSelect->ShowBiomeSelect(challenge);
  }
}

ROUTINE(Loader::ShowSplashScreen_).Waits(1).Slots("screen", "duration", "fadeDuration").Defaults(nullptr, 4.f, 0.5f);
Routine::Steps Loader::ShowSplashScreen_(Ref<CanvasGroup> screen, float duration, float fadeDuration) {
  // Travel runs from -1 to 0 here and from 0 to 1 in the closing fade, so the screen is fully
  // opaque at 0, where the two meet.
  co_yield OverRealSeconds(fadeDuration, [&](float share) { SlideSplashScreen(screen, share - 1.f); });
  const Wait skipped = Wait::Until().Triggered();
  // A trigger cuts short only the hold; the fade out still runs its full length.
  co_yield skipped | Wait::For().RealSeconds(duration);
  co_yield OverRealSeconds(fadeDuration, [&](float share) { SlideSplashScreen(screen, share); });
}

void Loader::SlideSplashScreen(Ref<CanvasGroup> screen, float travel) const {
  screen->alpha = 1.f - std::abs(travel);
  // With the default offset and factor, a travel of -0.5 gives alpha 0.5, the front layer at -250
  // and the back at -62.5. Scrolling right flips the sign of both.
  const float offset = splashScreenXOffset * (splashScrollRight ? -travel : travel);
  screen->FindChild("Front")->GetComponent<RectTransform>()->anchoredPosition.x = offset;
  screen->FindChild("Back")->GetComponent<RectTransform>()->anchoredPosition.x = offset * splashScreenParallaxFactor;
}

ROUTINE(Loader::ShowChallenge_).Waits(1);
Routine::Steps Loader::ShowChallenge_() {
  loaderPlayerP1->FadeOut();
  loaderPlayerP2->FadeOut();
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  // Ends the routine before the card is touched, though the previews have already begun to fade
  // out.
  if (!challenge) co_return Log::Error("Trying to show challenges but have no challenge");
  challengeImage->sprite = challenge->menuImage;
  co_yield Wait::For().RealSeconds(0.2f);

  float displaySeconds = 2.f;
  if (challenge->splashAudio) {
    challengeSource->clip = challenge->splashAudio;
    challengeSource->Play();
    // The card is held for the clip's length within limits: a 1 s clip gives 2 s, a 3 s clip 3 s
    // and an 8 s clip 5 s. Without a clip it stays 2 s.
    displaySeconds = Mathf::Clamp(challenge->splashAudio->length(), 2.f, 5.f);
  }
  co_yield OverRealSeconds(cardFadeSeconds, [this](float share) { challengeGroup->alpha = share; });
  co_yield Wait::For().RealSeconds(displaySeconds);
  co_yield OverRealSeconds(cardFadeSeconds, [this](float share) { challengeGroup->alpha = 1.f - share; });
  co_yield Wait::For().RealSeconds(0.5f);
}

ROUTINE(Loader::Hide_);
Routine::Steps Loader::Hide_() {
  if (!activeSelf()) co_return;
  loaderPlayerP1->FadeOut();
  loaderPlayerP2->FadeOut();
  co_yield Wait::ForUpdate;
  co_yield OverRealSeconds(1.f, [this](float share) { _canvasGroup->alpha = 1.f - share; });

  // The figures are destroyed only after the fade, which outlasts their own 0.2 s fade out;
  // cleaning earlier would make them vanish at once.
  loaderPlayerP1->Clean();
  loaderPlayerP2->Clean();
  const Ref<Managers> managers = Managers::Inst();
  if (managers->game->state() == GameState::Playing) managers->touchControls->SetTouchHintsVisible(true);
  object()->SetActive(false);
}

void Loader::ShowPlayerImmediate() { _showPlayer->Start(); }

ROUTINE(Loader::ShowPlayer_).Waits(1);
Routine::Steps Loader::ShowPlayer_() {
  // This may leave a preview empty, for instance before there is a biome or a campaign. FadeIn
  // then falls back on the default figure.
  UpdatePlayerAvatars();
  co_yield Wait::For().Updates(2);
  // Placed again after the wait, in case the second player joined or left during those two
  // updates.
  PlacePlayerOne();
  loaderPlayerP1->FadeIn();
  if (Managers::IsP2Active()) {
    loaderPlayerP2->object()->SetActive(true);
    // A client shows only the monarchs that its host sent, never those of this player's own campaign.
    if (!loaderPlayerP2->hasRider() && NetworkBigBoss::HasWorldAuth()) DressFromCampaign(1);
    loaderPlayerP2->FadeIn();
  }
  // FadeIn only starts its fade and does not wait for it; this pause matches its half second.
  co_yield Wait::For().RealSeconds(0.5f);
}

// Both figures are destroyed first, so each early return below leaves its preview empty rather
// than in outdated looks.
void Loader::UpdatePlayerAvatars() {
  loaderPlayerP1->Clean();
  loaderPlayerP2->Clean();
  PlacePlayerOne();
  // A steed is dressed in its biome's variant. Before the first biome is read (the launch randomises the monarchs while
  // it reads the global save) there is none to dress them for; the previews are dressed again once it is read.
  if (!BiomeHolder::Inst()->curBiomeData) return;
  if (NetworkBigBoss::HasWorldAuth()) {
    const CampaignSaveData* campaign = CampaignSaveData::current();
    if (!campaign) return;
    DressFromCampaign(0);
    if (Managers::IsP2Active() && campaign->player2Appearance.model != RulerModel::None) DressFromCampaign(1);
    return;
  }
  // A client shows its host's monarchs, as the host has sent them.
  for (const int playerId : {0, 1}) {
    const PlayerModel& model =
        playerId == 0 ? NetworkBigBoss::Instance()->p1Model : NetworkBigBoss::Instance()->p2Model;
    if (!IsKnown(model)) {
      Log::Error("The host sent monarch {0} in looks that this game does not have", playerId);
      // Skips only this monarch, whose preview stays empty; the other is still dressed.
      continue;
    }
    // No override is passed, so a client's preview uses the ordinary steed of that type even in a
    // challenge with custom steeds.
    PreviewOf(playerId)->SetAppearance(AppearanceOf(model), static_cast<SteedType>(model.steedType), nullptr);
  }
}

void Loader::DressFromCampaign(int playerId) {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  if (!campaign) return;
  const PlayerAppearence& appearance = playerId == 0 ? campaign->player1Appearance : campaign->player2Appearance;
  PreviewOf(playerId)->SetAppearance(appearance, campaign->GetPlayerSteedType(playerId),
                                     GetPlayerOverrideSteed(playerId, *campaign));
}

void Loader::PlacePlayerOne() {
  loaderPlayerP1->GetComponent<RectTransform>()->anchoredPosition.x =
      Managers::IsP2Active() ? P1CoopXPos : P1SingleplayerXPos;
}

// Finds the challenge's first custom steed of the same type as the player's. Null means no
// replacement, and SetAppearance then loads the ordinary prefab for the type.
Ref<Steed> Loader::GetPlayerOverrideSteed(int player, const CampaignSaveData& campaign) {
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  if (!challenge) return nullptr;
  const auto custom =
      std::ranges::find(challenge->customSteeds, campaign.GetPlayerSteedType(player), &Steed::steedType);
  return custom == challenge->customSteeds.end() ? nullptr : *custom;
}

void Loader::TryRerollPlayer(int playerId) { _allowPlayerAppearanceReroll->Trigger(playerId); }

ROUTINE(Loader::AllowPlayerAppearanceReroll_).Waits(4);
Routine::Steps Loader::AllowPlayerAppearanceReroll_() {
  // The rulers of the Ashfields are freed from their cages, not drawn.
  if (CampaignSaveData::current()->biomeIndex == BiomeHolder::AshfieldsBiomeIndex) {
    // The routine still takes a second here, but draws nobody, whatever is pressed.
    co_yield Wait::For().RealSeconds(1.f);
    co_return;
  }
  for (;;) {
    // The waits are made anew in each round, so an earlier press does not count twice and the
    // timeout starts over: a press after 2 s keeps the window open until 5 s. It closes after 3 s
    // without a press.
    const Wait rerolledOne = Wait::Until().Triggered(0);
    const Wait rerolledTwo = Wait::Until().Triggered(1);
    co_yield rerolledOne | rerolledTwo | Wait::For().RealSeconds(RerollPlayerTimeout);
    if (!rerolledOne.met() && !rerolledTwo.met()) co_return;
    // The argument that TryRerollPlayer passed to Trigger, which tells whose monarch to draw.
    const int playerId = Routine::TriggerArg();
    rerollAudio->Play();
    CampaignSaveData& campaign = *CampaignSaveData::current();
    playerId == 0 ? campaign.RandomizePlayerOneAppearance() : campaign.RandomizePlayerTwoAppearance();
  }
}
