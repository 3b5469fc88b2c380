/*
 * Places a depth layer for whichever camera is about to draw. The layer registers with the level
 * while enabled, and OnCameraPreCull moves first the layer and then its sublayers. The ratio that
 * sets its speed can come from the template, a save or the network, with legacyRatio as the
 * fallback for older saves.
 */
#include "presentation/scenery/parallax_2d.h"

#include "common/scene/managers.h"
#include "net/byte_buffer.h"
#include "presentation/scenery/parallax_2d_parent_relative.h"
#include "world/level/level.h"

ENUM_NAMES(Parallax2D::Parallax2DCamera, PlayerOne, PlayerTwo, Both);

REFLECT(Parallax2DData) { FIELD(ratio); }

REFLECT(Parallax2D, Component) {
  FIELD(ratio);
  FIELD(legacyRatio);
  FIELD(cameraId);
  FIELD(showOnCamera);
}

int Parallax2D::CameraIdOf(const SceneMember& member) {
  const Ref<Parallax2D> layer = member.GetComponentInParent<Parallax2D>(true);
  return layer ? layer->cameraId : -1;
}

void Parallax2D::OnEnable() { Managers::Inst()->level()->AddParallaxLayer(this); }

void Parallax2D::OnDisable() {
  // On shutdown the managers or the level may be gone before this layer.
  if (Managers::InstExists() && Managers::Inst()->level()) Managers::Inst()->level()->RemoveParallaxLayer(this);
}

Vector3 Parallax2D::GetCameraRelativePosition(const SceneMember& camTrans) const {
  // With a ratio of 0.25 and the camera at x 40, the layer stands at 30, so it has slid only 10
  // units across the screen.
  return {camTrans.x() * (1.f - ratio.x), y(), z()};
}

void Parallax2D::OnCameraPreCull(const SceneMember& camTrans, int camId) {
  // The enum's order matters here: PlayerOne is camera 0 and PlayerTwo is camera 1.
  if (showOnCamera != Parallax2DCamera::Both && int(showOnCamera) != camId) return;
  const float place = GetCameraRelativePosition(camTrans).x;
  if (place != x()) setX(place);
  // Sublayers set world positions, so they must follow the layer's own move, which would otherwise
  // carry them along.
  for (const Ref<Parallax2DParentRelative>& layer : subLayers) layer->OnCameraPreCull(camTrans);
}

void Parallax2D::AddSubParallaxLayer(Ref<Parallax2DParentRelative> layer) {
  // A duplicate is logged and not added, so a sublayer is placed once for each camera.
  if (std::ranges::find(subLayers, layer) == subLayers.end()) return subLayers.push_back(layer);
  Log::Error("Tried adding {0} sub parallaxing layer that is already added!", layer);
}

void Parallax2D::RemoveSubParallaxLayer(Ref<Parallax2DParentRelative> layer) {
  if (std::erase(subLayers, layer) == 0)
    Log::Error("Tried removing {0} sub parallaxing layer that doesnt exist!", layer);
}

void Parallax2D::OnLevelLoaded(bool fromSave) {
  // ApplyData or DeserializeFromData must have run by now, or a loaded layer falls back to
  // legacyRatio.
  if (fromSave && !hasSavedata) ratio = legacyRatio;
}

SavedRecord Parallax2D::RetrieveData() { return Parallax2DData{ratio}; }

void Parallax2D::ApplyData(const SavedRecord& record) {
  ratio = record.As<Parallax2DData>().ratio;
  hasSavedata = true;
}

// The reader below must take exactly what is written here: one Vector2.
void Parallax2D::GetSerializationData() { ByteBuffer::Write(ratio); }

void Parallax2D::DeserializeFromData() {
  ratio = ByteBuffer::ReadVector2();
  hasSavedata = true;
}
