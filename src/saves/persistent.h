#pragma once

#include "engine/engine.h"
#include "saves/persistent_link.h"
#include "saves/saved_record.h"

/// How the rebuild of an island gets an object back.
enum class PersistMode {
  CreateObject = 0,     ///< From its template.
  RestoreExisting = 1,  ///< It belongs to the scene, and is found by path and name.
};

/// The group in which an object decays while its island is not visited.
enum class DecayHint {
  None = 0,
  Wall = 1,
  Hunter = 2,
  Citizen = 4,
  Squire = 8,
  Catapult = 16,
  Pikeman = 32,
  Castle = 64,
  DeleteOnDecay = 128,
  Lighthouse = 256,
};

/// Puts its object into the island's save, with one record from each of the object's IBehaviour components.
class Persistent : public Component {
 public:
  /// A component with state that the save must keep:
  ///
  ///   SavedRecord Sentry::RetrieveData() { return SentryData{_mood, _post}; }
  ///   void Sentry::ApplyData(const SavedRecord& record) { const auto data = record.As<SentryData>(); ... }
  class IBehaviour {
   public:
    virtual SavedRecord RetrieveData() = 0;
    /// Called once every saved object exists again, in ascending `linkOrder`, and before the level counts as loaded.
    virtual void ApplyData(const SavedRecord& record) = 0;

   protected:
    virtual ~IBehaviour() = default;
  };

  /// A saved component that ages while its island is not visited.
  class IDecayable {
   public:
    /// Right after ApplyData. `amount` is the share of its resistance that the object has lost.
    virtual void ApplyDecay(double amount) = 0;

   protected:
    virtual ~IDecayable() = default;
  };

  /// Whether the object will be in the next save.
  bool ShouldPersist() const;

  /// Includes or excludes this instance, until it is next enabled.
  void SetPersistence(bool persist);
  void OverridePersistState(bool persist) { SetPersistence(persist); }
  void DoPersistInstance() { SetPersistence(true); }
  void DontPersistInstance() { SetPersistence(false); }

  /// The resource path of the template that brings the object back.
  const std::string& templatePath() const { return path.empty() ? object()->resourcePath() : path; }

  /// Works out where in the hierarchy the object is now, for the save. Nothing while an island is rebuilt or generated,
  /// whose objects get their places from the save or at their first frame.
  void RecalcCache();
  /// The names of the ancestors between `root` and `object`, each followed by a slash.
  static std::string GetPath(Ref<SceneObject> object, Ref<SceneObject> root);

  void OnEnable() override { SetPersistence(true); }
  void OnStart() override { RecalcCache(); }
  void OnParentChanged() override { RecalcCache(); }
  void OnDisable() override;
  void OnDestroy() override { SetPersistence(false); }

  bool persistObject = true;
  bool persistInactive = false;  ///< It is saved also while it is inactive.
  std::string path;              ///< Only for an object that comes back from another template than its own.
  PersistMode mode = PersistMode::CreateObject;
  int linkOrder = 0;

  DecayHint decayHint = DecayHint::None;
  int decayResistanceDays = -1;    ///< The days of decay that destroy it.
  Ref<Persistent> decayedVersion;  ///< The template that then takes its place.

  bool useManualMinorCreateOrder = false;
  int manualMinorCreateOrder = 0;  ///< Stands in for the sibling index.

  std::string cachedHierarchyPath;  ///< From the persistent parent down to the object's parent.
  Ref<Persistent> cachedPersistentParent;
  int cachedCreateOrder = 0;  ///< Parents come before their children.

 private:
  bool _persistInstance = true;
};

/// Lets a component on a child object be saved with this persistent object.
class PersistentRouter : public Component, public Persistent::IBehaviour {
 public:
  Ref<Persistent::IBehaviour> childPersistent() const;

  SavedRecord RetrieveData() override { return childPersistent()->RetrieveData(); }
  void ApplyData(const SavedRecord& record) override { childPersistent()->ApplyData(record); }
  void OnStart() override;

  Ref<Component> referencedChildComp;
};
