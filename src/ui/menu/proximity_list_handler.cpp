/*
 * Lists nearby games page by page and lets the player pick one to join. Populate stores the games,
 * while Open_ runs the panel on the menu's depth and reacts to presses that the button handlers
 * write into its slots. Both use currPageNum to turn a row into an index in the stored list.
 */
#include "ui/menu/proximity_list_handler.h"

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "net/network_big_boss.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"

REFLECT(ProximityEntry, Component) {
  FIELD(usernameText);
  FIELD(landText);
  FIELD(crownIcon);
}

REFLECT(ProximityListHandler, Component) {
  FIELD(entries);
  FIELD(backButtonRef);
  FIELD(prevPageButton);
  FIELD(nextPageButton);
  METHOD(NextPage);
  METHOD(PreviousPage);
  METHOD(OnEntrySelected);
  METHOD(Hide);
}

ROUTINE(ProximityListHandler::Open_).Slots("targetDepth", "buttonPress", "entryIdx", "result");

namespace {

constexpr float SearchSeconds = 0.5f;

}  // namespace

void ProximityEntry::Populate(const ProximityInfo& info) {
  usernameText->text = info.username;
  landText->text = Format("Land {0}", info.landNum);
}

IProximityListHandler::OpenRoutine ProximityListHandler::Open() {
  // Created on first use and kept, so that the handlers below reach the same routine the caller
  // started.
  if (!open) open = Skein::Create<&ProximityListHandler::Open_>(this);
  return open;
}

Routine::Steps ProximityListHandler::Open_(SkeinValueRef<int> targetDepth, ButtonPress& buttonPress, int& entryIdx,
                                           Routine::Return<Result>& result) {
  const Ref<Menu> menu = Menu::Inst();
  const PanelLevel level = PanelLevel::Open(*targetDepth);
  // Read before the back button takes the selection, to be given back on closing.
  const Ref<SceneObject> lastSelected = menu->CurrentSelectedSceneObject();
  object()->SetActive(true);
  menu->SetLoadingPanel(true);
  co_yield Wait::For().RealSeconds(SearchSeconds);
  menu->SetLoadingPanel(false);
  backButtonRef->Select();
  result = Result::None;

  while (true) {
    co_yield level.UntilPressOrClosed(1);
    if (level.isClosed()) break;
    if (buttonPress == ButtonPress::SelectEntry) {
      // entryIdx is a row on the page: with four rows a page, row 1 of page 2 is game 9.
      NetworkBigBoss::Instance()->RegisterPendingConnection(entryIdx + currPageNum * PageSize);
      result = Result::Join;
      // Closes the whole menu, so the next wait finds this level closed and the loop ends.
      menu->Hide();
    } else {
      // Any press but NextPage goes back a page. The previous button is hidden on page 0, which
      // keeps the number from falling below zero.
      currPageNum += buttonPress == ButtonPress::NextPage ? 1 : -1;
      PushInfoToDisplay();
    }
  }
  object()->SetActive(false);
  menu->SetCurrentSelectedSceneObject(lastSelected);
}

void ProximityListHandler::Populate(std::vector<ProximityInfo> gameInfos) {
  currPageNum = 0;
  cachedGameInfos = std::move(gameInfos);
  PushInfoToDisplay();
}

void ProximityListHandler::PushInfoToDisplay() {
  size_t index = static_cast<size_t>(currPageNum) * PageSize;
  for (const Ref<ProximityEntry>& entry : entries) {
    entry->object()->SetActive(index < cachedGameInfos.size());
    if (entry->activeSelf()) entry->Populate(cachedGameInfos[index]);
    ++index;
  }
  // index now stands one past this page. With four rows and nine games, page 0 ends at 4 and shows
  // the button; page 2 ends at 12 and hides it. This needs as many entries as PageSize.
  nextPageButton->object()->SetActive(index < cachedGameInfos.size());
  prevPageButton->object()->SetActive(currPageNum > 0);
  // The page button that was just pressed may now be hidden, so the selection moves to one that
  // stays.
  backButtonRef->Select();
}

void ProximityListHandler::NextPage() { Open()->SetArg1(ButtonPress::NextPage); }

void ProximityListHandler::PreviousPage() { Open()->SetArg1(ButtonPress::PreviousPage); }

void ProximityListHandler::OnEntrySelected(int entryIndex) {
  // The row goes in first, because the routine wakes on the press in slot 1 and then reads it.
  Open()->SetArg2(entryIndex);
  Open()->SetArg1(ButtonPress::SelectEntry);
}

void ProximityListHandler::Hide() { Menu::Inst()->HideOne(); }
