/*
 * Times the drawing of many sprites that share one texture, without the rest of the frame. A
 * pipeline of its own replaces the usual one, measures its Render call and leaves the result in
 * `lastSeconds`, which the benchmark reports as the iteration's time.
 */
#include <benchmark/benchmark.h>
#include <time.h>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_loop.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace {

// Counts processor time only, so waiting does not add to the figure.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The plain way to the screen, timed on this thread alone: culling, sorting, batching and handing the batches over.
class TimedPipeline : public RenderPipeline {
 public:
  void Render(std::span<const Ref<Camera>> cameras) override {
    const double start = ThreadSeconds();
    for (const Ref<Camera>& camera : cameras) {
      Graphics::Cull(*camera, _seen);
      Graphics::SetRenderTarget(camera->targetTexture);
      Graphics::SetView(*camera);
      Graphics::Clear(camera->backgroundColor);
      Graphics::DrawRenderers(_seen, camera->cullingMask);
    }
    lastSeconds = ThreadSeconds() - start;
  }

  double lastSeconds = 0.0;

 private:
  // Kept between calls, so that its storage can be reused.
  std::vector<Renderer*> _seen;
};

// Sprites of one atlas, each with a colour of its own, at depths and places all over the view.
void SpritesOfOneAtlas(benchmark::State& state) {
  SceneObject::Create("Camera")->AddComponent<Camera>()->orthographicSize = 6.f;
  const Ref<Sprite> sprite = Content::Load<Sprite>("Sprites/UI/White");
  for (int index = 0; index < state.range(); ++index) {
    const Ref<SceneObject> object = SceneObject::Create("Sprite");
    object->setPosition({Random::Range(-10.f, 10.f), Random::Range(-5.f, 5.f), Random::Range(0.f, 50.f)});
    const Ref<SpriteRenderer> renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->color = Color(Random::Value(), Random::Value(), Random::Value(), 1.f);
  }
  auto timed = std::make_unique<TimedPipeline>();
  // The reference outlives the move below, because only ownership passes to RenderLoop. It must
  // not be used once the pipeline is replaced.
  TimedPipeline& pipeline = *timed;
  RenderLoop::SetPipeline(std::move(timed));
  // One picture is drawn untimed, which keeps first-use work out of the figures.
  RenderLoop::TakePicture();
  for (auto _ : state) {
    RenderLoop::TakePicture();
    // UseManualTime makes the benchmark count this value instead of the wall clock.
    state.SetIterationTime(pipeline.lastSeconds);
  }
  state.counters["drawCalls"] = Graphics::drawCalls();
  RenderLoop::SetPipeline(nullptr);
  Scenes::UnloadAll();
}

BENCHMARK(SpritesOfOneAtlas)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
