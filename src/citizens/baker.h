#pragma once

#include "citizens/habits/enlistment.h"
#include "net/authority_req.h"

class AudioEmitter;
class Beggar;
class Droppable;
class PayableShop;

/// Turns bread into citizens: for each loaf that is bought in the shop beside it, it calls a vagrant to come and eat.
class Baker : public Component, public IAuthorityReq {
 public:
  bool hasBread() const { return !_breads.empty(); }
  void AddBeggar(Ref<Beggar> beggar);
  void RemoveBeggar(Ref<Beggar> beggar) { std::erase(_beggars, beggar); }

  /// The x of the loaf that is meant for the vagrant.
  float GetBreadPosition(Ref<Beggar> beggar) const;
  /// Uses up the vagrant's loaf, and sends away whoever else was waiting for it. False when it is no longer there.
  bool TryEatBread(Ref<Beggar> beggar);

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  int maxBeggars = 0;  ///< How many may be on their way at once.
  float callBeggarInterval = 20.f;
  Ref<AudioEmitter> ambientLoop;

 private:
  Task CallBeggars();
  void CallNearestBeggar();
  void HandleOnItemBought(Ref<Droppable> bread);
  static bool IsOnShelf(Ref<Droppable> bread);
  /// The vagrants are dealt over the loaves in the order they were called. None for one that was not called.
  std::optional<size_t> LoafOf(Ref<Beggar> beggar) const;

  Ref<PayableShop> _shop;
  std::vector<Ref<Beggar>> _beggars;
  std::vector<Ref<Droppable>> _breads;
  Ref<AudioEmitter> _ambientLoopEmitter;
  TaskHandle _callBeggarsRoutine;
  Enlistment _enlistment;
};
