/*
 * Converts IPv4 addresses, gives out the session ticket as text and holds the routines that take
 * the program through a join or a lost connection. The routines mostly wait: they poll the state
 * of ProgramDirector and NetworkBigBoss and act once it is reached. HandleConnectionFailure
 * instead waits for a dialog and then for the disconnect.
 */
#include "platform/steam_platform_manager.h"

#include <charconv>

#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "routine/routine.h"
#include "services/text/language.h"
#include "ui/menu/credits.h"
#include "ui/menu/menu.h"

REFLECT(SteamPlatformManager, Component) { FIELD(appId); }
REFLECT(SteamManager, Component) {}

ROUTINE(SteamPlatformManager::AwaitConnectionProcess);
ROUTINE(SteamPlatformManager::AwaitPD);
ROUTINE(SteamPlatformManager::HandleConnectionFailure);
ROUTINE(SteamPlatformManager::HandleInviteJoin);

namespace {

constexpr float DisconnectSeconds = 3.f;
constexpr size_t TicketBufferSize = 1024;

/// The store's answer to a ticket request: how many bytes of the buffer it filled. No store is connected here.
uint32_t RequestSessionTicket(std::span<uint8_t> /*buffer*/) { return 0; }

}  // namespace

uint32_t SteamPlatformManager::IPConvert(const std::string& ip) {
  uint32_t address = 0;
  const char* at = ip.data();
  const char* const end = ip.data() + ip.size();
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at == end || *at != '.') throw std::invalid_argument(Format("'{0}' is no IPv4 address", ip));
      ++at;
    }
    // Reading into an unsigned makes from_chars refuse a minus sign. A part may be any number of
    // digits, such as "007", as long as its value is at most 255.
    unsigned value = 256;
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc() || value > 255) throw std::invalid_argument(Format("'{0}' is no IPv4 address", ip));
    address = address << 8 | value;
    at = next;
  }
  // Four parts have been read, so anything left over, be it a fifth part or a space, makes the
  // text invalid.
  if (at != end) throw std::invalid_argument(Format("'{0}' is no IPv4 address", ip));
  return address;
}

std::string SteamPlatformManager::IPConvert(uint32_t ip) {
  return Format("{0}.{1}.{2}.{3}", ip >> 24 & 0xff, ip >> 16 & 0xff, ip >> 8 & 0xff, ip & 0xff);
}

std::string SteamPlatformManager::GetSteamAuthTicket() {
  std::vector<uint8_t> ticket(TicketBufferSize);
  // Cuts the buffer down to the bytes that were filled; otherwise the unused zeros would end up in
  // the text. With 0 bytes the loop does not run and the text is empty.
  ticket.resize(RequestSessionTicket(ticket));
  std::string text;
  // Two digits for each byte, so 10 becomes "0a" and the bytes can be told apart again.
  for (const uint8_t byte : ticket) text += Format("{0:x2}", byte);
  return text;
}

Routine::Steps SteamPlatformManager::AwaitConnectionProcess() {
  while (ProgramDirector::state() != ProgramDirector::State::JoiningGame) co_yield Wait::ForUpdate;
  co_yield Wait::Until().True([] {
    // Looked up afresh at each test, as the instance may appear only while this waits.
    const Ref<NetworkBigBoss> boss = NetworkBigBoss::Instance();
    return boss && boss->awaitingConnectionTrigger();
  });
  FinishLobbyProcessing();
}

Routine::Steps SteamPlatformManager::AwaitPD() {
  Log::Error("Awaiting PD state...");
  while (!ProgramDirector::AwaitingChainSignal) co_yield Wait::ForUpdate;
  Log::Error("Alerting PD of chain connection...");
  // Sent only after AwaitingChainSignal has been seen, so the director is already waiting for it.
  ProgramDirector::Signal(ProgramDirector::RunSignal::ClientChainConnecting);
  FinishLobbyProcessing();
}

Routine::Steps SteamPlatformManager::HandleConnectionFailure() {
  Log::Error("RECEIVED P2P FAILURE MESSAGE");
  const char* key = NetworkBigBoss::HasWorldAuth() ? "modalConnectionFailed" : "modalDisconnectConfirm";
  // The routine stays here until the dialog's call is done, and only then disconnects. Without a
  // menu it goes straight on to the disconnect.
  if (const Ref<Menu> menu = Menu::Inst()) co_yield menu->showGenericDialog->Call(Language::Get(key));
  if (const Ref<NetworkBigBoss> boss = NetworkBigBoss::Instance()) co_yield boss->CallDisconnect(DisconnectSeconds);
  Log::Error("Finished handling a P2P connection loss");
}

Routine::Steps SteamPlatformManager::HandleInviteJoin() {
  if (const Ref<ICredits> credits = Credits::Inst(); credits && credits->playing()) credits->Abort();
  // Nothing is awaited, but the co_return is what makes this function a coroutine that can return
  // Steps.
  co_return;
}
