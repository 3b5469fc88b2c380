/*
 * Runs the overlay as a small state machine and refreshes its read-outs. `OnUpdate` samples the
 * frame rate, writes the texts, reads the debug control and then carries out an opening that was
 * put off. `SetState` switches the controls, the read-outs' visibility and the selection together,
 * so changes of state have to go through it. While the overlay is open, the task from
 * `RefreshSlowly` renews the costlier panels. Calls about spawning, decay and biomes are handed on
 * to the components on the same object.
 */
#include "debug/debug_tools.h"

#include <numeric>

#include "common/scene/managers.h"
#include "common/units/util.h"
#include "debug/debug_camera.h"
#include "debug/debug_cheats.h"
#include "debug/debug_spawner.h"
#include "debug/panels/debug_blender_panel.h"
#include "debug/panels/debug_decay_panel.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/text.h"
#include "engine/input/input.h"
#include "engine/render/window.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "net/transport/net_router.h"
#include "platform/stats/achievement_manager.h"
#include "platform/stats/stats.h"
#include "presentation/camera/screen_manager.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "services/input/input_action_ids.h"

REFLECT(DebugTools, Component) {
  FIELD(mainControls);
  FIELD(inGameButton);
  FIELD(readoutGroup);
  FIELD(pressesToOpen);
  FIELD(actionsPanel);
  FIELD(teleportPanel);
  FIELD(cameraPanel);
  FIELD(statsPanel);
  FIELD(networkingPanel);
  FIELD(FPSText);
  FIELD(minFPSText);
  FIELD(pingText);
  FIELD(lostPkgText);
  FIELD(timeText);
  FIELD(statusText);
  FIELD(screenText);
  FIELD(networkStatusText);
  FIELD(statNamesText);
  FIELD(statValuesText);
  FIELD(achievementValuesText);
  FIELD(gyroGravityX);
  FIELD(gyroGravityY);
  FIELD(gyroGravityZ);
  FIELD(gyroRotX);
  FIELD(gyroRotY);
  FIELD(gyroRotZ);
  METHOD_AS("OnInGameButton", self.OpenButtonPressed());
  METHOD_AS("OnButtonHideDebugger", self.SetState(DebugTools::State::Hidden));
  // Only flips the flag. `SetState` reads it when the overlay closes, and then leaves the
  // read-outs visible if it is set.
  METHOD_AS("OnButtonShowFPS", self._showFPS = !self._showFPS);
  METHOD_AS("OnButtonActions", self.ShowPanel(self.actionsPanel));
  METHOD_AS("OnButtonTeleport", self.ShowPanel(self.teleportPanel));
  METHOD_AS("OnButtonCamera", self.ShowPanel(self.cameraPanel));
  METHOD_AS("OnButtonStats", self.ShowPanel(self.statsPanel));
  METHOD_AS("OnButtonNetworking", self.ShowPanel(self.networkingPanel));
}

namespace {

constexpr float QuickPressSeconds = 0.5f;
constexpr float SlowRefreshSeconds = 0.5f;

// Puts the break before each further line, so "A" and "B" become two lines with no empty one at
// the end.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

void ClearSelection() {
  if (const Ref<EventSystem> events = EventSystem::current()) events->SetSelected(nullptr);
}

}  // namespace

Ref<IDebugTools> IDebugTools::Inst() { return DebugTools::Inst(); }

bool IDebugTools::IsDevelopmentBuild() { return HEARTHWARD_DEVELOPMENT_BUILD; }

void DebugTools::OnCreate() {
  SingletonComponent::OnCreate();
  // Set by hand, because `_state` already starts as `Hidden` and `SetState` does nothing when the
  // state stays the same.
  mainControls->SetActive(false);
  readoutGroup->alpha = 0.f;
  // `ShowPanel` switches off the panel held here, so there has to be one before its first call.
  _openPanel = actionsPanel;
  _openPanel->SetActive(true);
}

void DebugTools::SetDecayLog(const std::string& log) { GetComponent<DebugDecayPanel>()->SetDecayLog(log); }

Ref<SceneObject> DebugTools::SpawnPrefab(Ref<SceneObject> prefab, float offset, Vector3 pos, bool initialSpawn,
                                         int netId) {
  return GetComponent<DebugSpawner>()->SpawnPrefab(prefab, offset, pos, initialSpawn, netId);
}

void DebugTools::InitializeBlenderStates() { GetComponent<DebugBlenderPanel>()->InitializeBlenderStates(); }

// For the blender panel this only notes the index; its buttons are rebuilt by the next
// `InitializeBlenderStates`, which opening the overlay calls.
void DebugTools::SetCurBiomeIndex(int index) {
  GetComponent<DebugBlenderPanel>()->SetCurBiomeIndex(index);
  GetComponent<DebugCheats>()->OfferItemsOfPowerIn(index);
}

void DebugTools::OnUpdate() {
  // A ring of the last 90 frames, about 1.5 seconds at 60 frames a second. It is filled even while
  // the overlay is hidden, so that the figures are there when it opens.
  _fps[_fpsArrayIndex] = 1.f / Time::realDeltaTime();
  _fpsArrayIndex = (_fpsArrayIndex + 1) % MaxFPSSamples;
  if (IsOpen() || _state == State::ClosedWithFPS || _showFPS) UpdateReadouts();
  if (IsOpen()) UpdateGyroscope();

  // Read before the flag is taken, so a press that sets `_openButtonPressed` opens the overlay in
  // this same frame. The exchange clears the flag, and one request opens it once.
  ReadOpenControl();
  if (std::exchange(_openButtonPressed, false)) SetState(State::Open);
  // Otherwise Submit, which on a pad is also Pay, would open the overlay.
  if (!IsOpen() && inGameButton->isSelected()) ClearSelection();
}

// Opening and closing

void DebugTools::ReadOpenControl() {
  if (!Input::GetPlayer(0).GetButtonDown(InputActionIds::Debug)) return;
  // Measures the gap to the previous press, not the length of the whole series. Presses at 0, 0.4,
  // 0.8, 1.2 and 1.6 seconds count as five, while a gap above half a second starts again from
  // zero.
  if (Time::realTime() - std::exchange(lastDebugTime, Time::realTime()) > QuickPressSeconds) debugCounter = 0;
  // An open overlay skips the count, so a single press closes it.
  if (!IsOpen() && ++debugCounter < (IsDevelopmentBuild() ? 1 : pressesToOpen)) return;
  debugCounter = 0;
  OpenButtonPressed();
}

void DebugTools::OpenButtonPressed() {
  if (!Managers::InstExists() || !Managers::Inst()->game) return;
  // The peer with world authority may switch the overlay only during play; a client isn't held to
  // this. The check covers closing by this route too.
  if (NetworkBigBoss::HasWorldAuth() && Managers::Inst()->game->state() != GameState::Playing) return;
  // `Open` and `Closed` change places at once. From the other states the opening waits for
  // `OnUpdate`.
  if (_state == State::Open || _state == State::Closed) return SetState(IsOpen() ? State::Closed : State::Open);
  _openButtonPressed = true;
}

void DebugTools::SetState(State newState) {
  if (std::exchange(_state, newState) == newState) return;
  // Comes before `SelectFirstPanelButton`, which accepts only a button that is active in the
  // hierarchy.
  mainControls->SetActive(IsOpen());
  readoutGroup->alpha = IsOpen() || (_state == State::Closed && _showFPS) ? 1.f : 0.f;
  if (_state == State::Closed) ClearSelection();
  if (!IsOpen()) return;

  GetComponent<DebugCamera>()->InitSceneLinks();
  statNamesText->text = Lines(Stats::GetStatDisplayNames());
  SelectFirstPanelButton();
  // A loop that is still running is kept, so that closing and quickly reopening doesn't start a
  // second one.
  if (!_slowRefresh) _slowRefresh = StartTask(RefreshSlowly());
  InitializeBlenderStates();
  GetComponent<DebugDecayPanel>()->UpdateQuickDecayButton();
}

void DebugTools::ShowPanel(Ref<SceneObject> panel) {
  // The old panel goes off before the new one goes on. In the other order, showing the panel that
  // is already open would leave it switched off.
  std::exchange(_openPanel, panel)->SetActive(false);
  panel->SetActive(true);
  SelectFirstPanelButton();
}

void DebugTools::ShowPanelInTurn(Ref<SceneObject> first, Ref<SceneObject> second) {
  // Opens `first` from any other panel, and `second` only when `first` is showing.
  ShowPanel(first->activeInHierarchy() ? second : first);
}

void DebugTools::SelectFirstPanelButton() {
  const Ref<Button> first = _openPanel->GetComponentInChildren<Button>();
  // A panel with no usable button falls back to the in-game button, so that a pad still has
  // something selected.
  if (!first || !first->isActiveAndEnabled()) return inGameButton->Select();
  ClearSelection();
  first->Select();
}

// Read-outs

void DebugTools::UpdateReadouts() {
  FPSText->text = Format("FPS: {0:0}", std::accumulate(_fps.begin(), _fps.end(), 0.f) / MaxFPSSamples);
  minFPSText->text = Format("MIN: {0:0}", std::ranges::min(_fps));
  // Only an online session has a router to ask; without one both figures show a dash.
  const Ref<INetRouter> router = NetworkBigBoss::IsOnline() ? NetworkBigBoss::Instance()->activeNetRouter() : nullptr;
  pingText->text = Format("PING: {0}", router ? std::to_string(router->GetRTT()) : "-");
  lostPkgText->text = Format("LOSTPKG: {0}", router ? std::to_string(router->GetPacketLoss()) : "-");
  networkStatusText->text = GetNetworkStatusText();
  if (!Managers::InstExists()) return;
  const Ref<Managers> managers = Managers::Inst();
  // Early in loading or outside an island these may be absent. The texts above are already up to
  // date, and those below keep their last content.
  if (!managers->director || !managers->dominion) return;

  timeText->text = Format("TIME: D{0} {1}", managers->director->CurrentSchedulerDay(),
                          Util::TimeToString(managers->director->currentTime()));
  statusText->text = managers->dominion->isSafe() ? "SAFE" : "UNSAFE";
  screenText->text = Format("SCREEN: {0}x{1} @{2:0.0}", Screen::width(), Screen::height(), managers->screen->Zoom());
}

std::string DebugTools::GetNetworkStatusText() {
  if (!NetworkBigBoss::IsOnline()) return "OFFLINE: N/A";
  const bool caughtUp = NetworkBigBoss::HasClientCaughtUp();
  if (!NetworkBigBoss::HasWorldAuth()) return Format("ONLINE: CLIENT{0}", caughtUp ? "" : " [CONNECTING]");
  // Presence is tested first, so a host without a partner reads "EMPTY" whether or not the
  // caught-up flag is set.
  return Format("ONLINE: HOSTING {0}", !NetworkBigBoss::IsClientPresent() ? "EMPTY"
                                       : caughtUp                         ? "CLIENT"
                                                                          : "CONNECTING");
}

void DebugTools::UpdateGyroscope() {
  const auto& gyroscope = Input::gyroscope();
  gyroGravityX->value = gyroscope.gravity[0];
  gyroGravityY->value = gyroscope.gravity[1];
  gyroGravityZ->value = gyroscope.gravity[2];
  gyroRotX->value = gyroscope.userAcceleration[0];
  gyroRotY->value = gyroscope.userAcceleration[1];
  gyroRotZ->value = gyroscope.userAcceleration[2];
}

void DebugTools::UpdateStatistics() {
  // Only the values are renewed here; the names were written when the overlay opened.
  statValuesText->text = Lines(Managers::Inst()->stats->GetStatDisplayValues());
  achievementValuesText->text = Managers::Inst()->achievements->GetAchievementStatusString();
}

Task DebugTools::RefreshSlowly() {
  const Ref<DebugDecayPanel> decay = GetComponent<DebugDecayPanel>();
  // Each round has two waits of half a second, so decay is refreshed every half second and the
  // statistics once a second. The state is tested only at the start of a round, so the loop can
  // outlive a closing by up to a second.
  while (IsOpen()) {
    co_yield Task::RealSeconds(SlowRefreshSeconds);
    decay->RefreshIfShown();
    co_yield Task::RealSeconds(SlowRefreshSeconds);
    if (statsPanel->activeInHierarchy()) UpdateStatistics();
    decay->RefreshIfShown();
  }
}
