#pragma once

#include "routine/routine.h"

namespace SaveCall {

/// Calls one of the shared storage routines as soon as nobody else is using it, and takes its result:
///
///   SaveLoadResult result{};
///   co_yield SaveCall::Await(result, IslandSaveData::TrySave(), campaign, land, challenge);
template <class Result, class Handle, class... Arguments>
Routine::Steps Await(Result& result, Handle routine, Arguments... arguments) {
  while (routine->running()) co_yield Wait::ForUpdate;
  co_yield routine->Call(std::move(arguments)...);
  result = routine->popReturnValue();
}

/// The one handle of a routine without an owner, made on first use. It outlives everything that it could refer to.
template <auto Method>
const auto& Shared() {
  static const auto* const handle = new auto(Skein::Create<Method>());
  return *handle;
}

}  // namespace SaveCall
