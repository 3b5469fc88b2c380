/*
 * Keeps track of enabled renderers and of whether cameras see them. Enabling puts a renderer in
 * the list of all, and in the watched list if a component beside it has visibility hooks;
 * otherwise the first isVisible call adds it. Culling marks renderers through MarkSeen, and
 * ReportVisibility turns changed marks into hook calls once a frame.
 */
#include "engine/render/renderer.h"

#include "engine/render/material.h"

REFLECT(Renderer, Component) {
  FIELD(sharedMaterial).Named("material");
  FIELD(sortingOrder);
}

// A set of enabled renderers, each of which remembers its place in it.
class Renderer::List {
 public:
  explicit List(int Renderer::* place) : _place(place) {}

  void Add(Renderer& renderer) {
    if (renderer.*_place >= 0) return;
    renderer.*_place = int(items.size());
    items.push_back(&renderer);
  }

  // The last item fills the gap, so removal is quick but order is not kept: taking A from A, B, C
  // leaves C, B. The place is set to -1 after the move because the renderer may itself be the
  // last.
  void Remove(Renderer& renderer) {
    if (renderer.*_place < 0) return;
    Renderer* last = items.back();
    items[renderer.*_place] = last;
    last->*_place = renderer.*_place;
    renderer.*_place = -1;
    items.pop_back();
  }

  std::vector<Renderer*> items;

 private:
  int Renderer::* _place;
};

Renderer::List Renderer::_all(&Renderer::_placeInAll);
Renderer::List Renderer::_watched(&Renderer::_placeInWatched);

std::span<Renderer* const> Renderer::all() { return _all.items; }

std::span<Renderer* const> Renderer::watched() { return _watched.items; }

void Renderer::OnEnable() {
  _all.Add(*this);
  const auto listens = [](const Ref<Component>& component) { return component->Overrides(Hook::Visibility); };
  if (std::ranges::any_of(_host->components(), listens)) _watched.Add(*this);
}

void Renderer::OnDisable() {
  _all.Remove(*this);
  _watched.Remove(*this);
  // Tells the listeners at once, since reports no longer reach a renderer that has left the list.
  SetVisible(false);
}

void Renderer::OnDestroy() { Destroy(_ownMaterial); }

Ref<Material> Renderer::material() {
  // While its own material is in use, changes made to it are kept. If another was assigned since,
  // the own one is overwritten with a copy of that.
  if (_ownMaterial && sharedMaterial == _ownMaterial) return _ownMaterial;
  if (!_ownMaterial) _ownMaterial = Content::Create<Material>();
  _ownMaterial->CopyFrom(sharedMaterial ? *sharedMaterial : *Material::Default());
  return sharedMaterial = _ownMaterial;
}

bool Renderer::isVisible() {
  if (_placeInAll >= 0 && _placeInWatched < 0) {
    _watched.Add(*this);
    // Marks are cleared only for watched renderers, so an old one may linger here. The first
    // answer is false unless visibility was already followed; the next report brings it up to
    // date.
    _wasSeen = false;
  }
  return _isVisible;
}

void Renderer::ReportVisibility() {
  // The hooks may enable and destroy renderers, so they run after the walk.
  static std::vector<Ref<Renderer>> changed;
  changed.clear();
  for (Renderer* renderer : _watched.items) {
    if (std::exchange(renderer->_wasSeen, false) != renderer->_isVisible) changed.push_back(renderer);
  }
  for (const Ref<Renderer>& renderer : changed) {
    // An earlier hook may have destroyed or disabled this renderer, which leaves a null reference
    // or a place of -1.
    if (renderer && renderer->_placeInWatched >= 0) renderer->SetVisible(!renderer->_isVisible);
  }
}

void Renderer::ForgetSeen() {
  for (Renderer* renderer : _watched.items) renderer->_wasSeen = false;
}

void Renderer::SetVisible(bool visible) {
  if (std::exchange(_isVisible, visible) == visible) return;
  // Goes by index and reads the size afresh, because a hook may change the component list.
  for (size_t i = 0; i < _host->components().size(); ++i) {
    Component* listener = _host->components()[i].get();
    if (!listener || !listener->Overrides(Hook::Visibility)) continue;
    Guarded(listener, [&] { visible ? listener->OnBecameVisible() : listener->OnBecameInvisible(); });
  }
}

Rect Renderer::ToWorld(const Rect& local) const {
  const WorldTransform& world = _host->worldTransform();
  const Vector2 middle = local.center();
  const Vector2 centre = Vector2(world.position) + world.xAxis * middle.x + world.yAxis * middle.y;
  // The absolute axes give the upright box around a turned one: 2 by 1 turned a quarter gives a
  // reach of (0.5, 1), so 1 wide and 2 high.
  const Vector2 reach = (glm::abs(world.xAxis) * local.width + glm::abs(world.yAxis) * local.height) * 0.5f;
  return Rect::MinMax(centre - reach, centre + reach);
}
