#include "net/crpc_stamp.h"

#include "common/scene/tags.h"
#include "net/crpc_header.h"
#include "net/net_log.h"
#include "net/network_postbox.h"

REFLECT(CRPCSaveData) {
  FIELD(NetID);
  FIELD(SemiStatic);
}

REFLECT(CRPCStamp, Component) { FIELD(semiStatic); }

void CRPCStamp::Setup(const CRPCHeaderRef& headerRef, bool fakeDyn) {
  parentHeaderRef = headerRef;
  Setup(headerRef ? headerRef->netID : -1, fakeDyn);
}

void CRPCStamp::Setup(int idOverride, bool fakeDyn) {
  NetIDCacheHack = idOverride;
  if (fakeDyn) semiStatic = false;
}

void CRPCStamp::ReregisterNow() {
  if (NetIDCacheHack != -1) Register(CRPCType::SemiStatic);
}

void CRPCStamp::Register(CRPCType type) {
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(object(), NetIDCacheHack, type);
  if (!header) return;
  parentHeaderRef = header;
  header->referencedGO = object();
}

SavedRecord CRPCStamp::RetrieveData() {
  const int id = parentHeaderRef && parentHeaderRef->netID != 0 ? parentHeaderRef->netID : NetIDCacheHack;
  return id == -1 || id == 0 ? CRPCSaveData{} : CRPCSaveData{id, semiStatic};
}

void CRPCStamp::ApplyData(const SavedRecord& record) {
  const auto data = record.As<CRPCSaveData>();
  semiStatic = data.SemiStatic;
  NetIDCacheHack = data.NetID;
  // A pooled unit has been given its id by its pool as the island was loaded: a fresh one, or the one that the
  // instance kept while idle, which needn't be the id that was saved with this record. The pool's id stands.
  if (const CRPCHeaderRef header = semiStatic ? nullptr : NetworkPostbox::GetHeaderFromDynamicObject(object(), true)) {
    if (data.NetID != 0 && data.NetID != header->netID) {
      NetLog::Info("'{0}' was saved under id {1} and is loaded under its pool's id {2}", name(), data.NetID,
                   header->netID);
    }
    NetIDCacheHack = -1;
    parentHeaderRef = header;
    return;
  }
  if (data.NetID == 0) return Log::Error("Invalid NetID from CRPCStamp on '{0}'!", name());
  NetLog::Info("Applied CRPC data from stamp (Obj '{0}', {2}/{1}", name(), data.NetID,
               semiStatic ? "Semi-Static" : "Dynamic");

  // The wreck and the wharf share one id, and settle between themselves which of them registers.
  const bool isWreck = CompareTag(Tags::Wreck);
  const TypeInfo* wharf = TypeInfo::Find("Wharf");
  const bool isWharf = wharf && object()->GetComponent(*wharf);
  if (isWreck || isWharf) {
    NetLog::Info(
        "Did not register '{0}' with the network layer on load, due to the wreck/wharf conundruum (Wreck: {1}, Wharf: "
        "{2})",
        name(), isWreck, isWharf);
    return;
  }
  Register(semiStatic ? CRPCType::SemiStatic : CRPCType::Dynamic);
}
