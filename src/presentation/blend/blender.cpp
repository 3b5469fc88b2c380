/*
 * Keeps a stack of weighted looks for each of two views and mixes each stack, bottom to top, into
 * one result that cameras and lights read. Init loads the looks for the biome and fills both
 * stacks; after that BlendAllStates steps the faders on each update, drops those that are done and
 * mixes the rest. AddState brings a look in and sends the one it replaces out, while Restore
 * rebuilds a stack from a save or from the network. Whatever reads a result needs Init to have
 * run, since it creates both.
 */
#include "presentation/blend/blender.h"

#include "common/scene/managers.h"
#include "debug/i_debug_tools.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "services/audio/ambient_manager.h"
#include "services/audio/ambient_region.h"
#include "world/biome/biome_holder.h"
#include "world/world.h"

REFLECT(BlenderData) {
  FIELD(statesP1);
  FIELD(statesP2);
}

REFLECT(Blender, Manager) {
  FIELD(initialStack);
  FIELD(addState);
  FIELD(additiveAddState);
  FIELD(lightsOnThreshold);
}

namespace {

using Category = BlenderState::Category;

// Used by both AddState and Reinstate, since the second rebuilds the fade that the first began.
constexpr float ReplacedFadeSeconds = 3.f;
constexpr size_t MaxLogLines = 20;

Ref<Blender> Current() { return Managers::InstExists() ? Managers::Inst()->blender : nullptr; }

Ref<BlenderState> CreateResult(std::string name) {
  const auto state = Content::Create<BlenderState>();
  state->setName(std::move(name));
  state->SetAllParamsEnabled(true);
  return state;
}

// Three passes: every fader moves on, the finished ones go, and only then are the rest mixed in
// order, each over the result so far. The result is not reset, so a value that no look writes
// keeps what it had in the last frame.
void Blend(Blender::Stack& stack, BlenderState& result) {
  for (const Blender::Fader& fader : stack) fader->Step();
  std::erase_if(stack, [](const Blender::Fader& fader) { return fader->removeNow; });
  for (const Blender::Fader& fader : stack) result.BlendTo(*fader->state, fader->weight);
}

std::vector<BlenderStateFaderData> Describe(const Blender::Stack& stack) {
  std::vector<BlenderStateFaderData> faders;
  for (const Blender::Fader& fader : stack) faders.push_back(fader->GetData());
  return faders;
}

}  // namespace

// Call it only while the blender exists and after Init, as both are dereferenced at once. Ids
// above 0 take the second view.
const BlenderState& Blender::StateFor(int cameraId) {
  const Blender& blender = *Current();
  return cameraId > 0 ? *blender.stateP2 : *blender.stateP1;
}

bool Blender::ShouldLightsBeOn(Vector3 position) {
  const Ref<Blender> blender = Current();
  const Ref<Dominion> realm = blender ? Managers::Inst()->dominion : nullptr;
  if (!realm || !realm->playerOne) return false;
  const Ref<Player> two = realm->playerTwo;
  // A tie goes to the second monarch: with the first at 10, the second at 30 and the position at
  // 20, both are 10 away and the second view decides.
  const bool twoIsNearer = two && two->activeInHierarchy() &&
                           std::abs(two->x() - position.x) <= std::abs(realm->playerOne->x() - position.x);
  return StateFor(twoIsNearer).ambientColor.value.grayscale() < blender->lightsOnThreshold;
}

void Blender::Init() {
  InitializeBlenderStates(BiomeHolder::Inst()->GetBiomePathByIndex());
  stateP1 = CreateResult("Current P1 State");
  stateP2 = CreateResult("Current P2 State");
  stackP1.clear();
  stackP2.clear();

  const auto firstDawn =
      GetBlenderWeatherState(BlenderState::Weather::First, Season::Spring, BlenderState::PartOfDay::Dawn);
  if (firstDawn) initialStack.at(1) = firstDawn;
  for (const Ref<BlenderState>& state : initialStack) AddToBoth(state, false);
  if (const auto marshaller = CameraMarshaller::Inst()) {
    for (const Ref<MainCamera>& camera : marshaller->GetAllCameras()) camera->EnableColourOverride();
  }
  BlendAllStates();
}

void Blender::InitializeBlenderStates(const std::string& path) {
  if (const auto ambient = Scenes::FindComponent<AmbientManager>()) ambient->InitializeBiomeSpecificAmbiance();
  _allBlenderStates = Content::LoadAll<BlenderState>("Blender/" + path);
  _blenderStatesByName.clear();
  _weatherStatesByConditions.clear();
  for (const Ref<BlenderState>& state : _allBlenderStates) {
    _blenderStatesByName[state->name()] = state;
    // Test looks and those of other categories can be found by name alone.
    if (state->testOnly || state->category != Category::Weather) continue;
    const std::string key = GetWeatherStateKey(state->weather, state->season, state->partOfDay);
    // False in second means that the key was taken: the later look has replaced the earlier, and
    // the clash is only logged.
    if (!_weatherStatesByConditions.insert_or_assign(key, state).second) {
      ::Log::Error("BlenderState key collision for key {0}", key);
    }
  }
  if (const auto tools = IDebugTools::Inst()) tools->InitializeBlenderStates();
}

void Blender::OnUpdate() {
  BlendAllStates();
  if (!CameraMarshaller::InstExists()) return;
  for (const Ref<MainCamera>& camera : CameraMarshaller::Inst()->GetAllCameras()) {
    camera->UpdateBlendOverride(StateFor(camera->cameraId).ambientColor.value);
  }
}

// Kept until the blender goes, not only while it runs: the frames drawn after the managers are switched off, as
// behind the screen of a lost crown, still read the look of each view.
void Blender::OnDestroy() {
  Destroy(stateP1);
  Destroy(stateP2);
}

Ref<BlenderState> Blender::GetBlenderState(const std::string& name) const {
  const auto found = _blenderStatesByName.find(name);
  return found == _blenderStatesByName.end() ? nullptr : found->second;
}

Ref<BlenderState> Blender::KnownState(const std::string& name) const {
  const Ref<BlenderState> state = GetBlenderState(name);
  if (!state) ::Log::Warning("Skipping the unknown blender state {0}", name);
  return state;
}

// Filing and look-up both build the key here, so they cannot drift apart. The separator is
// argument 3 and stands between weather, season and part of day.
std::string Blender::GetWeatherStateKey(BlenderState::Weather weather, Season season,
                                        BlenderState::PartOfDay partOfDay) {
  return Format("{0}{3}{1}{3}{2}", weather, season, partOfDay, BLENDER_CONDITION_SEPARATOR);
}

Ref<BlenderState> Blender::GetBlenderWeatherState(BlenderState::Weather weather, Season season,
                                                  BlenderState::PartOfDay partOfDay) const {
  const auto found = _weatherStatesByConditions.find(GetWeatherStateKey(weather, season, partOfDay));
  return found == _weatherStatesByConditions.end() ? nullptr : found->second;
}

Blender::Fader Blender::AddState(Stack& stack, Ref<BlenderState> state, float duration, float startWeight,
                                 float targetWeight, bool additive) {
  const auto present =
      std::ranges::find_if(stack, [&](const Fader& fader) { return fader->state->name() == state->name(); });
  // Matched by name: a look that is already there keeps its own weight and fade, and the new
  // arguments are ignored.
  if (present != stack.end()) return *present;

  auto place = stack.end();
  if (!additive && state->category != Category::None) {
    // Searched from the top, so the latest look of the category is the one replaced. It holds for
    // the time the new one takes to arrive and then fades: with a duration of 5 it waits 5 seconds
    // and fades over 3, gone after 8.
    const auto replaced = std::find_if(stack.rbegin(), stack.rend(),
                                       [&](const Fader& fader) { return fader->state->category == state->category; });
    if (replaced != stack.rend()) {
      (*replaced)->TweenTo(0.f, ReplacedFadeSeconds, duration, true);
      // The base() iterator points just above the one found: adding rain to sky, fog, where rain
      // and sky share a category, gives sky, rain, fog, so the fog still lies over both.
      place = replaced.base();
    }
  }
  return *stack.insert(place, std::make_shared<BlenderStateFader>(state, startWeight, duration, targetWeight));
}

Blender::Fader Blender::AddStateP1(Ref<BlenderState> state, float duration, float startWeight, float targetWeight,
                                   bool additive) {
  return AddState(stackP1, state, duration, startWeight, targetWeight, additive);
}

Blender::Fader Blender::AddStateP2(Ref<BlenderState> state, float duration, float startWeight, float targetWeight,
                                   bool additive) {
  return AddState(stackP2, state, duration, startWeight, targetWeight, additive);
}

void Blender::AddToBoth(Ref<BlenderState> state, bool additive) {
  AddStateP1(state, 0.f, 1.f, 1.f, additive);
  AddStateP2(state, 0.f, 1.f, 1.f, additive);
}

// Compares the look itself, where AddState compares names; id 0 is the first view, any other the
// second.
Blender::Fader Blender::FindState(Ref<BlenderState> state, int id) const {
  const Stack& stack = id != 0 ? stackP2 : stackP1;
  const auto found =
      std::find_if(stack.rbegin(), stack.rend(), [&](const Fader& fader) { return fader->state == state; });
  return found == stack.rend() ? nullptr : *found;
}

Blender::Stack Blender::FindStates(Ref<BlenderState> state) const {
  // These are the faders of the stacks, not copies, so a change to one shows in its view.
  Stack found{FindState(state, 0), FindState(state, 1)};
  std::erase(found, nullptr);
  return found;
}

void Blender::RemoveBlendState(int index, int player) {
  // Cuts the look out at once, without a fade. The index counts from the bottom of each stack, so
  // with player -1 it may strike different looks in the two; one out of range does nothing.
  const auto remove = [index](Stack& stack) {
    if (index >= 0 && index < int(stack.size())) stack.erase(stack.begin() + index);
  };
  if (player == 0 || player == -1) remove(stackP1);
  if (player == 1 || player == -1) remove(stackP2);
}

void Blender::BlendAllStates() {
  // Exchanged for null, so that a look set in these fields is added once and not every frame.
  if (const auto state = std::exchange(addState, nullptr)) AddToBoth(state, false);
  if (const auto state = std::exchange(additiveAddState, nullptr)) AddToBoth(state, true);
  Blend(stackP1, *stateP1);
  Blend(stackP2, *stateP2);
}

void Blender::WriteBlenderState() const {
  // Copies the pointers only, so the filter leaves the live stack whole. Looks outside the two
  // categories are not sent.
  Stack shared = stackP1;
  std::erase_if(shared, [](const Fader& fader) {
    return fader->state->category != Category::Weather && fader->state->category != Category::Retaliation;
  });
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(int(shared.size()));
  for (const Fader& fader : shared) {
    const std::string line = fader->WriteState();
    if (canLog) Log(line);
  }
}

void Blender::ReadBlenderState() {
  // All of it is read first, so that a bad message changes nothing.
  std::vector<BlenderStateFaderData> received(ByteBuffer::ReadCount());
  for (BlenderStateFaderData& fader : received) {
    ByteBuffer::ReadInto(fader.name, fader.weight, fader.targetWeight, fader.durationRemaining);
  }

  InitializeBlenderStates(BiomeHolder::Inst()->GetBiomePathByIndex());
  stackP1.clear();
  stackP2.clear();
  AddToBoth(initialStack.at(0), false);
  std::vector<Record> records = Known(received);
  for (Record& record : records) {
    BlenderStateFaderData& fader = record.second;
    if (canLog) {
      Log(Format("Adding network blender state {0} w:{1} / t:{2}/ d:{3} ", fader.name, fader.weight, fader.targetWeight,
                 fader.durationRemaining));
    }
    // A look that is on its way out leaves with the time that it has left, as the host's does.
    fader.timeToLive = fader.targetWeight == 0.f ? fader.durationRemaining : 0.f;
  }
  Restore(stackP1, records);
  // The first view has its records by now, so they may be changed. For the second, a look at 0.4
  // on its way to 1 stays at 0.4; timeToLive is kept, so one that is leaving still goes.
  for (Record& record : records) {
    record.second.targetWeight = record.second.weight;
    record.second.durationRemaining = 0.f;
  }
  Restore(stackP2, records);

  if (const auto ambient = Managers::Inst()->ambient) {
    // The date has come with this catch-up, and the world has not counted its seasons since: the forest look of
    // another season would stand at full weight and fade only seconds later, whatever the region's weight.
    if (const auto world = Managers::Inst()->world) world->UpdateSeasons();
    ambient->InitForestBlenders();
    ambient->OnLevelLoaded();
  }
  for (const Ref<AmbientRegion>& region : Scenes::FindComponents<AmbientRegion>()) {
    if (region->region == AmbientManager::Region::Forest) region->EvaluateNow();
  }
  BlendAllStates();
}

SavedRecord Blender::RetrieveData() { return BlenderData{Describe(stackP1), Describe(stackP2)}; }

void Blender::ApplyData(const SavedRecord& record) {
  const auto data = record.As<BlenderData>();
  Restore(stackP1, Known(data.statesP1));
  Restore(stackP2, Known(data.statesP2));
}

// Drops unknown looks before Restore sees them, so that a missing one cannot count as the
// replacement of another.
std::vector<Blender::Record> Blender::Known(const std::vector<BlenderStateFaderData>& faders) const {
  std::vector<Record> records;
  for (const BlenderStateFaderData& saved : faders) {
    if (const Ref<BlenderState> state = KnownState(saved.name)) records.emplace_back(state, saved);
  }
  return records;
}

void Blender::Restore(Stack& stack, const std::vector<Record>& records) {
  stack.clear();
  for (auto record = records.begin(); record != records.end(); ++record) {
    const Category category = record->first->category;
    // True when a later record has the same category: of Weather, None, Weather only the first
    // counts as replaced.
    const bool replaced =
        category != Category::None &&
        std::any_of(record + 1, records.end(), [&](const Record& above) { return above.first->category == category; });
    Reinstate(stack, record->first, record->second, replaced);
  }
}

// The looks of a record are put back as they stood, each above the last. Passed through the rule of `AddState` again,
// every look of a category would replace the one below it, so that one that still had long to hold would begin to
// fade at once.
Blender::Fader Blender::Reinstate(Stack& stack, Ref<BlenderState> state, const BlenderStateFaderData& saved,
                                  bool replaced) {
  const auto present =
      std::ranges::find_if(stack, [&](const Fader& fader) { return fader->state->name() == state->name(); });
  // A name that occurs twice keeps its first fader.
  if (present != stack.end()) return *present;
  // Starts and ends at the saved weight, so it stands still until one of the tweens below moves
  // it.
  const Fader fader = stack.emplace_back(std::make_shared<BlenderStateFader>(state, saved.weight, 0.f, saved.weight));
  // A look that a later one of its category replaced holds and then fades over its last seconds; any other, such as a
  // darkness that is cleared, moves straight to its target over the time that it has left.
  const float remaining = std::max(saved.durationRemaining, 0.f);
  // A weight of 1 going to 0 with 8 seconds left holds for 5 and fades over 3; with 2 left the
  // hold is over, and it goes straight down in 2.
  if (replaced && saved.targetWeight < saved.weight && remaining > ReplacedFadeSeconds) {
    fader->TweenTo(saved.targetWeight, ReplacedFadeSeconds, remaining - ReplacedFadeSeconds);
  } else {
    fader->TweenTo(saved.targetWeight, remaining);
  }
  if (saved.timeToLive > 0.f) fader->Remove(saved.timeToLive);
  return fader;
}

void Blender::Log(std::string line) {
  const Ref<Blender> blender = Current();
  if (!blender) return;
  blender->logStrings.push_back(std::move(line));
  // The twenty-first line pushes out the oldest.
  if (blender->logStrings.size() > MaxLogLines) blender->logStrings.pop_front();
}

// Needs a current World for the season values. The last look listed for a stack is the one on top.
std::string Blender::GetStatusText() const {
  std::string text = "Blender\n----Stack 1----";
  for (const Fader& fader : stackP1) text += Format("\n{0} - {1:0.00}", fader->state, fader->weight);
  text += "\n----Stack 2----";
  for (const Fader& fader : stackP2) text += Format("\n{0} - {1:0.00}", fader->state, fader->weight);
  text += "\n----LOG----";
  for (const std::string& line : logStrings) text += "\n" + line;
  for (const Season season : {Season::Spring, Season::Summer, Season::Autumn, Season::Winter}) {
    text += Format("\n{0}: {1}", season, World::Current()->GetSeasonValue(season));
  }
  return text;
}
