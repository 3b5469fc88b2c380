/*
 * Runs one coin or gem of the on-screen heap: its layer and tint, its fade-in, glint and clink,
 * and its loss when it meets a trigger. The bag calls Reset and then Show on each spawn, and later
 * uses Show to freeze or free the body as it closes or opens. Leaving the heap ends in
 * deactivation, whose OnDisable returns the coin to the bag's spares.
 */
#include "units/wallet/bag_coin.h"

#include "common/scene/layers.h"
#include "engine/animation/tween.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"
#include "units/wallet/coin_bag.h"

REFLECT(BagCoin, Component) {
  FIELD(isGem);
  FIELD(colors);
  FIELD(coinTouchSound);
  FIELD(_mainCollider);
  FIELD(_secondaryCollider);
}

namespace {

constexpr float FadeTime = 0.1f;
constexpr float GlintTime = 0.2f;
constexpr float GlintAfterLanding = 0.5f;

/// Where in the heap a coin lies.
struct Stratum {
  const char* mainLayer;
  const char* secondaryLayer;  ///< None leaves it on the layer it has.
  float brightness;
  float depth;
};
constexpr Stratum Back{Layers::Debris1, nullptr, 0.9f, 0.01f};
constexpr Stratum Front{Layers::Debris2, nullptr, 1.f, 0.f};
constexpr Stratum Both{Layers::Debris1, Layers::Debris2, 1.f, 0.f};
constexpr Stratum Overflow{Layers::CollideWithGround, Layers::CollideWithGround, 0.8f, 0.04f};

}  // namespace

void BagCoin::OnCreate() {
  _spriteFX = GetComponent<SpriteRendererFX>();
  _spriteFX->setOverlay(Color::white.WithAlpha(0.f));
}

void BagCoin::OnDisable() {
  // A coin that is only switched off along with its bag stays in the heap.
  if (_bag && !activeSelf()) _bag->DespawnCoin(this);
}

void BagCoin::setBag(Ref<CoinBag> bag) {
  _bag = bag;
  if (bag->fadeState() == CoinBag::FadeState::Hidden) GetComponent<SpriteRendererFX>()->setAlpha(0.f);
}

void BagCoin::Reset(bool backLayer, int nthCoin, bool stack) {
  _isNew = true;
  _playedSound = false;

  // The overflow test comes first, so a surplus gem also drops out instead of filling both layers.
  const Stratum& stratum = !stack ? Overflow : isGem ? Both : backLayer ? Back : Front;
  _mainCollider->setLayer(LayerMask::NameToLayer(stratum.mainLayer));
  if (_secondaryCollider && stratum.secondaryLayer) {
    _secondaryCollider->setLayer(LayerMask::NameToLayer(stratum.secondaryLayer));
  }
  // The depth is added to the z already there, so the caller must set the position afresh, as
  // CoinBag::SpawnCoin does; otherwise a reused coin would shift further on each reuse.
  setLocalPosition(localPosition() + Vector3(0.f, 0.f, stratum.depth));
  setLocalRotation(float(Random::Range(-30, 30)));

  const Color tint = colors.at(size_t(nthCoin) % colors.size());
  const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>();
  renderer->color = (tint * stratum.brightness).WithAlpha(0.f);
  Tween::KillAll(this);
  // Under a hidden bag the coin stays at alpha 0 until CoinBag::ShowActiveCoins reveals it.
  if (_bag->fadeState() == CoinBag::FadeState::Hidden) return;
  Tween::To(this, 0.f, _spriteFX->originalAlpha(), FadeTime, [renderer](float alpha) { renderer->setAlpha(alpha); });
}

void BagCoin::Show(bool visible) {
  // A coin that is put away while it fades in stays out of sight.
  if (!visible) Tween::KillAll(this);
  const Ref<Rigidbody> body = GetComponent<Rigidbody>();
  body->setKinematic(!visible);
  body->Halt();
  SetSolid(visible);
  GetComponent<SpriteRenderer>()->setAlpha(visible ? 1.f : 0.f);
}

void BagCoin::SetSolid(bool solid) {
  _mainCollider->setEnabled(solid);
  if (_secondaryCollider) _secondaryCollider->setEnabled(solid);
}

void BagCoin::SetGravitySign(bool isPositive) {
  float& gravityScale = GetComponent<Rigidbody>()->gravityScale;
  // Just the sign changes, so repeated calls keep the strength: 1.5 becomes -1.5 and stays there.
  gravityScale = std::copysign(gravityScale, isPositive ? 1.f : -1.f);
}

void BagCoin::Blink(float delay) {
  _isNew = false;
  if (activeInHierarchy()) StartTask(Glint(delay));
}

Task BagCoin::Glint(float delay) {
  co_yield Task::Seconds(delay);
  for (float elapsed = 0.f; elapsed < GlintTime; elapsed += Time::deltaTime()) {
    _spriteFX->setOverlay(Color::white.WithAlpha(elapsed / GlintTime));
    co_yield Task::NextFrame();
  }
  _spriteFX->setOverlayAlpha(0.f);
}

void BagCoin::OnCollisionEnter(const Collision& collision) {
  // Blink clears _isNew, so at most one contact after a Reset sets off this glint.
  if (_isNew) Blink(GlintAfterLanding);
  // Touching the bag itself leaves _playedSound unset, so the clink waits for contact with another
  // coin.
  if (_playedSound || !_bag->player || !collision.object->GetComponentInParent<BagCoin>()) return;
  PlayAt(coinTouchSound, _bag->player->position());
  _playedSound = true;
}

void BagCoin::OnTriggerEnter(Ref<Collider>) {
  // SetSolid below disables this collider, so a second trigger cannot count the same coin as lost
  // twice; coins frozen by a closed bag are passed over too.
  if (!_mainCollider->enabled()) return;
  StopAllTasks();
  Tween::KillAll(this);
  SetSolid(false);
  _bag->CoinFell(this);
  _spriteFX->FadeOut(FadeTime, BaseSpriteFX::EndAction::Deactivate);
}
