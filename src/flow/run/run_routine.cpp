/*
 * Registers the run's states with the routine and holds what they share: the ways out, the checks
 * made after a wait, the handling of common flags and a few helpers for hints and endings. A way
 * out stores the result and hands back a jump to Quitting, which takes effect when the caller
 * yields it. The checks are nested steps that either jump or come back with nothing done.
 */
#include "flow/run/run_routine.h"

#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/cliff_portal_state.h"
#include "engine/input/input.h"
#include "platform/engagement.h"
#include "realm/director.h"
#include "services/input/input_action_ids.h"
#include "ui/ingame/interface_overlay.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/cave/cave_helper.h"
#include "world/challenge/challenge_data.h"

void Game::CreateRun() { run = Skein::Create<Run_>(this); }

// The slot names follow the order of Arguments(), and signalArgument (0) and flagArgument (2) are
// positions in that same order, so a reordering has to change all of them together. A section's
// State is the name by which Goto finds it; Preamble and Loading are registered without one.
void Game::Run_::Declare(Routine::Declaration<Run_> routine) {
  routine.Logged()
      .Slots("signal", "signalArgs", "flag", "flagArgs", "result")
      .Local<&Locals::doneVignette>()
      .Section<&Run_::Preamble>()
      .Section<&Run_::Loading>()
      .Section<&Run_::Intro>(State::Intro)
      .Section<&Run_::Playing>(State::Playing)
      .Section<&Run_::WaitingForP2>(State::WaitingForP2)
      .Section<&Run_::Menu_>(State::Menu)
      .Section<&Run_::Loss>(State::Loss)
      .Section<&Run_::ChallengeEnd>(State::ChallengeEnd)
      .Section<&Run_::GreedDefeat>(State::GreedDefeat)
      .Section<&Run_::SailingAway>(State::SailingAway)
      .Section<&Run_::NetworkClientPlaying>(State::NetworkClientPlaying)
      .Section<&Run_::NetworkClientEnding>(State::NetworkClientEnding)
      .Section<&Run_::NetworkClientGreedDefeat>(State::NetworkClientGreedDefeat)
      .Section<&Run_::Quitting>(State::Quitting);
}

Routine::Yield Game::Run_::QuitWith(Result outcome) {
  result = outcome;
  return Routine::Goto(State::Quitting);
}

Routine::Yield Game::Run_::LeaveWith(Result outcome) {
  // This runs as soon as LeaveWith is called, before the caller yields the jump.
  self->PreExitCampaign();
  return QuitWith(outcome);
}

Routine::Steps Game::Run_::UserCheck() {
  if (UserChanged()) co_yield QuitWith(Result::UserChanged);
}

Routine::Steps Game::Run_::UserAndJoinCheck() {
  // The user check comes first, so a changed user wins over a request to join.
  co_yield UserCheck();
  if (flag == RunFlag::JoinRemoteGame) co_yield QuitWith(Result::Join);
}

Routine::Steps Game::Run_::RestartCheck() {
  // Only peeks at the answer, leaving it in place. An answer that is no restart lets play go on.
  const SaveFailureResponse answer = self->saveGameWithFailurePrompt->peekReturnValue();
  if (!MenuX::IsRestart(answer)) co_return;
  // The client has to be told before the jump, while the run is still going.
  self->SendLandChangeToClient();
  co_yield QuitWith(answer == SaveFailureResponse::RestartCampaign ? Result::RestartCampaign : Result::RestartIsland);
}

Routine::Steps Game::Run_::ActOnCommonFlag(bool& prompted) {
  switch (flag) {
    case RunFlag::JoinRemoteGame: co_yield QuitWith(Result::Join); break;
    case RunFlag::Reload: co_yield LeaveWith(Result::Reload); break;
    case RunFlag::LoadCampaign0: co_yield LeaveWith(Result::LoadCampaign0); break;
    case RunFlag::LoadCampaign1: co_yield LeaveWith(Result::LoadCampaign1); break;
    case RunFlag::LoadCampaign2: co_yield LeaveWith(Result::LoadCampaign2); break;
    case RunFlag::P2LeftMpChallenge:
      // Cleared before the jump; otherwise Playing would find the flag again on its return and
      // come straight back here.
      flag = RunFlag::None;
      co_yield Routine::Goto(State::WaitingForP2);
      break;
    case RunFlag::CoopPrompt:
    case RunFlag::CoopEndPrompt:
      // The flag chooses the prompt, so it can be cleared only afterwards. Setting `prompted`
      // makes Playing skip its save for this pass.
      co_yield flag == RunFlag::CoopPrompt ? self->askCoopPrompt->Call() : self->askEndCoopPrompt->Call();
      flag = RunFlag::None;
      prompted = true;
      break;
    default: break;
  }
}

bool Game::Run_::MenuWasAskedFor() const {
  // The value alone is not enough: the signal starts out as ShowMenu and keeps its last value, so
  // without the test for a change the menu would open again on every pass.
  return Routine::ChangingArg() == signalArgument && signal == RunSignal::ShowMenu;
}

bool Game::Run_::UserChanged() { return !Engagement::Inst()->UserIndexUpToDate(); }

bool Game::Run_::IsPushingStick(int playerId) {
  constexpr float deliberateSeconds = 0.1f;
  // A brief knock of 0.05 seconds does not count as a push, while 0.2 seconds does.
  return Input::GetPlayer(playerId).GetAxisTimeActive(InputActionIds::Horizontal) > deliberateSeconds;
}

bool Game::Run_::InChallenge() { return bool(ChallengeData::Current()); }

Ref<InfoText> Game::Run_::ShowHint(Hint hint, InfoText::ShowPos position, float delay, std::optional<float> duration,
                                   bool showNow) {
  const Ref<InfoText> text = Managers::Inst()->tutorial->GetInfoTextForType(hint);
  if (text) text->Show(delay, position, showNow, false, duration);
  return text;
}

Routine::Steps Game::Run_::ShowHintFor(Hint hint, InfoText::ShowPos position, float seconds) {
  const Ref<InfoText> text = ShowHint(hint, position);
  if (!text) co_return;
  co_yield Wait::For().Seconds(seconds);
  text->FadeOut();
}

// A portal being bombed takes precedence, then the cave on the left, then the one on the right.
// With none of these the answer is 0.
float Game::Run_::CaveMouthX() {
  const CaveHelper& caves = *Managers::Inst()->caveHelper;
  if (const Ref<BombablePortal> portal = caves.CurrentlyBombingPortal()) return portal->WaitPosition();
  for (const Side side : {Side::Left, Side::Right}) {
    if (const auto cave = caves.sidedCaveData[side].state) return cave->x();
  }
  return 0.f;
}

void Game::Run_::FreezeForEnding() {
  Time::setTimeScale(1.f);
  self->ReleasePlayers();
  // Only the director stops. The time scale is set to 1 above, so timed waits in the ending still
  // run, even if time had been slowed or halted.
  Managers::Inst()->director->playing = false;
}

void Game::Run_::ResumeAfterVictory() {
  if (!self->CaveDeath()) self->interfaceOverlay->Hide(1.f);
  // Without this, Playing would act on the old ending again as soon as it resumed.
  flag = RunFlag::None;
  Time::setTimeScale(1.f);
  Managers::Inst()->director->clockSpeedModifier = 1.f;
  Managers::Inst()->director->playing = true;
}
