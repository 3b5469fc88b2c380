#pragma once

#include "common/maths/serializable_vector.h"
#include "net/crpc_data.h"
#include "saves/persistent.h"

/// One persistent object, as its island's file holds it.
struct ObjectData {
  struct ComponentData {
    std::string name;  ///< The component's class.
    std::string type;  ///< The record's class.
    std::string data;  ///< The record, as JSON.
  };

  /// With `useNetworkData` it takes the components' catch-up data instead of their save records.
  static ObjectData Of(Ref<Persistent> persistent, bool useNetworkData);
  std::string ToString() const;

  std::string name;
  PersistentLink parentObject;  ///< The nearest persistent ancestor.
  std::string hierarchyPath;    ///< From there, or from the scene's root, down to its parent.
  std::string prefabPath;
  std::string uniqueID;
  PersistMode mode = PersistMode::CreateObject;
  int createOrder = 0;
  int linkOrder = 0;
  DecayHint decayHint = DecayHint::None;
  int decayResistanceDays = -1;
  std::string decayedVersionPrefabPath;
  int netID = -1;
  CRPCType crpcType{};
  SerializableVector3 localPosition;
  SerializableVector3 localScale;
  std::vector<ComponentData> componentData2;

  double daysOfDecay = 0.0;  ///< Taken on this load; not saved.
};
