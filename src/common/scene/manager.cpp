/*
 * Answers the question of authority by asking NetworkBigBoss afresh each time.
 */
#include "common/scene/manager.h"

#include "net/network_big_boss.h"

REFLECT(Manager, Component) {}

bool Manager::HasAuth() { return NetworkBigBoss::HasWorldAuth(); }
