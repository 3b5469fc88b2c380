/*
 * Keeps a carried shield's state and lets it take damage before its bearer does. Every gain or
 * loss goes through SetShieldEnabled, which shows it on each peer, while hit points, bump force,
 * mending and formation are handled by the host alone. Damage enters through AbsorbDamage, which
 * either breaks the shield or puts off its mending.
 */
#include "soldiers/npc_shield_user.h"

#include "citizens/character.h"
#include "citizens/habits/sounds.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "engine/render/sprite_renderer.h"
#include "net/network_big_boss.h"
#include "soldiers/formation.h"
#include "units/damageable.h"
#include "units/droppables/droppable_tool.h"

REFLECT(NpcShieldUser, Component) {
  FIELD(shield);
  FIELD(canPickupShield);
  FIELD(maxShieldHp);
  FIELD(shieldHpRegenCooldown);
  FIELD(overrideBumpForce);
  FIELD(pickupShieldSound);
}

REFLECT(NpcShieldUserSaveData) {
  FIELD(hasShield);
  FIELD(shieldHp);
}

void NpcShieldUser::OnCreate() {
  if (!NetworkBigBoss::HasWorldAuth()) return setEnabled(false);
  character = GetComponent<Character>();
  GetComponent<Damageable>()->OnPreReceiveDamage.Subscribe(this, &NpcShieldUser::AbsorbDamage);
}

bool NpcShieldUser::TryPickUpShield(Ref<DroppableTool> tool) {
  const bool isLyingThere = tool && !tool->pickedUp() && tool->activeInHierarchy();
  if (!CanPickupShield() || !isLyingThere || !tool->CompareTag(Tags::NpcShield)) return false;
  SetShieldEnabled(true);
  tool->setPickedUp(true);
  Pool::Despawn(tool->object());
  return true;
}

void NpcShieldUser::SetShieldEnabled(bool enabled, int overrideDefaultHp) {
  // Repeated calls end here, so sound, event and message happen once for each real change, and hit
  // points given for a shield already raised are ignored.
  if (hasShield == enabled) return;
  hasShield = enabled;
  shield->SetActive(enabled);
  Sounds::PlayAt(pickupShieldSound, *this);
  OnShieldEnabled(enabled);
  // A peer that got the change from the host stops here and does not send it back.
  if (!NetworkBigBoss::HasWorldAuth()) return;

  if (enabled) {
    RaiseShield(overrideDefaultHp >= 1 ? std::min(overrideDefaultHp, maxShieldHp) : maxShieldHp);
  } else {
    LoseShield();
  }
  _shieldEnabled.Send(enabled);
}

void NpcShieldUser::RaiseShield(int hitPoints) {
  shieldHp = hitPoints;
  if (overrideBumpForce.max != 0.f) character->SetBumpForce(overrideBumpForce);
  StartShieldRegen();
}

void NpcShieldUser::LoseShield() {
  StopTask(shieldRegenRoutine);
  // The field is emptied before the formation is told, so nothing called from there still finds
  // him enrolled.
  if (const Ref<Formation> formation = std::exchange(currentFormation, nullptr)) {
    formation->UnregisterUnit(GetComponent<IFormationUnit>());
  }
  character->RestoreBumpForce();
}

void NpcShieldUser::SetShieldHideStatus(bool hidden) { shield->GetComponent<SpriteRenderer>()->setEnabled(!hidden); }

// With 3 points left, a hit of 5 loses 3 to the shield, passes 2 on to him and breaks it. A hit of
// 1 leaves 2 points and passes on nothing.
void NpcShieldUser::AbsorbDamage(int& damage, Ref<SceneObject>, DamageSource) {
  if (!hasShield || character->IsInspired()) return;
  const int absorbed = std::clamp(damage, 0, shieldHp);
  shieldHp -= absorbed;
  damage -= absorbed;
  if (shieldHp < 1) return SetShieldEnabled(false);
  StartShieldRegen();
}

void NpcShieldUser::StartShieldRegen() {
  if (shieldHp >= maxShieldHp) return;
  // Each hit moves the time on, even while the task runs. With a cooldown of 10, hits at 0 and 4
  // seconds put the next point at 14.
  nextShieldHpRegenTime = Time::time() + shieldHpRegenCooldown;
  if (!shieldRegenRoutine) shieldRegenRoutine = StartTask(Regenerate());
}

Task NpcShieldUser::Regenerate() {
  while (shieldHp < maxShieldHp) {
    // The time is checked once a second, so a point can come up to about a second late.
    co_yield Task::Seconds(1.f);
    if (Time::time() < nextShieldHpRegenTime) continue;
    ++shieldHp;
    nextShieldHpRegenTime = Time::time() + shieldHpRegenCooldown;
  }
}

bool NpcShieldUser::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-register already registered RPC component NpcShieldUser!");
}

SavedRecord NpcShieldUser::RetrieveData() { return NpcShieldUserSaveData{hasShield, static_cast<int16_t>(shieldHp)}; }

void NpcShieldUser::ApplyData(const SavedRecord& record) {
  const auto data = record.As<NpcShieldUserSaveData>();
  SetShieldEnabled(data.hasShield, data.shieldHp);
}

// Only the flag is sent, as hit points are counted on the host.
void NpcShieldUser::GetSerializationData() { ByteBuffer::Write(hasShield); }

void NpcShieldUser::DeserializeFromData() {
  bool enabled = false;
  ByteBuffer::ReadInto(enabled);
  SetShieldEnabled(enabled);
}
