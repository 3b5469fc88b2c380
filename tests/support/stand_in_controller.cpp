/*
 * Registers the do-nothing unit controller with reflection, listing no fields.
 */
#include "support/stand_in_controller.h"

REFLECT(StandInController, Component) {}
