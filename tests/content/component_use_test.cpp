#include <deque>
#include <set>

#include "engine/content/definition.h"
#include "monarch/steeds/steed_type.h"
#include "support/testing.h"

namespace {

using Names = std::set<std::string, std::less<>>;

// The component classes that content names under a template's or a scene's `components`, children's included, and
// templates made inline in a field, whose `extends` is worked in as the field's reader does.
void CollectNamed(const ContentNode& written, Names& named) {
  const bool isInline = written.isMap() && written["extends"].isScalar();
  const ContentNode node = isInline ? Definition::Fill(Definition::Inherit(written)) : written;
  if (node.isList()) {
    for (const ContentNode& item : node.items()) CollectNamed(item, named);
  } else if (node.isMap()) {
    for (const ContentNode::Entry& entry : node.entries()) {
      if (entry.key.isScalar() && entry.key.text() == "components" && entry.value.isMap()) {
        for (const ContentNode::Entry& component : entry.value.entries()) {
          if (component.key.isScalar()) named.insert(component.key.text().substr(0, component.key.text().find('#')));
        }
      }
      CollectNamed(entry.value, named);
    }
  }
}

// Added to objects by the code that needs them, never named in content.
constexpr std::array createdInCode{
    "DispatchRunner",            // the save thread's replies, on the dispatcher's object
    "EngineNetRouter",           // the peer's messages, on the connection's object
    "Parallax2DParentRelative",  // each cloud layer that the sky makes
    "Serializer_Prefab",         // the mark that a save puts on an object made from a template
    "Serializer_ModelPrefab",    // the same mark on a template's model, which removes itself
    "SkeinBehaviourTime",        // the clock of routines run on an object without one
};

// Classes that this build of the game leaves unused, each with its reason.
const std::vector<std::string_view> leftUnused{
    "AdjustPlatformLogo",  // picks the consoles' and phones' logos; on the computer the picture keeps its own
    "AnimParamHelper",  // mirrors its fields into its animator each frame, for a clip that must set a parameter of its
                        // own animator: no clip needs one, each parameter is set by the code that owns the animator
    "BombablePortalEnterTrigger",  // looks up the bomb at the cave's mouth and does nothing with what it finds
    "BugReportGenerator",          // a bare marker that nothing reads
    "ChristmasPresent",            // a winter feast's mark that nothing reads
    "ChristmasSleigh",             // a winter feast's mark that nothing reads
    "ChristmasTree",               // a winter feast's mark that nothing reads
    "DeactivateOnCreate",  // hides an object that a scene keeps shown while it is laid out in an editor; our scenes and
                           // templates write `active: false`
    "EmptyBehaviour",      // a bare marker that nothing reads
    "FireNoSmokePlaceholder",  // puts a fire without smoke in its place: every such fire of the game is placed outright
    "EnableObjectsOnCreate",   // shows objects that a scene keeps hidden while it is laid out in an editor; our scenes
                               // and templates write each object's `active`
    "Horde",                   // a list of enemies that nothing reads: the night's enemy manager keeps the waves
    "HorizontalArrowKeyMap",   // keys for the arrows of the island picker screen, which nothing opens
    "LevelBlockPool",          // block counts that the island's layout never consults
    "MasonShrine",             // unlocks stone building by its presence: no island or challenge holds one
    "Map",                     // the island picker screen: the menus show the map and timeline screen instead
    "MapCloud",                // a cloud of the island picker screen, which nothing opens
    "MapLand",  // a land on the island map screen, which nothing opens: the menus show the map with the timeline in its
                // place
    "MapUnlock",           // a figurine on that same map screen
    "NetObjectDestroyer",  // removes a client's copy of what the host destroys: every networked object that the host
                           // destroys says so itself (its own call, its hit points or its pool's despawn)
    "NintendoSwitchControls",  // the controls of a handheld console that this build does not run on
    "OrthoSizer",  // holds a camera to a designed screen shape: every camera is sized by code, the views by the screen
                   // manager and the coin bags' by their render texture
    "PersistentRouter",   // saves a child's record through its parent: every saved object of the game keeps its own
                          // records, and the tree of the woods saves its trunk's look itself
    "PlaceholderSprite",  // stands in for art while a scene is laid out in an editor, and hides itself in play
    "PrebuildRemoveSceneObject",  // marks objects for an editor's build step to strip; the game has no such step
    "SceneObjectEnablerList",  // shows and hides lists of objects that a scene keeps otherwise while it is laid out in
                               // an editor
    "SeasonalSprite",          // an empty mark that nothing reads
    "TimedStatue",             // a deity's blessing for coins and a few days: no island or challenge holds one
    "TriggerCrownInWater",     // an empty mark that nothing reads
    "WheelJoint",  // the physics layer's wheel joint: no object of the game hangs a body on a wheel, the catapult turns
                   // its wheels itself
    "XboxKeyboardInput",  // the companion of a console's on-screen keyboard, which this build does not have
};

// Classes that only the tests define, to try the engine with.
constexpr std::array definedByTests{
    "Abacus",
    "AccessorProbe",
    "AnimatedPuppet",
    "Beacon",
    "BeaconWitness",
    "CanvasProbe",
    "CountingHider",
    "CountingPayable",
    "Drill",
    "GivesUpAtOnce",
    "HookProbe",
    "Keeper",
    "Keepsake",
    "LastingItem",
    "RecordingController",
    "ReignEnderOnTheWayOut",
    "RisingPayable",
    "RoutedCount",
    "RoutedWord",
    "RoutineHostDummy",
    "SampleUnit",
    "SampleVeteran",
    "SlotSaves.SaveLoad.DispatchRunner",
    "SlowStorage",
    "StallPayable",
    "StandInController",
    "SzQuietSwitch",
    "SzSwitch",
    "Tally",
    "Wrecker",
};

// A class that no content names and no code adds is in the game only through a class derived from it, if at all.
TEST(ComponentUse, EveryConcreteComponentIsPlacedByContentOrAddedByCode) {
  Names used(createdInCode.begin(), createdInCode.end());
  for (const std::string& path : Content::List()) CollectNamed(Content::NodeOf(path), used);
  Names excused(definedByTests.begin(), definedByTests.end());
  excused.insert(leftUnused.begin(), leftUnused.end());

  std::vector<const TypeInfo*> concrete;
  for (const TypeInfo* type : TypeInfo::All()) {
    if (type->kind == TypeInfo::Kind::Class && type->createObject && type->IsA(TypeOf<Component>()))
      concrete.push_back(type);
  }
  const auto isUsed = [&](const TypeInfo& type) {
    return std::ranges::any_of(concrete,
                               [&](const TypeInfo* other) { return used.contains(other->name) && other->IsA(type); });
  };
  int placed = 0;
  for (const TypeInfo* type : concrete) {
    if (excused.contains(type->name)) continue;
    EXPECT_TRUE(isUsed(*type)) << type->name << " is neither placed by content nor added by code";
    placed += isUsed(*type) ? 1 : 0;
  }
  // The list of the unused stays true: a class on it that content comes to place, or that is gone, is taken off.
  for (const std::string_view name : leftUnused) {
    const TypeInfo* type = TypeInfo::Find(name);
    EXPECT_TRUE(type) << name << " is no longer a class: take it off the list";
    if (type) EXPECT_FALSE(isUsed(*type)) << name << " is placed now: take it off the list";
  }
  EXPECT_GT(placed, 400);
}

// What the game reaches: every template, sound and data record that some reference leads to from the scenes and the
// level generation of every biome and challenge, or that code names by its path. A reference is any text in a
// resource that is the path of another, with `#part` and `:Component` taken off.

// Paths that code spells out, with what names them; the steeds by type are taken from the game's own table.
constexpr std::array namedByCode{
    "Blender",                    // the colour states of the biome, which the blender loads as one
    "Challenges",                 // every challenge, which the menus list, with its prebuilt islands
    "Data/DecayConfiguration",    // the decay of an island left alone
    "Data/UIReferences",          // the menus' shared pictures
    "Input",                      // every input map
    "Prefabs/Objects/IcePillar",  // Ysolde's ice
    "Prefabs/Steeds/Clone",       // the doubles of Osric's ability, by steed type
    "Scenes",                     // the scenes, which the program loads by name
};

// Where the walk does not go on, and what is not checked: the developers' overlay spawns whatever it lists, which a
// player never meets.
constexpr std::string_view overlay = "Prefabs/DebugTools";

// The templates, sounds and records that the game leaves unreached, each with its reason.
const std::vector<std::string_view> leftUnreached{
    // The stable and its keeper: nothing in the game builds a stable, hires its keeper or sells the keeper's tool.
    "Prefabs/Buildings and Interactive/Stable",
    "Prefabs/Characters/StableKeeper",
};

std::string Lower(std::string path) {
  std::ranges::transform(path, path.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return path;
}

bool StartsWithFolder(std::string_view path, std::string_view folder) {
  return path.size() >= folder.size() &&
         Lower(std::string(path.substr(0, folder.size()))) == Lower(std::string(folder)) &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

/// The resource that a text names, or empty.
std::string Referenced(std::string text) {
  if (const size_t part = text.find('#'); part != std::string::npos) text.resize(part);
  if (const size_t component = text.find(':'); component != std::string::npos) text.resize(component);
  return !text.empty() && text.find('/') != std::string::npos && Content::Exists(text) ? text : std::string();
}

void CollectReferences(const ContentNode& written, std::vector<std::string>& found) {
  const bool isInline = written.isMap() && written["extends"].isScalar();
  const ContentNode node = isInline ? Definition::Fill(Definition::Inherit(written)) : written;
  if (node.isScalar()) {
    if (std::string path = Referenced(node.text()); !path.empty()) found.push_back(std::move(path));
  } else if (node.isList()) {
    for (const ContentNode& item : node.items()) CollectReferences(item, found);
  } else if (node.isMap()) {
    for (const ContentNode::Entry& entry : node.entries()) {
      if (entry.key.isScalar() && entry.key.text() == "extends") continue;  // a base is not a use of it
      CollectReferences(entry.value, found);
    }
  }
}

/// Every resource path that the walk reaches, in lower case.
Names Reached() {
  const std::vector<std::string> all = Content::List();
  Names concrete;
  for (const std::string& path : all) concrete.insert(Lower(path));
  Names reached;
  std::deque<std::string> queue;
  const auto reach = [&](const std::string& path) {
    // A base that only others extend is not walked: its variables are theirs.
    if (reached.insert(Lower(path)).second && concrete.contains(Lower(path))) queue.push_back(path);
  };
  for (const std::string& path : all) {
    if (std::ranges::any_of(namedByCode, [&](std::string_view root) { return StartsWithFolder(path, root); }))
      reach(path);
  }
  for (int type = 0; type < static_cast<int>(SteedType::Total); ++type)
    reach(std::string(SteedX::GetPrefabPath(static_cast<SteedType>(type))));
  while (!queue.empty()) {
    const std::string path = queue.front();
    queue.pop_front();
    if (StartsWithFolder(path, overlay)) continue;
    std::vector<std::string> found;
    CollectReferences(Content::NodeOf(path), found);
    for (const std::string& next : found) reach(next);
  }
  return reached;
}

constexpr std::array checkedFolders{"Prefabs", "Audio", "Sounds", "Music", "Data"};

TEST(ComponentUse, EveryTemplateSoundAndRecordIsReachedFromTheScenesOrByCode) {
  const Names reached = Reached();
  const auto isReached = [&](std::string_view path) { return reached.contains(Lower(std::string(path))); };
  const Names excused(leftUnreached.begin(), leftUnreached.end());
  int checked = 0;
  for (const std::string& path : Content::List()) {
    if (!std::ranges::any_of(checkedFolders, [&](std::string_view folder) { return StartsWithFolder(path, folder); }) ||
        StartsWithFolder(path, overlay))
      continue;
    ++checked;
    if (!excused.contains(path)) EXPECT_TRUE(isReached(path)) << path << " is reached by nothing that a game plays";
  }
  for (const std::string_view path : leftUnreached) {
    EXPECT_TRUE(Content::Exists(path)) << path << " is gone: take it off the list";
    EXPECT_FALSE(isReached(path)) << path << " is reached now: take it off the list";
  }
  EXPECT_GT(checked, 800);
}

}  // namespace
