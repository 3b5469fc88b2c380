// The guide's looks, its place in the realm, its calls to the peer and its record.

#include "wildlife/guide/ghost.h"

#include "common/color/color_functions.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/animation_x.h"
#include "common/units/require.h"
#include "engine/animation/animator.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "monarch/player.h"
#include "monarch/rider.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_records.h"
#include "saves/campaign_save_data.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "wildlife/guide/ghost_hint_object_text.h"
#include "wildlife/guide/ghost_hint_trigger.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"

ENUM_NAMES(Ghost::OrientationStyle, orientateToCentre, orientateToGoal, orientateToPlayer, orientateRandomly);
ENUM_NAMES(Ghost::State, GetValidHint, MoveToPlayer, MoveToObject, WaitForPlayer, NewHint);

REFLECT(GhostData) {
  FIELD(isActive);
  FIELD(waitForPlayer);
  FIELD(isPlayerTwo);
}

// bannerColor, ghostModel and waitForPlayer are not listed, as SetupColours, DeserializeFromData
// and ApplyData set them while the game runs.
REFLECT(Ghost, Component) {
  FIELD(moveSpeed);
  FIELD(moveSpeedChase);
  FIELD(minPlayerDist);
  FIELD(maxPlayerDist);
  FIELD(goalDist);
  FIELD(hintInterval);
  FIELD(playerTwo);
  FIELD(ghostColor);
  FIELD(beckonText);
  FIELD(beckonTextMesh);
  FIELD(ObjectHintTextPrefab);
  FIELD(movementThreshold);
  FIELD(stationaryTimeThreshold);
  FIELD(carryingObject);
  FIELD(acceleration);
}

namespace {

// Used only when the campaign has no previous reign to copy: a roll of 0.3 gives a king, and one
// of 0.5 or more a queen.
constexpr float KingChance = 0.5f;

}  // namespace

bool Ghost::HasAuthority() { return NetworkBigBoss::HasWorldAuth(); }

// Coming and going

void Ghost::OnCreate() {
  _sortedHintList.clear();
  // Both components are fetched before SetupColours, which uses them without a null check.
  _animator = Require::Component<Animator>(object());
  _spriteFX = Require::Component<SpriteRendererFX>(object());
  CreateRoutines();
  // Must come before SetupColours, since SetGhostModel gives up while the table of controllers is
  // empty.
  InitializeGhostControllerPairs();
  // A client does not roll looks of its own. It takes the host's colour and model in
  // DeserializeFromData.
  if (HasAuthority()) SetupColours();
  if (playerTwo) waitForPlayer = false;
  // Does nothing on a client, which enters the realm once RecvPlayer or DeserializeFromData has
  // told it whose ghost this is.
  RegisterWithDominion(false);
  // Its own copy, which the hints recolour.
  if (carryingObject) carryingObject->material();
}

void Ghost::OnEnable() {
  // The table is static, so every ghost shares it. It is rebuilt on each enable, to match the
  // assets of the current biome.
  InitializeGhostControllerPairs();
  SetControlScheme(Language::ControlSchemeOf(GlyphPlayer()));
  Language::OnLanguageChanged.Subscribe(this, &Ghost::OnLanguageChange);
  // OnCreate has already started the behaviour, so this only restarts one that is no longer
  // running when the ghost is enabled again.
  if (_behaviour && !_behaviour->running()) _behaviour->Start();
}

void Ghost::OnStart() {
  if (!HasAuthority()) return;
  if (ObjectHintTextPrefab) {
    const Ref<GhostHintObjectText> text =
        Pool::Spawn(ObjectHintTextPrefab, ObjectHintTextPrefab->localPosition(), 0.f, parent());
    if (text) {
      // The text is told whose ghost it belongs to before SetObjectHintText hands it over, because
      // the behaviour waits in Begin for that hand-over and goes on from there.
      text->SetMainGhost(!playerTwo);
      SetObjectHintText(text);
    }
  }
  SendPlayer(!playerTwo);
}

void Ghost::OnDisable() {
  Language::OnLanguageChanged.Unsubscribe(this, &Ghost::OnLanguageChange);
  // The member is emptied before the object is destroyed, so HasObjectHintText is already false
  // while the destruction runs.
  if (const Ref<GhostHintObjectText> text = std::exchange(_objectHint, nullptr)) Destroy(text->object());
}

void Ghost::SetObjectHintText(Ref<GhostHintObjectText> objectText) {
  _objectHint = objectText;
  SetControlScheme(Language::ControlSchemeOf(GlyphPlayer()));
}

// Puts the ghost in the realm's slot for its player. Without authority it does so only with
// ignoreAuth, which RecvPlayer passes because the host has then decided the matter.
void Ghost::RegisterWithDominion(bool ignoreAuth) {
  if (!HasAuthority() && !ignoreAuth) return;
  if (!Managers::InstExists()) return;
  Dominion& realm = *Managers::Inst()->dominion;
  if (playerTwo) {
    // A ghost that changes player gives up its old slot, but only if it still holds it, so another
    // ghost registered there is left alone.
    if (realm.mainGhost == this) realm.mainGhost = nullptr;
    realm.playerTwoGhost = this;
  } else {
    if (realm.playerTwoGhost == this) realm.playerTwoGhost = nullptr;
    realm.mainGhost = this;
  }
}

// Looks

void Ghost::InitializeGhostControllerPairs() {
  playerModelGhostControllerPairs.clear();
  const Ref<BiomeHolder> holder = BiomeHolder::Inst();
  if (!holder || !holder->curBiomeAssets) return;
  for (const Ref<SceneObject>& ruler : holder->curBiomeAssets->rulerObjects) {
    const Ref<Rider> rider = ruler ? ruler->GetComponent<Rider>() : nullptr;
    if (!rider) continue;
    const auto known = [&rider](const auto& pair) { return pair.first == rider->riderModel; };
    // The first ruler found with a given model decides the controller, and later ones with the
    // same model are skipped.
    if (std::ranges::none_of(playerModelGhostControllerPairs, known)) {
      playerModelGhostControllerPairs.emplace_back(rider->riderModel, rider->ghostController);
    }
  }
}

// Falls back on the first pair when the model is not in the table, so null comes back only from an
// empty table or an empty controller. The biome may then swap the asset for its own.
Ref<AnimatorController> Ghost::GetAnimatorController(RulerModel model) {
  if (playerModelGhostControllerPairs.empty()) return nullptr;
  Ref<AnimatorController> controller = playerModelGhostControllerPairs.front().second;
  for (const auto& [known, candidate] : playerModelGhostControllerPairs) {
    if (known == model) controller = candidate;
  }
  return controller ? BiomeData::GetAssetSwap(controller) : nullptr;
}

// Rolls a random colour and model first, then overwrites both if the campaign remembers the
// previous reign. The ghost then looks like the monarch who ruled before.
void Ghost::SetupColours() {
  const float roll = Random::Value();
  bannerColor = ColorFunctions::RandomBannerColor(true, true);
  RulerModel model = roll < KingChance ? RulerModel::King : RulerModel::Queen;
  PlayerAppearence previous;
  if (const CampaignSaveData* campaign = CampaignSaveData::current();
      campaign && campaign->GetPreviousReignAppearance(previous)) {
    bannerColor = previous.primaryColor;
    model = previous.model;
  }
  SetGhostModel(model);
  _spriteFX->setRecolorA(bannerColor);
  _spriteFX->setRecolorB(ghostColor);
}

// With an empty table this logs an error and leaves ghostModel as it was. Otherwise the model is
// recorded even if no controller is found, and the animator keeps the one it has.
void Ghost::SetGhostModel(RulerModel model) {
  if (playerModelGhostControllerPairs.empty()) return Log::Error("Ghost Controller dictionary not Initialized");
  ghostModel = model;
  if (const Ref<AnimatorController> controller = GetAnimatorController(model)) _animator->SetController(controller);
}

// The two sides mirror each other. A hint for player one is on ParallaxA at the host and ParallaxB
// at the client, and a hint for player two the other way round. A hint for the closest player uses
// the common layer on both. Texts, glyph and carried sprite must move to the same layer as the
// ghost.
void Ghost::SetLayer(GhostHintData::PlayerFollow playerFollow) {
  const char* layerName = Layers::CollideWithGround;
  if (playerFollow == GhostHintData::PlayerFollow::PlayerTwoOnly) {
    layerName = HasAuthority() ? Layers::ParallaxB : Layers::ParallaxA;
  } else if (playerFollow == GhostHintData::PlayerFollow::PlayerOneOnly) {
    layerName = HasAuthority() ? Layers::ParallaxA : Layers::ParallaxB;
  }
  const int layer = LayerMask::NameToLayer(layerName);
  if (beckonText) beckonText->object()->setLayer(layer);
  object()->setLayer(layer);
  if (_objectHint) {
    if (_objectHint->textMesh) _objectHint->textMesh->object()->setLayer(layer);
    if (_objectHint->glyph) _objectHint->glyph->object()->setLayer(layer);
  }
  if (carryingObject) carryingObject->object()->setLayer(layer);
}

// The control glyph

void Ghost::SetControlScheme(ControlScheme scheme) {
  if (!_objectHint || !_objectHint->glyphAnimator) return;
  _objectHint->glyphAnimator->SetInteger(AnimatorParam::ControlScheme, static_cast<int>(scheme));
  // On a shared keyboard the two players hold different keys.
  _objectHint->glyphAnimator->SetInteger(AnimatorParam::Player, GlyphPlayer());
}

void Ghost::SetGlyphAction(GlyphAction action) {
  if (!_objectHint || !_objectHint->glyphAnimator) return;
  // The scheme is set again with each action, since _currentPlayer may have changed since the last
  // glyph and the other monarch may use another device.
  SetControlScheme(Language::ControlSchemeOf(GlyphPlayer()));
  _objectHint->glyphAnimator->SetInteger(AnimatorParam::Action, static_cast<int>(action));
}

void Ghost::OnLanguageChange() { SetControlScheme(Language::ControlSchemeOf(GlyphPlayer())); }

// Asks for the served monarch's input player. Before there is one, the ghost's own role decides: 1
// for player two's ghost, 0 for the main one.
int Ghost::GlyphPlayer() const {
  return Language::InputPlayerOf(_currentPlayer ? _currentPlayer->playerId : playerTwo ? 1 : 0);
}

// Calls to the peer

void Ghost::SendNewHint(Ref<GhostHintData> hint) {
  if (!HasAuthority() || !_newHint.CanSend()) return;
  const int index = Managers::Inst()->tutorial->GetIndexForHint(hint);
  Log::Info("{0} Sending hint with index: {1} rpc {2}", playerLabel(), index, _newHint.functionID());
  _newHint.Send(index);
}

// Only stores the hint. The client's behaviour compares it with the one on show in MoveToObject
// and changes over there, so the old hint is ended properly first. Any negative index means no
// hint.
void Ghost::RecvNewHint(int index) {
  _receivedHint = index >= 0 ? Managers::Inst()->tutorial->GetHintDataForIndex(index) : nullptr;
  Log::Info("{0} Receiving hint with index: {1} Got hint: {2}", playerLabel(), index,
            _receivedHint ? _receivedHint->name() : std::string());
}

void Ghost::SendPlayer(bool playerOne) {
  if (!HasAuthority() || !_changePlayer.CanSend()) return;
  Log::Info("[GHOST] Sending player {0} rpc {1}", playerOne ? "P1" : "P2", _changePlayer.functionID());
  _changePlayer.Send(playerOne);
}

void Ghost::RecvPlayer(bool playerOne) {
  playerTwo = !playerOne;
  RegisterWithDominion(true);
}

bool Ghost::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void Ghost::GetSerializationData() {
  const Ref<GhostHintData> hint = CurrentHintData();
  // -1 stands for no hint, and a hint that is not valid is sent as none too.
  const int index = hint && hint->isValid ? Managers::Inst()->tutorial->GetIndexForHint(hint) : -1;
  // DeserializeFromData must read the same types in this same order, with the model as a single
  // byte.
  ByteBuffer::Write(bannerColor, static_cast<uint8_t>(ghostModel), playerTwo, index, ShouldWaitForPlayer());
  Log::Info("Serialise new hint index: {0}", index);
}

void Ghost::DeserializeFromData() {
  const Color banner = ByteBuffer::Read<Color>();
  const uint8_t model = ByteBuffer::Read<uint8_t>();
  const bool isPlayerTwo = ByteBuffer::Read<bool>();
  const int index = ByteBuffer::Read<int>();
  const bool wait = ByteBuffer::Read<bool>();
  // All five values are read and the model is checked before any member changes, so a bad message
  // leaves the ghost as it was.
  if (model >= static_cast<uint8_t>(RulerModel::Total)) throw BadMessage(Format("No ruler model {0}", model));

  bannerColor = banner;
  ghostModel = static_cast<RulerModel>(model);
  playerTwo = isPlayerTwo;
  // Needs the playerTwo just set, because player two's ghost does not wait.
  waitForPlayer = wait && !playerTwo;
  SetGhostModel(ghostModel);
  _spriteFX->setRecolorA(bannerColor);
  Dominion& realm = *Managers::Inst()->dominion;
  (playerTwo ? realm.playerTwoGhost : realm.mainGhost) = this;
  Log::Info("Deserialise new hint index: {0}", index);
  // Gives a client the hint that was showing when the data was written, without waiting for the
  // next SendNewHint.
  _receivedHint = index >= 0 ? Managers::Inst()->tutorial->GetHintDataForIndex(index) : nullptr;
}

// Saves

void Ghost::ApplyData(const SavedRecord& record) {
  const auto data = record.As<GhostData>();
  waitForPlayer = !playerTwo && data.waitForPlayer;
  if (!data.isActive) object()->SetActive(false);
  playerTwo = data.isPlayerTwo;
  // Comes after playerTwo is restored, as that picks the slot. If OnCreate registered this as the
  // main ghost and the record says player two, mainGhost is cleared and playerTwoGhost set.
  RegisterWithDominion(false);
}
