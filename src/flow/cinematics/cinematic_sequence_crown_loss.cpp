/*
 * Plays the loss of the crown in the cave. PlayRoutine raises the curtain on the stage, waits for
 * the animation and lowers the curtain again. The crown moves apart from that routine:
 * Anim_SetTarget picks its holder, and OnLateUpdate carries it there in each frame.
 */
#include "flow/cinematics/cinematic_sequence_crown_loss.h"

#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "presentation/blend/blender.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "ui/ingame/curtain_handler.h"

REFLECT(CinematicSequence_CrownLoss, CinematicSequence) {
  FIELD(caveSceneRoot);
  FIELD(caveBlendState);
  FIELD(ghostCrownHolder);
  FIELD(trollCrownHolder);
  FIELD(crownstealerCrownHolder);
  FIELD(crown);
  FIELD(crownSpringStrength);
  FIELD(crownSpringDampening);
  METHOD(Anim_SetTarget);
}

ENUM_NAMES(CinematicSequence_CrownLoss::CrownTarget, Troll, Crownstealer, Ghost);

namespace {

constexpr float lockDistance = 0.05f;

}  // namespace

void CinematicSequence_CrownLoss::OnCreate() {
  CinematicSequence::OnCreate();
  // Follows the base call, which makes the two skeins that PlayRoutine calls.
  play = Skein::Create<&CinematicSequence_CrownLoss::PlayRoutine>(this);
}

void CinematicSequence_CrownLoss::Init() {
  // Each player's stack gets the cave look at full weight. CinematicManager has noted the stacks
  // by then, so its Restore finds no record of these faders and sets them to zero.
  _caveFaders = {Managers::Inst()->blender->AddStateP1(caveBlendState, 1.f, 1.f, 1.f),
                 Managers::Inst()->blender->AddStateP2(caveBlendState, 1.f, 1.f, 1.f)};
  for (const Blender::Fader& fader : _caveFaders) fader->weight = 1.f;
  animator->SetInteger("EnemyType", ToBits(CampaignSaveData::current()->currentReign.crownStolenBy));
}

ROUTINE(CinematicSequence_CrownLoss::PlayRoutine);
Routine::Steps CinematicSequence_CrownLoss::PlayRoutine() {
  co_yield switchScene->Call(nullptr, caveSceneRoot);
  // Not waited for, so the animation starts while the curtain is still lifting.
  CurtainHandler::Inst()->FadeOut(4.f);
  co_yield triggerAnimation->Call(animator, Animator::StringToHash("CaveScene"), true);
  co_yield ShowCurtain(2.f);
  co_yield switchScene->Call(caveSceneRoot, Ref<SceneObject>());
  co_yield Wait::For().Seconds(2.f);
}

void CinematicSequence_CrownLoss::Anim_SetTarget(CrownTarget target) {
  _crownVelocity = {};
  // Tested before the new holder is set: with no holder so far the crown locks on at once,
  // otherwise it starts loose and the spring brings it over.
  _crownLocked = !_crownTarget;
  switch (target) {
    case CrownTarget::Troll: _crownTarget = trollCrownHolder; break;
    case CrownTarget::Crownstealer: _crownTarget = crownstealerCrownHolder; break;
    case CrownTarget::Ghost: _crownTarget = ghostCrownHolder; break;
  }
}

void CinematicSequence_CrownLoss::OnLateUpdate() {
  if (!_crownTarget) {
    // No speed is carried over from a holder that is gone.
    _crownVelocity = {};
    return;
  }
  if (_crownLocked) return crown->setPosition(_crownTarget->position());

  const Vector2 displacement = crown->position() - _crownTarget->position();
  // The absolute values make the pull go toward the holder and the damping act against the motion,
  // whatever sign the fields have. With 100 and 20, a resting crown 1 unit to the right and a
  // frame of 0.02 s, the force is -100, the velocity becomes -2 and the crown moves by -0.04.
  const Vector2 force = -std::abs(crownSpringStrength) * displacement - std::abs(crownSpringDampening) * _crownVelocity;
  _crownVelocity += force * Time::deltaTime();
  crown->Translate({_crownVelocity * Time::deltaTime(), 0.f});
  // Distance counts in x and y only. Once within 0.05 the crown sticks to the holder, depth
  // included, until the next Anim_SetTarget.
  _crownLocked = glm::length(Vector2(crown->position() - _crownTarget->position())) < lockDistance;
}
