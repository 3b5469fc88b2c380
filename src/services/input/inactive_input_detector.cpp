/*
 * Watches for input from anyone but the first player and raises the co-op prompts. Raising one
 * sets handlingInactiveInput, which holds back further offers until an answer comes in through a
 * Post method. Suppression sets the same flag along with its own, so either state blocks an offer.
 */
#include "services/input/inactive_input_detector.h"

#include "common/scene/managers.h"
#include "engine/input/input.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "ui/menu/menu.h"
#include "world/challenge/challenge_data.h"

REFLECT(InactiveInputDetector, Component) {}

namespace {

Ref<InactiveInputDetector> instance;

bool SomebodyElsePressedAButton() {
  const auto isPressedByAnother = [](const Controller* pad) {
    // Covers connected pads that the first player does not own, including those that belong to
    // nobody.
    return !Input::GetPlayer(0).Owns(*pad) && pad->isConnected && pad->GetAnyButtonDown();
  };
  return std::ranges::any_of(Input::joysticks(), isPressedByAnother) || Input::GetPlayer(1).GetAnyButtonDown();
}

}  // namespace

Ref<InactiveInputDetector> InactiveInputDetector::Inst() { return instance; }

void InactiveInputDetector::OnCreate() {
  instance = this;
  Input::OnControllerConnected().Subscribe(this, &InactiveInputDetector::OnControllerConnected);
  Input::OnControllerPreDisconnect().Subscribe(this, &InactiveInputDetector::OnControllerPreDisconnect);
}

bool InactiveInputDetector::MayOfferCoop() const {
  if (Managers::COOP_ENABLED || NetworkBigBoss::IsOnline() || handlingInactiveInput || currentlySuppressed)
    return false;
  return Menu::InstExists() && Menu::Inst()->coopAllowed && Managers::InstExists() && Managers::Inst()->game &&
         !ChallengeData::Current();
}

void InactiveInputDetector::OnUpdate() {
  if (!SomebodyElsePressedAButton() || !MayOfferCoop()) return;
  // Set before the prompt is triggered, so that further presses do not ask again while it waits.
  handlingInactiveInput = askedByController = true;
  Managers::Inst()->game->TriggerCoopPrompt(false);
}

void InactiveInputDetector::OnControllerConnected(Controller& controller) {
  // The second player's controller is back, so the wait ends without an answer.
  if (Input::GetPlayer(1).Owns(controller)) handlingInactiveInput = false;
}

void InactiveInputDetector::OnControllerPreDisconnect(Controller& controller) {
  if (!Input::GetPlayer(1).Owns(controller)) return;
  handlingInactiveInput = askedByController = true;
  if (Managers::InstExists()) {
    Managers::Inst()->game->TriggerCoopEndPrompt();
  } else {
    // Without the managers there is no game to show a prompt, so co-op is switched off directly.
    Managers::COOP_ENABLED = false;
  }
}

void InactiveInputDetector::PostCoopPrompt(CoopPromptResponse response) {
  // Both flags are cleared whatever the answer, so a refusal lets a later press ask again.
  handlingInactiveInput = askedByController = false;
  if (response != CoopPromptResponse::StartSplitscreen) return;
  Managers::TABLET_COOP_ENABLED = true;
  Menu::Inst()->HandleCoopToggle(true);
}

void InactiveInputDetector::PostCoopEndPrompt(CoopEndPromptResponse response) {
  handlingInactiveInput = askedByController = false;
  if (response == CoopEndPromptResponse::StopSplitscreen) Menu::Inst()->HandleCoopToggle(false);
}

void InactiveInputDetector::Suppress() { handlingInactiveInput = currentlySuppressed = true; }

void InactiveInputDetector::Suppress(float seconds) {
  // Stops an earlier countdown, which would otherwise end the new suppression too soon. If 10
  // seconds are asked for when 3 of an earlier 5 have passed, the old task would clear the flags
  // after 2 more.
  EndSuppress();
  suppressionRoutine = StartTask(SuppressFor(seconds));
}

void InactiveInputDetector::EndSuppress() {
  StopTask(suppressionRoutine);
  handlingInactiveInput = currentlySuppressed = false;
}

// Counts the game's own frame times, so that a paused game stays suppressed.
Task InactiveInputDetector::SuppressFor(float seconds) {
  Suppress();
  for (float counted = 0.f; counted < seconds; counted += Time::deltaTime()) co_yield Task::NextFrame();
  // Clears the flags here instead of calling EndSuppress, which would stop the very task that is
  // running.
  handlingInactiveInput = currentlySuppressed = false;
  suppressionRoutine = {};
}
