#pragma once

#include "common/maths/serializable_vector.h"
#include "net/rpcable.h"
#include "saves/persistent.h"

class ForestItem;
class GAPS;

struct ForestData {
  SerializableVector2 bottomLeft;
  SerializableVector2 topRight;
};

/// A stretch of woodland that covers its trees and shrinks as they are felled.
class Forest : public Component, public Persistent::IBehaviour, public IRPCable {
 public:
  Rect GetRegion() const;
  /// False when it is refused: an empty rectangle, or on a client without `allowClient`.
  bool SetRegion(const Rect& region, bool allowClient = false);
  /// Fits the region to the members, and lets the undergrowth at the new edge die. An empty forest goes.
  void UpdateRegion();
  void ForceUpdateNow() { UpdateRegion(); }

  void Add(Ref<ForestItem> item);
  void RemoveAndUpdate(Ref<ForestItem> item);
  bool Overlaps(const Forest& other) const;
  /// Takes over the other's members.
  void MergeWith(Forest& other);
  /// Hands the members right of `x` to the new forest.
  void Split(float x, Forest& newForest);

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  static Event<> OnForestSizeChanged;

 private:
  void FitToMembers();
  void SendUpdateBorder();
  void ReceiveUpdateBorder(float left, float right);

  Ref<GAPS> _gaps;
  std::vector<Ref<ForestItem>> _forestItems;

  HostCall<float, float> _updateBorder{this, &Forest::ReceiveUpdateBorder};
};
