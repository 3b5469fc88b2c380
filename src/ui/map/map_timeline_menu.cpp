/*
 * Shows a strip of lands beside a list of reigns and lets the player move a focus through both.
 * ShowRoutine takes the map from Opening to Closed and returns the focused land. Input only moves
 * the target indices; OnUpdate springs the strips towards them, and the focus follows once a strip
 * has settled. Choosing a land or closing the map calls HideOne on the menu, and ShowRoutine goes
 * on to fade out when its panel level closes. Init has to come before the rest, since it creates
 * the routines.
 */
#include "ui/map/map_timeline_menu.h"

#include "common/maths/mathf_x.h"
#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/utf8.h"
#include "engine/input/input.h"
#include "flow/game.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/input/input_action_ids.h"
#include "ui/map/ui_land.h"
#include "ui/map/ui_reign.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"
#include "world/biome/biome_data.h"

REFLECT(MapTimelineMenu, Component) {
  FIELD(closeButton);
  FIELD(confirmButton);
  FIELD(mapArea);
  FIELD(timelineArea);
  FIELD(landScroller);
  FIELD(reignScroller);
  FIELD(reignPrefab);
  FIELD(canvasGroup);
  FIELD(mapAnimator);
  FIELD(timelineAnimator);
  FIELD(fadeTime);
  FIELD(scrollSpringTightness);
  FIELD(scrollSpringDamping);
  FIELD(preLandRevealDelaySec);
  FIELD(springTightnessModifier);
  FIELD(buttonPushSound);
  FIELD(selectSound);
  FIELD(reignSelectSound);
  FIELD(newIslandAudioSource);
  METHOD(OnButtonLeft);
  METHOD(OnButtonRight);
  METHOD(OnButtonUp);
  METHOD(OnButtonDown);
  METHOD(OnButtonConfirm);
  METHOD(OnButtonClose);
}

ROUTINE(MapTimelineMenu::ShowRoutine).Slots("targetDepth", "openOptions", "result");
ROUTINE(MapTimelineMenu::SetFocusedReignRoutine).Slots("newFocusedReign");

namespace {

constexpr int AP_Open = Animator::StringToHash("AP_Open");
constexpr int AP_Close = Animator::StringToHash("AP_Close");

constexpr float LandSpacing = 250.f;
constexpr float ReignSpacing = 45.f;
constexpr float SettledWithin = 2.f;
/// A spring that took a long frame in one step would fly apart.
constexpr float LongestSpringStep = 1.f / 30.f;
constexpr float AxisThreshold = 0.2f;

// The x of each half when it shares the screen, and when it has it alone.
constexpr float MapBesideX = 10.f;
constexpr float MapAloneX = 70.f;
constexpr float TimelineBesideX = -15.f;
constexpr float TimelineAloneX = -175.f;

/// Row 0 is the present reign, and the lost ones follow from the latest.
const PreviousReignInfo& ReignInRow(const CampaignSaveData& campaign, size_t row) {
  // With three lost reigns, row 1 reads index 2, the latest, and row 3 reads index 0. A row past
  // the last makes at() throw.
  return row == 0 ? campaign.currentReign : campaign.previousReigns.at(campaign.previousReigns.size() - row);
}

/// False when the step would leave the `count` things that there are.
bool StepWithin(int& index, int direction, ptrdiff_t count) {
  // Only the sign of the direction counts, so a step is always one place. From index 2 of 3, a
  // step forward gives 3 and is refused, with the index left as it was.
  const int next = index + (direction < 0 ? -1 : 1);
  if (next < 0 || next >= count) return false;
  index = next;
  return true;
}

}  // namespace

void MapTimelineMenu::Init() {
  // Land indices come from the size of the list, so it has to be empty before LoadLands fills it.
  ClearLands();
  show = Skein::Create<&MapTimelineMenu::ShowRoutine>(this);
  setFocusedReign = Skein::Create<&MapTimelineMenu::SetFocusedReignRoutine>(this);
  for (AnimationX::TriggerRoutine& routine : triggerAnimation)
    routine = Skein::Create<&AnimationX::TriggerAnimationRoutine>();
}

// The strip moves left to bring a later land into view: land 2 needs -500.
float MapTimelineMenu::GetXPosForLand(int land) { return static_cast<float>(land) * -LandSpacing; }

// The list moves the other way along its axis: reign 2 needs 90.
float MapTimelineMenu::GetYPosForReign(int reign) { return static_cast<float>(reign) * ReignSpacing; }

// Slot 0 rolls the map and slot 1 the timeline. While either runs, or the map is changing reigns,
// OnUpdate takes no input.
bool MapTimelineMenu::isAnimating() const {
  return triggerAnimation[0]->running() || triggerAnimation[1]->running() || setFocusedReign->running();
}

// What it shows

void MapTimelineMenu::ClearLands() {
  // Walks a copy, because destroying a child changes the list of children. The clouds belong to
  // the strip itself and stay, however their name is capitalised.
  for (const Ref<SceneObject>& child : std::vector(landScroller->object()->children())) {
    if (Utf8::ToLower(child->name()) != "clouds") DestroyImmediate(child);
  }
  lands.clear();
}

void MapTimelineMenu::LoadLands(const std::vector<Ref<SceneObject>>& landTemplates) {
  const Ref<SceneObject> strip = landScroller->object();
  for (const Ref<SceneObject>& landTemplate : landTemplates) {
    const Ref<SceneObject> land = Instantiate(BiomeData::GetAssetSwap(landTemplate), strip);
    land->setLocalScale(Vector3(1.f));
    // The size before the push is the new land's index. Land 2 stands at 500 within the strip, so
    // moving the strip to -500 brings it to the middle.
    land->GetComponent<RectTransform>()->anchoredPosition.x = -GetXPosForLand(static_cast<int>(lands.size()));
    // Puts the land just before the last child, so clouds that come last stay last. With the
    // clouds alone, the first land makes two children and goes to index 0, and the next makes
    // three and goes to 1.
    land->SetSiblingIndex(strip->childCount() - 2);
    lands.push_back(land->GetComponent<UILand>());
  }
}

void MapTimelineMenu::UpdateLands(const PreviousReignInfo& reignInfo) {
  for (int index = 0; index < std::ssize(lands); ++index) {
    // A furthest land of 2 shows lands 0, 1 and 2. The shown lands have no gaps, which lets
    // MoveTargetFocusedLand use their count as its limit.
    lands[index]->object()->SetActive(index <= reignInfo.furthestUnlockedLand);
    if (lands[index]->activeSelf()) lands[index]->UpdateLand(reignInfo, index);
  }
}

void MapTimelineMenu::UpdateReigns(CampaignSaveData& campaign) {
  CampaignSaveData::UpdatePlayerAppearancesAndReign();
  // One more than the lost reigns, for the present one in row 0.
  const size_t rowCount = campaign.previousReigns.size() + 1;
  // Rows from an earlier opening are used again; only the surplus is destroyed, and only the
  // shortfall is created.
  for (; reigns.size() > rowCount; reigns.pop_back()) DestroyImmediate(reigns.back()->object());
  while (reigns.size() < rowCount) reigns.push_back(Instantiate(reignPrefab, reignScroller->object()));

  for (size_t row = 0; row < rowCount; ++row) {
    const PreviousReignInfo& reign = ReignInRow(campaign, row);
    reigns[row]->SetData(reign.playerAppearance, reign.crownStolenBy, reign.crownLostInExplosion, reign.daysSurvived,
                         reign.isCurrent);
  }
}

void MapTimelineMenu::SetMapAndTimelineVisibility(bool mapVisible, bool timelineVisible) {
  mapArea->object()->SetActive(mapVisible);
  timelineArea->object()->SetActive(timelineVisible);
  mapArea->anchoredPosition.x = timelineVisible ? MapBesideX : MapAloneX;
  timelineArea->anchoredPosition.x = mapVisible ? TimelineBesideX : TimelineAloneX;
}

// Opening and closing

void MapTimelineMenu::Prepare(const Options& options) {
  // Set first, since this state keeps OnUpdate from springing the strips while they are being
  // placed.
  _currentState = State::Opening;
  currentOptions = options;
  horizontalScrollSpringVelocity = verticalScrollSpringVelocity = 0.f;
  focusedReign = targetFocusedReign = 0;
  // The two lands may differ, as when a new one is to be revealed: the strip starts at the first,
  // and SlideToTargetLand carries it to the second.
  focusedLand = options.initiallyFocusedLand;
  targetFocusedLand = options.targetFocusedLand;
  landScroller->anchoredPosition = {GetXPosForLand(focusedLand), GetYPosForReign(0)};

  closeButton->object()->SetActive(options.userCanCloseMap);
  confirmButton->object()->SetActive(options.userCanSelectLand);
  closeButton->Select();
  canvasGroup->alpha = 0.f;

  CampaignSaveData& campaign = *CampaignSaveData::current();
  // Brings the present reign up to date before the rows and the lands are drawn from it.
  campaign.currentReign.UpdateCurrentLandInfo();
  if (options.updateReign) UpdateReigns(campaign);
  UpdateLands(campaign.currentReign);
}

Routine::Steps MapTimelineMenu::ShowRoutine(SkeinValueRef<int> targetDepth, Options openOptions,
                                            Routine::Return<std::optional<int>>& result) {
  const Ref<Menu> menu = Menu::Inst();
  const PanelLevel level = PanelLevel::Open(*targetDepth);
  Prepare(openOptions);
  co_yield FadeTo(1.f);

  menu->mapRollOut->Play();
  if (openOptions.showTimeline) menu->timelineRollOut->Play();
  SetMapAndTimelineVisibility(true, openOptions.showTimeline);
  Roll(AP_Open);
  // Also ends when the level closes, so that closing early needn't wait for the roll to finish.
  co_yield Wait::Until().False([this] { return isAnimating(); }) | level.UntilClosed();
  co_yield Wait::For().RealSeconds(preLandRevealDelaySec);
  co_yield SlideToTargetLand();

  _currentState = openOptions.showTimeline ? State::ShowingWithTimeline : State::ShowingMapOnly;
  co_yield level.UntilClosed();

  _currentState = State::Closing;
  // A roll that is still running is left alone, and the map then just fades out.
  if (!isAnimating()) Roll(AP_Close);
  co_yield FadeTo(0.f);
  // Stopped before the result is read, because a change of reign in progress would still write
  // focusedLand.
  setFocusedReign->Stop();
  for (const AnimationX::TriggerRoutine& routine : triggerAnimation) routine->Stop();
  _currentState = State::Closed;
  menu->continueButton->Select();
  // The land in focus is returned whether the player chose it or only closed the map.
  result = focusedLand;
}

void MapTimelineMenu::Roll(int trigger) {
  triggerAnimation[0]->Start(mapAnimator, trigger, true, {.waitUntilCompleted = false});
  if (currentOptions.showTimeline)
    triggerAnimation[1]->Start(timelineAnimator, trigger, true, {.waitUntilCompleted = false});
}

Routine::Steps MapTimelineMenu::FadeTo(float alpha) {
  // The exact comparison can end the loop because MoveTowards stops on the target without passing
  // it. With a fadeTime of 0.5, a frame of 0.1 seconds moves the alpha by 0.2.
  while (canvasGroup->alpha != alpha) {
    canvasGroup->alpha = Mathf::MoveTowards(canvasGroup->alpha, alpha, Time::realDeltaTime() / fadeTime);
    co_yield Wait::ForUpdate;
  }
}

Routine::Steps MapTimelineMenu::SlideToTargetLand() {
  if (!currentOptions.showTimeline) selectSound->Play();
  // The reveal has a tightness of its own, so its pace can be tuned apart from the player's
  // scrolling.
  const float tightness = scrollSpringTightness * springTightnessModifier;
  const float target = GetXPosForLand(targetFocusedLand);
  float& x = landScroller->anchoredPosition.x;
  // Ends within 2 units of the target. It leaves focusedLand alone; OnUpdate sets that once the
  // state is no longer Opening.
  for (float velocity = 0.f; std::abs(target - x) > SettledWithin;) {
    const float step = SpringStep();
    // The velocity changes before the position does, so each step already feels the spring's
    // latest pull.
    velocity += MathfX::ForceAtEndsOfSpring(tightness, x - target, scrollSpringDamping, velocity) * step;
    x += velocity * step;
    co_yield Wait::ForUpdate;
  }
}

Routine::Steps MapTimelineMenu::SetFocusedReignRoutine(int newFocusedReign) {
  Menu::Inst()->mapRollIn->Play();
  // Waits until the map has rolled up, so the lands change out of sight.
  co_yield triggerAnimation[0]->Call(mapAnimator, AP_Close, true);

  const PreviousReignInfo& reign = ReignInRow(*CampaignSaveData::current(), newFocusedReign);
  UpdateLands(reign);
  // Focus and target change together and the strip jumps to its place below. Otherwise OnUpdate
  // would slide it there from the old reign's land.
  focusedLand = targetFocusedLand = reign.currentLand;
  // Now equal to the row that was asked for, so OnUpdate won't start this routine again when it
  // ends.
  focusedReign = newFocusedReign;
  landScroller->anchoredPosition.x = GetXPosForLand(focusedLand);

  Menu::Inst()->mapRollOut->Play();
  co_yield triggerAnimation[0]->Call(mapAnimator, AP_Open, true);
}

// Scrolling

float MapTimelineMenu::SpringStep() { return std::min(Time::realDeltaTime(), LongestSpringStep); }

bool MapTimelineMenu::Spring(float& position, float& velocity, float target) const {
  const float step = SpringStep();
  velocity +=
      MathfX::ForceAtEndsOfSpring(scrollSpringTightness, position - target, scrollSpringDamping, velocity) * step;
  // Within 2 units the position is left alone and the answer is false, which callers take as
  // settled: at -498.5 with a target of -500 it no longer moves.
  if (std::abs(target - position) <= SettledWithin) return false;
  position += velocity * step;
  return true;
}

bool MapTimelineMenu::isShowing() const {
  return _currentState == State::ShowingMapOnly || _currentState == State::ShowingWithTimeline;
}

void MapTimelineMenu::OnUpdate() {
  // While it opens, the opening slide alone moves the strip.
  if (_currentState == State::Opening) return;
  float& x = landScroller->anchoredPosition.x;
  if (!Spring(x, horizontalScrollSpringVelocity, GetXPosForLand(targetFocusedLand)) &&
      focusedLand != targetFocusedLand) {
    // The focus changes only here, after the strip has come to rest, so TryChooseLand can't take a
    // land that is still sliding in.
    x = Mathf::Round(x);
    focusedLand = targetFocusedLand;
  }
  // The list holds still while the map changes reigns, so no second change can start over the
  // first.
  if (!setFocusedReign->running()) {
    float& y = reignScroller->anchoredPosition.y;
    if (!Spring(y, verticalScrollSpringVelocity, GetYPosForReign(targetFocusedReign)) &&
        focusedReign != targetFocusedReign) {
      y = Mathf::Round(y);
      // Leaves focusedReign as it is; the routine sets it once the new lands are in place.
      setFocusedReign->Start(targetFocusedReign);
    }
  }
  if (!isAnimating()) CheckPlayerInput();
}

// Input

/// A finger drags the strip, so it moves the focus the other way.
Vector2 MapTimelineMenu::ReadAxes() const {
  const InputPlayer& player = Input::GetPlayer(0);
  const auto read = [&](int action) {
    return player.IsCurrentInputSource(action, ControllerType::Custom) ? -player.GetAxis(action)
                                                                       : player.GetAxis(action);
  };
  return {read(InputActionIds::Horizontal), read(InputActionIds::Vertical)};
}

void MapTimelineMenu::CheckPlayerInput() {
  const Vector2 axes = ReadAxes();
  // The stronger axis wins, and a tie goes to the vertical one. Unless the timeline is showing,
  // only the horizontal axis counts: (0.3, 0.9) then steps one land on, but with the timeline it
  // moves through the reigns.
  const int axis = std::abs(axes.x) > std::abs(axes.y) || _currentState != State::ShowingWithTimeline ? 0 : 1;
  // Both axes are cleared and the one in use is stored again below, so a held stick steps only
  // once. At 0.9 the first frame finds 0 and steps, and the next finds 1 and doesn't. The stick
  // must fall to 0.2 or less, or change axis, before it steps again.
  const bool wasAtRest = std::exchange(navigationalInput, Vector2(0.f))[axis] == 0.f;
  if (std::abs(axes[axis]) > AxisThreshold) {
    const int direction = axes[axis] > 0.f ? 1 : -1;
    navigationalInput[axis] = static_cast<float>(direction);
    // Up is positive on the axis but goes to a lower row, towards the present reign, hence the
    // minus.
    if (wasAtRest) axis == 0 ? MoveTargetFocusedLand(direction) : MoveTargetFocusedReign(-direction);
  }

  const InputPlayer& player = Input::GetPlayer(0);
  // Choosing comes before cancelling, so with both held in one frame only the choice is tried.
  if (currentOptions.userCanSelectLand &&
      (player.GetButton(InputActionIds::Pay) || player.GetButton(InputActionIds::Submit))) {
    TryChooseLand();
  } else if (currentOptions.userCanCloseMap && isShowing() && player.GetButton(InputActionIds::Cancel)) {
    // Held on while the map fades out, it would close one more panel of the menu each frame.
    Menu::Inst()->HideOne();
  }
}

void MapTimelineMenu::MoveTargetFocusedLand(int direction) {
  // Lands the shown reign hasn't unlocked are inactive and can't be reached.
  const auto shownLands = std::ranges::count_if(lands, [](const Ref<UILand>& land) { return land->activeSelf(); });
  if (StepWithin(targetFocusedLand, direction, shownLands)) selectSound->Play();
}

void MapTimelineMenu::MoveTargetFocusedReign(int direction) {
  if (StepWithin(targetFocusedReign, direction, std::ssize(reigns))) reignSelectSound->Play();
}

/// Only while the map shows: the key that chose a land is still held while the map fades out, and each more choice
/// would close one more panel of the menu.
void MapTimelineMenu::TryChooseLand() {
  // The strip must have settled on the target, and the land the player is already on can't be
  // chosen.
  if (!isShowing() || focusedLand != targetFocusedLand || focusedLand == Managers::Inst()->game->currentLand) return;
  if (!newIslandAudioSource->isPlaying()) newIslandAudioSource->Play();
  // Closes the panel that ShowRoutine is waiting on, which then returns the focused land.
  Menu::Inst()->HideOne();
}

void MapTimelineMenu::OnButtonLeft() {
  // The step plays its own sound if it succeeds; the push sound below plays even at the end of the
  // strip.
  MoveTargetFocusedLand(-1);
  buttonPushSound->Play();
}

void MapTimelineMenu::OnButtonRight() {
  MoveTargetFocusedLand(1);
  buttonPushSound->Play();
}

void MapTimelineMenu::OnButtonUp() {
  MoveTargetFocusedReign(-1);
  buttonPushSound->Play();
}

void MapTimelineMenu::OnButtonDown() {
  MoveTargetFocusedReign(1);
  buttonPushSound->Play();
}

void MapTimelineMenu::OnButtonConfirm() {
  buttonPushSound->Play();
  TryChooseLand();
}

void MapTimelineMenu::OnButtonClose() {
  // A second press during the fade would close another panel of the menu.
  if (_currentState == State::Closed || _currentState == State::Closing) return;
  const Ref<Menu> menu = Menu::Inst();
  if (currentOptions.showTimeline) menu->timelineRollIn->Play();
  menu->HideOne();
  buttonPushSound->Play();
  menu->mapRollIn->Play();
}
