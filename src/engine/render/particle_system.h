#pragma once

#include "engine/render/renderer.h"

class Sprite;

/// Many small sprites that are born in an area, fly and fade: sparks, smoke, leaves, rain, stars.
///
/// Particles are only for the eye. They never draw on the game's random source, and move only while they can be seen.
class ParticleSystem : public Renderer {
 public:
  /// Starts a run: the burst at once, then `rate` a second for `duration`, or for good with `loop`.
  void Play();
  /// Ends the run; the particles in the air live on.
  void Stop() { _isPlaying = false; }
  void Clear();
  void Emit(int count);
  /// Scatters the particles afresh, as if the run had been going for a lifetime.
  void Prewarm();

  bool isPlaying() const { return _isPlaying; }
  /// Playing, or with particles that may still be in the air.
  bool isAlive() const { return _isPlaying || Time::time() < _aliveUntil; }
  int particleCount() const { return int(_particles.size()); }

  Rect bounds() const override;
  void Draw() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

  // When and how many
  bool playOnAwake = true;  ///< Each time that it is enabled.
  bool emitting = true;     ///< The tap of `rate`, which a run leaves as it is.
  bool loop = true;
  bool prewarm = false;
  float duration = 1.f;
  float rate = 10.f;
  int burst = 0;
  int maxParticles = 200;
  int hiddenParticles = 0;  ///< Of `maxParticles`: thins the effect out at once.
  Vector2 lifetime{1.f};    ///< The least and the most seconds.

  // Where they go
  bool localSpace = false;  ///< They follow the object after they are born.
  Vector2 area{0.f};        ///< Half the size of the box that they are born in.
  Vector2 velocity{0.f};    ///< Mirrored and turned with the object.
  Vector2 spread{0.f};      ///< The most that is added to the velocity, either way.
  Vector2 acceleration{0.f};
  float drag = 0.f;
  float wander = 0.f;               ///< The speed of an aimless weaving.
  Vector2 drift{0.f};               ///< Added to every particle's velocity: wind on rain.
  float driftShare = 1.f;           ///< How much of `drift` the particles take on: a drop feels less wind than a gust.
  Vector2 driftWithAge{0.f};        ///< The same, growing from nothing over a life: wind on smoke.
  float floorY = -Mathf::MaxValue;  ///< The world height at which they end.

  // How they look
  Ref<Sprite> sprite;    ///< Each takes a frame of this sprite's strip. None: a single pixel.
  bool animate = false;  ///< Play the strip over a life instead.
  bool alignToVelocity = false;
  float size = 1.f;
  Color color = Color::white;
  Gradient colorOverLifetime{{{0.6f, Color::white}, {1.f, Color::white.WithAlpha(0.f)}}};

 private:
  struct Particle {
    Vector2 position, velocity;
    float age, lifetime;
    float pick;  ///< 0 to 1: chooses the frame, the weaving, and whether it is hidden.
  };

  bool isEmitting() const { return _isPlaying && emitting; }
  void AddParticles(int count);
  void Simulate(float seconds);
  Vector2 VelocityOf(const Particle& particle) const;
  void DrawParticle(const Particle& particle, Vector2 origin, std::span<const Ref<Sprite>> frames) const;

  std::vector<Particle> _particles;
  bool _isPlaying = false;
  bool _needsPrewarm = false;
  float _runTime = 0.f;
  float _owed = 0.f;  // the part of a particle that is due
  float _aliveUntil = 0.f;
};
