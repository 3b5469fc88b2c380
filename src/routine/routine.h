#pragma once

// Everything needed to write, create and use routines; see docs/routines.md. A header that only holds routines includes
// "routine/handles.h", and one that holds an observable value "routine/events/skein_value.h".

#include "routine/core/front_end.h"
#include "routine/support/declaration.h"
