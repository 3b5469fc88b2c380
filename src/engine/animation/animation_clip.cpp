/*
 * Turns a state's content nodes into an AnimationClip and answers which frame shows at a given
 * time. Read() takes length and looping first, then resolves the sprite strips to frames through
 * the controller's sheet, and gathers field tracks and events. Mistakes in the content fail at the
 * node that holds them, so that playback can rely on a positive length, filled sprite tracks and
 * sorted events.
 */
#include "engine/animation/animation_clip.h"

#include "engine/animation/animator_controller.h"
#include "engine/engine.h"
#include "engine/render/sprite.h"

namespace {

// The text before and after the first `mark`; without one it is all before.
std::pair<std::string, std::string> SplitAt(const std::string& text, char mark) {
  const size_t place = text.find(mark);
  if (place == std::string::npos) return {text, {}};
  return {text.substr(0, place), text.substr(place + 1)};
}

// "", "3", "2-5" or "last-0". Numbers past the strip's end mean its last frame, so that a redrawn strip may be shorter.
std::vector<Ref<Sprite>> PickFrames(std::span<const Ref<Sprite>> strip, const std::string& range,
                                    const ContentNode& node) {
  if (range.empty()) return {strip.begin(), strip.end()};
  // The strip must hold a frame here, or last would be -1; ReadFrames refuses empty strips
  // beforehand.
  const int last = static_cast<int>(strip.size()) - 1;
  const auto frameOf = [&](const std::string& text) {
    return text == "last" ? last : Mathf::Clamp(Content::Read<int>(node.WithText(text)), 0, last);
  };
  const auto [fromText, toText] = SplitAt(range, '-');
  const int from = frameOf(fromText);
  const int to = toText.empty() ? from : frameOf(toText);

  std::vector<Ref<Sprite>> frames{strip[from]};
  // Both ends are included and the range may run backwards: "3-1" gives frames 3, 2, 1. On a strip
  // of four, "2-5" gives 2 and 3.
  for (int frame = from; frame != to;) frames.push_back(strip[frame += from < to ? 1 : -1]);
  return frames;
}

std::vector<Ref<Sprite>> ReadFrames(const ContentNode& node, const AnimatorController& controller) {
  Ref<SpriteSheet> sheet = controller.sheet;
  std::string part = node.text();
  const bool namesSheet = part.find('#') != std::string::npos;
  if (namesSheet) {
    // The form is "sheet#strip.range". The sheet comes off first, so that a dot in its path is not
    // taken for the start of the range.
    const auto [path, rest] = SplitAt(part, '#');
    sheet = Content::Read<Ref<SpriteSheet>>(node.WithText(path));
    part = rest;
  }
  if (!sheet) node.Fail("a strip needs the controller's 'sheet' or one of its own");

  auto [name, range] = SplitAt(part, '.');
  // The controller may swap a strip for another one, but not where the text names its own sheet.
  if (const std::string* otherName = controller.strips.Find(name); otherName && !namesSheet) name = *otherName;
  const auto& strip = sheet->Strip(name);
  if (strip.empty()) node.Fail(Format("{0} has no strip '{1}'", sheet->resourcePath(), name));
  return PickFrames(strip, range, node);
}

// "Method" or "Method(argument)"
AnimationClip::Call ReadCall(float time, const ContentNode& node) {
  auto [method, argument] = SplitAt(node.text(), '(');
  if (!argument.empty() && argument.back() != ')') node.Fail("an event's argument needs its closing bracket");
  // For "Hit(3)" the split left "3)", which becomes "3" here. "Hit()" ends up empty and counts as
  // a call without an argument.
  if (!argument.empty()) argument.pop_back();
  return {time, method, argument.empty() ? ContentNode() : node.WithText(argument), node};
}

std::vector<AnimationClip::Call> ReadEvents(const ContentNode& node) {
  std::vector<AnimationClip::Call> events;
  for (const auto& [key, calls] : node.entries()) {
    const float time = Content::Read<float>(key);
    if (time < 0.f || time > 1.f) key.Fail("an event's time is a fraction of the clip, from 0 to 1");
    for (const ContentNode& call : calls.isScalar() ? std::vector{calls} : calls.items()) {
      events.push_back(ReadCall(time, call));
    }
  }
  // FireEvents stops at the first event that is still to come, so the order matters. A stable sort
  // keeps calls of the same time in the order they were written.
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return events;
}

}  // namespace

AnimationClip AnimationClip::Read(const ContentNode& state, const AnimatorController& controller) {
  AnimationClip clip;
  if (state["length"]) clip.length = Content::Read<float>(state["length"]);
  // Written as a negation so that NaN fails too; Animator::Advance divides by the length.
  if (!(clip.length > 0.f)) state["length"].Fail("a clip's length must be above 0");
  // Without a "loop" key a clip loops unless it has a "next" state, which waits for the clip's
  // end.
  clip.loops = state["loop"] ? Content::Read<bool>(state["loop"]) : !state["next"];

  if (const ContentNode& strip = state["strip"]) clip.sprites.push_back({{}, ReadFrames(strip, controller), strip});
  for (const auto& [child, strip] : state["sprites"].entries()) {
    if (strip) clip.sprites.push_back({child.text(), ReadFrames(strip, controller), strip});
  }
  for (const auto& [target, keys] : state["fields"].entries()) {
    if (keys) clip.fields.emplace_back(target, keys);
  }
  clip.events = ReadEvents(state["events"]);
  return clip;
}

float AnimationClip::PhaseAt(float normalizedTime) const {
  // At a time of 2.25 a looping clip shows its point 0.25, any other stays at its end, 1.
  return loops ? normalizedTime - std::floor(normalizedTime) : Mathf::Clamp01(normalizedTime);
}

Ref<Sprite> AnimationClip::SpriteTrack::FrameAt(float time) const {
  const int count = static_cast<int>(frames.size());
  // With four frames, 0.5 gives frame 2. A phase of 1 would give 4, one past the end, so it is
  // held at 3.
  return frames[Mathf::Clamp(Mathf::ToInt(time * static_cast<float>(count)), 0, count - 1)];
}
