/*
 * Lets the player choose a biome and a difficulty in one routine that loops once a frame until the
 * choice is confirmed. `Open` builds `_cards` from the selectors on offer; each pass then moves
 * the selection, changes the difficulty, tests for confirmation and animates. Drags and the
 * popup's answer do not act on their own but leave flags for the loop to use up. `selected` is a
 * position in `_cards`, which `selectedBiome` turns into a biome number. The choice reaches the
 * campaign save only after the screen has faded out.
 */
#include "flow/loading/biome_select.h"

#include "common/units/animation_x.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/input/input.h"
#include "engine/os/device.h"
#include "flow/loading/biome_selector.h"
#include "flow/loading/real_time_fade.h"
#include "saves/campaign_save_data.h"
#include "services/input/input_action_ids.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "ui/menu/peaceful_difficulty_popup.h"
#include "ui/widgets/scroll_handler.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_data.h"

REFLECT(BiomeSelect, Component) {
  FIELD(rootCanvasGroup);
  FIELD(biomeSelectors);
  FIELD(biomeSelectorParent);
  FIELD(scrollHandler);
  FIELD(initialOffset);
  FIELD(seperation);
  FIELD(lerpSpeed);
  FIELD(greyscaleLerpSpeed);
  FIELD(greyColor);
  FIELD(biomechangePageClips);
  FIELD(biomeChangePageSource);
  FIELD(leftButtonPrompt);
  FIELD(rightButtonPrompt);
  FIELD(selectGlyphAnimator);
  FIELD(difficultyGlyphAnimator);
  FIELD(buttonPromptsContainer);
  FIELD(difficultyContainer);
  FIELD(touchPromptsContainer);
  FIELD(touchDifficultyContainer);
  FIELD(selectButton);
  FIELD(difficultyText);
  FIELD(touchDifficultyText);
  FIELD(peacefulDifficultyPopup);
  METHOD(OnTouchToContinue);
  METHOD(OnTouchDifficulty);
}

namespace {

constexpr float fadeSeconds = 0.5f;
// Passed as the frame time on the first frame, so that the cards and the strip appear in place
// instead of sliding there.
constexpr float atOnce = 1000.f;
// The glyphs' "Action".
constexpr int payGlyph = 2;
constexpr int abilityGlyph = 7;

}  // namespace

void BiomeSelect::OnStart() {
  _routine = Skein::Create<&BiomeSelect::BiomeSelect_>(this);
  for (const Ref<BiomeSelector>& card : biomeSelectors) card->Init();
  HidePrompts();
  scrollHandler->object()->SetActive(true);
  scrollHandler->onDrag.Subscribe(this, &BiomeSelect::OnValueChanged);
  scrollHandler->onEndDrag.Subscribe(this, &BiomeSelect::OnEndDrag);
}

// The caller waits on the result; the choice is in the campaign save once that wait is over.
Wait BiomeSelect::ShowBiomeSelect(Ref<ChallengeData> challenge) { return _routine->Call(challenge); }

// May be asked before `OnStart` has created the routine.
bool BiomeSelect::isShown() const { return _routine && _routine->started(); }

// If biomes 0, 2 and 3 are on offer, position 1 stands for biome 2. `at` throws while no cards
// have been gathered.
int BiomeSelect::selectedBiome() const { return _cards.at(selected)->biomeIndex; }

ROUTINE(BiomeSelect::BiomeSelect_).Waits(1).Slots("challengeData");
Routine::Steps BiomeSelect::BiomeSelect_(Ref<ChallengeData> challengeData) {
  Open(challengeData);

  // Matches no position, so the first pass plays the sounds of the card that is selected at the
  // start.
  int previous = -1;
  bool firstFrame = true;
  for (float elapsed = 0.f;; firstFrame = false) {
    elapsed += Time::realDeltaTime();
    // Real time keeps the fade going whatever the game's time scale: 0.25 of 0.5 seconds gives an
    // alpha of 0.5.
    rootCanvasGroup->alpha = Mathf::Clamp01(elapsed / fadeSeconds);
    // The popup has already confirmed the choice, so the loop ends before another press can move
    // the selection.
    if (std::exchange(forceSelectBiome, false)) break;
    MoveSelection();
    SetControlScheme(Language::controlScheme());
    selectButton->SetActive(true);
    // The touch flag comes first so that it is cleared even when the button is down in the same
    // frame; otherwise it would confirm again later.
    const bool confirmAsked =
        std::exchange(touchToContinue, false) || Input::GetPlayer(0).GetButtonDown(InputActionIds::Pay);
    // Runs ahead of `Confirm`, so that a change made in the same frame is the difficulty that gets
    // judged.
    CycleDifficulty();
    if (confirmAsked && Confirm()) break;
    if (previous != selected) {
      previous = selected;
      TurnPage();
      _cards[selected]->audioSource->Play();
      selectButton->SetActive(true);
      selectGlyphAnimator->SetInteger(AnimatorParam::Action, payGlyph);
    }
    Animate(firstFrame ? atOnce : Time::realDeltaTime());
    co_yield Wait::ForUpdate;
  }

  Collapse();
  co_yield Wait::For().Seconds(0.5f);
  // It stays where it is, faded out, until it is called again.
  co_yield OverRealSeconds(fadeSeconds, [this](float share) { rootCanvasGroup->alpha = 1.f - share; });
  CampaignSaveData::current()->SetCurrentBiome(selectedBiome());
  // In a challenge the difficulty is not on offer, so `Normal` is stored.
  CampaignSaveData::current()->difficultyLevel =
      _offersDifficulty ? BiomeHolder::Inst()->difficultyLevels.at(_difficulty).difficultyLevel
                        : DifficultyLevel::Normal;
}

void BiomeSelect::Open(Ref<ChallengeData> challenge) {
  rootCanvasGroup->object()->SetActive(true);
  isInteractable = true;
  Log::Info("BIOME SELECT");
  _offersDifficulty = !challenge;

  // The touch buttons carry the key pictures too, and so serve every control scheme.
  buttonPromptsContainer->SetActive(false);
  difficultyContainer->SetActive(false);
  touchPromptsContainer->SetActive(true);
  touchDifficultyContainer->SetActive(_offersDifficulty);
  touchDifficultyText->SetKey(BiomeHolder::Inst()->difficultyLevels.at(DifficultyLevel::Normal).difficultyName);
  selectGlyphAnimator->SetInteger(AnimatorParam::Action, payGlyph);
  difficultyGlyphAnimator->SetInteger(AnimatorParam::Action, DifficultyGlyph(Language::controlScheme()));

  _cards.clear();
  for (const Ref<BiomeSelector>& card : biomeSelectors) {
    const std::string& folder = BiomeHolder::Inst()->biomePathStrings.at(card->biomeIndex);
    // A challenge lists its biomes by path string, so the card's number is translated before the
    // comparison. Without a challenge every card is offered.
    const bool isOffered = !challenge || std::ranges::count(challenge->validBiomes, folder) > 0;
    card->rectXForm->object()->SetActive(isOffered);
    if (isOffered) _cards.push_back(card);
  }
  // The rest of the screen indexes `_cards` by `selected`, which needs at least one card.
  if (_cards.empty()) throw TracedError(Format("{0} names no biome that it can be played in", challenge));
  // Must follow the loop above, as the layout skips the cards that it has switched off.
  LayOutCards();
  // Starts on biome 0 wherever its card stands, or on the first card if that biome is not on
  // offer.
  const auto first = std::ranges::find(_cards, 0, &BiomeSelector::biomeIndex);
  selected = first == _cards.end() ? 0 : static_cast<int>(first - _cards.begin());

  _difficulty = DifficultyLevel::Normal;
  UpdateDifficultyText(_difficulty);
}

void BiomeSelect::MoveSelection() {
  // Off while the peaceful popup is open, so that the choice cannot change beneath it.
  if (!isInteractable) return;
  if (canScroll && (onPositiveValue || onNegativeValue)) {
    selected += onPositiveValue ? 1 : -1;
    // Using up `canScroll` limits a drag to one card until scrolling is allowed again.
    onPositiveValue = onNegativeValue = canScroll = false;
  }
  const InputPlayer& input = Input::GetPlayer(0);
  // The presses count as 1 or 0, so both directions in one frame cancel out.
  selected += input.GetButtonDown(InputActionIds::Horizontal) - input.GetNegativeButtonDown(InputActionIds::Horizontal);
  // Stops at the ends without wrapping: with 4 cards, a step from 3 to 4 comes back to 3. This
  // covers the drag's step too.
  selected = Mathf::Clamp(selected, 0, static_cast<int>(_cards.size()) - 1);
}

void BiomeSelect::CycleDifficulty() {
  if (!_offersDifficulty) return;
  if (!touchChangeDifficulty && !Input::GetPlayer(0).GetButtonDown(InputActionIds::ActivateRulerAbility)) return;
  TurnPage();
  // Wraps round: with 4 levels, 3 becomes (3 + 1) % 4 = 0. The level doubles as an index into the
  // list, so its values must run from 0 without gaps.
  _difficulty = static_cast<DifficultyLevel>((ToBits(_difficulty) + 1) % BiomeHolder::Inst()->difficultyLevels.size());
  UpdateDifficultyText(_difficulty);
  touchChangeDifficulty = false;
}

// True ends the loop. `Peaceful` first goes through the popup, except on Switch, and its
// confirmation arrives later through `forceSelectBiome`.
bool BiomeSelect::Confirm() {
  if (!isInteractable) return false;
  if (Device::platform() == RuntimePlatform::Switch || !_offersDifficulty || _difficulty != DifficultyLevel::Peaceful)
    return true;
  isInteractable = false;
  peacefulDifficultyPopup->Open(this, &BiomeSelect::OnPeacefulPopupConfirmClicked,
                                &BiomeSelect::OnPeacefulPopupCancelClicked);
  return false;
}

void BiomeSelect::Animate(float seconds) {
  for (const Ref<BiomeSelector>& card : _cards) {
    const bool isSelected = card == _cards[selected];
    card->Tint(isSelected ? Color::white : greyColor, isSelected ? 0.f : 1.f, greyscaleLerpSpeed * seconds);
  }
  float& stripX = biomeSelectorParent->anchoredPosition.x;
  // Cancels the card's own place in `LayOutCards`: with an offset of 100, a separation of 300 and
  // card 2 selected, the card stands at 700 and the strip heads for -700.
  stripX = Mathf::Lerp(stripX, -seperation * static_cast<float>(selected) - initialOffset, lerpSpeed * seconds);
  leftButtonPrompt->color = selected == 0 ? Color::grey : Color::white;
  rightButtonPrompt->color = _cards[selected] == _cards.back() ? Color::grey : Color::white;
}

void BiomeSelect::Collapse() {
  HidePrompts();
  EventSystem::current()->SetSelected(nullptr);
  // The one card left is laid out at `initialOffset`, so this keeps it centred without an
  // animation.
  biomeSelectorParent->anchoredPosition.x = -initialOffset;
  // `_cards` itself is not shortened, so `selected` still names the right biome when the choice is
  // saved.
  for (const Ref<BiomeSelector>& card : _cards) card->rectXForm->object()->SetActive(card == _cards[selected]);
  LayOutCards();
}

// The cards that show stand side by side, the first at the strip's own offset, so that the strip centres the one it
// is moved to.
void BiomeSelect::LayOutCards() {
  float x = initialOffset;
  for (const Ref<BiomeSelector>& card : biomeSelectors) {
    if (!card->rectXForm->object()->activeSelf()) continue;
    card->rectXForm->anchoredPosition.x = x;
    // Advances only past cards that show, so hidden ones leave no gap: with an offset of 100, a
    // separation of 300 and the second of three hidden, the others stand at 100 and 400.
    x += seperation;
  }
}

void BiomeSelect::UpdateDifficultyText(DifficultyLevel level) {
  const std::string& key = BiomeHolder::Inst()->difficultyLevels.at(level).difficultyName;
  difficultyText->SetKey(key);
  touchDifficultyText->SetKey(key);
}

void BiomeSelect::SetControlScheme(ControlScheme scheme) {
  for (const Ref<Animator>& glyph : {selectGlyphAnimator, difficultyGlyphAnimator})
    glyph->SetInteger(AnimatorParam::ControlScheme, ToBits(scheme));
  difficultyGlyphAnimator->SetInteger(AnimatorParam::Action, DifficultyGlyph(scheme));
}

// Keys and pads are shown the ruler's key, which is the one that changes the difficulty; a finger is shown the button
// to tap, as for the choice itself.
int BiomeSelect::DifficultyGlyph(ControlScheme scheme) {
  return scheme == ControlScheme::Touch ? payGlyph : abilityGlyph;
}

void BiomeSelect::HidePrompts() {
  for (const auto& prompts :
       {buttonPromptsContainer, difficultyContainer, touchPromptsContainer, touchDifficultyContainer}) {
    prompts->SetActive(false);
  }
}

void BiomeSelect::TurnPage() {
  biomeChangePageSource->clip =
      biomechangePageClips.at(Random::Range(0, static_cast<int>(biomechangePageClips.size())));
  biomeChangePageSource->Play();
}

// Only notes the direction, for `MoveSelection` to use in the loop. Dragging to the left, a
// negative delta, asks for the next card; a delta of 0 clears both.
void BiomeSelect::OnValueChanged(float dragDelta) {
  onNegativeValue = canScroll && dragDelta > 0.f;
  onPositiveValue = canScroll && dragDelta < 0.f;
}

void BiomeSelect::OnPeacefulPopupConfirmClicked() {
  // Confirming closes the popup just as cancelling does; the flag alone tells them apart.
  OnPeacefulPopupCancelClicked();
  forceSelectBiome = true;
}

void BiomeSelect::OnPeacefulPopupCancelClicked() {
  peacefulDifficultyPopup->Close(this, &BiomeSelect::OnPeacefulPopupClosed);
}

// Takes this screen's handlers off, so that none is left over when `Confirm` opens the popup
// again, and only then lets the player choose once more.
void BiomeSelect::OnPeacefulPopupClosed() {
  peacefulDifficultyPopup->OnOkClicked.UnsubscribeAll(this);
  peacefulDifficultyPopup->OnBackClicked.UnsubscribeAll(this);
  peacefulDifficultyPopup->OnPopupClosed.UnsubscribeAll(this);
  isInteractable = true;
}
