/*
 * Runs a series of self-checks on the reflection, serializer and slot-save code inside the running
 * game, logging each result and a final tally. Checks that take no frames go through Play; those
 * that must wait for destroyed objects or for a worker are written out in Run, which is a
 * coroutine. A check gathers its failures in Findings and usually goes on, and a thrown exception
 * counts as one more. The slot saves are shared state, so Run does not start while they are in
 * use, and checks that hold them let them go before the next.
 */
#include "saves/serializer_script.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "common/scene/managers.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "reflection/il/il_emission.h"
#include "reflection/il/il_generator.h"
#include "reflection/il/sample_body.h"
#include "reflection/il/type_rebuilding.h"
#include "reflection/serializer/sample_graph.h"
#include "reflection/serializer/save_load.h"
#include "units/wallet/wallet.h"

namespace {

namespace fs = std::filesystem;
using SlotSaves::SaveLoad;
using R = SaveLoadResult;
using namespace ReflectionX;

/// The worker keeps real time, not the game's.
constexpr auto WorkerPatience = std::chrono::seconds(10);

// Written only by Running's constructor and destructor.
bool isRunning = false;

// Results are flags that can be combined, such as Metadata with Success, so they are compared and
// logged as one number.
int Code(R result) { return static_cast<int>(result); }

/// What one check found wrong; nothing when it passed.
class Findings {
 public:
  // A failed condition is noted and the check goes on, so one run shows several faults. Code that
  // cannot go on must guard itself, as Graph does before it follows its root.
  void That(bool holds, std::string_view what) {
    if (!holds) _wrong.emplace_back(what);
  }
  void Equal(int64_t found, int64_t expected, std::string_view what) {
    // Equal(3, 4, "the label count") notes "the label count is 3, not 4".
    if (found != expected) _wrong.push_back(Format("{0} is {1}, not {2}", what, found, expected));
  }
  void Threw(const std::exception& error) { _wrong.push_back(Format("it threw: {0}", error.what())); }

  /// Logs the check's result and starts the next one afresh. True when it passed.
  bool Report(std::string_view check) {
    const bool passed = _wrong.empty();
    std::string what;
    for (const std::string& wrong : _wrong) what += (what.empty() ? "" : "; ") + wrong;
    if (passed) {
      Log::Info("{0}{1} passed", SerializerScript::Prefix, check);
    } else {
      Log::Error("{0}{1} failed: {2}", SerializerScript::Prefix, check, what);
    }
    _wrong.clear();
    return passed;
  }

 private:
  std::vector<std::string> _wrong;
};

// A file that cannot be opened gives an empty text, which then fails the comparison in
// RulesAndLog.
std::string ReadText(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// With a side of 0 there is no icon. Otherwise it is a square of one colour, whose green of 20
// IconsAfterARestart looks for.
SaveLoad::DataHeader Header(std::string title, int iconSide = 0) {
  std::shared_ptr<Bitmap> icon;
  if (iconSide > 0) icon = std::make_shared<Bitmap>(iconSide, iconSide, Color32{10, 20, 30, 255});
  return {std::move(title), "sub", "details", icon};
}

// Goes on until the slot saves are no longer initialised, however many releases that takes, and
// does nothing when they are not held. Callers therefore need not keep count.
void ReleaseSlots() {
  while (SaveLoad::initialised()) SaveLoad::Release(true);
}

// ---- The checks that take no frames

void IntermediateCode(Findings& found) {
  Metadata::Module module("Script");
  const Metadata::Method& method = Metadata::AddBranchAndSwitchSample(module);
  // Starts at -1, so that a missing label count shows up as a failure with a value of its own.
  int labels = -1;
  for (const OpXInst& op : ParseIL(method, {}, {}, true, {}))
    if (op.id->id.op == OpX::LabelCount) labels = op.arg.int0();
  found.Equal(labels, 4, "the label count");
  Metadata::ILGenerator copy(module);
  // Emits again what was read from the sample; equal bytes show that neither direction lost or
  // changed an instruction.
  EmitIL(copy, ParseIL(method, {}, {}, true, {}), module);
  found.That(copy.Body().il == method.body->il, "what was read emits other bytes");
}

void Members(Findings& found, Wallet& purse) {
  Metadata::Module module("Script");
  const Metadata::Type& type = module.Describe(TypeOf<Wallet>());
  // The purse's most, from its element to the next member's.
  std::vector<MemberX> kinds;
  bool collecting = false;
  for (const MemberXInst& element : Parse(type, MemberX::All)) {
    const auto kind = static_cast<int32_t>(element.mem);
    if (element.mem == MemberX::Field) {
      // The next field ends the run. Without this its elements would be added to those of
      // maxCoins.
      if (collecting) break;
      // Collecting starts at the element of maxCoins itself, so that element is the first in the
      // list.
      collecting = element.info && element.info->name == "maxCoins";
    } else if (collecting && (kind < static_cast<int32_t>(MemberX::FieldName) ||
                              kind > static_cast<int32_t>(MemberX::FieldAttribs))) {
      // An element outside the range from FieldName to FieldAttribs ends the run too, as when
      // maxCoins is the last field. This relies on the enum's order.
      break;
    }
    if (collecting) kinds.push_back(element.mem);
  }
  // The two modifier counts are elements of their own, even though no modifier follows them.
  found.That(kinds == std::vector{MemberX::Field, MemberX::FieldName, MemberX::FieldType, MemberX::FieldReqModCount,
                                  MemberX::FieldOptModCount, MemberX::FieldAttribs},
             "the purse's most is not the six elements of a field without modifiers");

  const auto get = CreateDynamicGetter<int>(purse, "maxCoins", true);
  const auto set = CreateDynamicSetter<int>(purse, "maxCoins", true);
  // This is the live purse of the game in progress, so its value is remembered and written back
  // once the setter has been tried.
  const int most = purse.maxCoins;
  found.Equal(get(purse), most, "the getter's answer");
  set(purse, most + 1);
  found.Equal(purse.maxCoins, most + 1, "the purse's most after the setter");
  set(purse, most);
  found.Equal(CreateDynamicGetterFake<int>(TypeOf<Wallet>(), "maxCoins", false)(purse), 0, "a fake getter's answer");
  // A name that matches no field still gives a getter that can be called, and it must answer 0.
  found.Equal(CreateDynamicGetter<int>(purse, "noSuchField", false)(purse), 0, "a missing field's getter's answer");
}

void Graph(Findings& found) {
  const SampleGraph sample;
  const auto graph = Serializer::DeserialiseFromMemory<SzNode>(Serializer::SerializeToMemory(sample.a.get()));
  found.That(graph && graph->other, "the root or its other node is missing");
  // The details below follow both pointers, so they are looked at only when both are there.
  if (graph && graph->other) {
    const SzNode& a = *graph;
    const SzNode& b = *a.other;
    // Compares addresses, not contents: the other node must lead back to this very root and not to
    // a copy of it.
    found.That(b.other.get() == &a, "the cycle is broken");
    found.That(a.label == "shared words" && b.label == a.label, "the shared string");
    // The empty place in the middle must survive, and the other two must be the nodes already met.
    found.That(a.children.size() == 3 && a.children[0].get() == &b && !a.children[1] && a.children[2].get() == &a,
               "the children, with a missing one between");
    // Plain equality is enough for these numbers, since 2.5, like 0.125 and 9 further down, is
    // exact in binary.
    found.That(a.outer.inner.leaf == 2.5f && a.outer.tag == -3, "the nested structure");
    found.That(a.numbers == sample.a->numbers && a.moods == sample.a->moods && a.bytes == sample.a->bytes &&
                   a.scores == sample.a->scores,
               "the arrays and the map");
    found.That(a.structs.size() == 2 && a.structs[1].inner.leaf == 2.f && a.structs[1].tag == 2,
               "the array of structures");
    // An optional text that holds "" must not come back as none, nor the other way round.
    found.That(a.maybe == std::optional<std::string>("") && !a.blank && !b.maybe, "an empty string against none");
    // The letter is the euro sign, 0x20AC, which does not fit in one byte.
    found.That(a.count == -5 && a.mood == SzMood::Alarmed && a.when == sample.a->when && a.letter == u'\u20ac' &&
                   a.flag && a.ratio == 0.125,
               "the plain values");
    const auto* box = dynamic_cast<const Serial::Boxed*>(a.any.get());
    found.That(box && box->As<SzOuter>().inner.leaf == 9.f, "the boxed structure");
  }

  found.That(Serializer::SerializeToMemory(nullptr) == std::vector<uint8_t>(8, 0), "a missing root is not 8 zeros");
  found.That(!Serializer::DeserialiseFromMemory(std::vector<uint8_t>(8, 0)), "8 zeros read as a root");

  const std::vector<uint8_t> bytes = Serializer::SerializeToMemory(sample.a.get());
  int cutsRead = 0;
  // Tries each length short of the whole: a stream of 100 bytes is cut to 0, 1 and so on up to 99.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    bool read = true;
    try {
      (void)Serializer::DeserialiseFromMemory(std::span<const uint8_t>(bytes.data(), cut));
    } catch (const std::exception&) {
      read = false;  // a cut stream is expected to fail; what counts is that none reads
    }
    cutsRead += read ? 1 : 0;
    // A read that throws midway must still let the serializer go, or the calls after it would find
    // it held.
    found.That(!Serializer::initialised(), "a cut stream left the serializer held");
  }
  found.Equal(cutsRead, 0, "the cut streams that were read");
}

void RulesAndLog(Findings& found, const fs::path& folder) {
  const SampleGraph sample;
  found.Equal(sample.a->secret, 99, "the sample's excluded field");
  const auto graph = Serializer::DeserialiseFromMemory<SzNode>(Serializer::SerializeToMemory(sample.a.get()));
  // The sample holds 99 and a fresh node 7, so reading 7 shows that the value was left out and the
  // default was not overwritten.
  found.That(graph && graph->secret == 7, "an excluded field did not keep its default");

  auto root = Serial::Make<SzLogged>();
  root->self = root;
  root->kids = {Serial::Make<SzLogged>(), Serial::Make<SzLogged>()};
  const fs::path log = folder / "write.log";
  const std::vector<uint8_t> plain = Serializer::SerializeToMemory(root.get());
  found.That(Serializer::SerializeToMemory(root.get(), 0, true, log.string()) == plain, "the log changed the stream");
  // With shared ownership the root would keep itself alive through `self`, so the cycle is cut
  // once both streams are written.
  root->self.reset();
  const std::string written = ReadText(log);
  // The root and its two kids make 3 instances; the root's link to itself adds none. Names are
  // padded to 45 columns, so the comparison also covers the layout.
  found.That(written.ends_with(Format("\nInstance counts (3):\n\n\t{0, -45}3\n\t{1, -45}3\n\t{2, -45}1\n", "SzLogged",
                                      "SzLogged*[]", "string")),
             "the log does not end with the instance counts, highest first");
}

void Slots(Findings& found, const fs::path& folder) {
  found.Equal(Code(SaveLoad::Retain(3, {}, true, nullptr, true, false, folder.string())),
              Code(R::Metadata | R::Success), "retaining");
  // The files are expected right after retaining, before anything has been saved.
  for (const char* file : {"Meta", "Slot1", "Slot2", "Slot3"})
    found.That(fs::exists(folder / "Save Data" / file), Format("there is no {0}", file));

  auto saved = Serial::Make<SzSaved>();
  saved->name = "Realm";
  saved->coins = 12;
  found.Equal(Code(SaveLoad::Save(Header("Day 3"), saved.get(), {}, 1, true)), 76, "a save");
  found.Equal(Code(SaveLoad::Load({}, 1, nullptr, true)), 80, "a load");
  const auto loaded = SaveLoad::GetAndClearLastLoadedObject<SzSaved>();
  found.That(loaded && loaded->name == "Realm" && loaded->coins == 12, "what was loaded");

  auto broken = Serial::Make<SzSaved>();
  // The extra object is there to make this save fail after it has begun. The load that follows
  // must still find the 12 coins of the first save in slot 1.
  broken->extra = Serial::Make<SzOrphan>();
  found.Equal(Code(SaveLoad::Save(Header("broken"), broken.get(), {}, 1, true)), 648, "a save that fails midway");
  found.Equal(Code(SaveLoad::Load({}, 1, nullptr, true)), 80, "the load after it");
  const auto old = SaveLoad::GetAndClearLastLoadedObject<SzSaved>();
  found.That(old && old->coins == 12, "the old data after a failed save");

  // Comes last, because the loads above need the slot's data. The same load must then answer 1168
  // instead of 80.
  found.Equal(Code(SaveLoad::Delete({}, 1, true)), 100, "a delete");
  found.Equal(Code(SaveLoad::Load({}, 1, nullptr, true)), 1168, "a load after the delete");
  ReleaseSlots();
}

// Retaining the same folder after a release stands for a restart: the records must come from the
// files that the caller's two saves have left.
void IconsAfterARestart(Findings& found, const fs::path& folder) {
  found.Equal(Code(SaveLoad::Retain(3, {}, true, nullptr, true, false, folder.string())),
              Code(R::Metadata | R::Success), "retaining again");
  SaveLoad::Metadata first, second;
  found.That(SaveLoad::GetMetadata(first, 0) && SaveLoad::GetMetadata(second, 1), "the two slots' records");
  found.That(first.header.icon && first.header.icon->width() == 4, "the first slot's icon");
  // The sides of 4 and 8 tell the slots apart, so swapped icons would show. The width is tested
  // first, because the point (3, 5) lies outside a square of 4.
  found.That(second.header.icon && second.header.icon->width() == 8 && second.header.icon->at(3, 5).g == 20,
             "the second slot's icon");
  ReleaseSlots();
}

/// Runs a check that takes no frames, reporting a throw as its failure.
template <class Check, class... Args>
bool Play(std::string_view name, Check check, Args&&... args) {
  Findings found;
  // A throw is caught here so that the remaining checks still run.
  try {
    check(found, std::forward<Args>(args)...);
  } catch (const std::exception& error) {
    found.Threw(error);
  }
  // Also reached after a throw, which may have left the slots held.
  ReleaseSlots();
  return found.Report(name);
}

/// Held while the script runs, which may end early with its object: the slot saves are let go then too.
class Running {
 public:
  Running() { isRunning = true; }
  Running(const Running&) = delete;
  ~Running() {
    // The flag falls last, when the slots are free for the next run.
    ReleaseSlots();
    isRunning = false;
  }
};

/// What a threaded save answers, which may come after a check that gave up waiting.
struct Answer {
  // Empty until the callback has run, which is what the waiting loop in Run tests.
  std::optional<int> code;
  bool onTheGamesThread = false;
};

}  // namespace

bool SerializerScript::running() { return isRunning; }

Task SerializerScript::Run(fs::path folder) {
  // The checks retain and release the slot saves as they please, so they must not begin while the
  // game is using them.
  if (isRunning || SaveLoad::initialised()) {
    Log::Error("{0}not started: {1}", Prefix, isRunning ? "it is running" : "the slot saves are in use");
    co_return;
  }
  // Lives in the coroutine's frame and so lasts across the yields; its destructor also runs when
  // the task is destroyed at one of them.
  const Running held;
  Log::Info("{0}begun", Prefix);
  std::error_code ignored;
  // Deletes everything in the folder, which must therefore be given over to the script; files of
  // an earlier run could otherwise answer for this one. Errors are left to show up in the checks
  // that use the folder.
  fs::remove_all(folder, ignored);
  fs::create_directories(folder / "threaded", ignored);
  int passed = 0;

  // Play's answer adds 1 for a pass and 0 for a failure.
  passed += Play("a branch and a switch of three cases", IntermediateCode);
  const Ref<Player> monarch = Managers::Inst()->dominion->playerOne;
  const Ref<Wallet> purse = monarch ? monarch->GetComponentInChildren<Wallet>() : nullptr;
  if (purse) {
    passed += Play("a field and its accessors on the monarch's purse", Members, *purse);
  } else {
    // A missing purse is reported as a failed check rather than skipped, so the tally falls short
    // of CheckCount.
    Findings found;
    found.That(false, "there is no monarch's purse");
    found.Report("a field and its accessors on the monarch's purse");
  }
  passed += Play("a graph reads back equal, a missing root and a cut stream", Graph);

  // A marked instance inside another, met before it and after it.
  {
    // Written out here because Play calls a plain function, which cannot yield a frame.
    Findings found;
    try {
      for (const bool innerFirst : {true, false}) {
        auto places = Serial::Make<SzPlaces>();
        const Ref<SceneObject> outer = MakeSampleInstances(*places, innerFirst, "Script Keep", "Script Gate");
        const std::vector<uint8_t> bytes = Serializer::SerializeToMemory(places.get());
        // The originals go, and a frame passes, before the stream is read, so that what is found
        // afterwards was made from the stream.
        Destroy(outer);
        co_yield Task::NextFrame();

        const auto graph = Serializer::DeserialiseFromMemory<SzPlaces>(bytes);
        // MakeSampleInstances takes the same flag: with the inner first it is in `first`,
        // otherwise in `second`.
        const Ref<SceneObject> newInner = innerFirst ? graph->first : graph->second;
        const Ref<SceneObject> newOuter = innerFirst ? graph->second : graph->first;
        const std::string_view order = innerFirst ? " (the inner first)" : " (the outer first)";
        found.That(newInner && newOuter, Format("the two were not made again{0}", order));
        // Leaves out the remaining tests for this order only; the other order is still tried.
        if (!newInner || !newOuter) continue;
        found.That(newInner->parent() == newOuter, Format("the inner lost its parent{0}", order));
        found.That(newInner->name() == "Script Gate", Format("the inner's name{0}", order));
        // A child's position and rotation may be worked out through its parent's transform, so
        // they get a tolerance for rounding. The local scale is compared exactly.
        found.That(std::abs(newInner->position().x - 5.f) < 1e-4f && std::abs(newInner->rotation() - 30.f) < 1e-3f &&
                       newInner->localScale().x == 2.f,
                   Format("the inner's transform{0}", order));
        found.That(newOuter->position().x == 3.f, Format("the outer's place{0}", order));
        Destroy(newOuter);
        co_yield Task::NextFrame();
      }
    } catch (const std::exception& error) {
      found.Threw(error);
    }
    passed += found.Report("a marked instance inside another is made again with its parent");
  }

  passed += Play("excluded fields keep their defaults and the log ends with the counts", RulesAndLog, folder);
  passed += Play("unthreaded slots save, load, delete and survive a failed save", Slots, folder);

  // A threaded save, answered on the game's thread, and the icons of two slots after a restart.
  {
    Findings found;
    const fs::path threaded = folder / "threaded";
    // The callback holds a copy of this pointer, so an answer that arrives after this block has
    // ended still writes to living memory.
    const auto answer = std::make_shared<Answer>();
    try {
      found.Equal(Code(SaveLoad::Retain(3, {}, false, nullptr, true, false, threaded.string())),
                  Code(R::Metadata | R::Pending), "retaining with a worker");
      // One deadline serves both waits, for the retaining and for the save's answer, so together
      // they last about ten seconds at most.
      const auto until = std::chrono::steady_clock::now() + WorkerPatience;
      while (SaveLoad::busy() && std::chrono::steady_clock::now() < until) co_yield Task::NextFrame();
      auto saved = Serial::Make<SzSaved>();
      // The capture takes the id of the thread that runs this task; the body compares it with the
      // thread on which the callback is run.
      const auto answered = [answer, gameThread = std::this_thread::get_id()](R result) {
        answer->code = Code(result);
        answer->onTheGamesThread = std::this_thread::get_id() == gameThread;
      };
      // The call itself answers 9; the final code, 76 as in Slots, is expected through the
      // callback.
      found.Equal(Code(SaveLoad::Save(Header("one", 4), saved.get(), answered, 0)), 9, "a threaded save");
      std::string refusal;
      try {
        // No frame is yielded since the first save, so that this one meets it still under way.
        SaveLoad::Save(Header("two"), saved.get(), {}, 1);
      } catch (const std::logic_error& error) {
        // Another kind of std::exception goes on to the outer catch and is noted there.
        refusal = error.what();
      }
      found.That(refusal == "SaveLoad is busy.", "a second save meanwhile was not refused as busy");
      while (!answer->code && std::chrono::steady_clock::now() < until) co_yield Task::NextFrame();
      found.That(answer->code.has_value(), "the threaded save's answer never came");
      // When no answer came this is noted as well, with -1 as the code found.
      found.Equal(answer->code.value_or(-1), 76, "the threaded save's answer");
      found.That(answer->onTheGamesThread, "the answer came on another thread");
      // With true as the last argument the final code is expected from the call itself, so no
      // callback is passed.
      found.Equal(Code(SaveLoad::Save(Header("two", 8), saved.get(), {}, 1, true)), 76, "the second slot's save");
      ReleaseSlots();
      IconsAfterARestart(found, threaded);
    } catch (const std::exception& error) {
      found.Threw(error);
    }
    // Needed when a throw has skipped the releases above.
    ReleaseSlots();
    passed += found.Report("a threaded save and the icons after a restart");
  }

  // CheckCount must change with each check added or removed here, or a run without failures is
  // logged as an error.
  if (passed == CheckCount) {
    Log::Info("{0}{1} of {2} checks passed", Prefix, passed, CheckCount);
  } else {
    Log::Error("{0}{1} of {2} checks passed", Prefix, passed, CheckCount);
  }
}
