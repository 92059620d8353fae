// Matrices of the 3D world, in the row-vector form the models are written in.
#include <cmath>

#include "platform/backend3d.h"

namespace {

Matrix4 FromRows(const float x[3], const float y[3], const float z[3], const float t[3]) {
  return {{x[0], x[1], x[2], 0, y[0], y[1], y[2], 0, z[0], z[1], z[2], 0, t[0], t[1], t[2], 1}};
}

void Normalize(float v[3]) {
  const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length <= 0) return;
  for (int i = 0; i < 3; ++i) v[i] /= length;
}

void Cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

Matrix4 IdentityMatrix() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

// Each element is the sum over k in order from 0; the four of a row are
// summed side by side, so the compiler can work a row at once.
Matrix4 MultiplyMatrix(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  for (int r = 0; r < 4; ++r) {
    float row[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      const float factor = a.m[r * 4 + k];
      for (int c = 0; c < 4; ++c) row[c] += factor * b.m[k * 4 + c];
    }
    for (int c = 0; c < 4; ++c) out.m[r * 4 + c] = row[c];
  }
  return out;
}

Matrix4 ScaleMatrix(float sx, float sy, float sz) { return {{sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1}}; }

Matrix4 TranslationMatrix(float x, float y, float z) {
  Matrix4 out = IdentityMatrix();
  out.m[12] = x;
  out.m[13] = y;
  out.m[14] = z;
  return out;
}

// Positive angles turn y toward z, z toward x and x toward y.
Matrix4 RotationXMatrix(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}};
}

Matrix4 RotationYMatrix(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}};
}

Matrix4 RotationZMatrix(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

Matrix4 AxesMatrix(float zx, float zy, float zz, float yx, float yy, float yz, float twist) {
  float z[3] = {zx, zy, zz}, up[3] = {yx, yy, yz}, x[3], y[3];
  Normalize(z);
  Cross(up, z, x);
  if (x[0] == 0 && x[1] == 0 && x[2] == 0) {
    // The y hint runs along z: any square axis will do.
    const float fallbackUp[3] = {std::fabs(z[1]) < 0.9f ? 0.0f : 1.0f, std::fabs(z[1]) < 0.9f ? 1.0f : 0.0f, 0};
    Cross(fallbackUp, z, x);
  }
  Normalize(x);
  Cross(z, x, y);
  const float origin[3] = {0, 0, 0};
  return MultiplyMatrix(RotationZMatrix(twist), FromRows(x, y, z, origin));
}

Matrix4 CameraViewMatrix(float x, float y, float z, float pitch, float yaw, float roll) {
  // The camera's own turn; the view undoes it: transposed, after the move.
  const Matrix4 turn = MultiplyMatrix(MultiplyMatrix(RotationZMatrix(roll), RotationXMatrix(pitch)),
                                      RotationYMatrix(yaw));
  Matrix4 undo = IdentityMatrix();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) undo.m[r * 4 + c] = turn.m[c * 4 + r];
  }
  return MultiplyMatrix(TranslationMatrix(-x, -y, -z), undo);
}

Matrix4 PerspectiveMatrix(float fovY, float aspect, float nearDistance, float farDistance) {
  const float ys = 1.0f / std::tan(fovY / 2);
  const float xs = ys / (aspect > 0 ? aspect : 1.0f);
  const float depth = farDistance != nearDistance ? farDistance / (farDistance - nearDistance) : 1.0f;
  return {{xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, depth, 1, 0, 0, -nearDistance * depth, 0}};
}

void TransformPoint(const Matrix4& m, const float in[3], float out[4]) {
  for (int c = 0; c < 4; ++c) out[c] = in[0] * m.m[c] + in[1] * m.m[4 + c] + in[2] * m.m[8 + c] + m.m[12 + c];
}
