#pragma once

#include "engine/render/render_loop.h"

class Camera;
class MainCamera;
class RenderTexture;
class Renderer;

/// The game's frame: each player's view into its own texture and from there into the water's reflection, then the
/// interface, then the composite of them all, and the menus on top. See docs/rendering.md.
class DominionRenderPipeline : public RenderPipeline {
 public:
  enum class CamType { PlayerOneCam, PlayerTwoCam, InterfaceCam, ScreenCam, SceneView, Unknown };

  /// A camera that takes part in its own drawing.
  class ICameraEvents {
   public:
    virtual void OnPreCullSubmit(Ref<Camera>) {}
    virtual void OnPostCullSubmit(Ref<Camera>) {}
    virtual void OnPreRenderSubmit(Ref<Camera>) {}
    /// After the opaque sprites; no camera draws anything there yet.
    virtual void OnPostOpaqueSubmit(Ref<Camera>) {}
    virtual void OnPostRenderSubmit(Ref<Camera>) {}

   protected:
    ~ICameraEvents() = default;
  };

  DominionRenderPipeline();
  ~DominionRenderPipeline() override;

  /// Names the camera that draws the menus.
  static void SetScreenQuad(Ref<Camera> cam) { _screenCam = cam; }
  static CamType GetCamType(Ref<Camera> currentCamera);
  static bool ShouldRenderCamType(CamType camType);
  static Ref<ICameraEvents> GetCamEvents(CamType camType);

  void Render(std::span<const Ref<Camera>> cameras) override;

 private:
  void DrawCamera(Ref<Camera> camera, CamType camType);
  void DrawMainCamera(const MainCamera& view);
  void DrawLightMap(const MainCamera& view);
  void DrawReflection(const MainCamera& view, int slot);
  void DrawInterface(const Camera& camera);
  void DrawSprites(const Camera& camera, LayerMask layers);
  void Finalise();

  static inline Ref<Camera> _screenCam;

  std::vector<Renderer*> _culled;  // of the camera being drawn
  std::array<Ref<RenderTexture>, 2> _gameTextures;
  Ref<RenderTexture> _tempWater;
  Ref<RenderTexture> _lightMap;
};
