/*
 * Plays a controller's states on a scene object. AdvanceAll goes through the listed animators and
 * calls Advance, which takes at most one transition, moves the time on, sets the pose, fires the
 * events passed over and updates the hooks. Enter just records the state and time; Begin does the
 * lookups at the next Advance, and Leave drops them again. Hooks and events may call Play or
 * Rebind in the midst of this, so Enter and Leave raise _jumps, and the code that runs them stops
 * once the number has changed.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animator_state.h"
#include "engine/canvas/image.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"

REFLECT(Animator, Component) {
  FIELD(_controller).Named("controller");
  FIELD(speed);
  FIELD(unscaledTime);
  FIELD(cullingMode);
}
ENUM_NAMES(Animator::CullingMode, AlwaysAnimate, CullUpdateTransforms, CullCompletely);

/// What the current state works on, looked up when it first advances.
struct Animator::Visit {
  bool hasBegun = false;
  // Holds an entry for each track, null where nothing was found, so that the index matches
  // clip.sprites; images runs alongside it.
  std::vector<Ref<SpriteRenderer>> renderers;  // by sprite track
  std::vector<Ref<Image>> images;              // by sprite track, where a canvas picture stands in for a renderer
  std::vector<Ref<Object>> holders;            // by field track
  std::vector<std::shared_ptr<StateHook>> hooks;
};

namespace {

// Every animator that is enabled, in the order they became so, and some that no longer are.
std::vector<Ref<Animator>> running;
constexpr size_t AnimatorsAhead = 4;

Ref<SpriteRenderer> FindRenderer(Ref<SceneObject> root, const AnimationClip::SpriteTrack& track) {
  const Ref<SceneObject> object = track.child.empty() ? root : root->FindChild(track.child);
  return object ? object->GetComponent<SpriteRenderer>() : nullptr;
}

/// On a canvas a strip shows in the object's picture instead.
Ref<Image> FindImage(Ref<SceneObject> root, const AnimationClip::SpriteTrack& track) {
  const Ref<SceneObject> object = track.child.empty() ? root : root->FindChild(track.child);
  return object && !object->GetComponent<SpriteRenderer>() ? object->GetComponent<Image>() : nullptr;
}

// The controller's hooks are shared by all animators that use it, so each visit to a state works
// on copies of its own, with the same field values.
std::shared_ptr<StateHook> Clone(const StateHook& hook) {
  const std::shared_ptr<Record> copy = Fields::CreateRecord(hook.typeInfo().name);
  Fields::Copy(hook.typeInfo(), Fields::AddressOf(*copy), Fields::AddressOf(hook));
  return std::static_pointer_cast<StateHook>(copy);
}

bool HasMethod(const SceneObject& object, const std::string& method) {
  return std::ranges::any_of(object.components(),
                             [&](Ref<Component> component) { return component->typeInfo().FindMethod(method); });
}

}  // namespace

const FrameSystem Animator::s_system(FramePhase::Animation, AdvanceAll);

Animator::Animator() : _visit(std::make_unique<Visit>()) {}
// Defined here because unique_ptr needs the complete Visit to delete it.
Animator::~Animator() = default;

void Animator::OnEnable() {
  // An animator switched off and on again between two passes is still in the list; the flag keeps
  // it from being added twice and advanced twice.
  if (!std::exchange(_isListed, true)) running.push_back(this);
}

void Animator::OnDisable() {
  // If the component is still enabled, its object went inactive, and the animator starts over for
  // the next use. Switching off the component alone keeps its state and parameters.
  const bool objectWasDeactivated = enabled();
  if (objectWasDeactivated) Rebind();
}

void Animator::AdvanceAll() {
  std::erase_if(running, [](Ref<Animator> animator) {
    // The assignment also clears _isListed on those that drop out, so that OnEnable can list them
    // again.
    return !animator || !(animator->_isListed = animator->isActiveAndEnabled());
  });
  // Events spawn animated objects, which makes the list grow under the loop.
  for (size_t index = 0; index < running.size(); ++index) {
    // The animators lie apart, and a crowd's wait on memory more than they compute.
    if (index + AnimatorsAhead < running.size()) __builtin_prefetch(running[index + AnimatorsAhead].get());
    // Looked up and checked anew, since an animator earlier in the loop may have destroyed or
    // disabled this one. Those enabled meanwhile join the end and are still advanced in this pass.
    Animator* animator = running[index].get();
    if (!animator || !animator->isActiveAndEnabled()) continue;
    Guarded(animator, [&] { animator->Advance(animator->unscaledTime ? Time::realDeltaTime() : Time::deltaTime()); });
  }
}

void Animator::SetController(Ref<AnimatorController> controller) {
  if (controller == _controller) return;
  const AnimatorStateInfo before = GetCurrentStateInfo();
  std::vector<float> values;
  if (controller) {
    // Read by name while the old controller is in place, but stored in the new one's order, since
    // _values goes by index.
    for (const AnimatorParameter& parameter : controller->parameters()) values.push_back(GetFloat(parameter.nameHash));
  }
  // Has to come before the controller changes, so that the hooks' OnStateExit is still told of the
  // old state.
  Leave();
  _controller = controller;
  _values = std::move(values);

  const int sameState = controller ? controller->IndexOfState(before.shortNameHash) : -1;
  if (sameState >= 0) {
    // The normalised time is kept, so the new clip goes on at the same fraction even if its length
    // differs. Leave has cleared hasBegun, so the next Advance looks up the new clip's targets.
    _state = sameState;
  } else {
    Enter(0, 0.f);
  }
}

void Animator::SetTrigger(AnimationId trigger) {
  // It would otherwise wait in the pool and go off in the object's next life.
  if (activeInHierarchy()) SetFloat(trigger, 1.f);
}

void Animator::ResetAllTriggers() {
  for (const AnimatorParameter& parameter : parameters()) {
    if (parameter.type == AnimatorParameter::Type::Trigger) ResetTrigger(parameter.nameHash);
  }
}

void Animator::SetFloat(AnimationId parameter, float value) {
  const int index = _controller ? _controller->IndexOfParameter(parameter) : -1;
  if (index < 0) return;
  // The list may be shorter than the parameters, as after Rebind or before the first advance; the
  // added values are zero.
  _values.resize(parameters().size());
  _values[index] = value;
}

float Animator::GetFloat(AnimationId parameter) const {
  const int index = _controller ? _controller->IndexOfParameter(parameter) : -1;
  return index >= 0 && index < std::ssize(_values) ? _values[index] : 0.f;
}

bool Animator::HasParameter(AnimationId parameter) const {
  return _controller && _controller->IndexOfParameter(parameter) >= 0;
}

std::span<const AnimatorParameter> Animator::parameters() const {
  return _controller ? std::span(_controller->parameters()) : std::span<const AnimatorParameter>();
}

bool Animator::HasState(AnimationId state) const { return _controller && _controller->IndexOfState(state) >= 0; }

const AnimatorState* Animator::currentState() const {
  // Null without a controller, or when the controller has no states.
  return _controller && _state < std::ssize(_controller->states()) ? &_controller->states()[_state] : nullptr;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
  const AnimatorState* state = currentState();
  return state ? AnimatorStateInfo{state->nameHash, _time, state->clip.length} : AnimatorStateInfo{};
}

void Animator::Play(AnimationId state, std::optional<float> normalizedTime) {
  if (!HasState(state)) {
    Log::Fault(this, "The animator controller '{0}' has no state with the id {1}",
               _controller ? _controller->resourcePath() : "", static_cast<int>(state));
    return;
  }
  const int index = _controller->IndexOfState(state);
  // Replaying the current state at a given time sets the time alone: its hooks see no exit or
  // entry, and the objects found stay in use.
  if (index != _state) Leave();
  if (index != _state || normalizedTime) Enter(index, normalizedTime.value_or(0.f));
}

void Animator::Rebind() {
  Leave();
  Enter(0, 0.f);
  // Cleared after Leave, so that exit hooks can still read the parameters, and whatever they set
  // there is wiped as well.
  _values.clear();
  _tookTransition = false;
}

void Animator::Enter(int state, float normalizedTime) {
  ++_jumps;
  _state = state;
  _time = normalizedTime;
  // Events at time 0 fire just for a start at exactly 0; a start at 0.5 skips them.
  _atFirstFrame = normalizedTime == 0.f;
  // Entered at its end, a clip can take its "next" transition on the following advance.
  _reachedEnd = normalizedTime >= 1.f;
}

void Animator::Begin() {
  const AnimatorState& state = *currentState();
  _visit->hasBegun = true;
  for (const auto& track : state.clip.sprites) {
    _visit->renderers.push_back(FindRenderer(object(), track));
    _visit->images.push_back(FindImage(object(), track));
  }
  for (const FieldTrack& track : state.clip.fields) _visit->holders.push_back(track.FindHolder(object()));
  for (const auto& hook : state.hooks) _visit->hooks.push_back(Clone(*hook));
  // Goes through a copy, because a hook may call Play, and the Leave in it empties the list.
  for (const auto& hook : std::vector(_visit->hooks)) hook->OnStateEnter(this, GetCurrentStateInfo());
}

void Animator::Leave() {
  ++_jumps;
  _visit->hasBegun = false;
  _visit->renderers.clear();
  _visit->images.clear();
  _visit->holders.clear();
  // The list is emptied before the hooks run, so a hook that leaves the state again from
  // OnStateExit does not have them told twice.
  for (const auto& hook : std::exchange(_visit->hooks, {})) hook->OnStateExit(this, GetCurrentStateInfo());
}

void Animator::Advance(float seconds) {
  _tookTransition = false;
  if (!currentState()) return;
  // Conditions and the speed parameter index _values directly, so it must have its full size
  // before the transitions are tried.
  _values.resize(parameters().size());
  TakeFirstTransition();

  // Taken after the transition, whose own jumps must not count as an interruption.
  const uint32_t jumps = _jumps;
  if (!_visit->hasBegun) Begin();
  if (jumps != _jumps) return;

  const AnimatorState& state = *currentState();
  const float pace = speed * (state.speedParameter < 0 ? state.speed : _values[state.speedParameter]);
  const float from = _time;
  // The time counts in clip lengths: 0.1 seconds at pace 2 in a clip of 0.5 seconds adds 0.4. A
  // negative pace stands still.
  _time += std::max(seconds * pace, 0.f) / state.clip.length;
  // For a loop this holds just in the advance that crosses a whole number, such as 0.9 to 1.1;
  // otherwise it stays true once the end is reached. TakeFirstTransition sees it in the next
  // advance.
  _reachedEnd = state.clip.loops ? std::floor(_time) > std::floor(from) : _time >= 1.f;

  ApplyPose(state);
  // Events see the new pose. While the time stands still nothing fires, and _atFirstFrame stays
  // set until it moves.
  if (jumps == _jumps && _time > from) FireEvents(state, from, _time, std::exchange(_atFirstFrame, false));
  if (jumps != _jumps) return;
  for (const auto& hook : std::vector(_visit->hooks)) hook->OnStateUpdate(this, GetCurrentStateInfo());
}

void Animator::TakeFirstTransition() {
  // Transitions from any state go before the state's own, and the first that holds wins.
  for (const AnimatorTransition& transition : _controller->anyStateTransitions()) {
    if (TryTransition(transition, true)) return;
  }
  for (const AnimatorTransition& transition : currentState()->transitions) {
    if (TryTransition(transition, false)) return;
  }
}

bool Animator::TryTransition(const AnimatorTransition& transition, bool fromAnyState) {
  for (const TransitionCondition& condition : transition.alternatives) {
    // Without a trigger to use up, it would restart the state in every frame.
    if (fromAnyState && transition.target == _state && condition.triggers().empty()) continue;
    if (!condition.Holds({_values, _time, _reachedEnd})) continue;

    // Just the triggers of the alternative that held are used up; those of the others go on
    // waiting. This happens before Leave, so a trigger set by an exit hook survives.
    for (const int trigger : condition.triggers()) _values[trigger] = 0.f;
    Leave();
    Enter(transition.target, 0.f);
    _tookTransition = true;
    return true;
  }
  return false;
}

// Fires what lies after from and up to to, with from itself included at the start of a clip. In a
// loop going from 0.9 to 1.2, with events at 0.1 and 0.95, pass 0 fires the one at 0.95 and pass 1
// the one at 0.1, which falls at 1.1.
void Animator::FireEvents(const AnimatorState& state, float from, float to, bool includeStart) {
  if (state.clip.events.empty()) return;
  const uint32_t jumps = _jumps;
  const int firstPass = state.clip.loops ? Mathf::FloorToInt(from) : 0;
  const int lastPass = state.clip.loops ? Mathf::FloorToInt(to) : 0;
  for (int pass = firstPass; pass <= lastPass; ++pass) {
    for (const AnimationClip::Call& event : state.clip.events) {
      const float time = static_cast<float>(pass) + event.time;
      // Events are sorted and passes go upwards, so all that follow are later still.
      if (time > to) return;
      if (time < from || (time == from && !includeStart)) continue;
      if (!Content::CallMethod(object(), event.method, event.argument)) {
        Log::Fault(this, "{0}: nothing receives the animation event '{1}'", event.source.where(), event.method);
      }
      // The event has moved the animator on, and the rest belongs to a visit that is over.
      if (jumps != _jumps) return;
    }
  }
}

void Animator::ApplyPose(const AnimatorState& state) {
  // The first sprite track's renderer decides for the whole pose, field tracks included. Where it
  // is missing or has no sprite yet, the pose is applied regardless. Both culling modes act alike
  // here.
  const bool isCulled = cullingMode != CullingMode::AlwaysAnimate && !_visit->renderers.empty() &&
                        _visit->renderers[0] && _visit->renderers[0]->sprite && !_visit->renderers[0]->isVisible();
  if (isCulled) return;

  const float phase = state.clip.PhaseAt(_time);
  for (size_t track = 0; track < _visit->renderers.size(); ++track) {
    if (SpriteRenderer* renderer = _visit->renderers[track].get()) {
      renderer->sprite = state.clip.sprites[track].FrameAt(phase);
    } else if (Image* image = _visit->images[track].get()) {
      image->sprite = state.clip.sprites[track].FrameAt(phase);
    }
  }
  // A track may deactivate this very object, which empties the list.
  for (size_t track = 0; track < _visit->holders.size(); ++track) {
    if (Object* holder = _visit->holders[track].get()) state.clip.fields[track].Apply(*holder, phase);
  }
}

std::vector<std::string> Animator::FindProblems() const {
  std::vector<std::string> problems;
  if (!_controller) return problems;
  const auto report = [&](const ContentNode& source, const std::string& lack) {
    problems.push_back(Format("{0}: '{1}' has no {2}", source.where(), object()->hierarchyPath(), lack));
  };
  // Goes through every state with the same lookups that Begin uses, so gaps show without the
  // states being played.
  for (const AnimatorState& state : _controller->states()) {
    for (const auto& track : state.clip.sprites) {
      if (!FindRenderer(object(), track) && !FindImage(object(), track))
        report(track.source, Format("SpriteRenderer or Image at './{0}'", track.child));
    }
    for (const FieldTrack& track : state.clip.fields) {
      if (!track.FindHolder(object())) report(track.source(), track.source().text());
    }
    for (const AnimationClip::Call& event : state.clip.events) {
      if (!HasMethod(*object(), event.method)) report(event.source, "METHOD " + event.method);
    }
  }
  return problems;
}
