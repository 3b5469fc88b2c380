#pragma once

#include "common/color/serializable_color.h"
#include "net/authority_req.h"
#include "net/rpcable.h"
#include "saves/persistent.h"

class AudioEmitter;
class Dog;
class PoolSpawner;
class Rigidbody;
class SpriteRendererFX;

struct DogSpawnData {
  SerializableColor dogColor;
  int dogIndex = 0;
};

/// A dog that lies yelping under a fallen tree, until a monarch's coin knocks the tree loose.
class DogSpawn : public Component, public Persistent::IBehaviour, public IAuthorityReq, public IRPCable {
 public:
  /// `player` is the monarch that the dog takes to, 1 or 2; 0 leaves that as the campaign has it.
  void FreeDog(int player);
  bool isDogFreed() const;

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnTriggerEnter(Ref<Collider> other) override;

  Ref<Dog> dogPrefab;
  Ref<SpriteRendererFX> trappedDog;
  Ref<Rigidbody> tree;
  Ref<PoolSpawner> dustSpawner;
  Ref<AudioEmitter> dogFreedSound;
  Ref<AudioEmitter> yelpSound;
  float yelpSoundInterval = 0.f;  ///< On average, in seconds.

  int dogIndex = 0;  ///< The campaign's dog slot that it fills.

 private:
  Task Yelp();
  void SetDogColor(Color color);
  void OpenTrap();
  void RecvDogFree() { FreeDog(0); }

  Color _dogColor;
  bool _clientDogFreed = false;

  HostCall<> _freeDog{this, &DogSpawn::RecvDogFree};
};
