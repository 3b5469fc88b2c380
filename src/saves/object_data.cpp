/*
 * Takes a snapshot of one persistent object as plain fields, with the state of its components as
 * JSON records. Of reads the place that the Persistent has cached, asks PersistentRegistry for the
 * ids of the object and its parent, and then adds one record per component. Those ids are
 * forgotten at both ends of an IdScope, so snapshots that refer to one another must be taken
 * within the same scope.
 */
#include "saves/object_data.h"

#include "net/network_postbox.h"
#include "net/rpcable.h"
#include "saves/persistent_registry.h"

REFLECT(ObjectData::ComponentData) {
  FIELD(name);
  FIELD(type);
  FIELD(data);
}

REFLECT(ObjectData) {
  FIELD(name);
  FIELD(parentObject);
  FIELD(hierarchyPath);
  FIELD(prefabPath);
  FIELD(uniqueID);
  FIELD(mode);
  FIELD(createOrder);
  FIELD(linkOrder);
  FIELD(decayHint);
  FIELD(decayResistanceDays);
  FIELD(decayedVersionPrefabPath);
  FIELD(netID);
  FIELD(crpcType);
  FIELD(localPosition);
  FIELD(localScale);
  FIELD(componentData2);
}

ObjectData ObjectData::Of(Ref<Persistent> persistent, bool useNetworkData) {
  // One that joined while the island was laid out and was put away before its first frame has not learnt its place.
  if (persistent->cachedHierarchyPath.empty()) persistent->RecalcCache();
  // Fields not named here keep the struct's defaults: without the steps below, parentObject stays
  // an empty link and netID stays -1.
  ObjectData object{
      .name = persistent->name(),
      .hierarchyPath = persistent->cachedHierarchyPath,
      .prefabPath = persistent->templatePath(),
      .uniqueID = PersistentRegistry::GetID(persistent),
      .mode = persistent->mode,
      .createOrder = persistent->cachedCreateOrder,
      .linkOrder = persistent->linkOrder,
      .decayHint = persistent->decayHint,
      .decayResistanceDays = persistent->decayResistanceDays,
      .decayedVersionPrefabPath = persistent->decayedVersion ? persistent->decayedVersion->templatePath() : "",
      .localPosition = persistent->localPosition(),
      .localScale = persistent->localScale(),
  };
  // Also a parent that is not saved: its children are then left out with it, rather than put in the wrong place.
  if (const Ref<Persistent> parent = persistent->cachedPersistentParent) {
    // Sets the id directly, because PersistentLink's own constructor would give an empty link for
    // a parent that is not to be saved.
    object.parentObject.linkedObjectID = PersistentRegistry::GetID(parent);
  }
  if (const CRPCHeaderRef header = NetworkPostbox::GetHeaderFromObject(persistent->object(), true)) {
    object.netID = header->netID;
    object.crpcType = header->headerType;
  }

  // The component's class is stored beside the record's, since the two can differ: a Sentry may
  // give a record of the class SentryData.
  const auto add = [&](const Handle& component, SavedRecord record) {
    object.componentData2.push_back(
        {component.target()->typeInfo().name, std::move(record.type), std::move(record.data)});
  };
  if (useNetworkData) {
    for (const auto& component : persistent->GetComponents<IRPCable>()) add(component, component->GatherCatchupData());
  } else {
    for (const auto& component : persistent->GetComponents<Persistent::IBehaviour>())
      add(component, component->RetrieveData());
  }
  return object;
}

std::string ObjectData::ToString() const {
  return Format("ObjectData for {0} at {1} (UID: {2}) (Parent UID: {3})", name, hierarchyPath, uniqueID,
                parentObject.IsNotNull() ? parentObject.linkedObjectID : "None");
}
