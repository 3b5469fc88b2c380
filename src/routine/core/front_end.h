#pragma once

// What the body of a routine uses to reach the routine that runs it. Outside a routine the functions throw.

#include <optional>
#include <string>

#include "routine/core/skein.h"

namespace Routine {

/// Goes back to the reset point, with the locals as they were there.
inline constexpr SpecialIndex Reset = SpecialIndex::RoutineReset;
/// Makes this section the reset point. Yield it as the section's first statement.
inline constexpr SpecialIndex ResetToHere = SpecialIndex::RoutineResetToHere;
/// The same, but the first run also stops here; every later start goes on from here.
inline constexpr SpecialIndex StartsHere = SpecialIndex::RoutineStartsHere;
inline constexpr SpecialIndex Stop = SpecialIndex::RoutineStop;
inline constexpr SpecialIndex Complete = SpecialIndex::RoutineComplete;
inline constexpr SpecialIndex StopSkipping = SpecialIndex::StopSkipping;
inline constexpr SpecialIndex StopCallStackSkipping = SpecialIndex::StopCallStackSkipping;
/// Jumps to the state whose id is the next higher bit.
inline constexpr SpecialIndex GotoNext = SpecialIndex::GotoNext;

/// Jumps to the start of a state's section.
template <IntOrEnum T>
[[nodiscard]] Yield Goto(T id) {
  return Yield::GetGoto(static_cast<int>(id));
}

/// Records a state as the latest goto without jumping. The engine yields it when a section is entered from above.
template <IntOrEnum T>
[[nodiscard]] Yield StartOf(T id) {
  return {SpecialIndex::MarkGoto, static_cast<int>(id)};
}

/// From now on, every wait of this routine also ends, with a jump, when the selector names another state.
template <Selector F>
void SelectWith(F selector) {
  Wait::setBasis([selector](Wait wait) { return wait | selector; });
}

Skein& Current();
inline bool InOne() { return Skein::inOne(); }
inline bool In(const ISkein<>& routine) { return Skein::In(routine); }

inline const std::string& Name() { return Current().name(); }
inline Ref<Component> Owner() { return Current().owner(); }
inline std::string GetNameStack() { return Current().GetNameStack(); }

inline double DeltaTime() { return Current().deltaTime(); }
inline float DeltaTimeF() { return static_cast<float>(DeltaTime()); }
inline double AccumulatedTime() { return Current().accumulatedTime(); }
inline float AccumulatedTimeF() { return static_cast<float>(AccumulatedTime()); }

template <IntOrEnum T = int>
T LatestGoto() {
  return Current().latestGoto<T>();
}
inline std::string GetGotoName(int id) { return Current().GetGotoName(id); }

inline void Skip() { Current().Skip(); }
inline bool Skipping() { return Current().skipping(); }
inline bool IsBeingTriggered() { return Current().isBeingTriggered(); }
inline int TriggerArg() { return Current().triggerArg(); }
inline std::optional<int> ChangingArg() { return Current().changingArg(); }

inline Event<Skein::State>& OnPostStateChange() { return Current().onPostStateChange(); }
inline Event<int, int>& OnGoto() { return Current().onGoto; }

inline bool WaitEnabled() { return Current().waitEnabled; }
inline void SetWaitEnabled(bool enabled) { Current().waitEnabled = enabled; }

template <class... Args>
void Log(std::string_view format, const Args&... args) {
  Current().Log(format, args...);
}

}  // namespace Routine
