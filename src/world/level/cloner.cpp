/*
 * Pins copies and registers their networked objects, for the code that has just instantiated them.
 */
#include "world/level/cloner.h"

#include "common/scene/prefab_id.h"
#include "common/units/fixed_transform.h"
#include "net/network_postbox.h"
#include "net/rpcable.h"

void Cloner::Pin(Ref<SceneObject> object) {
  if (const auto pin = object->GetComponent<FixedTransform>()) pin->Fix();
}

void Cloner::RegisterNetworkedObjects(Ref<SceneObject> copy) {
  // An object with several networked components turns up once here, so it is registered a single
  // time.
  for (const Ref<SceneObject>& object :
       ObjectComponentExtensions::GetUniqueSceneObjects(copy->GetComponentsInChildren<IRPCable>())) {
    if (object->GetComponent<PrefabID>()) NetworkPostbox::RegisterObject(object, CRPCType::SemiStatic);
  }
}
