/*
 * Times whole frames of a crowd walking through itself on one wide ground collider, and reports
 * the physics solver's share separately.
 */
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace {

struct Toucher : Component {
  void OnTriggerStay(Ref<Collider> other) override { benchmark::DoNotOptimize(other); }
};

/// Citizens and enemies walking to and fro through each other on a stretch of 200 units.
void CrowdOfWalkers(benchmark::State& state) {
  const Ref<SceneObject> island = SceneObject::Create("Island");
  island->setLayer(LayerMask::NameToLayer("Ground"));
  island->AddComponent<BoxCollider>()->setSize({400.f, 1.75f});

  std::vector<Ref<Rigidbody>> crowd;
  Content::Define("Bench/Walker", "{extends: Prefabs/Base/Walker}");
  const Ref<Rigidbody> walker = Content::Load<Rigidbody>("Bench/Walker");
  for (int i = 0; i < state.range(); ++i) {
    crowd.push_back(Instantiate(walker, Vector3(Random::Range(-100.f, 100.f), 0.875f, 0.f), 0.f, island));
    // Of every five walkers three are citizens and two enemies, so 2000 make 1200 and 800.
    crowd.back()->setLayer(LayerMask::NameToLayer(i % 5 < 3 ? "Citizens" : "Enemies"));
    crowd.back()->AddComponent<Toucher>();
  }

  const double solverStart = Physics::SolverSeconds();
  for (auto _ : state) {
    for (size_t i = 0; i < crowd.size(); ++i) {
      // Neighbours in the list walk opposite ways and all turn every 300 frames, which keeps them
      // crossing. The vertical velocity is passed through, so that falling is left to the physics.
      const float direction = (Time::frameCount() / 300 + i) % 2 == 0 ? 1.f : -1.f;
      crowd[i]->setVelocity({direction, crowd[i]->velocity().y});
      crowd[i]->setLocalScaleX(direction);
    }
    Application::Frame();
  }
  // The solver's seconds are averaged over the iterations, giving milliseconds per frame.
  state.counters["box2dMs"] = (Physics::SolverSeconds() - solverStart) * 1000.0 / double(state.iterations());
  DestroyImmediate(island);
}
BENCHMARK(CrowdOfWalkers)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
