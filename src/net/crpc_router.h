#pragma once

#include "net/rpcable.h"

/// Lets a networked component on a child object take part in this object's table.
class CRPCRouter : public Component, public IRPCable {
 public:
  /// The name of the target's class; empty without a networked target.
  std::string GetRoutedType() const;
  /// The class that a router's catch-up data is meant for.
  static std::string RoutedTypeOf(ByteView catchupData);

  void OnCreate() override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  Ref<Component> TargetChildComponent;

 private:
  Ref<IRPCable> targetRPCable() const { return TargetChildComponent.As<IRPCable>(); }
};

/// Lets several networked components on child objects take part in this object's table, as one.
class ParentCRPC : public Component, public IRPCable {
 public:
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  std::vector<Ref<IRPCable>> childrenRpcBehaviours;
};

/// Gives an object with no calls of its own a net id, so that others can refer to it.
class RpcStub : public Component, public IRPCable {};
