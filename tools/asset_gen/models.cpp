// Stand-in 3D models in the DirectX .x text format: a handful of boxes,
// planes, cones and spheres per model, one material per part (so the material
// indices the backgrounds set exist), optional texture file names.
#include <cmath>
#include <cstdio>

#include "generators.h"

namespace {

constexpr float kPi = 3.14159265f;

struct V3 {
  float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero-length vector falls back to straight up (0,1,0), so a degenerate face still gets a unit
// normal instead of a division by zero.
V3 Normalised(V3 a) {
  float length = std::sqrt(Dot(a, a));
  return length > 0 ? a * (1.0f / length) : V3{0, 1, 0};
}

// Each triangle keeps its own three corners, so no vertex is shared between faces in the written
// mesh.
struct Corner {
  V3 position;
  float u = 0, v = 0;
};

// The normal is per face; material is an index into the list GenerateModel builds, one entry per
// part.
struct Triangle {
  Corner corners[3];
  V3 normal;
  int material = 0;
};

struct Material {
  float r = 1, g = 1, b = 1, a = 1;
  std::string texture;
};

struct PartSpec {
  V3 origin;  // base centre (sphere: centre)
  V3 size;    // width (x), height (y), depth (z)
  int material = 0;
  // A facing of -1 flips the normal, and through AddTriangle's winding test it flips the corner
  // order too.
  int facing = 1;  // 1 outward, -1 inward (seen from inside)
};

using Mesh = std::vector<Triangle>;

// Direct3D draws clockwise triangles as front faces: order the corners so
// the front looks along the wanted normal.
void AddTriangle(Mesh& mesh, Corner a, Corner b, Corner c, V3 outward, const PartSpec& part) {
  V3 normal = Normalised(outward * static_cast<float>(part.facing));
  // After this test, the cross product of the two edges from a points along the normal. Example:
  // a=(0,0,0), b=(1,0,0), c=(0,0,1) gives (0,-1,0); against normal (0,1,0) the dot is -1, so b and
  // c swap.
  if (Dot(Cross(b.position - a.position, c.position - a.position), normal) < 0) std::swap(b, c);
  mesh.push_back({{a, b, c}, normal, part.material});
}

// The quad is split along the diagonal a–c, so the corners must go round the quad in order, in
// either direction, since AddTriangle fixes the winding.
void AddQuad(Mesh& mesh, Corner a, Corner b, Corner c, Corner d, V3 outward, const PartSpec& part) {
  AddTriangle(mesh, a, b, c, outward, part);
  AddTriangle(mesh, a, c, d, outward, part);
}

Corner At(V3 p, float u, float v) { return {p, u, v}; }

// Flat quad on the ground, facing up; textures repeat every 100 units.
void ShapePlane(Mesh& mesh, const PartSpec& p) {
  // The origin is the quad's centre at height origin.y; size.y is not used.
  float hx = p.size.x / 2, hz = p.size.z / 2, y = p.origin.y;
  // Example: a width of 400 gives u from 0 to 4, so the texture repeats four times across.
  float ru = p.size.x / 100, rv = p.size.z / 100;
  V3 o = p.origin;
  AddQuad(mesh, At({o.x - hx, y, o.z - hz}, 0, rv), At({o.x + hx, y, o.z - hz}, ru, rv),
          At({o.x + hx, y, o.z + hz}, ru, 0), At({o.x - hx, y, o.z + hz}, 0, 0), {0, 1, 0}, p);
}

// Upright quad in the x-y plane facing -z (toward a camera in front of it),
// centred on the origin: glows, shadows, sky cards. One texture over it all.
void ShapeCard(Mesh& mesh, const PartSpec& p) {
  // size.z is not used; the card lies at origin.z.
  float hx = p.size.x / 2, hy = p.size.y / 2;
  V3 o = p.origin;
  AddQuad(mesh, At({o.x - hx, o.y - hy, o.z}, 0, 1), At({o.x + hx, o.y - hy, o.z}, 1, 1),
          At({o.x + hx, o.y + hy, o.z}, 1, 0), At({o.x - hx, o.y + hy, o.z}, 0, 0), {0, 0, -1}, p);
}

void ShapeBox(Mesh& mesh, const PartSpec& p) {
  V3 o = p.origin;
  // The origin is the base centre, so the box spans y from origin.y to origin.y + height.
  float hx = p.size.x / 2, hz = p.size.z / 2, y0 = o.y, y1 = o.y + p.size.y;
  // Corners 0–3 go round the bottom and 4–7 repeat them at the top in the same order, which the
  // face index lists below rely on.
  V3 c[8] = {{o.x - hx, y0, o.z - hz}, {o.x + hx, y0, o.z - hz}, {o.x + hx, y0, o.z + hz}, {o.x - hx, y0, o.z + hz},
             {o.x - hx, y1, o.z - hz}, {o.x + hx, y1, o.z - hz}, {o.x + hx, y1, o.z + hz}, {o.x - hx, y1, o.z + hz}};
  // Each face maps the whole texture once.
  auto face = [&](int a, int b, int cc, int d, V3 n) {
    AddQuad(mesh, At(c[a], 0, 1), At(c[b], 1, 1), At(c[cc], 1, 0), At(c[d], 0, 0), n, p);
  };
  // The listed normals decide which way each face looks; AddTriangle reorders corners to match, so
  // the index order need not agree with them.
  face(0, 1, 5, 4, {0, 0, -1});
  face(1, 2, 6, 5, {1, 0, 0});
  face(2, 3, 7, 6, {0, 0, 1});
  face(3, 0, 4, 7, {-1, 0, 0});
  face(4, 5, 6, 7, {0, 1, 0});
  face(3, 2, 1, 0, {0, -1, 0});
}

// A ring of sides around the y axis standing on the origin; a top radius of 0
// makes a cone. Both ends are closed.
void Revolve(Mesh& mesh, const PartSpec& p, float radiusBottom, float radiusTop) {
  const int sides = 16;
  V3 o = p.origin;
  float y0 = o.y, y1 = o.y + p.size.y;
  // Scales the z of every ring direction. Example: width 40 and depth 20 give sz 0.5, so a radius
  // of 20 along x becomes 10 along z.
  float sz = p.size.z / p.size.x;  // depth/width ratio squashes the ring
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    V3 d0{std::cos(a0), 0, std::sin(a0) * sz}, d1{std::cos(a1), 0, std::sin(a1) * sz};
    float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
    Corner b0 = At(o + d0 * radiusBottom, u0, 1), b1 = At(o + d1 * radiusBottom, u1, 1);
    Corner t0 = At(V3{o.x, y1, o.z} + d0 * radiusTop, u0, 0), t1 = At(V3{o.x, y1, o.z} + d1 * radiusTop, u1, 0);
    b0.position.y = b1.position.y = y0;
    // The horizontal mid-direction of this side, tilted up by the radius drop per unit height,
    // with the divisor kept at least 1. Example: a cone with radius 10 and height 20 adds 0.5 to
    // y; AddTriangle normalises the sum.
    V3 side = Normalised(d0 + d1) + V3{0, (radiusBottom - radiusTop) / std::max(1.0f, p.size.y), 0};
    // A positive top radius gives a quad side plus a top-cap fan triangle; a cone gets one
    // triangle up to the apex and no top cap.
    if (radiusTop > 0) {
      AddQuad(mesh, b0, b1, t1, t0, side, p);
      AddTriangle(mesh, At({o.x, y1, o.z}, 0.5f, 0.5f), t0, t1, {0, 1, 0}, p);
    } else {
      AddTriangle(mesh, b0, b1, At({o.x, y1, o.z}, u0, 0), side, p);
    }
    // The bottom cap is a fan from the centre, facing down, with the centre at texture point (0.5,
    // 0.5).
    AddTriangle(mesh, At({o.x, y0, o.z}, 0.5f, 0.5f), b1, b0, {0, -1, 0}, p);
  }
}

void ShapeCylinder(Mesh& mesh, const PartSpec& p) { Revolve(mesh, p, p.size.x / 2, p.size.x / 2); }
void ShapeCone(Mesh& mesh, const PartSpec& p) { Revolve(mesh, p, p.size.x / 2, 0); }

// A cone from a point at the origin opening along +z: a light beam.
void ShapeBeam(Mesh& mesh, const PartSpec& p) {
  const int sides = 16;
  V3 apex = p.origin;
  // The apex sits at the origin; the open end is an ellipse at z + length with radii half the
  // width and half the height. Only the sides are built, and the end stays open.
  float rx = p.size.x / 2, ry = p.size.y / 2, length = p.size.z;
  for (int i = 0; i < sides; ++i) {
    float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    V3 e0 = apex + V3{std::cos(a0) * rx, std::sin(a0) * ry, length};
    V3 e1 = apex + V3{std::cos(a1) * rx, std::sin(a1) * ry, length};
    // This normal lies in the x-y plane at the side's mid-angle; the cone's slope is not included.
    V3 outward = Normalised(V3{std::cos(a0) + std::cos(a1), std::sin(a0) + std::sin(a1), 0});
    AddTriangle(mesh, At(apex, 0.5f, 0), At(e0, static_cast<float>(i) / sides, 1),
                At(e1, static_cast<float>(i + 1) / sides, 1), outward, p);
  }
}

// Latitude-longitude sphere centred on the origin; the texture wraps once.
void ShapeSphere(Mesh& mesh, const PartSpec& p) {
  const int rings = 10, segments = 16;
  V3 radius = p.size * 0.5f;
  auto point = [&](int ring, int segment) {
    // Ring 0 is the bottom pole at -pi/2 and ring 10 the top pole. v runs from 1 at the bottom to
    // 0 at the top, and u runs once round the 16 segments.
    float lat = kPi * ring / rings - kPi / 2, lon = 2 * kPi * segment / segments;
    V3 unit{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
    return Corner{p.origin + V3{unit.x * radius.x, unit.y * radius.y, unit.z * radius.z},
                  static_cast<float>(segment) / segments, 1.0f - static_cast<float>(ring) / rings};
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // a and b lie on ring r, and c and d on ring r+1; the normal is taken from the centre toward
      // the midpoint of a and c.
      Corner a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      V3 outward = Normalised((a.position + c.position) * 0.5f - p.origin);
      // At ring 0, a and b both sit at the bottom pole, and on the last ring c and d both sit at
      // the top pole. The triangle that would collapse there is skipped.
      if (r > 0) AddTriangle(mesh, a, b, c, outward, p);
      if (r < rings - 1) AddTriangle(mesh, a, c, d, outward, p);
    }
  }
}

struct ShapeSlot {
  const char* name;
  void (*build)(Mesh&, const PartSpec&);
};

// ParsePart matches field 1 of a part row against these names.
const ShapeSlot kShapes[] = {
    {"plane", ShapePlane}, {"card", ShapeCard}, {"box", ShapeBox},       {"cylinder", ShapeCylinder},
    {"cone", ShapeCone},   {"beam", ShapeBeam}, {"sphere", ShapeSphere},
};

std::string Number(float v) {
  char text[32];
  // Fixed six decimals, e.g. 0.5 is written "0.500000".
  std::snprintf(text, sizeof text, "%.6f", v);
  return text;
}

std::string WriteXText(const Mesh& mesh, const std::vector<Material>& materials) {
  // Materials come first. One Root frame with an identity transform then holds the mesh Body,
  // whose sections are vertices, faces, normals, texture coordinates and material list.
  std::string x = "xof 0303txt 0032\n\n";
  for (size_t i = 0; i < materials.size(); ++i) {
    const Material& m = materials[i];
    x += "Material Material" + std::to_string(i) + " {\n";
    x += " " + Number(m.r) + ";" + Number(m.g) + ";" + Number(m.b) + ";" + Number(m.a) + ";;\n";
    // Specular power 8, grey specular 0.1 and black emissive, the same for every material.
    x += " 8.000000;\n 0.100000;0.100000;0.100000;;\n 0.000000;0.000000;0.000000;;\n";
    if (!m.texture.empty()) x += " TextureFilename {\n  \"" + m.texture + "\";\n }\n";
    x += "}\n\n";
  }
  const size_t corners = mesh.size() * 3;
  // A comma goes between items and a semicolon after the last. With a count of 3, items 0 and 1
  // get ",\n" and item 2 gets ";\n".
  auto separator = [](size_t i, size_t count) { return i + 1 < count ? ",\n" : ";\n"; };
  x += "Frame Root {\n FrameTransformMatrix {\n  1.000000,0.000000,0.000000,0.000000,"
       "0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,"
       "0.000000,0.000000,0.000000,1.000000;;\n }\n\n Mesh Body {\n";
  x += "  " + std::to_string(corners) + ";\n";
  for (size_t i = 0; i < corners; ++i) {
    const V3& v = mesh[i / 3].corners[i % 3].position;
    x += "  " + Number(v.x) + ";" + Number(v.y) + ";" + Number(v.z) + ";" + separator(i, corners);
  }
  x += "  " + std::to_string(mesh.size()) + ";\n";
  // Face f uses vertices 3f to 3f+2. Two triangles give "3;0,1,2," and "3;3,4,5;".
  for (size_t f = 0; f < mesh.size(); ++f) {
    x += "  3;" + std::to_string(f * 3) + "," + std::to_string(f * 3 + 1) + "," + std::to_string(f * 3 + 2) + ";" +
         separator(f, mesh.size());
  }
  x += "\n  MeshNormals {\n   " + std::to_string(mesh.size()) + ";\n";
  for (size_t f = 0; f < mesh.size(); ++f) {
    const V3& n = mesh[f].normal;
    x += "   " + Number(n.x) + ";" + Number(n.y) + ";" + Number(n.z) + ";" + separator(f, mesh.size());
  }
  x += "   " + std::to_string(mesh.size()) + ";\n";
  // Each face points all three corners at its own normal f.
  for (size_t f = 0; f < mesh.size(); ++f) {
    x += "   3;" + std::to_string(f) + "," + std::to_string(f) + "," + std::to_string(f) + ";" +
         separator(f, mesh.size());
  }
  x += "  }\n\n  MeshTextureCoords {\n   " + std::to_string(corners) + ";\n";
  for (size_t i = 0; i < corners; ++i) {
    const Corner& c = mesh[i / 3].corners[i % 3];
    x += "   " + Number(c.u) + ";" + Number(c.v) + ";" + separator(i, corners);
  }
  // Both the material count and the face count are written, followed by one material index per
  // face and then references to the named materials in index order.
  x += "  }\n\n  MeshMaterialList {\n   " + std::to_string(materials.size()) + ";\n   " + std::to_string(mesh.size()) +
       ";\n";
  for (size_t f = 0; f < mesh.size(); ++f) {
    x += "   " + std::to_string(mesh[f].material) + separator(f, mesh.size());
  }
  for (size_t i = 0; i < materials.size(); ++i) x += "   {Material" + std::to_string(i) + "}\n";
  x += "  }\n }\n}\n";
  return x;
}

bool ParsePart(const ManifestRow& row, int material, PartSpec& part, Material& paint,
               void (*&build)(Mesh&, const PartSpec&), std::string& error) {
  const std::vector<std::string>& f = row.fields;
  build = nullptr;
  for (const ShapeSlot& slot : kShapes) {
    if (FieldOr(f, 1, "") == slot.name) build = slot.build;
  }
  uint8_t r, g, b;
  std::string colour = FieldOr(f, 8, "");
  if (!build || !FieldFloat(f, 2, part.origin.x) || !FieldFloat(f, 3, part.origin.y) ||
      !FieldFloat(f, 4, part.origin.z) || !FieldFloat(f, 5, part.size.x) || !FieldFloat(f, 6, part.size.y) ||
      !FieldFloat(f, 7, part.size.z) || !ParseHexColour(colour.substr(0, 6), r, g, b)) {
    error = "line " + std::to_string(row.line) +
            ": part needs: shape x y z width height depth rrggbb[:alpha] [texture|-] [inside]";
    return false;
  }
  // The index equals the number of parts parsed before this one, so each part gets its own
  // material.
  part.material = material;
  part.facing = FieldOr(f, 10, "") == "inside" ? -1 : 1;
  paint.r = r / 255.0f;
  paint.g = g / 255.0f;
  paint.b = b / 255.0f;
  // Alpha is read after the colon. "ff8000:0.5" gives 0.5, while "ff8000" or "ff8000:" gives 1.
  paint.a = colour.size() > 7 ? std::strtof(colour.c_str() + 7, nullptr) : 1.0f;
  // An empty texture writes no TextureFilename block.
  paint.texture = FieldOr(f, 9, "");
  return true;
}

}  // namespace

bool GenerateModel(const AssetEntry& entry, Bytes& out, std::string& error) {
  Mesh mesh;
  std::vector<Material> materials;
  // Each detail row adds its geometry to the one mesh and pushes its paint in the same order, so
  // face material indices match positions in materials.
  for (const ManifestRow& row : entry.details) {
    if (row.fields[0] != "part") {
      error = "line " + std::to_string(row.line) + ": a model takes 'part' rows";
      return false;
    }
    PartSpec part;
    Material paint;
    void (*build)(Mesh&, const PartSpec&) = nullptr;
    if (!ParsePart(row, static_cast<int>(materials.size()), part, paint, build, error)) return false;
    build(mesh, part);
    materials.push_back(paint);
  }
  // With no rows the mesh stays empty; every shape adds triangles otherwise.
  if (mesh.empty()) {
    error = "a model needs at least one part";
    return false;
  }
  std::string text = WriteXText(mesh, materials);
  // out holds the text bytes with no terminating zero.
  out.assign(text.begin(), text.end());
  return true;
}
