/*
 * Passes a monument's remaining days and its activation to its animator, and in the volcano's case
 * to its rumbling sounds. A monument is in the dominion's list from OnCreate to OnDestroy. The
 * count of days is kept in the animator, from which it is saved and to which it is restored.
 */
#include "realm/monument.h"

#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"

REFLECT(MonumentData) {
  FIELD(activated);
  FIELD(currentDay);
}

REFLECT(Monument, Component) {
  FIELD(activated);
  FIELD(shakeStrength);
  FIELD(shakeDuration);
  METHOD(Explode);
  METHOD(TriggerShake);
}

REFLECT(MonumentVolcano, Monument) {
  FIELD(rumbleStartSound);
  FIELD(rumbleLoop1Sound);
  FIELD(rumbleLoop2Sound);
  FIELD(rumbleLoop3Sound);
}

namespace {

constexpr AnimationId kDaysLeft = "DaysLeft";
constexpr AnimationId kActivated = "Activated";
// Shown until the first real count arrives.
constexpr int kPlentyOfDays = 20;
constexpr float kRumbleFadeSeconds = 2.f;

/// Which of the loops belongs to so many days; -1 for silence.
int RumbleStage(int daysLeft) { return daysLeft >= 6 ? -1 : daysLeft >= 4 ? 0 : daysLeft >= 2 ? 1 : 2; }

}  // namespace

void Monument::OnCreate() {
  Managers::Inst()->dominion->monuments.push_back(this);
  animator = GetComponent<Animator>();
  if (animator) animator->SetInteger(kDaysLeft, kPlentyOfDays);
  UpdateAnimator();
}

void Monument::OnDestroy() {
  // The managers may be gone before the monument when everything is torn down.
  if (Managers::InstExists() && Managers::Inst()->dominion)
    std::erase(Managers::Inst()->dominion->monuments, Ref(this));
}

void Monument::UpdateAnimator() {
  if (animator) animator->SetBool(kActivated, activated);
}

void Monument::Activate() {
  activated = true;
  UpdateAnimator();
}

void Monument::Deactivate() {
  activated = false;
  UpdateAnimator();
}

void Monument::UpdateDaysLeft(int daysLeft) {
  if (animator) animator->SetInteger(kDaysLeft, daysLeft);
  UpdateDaysLeftAudio(daysLeft);
}

// Each player's camera has a backdrop of its own.
void Monument::TriggerShake() {
  const Ref<MainCamera> camera =
      CameraMarshaller::Inst()->GetCamera(layer() == LayerMask::NameToLayer(Layers::ParallaxA) ? 0 : 1);
  if (camera) camera->Shake(Vector2(camera->position()), shakeStrength, shakeDuration);
}

// Without an animator there is no count to read, so 0 is saved.
SavedRecord Monument::RetrieveData() { return MonumentData{activated, animator ? animator->GetInteger(kDaysLeft) : 0}; }

// The animator learns of `activated` when the time statue activates the monument again.
void Monument::ApplyData(const SavedRecord& record) {
  const auto data = record.As<MonumentData>();
  if (animator) animator->SetInteger(kDaysLeft, data.currentDay);
  activated = data.activated;
}

// Keeps one loop playing at most. Going from 5 days to 3 moves from stage 0 to 1: the first loop
// fades out while the second fades in. From 6 days up the stage is -1, which matches no loop, so
// all fade.
void MonumentVolcano::UpdateDaysLeftAudio(int daysLeft) {
  const std::array loops{rumbleLoop1Sound, rumbleLoop2Sound, rumbleLoop3Sound};
  const int stage = RumbleStage(daysLeft);
  for (int loop = 0; loop < std::ssize(loops); ++loop) {
    Ref<AudioEmitter>& playing = _rumbleLoopsPlaying[loop];
    if (loop != stage) {
      // The slot is emptied at once, so a later update does not fade the same sound again.
      if (playing) std::exchange(playing, nullptr)->FadeOut(kRumbleFadeSeconds);
    } else if (!playing || !playing->isPlaying()) {
      playing = loops[loop]->PlayWithFade(kRumbleFadeSeconds);
    }
  }
  // Sounds only when the stage rises. The previous count starts at 0, the highest stage, so the
  // first update never plays it.
  if (stage > RumbleStage(previousDaysLeft)) rumbleStartSound->Play(position());
  previousDaysLeft = daysLeft;
}
