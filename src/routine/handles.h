#pragma once

// All that a class needs to hold routines and to declare their bodies. The types of arguments and results may be
// incomplete here; only code that creates or uses a routine includes "routine/routine.h".

#include <cstddef>

#include "routine/core/shared.h"

class Skein;
class Wait;

namespace Routine {
class Steps;
template <class T>
struct Return;

/// Stands in the place of an argument or a result that a routine does not have.
enum class Absent {};
}  // namespace Routine

template <class AT0, class AT1, class AT2, class AT3, class RT>
class Skein4R;

namespace Routine::Detail {
template <class RT, class AT0 = Absent, class AT1 = Absent, class AT2 = Absent, class AT3 = Absent>
struct RoutineOf {
  using Type = Skein4R<AT0, AT1, AT2, AT3, RT>;
};
template <>
struct RoutineOf<Absent> {
  using Type = Skein;
};

template <class... Types>
struct ResultLast;
template <class RT>
struct ResultLast<RT> : RoutineOf<RT> {};
template <class AT0, class RT>
struct ResultLast<AT0, RT> : RoutineOf<RT, AT0> {};
template <class AT0, class AT1, class RT>
struct ResultLast<AT0, AT1, RT> : RoutineOf<RT, AT0, AT1> {};
template <class AT0, class AT1, class AT2, class RT>
struct ResultLast<AT0, AT1, AT2, RT> : RoutineOf<RT, AT0, AT1, AT2> {};
template <class AT0, class AT1, class AT2, class AT3, class RT>
struct ResultLast<AT0, AT1, AT2, AT3, RT> : RoutineOf<RT, AT0, AT1, AT2, AT3> {};
}  // namespace Routine::Detail

/// A shared handle of a routine with up to four arguments. Every handle converts to `ISkein<>`.
template <class... Arguments>
using ISkein = Routine::Shared<typename Routine::Detail::RoutineOf<Routine::Absent, Arguments...>::Type>;

/// A shared handle of a routine with a result: the argument types first, the result type last.
template <class... ArgumentsThenResult>
using ISkeinReturn = Routine::Shared<typename Routine::Detail::ResultLast<ArgumentsThenResult...>::Type>;

/// The same handles, under the names by which a class hands out a routine for others to call.
template <class... Arguments>
using ISkeinCallable = ISkein<Arguments...>;
template <class... ArgumentsThenResult>
using ISkeinCallableReturn = ISkeinReturn<ArgumentsThenResult...>;
