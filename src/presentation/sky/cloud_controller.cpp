/*
 * Keeps the number of clouds near what the blended density asks for, drifts them with the wind,
 * and wraps those that leave the view round to the other side. UpdateClouds is one step: it works
 * out the surplus, shifts the sub layers, goes over some of the clouds and then adds at most one.
 * A cloud that has faded out comes back through CloudDeactivated into a pool, which CreateCloud
 * empties before it instantiates more. Additions and removals share _appearTimeout, so one
 * cooldown spaces them both.
 */
#include "presentation/sky/cloud_controller.h"

#include "common/scene/managers.h"
#include "common/units/util.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "net/network_big_boss.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/dejiggler.h"
#include "presentation/camera/main_camera.h"
#include "presentation/scenery/parallax_2d.h"
#include "presentation/scenery/parallax_2d_parent_relative.h"
#include "presentation/sky/cloud.h"
#include "world/world.h"

REFLECT(CloudController, Component) {
  FIELD(_cloudPrefab);
  FIELD(density);
  FIELD(maxClouds);
  FIELD(preWarmIterations);
  FIELD(width);
  FIELD(depth);
  FIELD(windMultiplier);
  FIELD(canBeDisabledByDebugSwitch);
  FIELD(yCurve);
  FIELD(scaleCurve);
  FIELD(parallaxRatioCurve);
  FIELD(numParallaxSubLayers);
  FIELD(useBlenderBaseColor);
  FIELD(useHighlight);
  FIELD(fixedBaseColor);
  FIELD(baseColor);
  FIELD(highlightColor);
  FIELD(cloudParallaxMaterial);
}

namespace {

const PropertyId SPLightColor("_LightColor");

constexpr float WidthBeyondView = 5.f;
constexpr float DriftSpeed = 0.75f;
constexpr int FramesForAllClouds = 8;

const MainCamera& CameraOf(int playerId) { return *CameraMarshaller::Inst()->GetCameraForPlayerID(playerId); }

}  // namespace

void CloudController::OnCreate() {
  // A copy of its own, so the light colour set in UpdateClouds does not reach the source material.
  // OnDestroy has to destroy it.
  material = Material::Copy(cloudParallaxMaterial);
  cachedCameraId = Parallax2D::CameraIdOf(*this);
  originalWidth = width;
  CameraMarshaller::Inst()->GetCamera(0)->OnScreenRecalculated.Subscribe(this, &CloudController::ResizeCloudArea);
}

void CloudController::OnDestroy() { Destroy(material); }

void CloudController::CreateSubLayers() {
  const int count = std::max(numParallaxSubLayers, 1);
  for (int index = 0; index < count; ++index) {
    const auto layer =
        SceneObject::Create(Format("subParallaxLayer {0}", index), object())->AddComponent<Parallax2DParentRelative>();
    // Takes the curve at the middle of the layer's share. With 4 layers, index 1 uses 1.5 / 4 =
    // 0.375, and PlaceAtRandom gives that layer the picks from 0.25 up to 0.5.
    layer->ratio.x = parallaxRatioCurve.Evaluate((float(index) + 0.5f) / float(count));
    parallaxSubLayers.push_back(layer);
  }
}

// A client looks through camera 0 at player two.
int CloudController::BlendIndex() const {
  return NetworkBigBoss::HasWorldAuth() ? std::max(cachedCameraId, 0) : cachedCameraId == 0;
}

void CloudController::ResizeCloudArea(int newWidth, int) {
  // Half of the stretch that clouds cover. If a unit had 32 pixels, a screen 1280 wide would give
  // 1280 / 32 / 2 + 5 = 25, unless the original width is larger.
  width = std::max(originalWidth, float(newWidth) / Dejiggler::pixelsPerUnit / 2.f + WidthBeyondView);
  if (_activeClouds.empty()) FastPopulateClouds(std::min(maxClouds, preWarmIterations));
}

void CloudController::FastPopulateClouds(int iterations) {
  for (int i = 0; i < iterations && activeInHierarchy(); ++i) {
    // Below zero, so that each pass may add a cloud without waiting for the cooldown.
    _appearTimeout = -1.f;
    UpdateClouds();
  }
}

void CloudController::ClearClouds() {
  for (const Ref<Cloud>& cloud : std::exchange(_activeClouds, {})) {
    // Cut first, or the cloud's OnDisable would put a destroyed cloud into the pool.
    cloud->cloudController = nullptr;
    Destroy(cloud->object());
  }
}

void CloudController::CloudDeactivated(Ref<Cloud> cloud) {
  std::erase(_activeClouds, cloud);
  _cloudPool.push_back(cloud);
}

void CloudController::UpdateClouds() {
  if (parallaxSubLayers.empty()) CreateSubLayers();
  const bool banished = DebugDisableClouds && canBeDisabledByDebugSwitch;
  // With a density of 0.5 and maxClouds at 20 the target is 10, so 8 clouds make a surplus of -2.
  _surplus = cloudCount() - (banished ? 0 : int(density.GetValue(BlendIndex()) * float(maxClouds)));
  _appearTimeout -= Time::deltaTime();

  if (useHighlight) material->SetColor(SPLightColor, highlightColor.GetValue(BlendIndex()));
  if (useBlenderBaseColor) fixedBaseColor = baseColor.GetValue(BlendIndex());
  const float drift = windMultiplier * World::Current()->Wind() * Time::deltaTime() * DriftSpeed;
  for (const Ref<Parallax2DParentRelative>& layer : parallaxSubLayers) layer->offset.x += drift * layer->ratio.x;

  UpdateSomeClouds();
  if (_appearTimeout < 0.f && _surplus < 0) {
    _appearTimeout = AppearCooldown;
    CreateCloud();
    ++_surplus;
  }
}

void CloudController::UpdateSomeClouds() {
  if (lastUpdatedIndex < 1 || lastUpdatedIndex > cloudCount()) lastUpdatedIndex = cloudCount();
  // Carries on downwards from where the last call stopped. With 80 clouds and minCloudUpdates no
  // higher than 10, a call covers indices 79 to 70, and eight calls cover them all.
  const int stopAt = std::max(lastUpdatedIndex - std::max(minCloudUpdates, cloudCount() / FramesForAllClouds), 0);
  while (lastUpdatedIndex > stopAt) {
    Cloud& cloud = *_activeClouds[--lastUpdatedIndex];
    WrapAround(cloud);
    if (cloud.alive && _appearTimeout < 0.f && _surplus > 0) {
      _appearTimeout = AppearCooldown;
      cloud.FadeOut();
      --_surplus;
    }
    cloud.DoUpdate(fixedBaseColor);
  }
}

// In co-op a cloud wraps only when it has left both views on the same side.
void CloudController::WrapAround(Cloud& cloud) const {
  const MainCamera& one = CameraOf(0);
  const MainCamera& two = Managers::COOP_ENABLED ? CameraOf(1) : one;
  const float separation = std::abs(one.x() - two.x());
  // With width 25 and the cameras 10 apart the span is 60, which carries a cloud across both views
  // instead of dropping it into the middle of one. Cameras 50 or more apart add nothing.
  const float span = 2.f * width + (separation < 2.f * width ? separation : 0.f);

  Vector3 place = cloud.localPosition();
  const float seenByOne = place.x + cloud.cloudLayer->GetCameraRealtiveLocalPosition(one).x;
  const float seenByTwo = place.x + cloud.cloudLayer->GetCameraRealtiveLocalPosition(two).x;
  if (std::max(seenByOne, seenByTwo) < -width) {
    place.x += span;
  } else if (std::min(seenByOne, seenByTwo) > width) {
    place.x -= span;
  } else {
    return;
  }
  cloud.setLocalPosition(place);
}

void CloudController::CreateCloud() {
  Ref<Cloud> cloud;
  if (_cloudPool.empty()) {
    cloud = Instantiate(_cloudPrefab, object());
    cloud->cloudController = this;
    Util::SetLayerRecursively(cloud->object(), layer());
    cloud->GetComponent<SpriteRenderer>()->sharedMaterial = material;
  } else {
    cloud = _cloudPool.front();
    _cloudPool.pop_front();
  }
  PlaceAtRandom(*cloud);
  // Comes after the placing, so the cloud is already in position when it becomes visible.
  cloud->FadeIn();
  _activeClouds.push_back(cloud);
}

void CloudController::PlaceAtRandom(Cloud& cloud) {
  // One pick sets the layer, height, depth and size, so these go together. The clamp below keeps a
  // pick of 1 in the last layer.
  const float pick = Random::Value();
  const int layers = int(parallaxSubLayers.size());
  cloud.cloudLayer = parallaxSubLayers[Mathf::Clamp(int(pick * float(layers)), 0, layers - 1)];
  cloud.object()->SetParent(cloud.cloudLayer->object());

  const int playerId = Managers::COOP_ENABLED ? Random::Range(0, 2) : 0;
  const float layerX = cloud.cloudLayer->GetCameraRealtiveLocalPosition(CameraOf(playerId)).x;
  // The layer's shift is taken off here because WrapAround adds it to find where a camera sees the
  // cloud.
  cloud.setLocalPosition({Random::Range(-width, width) - layerX, yCurve.Evaluate(pick), pick * depth});
  const float scale = scaleCurve.Evaluate(pick);
  // The sign keeps a mirrored cloud mirrored.
  cloud.setLocalScale({scale * Mathf::Sign(cloud.localScale().x), scale, 1.f});
}
