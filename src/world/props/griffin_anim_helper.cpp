/*
 * Carries the state of the griffin's fall between the animation clips, the save and the network.
 * The clip's end reaches OnFallEnd, which records the fall and its reign, while loaded and
 * received states both pass through SetFallen. That shares the flag with the trigger area, and
 * ShowFallen hands it to the animator.
 */
#include "world/props/griffin_anim_helper.h"

#include "engine/render/particle_system.h"

#include "engine/animation/animator.h"
#include "net/byte_buffer.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "world/props/area_anim_trigger.h"

REFLECT(GriffinAnimHelperData) {
  FIELD(hasFallen);
  FIELD(fallenReign);
}

REFLECT(GriffinAnimHelper, Component) {
  FIELD(particles);
  FIELD(griffinCrashAudio);
  FIELD(triggerArea);
  FIELD(explosionAnimator);
  FIELD(whimperAudio);
  METHOD(OnFallEnd);
  METHOD(TriggerExplosion);
  METHOD(PlayWhimperAudio);
}

Ref<Animator> GriffinAnimHelper::animator() const { return GetComponent<Animator>(); }

void GriffinAnimHelper::OnFallEnd() {
  _fallenReign = CampaignSaveData::current()->reign;
  CameraMarshaller::Inst()->GetClosestCamera(x())->Shake(position());
  animator()->SetBool("Falling", false);
  _hasFallen = true;
}

void GriffinAnimHelper::TriggerExplosion() { explosionAnimator->Play("Explode"); }

void GriffinAnimHelper::PlayWhimperAudio() { whimperAudio->Play(position()); }

void GriffinAnimHelper::SetFallen(bool hasFallen) {
  // Setting the area's own latch as well keeps a griffin that is already down from being triggered
  // again.
  triggerArea->hasTriggered = _hasFallen = hasFallen;
  ShowFallen();
}

void GriffinAnimHelper::ShowFallen() {
  if (const Ref<Animator> shown = animator()) shown->SetBool("HasFallen", _hasFallen);
  // The area is only ever switched off here; a false flag does not enable it again.
  if (_hasFallen) triggerArea->setEnabled(false);
}

SavedRecord GriffinAnimHelper::RetrieveData() { return GriffinAnimHelperData{_hasFallen, _fallenReign}; }

void GriffinAnimHelper::ApplyData(const SavedRecord& record) {
  const auto data = record.As<GriffinAnimHelperData>();
  _fallenReign = data.fallenReign;
  // A fall saved in reign 3 counts only while the current reign is 3; in reign 4 the griffin can
  // fall anew.
  SetFallen(data.hasFallen && data.fallenReign == CampaignSaveData::current()->reign);
}

// The reign is not sent, so the receiver takes the flag as it comes.
void GriffinAnimHelper::GetSerializationData() { ByteBuffer::Write(_hasFallen); }

void GriffinAnimHelper::DeserializeFromData() { SetFallen(ByteBuffer::ReadBool()); }
