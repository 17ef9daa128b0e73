/*
 * Reads and writes an optional surface material as JSON; reading fills a local value and assigns
 * it at the end.
 */
#include "platform/physics/physics_types.h"

#include <set>

namespace eng {

void FieldCodec<MaterialOverride>::read(const JsonNode& n, MaterialOverride& v, FieldReader&) {
  if (n.isNull()) {
    v.reset();
    return;
  }
  // Starts from the struct's defaults, so an object naming just bounciness keeps friction 0.4, and
  // an empty object gives a material of 0.4 and 0, not an empty override.
  PhysicsMaterial2D m;
  if (n.isArray()) {
    if (n.size() != 2) n.fail("expected [friction, bounciness], found " + n.describe());
    m.friction = n[0].asFloat();
    m.bounciness = n[1].asFloat();
  } else if (n.isObject()) {
    for (const auto& [key, value] : n.members()) {
      if (key == "friction")
        m.friction = value.asFloat();
      else if (key == "bounciness")
        m.bounciness = value.asFloat();
      else
        value.fail("unknown key \"" + key + "\" in a material (expected friction, bounciness)");
    }
  } else {
    n.fail("expected a material {\"friction\": f, \"bounciness\": b} or null, found " +
           n.describe());
  }
  if (m.friction < 0 || m.bounciness < 0) n.fail("friction and bounciness cannot be negative");
  v = m;
}

void FieldCodec<MaterialOverride>::write(const MaterialOverride& v, JsonWriter& w) {
  if (!v) {
    w.null();
    return;
  }
  // The array order matches what read expects: friction first, then bounciness.
  w.beginArray();
  w.number(v->friction);
  w.number(v->bounciness);
  w.endArray();
}

}  // namespace eng
