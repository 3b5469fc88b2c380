#pragma once

#include "engine/engine.h"
#include "monarch/player_types.h"

/// Marks a picture of a ruler, for the menus.
class RulerPortrait : public Component {
 public:
  RulerModel model = RulerModel::None;
  Ref<SceneObject> crown;  ///< Shown only for the reign that is running.
};
