/*
 * Builds the states, parameters and transitions that animators play from the nodes of a controller
 * asset. OnLoaded runs the steps in an order that lets names become indices: parameters first,
 * then the names of all states, then their contents. Animator works with these indices, keeping
 * its parameter values and current state by position in the lists. Unknown names, types or keys
 * fail at the node where they stand.
 */
#include "engine/animation/animator_controller.h"

#include "engine/animation/animator_state.h"
#include "engine/engine.h"
#include "engine/render/sprite.h"

REFLECT(AnimatorController, Asset) {
  FIELD(sheet);
  FIELD(strips);
  FIELD(baseController);
  FIELD(_parametersNode).Named("parameters");
  FIELD(_statesNode).Named("states");
  FIELD(_anyNode).Named("any");
}

REFLECT(StateHook, Record) {}

namespace {

template <class Named>
int IndexOf(const std::vector<Named>& list, int nameHash) {
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const Named& item) { return item.nameHash == nameHash; });
  // The first match wins, and -1 stands for an unknown name.
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void RefuseUnknownKeys(const ContentNode& state) {
  static const std::unordered_set<std::string> known = {"strip",  "length", "loop",    "next",   "to",
                                                        "events", "speed",  "sprites", "fields", "hooks"};
  for (const auto& [key, value] : state.entries()) {
    // A misspelt key, such as "lenght", would otherwise be ignored and leave the default in force.
    if (!known.contains(key.text())) key.Fail(Format("a state has no key '{0}'", key.text()));
  }
}

}  // namespace

AnimatorController::AnimatorController() = default;
AnimatorController::~AnimatorController() = default;

int AnimatorController::IndexOfParameter(AnimationId parameter) const { return IndexOf(_parameters, parameter); }
int AnimatorController::IndexOfState(AnimationId state) const { return IndexOf(_states, state); }

void AnimatorController::OnLoaded() {
  // Speeds and conditions refer to parameters, so these have to be known before any state is read.
  ReadParameters();
  // Transitions may lead to states further down, so all the names come first.
  _states.clear();
  for (const auto& [name, state] : _statesNode.entries()) {
    if (state) _states.push_back({name.text(), AnimationId(name.text())});
  }
  // The list has its full size by now, so the references into it hold and the indices that
  // transitions store stay right.
  for (AnimatorState& state : _states) ReadState(_statesNode[state.name], state);
  _anyStateTransitions = ReadTransitions(_anyNode);
}

void AnimatorController::ReadParameters() {
  using enum AnimatorParameter::Type;
  static const std::map<std::string, AnimatorParameter::Type> types = {
      {"float", Float}, {"int", Int}, {"bool", Bool}, {"trigger", Trigger}};
  _parameters.clear();
  for (const auto& [name, type] : _parametersNode.entries()) {
    if (!type) continue;
    if (!types.contains(type.text())) type.Fail("a parameter is a float, int, bool or trigger");
    // The position in this list is the index under which each animator keeps its own value.
    _parameters.push_back({name.text(), AnimationId(name.text()), types.at(type.text())});
  }
}

void AnimatorController::ReadState(const ContentNode& node, AnimatorState& state) const {
  RefuseUnknownKeys(node);
  state.clip = AnimationClip::Read(node, *this);
  if (const ContentNode& speed = node["speed"]) {
    // A speed is either the name of a parameter, read anew at each advance, or a fixed number.
    // Names are tried first, and -1 tells Advance to use the number.
    state.speedParameter = IndexOfParameter(speed.text());
    if (state.speedParameter < 0) state.speed = Content::Read<float>(speed);
  }
  state.transitions = ReadTransitions(node["to"]);
  // Added last, so that at the clip's end a transition under "to" whose condition holds goes
  // before it.
  if (node["next"]) state.transitions.push_back({RequireState(node["next"]), {TransitionCondition::AtEnd()}});
  if (node["hooks"]) state.hooks = Content::Read<decltype(state.hooks)>(node["hooks"]);
}

std::vector<AnimatorTransition> AnimatorController::ReadTransitions(const ContentNode& node) const {
  std::vector<AnimatorTransition> transitions;
  for (const auto& [target, condition] : node.entries()) {
    // An entry without a condition is left out, and its target is then not checked either.
    if (condition) transitions.push_back({RequireState(target), TransitionCondition::Parse(condition, *this)});
  }
  return transitions;
}

int AnimatorController::RequireState(const ContentNode& name) const {
  const int index = IndexOfState(name.text());
  // Failing at load keeps -1 out of the transitions, where Enter would take it as the state.
  if (index < 0) name.Fail(Format("unknown animator state '{0}'", name.text()));
  return index;
}
