#include "platform/render/image_loader.h"

#include <SDL_image.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/base/log.h"

namespace eng {

bool isSvgFile(const std::string& file) {
  return file.size() > 4 && (file.compare(file.size() - 4, 4, ".svg") == 0 ||
                             file.compare(file.size() - 4, 4, ".SVG") == 0);
}

namespace {

struct RsvgDeleter {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using RsvgPtr = std::unique_ptr<RsvgHandle, RsvgDeleter>;

RsvgPtr openSvg(const std::string& file) {
  GError* error = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_file(file.c_str(), &error);
  if (!h) {
    Log::error("cannot read the picture ", file, ": ", error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return nullptr;
  }
  return RsvgPtr(h);
}

Vec2 svgSize(RsvgHandle* h) {
  gdouble w = 0, hgt = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt)) {
    return {static_cast<float>(w), static_cast<float>(hgt)};
  }
  // No width/height attributes: fall back to the view box.
  gboolean hasW, hasH, hasViewBox;
  RsvgLength lw, lh;
  RsvgRectangle vb;
  rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasViewBox, &vb);
  if (hasViewBox) return {static_cast<float>(vb.width), static_cast<float>(vb.height)};
  return {};
}

// At `scale` times its own size, or at w x h pixels when those are given.
SurfacePtr loadSvg(const std::string& file, float scale, int w = 0, int hgt = 0) {
  RsvgPtr h = openSvg(file);
  if (!h) return nullptr;
  Vec2 size = svgSize(h.get());
  bool stretch = w > 0 && hgt > 0;  // to the given size, whatever its aspect
  if (!stretch) {
    w = std::max(1, static_cast<int>(std::ceil(size.x * scale)));
    hgt = std::max(1, static_cast<int>(std::ceil(size.y * scale)));
  }
  if (size.x <= 0 || size.y <= 0 || w > 8192 || hgt > 8192) {
    Log::error("cannot read the picture ", file, ": it has no usable size");
    return nullptr;
  }
  cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
  cairo_t* cr = cairo_create(cs);
  RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(hgt)};
  if (stretch) {
    cairo_scale(cr, w / static_cast<double>(size.x), hgt / static_cast<double>(size.y));
    viewport = {0, 0, static_cast<double>(size.x), static_cast<double>(size.y)};
  }
  GError* error = nullptr;
  bool ok = rsvg_handle_render_document(h.get(), cr, &viewport, &error);
  cairo_destroy(cr);
  cairo_surface_flush(cs);
  if (!ok) {
    Log::error("cannot draw the picture ", file, ": ", error ? error->message : "unknown error");
    if (error) g_error_free(error);
    cairo_surface_destroy(cs);
    return nullptr;
  }
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, hgt, 32, SDL_PIXELFORMAT_RGBA32));
  if (!out) {
    cairo_surface_destroy(cs);
    return nullptr;
  }
  // Cairo keeps premultiplied native-endian ARGB; SDL blends straight RGBA.
  const unsigned char* src = cairo_image_surface_get_data(cs);
  int srcStride = cairo_image_surface_get_stride(cs);
  SDL_LockSurface(out.get());
  for (int y = 0; y < hgt; ++y) {
    const uint32_t* s = reinterpret_cast<const uint32_t*>(src + y * srcStride);
    uint8_t* d = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
    for (int x = 0; x < w; ++x) {
      uint32_t p = s[x];
      uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      if (a != 0 && a != 255) {
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
      }
      d[x * 4 + 0] = static_cast<uint8_t>(r);
      d[x * 4 + 1] = static_cast<uint8_t>(g);
      d[x * 4 + 2] = static_cast<uint8_t>(b);
      d[x * 4 + 3] = static_cast<uint8_t>(a);
    }
  }
  SDL_UnlockSurface(out.get());
  cairo_surface_destroy(cs);
  return out;
}

}  // namespace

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
    RsvgPtr h = openSvg(file);
    return h ? svgSize(h.get()) : Vec2{};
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
