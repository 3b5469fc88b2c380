/*
 * Runs an island on a co-op client, which acts on the flags that reach it instead of judging the
 * outcome itself. The playing state sleeps until the signal, the flag or the user changes, then
 * goes to an ending state, quits with a result or opens the menu. Defeating the greed leads back
 * to playing, while the other endings wait for the host to change land. Waits are followed by
 * checks that leave the state if the user has changed or the host is gone.
 */
#include "flow/program_director.h"
#include "flow/run/run_routine.h"
#include "flow/run/victory_stats.h"
#include "monarch/player.h"
#include "platform/stats/stat.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "ui/ingame/curtain_handler.h"
#include "ui/ingame/interface_overlay.h"
#include "ui/menu/menu.h"

// Returns only while the connection stands. The user is checked first, so a changed user outweighs
// a lost connection. The text serves the log alone.
Routine::Steps Game::Run_::QuitIfDisconnected(std::string_view where) {
  co_yield UserCheck();
  if (flag != RunFlag::Disconnected) co_return;
  Log::Error("Set Result: Disconnected {0}", where);
  co_yield QuitWith(Result::Disconnected);
}

Routine::Steps Game::Run_::WaitWhileConnected(float seconds, std::string_view where) {
  const Wait disconnected = Wait::For().ArgValue(flagArgument, RunFlag::Disconnected);
  const Wait timeUp = Wait::For().Seconds(seconds);
  // The first of the three ends the wait. The check that follows keeps the caller from playing on
  // through an ending once the host is gone.
  co_yield disconnected | timeUp | [] { return UserChanged(); };
  co_yield QuitIfDisconnected(where);
}

Routine::Steps Game::Run_::NetworkClientPlaying() {
  for (;;) {
    const Wait signalled = Wait::Until().ArgChange(signalArgument);
    const Wait flagged = Wait::Until().ArgChange(flagArgument);
    co_yield signalled | flagged | [] { return UserChanged(); };
    co_yield QuitIfDisconnected("(Game:1565");

    switch (flag) {
      case RunFlag::Lost:
      case RunFlag::TimeUp:
      case RunFlag::SailAway: co_yield Routine::Goto(State::NetworkClientEnding); break;
      case RunFlag::GreedDefeat: co_yield Routine::Goto(State::NetworkClientGreedDefeat); break;
      case RunFlag::JoinRemoteGame: co_yield QuitWith(Result::Join); break;
      case RunFlag::HostChangedLand:
        CurtainHandler::Inst()->FadeIn(ProgramDirector::CurtainSeconds);
        co_yield QuitWith(Result::HostChangedLand);
        break;
      // A change of signal wakes the loop too, so the flag may be one with no case of its own. The
      // client then plays on unless the menu was asked for.
      default:
        if (MenuWasAskedFor()) co_yield Routine::Goto(State::Menu);
    }
  }
}

Routine::Steps Game::Run_::NetworkClientEnding() {
  // The menu can be opened from the loop below, which leaves this state. When it is entered again,
  // the mark skips the announcement and goes straight to waiting for the host.
  if (!std::exchange(locals.doneVignette, true)) {
    // Copied because the flag can change during the four seconds, and the notification must name
    // the ending that led here.
    const RunFlag ending = flag;
    FreezeForEnding();
    self->interfaceOverlay->ShowVignette();
    co_yield WaitWhileConnected(4.f, "(Game:1615)");
    self->interfaceOverlay->StartFullscreenResultNotification(ending);
    if (!self->CaveDeath()) self->_mainCamera->SetTarget(Managers::Inst()->dominion->playerTwo->object(), false, false);
  }

  // The host may have moved on already, while the vignette closed.
  while (flag != RunFlag::HostChangedLand && flag != RunFlag::Disconnected) {
    if (CampaignSaveData::current()->challengeId != 0 && flag != RunFlag::SailAway) Menu::Inst()->ShowRankUpPanel();
    const Wait landChanged = Wait::For().ArgValue(flagArgument, RunFlag::HostChangedLand);
    const Wait disconnected = Wait::For().ArgValue(flagArgument, RunFlag::Disconnected);
    const Wait signalled = Wait::Until().ArgChange(signalArgument);
    co_yield landChanged | disconnected | signalled | [] { return UserChanged(); };
    if (MenuWasAskedFor()) co_yield Routine::Goto(State::Menu);
    co_yield UserCheck();
  }

  // The loop was left on one of two flags. A disconnection quits in the check below, and a change
  // of land falls through to the last line.
  self->FadeIslandOut();
  co_yield QuitIfDisconnected("(Game:1671)");
  co_yield QuitWith(Result::HostChangedLand);
}

Routine::Steps Game::Run_::NetworkClientGreedDefeat() {
  FreezeForEnding();
  self->victoryMusic->Play();
  self->interfaceOverlay->ShowVignette();
  self->_mainCamera->SetTarget(CaveMouthX(), self->CaveDeath());
  // Copied before the waits, so that the panels show the figures that came with this victory even
  // if new arguments arrive meanwhile.
  const RunFlagArgs victory = flagArgs;
  co_yield WaitWhileConnected(2.f, "(Game:1716)");
  co_yield ShowHintFor(Hint::GreedDefeated, InfoText::ShowPos::PlayerTwo, 3.f);

  Time::setTimeScale(0.f);
  if (!InChallenge()) {
    using namespace VictoryStats;
    co_yield Menu::Inst()->showStatsAndCredits->Call(
        Panel(reign, victory.statSet0), Panel(Subjects(Stat::Pikemen), victory.statSet1), victory.rollCredits);
  }
  co_yield QuitIfDisconnected("(Game:1762)");

  ResumeAfterVictory();
  const Ref<Player> monarch = Managers::Inst()->dominion->GetPlayer(1);
  self->SendInputTo(monarch);
  if (monarch && !self->CaveDeath()) self->_mainCamera->SetTarget(monarch->object());
  co_yield Routine::Goto(State::NetworkClientPlaying);
}
