#pragma once

#include "common/scene/singleton_component.h"
#include "reflection/serializer/serializer.h"

/// A singleton that the object serializer may rebuild: the rebuilt object takes over the registration.
template <class T, class I = T>
class SerialisableSingletonComponent : public SingletonComponent<T, I>, public Serializer::ISelfComposer {
 public:
  void Decompose(Serializer::IMemberSink&) override {}
  void Recompose(const Serializer::IMemberSource&) override { this->BecomeInstance(); }

 private:
  friend T;
  SerialisableSingletonComponent() = default;
};
