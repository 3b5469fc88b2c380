#include "engine/physics/contact_reporter.h"

#include "engine/engine.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

using Hook = Component::Hook;

uint8_t ContactReporter::AudienceOn(const SceneObject& object) {
  uint8_t audience = 0;
  for (const SceneObject::ContactListener& listener : object._contactListeners) {
    if (listener.Overrides(Hook::Trigger) || listener.Overrides(Hook::TriggerStay)) audience |= Triggers;
    if (listener.Overrides(Hook::Collision) || listener.Overrides(Hook::CollisionStay)) audience |= Collisions;
    if (listener.Overrides(Hook::TriggerStay)) audience |= TriggerStays;
    if (listener.Overrides(Hook::CollisionStay)) audience |= CollisionStays;
  }
  return audience;
}

void ContactReporter::AddOverlap(Collider& a, Collider& b) { Add(a, b, false, {}, {}); }

void ContactReporter::AddCollision(Collider& a, Collider& b, Vector2 point, Vector2 normal) {
  Add(a, b, true, point, normal);
}

void ContactReporter::Add(Collider& a, Collider& b, bool isSolid, Vector2 point, Vector2 normal) {
  if (a._serial > b._serial) return Add(b, a, isSolid, point, -normal);
  const uint64_t key = uint64_t{a._serial} << 33 | uint64_t{b._serial} << 1 | uint64_t{isSolid};
  _current.push_back({key, &a, &b, isSolid, point, normal});
}

void ContactReporter::Report() {
  std::ranges::sort(_current, {}, &Contact::key);
  auto before = _previous.cbegin();
  for (const Contact& contact : _current) {
    for (; before != _previous.cend() && before->key < contact.key; ++before) Tell(*before, Phase::Exit);
    const bool lasts = before != _previous.cend() && before->key == contact.key;
    if (lasts) ++before;
    Tell(contact, lasts ? Phase::Stay : Phase::Enter);
  }
  for (; before != _previous.cend(); ++before) Tell(*before, Phase::Exit);

  _previous.swap(_current);
  _current.clear();
}

/// An earlier handler may have despawned either party or switched its collider off.
bool ContactReporter::StillHolds(const Contact& contact) {
  return contact.older && contact.newer && contact.older->_serial != 0 && contact.newer->_serial != 0;
}

void ContactReporter::Tell(const Contact& contact, Phase phase) {
  const uint8_t audience = phase == Phase::Stay ? (contact.isSolid ? CollisionStays : TriggerStays)
                                                : (contact.isSolid ? Collisions : Triggers);
  for (const Ref<Collider>& own : {contact.older, contact.newer}) {
    if (!own || (own->_audience & audience) == 0) continue;
    const Ref<SceneObject> object = own->object();
    const Ref<SceneObject> bodyObject = own->_rigidbody ? own->_rigidbody->object() : object;
    Tell(contact, phase, own, object);
    if (bodyObject != object) Tell(contact, phase, own, bodyObject);
  }
}

void ContactReporter::Tell(const Contact& contact, Phase phase, Ref<Collider> own, Ref<SceneObject> listener) {
  const bool isOlder = own == contact.older;
  const Ref<Collider> other = isOlder ? contact.newer : contact.older;
  const Hook hook = phase == Phase::Stay ? (contact.isSolid ? Hook::CollisionStay : Hook::TriggerStay)
                                         : (contact.isSolid ? Hook::Collision : Hook::Trigger);

  // A hook may add or destroy components, so the list is read afresh each time.
  for (size_t i = 0; listener && i < listener->_contactListeners.size(); ++i) {
    if (!listener->_contactListeners[i].Overrides(hook)) continue;
    Component* component = listener->_contactListeners[i].component;
    if (!other || !listener->activeInHierarchy() || (phase != Phase::Exit && !StillHolds(contact))) return;

    Guarded(component, [&] {
      if (contact.isSolid) {
        const Collision collision{other, other->object(), own, contact.point,
                                  isOlder ? -contact.normal : contact.normal};
        if (phase == Phase::Enter) component->OnCollisionEnter(collision);
        if (phase == Phase::Stay) component->OnCollisionStay(collision);
        if (phase == Phase::Exit) component->OnCollisionExit(collision);
      } else {
        if (phase == Phase::Enter) component->OnTriggerEnter(other);
        if (phase == Phase::Stay) component->OnTriggerStay(other);
        if (phase == Phase::Exit) component->OnTriggerExit(other);
      }
    });
  }
}
