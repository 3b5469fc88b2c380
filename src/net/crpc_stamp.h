#pragma once

#include "net/crpc_data.h"
#include "saves/persistent.h"

struct CRPCSaveData {
  int NetID = 0;  ///< 0 when the stamp had no id.
  bool SemiStatic = false;
};

/// Keeps an object's net id across saves, and registers the object under it again when it is loaded.
class CRPCStamp : public Component, public Persistent::IBehaviour {
 public:
  /// With `fakeDyn` the object is saved, and later registered, as a dynamic one.
  void Setup(const CRPCHeaderRef& headerRef, bool fakeDyn = false);
  void Setup(int idOverride, bool fakeDyn = false);
  /// Registers the object as semi-static under the remembered id, if there is one.
  void ReregisterNow();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  CRPCHeaderRef parentHeaderRef;
  bool semiStatic = true;
  int NetIDCacheHack = -1;  ///< The remembered id.

 private:
  void Register(CRPCType type);
};
