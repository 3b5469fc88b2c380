/*
 * Creates the aurora when the blended intensity rises above zero and removes it at exactly zero. A
 * change of screen size alters the width and rebuilds the band at once, and if the intensity is
 * zero the next OnUpdate takes it away again.
 */
#include "presentation/sky/aurora_borealis_controller.h"

#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/dejiggler.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sky/aurora_borealis.h"

REFLECT(AuroraBorealisController, Component) {
  FIELD(prefab);
  FIELD(sectors);
  FIELD(size);
  FIELD(blenderIntensity);
}

void AuroraBorealisController::OnCreate() {
  CameraMarshaller::Inst()->GetCamera(0)->OnScreenRecalculated.Subscribe(this, &AuroraBorealisController::ResizeAurora);
}

void AuroraBorealisController::OnDisable() {
  if (const Ref<MainCamera> camera = CameraMarshaller::CameraIfAny(0))
    camera->OnScreenRecalculated.Unsubscribe(this, &AuroraBorealisController::ResizeAurora);
}

void AuroraBorealisController::OnUpdate() {
  const float intensity = blenderIntensity.GetValue(0);
  if (intensity > 0.f && !aurora) Generate();
  if (intensity == 0.f) Remove();
}

void AuroraBorealisController::ResizeAurora(int width, int) {
  size.x = float(width) / Dejiggler::pixelsPerUnit;
  DebugRegeneratAuroraBorealis();
}

void AuroraBorealisController::DebugRegeneratAuroraBorealis() {
  // Has to come first, as Generate overwrites the reference and the old band would stay in the
  // scene.
  Remove();
  Generate();
}

void AuroraBorealisController::Generate() {
  // The band's mesh runs from x 0 to size.x, so a width of 40 starts 20 to the left to be centred.
  aurora = Instantiate(prefab, position() - Vector3(size.x / 2.f, 0.f, 0.f), 0.f, object());
  aurora->setLayer(layer());
  aurora->GenerateMesh(sectors, size, 1.f, 0.f);
  // Clear until the band's own update has blended its colours.
  aurora->SetRenderParams(Random::Value(), Color::clear, Color::clear);
}

void AuroraBorealisController::Remove() {
  if (aurora) Destroy(std::exchange(aurora, nullptr)->object());
}
