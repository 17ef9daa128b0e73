#pragma once
// Scene files and templates.
//
// A scene file "Scenes/<Name>.json" holds {"objects": [node, ...]}. A template file
// "<path>.json" holds one node. A node:
//   {
//     "name": "Man", "tag": "Man", "layer": 0, "active": true,
//     "position": [x, y] or [x, y, z], "rotation": degrees, "scale": s or [sx, sy(, sz)],
//     "components": { "TypeName": { "field": value, ... }, "TypeName#2": {...} },
//     "children": [node, ...]
//   }
// or an instance of a template, whose own keys are applied on top of the template's root:
//   {
//     "template": "Templates/Man", "name": "Man", "position": [0, 2],
//     "components": { "Man": { "field": value } },          // merged into the root's
//     "overrides": { "Head": { "components": {...}, "active": false } },  // descendants
//     "children": [node, ...]                               // appended
//   }
// Object references are paths of the file the value is written in: in a scene file from
// a root object ("Canvas/Panel"), in a template from its root ("." is the root itself,
// "Head/Eye" a descendant). Any error (unknown key, component or field, a wrong type, a
// broken reference, a missing template) fails the whole build with one DataError that
// names the file, the position, the object and the field.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/math.h"
#include "platform/scene/template_ref.h"

namespace eng {

class GameObject;
class JsonNode;
class Scene;

/// A component that completes its object once the file it is in has been built (every
/// field set, every reference resolved) and before any component of that file runs: for
/// example a rope that makes its segments from its settings, so that level files stay
/// short. It may create objects under its own object; at run time it need do nothing.
class AfterBuild {
 public:
  virtual ~AfterBuild() = default;
  virtual void afterBuild() = 0;
};

/// Where an instantiated template goes. Without a position it keeps its local pose.
struct Placement {
  GameObject* parent = nullptr;   // null: the root of the running scene
  std::optional<Vec3> position;   // world position
  std::optional<float> rotation;  // world rotation in degrees

  /// Under `parent`, at the template's own local pose.
  static Placement under(GameObject* parent) {
    Placement p;
    p.parent = parent;
    return p;
  }
};

class SceneBuilder {
 public:
  /// Builds "Scenes/<name>" into a scene that is not live yet. Throws DataError.
  static std::unique_ptr<Scene> buildScene(const std::string& name);
  /// Builds a scene from a parsed document (tests, tools). Throws DataError.
  static std::unique_ptr<Scene> buildScene(const std::string& name, const JsonNode& root);
  /// Makes a copy of a template in the running scene; its components get awake and
  /// onEnable before this returns. `overrides` is a node of the instance form above
  /// (without "template"). Throws DataError.
  static GameObject* instantiate(const TemplateRef& t, const Placement& where = {},
                                 const JsonNode* overrides = nullptr);
  /// As above; `prepare` sees the built copy before any of its components runs (to set
  /// fields that their creation step reads, as a template edited in place would).
  static GameObject* instantiate(const TemplateRef& t, const Placement& where,
                                 const JsonNode* overrides,
                                 const std::function<void(GameObject*)>& prepare);
  /// Forgets parsed template files (after they changed on disk).
  static void clearTemplateCache();
};

/// Instantiates a template; logs the error and returns null when it cannot be built.
GameObject* instantiate(const TemplateRef& t, const Placement& where = {});

}  // namespace eng
