/*
 * Drives a particle system from the blended weather: the amount sets how many particles show, and
 * the wind sets their drift. The width of the emitter is set at the start and again when the first
 * camera's screen is recalculated.
 */
#include "presentation/weather/precipitation.h"

#include "common/scene/managers.h"
#include "engine/render/particle_system.h"
#include "engine/render/window.h"
#include "flow/game.h"
#include "presentation/blend/blender.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/screen_manager.h"
#include "presentation/scenery/parallax_2d.h"
#include "world/world.h"

ENUM_NAMES(Precipitation::Type, Rain, Snow);

REFLECT(Precipitation, Component) {
  FIELD(_type);
  FIELD(sidePadding);
}

void Precipitation::OnCreate() {
  _particles = GetComponent<ParticleSystem>();
  const Ref<Parallax2D> layer = GetComponentInParent<Parallax2D>(true);
  // The rest concerns layers shown only to player two, which come and go with that player.
  if (!layer || layer->showOnCamera != Parallax2D::Parallax2DCamera::PlayerTwo) return;
  if (const auto game = Managers::Inst()->game) game->OnP2JoinLeave.Subscribe(this, &Precipitation::OnP2JoinLeave);
  // Applied at once, so without co-op the object is switched off from the start.
  OnP2JoinLeave(true);
}

void Precipitation::OnStart() {
  CameraMarshaller::Inst()->GetCamera(0)->OnScreenRecalculated.Subscribe(this, &Precipitation::ResizeQuad);
  UpdateScatterSize();
}

void Precipitation::OnP2JoinLeave(bool joined) { object()->SetActive(joined && Managers::COOP_ENABLED); }

void Precipitation::UpdateScatterSize() {
  const float viewWidth =
      float(Screen::width()) / ScreenManager::PixelsPerUnit / float(Managers::Inst()->screen->Zoom());
  // Half the view plus the padding: a view 20 units wide with a padding of 5 gives 15.
  _particles->area.x = sidePadding + viewWidth / 2.f;
}

void Precipitation::OnUpdate() {
  const auto field = _type == Type::Rain ? BlenderState::FloatField::Rain : BlenderState::FloatField::Snow;
  // Takes the stronger of the two blend states, so the fall goes on while either has weather.
  const float amount = std::max(Blender::StateFor(0).Get(field), Blender::StateFor(1).Get(field));
  _particles->emitting = amount > DEADZONE;
  if (!_particles->emitting) return;
  // An amount of 0.25 with 200 particles hides 150.
  _particles->hiddenParticles = Mathf::RoundToInt((1.f - amount) * float(_particles->maxParticles));
  // How much of it the drops or flakes take on is the emitter's own setting.
  _particles->drift.x = World::Current()->WindSpeed() * WIND_SPEED_MULTIPLIER;
}
