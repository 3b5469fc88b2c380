#pragma once

#include "engine/engine.h"

class AudioEmitter;
class Mover;
class Wait;

/// Where an actor that is pinned to a site is drawn.
enum class AdjustZ { None, Behind, Front };

/// What every place of work says about itself, whoever does the work.
class JobSite : public Component {
 public:
  /// The y of the ground's surface.
  static constexpr float kGroundHeight = 0.875f;

  virtual bool JobAvailable() const = 0;
  virtual int GetMaxActors() const { return 1; }
  /// The shortest a work step can be, in seconds.
  virtual float GetMinWorkTime() const { return 0.f; }
  /// Whether actors on or heading for this job may run from enemies.
  virtual bool GetCanFlee() const { return true; }
  /// How many units of walking the job is worth.
  virtual int GetJobPriority() const;

  /// Whether actors are pinned to the site while they work, and where.
  virtual bool IsFixedJobPosition() const { return false; }
  virtual AdjustZ GetAdjustZ() const { return AdjustZ::None; }
  virtual float GetWorkHeight() const { return kGroundHeight; }
  /// The place of a pinned actor that stands `offset` from the site, at depth `actorZ` unless the site decides that.
  Vector3 PinnedPosition(float offset, float actorZ) const;
  /// Sends an actor to its working spot. The wait ends when it is there.
  Wait LeadHere(Mover& actor, float offset, float speed) const;

  /// Played for a hammer blow here in place of the worker's own sound.
  Ref<AudioEmitter> jobSoundOverride;
  /// Up here a worker is out of the trolls' reach, and minds neither enemies nor tools.
  bool jobIsOffGround = false;
};

/// A job site for actors of type T. An actor starts each work step with StartJob and ends it with FinishJob, or with
/// CancelWork when it leaves early. A site offers itself to the realm while it has work, and withdraws when it has
/// none.
template <class T>
class Doable : public JobSite {
 public:
  using ActorType = T;

  /// Negative when more actors are at work than the site now takes.
  int ActorsNeeded() const { return JobAvailable() ? GetMaxActors() - static_cast<int>(_currentActors.size()) : 0; }

  void StartJob(Ref<T> actor) {
    _currentActors.insert(actor);
    OnJobStart(actor);
  }
  /// True when more work remains.
  bool FinishJob(Ref<T> actor) {
    _currentActors.erase(actor);
    return OnJobFinish(actor);
  }
  void CancelWork(Ref<T> actor) {
    _currentActors.erase(actor);
    OnJobCancel(actor);
  }

  /// Where the actor stands, along the site's own x axis.
  virtual float GetJobOffset(Ref<T>) const { return 0.f; }
  /// Applies one step's worth of work, and tells whether more remains.
  virtual bool OnJobFinish(Ref<T> actor) = 0;
  virtual void OnJobStart(Ref<T>) {}
  virtual void OnJobCancel(Ref<T>) {}

 protected:
  /// Those in the middle of a step. Actors still on their way are not counted.
  OrderedSet<Ref<T>> _currentActors;
};
