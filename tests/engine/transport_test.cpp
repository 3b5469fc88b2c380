/*
 * Connects a host and a client within one process, sends messages both ways and then parts them
 * from the host's side. A single thread polls both ends.
 */
#include "engine/transport/transport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Kind = Transport::Notice::Kind;

// Serves both ends until each has had the number of notices asked for.
struct Loopback {
  Transport host, client;
  std::vector<Transport::Notice> atHost, atClient;

  // Counts are totals since the start, as notices are never removed: Await(3, 2) after Await(1, 1)
  // waits for two more at the host and one at the client. Gives up after 3000 rounds, at least
  // three seconds.
  bool Await(size_t hostNotices, size_t clientNotices) {
    for (int attempt = 0; attempt < 3000; ++attempt) {
      while (auto notice = host.Poll()) atHost.push_back(*notice);
      while (auto notice = client.Poll()) atClient.push_back(*notice);
      if (atHost.size() >= hostNotices && atClient.size() >= clientNotices) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
};

TEST(Transport, TwoEndsTalkInOrderAndBothLearnOfTheParting) {
  Loopback link;
  // Port 0 lets the system pick a free port, which port() then tells.
  ASSERT_TRUE(link.host.StartHost(0, 2));
  EXPECT_FALSE(Transport().StartHost(link.host.port(), 2));
  ASSERT_TRUE(link.client.StartClient("127.0.0.1", link.host.port()));
  ASSERT_TRUE(link.Await(1, 1));
  const auto toClient = link.atHost[0].connection;
  const auto toHost = link.atClient[0].connection;

  // Far more than one ordinary network packet holds, yet it must arrive whole and before the empty
  // message sent after it.
  const Bytes large(30000, 7);
  link.client.Send(toHost, 4006, large);
  link.client.Send(toHost, 3050, {});
  link.host.Send(toClient, 1, AsBytes("hello"), Transport::Channel::Unreliable);
  ASSERT_TRUE(link.Await(3, 2));
  EXPECT_EQ(link.atHost[1].body, large);
  EXPECT_EQ(link.atHost[2].messageId, 3050);
  EXPECT_EQ(AsText(link.atClient[1].body), "hello");

  link.host.Disconnect(toClient);
  ASSERT_TRUE(link.Await(4, 3));
  EXPECT_EQ(link.atHost[3].kind, Kind::Disconnected);
  EXPECT_EQ(link.atClient[2].kind, Kind::Disconnected);
  EXPECT_FALSE(link.host.Send(toClient, 1, {}));
}

}  // namespace
