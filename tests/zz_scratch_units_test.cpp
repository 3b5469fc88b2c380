/*
 * Prints what templates and small worlds do, to be read on the console: there is no expectation in
 * these tests, so what they find shows up in the output. Two go through whole sets of templates,
 * one starts a full Scenario, and the others set up a LittleWorld, print its state and, in most
 * cases, first let it run for some frames or seconds.
 */
#include "support/scenario.h"
#include "support/testing.h"
#include "engine/animation/animator.h"

namespace {

// Templates are checked as loaded, without being spawned. A problem is printed under the name of
// the template, even if the animator sits on one of its children.
TEST(Scratch, MyTemplates) {
  LogCapture log(LogCapture::ExpectFaults);
  for (const char* folder : {"Prefabs/Characters", "Prefabs/Enemies", "Prefabs/Steeds", "Prefabs/Rulers", "Prefabs/Monarch",
                             "Prefabs/Objects", "Prefabs/Effects", "Prefabs/Formations", "Prefabs/Buildings and Interactive"}) {
    for (const Ref<SceneObject>& prefab : Content::LoadAll<SceneObject>(folder)) {
      for (const Ref<Animator>& animator : prefab->GetComponentsInChildren<Animator>(true)) {
        for (const std::string& problem : animator->FindProblems()) std::cout << "PROBLEM " << prefab->name() << ": " << problem << "\n";
      }
    }
  }
  // Printed last, so that it takes in what was logged while loading as well as while checking.
  for (const auto& e : log.entries) std::cout << "LOG " << e.message << "\n";
}

// The capture stands outside the try block: it outlives the Scenario, and its entries can still be
// printed when the constructor throws. PLAYING appears only if the constructor returned.
TEST(Scratch, Game) {
  LogCapture log(LogCapture::ExpectFaults);
  try {
    Scenario game;
    std::cout << "PLAYING\n";
  } catch (const std::exception& e) {
    std::cout << "EXC " << e.what() << "\n";
  }
  for (const auto& e : log.entries) std::cout << "LOG " << e.message.substr(0, 300) << "\n";
}

}  // namespace
#include "units/little_world.h"
#include "common/scene/managers.h"
namespace {
TEST(Scratch, World) {
  LittleWorld world;
  const Ref<Managers> m = Managers::Inst();
  std::cout << "holder " << bool(m->holder) << " stats " << bool(m->stats) << " world " << bool(m->world) << " pools " << bool(m->pools)
            << " dominion " << bool(m->dominion) << " director " << bool(m->director) << " targetCache " << bool(m->targetCache)
            << " drop " << bool(m->dropManager) << " jobs " << bool(m->jobPriorities) << " move " << bool(m->moveBlockers) << "\n";
}
}
#include "citizens/beggar.h"
#include "units/droppables/coin.h"
namespace {
// The vagrant has half a second alone before the coin falls. Then come 20 samples half a second
// apart: t 0 is 0.5 s after the coin was spawned, t 19 is 10 s after.
TEST(Scratch, Vagrant) {
  LittleWorld world;
  const Ref<Beggar> vagrant = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 0.f);
  RunSeconds(0.5f);
  const Ref<Coin> coin = world.Spawn<Coin>("Prefabs/Objects/Coin", 8.f, 0.3f);
  coin->droppedBy = DropType::Player;
  for (int i = 0; i < 20; ++i) {
    RunSeconds(0.5f);
    // An x of -999 marks a vagrant that is not active in the hierarchy.
    std::cout << "t " << i << " vagrant " << (vagrant->activeInHierarchy() ? vagrant->x() : -999.f) << "," << vagrant->y()
              << " coin " << coin->x() << "," << coin->y() << " active " << coin->activeInHierarchy() << " policy " << int(coin->pickUpPolicy())
              << "\n";
  }
}
}
#include "common/units/scanner.h"
#include "common/scene/layers.h"
namespace {
// Two scans that differ only in their layer mask. A coin missing from the first but listed by the
// second was held back by its layer; one missing from both was not.
TEST(Scratch, Scan) {
  LittleWorld world;
  const Ref<Beggar> vagrant = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 0.f);
  const Ref<Coin> coin = world.Spawn<Coin>("Prefabs/Objects/Coin", 5.f, 0.3f);
  coin->droppedBy = DropType::Player;
  RunSeconds(1.f);
  auto found = Scanner::ScanAll(vagrant->object(), 10.f, LayerMask::Of(Layers::Coins), {}, 10.f, 1.f);
  std::cout << "FOUND " << found.size() << " coinlayer " << coin->layer() << " can " << coin->CanBePickedUp(vagrant->object()) << "\n";
  auto all = Scanner::ScanAll(vagrant->object(), 10.f, LayerMask::All(), {}, 10.f, 1.f);
  for (auto& o : all) std::cout << "ANY " << o->name() << "\n";
}
}
#include "units/droppables/droppable_registrar.h"
#include "units/droppables/droppable_tool.h"
#include "citizens/habits/tool_search.h"
#include "realm/dominion.h"
namespace {
TEST(Scratch, Tool) {
  LittleWorld world;
  const Ref<DroppableTool> bow = world.Spawn<DroppableTool>("Prefabs/Objects/ToolBow", 12.f, 0.2f);
  RunFrames(2);
  std::cout << "LIST " << Managers::Inst()->dropManager->droppedItemList.size() << " tag " << bow->tag() << " safe " << Managers::Inst()->dominion->isSafe() << "\n";
  const std::array<std::string, 1> tags{"Bow"};
  ToolSearch search;
  std::cout << "CLAIM " << search.Claim(world.managers, {tags, 20.f, 0.f}) << "\n";
}
}
#include "citizens/peasant.h"
namespace {
// The bow is there before the peasant, so its claimer can be printed without a peasant, straight
// after the spawn and after each of five frames, which shows the frame in which a claim is made.
TEST(Scratch, PeasantBow) {
  LittleWorld world;
  const Ref<DroppableTool> bow = world.Spawn<DroppableTool>("Prefabs/Objects/ToolBow", 12.f, 0.2f);
  RunFrames(2);
  std::cout << "SAFE " << Managers::Inst()->dominion->isSafe() << " claimer " << bool(bow->friendlyClaimer) << "\n";
  const Ref<Peasant> peasant = world.Spawn<Peasant>("Prefabs/Characters/Peasant", 0.f);
  std::cout << "SPAWNED claimer " << bool(bow->friendlyClaimer) << " interval " << peasant->globalScanInterval << " t " << Time::time() << "\n";
  for (int i = 0; i < 5; ++i) { RunFrames(1); std::cout << "F x " << peasant->x() << " claimer " << bool(bow->friendlyClaimer) << "\n"; }
}
}
namespace {
// One world serves all the templates and nothing here takes a spawned object away, so later ones
// run beside earlier ones. A fault printed under a path may therefore come from an object spawned
// before it.
TEST(Scratch, SpawnAll) {
  LittleWorld world;
  LogCapture log(LogCapture::ExpectFaults);
  const char* paths[] = {"Prefabs/Characters/Beggar", "Prefabs/Characters/Peasant", "Prefabs/Characters/Worker", "Prefabs/Characters/Farmer",
                         "Prefabs/Characters/Archer", "Prefabs/Characters/Squire", "Prefabs/Characters/Knight", "Prefabs/Characters/Pikeman",

                         "Prefabs/Objects/Coin", "Prefabs/Objects/Gem", "Prefabs/Objects/ToolBow",
                         "Prefabs/Objects/ToolHammer", "Prefabs/Objects/ToolScythe", "Prefabs/Objects/ToolShield", "Prefabs/Objects/ToolArmor",
                         "Prefabs/Objects/ToolPike", "Prefabs/Objects/ToolKatana", "Prefabs/Objects/Arrow", "Prefabs/Effects/Dust",
                         "Prefabs/Effects/BuildingDust", "Prefabs/Effects/Splash", "Prefabs/Effects/PromoteSparkles",
                         "Prefabs/Monarch/Crown", "Prefabs/Enemies/Mask", "Prefabs/Formations/PassiveShieldWall"};
  for (const char* path : paths) {
    // Marks where this template's entries begin: with 4 entries already in the log, printing
    // starts at index 4, and nothing is shown twice.
    const size_t before = log.entries.size();
    world.Spawn(path, 3.f, 0.5f);
    RunSeconds(3.f);
    for (size_t i = before; i < log.entries.size(); ++i)
      if (log.entries[i].level == Log::Level::Fault || log.entries[i].level == Log::Level::Error)
        std::cout << "SPAWN " << path << ": " << log.entries[i].message.substr(0, 200) << "\n";
  }
}
}
