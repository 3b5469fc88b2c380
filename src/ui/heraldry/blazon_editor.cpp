/*
 * Hands each button's press to the menu as a BlazonEditorPress value and paints three swatches in
 * the colours it is given. No coat of arms is changed here, so the swatches keep their old colours
 * until SetColours is called.
 */
#include "ui/heraldry/blazon_editor.h"

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "ui/menu/menu.h"

REFLECT(BlazonEditor, Component) {
  using enum Menu::BlazonEditorPress;
  FIELD(emblemColour);
  FIELD(primaryColour);
  FIELD(secondaryColour);
  FIELD(backButton);
  // Every press goes through `menu`, which is not among the fields listed above, so it must be set
  // before a button is pressed.
  METHOD_AS("OnButtonNextEmblem", self.menu->SetBlazonEditorPress(NextEmblem));
  METHOD_AS("OnButtonPreviousEmblem", self.menu->SetBlazonEditorPress(PreviousEmblem));
  METHOD_AS("OnButtonNextBackground", self.menu->SetBlazonEditorPress(NextBackground));
  METHOD_AS("OnButtonPreviousBackground", self.menu->SetBlazonEditorPress(PreviousBackground));
  METHOD_AS("OnButtonRandomisePrimaryColour", self.menu->SetBlazonEditorPress(RandomisePrimaryColour));
  METHOD_AS("OnButtonRandomiseSecondaryColour", self.menu->SetBlazonEditorPress(RandomiseSecondaryColour));
  METHOD_AS("OnButtonRandomiseEmblemColour", self.menu->SetBlazonEditorPress(RandomiseEmblemColour));
  METHOD_AS("OnButtonRandomiseEverything", self.menu->SetBlazonEditorPress(RandomiseAll));
}

// All three parameters have one type, so a swapped order still compiles: the emblem's colour comes
// first.
void BlazonEditor::SetColours(Color emblem, Color primary, Color secondary) {
  emblemColour->color = emblem;
  primaryColour->color = primary;
  secondaryColour->color = secondary;
}
