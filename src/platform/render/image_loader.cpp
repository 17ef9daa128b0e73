#include "platform/render/image_loader.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/base/log.h"

namespace eng {

bool isSvgFile(const std::string& file) {
  // The length test keeps the offset from wrapping below zero and rules out a bare ".svg". Mixed
  // case such as ".Svg" does not count as SVG.
  return file.size() > 4 && (file.compare(file.size() - 4, 4, ".svg") == 0 ||
                             file.compare(file.size() - 4, 4, ".SVG") == 0);
}

namespace {

// A plain number of pixels ("96", "12.5", "40px") in attribute `name` of an SVG start tag.
bool svgLength(std::string_view tag, const char* name, float& out) {
  std::string key = std::string(" ") + name + "=\"";
  size_t at = tag.find(key);
  if (at == std::string_view::npos) return false;
  std::string value(tag.substr(at + key.size(), tag.find('"', at + key.size()) - at - key.size()));
  if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0)
    value.resize(value.size() - 2);
  if (value.empty() || value.find_first_not_of("0123456789.") != std::string::npos) return false;
  char* end = nullptr;
  out = std::strtof(value.c_str(), &end);
  return end && *end == '\0' && out > 0;
}

// The view box's width and height in an SVG start tag.
bool svgViewBoxSize(std::string_view tag, Vec2& out) {
  size_t at = tag.find(" viewBox=\"");
  if (at == std::string_view::npos) return false;
  std::string value(tag.substr(at + 10, tag.find('"', at + 10) - at - 10));
  float box[4];
  const char* p = value.c_str();
  for (float& v : box) {
    char* end = nullptr;
    v = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
    while (*p == ' ' || *p == ',') ++p;
  }
  out = {box[2], box[3]};
  return out.x > 0 && out.y > 0;
}

// Where the root <svg ...> start tag is in `text` (from '<' to before '>'); npos when none.
std::string_view rootTag(std::string_view text) {
  for (size_t at = text.find("<svg"); at != std::string_view::npos;
       at = text.find("<svg", at + 4)) {
    if (at + 4 < text.size() && std::isspace(static_cast<unsigned char>(text[at + 4]))) {
      size_t end = text.find('>', at);
      if (end == std::string_view::npos) return {};
      return text.substr(at, end - at);
    }
  }
  return {};
}

// Drops attribute `name` (and its value) from the start tag `tag`.
void dropAttribute(std::string& tag, const std::string& name) {
  for (size_t at = 0; (at = tag.find(name + "=\"", at)) != std::string::npos;) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) {
      at += name.size();
      continue;
    }
    size_t close = tag.find('"', at + name.size() + 2);
    if (close == std::string::npos) return;
    tag.erase(at - 1, close + 1 - (at - 1));
    at -= 1;
  }
}

bool readFile(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// SDL_image's SVG reader, to exactly w x h pixels. It keeps a picture's aspect, so the root
// tag is given that size and told to stretch its view box over it.
SurfacePtr rasteriseSvg(std::string text, Vec2 natural, int w, int h) {
  std::string_view tag = rootTag(text);
  size_t at = static_cast<size_t>(tag.data() - text.data());
  std::string root(tag);
  Vec2 box;
  bool hasBox = svgViewBoxSize(tag, box);
  for (const char* name : {"width", "height", "preserveAspectRatio"}) dropAttribute(root, name);
  root += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
          "\" preserveAspectRatio=\"none\"";
  if (!hasBox) {
    root += " viewBox=\"0 0 " + std::to_string(natural.x) + " " + std::to_string(natural.y) + "\"";
  }
  text.replace(at, tag.size(), root);
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SurfacePtr raw(rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr);
  if (rw) SDL_RWclose(rw);
  if (!raw || raw->w != w || raw->h != h) return nullptr;
  if (raw->format->format == SDL_PIXELFORMAT_RGBA32) return raw;
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// An SVG's size from its root tag: width and height in pixels, else its view box's.
bool svgTagSize(std::string_view tag, Vec2& size) {
  if (svgLength(tag, "width", size.x) && svgLength(tag, "height", size.y)) return true;
  return svgViewBoxSize(tag, size);
}

// At `scale` times its own size, or at w x h pixels when those are given.
SurfacePtr loadSvg(const std::string& file, float scale, int w = 0, int hgt = 0) {
  std::string text;
  bool read = readFile(file, text);
  Vec2 size;
  std::string_view tag = rootTag(text);
  if (!read || tag.empty()) {
    Log::error("cannot read the picture ", file, ": ",
               read ? "it has no <svg> tag" : "the file cannot be read");
    return nullptr;
  }
  if (!svgTagSize(tag, size)) {
    // Sizes in other units: the reader works them out.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SurfacePtr natural(rw ? IMG_LoadSVG_RW(rw) : nullptr);
    if (rw) SDL_RWclose(rw);
    if (natural) size = {static_cast<float>(natural->w), static_cast<float>(natural->h)};
  }
  bool stretch = w > 0 && hgt > 0;  // to the given size, whatever its aspect
  if (!stretch) {
    w = std::max(1, static_cast<int>(std::ceil(size.x * scale)));
    hgt = std::max(1, static_cast<int>(std::ceil(size.y * scale)));
  }
  if (size.x <= 0 || size.y <= 0 || w > 8192 || hgt > 8192) {
    Log::error("cannot read the picture ", file, ": it has no usable size");
    return nullptr;
  }
  SurfacePtr out = rasteriseSvg(std::move(text), size, w, hgt);
  if (!out) Log::error("cannot draw the picture ", file, ": ", IMG_GetError());
  return out;
}

}  // namespace

bool quickImageSize(const std::string& file, Vec2& size) {
  std::ifstream in(file, std::ios::binary);
  char head[512] = {};
  in.read(head, sizeof head);
  std::string_view got(head, static_cast<size_t>(in.gcount()));
  if (isSvgFile(file)) {
    size_t start = got.find("<svg ");
    size_t end = start == std::string_view::npos ? start : got.find('>', start);
    if (end == std::string_view::npos) return false;
    std::string_view tag = got.substr(start, end - start);
    return svgLength(tag, "width", size.x) && svgLength(tag, "height", size.y);
  }
  // A PNG's size is in its first chunk, IHDR.
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (got.size() < 24 || std::memcmp(got.data(), kPng, 8) != 0 || got.substr(12, 4) != "IHDR")
    return false;
  auto be32 = [&](size_t i) {
    const auto* b = reinterpret_cast<const unsigned char*>(got.data() + i);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  };
  size = {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
  return size.x > 0 && size.y > 0;
}

Vec2 imageNaturalSize(const std::string& file) {
  // Most pictures say their size in their first bytes: no need to parse or decode them.
  if (Vec2 quick; quickImageSize(file, quick)) return quick;
  if (isSvgFile(file)) {
    std::string text;
    bool read = readFile(file, text);
    std::string_view tag = rootTag(text);
    Vec2 size;
    if (read && !tag.empty() && svgTagSize(tag, size)) return size;
    SurfacePtr s = read && !tag.empty() ? loadSvg(file, 1) : nullptr;
    return s ? Vec2{static_cast<float>(s->w), static_cast<float>(s->h)} : Vec2{};
  }
  SurfacePtr s(IMG_Load(file.c_str()));
  if (!s) return {};
  return {static_cast<float>(s->w), static_cast<float>(s->h)};
}

SurfacePtr loadImageSized(const std::string& file, int w, int h) {
  if (isSvgFile(file)) return loadSvg(file, 1, w, h);
  return loadImage(file);
}

SurfacePtr loadImage(const std::string& file, float scale) {
  if (isSvgFile(file)) return loadSvg(file, scale);
  SurfacePtr raw(IMG_Load(file.c_str()));
  if (!raw) {
    Log::error("cannot read the picture ", file, ": ", IMG_GetError());
    return nullptr;
  }
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
  return rgba;
}

}  // namespace eng
