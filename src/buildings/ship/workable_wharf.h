/*
 * Lets workers treat the wharf as a job, while the planks and the step count stay with the wharf
 * itself.
 */
#pragma once

#include "citizens/jobs/workable.h"
#include "net/rpcable.h"

class Wharf;

/// The wharf as a place of work.
class WorkableWharf : public Workable, public IRPCable {
 public:
  bool JobAvailable() const override;
  int GetMaxActors() const override { return 3; }
  int GetJobPriority() const override;
  float GetJobOffset(Ref<Worker> worker) const override;
  // True while the current plank needs more steps, false once it is in place.
  bool OnJobFinish(Ref<Worker> worker) override;

  void OnCreate() override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

 private:
  void RecvWorkDone();

  HostCall<> _workDoneCall{this, &WorkableWharf::RecvWorkDone};
  Ref<Wharf> _wharf;
};
