// What every payable shares: the price, the glow and the coin slots that each monarch sees on riding up.
#include "economy/payable.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/pool_helpers.h"
#include "common/units/mover.h"
#include "economy/payable_manager.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "flow/program_director.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/dejiggler.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "services/audio/audio_emitter.h"

REFLECT(Payable, Component) {
  FIELD(needsGems);
  FIELD(price);
  FIELD(priceIncrease);
  FIELD(indicatorOffset);
  FIELD(repositionInSplitScreen);
  FIELD(coopIndicatorOffset);
  FIELD(singlePlayerCoinPos);
  FIELD(IsMoveable);
  FIELD(floatingCoinSpacing);
  FIELD(particleSpawner);
  FIELD(glowOnSelect);
  FIELD(glowColor);
  FIELD(soundOnPay);
  FIELD(playerPayPointOffset);
  FIELD(playerPayDistance);
  FIELD(payablePlacementExclusionOffset);
  FIELD(payablePlacementExclusionDistance);
  FIELD(overrideHighlightRenderers);
  FIELD(_highlightSpriteFXOverride);
  FIELD(forceBlockPayment);
}

ENUM_NAMES(Payable::PayRpcState, Pending, Approved, Denied);

namespace {

constexpr std::string_view HighlightTag = "PayableHighlight";
constexpr float SelectionFadeTime = 8.f;
constexpr float UpperRowRise = 0.4f;
constexpr float RowDepth = -3.1f;
// Replaces the row's depth when AddCoinIndicators places the slots.
constexpr float IndicatorDepth = -3.f;

}  // namespace

// The manager's veto and the block hold for everybody, even when no player is given. A given
// player must also wear the crown and not be transformed.
bool Payable::CanPay(Ref<Player> player) {
  const Ref<Managers> managers = Managers::Inst();
  if (managers && managers->payables && !managers->payables->CanPay(this)) return false;
  if (forceBlockPayment) return false;
  if (!player) return true;
  return !player->IsTransformed() && player->hasCrown;
}

// Layout

Vector2 Payable::GetCoinPosition() const {
  // The split-screen offset is zero until OnSplitscreenChange has run, which OnEnable sees to.
  return (repositionInSplitScreen ? coinOffset : indicatorOffset) + singlePlayerCoinPos;
}

// Up to six slots make one row; more are split in two, with the odd one below. At price 7 the
// lower row has 4 and the upper 3, so index 5 is the second of three and lands in the middle, at
// 0. At price 4 and spacing 0.4, index 0 lies at -0.6 before mirroring, and the arc lowers it by
// about 0.05 before rounding.
Vector3 Payable::SlotOffset(int index) const {
  const int rowLength = price <= 6 ? price : (price + 1) / 2;
  const bool upper = index >= rowLength;
  const int inRow = upper ? index - rowLength : index;
  const int slots = upper ? price - rowLength : rowLength;
  const float s = floatingCoinSpacing;
  const float along = s * float(inRow) - s * float(slots - 1) * 0.5f;
  const float mirrored = along * facing();
  // The arc is taken from the slot's true place, and only then are both put on the pixel grid.
  const float slotY = Dejiggler::RoundToPixels((std::cos(mirrored) - 1.f) * 0.3f);
  return {Dejiggler::RoundToPixels(mirrored), slotY + (upper ? UpperRowRise : 0.f), -0.01f};
}

// Only the row's middle goes through the object's transform. The slot's offset is added in world
// units, so the object's scale does not stretch the spacing.
Vector3 Payable::FloatingCoinPosition(int index) const {
  const Vector2 base = GetCoinPosition();
  return TransformPoint(Vector3(base.x, base.y, RowDepth)) + SlotOffset(index);
}

Vector3 Payable::GetCoinOffset(int index) const {
  const Vector2 base = GetCoinPosition();
  const Vector3 slot = SlotOffset(index);
  return {base.x + slot.x, base.y + slot.y, slot.z + RowDepth};
}

// Lifecycle

void Payable::OnCreate() {
  // The default spacing of 0.4 becomes 0.8 for gems, while a wider one is kept. This happens only
  // at creation.
  if (needsGems) floatingCoinSpacing = std::max(floatingCoinSpacing, MIN_GEM_SEPERATION);
  // Overwrites whatever value the field was loaded with.
  IsMoveable = bool(GetComponentInParent<Mover>(true));
  if (!glowOnSelect) {
    // With an empty list the loops that tint and fade the sprites have nothing to do, while the
    // coin slots still work.
    _spriteFXs.clear();
  } else if (overrideHighlightRenderers) {
    _spriteFXs = _highlightSpriteFXOverride;
  } else {
    _spriteFXs = GetComponentsInChildren<SpriteRendererFX>();
  }
}

void Payable::OnStart() {
  if (_views[0].highlightObjects.empty() && _views[1].highlightObjects.empty()) FindHighlightObjects(nullptr);
  // Collecting the highlights hides them, so a view that was selected before the start has to be
  // shown again.
  if (selectedByP1()) {
    _views[0].Show(true);
  } else if (selectedByP2()) {
    _views[1].Show(true);
  }
}

void Payable::OnEnable() {
  const Ref<Managers> managers = Managers::Inst();
  if (!managers) return;
  if (managers->payables) managers->payables->AddPayable(this);
  if (repositionInSplitScreen) {
    if (const Ref<ICameraMarshaller> cameras = CameraMarshaller::Inst()) cameras->RegisterSplitscreenListener(this);
    // Called by hand once, so that the offset fits the current mode without waiting for the next
    // change.
    OnSplitscreenChange(Managers::COOP_ENABLED);
  }
}

void Payable::OnDisable() {
  if (const Ref<Managers> managers = Managers::Inst()) {
    if (managers->payables) managers->payables->RemovePayable(this);
    if (repositionInSplitScreen) {
      if (const Ref<ICameraMarshaller> cameras = CameraMarshaller::Inst()) cameras->UnregisterSplitscreenListener(this);
    }
  }
  // Hides the objects but leaves the lists and the selected flags as they are.
  for (const View& view : _views) {
    for (const Ref<SceneObject>& shown : view.highlightObjects) {
      if (shown) shown->SetActive(false);
    }
  }
  if (ProgramDirector::IsMainSceneActive()) ClearSelection();
}

void Payable::OnSplitscreenChange(bool isSplitscreen) {
  coinOffset = isSplitscreen ? coopIndicatorOffset : indicatorOffset;
  const Ref<Managers> managers = Managers::Inst();
  if (!managers || !managers->dominion) return;
  const Ref<Player> playerOne = managers->dominion->GetPlayer(0);
  // Slots already spawned still stand at the old offset, so they are made anew.
  if (playerOne && playerOne->hasLocalAuthority) RepositionCoinIndicators(playerOne);
}

// Who sees what

size_t Payable::ViewIndex(Ref<Player> player) { return player && player->playerId == 1 ? 1 : 0; }

bool Payable::IsSelectedBy(Ref<Player> player) const { return _views[ViewIndex(player)].selected; }

const std::vector<Ref<SpriteRenderer>>& Payable::CoinIndicatorsOf(Ref<Player> player) const {
  return _views[ViewIndex(player)].coinIndicators;
}

int Payable::IndicatorLayerOf(Ref<Player> player) {
  // Outside coop the second player also gets the first layer.
  const bool ownView = player && player->playerId == 1 && Managers::COOP_ENABLED;
  return LayerMask::NameToLayer(ownView ? "ParallaxB" : "ParallaxA");
}

void Payable::View::Show(bool shown) const {
  for (const Ref<SceneObject>& highlight : highlightObjects) {
    if (highlight) highlight->SetActive(shown);
  }
}

// Rebuilds the lists of the views asked for and switches off each child it takes, so a caller
// whose view is selected must show it again.
void Payable::FindHighlightObjects(Ref<Player> player) {
  const bool forOne = !player || ViewIndex(player) == 0;
  const bool forTwo = !player || ViewIndex(player) == 1;
  if (forOne) _views[0].highlightObjects.clear();
  if (forTwo) _views[1].highlightObjects.clear();

  const int layerA = LayerMask::NameToLayer("ParallaxA");
  const int layerB = LayerMask::NameToLayer("ParallaxB");
  const bool host = NetworkBigBoss::HasWorldAuth();
  const std::vector<Ref<SceneObject>> children = object()->children();
  for (const Ref<SceneObject>& child : children) {
    if (!child->CompareTag(HighlightTag)) continue;
    // On the host, when both views are collected, layer B goes to the second and every other layer
    // to the first. When only the second is collected, it takes all but layer A. Without world
    // authority the first view stays empty and the second takes every tagged child.
    if (forOne && host && child->layer() != layerB) {
      _views[0].highlightObjects.push_back(child);
      child->SetActive(false);
      continue;
    }
    if (forTwo && !(host && child->layer() == layerA)) {
      _views[1].highlightObjects.push_back(child);
      child->SetActive(false);
    }
  }
}

// Forgets the old slots without returning them to the pool. Where slots may exist, go through
// RepositionCoinIndicators, which despawns them first.
void Payable::AddCoinIndicators(Ref<Player> player) {
  View& view = ViewOf(player);
  view.coinIndicators.clear();
  view.lockIcons.clear();
  const Ref<Managers> managers = Managers::Inst();
  const Ref<Holder> holder = managers ? managers->holder : nullptr;
  const Ref<SpriteRenderer> prefab = holder ? (needsGems ? holder->gemIndicator : holder->coinIndicator) : nullptr;
  if (!prefab) {
    Log::Error("{0} has no coin indicator to show", name());
  } else {
    const int layer = IndicatorLayerOf(player);
    for (int index = 0; index < price; ++index) {
      const Ref<SpriteRenderer> indicator = Pool::Spawn(prefab, position(), 0.f, object());
      const Ref<SceneObject> slot = indicator->object();
      // The position may come from an override and is in world space, so it is turned back into
      // the payable's own space before the depth is replaced.
      Vector3 local = InverseTransformPoint(FloatingCoinPosition(index));
      local.z = IndicatorDepth;
      slot->setLocalPosition(local);
      slot->setLocalScale(Vector3(1.f, 1.f, 1.f));
      slot->SetActive(false);
      slot->setLayer(layer);
      view.coinIndicators.push_back(indicator);
      // The first child, if there is one, is the lock. There may therefore be fewer lock icons
      // than slots.
      if (slot->childCount() > 0) {
        const Ref<SceneObject> lock = slot->GetChild(0);
        lock->setLayer(layer);
        if (const Ref<SpriteRenderer> icon = lock->GetComponent<SpriteRenderer>()) view.lockIcons.push_back(icon);
      }
    }
  }
  // Must follow the loop: the new slots are children by now and have their layer, by which they
  // are sorted into a view.
  FindHighlightObjects(player);
}

void Payable::RepositionCoinIndicators(Ref<Player> player) {
  View& view = ViewOf(player);
  for (const Ref<SpriteRenderer>& indicator : view.coinIndicators) {
    if (!indicator) continue;
    const Ref<SceneObject> slot = indicator->object();
    // Taken off the list before it goes back to the pool; otherwise Show could later switch an
    // object that somebody else has spawned.
    std::erase(view.highlightObjects, slot);
    Pool::Despawn(slot);
  }
  view.coinIndicators.clear();
  AddCoinIndicators(player);
}

// Selection

void Payable::Select(Ref<Player> player) {
  if (!player) return;
  // Read before the flag is set below, or it would never be true.
  const bool firstSelection = !IsSelected();
  View& view = ViewOf(player);
  const bool hadSelected = view.selected;
  view.selected = true;
  if (firstSelection) Log::Info("Selected {0}", name());

  // A price raised from 3 to 4 leaves three slots for four coins and forces a rebuild. So does a
  // highlight list too short to hold all the slots.
  if (std::ssize(view.coinIndicators) != price || view.highlightObjects.size() < view.coinIndicators.size()) {
    RepositionCoinIndicators(player);
  }
  if (DebugDisableHighlights) return;

  // Glow and particles are shared by both players, so only the first to select starts them. The
  // fade then follows that player's slots.
  if (firstSelection) {
    if (particleSpawner && !_particles) {
      if (const Ref<SceneObject> spawned = particleSpawner->Spawn()) {
        _particles = spawned->GetComponentInChildren<ParticleSystem>();
        if (_particles) {
          _particles->emitting = true;
          _particles->loop = true;
          _particles->Play();
        }
      }
    }
    for (const Ref<SpriteRendererFX>& fx : _spriteFXs) {
      if (fx) fx->setOverlay(glowColor);
    }
    if (_fadeRoutine) StopTask(_fadeRoutine);
    _fadeRoutine = StartTask(FadeSelection(player, SelectionFadeTime));
  }
  if (!hadSelected) {
    view.Show(true);
    // CanSelect may let a monarch see the slots although he cannot pay; then the locks show.
    const bool locked = !CanPay(player);
    for (const Ref<SpriteRenderer>& icon : view.lockIcons) {
      if (icon) icon->object()->SetActive(locked);
    }
  }
  // Reached on repeated calls for the same player too, so an override must bear being run again.
  OnSelect();
}

void Payable::Deselect(Ref<Player> player) {
  if (!player) return;
  // Runs before the flag is dropped, so an override still finds the payable selected. It also runs
  // for a player who had not selected it.
  OnDeselect(player);
  View& view = ViewOf(player);
  const bool was = std::exchange(view.selected, false);
  if (was) view.Show(false);
  ClearSelection();
}

void Payable::DeselectForBothPlayers() {
  const Ref<Managers> managers = Managers::Inst();
  if (!managers || !managers->dominion) return;
  for (int id = 0; id < 2; ++id) {
    if (const Ref<Player> player = managers->dominion->GetPlayer(id)) Deselect(player);
  }
}

// Does nothing while either player still has it selected, so Deselect can call it without asking
// about the other.
void Payable::ClearSelection() {
  if (IsSelected()) return;
  if (_fadeRoutine) StopTask(_fadeRoutine);
  _fadeRoutine = nullptr;
  if (_particles) {
    // Only the emission is stopped here. With the reference dropped, the next first selection
    // spawns a new effect.
    _particles->emitting = false;
    _particles->loop = false;
    _particles = nullptr;
  }
  if (glowOnSelect) {
    for (const Ref<SpriteRendererFX>& fx : _spriteFXs) {
      if (fx) fx->setOverlayAlpha(0.f);
    }
  }
}

Task Payable::FadeSelection(Ref<Player> player, float fadeTime) {
  float elapsed = 0.f;
  while (elapsed < fadeTime) {
    elapsed += Time::deltaTime();
    const float factor = 0.2f + 0.8f * (1.f - std::min(elapsed / fadeTime, 1.f));
    for (const Ref<SpriteRendererFX>& fx : _spriteFXs) {
      if (fx) fx->setOverlayAlpha(factor * glowColor.a);
    }
    // The lists are read anew every frame, because the slots may have been rebuilt since the last
    // one.
    const View& view = ViewOf(player);
    const Color faded = Color(1.f, 1.f, 1.f, factor);
    for (const Ref<SpriteRenderer>& indicator : view.coinIndicators) {
      if (indicator) indicator->color = faded;
    }
    for (const Ref<SpriteRenderer>& icon : view.lockIcons) {
      if (icon) icon->color = faded;
    }
    // Leaves after the final values are set, without waiting one more frame.
    if (elapsed >= fadeTime) break;
    co_yield Task::NextFrame();
  }
  _fadeRoutine = nullptr;
}

void Payable::Highlight() {
  if (DebugDisableHighlights) return;
  // A running fade would set the overlay's alpha every frame and spoil the flash.
  if (_fadeRoutine) StopTask(_fadeRoutine);
  _fadeRoutine = nullptr;
  if (glowOnSelect) StartTask(FlashAfterLastCoin());
}

Task Payable::FlashAfterLastCoin() {
  co_yield Task::Seconds(0.15f);
  for (const Ref<SpriteRendererFX>& fx : _spriteFXs) {
    // Checked after the delay, during which the sprite may have been destroyed or switched off.
    if (fx && fx->activeInHierarchy()) fx->FlashOverlay(0.45f, 0.3f, glowColor);
  }
}

void Payable::ForceReselectPlayers() {
  const Ref<Managers> managers = Managers::Inst();
  if (!managers || !managers->dominion) return;
  const Ref<Dominion> dominion = managers->dominion;
  if (const Ref<Player> one = dominion->GetPlayer(0)) Deselect(one);
  if (const Ref<Player> two = dominion->GetPlayer(1)) Deselect(two);
  const Ref<Player> payer = _interactingPlayer;
  // With nobody paying, both players stay deselected until the next Select.
  if (!payer) return;
  if (payer->hasLocalAuthority) {
    RepositionCoinIndicators(payer);
    Select(payer);
    if (Managers::COOP_ENABLED) {
      const Ref<Player> other = payer->OtherMonarch();
      // The other monarch's slots are rebuilt but stay hidden, since he is not selected again.
      if (other && other->hasLocalAuthority) RepositionCoinIndicators(other);
    }
  } else if (NetworkBigBoss::HasClientCaughtUp() || !NetworkBigBoss::HasWorldAuth()) {
    // The payer is at the other machine. The local monarch is player 0 on the host and player 1 on
    // the client, and only his slots are rebuilt here.
    const Ref<Player> local = dominion->GetPlayer(NetworkBigBoss::HasWorldAuth() ? 0 : 1);
    if (local) RepositionCoinIndicators(local);
  }
}

void Payable::CountForPayer(Stat forPlayerOne, Stat forPlayerTwo) const {
  if (!_interactingPlayer) return;
  Stats::Increment(forPlayerOne, forPlayerTwo, _interactingPlayer->playerId);
}
