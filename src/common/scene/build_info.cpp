#include "common/scene/build_info.h"

#include "build_stamp.h"

const char* const BuildInfo::hash = HEARTHWARD_SOURCE_HASH;
const char* const BuildInfo::branch = HEARTHWARD_SOURCE_BRANCH;
