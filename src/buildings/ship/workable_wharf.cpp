/*
 * Turns each finished job into one step of Wharf::DoWork and sends a call whose handler takes the
 * same step, so the peer's count keeps up.
 */
#include "buildings/ship/workable_wharf.h"

#include "buildings/ship/wharf.h"
#include "citizens/jobs/job_priorities.h"
#include "citizens/worker.h"
#include "common/scene/managers.h"
#include "net/network_big_boss.h"

REFLECT(WorkableWharf, Workable) {}

void WorkableWharf::OnCreate() { _wharf = GetComponent<Wharf>(); }

bool WorkableWharf::JobAvailable() const { return _wharf && _wharf->WorkAvailable(); }

int WorkableWharf::GetJobPriority() const { return Managers::Inst()->jobPriorities->boatBuildPrio; }

float WorkableWharf::GetJobOffset(Ref<Worker> worker) const { return worker ? worker->workPositionOffset * 2.f : 0.f; }

bool WorkableWharf::OnJobFinish(Ref<Worker>) {
  // With workPerPart at 3, two jobs return true; the third puts the plank in place and returns
  // false.
  const bool partNeedsMore = _wharf->DoWork();
  _workDoneCall.Send();
  return partNeedsMore;
}

bool WorkableWharf::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-register already registered RPC component 'WorkableWharf'!");
}

void WorkableWharf::RecvWorkDone() { _wharf->DoWork(); }
