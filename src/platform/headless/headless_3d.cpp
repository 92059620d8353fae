/*
 * Keeps each model's material and triangle counts under an id that counts up from 1 and is never
 * reused. While recording is on, it records 3D draws, each stamped with how many picture draws
 * came before it.
 */
#include "platform/headless/headless_3d.h"

#include "platform/headless/headless_backend.h"

int HeadlessRender3D::CreateModel(const ModelGeometry& geometry) {
  Model model;
  model.materials = static_cast<int>(geometry.materials.size());
  // Each mesh adds its index count divided by three, rounded down: 7 indices make 2 triangles.
  for (const ModelMesh& mesh : geometry.meshes) model.triangles += static_cast<int>(mesh.indices.size() / 3);
  const int id = nextId_++;
  models_[id] = model;
  return id;
}

namespace {
RecordedDraw3D NewRecord(RecordedDraw3D::Kind kind, const Kit3DState& state, const Kit3DView& view,
                         const KitDrawState& drawState) {
  RecordedDraw3D record;
  record.kind = kind;
  record.state = state;
  record.view = view;
  record.drawState = drawState;
  // This counts only what the picture backend recorded, so the position means something only when
  // both backends record.
  record.drawsBefore = Headless().Recorded().size();
  return record;
}
}  // namespace

const HeadlessRender3D::Model* HeadlessRender3D::FindModel(int id) const {
  auto it = models_.find(id);
  return it == models_.end() ? nullptr : &it->second;
}

void HeadlessRender3D::DrawModel(const ModelDraw& draw, const Kit3DState& state, const Kit3DView& view,
                                 const KitDrawState& drawState) {
  // A draw of an id that was never created, or was already destroyed, leaves no record.
  if (!recording_ || !FindModel(draw.model)) return;
  RecordedDraw3D record = NewRecord(RecordedDraw3D::Kind::Model, state, view, drawState);
  record.model = draw;
  recorded_.push_back(std::move(record));
}

void HeadlessRender3D::DrawTriangles(const KitVertex3D* vertices, int triangleCount, int texture, bool colorKey,
                                     bool lit, const Kit3DState& state, const Kit3DView& view,
                                     const KitDrawState& drawState) {
  if (!recording_) return;
  RecordedDraw3D record = NewRecord(RecordedDraw3D::Kind::Triangles, state, view, drawState);
  // Three corners per triangle are copied, so the caller's array need not outlive the call.
  record.vertices.assign(vertices, vertices + static_cast<size_t>(triangleCount) * 3);
  record.texture = texture;
  record.colorKey = colorKey;
  record.lit = lit;
  recorded_.push_back(std::move(record));
}
