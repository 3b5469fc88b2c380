/*
 * Builds the mesh of an aurora band and colours its material each update from blended values. The
 * two colours are multiplied by the blended intensity, so an intensity of zero turns them to zero.
 * GenerateMesh and SetRenderParams are for whoever creates the band.
 */
#include "presentation/sky/aurora_borealis.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

REFLECT(AuroraBorealis, Component) {
  FIELD(blenderIntensity);
  FIELD(blenderTopColor);
  FIELD(blenderBottomColor);
}

namespace {

const PropertyId Seed("seed"), TopColor("topColor"), BottomColor("bottomColor");

}  // namespace

void AuroraBorealis::OnCreate() { material = GetComponent<MeshRenderer>()->material(); }

void AuroraBorealis::OnUpdate() {
  const float intensity = blenderIntensity.GetValue(0);
  material->SetColor(TopColor, blenderTopColor.GetValue(0) * intensity);
  material->SetColor(BottomColor, blenderBottomColor.GetValue(0) * intensity);
}

void AuroraBorealis::SetRenderParams(float seed, Color topColor, Color bottomColor) {
  // A band made in a sky that is not shown now has not been set up yet.
  if (!material) material = GetComponent<MeshRenderer>()->material();
  material->SetFloat(Seed, seed);
  // These two last until the next OnUpdate, which writes the blended colours over them, while the
  // seed stays.
  material->SetColor(TopColor, topColor);
  material->SetColor(BottomColor, bottomColor);
}

void AuroraBorealis::GenerateMesh(int numSectors, Vector2 size, float endHeightRatio, float endVerticalOffset) {
  GetComponent<MeshRenderer>()->mesh = GenerateBandMesh(numSectors, size, endHeightRatio, endVerticalOffset);
}

// Each column adds a top vertex at index 2 * column and a bottom one right after it. numSectors
// must be at least 1, since the spacing divides by it.
Mesh AuroraBorealis::GenerateBandMesh(int numSectors, Vector2 size, float endHeightRatio, float endVerticalOffset) {
  Mesh band;
  for (int column = 0; column <= numSectors; ++column) {
    const float along = float(column) / float(numSectors + 1);
    const Vector2 bottom(size.x / float(numSectors) * float(column), -along * endVerticalOffset);
    const float height = size.y * (1.f - (1.f - endHeightRatio) * along);
    band.vertices.insert(band.vertices.end(), {bottom + Vector2(0.f, height), bottom});
    band.uv.insert(band.uv.end(), {{along, 1.f}, {along, 0.f}});
    const int top = 2 * column;
    // Joins this column to the one before. Column 1 gives the triangles 0, 2, 1 and 1, 2, 3, so
    // one sector has 4 vertices and 6 indices.
    if (column > 0) band.triangles.insert(band.triangles.end(), {top - 2, top, top - 1, top - 1, top, top + 1});
  }
  return band;
}
