/*
 * Gives a citizen its skin, outfit and secondary colours, drawn at random or handed in, and keeps
 * the peer in step. The pickers and the received colours go through the same three setters, each
 * of which stores the value, recolours the sprite and calls OnColourChanged. From there the three
 * colours go out together, if this side has world authority and a client has caught up. The
 * sparkles of a promotion are shown here and announced under the same condition.
 */
#include "citizens/character.h"
#include "common/color/color_functions.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "engine/render/particle_system.h"
#include "net/network_big_boss.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/holder.h"

namespace {

struct Palette {
  FloatRange hue;
  float saturation;
  FloatRange brightness;

  Color Pick() const {
    const float pickedHue = hue.Random();
    return ColorFunctions::HSBToColor(pickedHue, saturation, brightness.Random());
  }
};

constexpr Palette kRags{{0.08f, 0.12f}, 0.24f, {0.15f, 0.25f}};
constexpr Palette kHomespun{{0.f, 1.f}, 0.25f, {0.4f, 0.5f}};
constexpr Vector3 kSparkleOffset{0.f, 0.25f, -0.001f};

}  // namespace

void Character::setSkinColor(Color color) {
  // std::exchange stores the new colour and hands back the old one, so setting the same colour
  // again neither touches the sprite nor sends anything.
  if (std::exchange(_skinColor, color) == color) return;
  spriteFX->setRecolorB(color);
  OnColourChanged();
}

void Character::setOutfitColor(Color color) {
  if (std::exchange(_outfitColor, color) == color) return;
  spriteFX->setRecolorA(color);
  OnColourChanged();
}

void Character::setOutfitSecondaryColor(Color color) {
  if (std::exchange(_outfitSecondaryColor, color) == color) return;
  spriteFX->setRecolorC(color);
  OnColourChanged();
}

void Character::PickSkinColor() { setSkinColor(ColorFunctions::RandomSkinColor()); }

void Character::PickOutfitColor(std::string_view forTag, std::optional<Color> overrideColor) {
  // Rags come before the override: a beggar dressed in a livery of any primary colour still gets
  // hue 0.08 to 0.12 and brightness 0.15 to 0.25.
  if (forTag == Tags::Beggar) return setOutfitColor(kRags.Pick());
  if (overrideColor) return setOutfitColor(*overrideColor);
  if (!_useOutfitGradient || _outfitGradient.keys.empty()) return setOutfitColor(kHomespun.Pick());
  setOutfitColor(_outfitGradient.Evaluate(Random::Range(0.f, _outfitGradient.keys.back().time)));
}

void Character::WearLivery(Color primary, Color secondary) {
  if (Random::Value() >= 0.5f) std::swap(primary, secondary);
  PickOutfitColor(tag(), primary);
  setOutfitSecondaryColor(secondary);
}

void Character::OnColourChanged() {
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) SendSyncColours();
}

void Character::SendSyncColours() {
  if (parentHeaderRef) return _colours.Send(_skinColor, _outfitColor, _outfitSecondaryColor);
  // One waiting task is enough, because DelayColourSync reads the three fields when it sends, and
  // so takes along whatever was changed in the meantime.
  if (activeInHierarchy() && !_colourSync) _colourSync = StartTask(DelayColourSync());
}

// A citizen picks its colours while it is being spawned, before the peer has heard of it: they go as soon as it has.
Task Character::DelayColourSync() {
  co_yield Task::Until([this] { return bool(parentHeaderRef); });
  _colours.Send(_skinColor, _outfitColor, _outfitSecondaryColor);
}

void Character::ReceiveCharacterColours(Color skin, Color outfit, Color outfitSecondary) {
  setSkinColor(skin);
  setOutfitColor(outfit);
  setOutfitSecondaryColor(outfitSecondary);
}

void Character::UpgradeTransitionFX() {
  const Vector3 place = position() + kSparkleOffset;
  if (const Ref<SceneObject> sparkles =
          transformSparklesPrefab ? Pool::SpawnGO(transformSparklesPrefab, place) : nullptr) {
    sparkles->SetParent(parent());
    sparkles->GetComponent<ParticleSystem>()->Play();
  }
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) Holder::SpawnRemotePromoteSparkles(place);
}
