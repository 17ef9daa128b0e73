#pragma once
// How each kind of field value is read from a scene or template file and written back.
//   numbers, bools, text        3, 2.5, true, "text"
//   Vec2 / Vec3                 [x, y] / [x, y] or [x, y, z]
//   Color                       "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] in 0..1
//   enums                       the value's name, "REPLACE_CURRENT"
//   lists                       [ ... ]
//   Ref<GameObject>, Ref<T>     a path in the same file: "Canvas/Panel/Button" (null: none)
//   TemplateRef, ResourcePath   a path under assets/: "Templates/Man"

#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/data/json.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_ref.h"

namespace eng {

/// Names of an enum's values for scene files. Specialise with ENG_ENUM_NAMES.
template <class E>
struct EnumNames;

#define ENG_ENUM_NAMES(E, ...)                                                   \
  template <>                                                                    \
  struct eng::EnumNames<E> {                                                     \
    static const std::vector<std::pair<const char*, E>>& list() {                \
      static const std::vector<std::pair<const char*, E>> names = {__VA_ARGS__}; \
      return names;                                                              \
    }                                                                            \
  }

/// What field reading needs from the file being built.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  /// Resolves an object path of the file once every object of it exists. `assign` may
  /// throw DataError (for example when the object lacks the wanted component).
  virtual void deferObject(const JsonNode& node, std::function<void(GameObject*)> assign) = 0;
  /// Checks that a template or resource path names something that exists.
  virtual void checkTemplate(const JsonNode& node, const std::string& path) = 0;
  virtual void checkResource(const JsonNode& node, const std::string& path) = 0;
};

/// Minimal JSON text writer for field values.
class JsonWriter {
 public:
  void null() {
    sep();
    out_ += "null";
  }
  void boolean(bool b) {
    sep();
    out_ += b ? "true" : "false";
  }
  void number(double v);
  void integer(long long v) {
    sep();
    out_ += std::to_string(v);
  }
  void string(std::string_view s);
  void beginArray() {
    sep();
    out_ += '[';
    first_ = true;
  }
  void endArray() {
    out_ += ']';
    first_ = false;
  }
  void beginObject() {
    sep();
    out_ += '{';
    first_ = true;
  }
  /// The key of the next value in an object.
  void key(std::string_view k) {
    string(k);
    out_ += ':';
    first_ = true;
  }
  void endObject() {
    out_ += '}';
    first_ = false;
  }
  const std::string& text() const { return out_; }

 private:
  void sep() {
    if (!first_ && !out_.empty() && out_.back() != '[') out_ += ',';
    first_ = false;
  }
  std::string out_;
  bool first_ = true;
};

/// Reads a GameObject path or component reference; implemented in scene_builder.cpp.
std::string objectPathForMessage(const GameObject* o);
std::string componentNameForMessage(const std::type_info& t);

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static std::string typeName() { return "bool"; }
  static void read(const JsonNode& n, bool& v, FieldReader&) { v = n.asBool(); }
  static void write(const bool& v, JsonWriter& w) { w.boolean(v); }
};

template <>
struct FieldCodec<int> {
  static std::string typeName() { return "int"; }
  static void read(const JsonNode& n, int& v, FieldReader&) { v = n.asInt(); }
  static void write(const int& v, JsonWriter& w) { w.integer(v); }
};

template <>
struct FieldCodec<float> {
  static std::string typeName() { return "float"; }
  static void read(const JsonNode& n, float& v, FieldReader&) { v = n.asFloat(); }
  static void write(const float& v, JsonWriter& w) { w.number(v); }
};

template <>
struct FieldCodec<double> {
  static std::string typeName() { return "double"; }
  static void read(const JsonNode& n, double& v, FieldReader&) { v = n.asDouble(); }
  static void write(const double& v, JsonWriter& w) { w.number(v); }
};

template <>
struct FieldCodec<std::string> {
  static std::string typeName() { return "text"; }
  static void read(const JsonNode& n, std::string& v, FieldReader&) { v = n.asString(); }
  static void write(const std::string& v, JsonWriter& w) { w.string(v); }
};

template <>
struct FieldCodec<Vec2> {
  static std::string typeName() { return "Vec2"; }
  static void read(const JsonNode& n, Vec2& v, FieldReader&) {
    if (!n.isArray() || n.size() != 2) n.fail("expected [x, y], found " + n.describe());
    v = {n[0].asFloat(), n[1].asFloat()};
  }
  static void write(const Vec2& v, JsonWriter& w) {
    w.beginArray();
    w.number(v.x);
    w.number(v.y);
    w.endArray();
  }
};

template <>
struct FieldCodec<Vec3> {
  static std::string typeName() { return "Vec3"; }
  static void read(const JsonNode& n, Vec3& v, FieldReader&) {
    if (!n.isArray() || n.size() < 2 || n.size() > 3) {
      n.fail("expected [x, y] or [x, y, z], found " + n.describe());
    }
    v = {n[0].asFloat(), n[1].asFloat(), n.size() == 3 ? n[2].asFloat() : 0.0f};
  }
  static void write(const Vec3& v, JsonWriter& w) {
    w.beginArray();
    w.number(v.x);
    w.number(v.y);
    w.number(v.z);
    w.endArray();
  }
};

template <>
struct FieldCodec<Color> {
  static std::string typeName() { return "Color"; }
  static void read(const JsonNode& n, Color& v, FieldReader&);
  static void write(const Color& v, JsonWriter& w);
};

/// The enumerator named `s`; fails at `where` naming the known names.
template <class E>
E enumFromName(const std::string& s, const JsonNode& where, const char* what = "value") {
  std::string known;
  for (const auto& [name, value] : EnumNames<E>::list()) {
    if (s == name) return value;
    known += known.empty() ? "" : ", ";
    known += name;
  }
  where.fail(std::string("unknown ") + what + " \"" + s + "\" (expected one of: " + known + ")");
}

/// The enumerator's name, or empty for a value without one.
template <class E>
std::string enumName(E v) {
  for (const auto& [name, value] : EnumNames<E>::list())
    if (value == v) return name;
  return {};
}

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string typeName() { return "enum"; }
  static void read(const JsonNode& n, E& v, FieldReader&) { v = enumFromName<E>(n.asString(), n); }
  static void write(const E& v, JsonWriter& w) {
    std::string name = enumName(v);
    if (name.empty())
      w.integer(static_cast<long long>(v));
    else
      w.string(name);
  }
};

/// An object whose keys are strings, or the names of an enum's values.
template <class K, class V>
struct FieldCodec<std::map<K, V>> {
  static std::string typeName() { return "map<" + FieldCodec<V>::typeName() + ">"; }
  static void read(const JsonNode& n, std::map<K, V>& m, FieldReader& r) {
    m.clear();
    for (const auto& [key, value] : n.members()) {
      if constexpr (std::is_enum_v<K>)
        FieldCodec<V>::read(value, m[enumFromName<K>(key, value, "key")], r);
      else
        FieldCodec<V>::read(value, m[key], r);
    }
  }
  static void write(const std::map<K, V>& m, JsonWriter& w) {
    w.beginObject();
    for (const auto& [key, value] : m) {
      if constexpr (std::is_enum_v<K>)
        w.key(enumName(key));
      else
        w.key(key);
      FieldCodec<V>::write(value, w);
    }
    w.endObject();
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string typeName() { return "list<" + FieldCodec<T>::typeName() + ">"; }
  static void read(const JsonNode& n, std::vector<T>& v, FieldReader& r) {
    const auto& items = n.items();
    v.clear();
    v.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) FieldCodec<T>::read(items[i], v[i], r);
  }
  static void write(const std::vector<T>& v, JsonWriter& w) {
    w.beginArray();
    for (const T& x : v) FieldCodec<T>::write(x, w);
    w.endArray();
  }
};

// std::vector<bool> has proxy elements; read it through a plain copy.
template <>
struct FieldCodec<std::vector<bool>> {
  static std::string typeName() { return "list<bool>"; }
  static void read(const JsonNode& n, std::vector<bool>& v, FieldReader&) {
    v.clear();
    for (const auto& i : n.items()) v.push_back(i.asBool());
  }
  static void write(const std::vector<bool>& v, JsonWriter& w) {
    w.beginArray();
    for (bool x : v) w.boolean(x);
    w.endArray();
  }
};

template <>
struct FieldCodec<TemplateRef> {
  static std::string typeName() { return "template"; }
  static void read(const JsonNode& n, TemplateRef& v, FieldReader& r) {
    if (n.isNull()) {
      v = {};
      return;
    }
    v.path = n.asString();
    r.checkTemplate(n, v.path);
  }
  static void write(const TemplateRef& v, JsonWriter& w) {
    if (v.empty())
      w.null();
    else
      w.string(v.path);
  }
};

template <>
struct FieldCodec<ResourcePath> {
  static std::string typeName() { return "resource"; }
  static void read(const JsonNode& n, ResourcePath& v, FieldReader& r) {
    if (n.isNull()) {
      v = {};
      return;
    }
    v.path = n.asString();
    r.checkResource(n, v.path);
  }
  static void write(const ResourcePath& v, JsonWriter& w) {
    if (v.empty())
      w.null();
    else
      w.string(v.path);
  }
};

// References to objects and components of the same file, resolved after it is built.
void readObjectRef(const JsonNode& n, FieldReader& r, std::function<void(GameObject*)> assign);
void writeObjectRef(const GameObject* o, JsonWriter& w);

template <class T>
struct FieldCodec<Ref<T>> {
  static std::string typeName() {
    if constexpr (std::is_same_v<T, GameObject>)
      return "Ref<GameObject>";
    else
      return "Ref<" + componentNameForMessage(typeid(T)) + ">";
  }
  static void read(const JsonNode& n, Ref<T>& v, FieldReader& r) {
    v = nullptr;
    readObjectRef(n, r, [&](GameObject* o) {
      if constexpr (std::is_same_v<T, GameObject>) {
        v = o;
      } else {
        T* c = o->template getComponent<T>();
        if (!c) {
          n.fail("object \"" + objectPathForMessage(o) + "\" has no " +
                 componentNameForMessage(typeid(T)) + " component");
        }
        v = c;
      }
    });
  }
  static void write(const Ref<T>& v, JsonWriter& w) {
    if constexpr (std::is_same_v<T, GameObject>) {
      writeObjectRef(v.get(), w);
    } else {
      T* c = v.get();
      writeObjectRef(c ? c->gameObject() : nullptr, w);
    }
  }
};

}  // namespace eng
