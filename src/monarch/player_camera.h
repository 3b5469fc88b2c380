#pragma once

#include "engine/core/object.h"

/// Makes that player's camera follow the target and nothing else, gliding there unless it is to `snap`.
void AimPlayerCamera(int playerId, Ref<SceneObject> target, bool snap = false);
