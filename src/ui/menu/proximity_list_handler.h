#pragma once

#include "common/scene/singleton_component.h"
#include "routine/events/skein_value.h"
#include "routine/handles.h"

class Button;
class Image;
class Text;

/// A game that was found nearby.
struct ProximityInfo {
  std::string username;
  int landNum = 0;
};

/// One row of the list of nearby games.
class ProximityEntry : public Component {
 public:
  Ref<Text> usernameText;
  Ref<Text> landText;
  Ref<Image> crownIcon;

  void Populate(const ProximityInfo& info);
};

/// The list of nearby games, as the menu and a platform with local wireless play use it.
class IProximityListHandler {
 public:
  enum class Result { None, Join };
  enum class ButtonPress { NextPage, PreviousPage, SelectEntry };
  /// Takes the menu's depth.
  using OpenRoutine = ISkeinReturn<SkeinValueRef<int>, ButtonPress, int, Result>;

  virtual ~IProximityListHandler() = default;
  virtual OpenRoutine Open() = 0;
  virtual void Populate(std::vector<ProximityInfo> gameInfos) = 0;
};

/// Shows the games found nearby, a page at a time, and joins the one that is chosen.
class ProximityListHandler : public SingletonComponent<ProximityListHandler, IProximityListHandler>,
                             public IProximityListHandler {
 public:
  static constexpr int PageSize = 4;
  /// Declared for a row that reports its own activation; the rows here call OnEntrySelected instead.
  using EntryActivationCallback = std::function<void(int index)>;

  std::array<Ref<ProximityEntry>, PageSize> entries;
  Ref<Button> backButtonRef;
  Ref<Button> prevPageButton;
  Ref<Button> nextPageButton;

  OpenRoutine Open() override;
  void Populate(std::vector<ProximityInfo> gameInfos) override;
  void PushInfoToDisplay();

  void NextPage();
  void PreviousPage();
  void OnEntrySelected(int entryIndex);
  void Hide();

 private:
  Routine::Steps Open_(SkeinValueRef<int> targetDepth, ButtonPress& buttonPress, int& entryIdx,
                       Routine::Return<Result>& result);

  std::vector<ProximityInfo> cachedGameInfos;
  int currPageNum = 0;
  OpenRoutine open;
};
