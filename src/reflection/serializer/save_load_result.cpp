/*
 * Lists the names of the SaveLoadResult flags for use at run time.
 */
#include "reflection/serializer/save_load_result.h"

ENUM_NAMES(SaveLoadResult, None, Pending, Init, Metadata, Save, Load, Delete, Success, Failure, Busy, Subsystem,
           MissingData, CorruptedData, InsufficientSpace, Cancelled, InvalidVersion);
