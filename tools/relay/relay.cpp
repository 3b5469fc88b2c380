// A bad network on one machine: it passes UDP datagrams between one client and a host, late and not all of them.
//
//   relay --listen PORT --to PORT [--delay-ms 150] [--drop 0.05] [--seed 1]
//
// The client sends to 127.0.0.1:PORT as if the host were there. Each datagram, either way, is held for the delay and
// lost with the chance given. It runs until it is stopped.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  uint16_t listen = 0, to = 0;
  int delayMs = 150;
  double drop = 0.05;
  uint64_t seed = 1;
};

struct Datagram {
  Clock::time_point due;
  bool toHost = false;
  std::vector<char> bytes;
};

template <class Number>
bool Parse(std::string_view text, Number& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

std::optional<Options> Read(int argc, char** argv) {
  Options options;
  for (int index = 1; index + 1 < argc; index += 2) {
    const std::string_view option = argv[index], value = argv[index + 1];
    bool understood = false;
    if (option == "--listen") understood = Parse(value, options.listen);
    if (option == "--to") understood = Parse(value, options.to);
    if (option == "--delay-ms") understood = Parse(value, options.delayMs) && options.delayMs >= 0;
    if (option == "--drop") understood = Parse(value, options.drop) && options.drop >= 0 && options.drop < 1;
    if (option == "--seed") understood = Parse(value, options.seed);
    if (!understood) return std::nullopt;
  }
  if (argc % 2 == 0 || !options.listen || !options.to) return std::nullopt;
  return options;
}

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int Bound(uint16_t port) {
  const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in address = Loopback(port);
  if (socket < 0 || bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return -1;
  return socket;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Read(argc, argv);
  if (!options) {
    std::fputs("Usage: relay --listen PORT --to PORT [--delay-ms 150] [--drop 0.05] [--seed 1]\n", stderr);
    return 2;
  }
  // One socket faces the client, the other the host, which sees all the client's traffic come from it.
  const int clientSide = Bound(options->listen), hostSide = Bound(0);
  if (clientSide < 0 || hostSide < 0) {
    std::fprintf(stderr, "relay: cannot listen on port %u: %s\n", options->listen, std::strerror(errno));
    return 1;
  }
  const sockaddr_in host = Loopback(options->to);
  std::optional<sockaddr_in> client;
  std::mt19937_64 dice(options->seed);
  std::bernoulli_distribution isLost(options->drop);
  std::deque<Datagram> held;  // in the order they are due, since every one waits as long
  long passed = 0, lost = 0;

  std::vector<char> buffer(65536);
  for (;;) {
    const Clock::time_point now = Clock::now();
    while (!held.empty() && held.front().due <= now) {
      const Datagram& datagram = held.front();
      if (datagram.toHost) {
        sendto(hostSide, datagram.bytes.data(), datagram.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&host),
               sizeof host);
      } else if (client) {
        sendto(clientSide, datagram.bytes.data(), datagram.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&*client),
               sizeof *client);
      }
      held.pop_front();
    }

    const int waitMs =
        held.empty() ? 1000
                     : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(held.front().due - now).count());
    pollfd sockets[] = {{clientSide, POLLIN, 0}, {hostSide, POLLIN, 0}};
    if (poll(sockets, 2, std::max(waitMs, 0)) < 0 && errno != EINTR) return 1;
    for (const pollfd& socket : sockets) {
      if (!(socket.revents & POLLIN)) continue;
      sockaddr_in sender{};
      socklen_t length = sizeof sender;
      const ssize_t size =
          recvfrom(socket.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sender), &length);
      if (size < 0) continue;
      const bool toHost = socket.fd == clientSide;
      if (toHost) client = sender;  // the latest client is the one answered
      if (isLost(dice)) {
        ++lost;
      } else {
        ++passed;
        held.push_back({Clock::now() + std::chrono::milliseconds(options->delayMs), toHost,
                        std::vector<char>(buffer.begin(), buffer.begin() + size)});
      }
      if ((passed + lost) % 10000 == 0) std::fprintf(stderr, "relay: %ld passed, %ld lost\n", passed, lost);
    }
  }
}
