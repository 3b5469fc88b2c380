#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/scene/managers.h"
#include "engine/input/input.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "presentation/blend/blender.h"
#include "presentation/blend/blender_state_fader.h"
#include "presentation/scenery/title.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/long/coop_session.h"

namespace {

constexpr uint16_t SkyPort = 37600;

// 0.6 days at most: each peer stops once its part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 7, 0.6f); }

int caughtUpFrames = 0;

// ---- The sky and the title of a client that joins late

/// What a player sees of the sky: the weather looks of the first camera's stack with their weights to a tenth, and
/// every colour and amount of its blend.
struct Sky {
  std::string looks;
  std::vector<float> colours;
};

Sky SkyNow() {
  Sky sky;
  for (const Blender::Fader& fader : Managers::Inst()->blender->stackP1) {
    if (fader->state->category != BlenderState::Category::Weather) continue;
    sky.looks += Format("{0} {1}; ", fader->state->name(), std::round(fader->weight * 10.f) / 10.f);
  }
  const BlenderState& blend = Blender::StateFor(0);
  for (int field = 1; field <= static_cast<int>(BlenderState::ColorField::AuroraBorealisBottomColor); ++field) {
    if (field == static_cast<int>(BlenderState::ColorField::CloudFlashColor)) continue;  // the storm's, not blended
    const Color c = blend.Get(static_cast<BlenderState::ColorField>(field));
    sky.colours.insert(sky.colours.end(), {c.r, c.g, c.b, c.a});
  }
  for (int field = 1; field <= static_cast<int>(BlenderState::FloatField::AuroraBorealisIntensity); ++field) {
    sky.colours.push_back(blend.Get(static_cast<BlenderState::FloatField>(field)));
  }
  return sky;
}

void Note(std::ostream& notes, const Sky& sky) {
  notes << sky.looks << "\n";
  for (const float channel : sky.colours) notes << channel << " ";
  notes << "\n";
}

Sky Read(std::istream& notes) {
  Sky sky;
  std::getline(notes, sky.looks);
  std::string line;
  std::getline(notes, line);
  std::istringstream channels(line);
  for (float channel = 0.f; channels >> channel;) sky.colours.push_back(channel);
  return sky;
}

/// The same looks, and colours within a frame or two of a change.
void ExpectTheSame(const Sky& client, const Sky& host, std::string_view when) {
  EXPECT_EQ(client.looks, host.looks) << when;
  ASSERT_EQ(client.colours.size(), host.colours.size()) << when;
  for (size_t channel = 0; channel < host.colours.size(); ++channel) {
    EXPECT_NEAR(client.colours[channel], host.colours[channel], 0.005f) << when << ", channel " << channel;
  }
}

std::string HostSkyNotes() { return TestFolder() + "/host_sky.txt"; }

// Before the client comes, the host's sky turns to a foggy dusk and holds still; the client is caught up with it.
bool hostSkySet = false, hostHasTitle = false;
std::ofstream hostSky;
void HostHoldsADusk() {
  if (!hostSkySet && CoopSession::Peer().game().isPlaying()) {
    hostSkySet = true;
    hostSky.open(HostSkyNotes());
    Director& clock = *Managers::Inst()->director;
    clock.AdvanceTimeTo(17.5f, true);
    clock.PauseTime();
    Blender& blender = *Managers::Inst()->blender;
    const Ref<BlenderState> fog = blender.GetBlenderWeatherState(BlenderState::Weather::Foggy, clock.CurrentSeason(),
                                                                 BlenderState::PartOfDay::Evening);
    if (!fog) return Application::Quit();
    blender.AddStateP1(fog);
    blender.AddStateP2(fog);
  }
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (!NetworkBigBoss::HasClientCaughtUp()) return;
  switch (++caughtUpFrames) {
    case 1: hostHasTitle = !Scenes::FindComponents<Title>().empty(); break;
    case 10: Note(hostSky, SkyNow()); break;
    case 120:
      Note(hostSky, SkyNow());
      hostSky.close();
      CoopSession::Show("late-client-host");
      break;
    default: break;
  }
}

// Both of the host's notes are written: four whole lines.
bool HostHasNoted() {
  std::ifstream notes(HostSkyNotes());
  return std::count(std::istreambuf_iterator<char>(notes), std::istreambuf_iterator<char>(), '\n') >= 4;
}

Sky clientSkyAtOnce, clientSkyLater;
bool clientHasTitle = true, clientLeft = false;
void ClientLooksUp() {
  if (!NetworkBigBoss::HasClientCaughtUp() || !Managers::InstExists()) return;
  switch (++caughtUpFrames) {
    case 10: clientSkyAtOnce = SkyNow(); break;
    case 120:
      clientSkyLater = SkyNow();
      clientHasTitle = !Scenes::FindComponents<Title>(true).empty();
      CoopSession::Show("late-client-sky");
      break;
    default:
      // The peers play at their own pace: on a busy machine the host may be frames behind, and it ends its run as
      // soon as the client has gone. A minute of play is more than enough for it to catch up.
      if (!clientLeft && caughtUpFrames > 120 && (HostHasNoted() || caughtUpFrames > 120 + 3600)) {
        clientLeft = true;
        CoopSession::Leave();
      }
      break;
  }
}

// A client that joins while the host's dusk is foggy sees that sky from its first frame of play, and no title: the
// title belongs to the start of the island.
TEST(CoopLateClient, SeesTheHostsSkyAtOnceAndNoTitle) {
  HostSkyNotes();  // one folder for both peers, made before they part
  CoopSession coop(SkyPort,
                   {.options = IdleIn("host"), .onFrame = &HostHoldsADusk, .verdict = [](const Report& report) {
                      return report.faults != 0 ? 1 : !hostHasTitle ? 2 : 0;
                    }});
  coop.Join(IdleIn("client"), &ClientLooksUp);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  ASSERT_GE(caughtUpFrames, 121) << "the client did not play long enough";
  EXPECT_NE(host, 1) << "the host logged a fault";
  EXPECT_NE(host, 2) << "the host's new island had no title";
  EXPECT_EQ(host, 0);
  std::ifstream notes(HostSkyNotes());
  const Sky hostAtOnce = Read(notes), hostLater = Read(notes);
  EXPECT_THAT(hostAtOnce.looks, testing::HasSubstr("Foggy")) << "the host's dusk was not foggy";
  ExpectTheSame(clientSkyAtOnce, hostAtOnce, "a sixth of a second into play, once the regions have set their weights");
  // The fog holds on both while the evening's own look rises over it; replayed by the rule for a new look, the client's
  // fog would have begun to fade at once.
  ExpectTheSame(clientSkyLater, hostLater, "two seconds later");
  EXPECT_FALSE(clientHasTitle) << "the client who joined later has a title";
  ROAD_ENDS(coop.road);
}

}  // namespace
