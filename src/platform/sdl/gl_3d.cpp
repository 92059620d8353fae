/*
 * Draws models and streamed triangles into the picture backend's current target with GL.
 * EnsureStarted lazily creates three samplers, a stream vertex array and the model table.
 * CreateModel uploads geometry once into per-model buffers and hands back a slot id from 1 up.
 * Each draw runs BeginPass (target, viewport, scissor, culling, shared pass values), then
 * ApplyDepth, then ApplySurface per surface. ApplySurface picks one of the cached shader programs
 * by a feature key, uploads the pass uniforms once per program per pass and sets blending. Stop
 * releases every GL object, and the next draw starts over.
 */
#include "platform/sdl/gl_3d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "platform/sdl/gl_renderer.h"

namespace {

// GL wants depth from -1 to 1 and the target's rows run top down: turn
// the kit's projection (depth 0 to 1, y up) into that.
Matrix4 ForGl(const Matrix4& projection) {
  // Rows act on row vectors (v times M): x stays, y turns over, and z becomes 2z - w with w kept.
  // So depth 0 maps to -1 and depth 1 to 1; a point at half depth (z = 0.5w) lands at 0.
  const Matrix4 convert = {{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1}};
  return MultiplyMatrix(projection, convert);
}

// Normals go through the inverse transpose of the world's 3x3 part.
void NormalMatrix(const Matrix4& w, float out[9]) {
  // a to i are the upper-left 3x3 of the world matrix; translation is left out, as normals are
  // directions.
  const float a = w.m[0], b = w.m[1], c = w.m[2], d = w.m[4], e = w.m[5], f = w.m[6], g = w.m[8], h = w.m[9],
              i = w.m[10];
  const float cofactor[9] = {e * i - f * h, f * g - d * i, d * h - e * g, c * h - b * i, a * i - c * g,
                             b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d};
  // The cofactors divided by the determinant give the inverse transpose; with a zero determinant
  // the cofactors are passed unscaled rather than dividing by zero.
  const float det = a * cofactor[0] + b * cofactor[1] + c * cofactor[2];
  const float scale = det != 0 ? 1.0f / det : 1.0f;
  for (int k = 0; k < 9; ++k) out[k] = cofactor[k] * scale;
}

void Color4(GLint location, const ColorF& c) { gGl.Uniform4f(location, c.r, c.g, c.b, c.a); }

}  // namespace

bool Gl3DRender::EnsureStarted() {
  unsigned framebuffer = 0;
  // Checked before started_, so every call, even after start-up, fails while the picture backend
  // has no target.
  if (!picture_ || !picture_->CurrentTarget(&framebuffer, nullptr, nullptr)) return false;
  if (started_) return true;
  // Three samplers with linear filtering that differ only in wrap mode, so a draw picks its
  // addressing by binding one rather than by changing texture parameters.
  gGl.GenSamplers(3, samplers_);
  const GLint modes[3] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE};
  for (int k = 0; k < 3; ++k) {
    gGl.SamplerParameteri(samplers_[k], GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gGl.SamplerParameteri(samplers_[k], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gGl.SamplerParameteri(samplers_[k], GL_TEXTURE_WRAP_S, modes[k]);
    gGl.SamplerParameteri(samplers_[k], GL_TEXTURE_WRAP_T, modes[k]);
  }
  // The stream VAO records the KitVertex3D layout once, and DrawTriangles only refills its buffer.
  // Attribute locations 0 to 3 match the vertex shader's layout qualifiers.
  gGl.GenVertexArrays(1, &streamVao_);
  gGl.GenBuffers(1, &streamBuffer_);
  gGl.BindVertexArray(streamVao_);
  gGl.BindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
  const GLsizei stride = sizeof(KitVertex3D);
  gGl.EnableVertexAttribArray(0);
  gGl.EnableVertexAttribArray(1);
  gGl.EnableVertexAttribArray(2);
  gGl.EnableVertexAttribArray(3);
  gGl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(KitVertex3D, x)));
  gGl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(KitVertex3D, nx)));
  gGl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(KitVertex3D, u)));
  // Colour bytes are normalized, so 255 reaches the shader as 1.0.
  gGl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(KitVertex3D, diffuse)));
  gGl.BindVertexArray(0);
  // Slot 0 is a placeholder that is never live, so every id CreateModel returns is at least 1, and
  // -1 can mean failure.
  models_.assign(1, Model());  // id 0 stays unused
  emissive_ = ColorF{0, 0, 0, 0};
  started_ = true;
  return true;
}

Gl3DRender::Program* Gl3DRender::ProgramFor(const Gl3DProgramKey& key) {
  // Normalizing first makes keys that differ only in a switch with no effect share one of the 32
  // slots.
  const Gl3DProgramKey normal = key.Normalized();
  Program& program = programs_[normal.Index()];
  // A program that failed to build stays marked, so it is not rebuilt on every draw; draws that
  // need it are dropped instead.
  if (!program.id && !program.failed) {
    program.id = BuildGl3DProgram(normal, &program.u);
    program.failed = program.id == 0;
    // -1 matches no pass serial, so the pass uniforms are uploaded when the program is first used.
    program.pass = -1;
    current_ = nullptr;  // building binds the new program
  }
  return program.id ? &program : nullptr;
}

void Gl3DRender::Stop() {
  if (!started_) return;
  // Deletes the GL objects of every live model and every program. Ids handed out before are
  // invalid afterwards, and the next EnsureStarted rebuilds everything.
  for (Model& model : models_) {
    if (!model.live) continue;
    gGl.DeleteVertexArrays(1, &model.vao);
    gGl.DeleteBuffers(1, &model.vertexBuffer);
    gGl.DeleteBuffers(1, &model.indexBuffer);
  }
  models_.clear();
  freeModels_.clear();
  gGl.DeleteSamplers(3, samplers_);
  gGl.DeleteVertexArrays(1, &streamVao_);
  gGl.DeleteBuffers(1, &streamBuffer_);
  for (Program& program : programs_) {
    if (program.id) gGl.DeleteProgram(program.id);
    // Resetting also clears failed, so a program that did not build is tried again after a
    // restart.
    program = Program();
  }
  current_ = nullptr;
  streamVao_ = streamBuffer_ = 0;
  started_ = false;
}

// ---- models ---------------------------------------------------------------------------

// Hands each mesh's vertices and indices to GL in turn, into buffers sized
// once for the whole model: the model is never copied whole on this side,
// as a model at its memory budget would then be held three times over.
int Gl3DRender::CreateModel(const ModelGeometry& geometry) {
  if (!EnsureStarted()) return -1;
  Model model;
  model.live = true;
  // The totals come first, so that each buffer is allocated once with no data and then filled mesh
  // by mesh with BufferSubData.
  size_t vertexCount = 0, indexCount = 0;
  for (const ModelMesh& mesh : geometry.meshes) {
    vertexCount += mesh.vertices.size();
    indexCount += mesh.indices.size();
  }
  gGl.GenVertexArrays(1, &model.vao);
  gGl.GenBuffers(1, &model.vertexBuffer);
  gGl.GenBuffers(1, &model.indexBuffer);
  // The VAO is bound before the index buffer because the element-array binding is stored in the
  // VAO; DrawModel then needs to bind only the VAO.
  gGl.BindVertexArray(model.vao);
  gGl.BindBuffer(GL_ARRAY_BUFFER, model.vertexBuffer);
  gGl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(ModelVertex)), nullptr, GL_STATIC_DRAW);
  gGl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, model.indexBuffer);
  gGl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), nullptr,
                 GL_STATIC_DRAW);
  // Indices count from the mesh's first vertex in the shared buffer; they
  // go over in pieces of this many.
  constexpr size_t kIndexPiece = 16384;
  // The staging vector never holds more than one piece, whatever the model's index count.
  std::vector<uint32_t> piece;
  piece.reserve(std::min(indexCount, kIndexPiece));
  size_t firstVertex = 0, firstIndex = 0;
  for (const ModelMesh& mesh : geometry.meshes) {
    gGl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstVertex * sizeof(ModelVertex)),
                      static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ModelVertex)), mesh.vertices.data());
    MeshRange range;
    range.firstIndex = static_cast<int>(firstIndex);
    range.indexCount = static_cast<int>(mesh.indices.size());
    range.material = mesh.material;
    model.meshes.push_back(range);
    const uint32_t base = static_cast<uint32_t>(firstVertex);
    for (size_t at = 0; at < mesh.indices.size(); at += kIndexPiece) {
      const size_t count = std::min(kIndexPiece, mesh.indices.size() - at);
      piece.clear();
      for (size_t k = at; k < at + count; ++k) {
        const uint32_t index = mesh.indices[k];
        // Each index is shifted by the mesh's first vertex in the shared buffer, and one outside
        // the mesh's own vertices points at that first vertex. With 100 vertices before a mesh of
        // 40, index 3 becomes 103 and index 500 becomes 100.
        piece.push_back(index < mesh.vertices.size() ? base + index : base);
      }
      // The byte offset is the mesh's first index plus the start of the piece.
      gGl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>((firstIndex + at) * sizeof(uint32_t)),
                        static_cast<GLsizeiptr>(count * sizeof(uint32_t)), piece.data());
    }
    firstVertex += mesh.vertices.size();
    firstIndex += mesh.indices.size();
  }
  const GLsizei stride = sizeof(ModelVertex);
  gGl.EnableVertexAttribArray(0);
  gGl.EnableVertexAttribArray(1);
  gGl.EnableVertexAttribArray(2);
  gGl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ModelVertex, x)));
  gGl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ModelVertex, nx)));
  gGl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ModelVertex, u)));
  // The colour attribute stays off, so the shader reads the constant value that DrawModel sets
  // with VertexAttrib4f.
  gGl.DisableVertexAttribArray(3);
  gGl.BindVertexArray(0);
  int id;
  // Freed ids are reused, the last freed first, before the table grows.
  if (!freeModels_.empty()) {
    id = freeModels_.back();
    freeModels_.pop_back();
    models_[static_cast<size_t>(id)] = std::move(model);
  } else {
    id = static_cast<int>(models_.size());
    models_.push_back(std::move(model));
  }
  return id;
}

void Gl3DRender::DestroyModel(int id) {
  // Out-of-range ids, slot 0 and models already destroyed are ignored, so destroying a model twice
  // does nothing.
  if (!started_ || id <= 0 || id >= static_cast<int>(models_.size()) || !models_[id].live) return;
  Model& model = models_[static_cast<size_t>(id)];
  gGl.DeleteVertexArrays(1, &model.vao);
  gGl.DeleteBuffers(1, &model.vertexBuffer);
  gGl.DeleteBuffers(1, &model.indexBuffer);
  // The slot becomes a non-live Model, so draws of a stale id are skipped until the slot is
  // reused.
  model = Model();
  freeModels_.push_back(id);
}

// ---- drawing --------------------------------------------------------------------------

bool Gl3DRender::BeginPass(const Kit3DState& state, const Kit3DView& view, const KitDrawState& drawState,
                           const Matrix4& world, bool lit) {
  unsigned framebuffer = 0;
  int width = 0, height = 0;
  // picture_ is dereferenced only after EnsureStarted has checked it.
  if (!EnsureStarted() || !picture_->CurrentTarget(&framebuffer, &width, &height)) return false;
  gGl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gGl.Viewport(0, 0, width, height);
  if (drawState.clipOn) {
    // The clip corners may come in either order and are cut at 0. For example, clipX1 = 50 and
    // clipX2 = 10 give x = 10 and width 40, and a negative size becomes 0.
    const int x = std::max(0, std::min(drawState.clipX1, drawState.clipX2));
    const int y = std::max(0, std::min(drawState.clipY1, drawState.clipY2));
    gGl.Enable(GL_SCISSOR_TEST);
    gGl.Scissor(x, y, std::max(0, std::max(drawState.clipX1, drawState.clipX2) - x),
                std::max(0, std::max(drawState.clipY1, drawState.clipY2) - y));
  } else {
    gGl.Disable(GL_SCISSOR_TEST);
  }
  // Front faces are counter-clockwise after the projection's y flip; cullMode chooses which side
  // is dropped.
  gGl.FrontFace(GL_CCW);
  if (state.cullMode == CULL_NONE) {
    gGl.Disable(GL_CULL_FACE);
  } else {
    gGl.Enable(GL_CULL_FACE);
    gGl.CullFace(state.cullMode == CULL_BACK ? GL_BACK : GL_FRONT);
  }
  gGl.BlendEquation(GL_FUNC_ADD);
  // Between passes the picture backend binds programs of its own.
  current_ = nullptr;
  // A new serial makes each program upload the shared values again the first time this pass uses
  // it.
  pass_.serial++;
  // Lighting needs both the caller's request and the global lighting switch.
  pass_.lit = lit && state.lightingOn;
  // Only pointers are kept, and they are valid only while the current draw call runs.
  pass_.state = &state;
  pass_.view = &view;
  pass_.drawState = &drawState;
  pass_.world = world;
  // Unit 0 is the one BuildGl3DProgram assigns to uTexture.
  gGl.ActiveTexture(GL_TEXTURE0);
  return true;
}

// Depth is tested only when the global and the model's switch both say so,
// and written likewise; writing without testing compares with "always".
void Gl3DRender::ApplyDepth(const Kit3DState& state, bool modelTest, bool modelWrite) {
  const bool test = state.depthTest && modelTest, write = state.depthWrite && modelWrite;
  // GL writes no depth while the depth test is off, so writing without testing keeps the test on
  // with GL_ALWAYS. Both switches off disables the test and masks writes.
  if (!test && !write) {
    gGl.Disable(GL_DEPTH_TEST);
  } else {
    gGl.Enable(GL_DEPTH_TEST);
    gGl.DepthFunc(test ? GL_LEQUAL : GL_ALWAYS);
  }
  gGl.DepthMask(write ? GL_TRUE : GL_FALSE);
}

void Gl3DRender::SetPassUniforms(const Program& program) {
  const Gl3DUniforms& u = program.u;
  const Kit3DState& state = *pass_.state;
  const KitDrawState& drawState = *pass_.drawState;
  // The matrices go over untransposed, and the shaders multiply them in the order that matches the
  // row-vector layout.
  gGl.UniformMatrix4fv(u.world, 1, GL_FALSE, pass_.world.m);
  gGl.UniformMatrix4fv(u.view, 1, GL_FALSE, pass_.view->view.m);
  gGl.UniformMatrix4fv(u.projection, 1, GL_FALSE, ForGl(pass_.view->projection).m);
  // The normal matrix, camera and light exist only in lit programs, so they are sent only then.
  if (pass_.lit) {
    float normal[9];
    NormalMatrix(pass_.world, normal);
    gGl.UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normal);
    gGl.Uniform3f(u.cameraPos, state.cameraX, state.cameraY, state.cameraZ);
    gGl.Uniform3fv(u.lightDir, 1, state.lightDir);
    Color4(u.lightDiffuse, state.lightDiffuse);
    Color4(u.lightSpecular, state.lightSpecular);
    Color4(u.lightAmbient, state.lightAmbient);
  }
  gGl.Uniform1i(u.fogOn, state.fogOn ? 1 : 0);
  gGl.Uniform2f(u.fogRange, state.fogStart, state.fogEnd);
  // Fog and brightness colours are 0 to 255 values scaled to 0 to 1; fogR = 128 becomes about
  // 0.502.
  gGl.Uniform3f(u.fogColor, state.fogR / 255.0f, state.fogG / 255.0f, state.fogB / 255.0f);
  gGl.Uniform3f(u.brightness, drawState.brightR / 255.0f, drawState.brightG / 255.0f, drawState.brightB / 255.0f);
}

bool Gl3DRender::ApplySurface(const Surface& surface, int addressMode) {
  float key[3] = {0, 0, 0};
  bool opaqueTexture = false;
  // A negative texture means untextured, as does a 0 object. TextureObject also fills in the key
  // colour and whether the texture is opaque.
  const GLuint texture = surface.texture >= 0 ? picture_->TextureObject(surface.texture, key, &opaqueTexture) : 0;
  Gl3DProgramKey programKey;
  programKey.lit = pass_.lit;
  // Without material colours, the program takes its colour from the vertices.
  programKey.vertexColor = surface.colors == nullptr;
  programKey.textured = texture != 0;
  programKey.keyOff = !surface.colorKey;
  programKey.additive = surface.blendMode == MATERIAL_BLEND_ADD;
  Program* program = ProgramFor(programKey);
  if (!program) return false;
  // UseProgram is skipped when this program is already bound; current_ is cleared wherever another
  // program may have been bound.
  if (program != current_) {
    gGl.UseProgram(program->id);
    current_ = program;
  }
  if (program->pass != pass_.serial) {
    SetPassUniforms(*program);
    program->pass = pass_.serial;
  }
  SetSurfaceUniforms(program->u, surface, texture != 0, key);
  if (texture) {
    gGl.BindTexture(GL_TEXTURE_2D, texture);
    // Wrap and mirror pick samplers 0 and 1; any other mode clamps.
    const int sampler = addressMode == TEXTURE_ADDRESS_WRAP ? 0 : (addressMode == TEXTURE_ADDRESS_MIRROR ? 1 : 2);
    gGl.BindSampler(0, samplers_[sampler]);
  }
  // The alpha is 1 at every pixel where the colours, the opacity and the
  // texels all have it (interpolated, it may fall a rounding step short of 1,
  // but it reaches the blend as 255): there the blend keeps nothing of the
  // target, so it is left off, for the same pixels.
  const bool alphaOne = surface.alphaOne && surface.opacity >= 1 && (!texture || opaqueTexture || !surface.colorKey);
  if (programKey.additive) {
    gGl.Enable(GL_BLEND);
    // Additive adds the source colour onto the target and leaves the target's alpha as it was
    // (zero, one for alpha).
    gGl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  } else if (alphaOne) {
    gGl.Disable(GL_BLEND);
  } else {
    gGl.Enable(GL_BLEND);
    // Premultiplied "over" blending for colour and alpha alike, matching the fragment shader's
    // premultiplied output.
    gGl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  return true;
}

void Gl3DRender::SetSurfaceUniforms(const Gl3DUniforms& u, const Surface& surface, bool textured,
                                    const float keyColor[3]) {
  if (surface.colors) {
    // emissive_ changes only when material colours are given, so vertex-coloured draws use the
    // emissive of the last material drawn.
    emissive_ = surface.colors->emissive;
    Color4(u.matDiffuse, surface.colors->diffuse);
    Color4(u.matAmbient, surface.colors->ambient);
    Color4(u.matSpecular, surface.colors->specular);
    gGl.Uniform1f(u.matPower, surface.colors->power);
  }
  Color4(u.matEmissive, emissive_);
  gGl.Uniform1f(u.opacity, surface.opacity);
  if (textured) {
    static const float kIdentity[6] = {1, 0, 0, 1, 0, 0};
    const float* t = surface.texTransform ? surface.texTransform : kIdentity;
    // The six values form a 2x3 matrix by columns: u' = t0 u + t2 v + t4 and v' = t1 u + t3 v +
    // t5. The identity leaves the coordinates as they are.
    gGl.Uniform3f(u.texU, t[0], t[2], t[4]);
    gGl.Uniform3f(u.texV, t[1], t[3], t[5]);
    gGl.Uniform3f(u.keyColor, keyColor[0], keyColor[1], keyColor[2]);
  }
}

void Gl3DRender::DrawModel(const ModelDraw& draw, const Kit3DState& state, const Kit3DView& view,
                           const KitDrawState& drawState) {
  // Checked before BeginPass, so a bad id changes no GL state.
  if (draw.model <= 0 || draw.model >= static_cast<int>(models_.size()) || !models_[draw.model].live) return;
  // One pass per model draw with the draw's world matrix; all of the model's meshes share it.
  if (!BeginPass(state, view, drawState, draw.world, true)) return;
  const Model& model = models_[static_cast<size_t>(draw.model)];
  ApplyDepth(state, draw.depthTest, draw.depthWrite);
  gGl.BindVertexArray(model.vao);
  gGl.VertexAttrib4f(3, 1, 1, 1, 1);  // the material programs multiply by it
  for (const MeshRange& mesh : model.meshes) {
    // Meshes whose material index has no entry in the draw's list are skipped.
    if (mesh.material < 0 || mesh.material >= static_cast<int>(draw.materials.size())) continue;
    const MaterialDraw& material = draw.materials[static_cast<size_t>(mesh.material)];
    Surface surface;
    surface.colors = &material.colors;
    surface.texture = material.texture;
    surface.texTransform = material.texTransform;
    surface.blendMode = material.blendMode;
    surface.opacity = draw.opacity;
    // Blending can be left off only when the material's diffuse alpha reaches 1; ApplySurface also
    // checks the opacity and the texture.
    surface.alphaOne = material.colors.diffuse.a >= 1;
    // Models repeat their textures as their files lay them out.
    if (!ApplySurface(surface, TEXTURE_ADDRESS_WRAP)) continue;
    // The last argument is a byte offset into the model's index buffer, which is bound through its
    // VAO.
    gGl.DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(mesh.firstIndex) * sizeof(uint32_t)));
    ++drawCalls_;
    NoteGlDraw();
  }
  gGl.BindVertexArray(0);
}

void Gl3DRender::DrawTriangles(const KitVertex3D* vertices, int triangleCount, int texture, bool colorKey, bool lit,
                               const Kit3DState& state, const Kit3DView& view, const KitDrawState& drawState) {
  if (!vertices || triangleCount <= 0) return;
  // Streamed vertices are already in world space, so the world matrix is the identity.
  if (!BeginPass(state, view, drawState, IdentityMatrix(), lit)) return;
  // Depth is always tested and written as far as the global state allows.
  ApplyDepth(state, true, true);
  Surface surface;
  surface.texture = texture;
  surface.colorKey = colorKey;
  surface.blendMode = drawState.blendMode == BLEND_ADD ? MATERIAL_BLEND_ADD : MATERIAL_BLEND_ALPHA;
  // Every blend mode but BLEND_ADD blends by alpha. BLEND_NONE forces full opacity; otherwise
  // blendValue 128 gives an opacity of about 0.5.
  surface.opacity = drawState.blendMode == BLEND_NONE ? 1.0f : drawState.blendValue / 255.0f;
  // alphaOne holds only if every vertex's alpha byte is 255.
  surface.alphaOne = std::all_of(vertices, vertices + static_cast<size_t>(triangleCount) * 3,
                                 [](const KitVertex3D& v) { return v.diffuse[3] == 255; });
  // ApplySurface runs before the VAO is bound, since it sets programs, textures and blending but
  // not vertex state.
  if (!ApplySurface(surface, state.addressMode)) return;
  gGl.BindVertexArray(streamVao_);
  gGl.BindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
  const size_t count = static_cast<size_t>(triangleCount) * 3;
  // BufferData reallocates the stream buffer at this draw's size on each call, rather than writing
  // into the old storage.
  gGl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(KitVertex3D)), vertices, GL_STREAM_DRAW);
  vertexBytes_ += static_cast<long long>(count * sizeof(KitVertex3D));
  gGl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  ++drawCalls_;
  NoteGlDraw();
  gGl.BindVertexArray(0);
}
