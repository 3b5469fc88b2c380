/*
 * Switches a wall segment between child pieces, one for each of three ages, and passes edge and
 * middle changes on to the piece's BackgroundWall. AcquireSiblingComponents has to fill the list
 * of pieces before the other methods can find anything in it. Activating a piece makes its Popup
 * rise, while TriggerPopdown lets the standing one sink.
 */
#include "presentation/scenery/popup_segment.h"

#include "presentation/scenery/background_wall.h"
#include "presentation/scenery/popup.h"

REFLECT(PopupSegment, Component) {}

void PopupSegment::AcquireSiblingComponents() {
  _pieces.clear();
  for (const auto& [age, childName] :
       {std::pair(TechnologyAge::Wood, "bg_wall_wood_0"), std::pair(TechnologyAge::Stone, "bg_wall_stone_0"),
        std::pair(TechnologyAge::Iron, "bg_wall_brick_0")}) {
    const Ref<SceneObject> child = FindChild(childName);
    _pieces.push_back({age, child->GetComponent<Popup>(), child->GetComponent<BackgroundWall>()});
    _pieces.back().wall->AcquireSiblingComponents();
  }
}

const PopupSegment::Piece* PopupSegment::PieceOf(TechnologyAge age) const {
  const auto found = std::ranges::find(_pieces, age, &Piece::age);
  return found == _pieces.end() ? nullptr : &*found;
}

void PopupSegment::SetAge(TechnologyAge age) {
  currentTechAge = age;
  const Piece* shown = PieceOf(age);
  // Done before the activation below, and skipped for a piece that already stands as a middle one.
  // An age without a piece hides all three.
  if (shown && (!shown->wall->activeSelf() || shown->wall->IsEdge())) shown->wall->SetMiddlePiece();
  for (const Piece& piece : _pieces) piece.popup->object()->SetActive(piece.age == age);
}

void PopupSegment::SetEdge() {
  setLocalScaleX(localPosition().x > 0.f ? 1.f : -1.f);
  if (const Piece* shown = PieceOf(currentTechAge)) shown->wall->SetEdgePiece();
}

bool PopupSegment::IsActive() const {
  return std::ranges::any_of(_pieces, [](const Piece& piece) { return piece.popup->activeSelf(); });
}

bool PopupSegment::IsEdge() const {
  if (!IsActive()) return false;
  const Piece* shown = PieceOf(currentTechAge);
  // For an age without a piece the wood wall answers.
  return (shown ? *shown : _pieces.front()).wall->IsEdge();
}

void PopupSegment::TriggerPopdown() {
  // Goes by what is active, not by currentTechAge. The piece still counts as active until it has
  // sunk.
  const auto standing = std::ranges::find_if(_pieces, [](const Piece& piece) { return piece.popup->activeSelf(); });
  if (standing != _pieces.end()) standing->popup->Deactivate();
}
