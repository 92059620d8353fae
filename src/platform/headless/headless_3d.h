// The 3D backend without a GPU: keeps the models it was given and records
// every 3D draw with the state it was made under, for tests.
#pragma once

#include <map>
#include <vector>

#include "platform/backend3d.h"

struct RecordedDraw3D {
  enum class Kind { Model, Triangles } kind = Kind::Model;
  ModelDraw model;                    // Model: the whole draw description
  std::vector<KitVertex3D> vertices;  // Triangles: the corners
  int texture = -1;                   // Triangles: backend texture id
  bool colorKey = true;
  bool lit = false;
  Kit3DState state;
  Kit3DView view;
  KitDrawState drawState;
  // How many 2D draws the headless picture backend had recorded before this
  // one, so tests can tell where 3D falls between 2D draws.
  size_t drawsBefore = 0;
};

class HeadlessRender3D : public Render3DBackend {
 public:
  struct Model {
    int materials = 0;
    int triangles = 0;
  };
  void Stop() override { models_.clear(); }
  int CreateModel(const ModelGeometry& geometry) override;
  void DestroyModel(int id) override { models_.erase(id); }
  void DrawModel(const ModelDraw& draw, const Kit3DState& state, const Kit3DView& view,
                 const KitDrawState& drawState) override;
  void DrawTriangles(const KitVertex3D* vertices, int triangleCount, int texture, bool colorKey, bool lit,
                     const Kit3DState& state, const Kit3DView& view, const KitDrawState& drawState) override;

  // Recording is off by default, as for the picture backend.
  void SetRecording(bool on) { recording_ = on; }
  bool TakesDraws() const override { return recording_; }
  const std::vector<RecordedDraw3D>& Recorded() const { return recorded_; }
  void ClearRecorded() { recorded_.clear(); }
  const Model* FindModel(int id) const;
  int LiveModels() const { return static_cast<int>(models_.size()); }

 private:
  std::map<int, Model> models_;
  std::vector<RecordedDraw3D> recorded_;
  int nextId_ = 1;
  bool recording_ = false;
};

// The headless 3D backend the kit uses by default.
HeadlessRender3D& Headless3D();
