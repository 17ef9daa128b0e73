// Writes assets/Scenes/BenchPhysics.json: the standard physics scene of
// /work/shared/bench/README.md as an engine scene file, in the creation order of the raw
// Box2D program so that both runs can reach the same checksum.
//
//   g++ -std=c++20 -I src tools/bench/make_bench_physics_scene.cpp -o /tmp/make_bench_scene
//   /tmp/make_bench_scene > assets/Scenes/BenchPhysics.json
//
// Numbers are worked out in float, as the engine will, and printed so that they read back
// to the same float: the joint anchors and the limits in degrees then give Box2D exactly
// the values the raw program hands it.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/math.h"

namespace {

struct Part {
  const char* name;
  float dx, dy, hx, hy;
};
const Part kParts[11] = {
    {"Head", 0.00f, 1.95f, 0.12f, 0.12f},       {"TorsoUpper", 0.00f, 1.55f, 0.22f, 0.25f},
    {"TorsoLower", 0.00f, 1.15f, 0.20f, 0.15f}, {"UpperArmL", -0.32f, 1.58f, 0.08f, 0.20f},
    {"UpperArmR", 0.32f, 1.58f, 0.08f, 0.20f},  {"LowerArmL", -0.32f, 1.18f, 0.07f, 0.20f},
    {"LowerArmR", 0.32f, 1.18f, 0.07f, 0.20f},  {"UpperLegL", -0.12f, 0.75f, 0.11f, 0.25f},
    {"UpperLegR", 0.12f, 0.75f, 0.11f, 0.25f},  {"LowerLegL", -0.12f, 0.25f, 0.10f, 0.25f},
    {"LowerLegR", 0.12f, 0.25f, 0.10f, 0.25f}};
// Parent part, child part (the joint sits on the child), world anchor offset, limits (rad).
struct JointSpec {
  int a, b;
  float dx, dy, lo, hi;
};
const JointSpec kJoints[10] = {
    {1, 0, 0.00f, 1.80f, -0.5f, 0.5f},  {1, 2, 0.00f, 1.30f, -0.4f, 0.4f},
    {1, 3, -0.32f, 1.76f, -2.5f, 0.5f}, {1, 4, 0.32f, 1.76f, -0.5f, 2.5f},
    {3, 5, -0.32f, 1.38f, -2.0f, 0.0f}, {4, 6, 0.32f, 1.38f, 0.0f, 2.0f},
    {2, 7, -0.12f, 1.00f, -1.0f, 0.5f}, {2, 8, 0.12f, 1.00f, -0.5f, 1.0f},
    {7, 9, -0.12f, 0.50f, 0.0f, 2.0f},  {8, 10, 0.12f, 0.50f, -2.0f, 0.0f}};

// The shortest text that reads back to the same float.
std::string num(float v) {
  char b[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(b, sizeof b, "%.*g", digits, static_cast<double>(v));
    // The engine reads numbers as double and then narrows them.
    if (static_cast<float>(std::strtod(b, nullptr)) == v) break;
  }
  return b;
}

// Degrees that the engine turns back into exactly `rad` (it multiplies by kDegToRad).
float degreesFor(float rad) {
  float d = rad * eng::kRadToDeg;
  for (int i = 0; i < 64; ++i) {
    float back = d * eng::kDegToRad;
    if (back == rad) return d;
    d = std::nextafter(d, back < rad ? 1e9f : -1e9f);
  }
  std::fprintf(stderr, "no float degrees for %g rad\n", static_cast<double>(rad));
  return rad * eng::kRadToDeg;
}

const char* kMaterial = "\"sharedMaterial\": {\"friction\": 0.6, \"bounciness\": 0}";
const char* kBody = "\"Rigidbody2D\": {\"useAutoMass\": true, \"angularDrag\": 0, ";

}  // namespace

int main() {
  std::string out = "{\"objects\": [\n";
  // Ground and walls: one static body with three boxes (a collider-only object).
  out += "  {\"name\": \"Ground\", \"components\": {\n";
  out += "    \"BoxCollider2D\": {\"size\": [40, 1], \"offset\": [0, -0.5], " +
         std::string(kMaterial) + "},\n";
  out += "    \"BoxCollider2D#2\": {\"size\": [1, 40], \"offset\": [-20.5, 20], " +
         std::string(kMaterial) + "},\n";
  out += "    \"BoxCollider2D#3\": {\"size\": [1, 40], \"offset\": [20.5, 20], " +
         std::string(kMaterial) + "}}},\n";

  for (int r = 0; r < 10; ++r) {
    float x0 = -13.5f + 3.0f * static_cast<float>(r);
    std::string root = "Ragdoll " + std::to_string(r);
    out += "  {\"name\": \"" + root + "\", \"position\": [" + num(x0) + ", 0], \"children\": [\n";
    for (int i = 0; i < 11; ++i) {
      const Part& p = kParts[i];
      out += "    {\"name\": \"" + std::string(p.name) + "\", \"position\": [" + num(p.dx) + ", " +
             num(p.dy) + "], \"components\": {\n";
      out += "      " + std::string(kBody) + kMaterial + "},\n";
      out += "      \"BoxCollider2D\": {\"size\": [" + num(2 * p.hx) + ", " + num(2 * p.hy) + "]}";
      for (const JointSpec& j : kJoints) {
        if (j.b != i) continue;
        // The pin in the part's own coordinates, found the way Box2D finds it.
        float ax = (x0 + j.dx) - (x0 + p.dx);
        float ay = j.dy - p.dy;
        out += ",\n      \"HingeJoint2D\": {\"connectedBody\": \"" + root + "/" + kParts[j.a].name +
               "\", \"anchor\": [" + num(ax) + ", " + num(ay) +
               "], \"useLimits\": true, \"lowerAngle\": " + num(degreesFor(j.lo)) +
               ", \"upperAngle\": " + num(degreesFor(j.hi)) + "}";
      }
      out += "}}";
      out += i < 10 ? ",\n" : "]},\n";
    }
  }

  out += "  {\"name\": \"Pile\", \"children\": [\n";
  for (int k = 0; k < 300; ++k) {
    int row = k / 30, col = k % 30;
    float x = -14.5f + static_cast<float>(col) + 0.25f * static_cast<float>(row % 2);
    float y = 4.0f + static_cast<float>(row);
    bool circle = k % 3 == 2;
    out += "    {\"name\": \"" + std::string(circle ? "Ball " : "Box ") + std::to_string(k) +
           "\", \"position\": [" + num(x) + ", " + num(y) + "], \"components\": {" + kBody +
           kMaterial + "}, ";
    out += circle ? "\"CircleCollider2D\": {\"radius\": 0.25}"
                  : "\"BoxCollider2D\": {\"size\": [0.5, 0.5]}";
    out += k < 299 ? "}},\n" : "}}]}\n";
  }
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
