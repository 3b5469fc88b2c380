/*
 * Fits an orthographic camera and its texture to the size that main view 0 measures, and stands
 * the two coin bags in that picture. A new size or a new screen split ends in PlaceBags, which has
 * each bag work out its place again. GetCameraBound answers from the size last cached, so
 * InitialiseRT has to run before its corners mean anything.
 */
#include "ui/ingame/interface_camera.h"

#include "common/scene/managers.h"
#include "common/units/require.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "units/wallet/coin_bag.h"

REFLECT(InterfaceCamera, Component) {
  FIELD(p1CoinBag);
  FIELD(p2CoinBag);
}

namespace {

constexpr float COIN_BAG_MERGE_HEIGHT = 0.5f;
constexpr float COIN_BAG_SPLIT_HORI_HEIGHT_TOP = 0.55f;
constexpr float COIN_BAG_SPLIT_HORI_HEIGHT_BOTTOM = -0.55f;
constexpr int WidestView = 640;
constexpr float CornerDepth = -6.f;

}  // namespace

void InterfaceCamera::OnStart() {
  // The bags learn of this camera before InitialiseRT can run below, since that ends by having
  // them recalculate.
  for (const Ref<CoinBag>& bag : {p1CoinBag, p2CoinBag}) {
    if (bag) bag->cachedInterfaceCam = this;
  }
  interfaceCam = Require::Component<Camera>(object());
  const Ref<MainCamera> view = CameraMarshaller::Inst()->GetCamera(0);
  view->OnScreenRecalculated.Subscribe(this, &InterfaceCamera::InitialiseRT);
  // The view may have been measured before this started.
  if (const Ref<RenderTexture> measured = view->ReflectionRendTexture())
    InitialiseRT(measured->width(), measured->height());
}

void InterfaceCamera::OnDisable() {
  if (const Ref<MainCamera> view = CameraMarshaller::CameraIfAny(0))
    view->OnScreenRecalculated.Unsubscribe(this, &InterfaceCamera::InitialiseRT);
}

void InterfaceCamera::OnDestroy() { Destroy(interfaceTarget); }

void InterfaceCamera::InitialiseRT(int width, int height) {
  // The texture is laid over the whole screen, so the view shows as many art pixels across as the screen's shape gives
  // its height, whatever the texture's own width: at 1280x720 that is 384 of its 426.
  const float shownWidth = std::round(static_cast<float>(height) * interfaceCam->aspect());
  // Only the width that the corners use is capped; the texture keeps its full one. At height 216
  // and aspect 32:9 the 768 shown becomes 640.
  cachedWidth = std::min(static_cast<int>(shownWidth), WidestView);
  cachedHeight = height;
  RenderTexture::EnsureSize(interfaceTarget, width, height);
  // Half the height in world units: 216 pixels at 32 to the unit would give 3.375.
  interfaceCam->orthographicSize = static_cast<float>(height) / Sprite::PixelsPerUnit / 2.f;
  PlaceBags();
}

Vector3 InterfaceCamera::GetCameraBound(Corner corner) const {
  // Half the view less one unit: 384 by 216 at 32 pixels to the unit would reach 5 across and
  // 2.375 up.
  const Vector2 reach = Vector2(cachedWidth, cachedHeight) / Sprite::PixelsPerUnit / 2.f - 1.f;
  const bool isRight = corner == Corner::BottomRight || corner == Corner::TopRight;
  // TopSky2SkyLeft passes neither test, so it gives the same place as TopLeft.
  const bool isBottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
  return {x() + (isRight ? reach.x : -reach.x), y() + (isBottom ? -reach.y : reach.y), CornerDepth};
}

void InterfaceCamera::OnCamerasMerged() {
  SetBagHeights(COIN_BAG_MERGE_HEIGHT, COIN_BAG_MERGE_HEIGHT);
  if (p2CoinBag) p2CoinBag->HideImmediate();
}

void InterfaceCamera::OnCamerasSplit() {
  if (!Managers::COOP_ENABLED) return;
  // Only with one view above the other do the bags differ in height; otherwise both take the
  // merged height.
  if (_splitIsHorizontal) return SetBagHeights(COIN_BAG_SPLIT_HORI_HEIGHT_TOP, COIN_BAG_SPLIT_HORI_HEIGHT_BOTTOM);
  SetBagHeights(COIN_BAG_MERGE_HEIGHT, COIN_BAG_MERGE_HEIGHT);
}

void InterfaceCamera::SetOrientationStyle(bool horizontal) {
  _splitIsHorizontal = horizontal;
  OnCamerasSplit();
}

void InterfaceCamera::OnPipelineToggle(bool) {
  if (interfaceCam) interfaceCam->targetTexture = nullptr;
}

void InterfaceCamera::SetBagHeights(float playerOne, float playerTwo) {
  if (p1CoinBag) p1CoinBag->targetPosYOffset = playerOne;
  if (p2CoinBag) p2CoinBag->targetPosYOffset = playerTwo;
  PlaceBags();
}

void InterfaceCamera::PlaceBags() {
  for (const Ref<CoinBag>& bag : {p1CoinBag, p2CoinBag}) {
    if (bag) bag->RecalcPosition();
  }
}
