/*
 * Stages the opening in two routines. `IntroMain` sets the camera, music and deer and reports
 * through `progress` when a move counts; `PlayerTriedToMove` reads that and calls `EndIntro`,
 * which stops the first routine and starts `IntroEnding` for the pan. `AbortIntro` stops both and
 * moves the camera itself. `_ended` keeps a later move from ending the intro again.
 */
#include "flow/intro_sequence.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/require.h"
#include "monarch/player.h"
#include "platform/stats/stats.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_manager.h"
#include "ui/ingame/info_text.h"
#include "wildlife/deer.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/biome/biome_data.h"

REFLECT(IntroSequence, Component) {
  FIELD(unresponsivePeriod);
  FIELD(skipButtonHoldDuration);
  FIELD(moveHintDelay);
  FIELD(panDelay);
  FIELD(playerMovesSound);
  FIELD(deerPrefab);
}

namespace {

constexpr int deerCount = 2;
constexpr float deerSpread = 5.f;
constexpr float openingSeconds = 2.f;

Ref<SceneObject> Monarch() { return Managers::Inst()->dominion->playerOne->object(); }

}  // namespace

void IntroSequence::OnCreate() {
  _introMain = Skein::Create<&IntroSequence::IntroMain>(this);
  _introEnding = Skein::Create<&IntroSequence::IntroEnding>(this);
}

void IntroSequence::RunIntro() { _introMain->Start(); }

ROUTINE(IntroSequence::IntroMain).Waits(1).Slots("progress");
Routine::Steps IntroSequence::IntroMain(Routine::Return<int>& progress) {
  progress = 0;
  _mainCamera = CameraMarshaller::Inst()->GetCamera(0);
  Managers::Inst()->director->playing = false;
  Managers::Inst()->audioManager->PlayTrack(BiomeData::Current()->IntroSong());
  const Ref<SceneObject> clearing = Require::UniqueSceneObjectWithTag(Tags::CameraTargetIntro);
  // Only the side with authority aims the camera and spawns the deer.
  if (Manager::HasAuth()) {
    _mainCamera->SetTarget(clearing, true, false);
    SpawnDeer(clearing->position());
  }

  co_yield Wait::For().Seconds(openingSeconds);
  // Added to the opening wait: with a period of 3, moves begin to count after 2 + 3 = 5 seconds.
  co_yield Wait::For().Seconds(unresponsivePeriod);
  progress = 1;
  co_yield Wait::For().Seconds(moveHintDelay);
}

void IntroSequence::SpawnDeer(Vector3 clearing) {
  // Forgets the deer of an earlier run, so that `EndIntro` scares off only the new ones.
  _deer.clear();
  for (int count = 0; count < deerCount; ++count) {
    const float offset = Random::Range(-deerSpread, deerSpread);
    const Ref<Deer> deer = Pool::Spawn(deerPrefab, clearing + Vector3(offset, 0.5f, 0.f));
    deer->object()->SetParent(Scenes::FindWithTag(Tags::GameLayer));
    // Deer on either side of the clearing are mirrored: an offset of 3 gives an x scale of -1, an
    // offset of -2 gives 1.
    deer->setLocalScale({offset > 0.f ? -1.f : 1.f, 1.f, 1.f});
    _deer.push_back(deer);
  }
}

bool IntroSequence::PlayerTriedToMove() {
  if (_introMain->popReturnValue() != 1 || _ended) return false;
  EndIntro();
  return true;
}

// Does not look at `_ended` or the progress itself; that test is in `PlayerTriedToMove`.
void IntroSequence::EndIntro() {
  FadeHintsOut();
  _ended = true;
  _introMain->Stop();
  playerMovesSound->Play(Monarch()->position());
  Managers::Inst()->stats->SetBool(Stat::IntroDone, true);
  for (const Ref<Deer>& deer : _deer) {
    // A deer may have gone before the intro ends.
    if (deer) deer->RunAwayFrom(Monarch());
  }
  _introEnding->Start();
}

ROUTINE(IntroSequence::IntroEnding).Waits(1);
Routine::Steps IntroSequence::IntroEnding() {
  const Ref<ICameraMarshaller> cameras = CameraMarshaller::Inst();
  // The delay is used twice: with 2 seconds, the pan starts after 2 and the split is considered
  // after 4.
  co_yield Wait::For().Seconds(panDelay);
  if (Manager::HasAuth()) {
    _mainCamera->SetTarget(Monarch());
    const Ref<Player> second = Managers::Inst()->dominion->playerTwo;
    if (Managers::COOP_ENABLED && second) cameras->GetCamera(1)->SetTarget(second->object(), false, true, false);
  }
  co_yield Wait::For().Seconds(panDelay);
  // Split only where the cameras are set never to merge, and only if they are not split yet.
  if (cameras->neverMerge() && !cameras->camerasCurrentlySplit()) cameras->StartSplitCameras();
}

// Both routines stop before the camera is moved, so a pending pan cannot aim it again. With
// authority this needs `IntroMain` to have begun, as that is where `_mainCamera` is set.
void IntroSequence::AbortIntro() {
  _ended = true;
  _introMain->Stop();
  _introEnding->Stop();
  if (Manager::HasAuth()) _mainCamera->SetTarget(Monarch(), true);
  FadeHintsOut();
}

void IntroSequence::FadeHintsOut() {
  for (const Hint hint : {Hint::Introduction, Hint::SkipIntro}) {
    // A hint without a text is passed over.
    if (const Ref<InfoText> text = Managers::Inst()->tutorial->GetInfoTextForType(hint)) text->FadeOut();
  }
}
