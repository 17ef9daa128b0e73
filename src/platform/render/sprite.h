#pragma once
// Sprites: pictures under assets/ with how they sit in the world. A sprite "Man/man0/head"
// is the file Man/man0/head.svg (or .png); an optional Man/man0/head.sprite.json next to it
// sets {"pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [left, bottom, right, top]}.
// The border (in picture pixels) is what sliced drawing keeps unstretched.

#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/scene/field_codec.h"

namespace eng {

struct Sprite {
  std::string path;  // resource path, as asked for
  std::string file;  // the picture file
  bool svg = false;
  Vec2 pixelSize;          // natural size in picture pixels
  Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left corner
  float pixelsPerUnit = 100;
  float border[4] = {0, 0, 0, 0};  // left, bottom, right, top in picture pixels

  /// Size in world units when drawn at scale 1.
  Vec2 worldSize() const { return pixelSize / pixelsPerUnit; }
  bool hasBorder() const {
    return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
  }

  /// The sprite at a resource path, loaded once; null (logged once) when there is none.
  static std::shared_ptr<const Sprite> load(const std::string& path);
  static bool exists(const std::string& path);
};

/// A sprite field: a resource path that loads on first use.
class SpriteRef {
 public:
  SpriteRef() = default;
  SpriteRef(std::string path) : path_(std::move(path)) {}
  SpriteRef(const char* path) : path_(path) {}
  SpriteRef(std::shared_ptr<const Sprite> s)
      : path_(s ? s->path : ""), sprite_(std::move(s)), loaded_(true) {}
  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty(); }
  const Sprite* get() const {
    if (!loaded_) {
      loaded_ = true;
      if (!path_.empty()) sprite_ = Sprite::load(path_);
    }
    return sprite_.get();
  }
  std::shared_ptr<const Sprite> shared() const {
    get();
    return sprite_;
  }
  const Sprite* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const SpriteRef& o) const { return path_ == o.path_; }

 private:
  std::string path_;
  mutable std::shared_ptr<const Sprite> sprite_;
  mutable bool loaded_ = false;
};

template <>
struct FieldCodec<SpriteRef> {
  static std::string typeName() { return "sprite"; }
  static void read(const JsonNode& n, SpriteRef& v, FieldReader& r) {
    if (n.isNull()) {
      v = {};
      return;
    }
    const std::string& path = n.asString();
    if (!Sprite::exists(path)) n.fail("no sprite \"" + path + "\" (a .svg or .png under assets/)");
    (void)r;
    v = SpriteRef(path);
  }
  static void write(const SpriteRef& v, JsonWriter& w) {
    if (v.empty())
      w.null();
    else
      w.string(v.path());
  }
};

/// Named drawing layers: things on a later layer draw over earlier ones, whatever their
/// order inside a layer. The game sets the list once at start.
class SortingLayers {
 public:
  static void set(std::initializer_list<const char*> names);
  /// The index of a layer; unknown names give the "Default" layer's index (0 if none).
  static int index(const std::string& name);
  static bool known(const std::string& name);
};

/// A sorting layer field: the layer's name in files.
struct SortingLayer {
  std::string name = "Default";
  int index() const { return SortingLayers::index(name); }
  bool operator==(const SortingLayer&) const = default;
};

template <>
struct FieldCodec<SortingLayer> {
  static std::string typeName() { return "sortingLayer"; }
  static void read(const JsonNode& n, SortingLayer& v, FieldReader&) {
    const std::string& s = n.asString();
    if (!SortingLayers::known(s)) n.fail("unknown sorting layer \"" + s + "\"");
    v.name = s;
  }
  static void write(const SortingLayer& v, JsonWriter& w) { w.string(v.name); }
};

}  // namespace eng
