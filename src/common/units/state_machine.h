#pragma once

#include <coroutine>

#include "engine/engine.h"

/// A small state machine for units that run no behaviour routine. The owner builds it when it is created, and calls
/// Update and then StepCoroutine every frame:
///
///   _fsm = StateMachine(State::Idle, this);
///   _fsm.AddState(State::Idle, &Cat::Idle, State::Roam);          // StateMachine::Steps Cat::Idle()
///   _fsm.AddTransition(StateMachine::AnyState, &Cat::SeesDog, State::Flee);
///
/// Actions and conditions are methods of the owner, or lambdas. The owner's enumeration must have a state 0.
class StateMachine {
 public:
  /// A value of the owner's enumeration of states.
  struct StateId {
    template <class State>
      requires std::is_enum_v<State> || std::is_same_v<State, int>
    StateId(State state) : value(static_cast<int>(state)), type(&typeid(State)) {}

    std::string ToString() const { return EnumValueName(*type, value); }

    int value;
    const std::type_info* type;
  };
  static constexpr std::nullopt_t AnyState = std::nullopt;

  /// The routine of a state: a member coroutine that is advanced one step a frame, and starts over at every entry.
  /// Yielding other Steps runs them in place.
  class Steps;
  /// What a state's routine yields. Anything else that it yields counts as NextFrame.
  struct Pause {
    float seconds = 0.f;
  };
  static Pause NextFrame() { return {}; }
  static Pause WaitForSeconds(float secs) { return {secs}; }

  using StateFunction = std::function<void()>;
  using StateRoutine = std::function<Steps()>;
  using Condition = std::function<bool()>;
  using OnChangeState = std::function<void(int fromState, int toState)>;

  StateMachine();
  /// The first Update enters `startState`.
  StateMachine(StateId startState, Ref<Component> owner, bool verbose = false, OnChangeState onChangeState = {});
  StateMachine(StateMachine&&) noexcept;
  StateMachine& operator=(StateMachine&&) noexcept;
  ~StateMachine();

  /// `action` is a routine, a function that is called once on entry, or nullptr. `nextState` follows when the action is
  /// done and no transition holds. While a routine runs, only an `interruptable` state checks its transitions, and only
  /// once a second.
  template <class Action = std::nullptr_t>
  void AddState(StateId state, Action action = nullptr, std::optional<StateId> nextState = {},
                bool interruptable = true) {
    if constexpr (std::is_null_pointer_v<Action>) {
      AddStateActions(state, {}, {}, nextState, interruptable);
    } else if constexpr (std::is_same_v<decltype(Bind(action)()), Steps>) {
      AddStateActions(state, {}, Bind(action), nextState, interruptable);
    } else {
      AddStateActions(state, Bind(action), {}, nextState, interruptable);
    }
  }

  /// Transitions from any state are tried first, then the state's own, each in the order they were added. Add a state
  /// before the transitions that leave it.
  template <class Test>
  void AddTransition(std::optional<StateId> fromState, Test condition, StateId toState, bool canInterrupt = true) {
    AddCondition(fromState, Bind(condition), typeid(Test), toState, canInterrupt);
  }

  /// The next Update enters the state, whatever is running.
  void GoToState(StateId state) { _queuedState = state; }
  void StopCurrentStateCoroutine() { _running = false; }

  void Update();
  void StepCoroutine();

  template <class State = int>
  State current() const {
    return static_cast<State>(_current.value);
  }
  bool IsIn(StateId state) const { return _current.value == state.value; }

 private:
  struct Transition {
    Condition condition;
    const std::type_info* conditionType;  ///< Its printable form, for the verbose log.
    StateId toState;
    bool canInterrupt;
  };
  struct State {
    StateFunction function;
    StateRoutine coroutine;
    std::optional<StateId> nextState;
    bool interruptable = true;
  };

  template <class Owner, class Method>
  auto Bind(Method Owner::* method) const {
    return [owner = &dynamic_cast<Owner&>(*_owner), method] { return (owner->*method)(); };
  }
  template <class Lambda>
  Lambda Bind(Lambda lambda) const {
    return lambda;
  }

  void AddStateActions(StateId state, StateFunction function, StateRoutine coroutine, std::optional<StateId> nextState,
                       bool interruptable);
  void AddCondition(std::optional<StateId> fromState, Condition condition, const std::type_info& conditionType,
                    StateId toState, bool canInterrupt);
  void ExecuteStateActions(StateId state);
  bool CheckTransitions(bool insideCoroutine);

  struct FrameDeleter {
    void operator()(void* frame) const { std::coroutine_handle<>::from_address(frame).destroy(); }
  };
  using Frame = std::unique_ptr<void, FrameDeleter>;
  /// Runs a routine up to its next pause. None when it has ended.
  static std::optional<Pause> Advance(const Frame& frame);

  Ref<Component> _owner;
  bool _verbose = false;
  OnChangeState _onChangeState;
  std::map<int, State> _states;
  std::map<int, std::vector<Transition>> _transitions;
  std::vector<Transition> _transitionsFromAnyState;

  StateId _current = 0;
  std::optional<StateId> _queuedState;
  Frame _frame;  ///< Of the current state's routine.
  bool _running = false;
  float lastTransitionCheckTime = 0.f;
  float waitUntilTime = 0.f;
};

class [[nodiscard]] StateMachine::Steps {
 public:
  struct promise_type : FrameAllocator {
    Pause pause;
    Frame inner;

    Steps get_return_object() { return Steps(std::coroutine_handle<promise_type>::from_promise(*this).address()); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }

    std::suspend_always yield_value(Pause next) {
      pause = next;
      return {};
    }
    std::suspend_always yield_value(Steps part) {
      inner = std::move(part._frame);
      return {};
    }
    template <class Ignored>
      requires(!std::is_same_v<Ignored, Steps> && !std::is_same_v<Ignored, Task::Pause>)
    std::suspend_always yield_value(const Ignored&) {
      return yield_value(Pause{});
    }
  };

 private:
  friend class StateMachine;
  explicit Steps(void* frame) : _frame(frame) {}

  Frame _frame;
};
