/*
 * Supplies the source hash, the branch and the privacy policy address from build macros.
 */
#include "common/scene/build_info.h"

#include "build_stamp.h"
#include "common/units/util.h"

const char* const BuildInfo::hash = HEARTHWARD_SOURCE_HASH;
const char* const BuildInfo::branch = HEARTHWARD_SOURCE_BRANCH;

std::string Util::PrivacyPolicyUrl() { return HEARTHWARD_PRIVACY_POLICY_URL; }
