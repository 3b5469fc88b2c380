#pragma once

#include "engine/engine.h"

class Material;

/// Something that cameras draw: by sorting order, then from far to near. The components beside it hear
/// OnBecameVisible and OnBecameInvisible, whether or not there is a window.
class Renderer : public Component {
 public:
  /// What it covers in the world.
  virtual Rect bounds() const = 0;
  /// Draws with the functions of draw.h; the material is set already.
  virtual void Draw() = 0;

  /// A material of this renderer's own, copied from the shared one if that is still in use.
  Ref<Material> material();
  /// Whether a camera saw it in the last frame. The answer is kept up from the first time that it is asked for.
  bool isVisible();

  int activationOrder() const override { return deviceOrder; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The material in use; "material" in content. None stands for Material::Default.
  Ref<Material> sharedMaterial;
  int sortingOrder = 0;

  // For the render loop.
  static std::span<Renderer* const> all();
  /// Those whose visibility somebody follows: all that a frame which is not drawn has to cull.
  static std::span<Renderer* const> watched();
  void MarkSeen() { _wasSeen = true; }
  static void ReportVisibility();
  /// Drops what was seen since the last report, which a picture leaves: it is no frame's sight.
  static void ForgetSeen();

 protected:
  /// The world rectangle around an area of the object's own space.
  Rect ToWorld(const Rect& local) const;

 private:
  class List;
  static List _all, _watched;

  void SetVisible(bool visible);

  Ref<Material> _ownMaterial;
  int _placeInAll = -1;
  int _placeInWatched = -1;
  bool _wasSeen = false;
  bool _isVisible = false;
};
