/*
 * Creates the clock's timers, or rewinds them, with one timer for each action id.
 */
#include "realm/clock/dominion_timer.h"

#include "common/scene/managers.h"
#include "realm/director.h"
#include "saves/global_save_data.h"

REFLECT(DominionTimer) {
  FIELD(curTime);
  FIELD(duration);
  FIELD(shouldPersist);
  FIELD(actionId);
}

void DominionTimer::CreateInGameTimer(float timerLength, int eventActionId, bool shouldPersist) {
  // Indexing adds an empty pointer for a new id, and the reference lets the assignment below fill
  // that slot. The save record shares the same object, so it sees the timer's progress.
  std::shared_ptr<DominionTimer>& timer = Managers::Inst()->director->inGameTimers[eventActionId];
  if (timer) {
    timer->curTime = 0.f;
    timer->shouldPersist = shouldPersist;
    return;
  }
  timer = std::make_shared<DominionTimer>(DominionTimer{0.f, timerLength, shouldPersist, eventActionId});
  if (shouldPersist) GlobalSaveData::loaded()->persistentInGameTimers.push_back(timer);
}
