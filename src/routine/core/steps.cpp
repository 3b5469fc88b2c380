/*
 * Steps a coroutine to its next yield, draining nested steps first; a finished inner coroutine is
 * destroyed before its parent resumes.
 */
#include "routine/core/steps.h"

namespace Routine {

bool Steps::Advance(Yield& yielded) {
  promise_type& promise = _frame.promise();
  while (true) {
    if (promise.inner) {
      if (promise.inner.Advance(yielded)) return true;
      promise.inner = {};
    }
    promise.yielded = {};
    _frame.resume();
    if (_frame.done()) return false;
    if (!promise.inner) {
      yielded = promise.yielded;
      return true;
    }
  }
}

}  // namespace Routine
