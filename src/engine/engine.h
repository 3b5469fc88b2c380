#pragma once

// The engine's core, which all game code stands on. This is the precompiled header.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/color.h"
#include "engine/core/curve.h"
#include "engine/core/event.h"
#include "engine/core/flags.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/ordered.h"
#include "engine/core/random.h"
#include "engine/core/rect.h"
#include "engine/core/time.h"
#include "engine/fields/reflect.h"
#include "engine/scene/application.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/scenes.h"
