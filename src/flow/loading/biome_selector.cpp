/*
 * Gives a card its own copy of a material, shifts that copy's grey level and colour, and destroys
 * it with the card; Init must run before Tint.
 */
#include "flow/loading/biome_selector.h"

#include "engine/audio/audio_source.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/material.h"

REFLECT(BiomeSelector, Component) {
  FIELD(biomeImages);
  FIELD(biomeIndex);
  FIELD(rectXForm);
  FIELD(audioSource);
}

void BiomeSelector::Init() {
  _material = Material::Copy(rectXForm->GetComponentInChildren<Image>(true)->material);
  for (const Ref<Image>& image : biomeImages) image->material = _material;
}

void BiomeSelector::Tint(Color color, float greyscale, float step) {
  // Starts from the current value: steps of 0.5 from 0 towards 1 give 0.5, then 0.75.
  _material->SetFloat("_Greyscale", Mathf::Lerp(_material->GetFloat("_Greyscale"), greyscale, step));
  _material->SetColor("_Color", Color::Lerp(_material->GetColor("_Color"), color, step));
}

void BiomeSelector::OnDestroy() { Destroy(_material); }
