/*
 * Shows building progress by filling modules in order of their distance from the scaffolding's
 * origin, and finally replaces the whole with dust. The order is fixed once on creation, and
 * progress then only decides how many modules from the front of the list are filled.
 */
#include "buildings/construction/scaffolding.h"

#include "buildings/construction/scaffold_module.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/render/particle_system.h"
#include "realm/holder.h"

REFLECT(Scaffolding, Component) { FIELD(building); }

namespace {

constexpr float kDustSeconds = 2.f;

}  // namespace

void Scaffolding::OnCreate() {
  _modules = GetComponentsInChildren<ScaffoldModule>(true);
  // Squared distance sorts the same as distance and needs no root. The stable sort keeps modules
  // at equal distance in the order they were found.
  std::ranges::stable_sort(_modules, {}, [](const Ref<ScaffoldModule>& module) {
    const Vector3 local = module->localPosition();
    return local.x * local.x + local.y * local.y + local.z * local.z;
  });
}

void Scaffolding::SetProgress(float completed, int total) {
  // The last step completes the building, so the modules are full one step earlier. A building of a single step has
  // no step in between.
  if (total <= 1) return SetProgress(1.f);
  // With 5 steps, 2 completed give 2 / 4, or half the modules, and 4 completed already give all of
  // them.
  SetProgress(completed / static_cast<float>(total - 1));
}

void Scaffolding::SetProgress(float progress) {
  const int filled = Mathf::RoundToInt(Mathf::Clamp01(progress) * static_cast<float>(_modules.size()));
  // Starts from the first module each time, so a jump in progress leaves no gaps.
  for (int index = 0; index < filled; ++index) _modules[index]->Fill();
}

void Scaffolding::CompleteAndRemove() {
  const Ref<SceneObject> dust = Managers::Inst()->holder->buildingDustPrefab;
  for (const Ref<ScaffoldModule>& module : _modules) {
    // Without a dust prefab only the effect is dropped; the scaffolding is still destroyed below.
    if (!dust) break;
    const Ref<SceneObject> puff = Pool::SpawnGO(dust, module->position());
    if (!puff) continue;
    if (const Ref<ParticleSystem> particles = puff->GetComponent<ParticleSystem>()) particles->Play();
    Pool::Despawn(puff, kDustSeconds);
  }
  Destroy(object());
}
