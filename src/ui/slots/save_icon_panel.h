#pragma once

#include "engine/engine.h"
#include "routine/handles.h"

class Sprite;

/// The strip on a slot's card with an icon for each statue, hermit, steed and item that the campaign has won. It
/// drifts to and fro when they do not all fit.
class SaveIconPanel : public Component {
 public:
  /// By the icon's name, such as StatueArcher, HermitBaker, SteedBear or ItemThor.
  OrderedMap<std::string, Ref<Sprite>> icons;
  Ref<SceneObject> baseIconSceneObject;
  float scrollSpeed = 4.f;
  float iconSpacing = 30.f;
  int maxVisibleIcons = 4;

  void RefreshForSlot(int slotNum);
  Ref<SceneObject> CreateNewIcon(Ref<Sprite> icon, const std::string& name);
  static float RoundToPixels(float p);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowIcon(const std::string& name, bool show);
  Routine::Steps ScrollRoutine();
  /// Scrolls the whole distance, to the left or back again, and rests.
  Routine::Steps Drift(float totalDistance, bool back);

  OrderedMap<std::string, Ref<SceneObject>> _iconList;
  ISkein<> _scrollRoutine;
};
