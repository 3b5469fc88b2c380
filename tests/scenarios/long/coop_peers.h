#pragma once

#include <functional>

#include "playtest/playtest.h"

/// A steady player for one peer of a session, in a home folder of its own below the test's.
Playtest::Options SteadyPeerIn(const std::string& folder, uint64_t seed, float days);

/// Plays a session of two peers on `port`: the host in a process of its own, forked first, and the client in this one,
/// which joins once the host has built its island. `onHostFrame` and `onClientFrame` run after every frame of each.
/// The host's process exits with 1 after a fault, else with what `hostVerdict` answers. `afterClient` looks at the
/// client's game before it goes. Answers the host's exit status, or -1 when it did not exit.
int PlayCoop(uint16_t port, Playtest::Options host, Playtest::Options client, void (*onHostFrame)(),
             void (*onClientFrame)(), const std::function<int()>& hostVerdict,
             const std::function<void()>& afterClient = {});
