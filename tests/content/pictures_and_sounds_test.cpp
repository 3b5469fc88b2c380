/*
 * Walks the game's content and checks that its pictures and sounds are really there. Both tests
 * take their prefabs from Templates and name what fails by its path through Where. The picture
 * test first notes which objects an animator draws on, then asks of each sprite renderer whether
 * it has a sprite with a visible pixel or is given one by an animator or a component. Frames
 * answers for the pixels and HoldsPictures, by way of VisitReferences, for the components. The
 * sound test checks emitters, then the hooks and events of the animator controllers.
 */
#include "engine/animation/animator.h"
#include "engine/animation/animator_state.h"
#include "engine/audio/audio_clip.h"
#include "engine/canvas/image.h"
#include "engine/render/bitmap.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_tables.h"
#include "services/audio/sound_behaviour.h"
#include "support/testing.h"

namespace {

using Kind = TypeInfo::Kind;
using ReferenceVisitor = std::function<void(const TypeInfo& target, const Handle& reference)>;

// Recurses through classes, lists and holders, but hands a reference to `found` without following
// it. The walk thus stays inside the value it was given and cannot circle through objects that
// refer to each other. Null references are reported too, so the visitor has to test the handle,
// and the type it gets is the one that the field declares, not that of the object behind it.
void VisitReferences(const TypeInfo& type, void* value, const ReferenceVisitor& found) {
  switch (type.kind) {
    case Kind::Class:
      for (const FieldInfo& field : type.fields()) VisitReferences(*field.type, field.In(value), found);
      break;
    case Kind::List:
      for (size_t index = 0; index < type.count(value); ++index) {
        type.visitElement(value, index, [&](void* element) { VisitReferences(*type.element, element, found); });
      }
      break;
    case Kind::Holder:
      if (const auto [heldType, held] = type.held(value); held) VisitReferences(*heldType, held, found);
      break;
    case Kind::Reference: found(*type.element, *static_cast<const Handle*>(value)); break;
    default: break;
  }
}

/// Whether a component holds a picture for code to show, such as a list of frames to choose from.
bool HoldsPictures(const Ref<Component>& component) {
  bool holds = false;
  // The `to` test leaves out unset references, so a renderer's own empty sprite does not count as
  // a picture for it.
  VisitReferences(component->typeInfo(), Fields::AddressOf(*component), [&](const TypeInfo& target, const Handle& to) {
    holds |= to && (target.IsA(TypeOf<Sprite>()) || target.IsA(TypeOf<SpriteSheet>()));
  });
  return holds;
}

/// Tells whether a frame has a pixel that shows, reading each sheet's picture once.
class Frames {
 public:
  bool Shows(const Ref<Sprite>& frame) {
    const Ref<SpriteSheet> sheet = frame->sheet();
    // try_emplace adds an entry when the path is new and otherwise finds the old one, so a sheet
    // shared by many frames is loaded once per Frames object.
    auto [place, isNew] = _pictures.try_emplace(sheet->resourcePath());
    if (isNew) place->second = Bitmap::Load(Content::FileOf(sheet->resourcePath(), ".png"));
    const Bitmap& picture = place->second;
    int row = 0;
    for (const auto& [stripName, count] : sheet->strips) {
      if (stripName == frame->stripName()) break;
      ++row;
    }
    const auto [width, height] = std::pair(int(sheet->cell.x), int(sheet->cell.y));
    // Strips lie from the top of the sheet down in the order of `strips`, while the rectangle's y
    // is counted from the bottom. In a picture 96 high with cells of 32 by 32, frame 2 of the
    // second strip has row 1 and so starts at x 64 and y 96 - 2 * 32 = 32.
    const PixelRect cell{frame->index() * width, picture.height() - (row + 1) * height, width, height};
    return picture.Crop(cell).VisibleArea().width > 0;
  }

 private:
  std::unordered_map<std::string, Bitmap> _pictures;
};

std::vector<Ref<SceneObject>> Templates() {
  std::vector<Ref<SceneObject>> templates;
  for (const std::string& path : Content::List()) {
    if (path.starts_with("Scenes/")) continue;
    if (const Ref<SceneObject> prefab = Content::Find<Object>(path).As<SceneObject>()) templates.push_back(prefab);
  }
  return templates;
}

std::string Where(const Ref<SceneMember>& member) {
  std::string path = member->name();
  for (Ref<SceneObject> above = member->parent(); above; above = above->parent()) path = above->name() + "/" + path;
  return path;
}

// A renderer shows a picture that it has, that an animator gives it, or that a component on it or above it picks;
// and a picture or a clip that shows nothing at all is a picture left out.
TEST(PicturesAndSounds, EveryRendererAndEveryClipShowsAPicture) {
  Frames frames;
  int renderers = 0;
  for (const Ref<SceneObject>& prefab : Templates()) {
    std::unordered_set<Ref<SceneObject>> animated;
    for (const Ref<Animator>& animator : prefab->GetComponentsInChildren<Animator>(true)) {
      if (!animator->controller()) continue;
      for (const AnimatorState& state : animator->controller()->states()) {
        for (const AnimationClip::SpriteTrack& track : state.clip.sprites) {
          const Ref<SceneObject> shown = track.child.empty() ? animator->object() : animator->FindChild(track.child);
          // The object counts as animated even if the track's frames are blank: that is reported
          // below for the state, and not a second time for the renderer.
          if (shown) animated.insert(shown);
          const bool showsSomething =
              std::ranges::any_of(track.frames, [&](const Ref<Sprite>& frame) { return frame && frames.Shows(frame); });
          EXPECT_TRUE(showsSomething) << Where(animator) << ": the state " << state.name << " shows no picture";
        }
      }
    }
    for (const Ref<SpriteRenderer>& renderer : prefab->GetComponentsInChildren<SpriteRenderer>(true)) {
      ++renderers;
      if (renderer->sprite) {
        EXPECT_TRUE(frames.Shows(renderer->sprite))
            << Where(renderer) << ": " << renderer->sprite->name() << " is empty";
        continue;
      }
      const auto picks = [](const Ref<SceneObject>& holder) {
        return std::ranges::any_of(holder->GetComponents<Component>(), HoldsPictures);
      };
      bool given = false;
      // Climbs from the renderer to the root. A component anywhere on the way may pick the
      // picture, but an animator counts only where its track names this very object. The plain
      // assignment loses nothing, because the loop ends as soon as `given` is true.
      for (Ref<SceneObject> holder = renderer->object(); holder && !given; holder = holder->parent()) {
        given = animated.contains(holder) && holder == renderer->object();
        given |= picks(holder);
      }
      EXPECT_TRUE(given) << Where(renderer) << " has no picture, and nothing gives it one";
    }
    for (const Ref<Image>& image : prefab->GetComponentsInChildren<Image>(true)) {
      if (image->sprite) EXPECT_TRUE(frames.Shows(image->sprite)) << Where(image) << ": " << image->sprite->name();
    }
  }
  // A floor on the count: were the content list empty, the loops above would pass without checking
  // anything.
  EXPECT_GT(renderers, 500);
}

// Every sound that the game plays has a clip that lasts, wherever the emitter is kept.
TEST(PicturesAndSounds, EveryEmitterHasASound) {
  std::vector<Ref<AudioEmitter>> emitters;
  for (const Ref<SceneObject>& prefab : Templates()) {
    for (const Ref<AudioEmitter>& emitter : prefab->GetComponentsInChildren<AudioEmitter>(true)) {
      emitters.push_back(emitter);
    }
  }
  ASSERT_GT(emitters.size(), 150u);
  for (const Ref<AudioEmitter>& emitter : emitters) {
    EXPECT_FALSE(emitter->clips.empty()) << Where(emitter) << " has no sound";
    for (const Ref<AudioClip>& clip : emitter->clips) {
      EXPECT_TRUE(clip && clip->length() > 0.f) << Where(emitter) << ": " << (clip ? clip->file() : "none");
    }
  }

  // Animations reach their sounds through a hook, or by an index into the table of animation sounds.
  const Ref<AudioAnimationEvents> table = Content::Load<AudioAnimationEvents>("Audio/AnimationEvents");
  const std::vector<Ref<AnimatorController>> controllers = Content::LoadAll<AnimatorController>();
  EXPECT_GT(controllers.size(), 50u);
  for (const Ref<AnimatorController>& controller : controllers) {
    for (const AnimatorState& state : controller->states()) {
      for (const std::shared_ptr<StateHook>& hook : state.hooks) {
        if (const auto sound = std::dynamic_pointer_cast<SoundBehaviour>(hook)) {
          EXPECT_TRUE(sound->clip) << controller->name() << ": " << state.name << " has no sound";
        }
      }
      for (const AnimationClip::Call& call : state.clip.events) {
        if (!call.method.starts_with("PlayAudioWithIndex")) continue;
        // An argument that is no scalar becomes -1, which the range check below refuses. That
        // check tests for a negative index before the cast to size_t, and the size before the
        // table is read.
        const int index = call.argument.isScalar() ? std::atoi(call.argument.text().c_str()) : -1;
        EXPECT_TRUE(index >= 0 && size_t(index) < table->audioEmitter.size() && table->audioEmitter[index])
            << call.source.where() << ": there is no animation sound " << index;
      }
    }
  }
}

}  // namespace
