/*
 * Measures the frame time and allocations of scenes full of one component kind, idle or updating
 * with a waiting task; the run with no objects gives the baseline.
 */
#include <benchmark/benchmark.h>

#include "bench/allocations.h"
#include "engine/engine.h"

namespace {

struct Scenery : Component {};

struct Walker : Component {
  void OnStart() override { StartTask(Rest()); }
  void OnUpdate() override { distance += Time::deltaTime(); }

  Task Rest() {
    for (;;) co_yield Task::Seconds(Random::Range(0.5f, 5.f));
  }

  float distance = 0.f;
};

template <class Kind>
void FrameWith(benchmark::State& state) {
  for (int index = 0; index < state.range(); ++index) SceneObject::Create("Object")->AddComponent<Kind>();
  // The first frame's start-up work stays out of both figures.
  Application::Frame();
  const size_t before = AllocationCount();
  for (auto _ : state) Application::Frame();
  const size_t allocations = AllocationCount() - before;
  // This is the total over all iterations, not per frame.
  state.counters["allocations"] = static_cast<double>(allocations);
  Scenes::UnloadAll();
}

BENCHMARK(FrameWith<Scenery>)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWith<Walker>)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
