#pragma once

#include "engine/engine.h"

/// The objects that a scan found, as a list that needs no allocation.
template <int capacity>
class ScanResults {
 public:
  void Add(Ref<SceneObject> object) { _objects.at(_count++) = object; }
  /// Drops what has been destroyed or deactivated since the scan.
  void DropInactive() {
    const auto isGone = [](const Ref<SceneObject>& object) { return !object || !object->activeInHierarchy(); };
    _count = static_cast<int>(std::remove_if(_objects.begin(), _objects.begin() + _count, isGone) - _objects.begin());
  }
  void clear() { _count = 0; }

  int size() const { return _count; }
  bool empty() const { return _count == 0; }
  const Ref<SceneObject>& operator[](int index) const { return _objects.at(index); }
  auto begin() const { return _objects.begin(); }
  auto end() const { return _objects.begin() + _count; }

 private:
  std::array<Ref<SceneObject>, capacity> _objects;
  int _count = 0;
};

/// A unit's view of what is around it: a box from `rangeBehind` behind its facing to `range` ahead, and from the ground
/// to `height` above it. It looks at most `maxRate` times a second, so it is cheap to ask every frame.
class Scanner {
 public:
  static constexpr int MaxResults = 12;
  static constexpr int MaxStaticResults = 50;

  using ObjectCondition = std::function<bool(Ref<SceneObject>)>;
  /// The tags that are accepted. An empty list accepts all.
  using TagList = std::vector<std::string>;

  /// One that sees nothing, until a real one is assigned to it.
  Scanner() = default;
  /// `excludeDead` drops whatever has no Damageable, or a dead one.
  Scanner(Ref<SceneObject> observer, LayerMask layers, float range, float maxRate, float height,
          bool excludeDead = false);

  void SetTags(TagList tags) { _tags = std::move(tags); }
  void SetExtraCondition(ObjectCondition cond) { additionalRequirements = std::move(cond); }

  // Each of these first scans, if it is time to.
  ScanResults<MaxResults> GetAll();
  /// Along x; the earlier result wins a tie.
  Ref<SceneObject> GetClosest();
  bool GetClosest(Ref<SceneObject>& closest) { return bool(closest = GetClosest()); }
  Ref<SceneObject> GetAny();
  int GetCount();
  bool IsAny() { return bool(GetAny()); }
  void Refresh();

  void DrawGizmo() const;

  // Scans that are made once, on the spot.
  static ScanResults<MaxStaticResults> ScanAll(Ref<SceneObject> observer, float range, LayerMask layers,
                                               const TagList& tags, float rangeBehind, float height);
  static ScanResults<MaxStaticResults> ScanAll(Vector3 scale, Vector3 pos, float range, LayerMask layers,
                                               const TagList& tags, float rangeBehind, float height);
  /// By straight-line distance.
  static Ref<SceneObject> ScanClosest(Ref<SceneObject> observer, float range, LayerMask layers, const TagList& tags,
                                      float rangeBehind, float height);
  static Ref<SceneObject> ScanAny(Ref<SceneObject> observer, float range, LayerMask layers, const TagList& tags,
                                  float rangeBehind, float height);
  static Ref<SceneObject> ScanAny(Ref<SceneObject> observer, float range, LayerMask layers, float rangeBehind,
                                  float height);
  static Ref<SceneObject> ScanAny(Vector3 scale, Vector3 pos, float range, LayerMask layers, float rangeBehind,
                                  float height);
  /// The box that a scan covers.
  static Rect ComputeCorners(Vector3 scale, Vector3 pos, float range, float rangeBehind, float height);

  Ref<SceneObject> observer;
  float range = 0.f;
  float rangeBehind = 0.f;  ///< Starts as `range`. A negative one leaves a blind strip in front.
  ObjectCondition additionalRequirements;

 private:
  bool Accepts(Ref<SceneObject> object) const;
  Rect Area() const;

  LayerMask _layers;
  float _height = 0.f;
  TagList _tags;
  bool _excludeDead = false;
  float _interval = 0.f;
  float _lastRefresh = 0.f;
  ScanResults<MaxResults> _filtered;
};
