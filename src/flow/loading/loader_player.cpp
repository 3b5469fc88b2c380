/*
 * Builds one monarch's preview for the loading screen, a steed with its rider, crown and item, and
 * fades it in and out. SetAppearance replaces the whole figure in a fixed order: the steed first,
 * then the rider on it, the rider's item and the colours, since each step uses what the one before
 * has set. Fades share one skein, and the hidden flag carries over when a figure is dressed again.
 * Clean destroys the figure, and FadeTo builds a default one if none is left.
 */
#include "flow/loading/loader_player.h"

#include "common/scene/layers.h"
#include "common/units/util.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "flow/loading/real_time_fade.h"
#include "monarch/rider.h"
#include "monarch/steeds/steed.h"
#include "net/crpc_stamp.h"
#include "powers/abilities/item_based_ruler_ability.h"
#include "powers/abilities/ysolde_ruler_ability.h"
#include "powers/items/item_of_power.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_holder.h"

REFLECT(LoaderPlayer, Component) {
  FIELD(defaultHorse);
  FIELD(playerSlot);
}

ENUM_NAMES(LoaderPlayer::PlayerSlot, PlayerOne, PlayerTwo);

namespace {

// Passes null through, so optional parts such as wings, reins or an item can be looked up without
// a check; sprites() drops the nulls.
Ref<SpriteRendererFX> SpriteOf(Ref<SceneObject> object) {
  return object ? object->GetComponent<SpriteRendererFX>() : nullptr;
}

void ShowOnMenuLayer(Ref<SceneObject> object) {
  Util::SetLayerRecursively(object, LayerMask::NameToLayer(Layers::MenuUI));
}

}  // namespace

void LoaderPlayer::OnCreate() { fade = Skein::Create<&LoaderPlayer::FadeTo>(this); }

void LoaderPlayer::SetAppearance(const PlayerAppearence& preview, SteedType steed, Ref<Steed> overrideSteed) {
  // A challenge's own steed takes precedence over the ordinary prefab for the type.
  SetSteed(overrideSteed ? overrideSteed : Content::Find<Steed>(SteedX::GetPrefabPath(steed)));
  SetModel(preview.model);
  SetRulerItem(preview.rulerItem);
  Recolor(preview);

  // The second monarch's Ysolde wears her second look. A figure without one keeps its own, as it does in the game:
  // an animator without a controller would leave the rider standing still on a galloping steed.
  if (preview.model == RulerModel::Ysolde && playerSlot == PlayerSlot::PlayerTwo) {
    const auto ability = _steed->activeRider->GetComponent<YsoldeRulerAbility>();
    if (ability && ability->altAnimator) _steed->activeRider->animator->SetController(ability->altAnimator);
  }
  for (const Ref<Animator>& animator : _steed->GetComponentsInChildren<Animator>(true)) {
    // Unscaled time keeps the figure moving while game time is paused or slowed, and the culling
    // mode keeps it animating when its renderers are culled.
    animator->unscaledTime = true;
    animator->cullingMode = Animator::CullingMode::AlwaysAnimate;
  }
  ChallengeHolder::Inst()->UpdateCrownMaterial();
  if (_crown) _crown->Renderer()->sharedMaterial = ChallengeHolder::Inst()->crownMaterialP1;

  for (const Ref<SpriteRendererFX>& sprite : sprites()) sprite->FlashOverlay(Color::white, 0.3f, true);
  // Comes last because the new sprites bring their own alpha: without it, dressing a faded-out
  // preview would make it reappear.
  if (hidden) Hide();
}

// A hooded ruler shows no skin in two of the biomes, and wears another of the arms' colours instead.
void LoaderPlayer::Recolor(const PlayerAppearence& preview) {
  const CoatOfArms& arms = CampaignSaveData::current()->coatOfArms();
  // Other rulers get -1, which matches neither biome. In Frostreach a hooded ruler takes the arms'
  // secondary colour as colour B, while a Prince there keeps the skin colour.
  const int biome = preview.model == RulerModel::Hooded ? BiomeHolder::Inst()->BiomeIndex() : -1;
  if (biome == BiomeHolder::BambooBiomeIndex) {
    _rider->setRecolorA(arms.emblemColor);
    _rider->setRecolorB(arms.primaryColor);
  } else {
    _rider->setRecolorA(arms.primaryColor);
    _rider->setRecolorB(biome == BiomeHolder::FrostreachBiomeIndex ? arms.secondaryColor : preview.skinColor);
  }
  if (_steed->recolorToCoatOfArms) _steedSpriteFX->setRecolorA(preview.secondaryColor);
}

void LoaderPlayer::SetSteed(Ref<Steed> steed) {
  Clean();
  // Created inactive, so that the stamp is removed before the steed is activated. The biome may
  // swap the prefab for its own variant.
  _steed = Instantiate(BiomeData::GetPrefabSwap(steed), Placement{.parent = object(), .active = false});
  DestroyImmediate(_steed->GetComponent<CRPCStamp>());
  _steed->object()->SetActive(true);
  _steed->SetMode(SteedMode::Loader);
  _steed->setLocalScale(Vector3(1.f));
  _steed->setLocalPosition({0.f, 0.f, 0.01f});
  ShowOnMenuLayer(_steed->object());
  _steedSpriteFX = _steed->spriteFX();
  _steedSpriteExtraFX = _steed->IsGriffin() ? SpriteOf(_steed->FindChild("Wings")) : nullptr;
}

// Needs the steed from SetSteed, and renews the sprite references, which belonged to the previous
// figure.
void LoaderPlayer::SetModel(RulerModel model) {
  _steed->SetActiveRiderVisual(model);
  ShowOnMenuLayer(_steed->object());
  _rider = SpriteOf(_steed->activeRider->object());
  _crown = _steed->activeRider->GetCrownRenderer<SpriteRendererFX>();
  _reins = SpriteOf(_steed->FindChild("HorseReins"));
  for (const Ref<SpriteRendererFX>& sprite : {_rider, _crown})
    if (sprite) sprite->setAmbientResponse(0.f);
}

void LoaderPlayer::SetRulerItem(ItemType itemType) {
  // Cleared first, so that a ruler without an item does not keep the sprite of the last one
  // through the early returns.
  _rulerItemFx = nullptr;
  if (!_steed || !_steed->activeRider) return;
  const auto ability = _steed->activeRider->GetComponent<ItemBasedRulerAbility>();
  if (!ability) return;
  ability->SetRulerItemForLoaderPlayer(itemType);
  if (!ability->CurrentItem()) return;
  ShowOnMenuLayer(ability->CurrentItem()->object());
  _rulerItemFx = SpriteOf(ability->CurrentItem()->object());
}

std::vector<Ref<SpriteRendererFX>> LoaderPlayer::sprites() const {
  std::vector all = {_crown, _rider, _steedSpriteFX, _steedSpriteExtraFX, _reins, _rulerItemFx};
  std::erase(all, nullptr);
  return all;
}

void LoaderPlayer::SetAlpha(float alpha) const {
  for (const Ref<SpriteRendererFX>& sprite : sprites()) sprite->setAlpha(alpha);
}

void LoaderPlayer::FadeIn() {
  // Unlike FadeOut and Hide, this goes ahead without a steed, because FadeTo will build one.
  hidden = false;
  fade->Start(1.f, 0.5f, {.resetIfStarted = true});
}

void LoaderPlayer::FadeOut() {
  if (!_steed) return;
  hidden = true;
  fade->Start(0.f, 0.2f, {.resetIfStarted = true});
}

void LoaderPlayer::Hide() {
  if (!_steed) return;
  hidden = true;
  SetAlpha(0.f);
}

void LoaderPlayer::Gallop() {
  if (_steed) _steed->ForceGallopAnimation();
}

void LoaderPlayer::Clean() {
  if (_steed) DestroyImmediate(_steed->object());
}

ROUTINE(LoaderPlayer::FadeTo).Waits(1).Slots("targetAlpha", "duration");
Routine::Steps LoaderPlayer::FadeTo(float targetAlpha, float duration) {
  if (!_steed) {
    SetSteed(defaultHorse);
    SetModel(RulerModel::Prince);
    SetRulerItem(ItemType::None);
  }
  // The rider's alpha stands for the whole figure. A fade in that interrupts a fade out at 0.4
  // goes on from there, reaching 0.7 halfway; if the rider is already at the target, nothing
  // changes.
  const float startAlpha = _rider->alpha();
  if (Mathf::Approximately(startAlpha, targetAlpha)) co_return;
  // The sprites that the fade begins with: a preview dressed anew meanwhile keeps what its new looks gave it.
  const std::vector<Ref<SpriteRendererFX>> fading = sprites();
  co_yield OverRealSeconds(duration, [&](float share) {
    for (const Ref<SpriteRendererFX>& sprite : fading) {
      // Checked at each step, since Clean or a new steed can destroy these sprites while the fade
      // runs.
      if (sprite) sprite->setAlpha(Mathf::Lerp(startAlpha, targetAlpha, share));
    }
  });
}
