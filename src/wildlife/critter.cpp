/*
 * Gives a small animal its random shade, its hops, its calls and its death. OnEnable starts Wander
 * and, if the biome has a sound, PlaySpecialSounds, but only with world authority; both loops run
 * until the Damageable is dead. HandleOnDeath then drops the coin and counts the kill, while
 * SetAnimation plays a death that arrives over the network.
 */
#include "wildlife/critter.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "common/units/require.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/holder.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "world/biome/biome_holder.h"

REFLECT(Critter, Component) {
  FIELD(walkSpeed);
  FIELD(recolor);
  FIELD(specialSoundEmmiters);
  FIELD(specialSoundsFrequencyMinMax);
}

REFLECT(CritterSeasonTypes, Asset) {
  FIELD(prefab);
  FIELD(spawnChance);
}

namespace {

constexpr float HabitatReach = 5.f;
constexpr FloatRange HopPace{0.9f, 1.1f};
constexpr float RestSeconds = 2.f;
constexpr Vector3 CoinDropPoint{0.f, 0.1f, 0.f};
constexpr float CoinXForce = 0.5f, CoinYForce = 0.5f;

float LastKeyTime(const Gradient& gradient) { return gradient.keys.empty() ? 0.f : gradient.keys.back().time; }

}  // namespace

void Critter::OnCreate() {
  _animator = GetComponent<Animator>();
  _animSync = GetComponent<AnimationSync>();
  _mover = Require::Component<Mover>(object());
  _damageable = Require::Component<Damageable>(object());
  _spriteFX = Require::Component<SpriteRendererFX>(object());
  _sprite = Require::Component<SpriteRenderer>(object());
  // The draw stops at the gradient's last key: with that key at 0.6, shade falls between 0 and
  // 0.6. LastKeyTime gives 0 for an empty gradient, which has no last key to read.
  const float shade = Random::Range(0.f, LastKeyTime(recolor));
  _spriteFX->setRecolorB(recolor.Evaluate(shade));
  // Last, since following authority may enable the critter at once.
  FollowAuthority();
}

void Critter::OnEnable() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  _damageable->OnDeath.Subscribe(this, &Critter::HandleOnDeath);
  const int biome = BiomeHolder::Inst() ? BiomeHolder::Inst()->BiomeIndex() : -1;
  // The two lists run side by side by biome, so the index must fit both; otherwise the critter
  // stays silent. Without a BiomeHolder the index is -1, which fails the first test.
  const bool hasSound = biome >= 0 && biome < static_cast<int>(specialSoundEmmiters.size()) &&
                        specialSoundEmmiters[biome] && biome < static_cast<int>(specialSoundsFrequencyMinMax.size());
  if (hasSound) {
    _playingEmitter = specialSoundEmmiters[biome];
    StartTask(PlaySpecialSounds(_playingEmitter, specialSoundsFrequencyMinMax[biome]));
  }
  StartTask(Wander());
}

void Critter::OnDisable() {
  _habitatSet = false;
  _damageable->OnDeath.Unsubscribe(this, &Critter::HandleOnDeath);
}

Task Critter::PlaySpecialSounds(Ref<AudioEmitter> sound, Vector2 interval) {
  const int least = static_cast<int>(interval.x);
  const int most = static_cast<int>(interval.y);
  while (!_damageable->isDead) {
    // At least one frame passes between calls, even when the interval drawn is 0 seconds.
    co_yield Task::NextFrame();
    co_yield Task::Seconds(static_cast<float>(Random::Range(least, most)));
    if (sound) sound->Play(position());
  }
}

Task Critter::Wander() {
  co_yield Task::NextFrame();
  if (!_habitatSet) {
    _habitat = {x() - HabitatReach, x() + HabitatReach};
    _habitatSet = true;
  }
  while (!_damageable->isDead) {
    const float goal = _habitat.Random();
    // At the default walkSpeed of 0.6, each trip goes at 0.54 to 0.66.
    _mover->SetGoalNoSkein(goal, walkSpeed * HopPace.Random());
    // Death ends the wait too, so the loop can leave without waiting for a goal that may not be
    // reached.
    co_yield Task::Until([this] { return !_mover->movingToGoal() || _damageable->isDead; });
    if (_damageable->isDead) break;
    co_yield Task::Seconds(RestSeconds);
  }
}

void Critter::HandleOnDeath() {
  const Managers& managers = *Managers::Inst();
  if (const Ref<Coin> coin = Pool::Spawn(managers.holder->coinPrefab, position() + CoinDropPoint)) {
    const float xForce = Random::Range(-CoinXForce, CoinXForce);
    coin->Drop(object(), {xForce, CoinYForce}, Vector2(CoinDropPoint), PickUpPolicy::Nobody, false, false, false);
  }
  managers.stats->Increment(Stat::HuntedBunnies);
}

void Critter::SetAnimation(int animCode) {
  if (animCode != Damageable::APDie) return;
  // The value comes off the buffer before the animator is checked, so a critter without one still
  // consumes it.
  const bool value = ByteBuffer::Read<bool>();
  if (_animator) _animator->SetBool(animCode, value);
  _damageable->FadeRecvDeath();
}
