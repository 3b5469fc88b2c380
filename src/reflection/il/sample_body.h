#pragma once

#include "reflection/il/metadata.h"

namespace Metadata {

/// A hand-made method of `module` with one branch and a switch of three cases: it answers 0, 10 or 20 for the
/// arguments 0 to 2, and -1 for any other. Read back, it has four labels.
Method& AddBranchAndSwitchSample(Module& module);

}  // namespace Metadata
