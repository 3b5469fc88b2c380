/*
 * Reads and clears the counter in a single exchange.
 */
#include "net/network_monitor.h"

#include <utility>

int NetworkMonitor::Tick() { return std::exchange(counterThisFrame, 0); }

void NetworkMonitor::SendMessage() {}
