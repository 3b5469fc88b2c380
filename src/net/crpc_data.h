#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/os/bytes.h"

class CRPCHeader;
using CRPCHeaderRef = std::shared_ptr<CRPCHeader>;

/// The kinds of networked object. Each kind has net ids of its own.
enum class CRPCType {
  Dynamic = 1,     ///< Made at run time, or unique with a fixed id.
  SemiStatic = 2,  ///< Placed with the island; a CRPCStamp keeps its id across saves.
};

/// The catch-up data of one component.
struct IRPCData {
  std::string typeName;
  Bytes data;

  void Transfer(auto& stream) { stream(typeName, data); }
  /// In the argument buffer the data may be 255 bytes at most.
  void WriteDatastream() const;
  void ReadFromDatastream();
};

/// The catch-up data of one object.
struct CRPCData {
  int NetID = 0;
  int PrefabID = 0;
  std::vector<IRPCData> ComponentData;

  void Transfer(auto& stream) { stream(NetID, PrefabID, ComponentData); }
  void WriteDatastream() const;
  void ReadFromDatastream();
};

/// Objects that have been destroyed.
struct CRPCDestruction {
  std::vector<int> NetIDs;

  void WriteDatastream() const;
  void ReadFromDatastream();
};

/// The name by which the log knows a receive method: that of the member function that handles the call.
struct RemoteMethodName {
  /// "null" for an empty position.
  std::string ToString() const;

  bool isMethod = false;
  const void* address = nullptr;  ///< Of the handler; none for a virtual one.
};
