// The mesh, rotation and small-matrix helpers of the maths library.
#include <gmock/gmock.h>

#include "common/maths/complex_angle.h"
#include "common/maths/matrix2x2.h"
#include "common/maths/matrix4x4_x.h"
#include "common/maths/mesh_x.h"
#include "common/maths/quaternion_x.h"

namespace {

using MeshX::MeshAttribute;

// Only positions and indices are filled in; normals, colours and uvs stay empty, so a test adds
// just the attributes it is about.
ToolMesh Mesh(std::vector<Vector3> vertices, std::vector<int> indices) {
  ToolMesh mesh;
  mesh.vertices = std::move(vertices);
  mesh.indices = std::move(indices);
  return mesh;
}

// Two triangles over the unit square, each with corners of its own.
ToolMesh SplitQuad() {
  // The corner (0,0,0) stands at 0 and 3, and (1,1,0) at 2 and 4; those are the two pairs a merge
  // can join.
  return Mesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3, 4, 5});
}

// Six corners become four, kept in the order of their first appearance. Index 3 is sent to 0, 4 to
// 2 and 5 to 3, so the second triangle reads 0, 2, 3.
TEST(MeshHelpers, MergingJoinsTheCornersThatTwoTrianglesShare) {
  const ToolMesh quad = MeshX::SimplifyMesh(SplitQuad(), "Quad", MeshAttribute::None);
  EXPECT_EQ(quad.name, "Quad");
  EXPECT_EQ(quad.vertices, (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  EXPECT_EQ(quad.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(quad.bounds.min(), Vector3(0, 0, 0));
  EXPECT_EQ(quad.bounds.max(), Vector3(1, 1, 0));
}

// Two vertices, which merge only when every attribute that takes part agrees within its tolerance.
TEST(MeshHelpers, TwoVerticesMergeOnlyWithinTheTolerancesOfWhatTakesPart) {
  struct Case {
    const char* name;
    float apart;
    std::vector<Vector3> normals;
    MeshAttribute asked;
    // The number of vertices expected after the merge: 1 if the pair joined, 2 if it did not.
    size_t kept;
  };
  const std::vector<Vector3> square = {{1, 0, 0}, {0, 1, 0}};
  // The first two cases bracket the position tolerance, which lies between 0.004 and 0.006. In the
  // last case one normal for two vertices is no whole attribute, so it is left out of the
  // comparison even though it was asked for.
  for (const Case& c : {Case{"0.004 apart", 0.004f, {}, MeshAttribute::None, 1},
                        Case{"0.006 apart", 0.006f, {}, MeshAttribute::None, 2},
                        Case{"normals at a right angle, asked for", 0.f, square, MeshAttribute::Normals, 2},
                        Case{"normals at a right angle, not asked for", 0.f, square, MeshAttribute::None, 1},
                        Case{"normals for one vertex only", 0.f, {{1, 0, 0}}, MeshAttribute::Normals, 1}}) {
    // The triangle has no area, but its indices refer to both vertices.
    ToolMesh pair = Mesh({{0, 0, 0}, {c.apart, 0, 0}}, {0, 1, 1});
    pair.normals = c.normals;
    const ToolMesh merged = MeshX::SimplifyMesh(pair, "Pair", c.asked);
    const bool carried = c.asked == MeshAttribute::Normals && c.normals.size() == 2;
    EXPECT_EQ(merged.vertices.size(), c.kept) << c.name;
    EXPECT_EQ(merged.normals.size(), carried ? c.kept : 0u) << c.name << ": only a whole attribute that was asked for";
  }
}

// The destination starts with a stale uv channel and stale colours, and the source has colours
// that are not asked for. Empty lists afterwards therefore show both that old data is dropped and
// that unrequested data is not copied.
TEST(MeshHelpers, ADestinationIsClearedAndGivenOnlyTheAttributesAskedFor) {
  ToolMesh source = Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
  source.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  source.colors = {Color::white, Color::white, Color::white};
  ToolMesh destination = Mesh({{5, 5, 5}}, {0, 0, 0});
  destination.uv[2] = {Vector4(1.f)};
  destination.colors = {Color::white};

  // Bound by reference, since the next check compares addresses: the result is the destination
  // itself and no copy.
  const ToolMesh& written = MeshX::SimplifyMesh(source, "Kept", MeshAttribute::Normals, destination);
  EXPECT_EQ(&written, &destination);
  EXPECT_EQ(destination.name, "Kept");
  EXPECT_EQ(destination.vertices, source.vertices);
  EXPECT_EQ(destination.indices, source.indices);
  EXPECT_EQ(destination.normals, source.normals);
  EXPECT_TRUE(destination.colors.empty());
  EXPECT_TRUE(destination.uv[2].empty());
}

// The corners run anticlockwise seen from +z, so both triangles face +z: (1,0,0) x (1,1,0) =
// (0,0,1).
TEST(MeshHelpers, SmoothNormalsOfAFlatQuadAllPointOneWayAndNeedEveryVertexInATriangle) {
  ToolMesh quad = Mesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
  const std::vector<Vector3> normals = MeshX::SmoothNormals(quad);
  ASSERT_EQ(normals.size(), 4u);
  for (const Vector3& normal : normals) {
    EXPECT_NEAR(normal.x, 0.f, 1e-6f);
    EXPECT_NEAR(normal.y, 0.f, 1e-6f);
    EXPECT_NEAR(normal.z, 1.f, 1e-6f);
  }
  // No index refers to this fifth vertex, and that alone makes the call throw.
  quad.vertices.push_back({2, 2, 0});
  EXPECT_THROW(MeshX::SmoothNormals(quad), std::out_of_range);
}

// Under the identity the corners stay at -1 and 1. Four walls of two triangles each need 4 * 2 * 3
// = 24 indices; the two ends at z = -1 and z = 1 are left open.
TEST(MeshHelpers, TheIdentityFrustumIsTheCubesFourSideWalls) {
  ToolMesh mesh;
  MeshX::FrustumToMesh(glm::mat4(1.f), mesh);
  EXPECT_EQ(mesh.vertices,
            (std::vector<Vector3>{
                {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}}));
  EXPECT_EQ(mesh.indices.size(), 24u);
  EXPECT_EQ(mesh.normals.size(), 8u);
}

TEST(MeshHelpers, AttributesAndEdges) {
  // Every flag asked about must be present, not just one of them, so asking about None is true for
  // any set.
  EXPECT_TRUE(MeshX::HasAttribs(MeshAttribute::Normals | MeshAttribute::Colors, MeshAttribute::Normals));
  EXPECT_FALSE(MeshX::HasAttribs(MeshAttribute::Normals, MeshAttribute::Normals | MeshAttribute::Colors));
  EXPECT_TRUE(MeshX::HasAttribs(MeshAttribute::Tangents, MeshAttribute::None));

  const std::vector<int> one = {0, 1, 2};
  for (const auto& [i0, i1] : {std::pair{0, 1}, {1, 2}, {2, 0}})
    EXPECT_FALSE(MeshX::CheckIfEdgeIsDuplicated(i0, i1, one, 0)) << "a triangle's own edge " << i0 << i1;
  // Edges are compared by index, not by position: 2-0 and 3-4 join the same two points here, yet
  // do not count as duplicates.
  EXPECT_FALSE(MeshX::CheckIfEdgeIsDuplicated(2, 0, SplitQuad().indices, 0))
      << "the other triangle has corners of its own";
  EXPECT_TRUE(MeshX::CheckIfEdgeIsDuplicated(0, 2, {0, 1, 2, 2, 0, 3}, 0)) << "the other triangle has it backwards";
  // Indices must come in threes; a triangle begun at the fourth entry would need a fifth and a
  // sixth.
  EXPECT_THROW(MeshX::CheckIfEdgeIsDuplicated(0, 1, {0, 1, 2, 3}, 0), std::out_of_range);

  const Vector3 p(0, 0, 0), q(1, 0, 0);
  // This variant compares positions, and here too the ends may be swapped. An end that is off by
  // 0.049 still matches, one that is off by 0.05 does not.
  EXPECT_TRUE(MeshX::CheckIfEdgeIsDuplicate(p, q, {1.049f, 0, 0}, {0, 0.049f, 0}));
  EXPECT_FALSE(MeshX::CheckIfEdgeIsDuplicate(p, q, {1.f, 0.05f, 0}, {0, 0, 0}));
}

// Compares cosine and sine rather than angles, so rotations a whole turn apart count as equal.
void ExpectNear(ComplexAngle actual, ComplexAngle expected, const std::string& what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
  EXPECT_NEAR(actual.i, expected.i, 1e-5f) << what;
}

// The real part is the cosine and the imaginary part the sine, with clockwise angles negative. The
// tiny remainders, such as -1.7484555e-7 for a full turn, come from pi rounded to a float; a tidy
// 0 in their place would fail, as the comparison allows only a few units in the last place.
TEST(Rotations, TheSharedAnglesAreTheirCosinesAndSinesInFloats) {
  struct Case {
    const char* name;
    ComplexAngle value, expected;
  };
  for (const Case& c :
       {Case{"radian", ComplexAngle::radian, {0.5403023f, 0.84147096f}},
        Case{"cwDegree", ComplexAngle::cwDegree, {0.9998477f, -0.017452406f}},
        Case{"cwRev", ComplexAngle::cwRev, {1.f, -1.7484555e-7f}}, Case{"zero", ComplexAngle::zero, {1.f, 0.f}},
        Case{"cwQuarter", ComplexAngle::cwQuarter, {-4.371139e-8f, -1.f}},
        Case{"cwHalf", ComplexAngle::cwHalf, {-1.f, 8.742278e-8f}},
        Case{"cwThreeQuarters", ComplexAngle::cwThreeQuarters, {1.1924881e-8f, 1.f}}}) {
    EXPECT_FLOAT_EQ(c.value.r, c.expected.r) << c.name;
    EXPECT_FLOAT_EQ(c.value.i, c.expected.i) << c.name;
  }
  EXPECT_EQ(ComplexAngle::cwRevRadians, -6.2831855f);
}

TEST(Rotations, AnglesTurnAddAndLieBetween) {
  const Vector2 quarter = ComplexAngle::FromEuler(Mathf::PI / 2.f) * Vector2(1, 0);
  EXPECT_NEAR(quarter.x, 0.f, 1e-6f);
  EXPECT_NEAR(quarter.y, 1.f, 1e-6f);
  const Vector2 back = ComplexAngle::cwQuarter * Vector2(1, 0);
  EXPECT_NEAR(back.y, -1.f, 1e-6f);

  // Multiplying adds the angles, so ninety steps of one degree make a quarter turn, give or take
  // the rounding they gather.
  ComplexAngle turned = ComplexAngle::zero;
  for (int degree = 0; degree < 90; ++degree) turned = turned * ComplexAngle::cwDegree;
  ExpectNear(turned, ComplexAngle::cwQuarter, "ninety clockwise degrees");

  // The result is signed, first minus second, and takes the short way round: 3 - (-3) = 6 is more
  // than half a turn and becomes 6 - 2 * pi, about -0.283.
  EXPECT_NEAR(ComplexAngle::GetEulerBetween(ComplexAngle::FromEuler(0.3f), ComplexAngle::FromEuler(0.1f)), 0.2f, 1e-6f);
  EXPECT_NEAR(ComplexAngle::GetEulerBetween(ComplexAngle::FromEuler(3.f), ComplexAngle::FromEuler(-3.f)),
              6.f - 2.f * Mathf::PI, 1e-5f);

  // Both ways round to a half turn are equally long but for rounding; the path taken passes
  // through (0, 1), not (0, -1).
  ExpectNear(ComplexAngle::Slerp(ComplexAngle::zero, ComplexAngle::cwHalf, 0.5f), {0.f, 1.f}, "half way anticlockwise");
  const ComplexAngle a = ComplexAngle::FromEuler(0.4f), b = ComplexAngle::FromEuler(2.f);
  ExpectNear(ComplexAngle::Slerp(a, b, 3.f), ComplexAngle::Slerp(a, b, 1.f), "t clamped to 1");
  ExpectNear(ComplexAngle::Slerp(a, a, 0.7f), a, "with itself");

  const ComplexAngle none = ComplexAngle::FromVec({0.f, 0.f});
  EXPECT_EQ(none.r, 0.f);
  EXPECT_EQ(none.i, 0.f);
  // A zero vector has no direction: FromVec passes it through unchanged, and normalising it then
  // gives a value that is not finite.
  EXPECT_FALSE(std::isfinite(none.normalize().r));
  EXPECT_EQ(ComplexAngle::radian.ToString(), Format("({0}, {1})", ComplexAngle::radian.r, ComplexAngle::radian.i));
}

TEST(SmallMatrices, InversesAnglesAndProducts) {
  // The determinant is 1 * 4 - 2 * 2 = 0, and a matrix without an inverse yields the default
  // matrix.
  EXPECT_EQ(Matrix2x2::Mat22Inverse({1, 2, 2, 4}), Matrix2x2{});
  const Matrix2x2 inverse = Matrix2x2::Mat22Inverse(Matrix2x2::Rotation(0.7f));
  const Matrix2x2 reverse = Matrix2x2::Rotation(-0.7f);
  for (const auto& [got, want] : {std::pair{inverse.m00, reverse.m00},
                                  {inverse.m01, reverse.m01},
                                  {inverse.m10, reverse.m10},
                                  {inverse.m11, reverse.m11}})
    EXPECT_NEAR(got, want, 1e-6f);
  // The angle comes back with its sign turned: a rotation by 0.5 reads as -0.5.
  EXPECT_FLOAT_EQ(Matrix2x2::Mat22GetAngle(Matrix2x2::Rotation(0.5f)), -0.5f);

  // The matrix of a applied to b gives b x a: here y x x = -z.
  EXPECT_EQ(Vector3(Matrix4x4X::CrossProductMatrix({1, 0, 0}) * Vector4(0, 1, 0, 0)), Vector3(0, 0, -1));
  EXPECT_EQ(Matrix4x4X::MultiplyPoint2x4_XZPlane(glm::mat4(1.f), {2, 3}), Vector3(2, 3, 0));
  glm::mat4 ground(1.f);
  ground[1] = Vector4(INFINITY);  // the y column, which a point of the ground plane never reaches
  EXPECT_EQ(Matrix4x4X::MultiplyPoint2x4_XZPlane(ground, {2, 3}), Vector3(2, 3, 0));

  // The fourth column holds the translation. As the rotation part is the identity, the position is
  // simply that translation negated.
  glm::mat4 view(1.f);
  view[3] = Vector4(1, 2, 3, 1);
  EXPECT_EQ(Matrix4x4X::GetPositionFromViewMatrix(view), Vector4(-1, -2, -3, 1));
}

TEST(Quaternions, ReflectionsAndNormalising) {
  const glm::quat q(0.1f, 0.2f, 0.3f, 0.4f);  // w, x, y, z
  // Each mirrored axis negates the other two vector parts and leaves w alone. Mirroring x negates
  // y and z, mirroring y negates x and z, so z is negated twice and keeps its sign.
  const glm::quat mirrored = QuaternionX::Reflect(q, true, true, false);
  EXPECT_EQ(mirrored, glm::quat(0.1f, -0.2f, -0.3f, 0.4f));
  EXPECT_EQ(QuaternionX::Reflect(q, true, true, true), glm::quat(0.1f, 0.2f, 0.3f, 0.4f)) << "each part negated twice";
  EXPECT_FALSE(std::isfinite(QuaternionX::Normalize(glm::quat(0, 0, 0, 0)).w));
}

}  // namespace
