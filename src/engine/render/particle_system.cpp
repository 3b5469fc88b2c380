/*
 * Runs a particle effect from OnLateUpdate: it keeps the clock of the run, then moves, ends and
 * adds particles in Simulate, and Draw turns what is left into sprites. The clock, the burst and
 * _aliveUntil advance without a window too, so isPlaying and isAlive don't depend on drawing,
 * while the particles themselves exist only with one. Positions are relative to the object with
 * localSpace and in the world otherwise, which birth, floor and drawing each take into account.
 */
#include "engine/render/particle_system.h"

#include <random>

#include "engine/render/draw.h"
#include "engine/render/sprite.h"
#include "engine/render/window.h"

REFLECT(ParticleSystem, Renderer) {
  FIELD(playOnAwake);
  FIELD(emitting);
  FIELD(loop);
  FIELD(prewarm);
  FIELD(duration);
  FIELD(rate);
  FIELD(burst);
  FIELD(maxParticles);
  FIELD(lifetime);
  FIELD(localSpace);
  FIELD(area);
  FIELD(velocity);
  FIELD(spread);
  FIELD(acceleration);
  FIELD(drag);
  FIELD(wander);
  FIELD(drift);
  FIELD(driftShare);
  FIELD(driftWithAge);
  FIELD(floorY);
  FIELD(sprite);
  FIELD(animate);
  FIELD(alignToVelocity);
  FIELD(size);
  FIELD(color);
  FIELD(colorOverLifetime);
  METHOD(Play);
  METHOD(Stop);
}

namespace {

constexpr int PrewarmSteps = 40;
// How far particles are taken to stray from their area, on top of the way that their velocity carries them.
constexpr float Reach = 3.f;

// A source of its own keeps the effects from disturbing other random sequences.
float Chance() {
  static std::minstd_rand source;
  return std::uniform_real_distribution(0.f, 1.f)(source);
}

// Two statements fix which number becomes x, since the order in which arguments are evaluated is
// open. A chance of 0.75 lands at half of the half size.
Vector2 Within(Vector2 halfSize) {
  const float x = Chance();
  const float y = Chance();
  return (Vector2(x, y) * 2.f - 1.f) * halfSize;
}

}  // namespace

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  Stop();
  Clear();
}

void ParticleSystem::Play() {
  _isPlaying = true;
  // A run time of zero also arms the burst again.
  _runTime = 0.f;
  if (prewarm) Prewarm();
}

void ParticleSystem::Clear() {
  _particles.clear();
  _aliveUntil = 0.f;
}

// Only leaves a request: the steps run in OnLateUpdate once the effect is visible with a window
// open.
void ParticleSystem::Prewarm() {
  _particles.clear();
  _needsPrewarm = true;
}

void ParticleSystem::Emit(int count) {
  // Reckoned with the longest lifetime and ahead of the window check, so that isAlive answers the
  // same without a window.
  _aliveUntil = Time::time() + lifetime.y;
  if (Window::IsOpen()) AddParticles(count);
}

void ParticleSystem::OnLateUpdate() {
  const float seconds = Time::deltaTime();
  // The burst waits for this moment, by which a freshly spawned object has been put in its place.
  if (_isPlaying && _runTime == 0.f && seconds > 0.f && burst > 0) Emit(burst);
  _runTime += seconds;
  if (isEmitting()) _aliveUntil = Time::time() + lifetime.y;

  if (!isAlive()) {
    _particles.clear();
  } else if (Window::IsOpen() && isVisible()) {
    if (std::exchange(_needsPrewarm, false)) {
      // Covers one longest lifetime in equal steps; with a lifetime of 2 seconds each step is
      // 0.05.
      for (int step = 0; step < PrewarmSteps; ++step) Simulate(lifetime.y / PrewarmSteps);
    }
    Simulate(seconds);
  }
  // Comes after the simulation, so the frame in which the duration ends still emits.
  if (!loop && _runTime >= duration) Stop();
}

void ParticleSystem::AddParticles(int count) {
  const WorldTransform& world = _host->worldTransform();
  // Unit axes keep the turn and mirroring of the object but drop its scale, so area and velocity
  // stay in world units.
  const Vector2 right = Mathf::Normalized(world.xAxis), up = Mathf::Normalized(world.yAxis);
  const Vector2 origin = localSpace ? Vector2(0.f) : Vector2(world.position);
  // Holds to the limit: with 195 of 200 in the air, a call for 10 adds 5. At or above the limit
  // the loop doesn't run.
  for (int i = std::min(count, maxParticles - particleCount()); i > 0; --i) {
    const Vector2 place = Within(area);
    const Vector2 speed = velocity + Within(spread);
    const float life = Mathf::Lerp(lifetime.x, lifetime.y, Chance());
    _particles.push_back(
        {origin + right * place.x + up * place.y, right * speed.x + up * speed.y, 0.f, life, Chance()});
  }
}

void ParticleSystem::Simulate(float seconds) {
  for (Particle& particle : _particles) {
    particle.age += seconds;
    // Dividing, unlike subtracting a share, can't reverse the velocity in a long step: a drag of
    // 10 over 0.5 seconds leaves a sixth.
    particle.velocity = (particle.velocity + acceleration * seconds) / (1.f + drag * seconds);
    particle.position += VelocityOf(particle) * seconds;
  }
  // Local positions need the floor relative to the object: a floor at 0 under an object at height
  // 3 lies at -3.
  const float lowest = localSpace ? floorY - y() : floorY;
  std::erase_if(_particles, [&](const Particle& particle) {
    return particle.age >= particle.lifetime || particle.position.y < lowest;
  });

  if (!isEmitting()) return;
  // Carries fractions over: a rate of 10 over 0.25 seconds owes 2.5, so 2 are born and 0.5 waits.
  // Births refused by the limit are not owed again.
  _owed += rate * seconds;
  const int due = int(_owed);
  _owed -= float(due);
  AddParticles(due);
}

// Drift and weaving are added on top and not stored in the particle, so drag doesn't wear them
// down.
Vector2 ParticleSystem::VelocityOf(const Particle& particle) const {
  Vector2 speed = particle.velocity + drift * driftShare + driftWithAge * (particle.age / particle.lifetime);
  if (wander > 0.f) {
    const float phase = particle.pick * 100.f + particle.age * (1.5f + particle.pick);
    speed += Vector2(std::sin(phase), 0.6f * std::cos(phase * 1.3f)) * wander;
  }
  return speed;
}

Rect ParticleSystem::bounds() const {
  const Vector2 start = position();
  const Vector2 end = start + velocity * lifetime.y;
  // At the origin, with velocity (0, 2), a longest lifetime of 3 and an area of (1, 1), this spans
  // heights -4 to 10.
  return Rect::MinMax(glm::min(start, end) - area - Reach, glm::max(start, end) + area + Reach);
}

void ParticleSystem::Draw() {
  const Vector2 origin = localSpace ? Vector2(position()) : Vector2(0.f);
  const auto frames = sprite ? sprite->strip() : std::span<const Ref<Sprite>>();
  // Hiding 50 of 200 skips picks below 0.25. Those particles still move, so they reappear in
  // mid-flight when the number drops.
  const float hidden = float(hiddenParticles) / float(std::max(maxParticles, 1));
  for (const Particle& particle : _particles) {
    if (particle.pick >= hidden) DrawParticle(particle, origin, frames);
  }
}

void ParticleSystem::DrawParticle(const Particle& particle, Vector2 origin, std::span<const Ref<Sprite>> frames) const {
  constexpr float pixel = 1.f / Sprite::PixelsPerUnit;
  const float progress = particle.age / particle.lifetime;
  // Aligned sprites point their up axis against the flight, so their bottom edge leads.
  const Vector2 up = alignToVelocity ? -Mathf::Normalized(VelocityOf(particle)) * size : Vector2(0.f, size);
  Draw::SetTransform(origin + glm::round(particle.position / pixel) * pixel, {up.y, -up.x}, up, z());

  const Color tint = color * colorOverLifetime.Evaluate(progress);
  if (frames.empty()) return Draw::Rectangle({0.f, 0.f, pixel, pixel}, tint);
  // Halfway through its life, an animated particle shows frame 2 of 4. The large factor spreads
  // the frames over every range of picks, so hiding low picks doesn't remove particular frames.
  const size_t choice = size_t(animate ? progress * float(frames.size()) : particle.pick * 9973.f);
  const Ref<Sprite>& frame = frames[choice % frames.size()];
  Draw::Sprite(frame, frame->bounds(), tint);
}
