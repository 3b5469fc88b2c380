/*
 * Keeps the index of one stolen plank, so that a loaded save or a network catch-up can give the
 * carried dummy that plank's looks again. Both routes end in SetupPart, which asks the wharf to
 * copy them.
 */
#include "buildings/ship/stolen_boat_part.h"

#include "buildings/ship/wharf.h"
#include "common/scene/managers.h"
#include "realm/dominion.h"
#include "units/droppables/droppable.h"

REFLECT(StolenBoatPart, Component) { FIELD(PartIndex); }

REFLECT(StolenBoatPartData) { FIELD(partIndex); }

// A dummy loaded on an island whose wharf is gone keeps its index, and its template's looks.
void StolenBoatPart::SetupPart(int partIndex) {
  PartIndex = partIndex;
  if (!Managers::InstExists() || !Managers::Inst()->dominion) return;
  if (const Ref<Wharf> wharf = Managers::Inst()->dominion->wharf)
    wharf->SetupDummyPart(GetComponent<Droppable>(), partIndex);
}

SavedRecord StolenBoatPart::RetrieveData() { return StolenBoatPartData{PartIndex}; }

void StolenBoatPart::ApplyData(const SavedRecord& record) { SetupPart(record.As<StolenBoatPartData>().partIndex); }

// DeserializeFromData must read exactly this one int, or later reads from the buffer would shift.
void StolenBoatPart::GetSerializationData() { ByteBuffer::Write(PartIndex); }

void StolenBoatPart::DeserializeFromData() { SetupPart(ByteBuffer::ReadInt()); }
