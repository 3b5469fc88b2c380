#include "common/units/state_machine.h"

#include "common/text/string_x.h"

namespace {

// Conditions are often area scans, too costly to try every frame.
constexpr float kInterruptCheckSeconds = 1.f;

}  // namespace

StateMachine::StateMachine() = default;
StateMachine::StateMachine(StateMachine&&) noexcept = default;
StateMachine& StateMachine::operator=(StateMachine&&) noexcept = default;
StateMachine::~StateMachine() = default;

StateMachine::StateMachine(StateId startState, Ref<Component> owner, bool verbose, OnChangeState onChangeState)
    : _owner(owner), _verbose(verbose), _onChangeState(std::move(onChangeState)), _queuedState(startState) {}

void StateMachine::AddStateActions(StateId state, StateFunction function, StateRoutine coroutine,
                                   std::optional<StateId> nextState, bool interruptable) {
  if (_states.contains(state.value)) throw TracedError("State already added.");
  if (function && coroutine) throw TracedError("A state can have either a function or a coroutine, not both.");
  if (!coroutine && !interruptable) throw TracedError("Only states that run a coroutine can be uninterruptable");
  if (coroutine && !_owner) throw TracedError("Pass an owner (ScriptedComponent) in FSM Constructor to use Coroutines");
  _transitions[state.value].clear();
  _states[state.value] = {std::move(function), std::move(coroutine), nextState, interruptable};
}

void StateMachine::AddCondition(std::optional<StateId> fromState, Condition condition,
                                const std::type_info& conditionType, StateId toState, bool canInterrupt) {
  auto& transitions = fromState ? _transitions[fromState->value] : _transitionsFromAnyState;
  transitions.push_back({std::move(condition), &conditionType, toState, canInterrupt});
}

void StateMachine::Update() {
  if (_queuedState) {
    if (_verbose) Log::Info(_owner, "{0}: {1} --> {2} (manual)", _owner, _current.value, _queuedState->value);
    // A state asked for while this one is entered stays queued. One that fails to be entered stays queued as well,
    // and fails again at every Update.
    const StateId queued = *std::exchange(_queuedState, std::nullopt);
    try {
      ExecuteStateActions(queued);
    } catch (...) {
      if (!_queuedState) _queuedState = queued;
      throw;
    }
    return;
  }

  const bool insideCoroutine = _states.at(_current.value).coroutine && _running;
  if (insideCoroutine && Time::realTime() - lastTransitionCheckTime <= kInterruptCheckSeconds) return;
  const bool tookTransition = CheckTransitions(insideCoroutine);
  lastTransitionCheckTime = Time::realTime();
  if (insideCoroutine || tookTransition) return;

  if (const auto next = _states.at(_current.value).nextState) {
    if (_verbose) Log::Info(_owner, "{0}: {1} --> {2} (nextState)", _owner, _current.value, next->value);
    ExecuteStateActions(*next);
  }
}

bool StateMachine::CheckTransitions(bool insideCoroutine) {
  if (insideCoroutine && !_states.at(_current.value).interruptable) return false;
  const auto take = [&](const Transition& transition) {
    if ((insideCoroutine && !transition.canInterrupt) || !transition.condition()) return false;
    if (_verbose) {
      Log::Info(_owner, "{0}: {3} --> {1} because {2}", _owner, transition.toState.value,
                StringX::PrettyName(*transition.conditionType), _current.value);
    }
    ExecuteStateActions(transition.toState);
    return true;
  };
  for (const Transition& transition : _transitionsFromAnyState) {
    if (!IsIn(transition.toState) && take(transition)) return true;
  }
  return std::ranges::any_of(_transitions.at(_current.value), take);
}

void StateMachine::ExecuteStateActions(StateId state) {
  if (_onChangeState) _onChangeState(_current.value, state.value);
  (void)_states.at(_current.value);  // the state being left, whose routine stops
  _running = false;
  _current = state;

  const State& entered = _states.at(state.value);
  if (entered.function) {
    entered.function();
  } else if (entered.coroutine) {
    _frame = entered.coroutine()._frame;
    _running = true;
    waitUntilTime = 0.f;
  }
  lastTransitionCheckTime = Time::realTime();
}

void StateMachine::StepCoroutine() {
  if (!_states.at(_current.value).coroutine || !_running || Time::time() < waitUntilTime) return;
  // A routine whose step failed has ended, and still counts as running until this next step finds that out.
  if (!_frame) {
    _running = false;
    return;
  }

  // The frame is held here during the step, so that nothing the routine does to the machine can free it. A failing
  // step stores nothing.
  Frame frame = std::move(_frame);
  const std::optional<Pause> pause = Advance(frame);
  if (_frame) return;  // another state was entered meanwhile
  if (!pause) {
    _running = false;
  } else {
    waitUntilTime = Time::time() + pause->seconds;
    _frame = std::move(frame);
  }
}

std::optional<StateMachine::Pause> StateMachine::Advance(const Frame& frame) {
  const auto routine = std::coroutine_handle<Steps::promise_type>::from_address(frame.get());
  Steps::promise_type& promise = routine.promise();
  while (true) {
    if (promise.inner) {
      if (const std::optional<Pause> pause = Advance(promise.inner)) return pause;
      promise.inner.reset();
    }
    routine.resume();
    if (routine.done()) return std::nullopt;
    if (!promise.inner) return promise.pause;
  }
}
