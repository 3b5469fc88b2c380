/*
 * Plays a bolt whose sounds, damage and end are timed by its animation clip, while it follows a
 * target's x if it has one. The dust shows wherever the clip runs, but damage needs world
 * authority and the despawn needs the host.
 */
#include "presentation/weather/lightning_strike.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "enemies/enemy.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/animation/animator.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "world/world.h"

REFLECT(LightningStrike, Component) {
  FIELD(maxTargetsPerStrike);
  FIELD(DamageRange);
  FIELD(AttackDamage);
  FIELD(dustEffect);
  FIELD(_thunderSound);
  FIELD(_strikeSound);
  METHOD(OnAnimPlayLightningSound);
  METHOD(OnAnimPlayStrikeSound);
  METHOD(OnAnimDamageAffectedEnemies);
  METHOD(OnAnimEnded);
}

void LightningStrike::OnEnable() {
  constexpr int APStrike = Animator::StringToHash("Strike");
  GetComponent<Animator>()->SetTrigger(APStrike);
  // A pooled bolt would otherwise chase its last target, so a new one must be assigned after
  // enabling.
  StrikeEnemy = nullptr;
}

void LightningStrike::OnUpdate() {
  if (StrikeEnemy) setX(StrikeEnemy->x());
}

void LightningStrike::OnAnimPlayLightningSound() { _thunderSound->Play(position()); }

void LightningStrike::OnAnimPlayStrikeSound() { _strikeSound->Play(position()); }

void LightningStrike::OnAnimDamageAffectedEnemies() {
  if (dustEffect) Pool::SpawnGO(dustEffect, position(), 0.f, World::Current()->gameLayer);
  if (!NetworkBigBoss::HasWorldAuth()) return;

  // The victims are chosen first, since a death changes the lists.
  std::vector<Ref<Damageable>> victims;
  // Both searches fill the same list, so animals get only the places that enemies leave: with a
  // limit of 3 and two enemies hit, one animal can follow. Enemies must also be open to fire
  // damage.
  const auto consider = [&](const SceneMember& target, bool mustBurn) {
    // The range is horizontal and reaches to both sides: a bolt at x 10 with 0.5 covers 9.5 to
    // 10.5.
    if (float(victims.size()) >= maxTargetsPerStrike || std::abs(target.x() - x()) > DamageRange) return;
    const Ref<Damageable> body = target.GetComponent<Damageable>();
    if (body && !body->isDead && (!mustBurn || body->IsDamagedBy(DamageSource::Fire))) victims.push_back(body);
  };
  for (const Ref<Enemy>& enemy : Managers::Inst()->enemies->AllEnemies()) {
    if (enemy) consider(*enemy, true);
  }
  for (const Ref<SceneObject>& animal : Scenes::FindAllWithTag("Wildlife")) consider(*animal, false);

  for (const Ref<Damageable>& victim : victims) {
    // Tested again at its turn, because the damage to an earlier victim may have removed this one.
    if (victim) victim->ReceiveDamage(AttackDamage, object(), DamageSource::Fire);
  }
}

void LightningStrike::OnAnimEnded() {
  if (ProgramDirector::IsHost()) Pool::Despawn(object(), true);
}
