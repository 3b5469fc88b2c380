#pragma once

#include "engine/core/object.h"

/// Data that lives outside the scenes, mostly loaded from a content file that names its class under `type`.
class Asset : public Object {
 public:
  const std::string& name() const override { return _name; }
  void setName(std::string name) { _name = std::move(name); }
  /// Empty for an asset that was made at run time or written inside another.
  const std::string& resourcePath() const { return _resourcePath; }

  /// The declared fields have been read or copied. It may throw to refuse them.
  virtual void OnLoaded() {}
  /// What "path#part" means. Asked for the empty part when a reference wants another class than this one.
  virtual Ref<Asset> FindPart(std::string_view) { return nullptr; }

  /// Use Content::Create.
  template <class T>
  static T* Make() {
    return new T();
  }

 private:
  friend class ContentStore;
  std::string _name;
  std::string _resourcePath;
};
