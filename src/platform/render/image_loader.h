#pragma once
// Decoding pictures: PNG and SVG through SDL_image (its SVG reader, rasterised at the
// pixel size the screen needs).

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/base/math.h"

namespace eng {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// The natural size of a picture file in pixels (an SVG's intrinsic size); zero when it
/// cannot be read.
Vec2 imageNaturalSize(const std::string& file);

/// The size a picture's first bytes give (a PNG's header, an SVG's width and height in
/// plain pixels); false when they do not tell, and the picture must be read.
bool quickImageSize(const std::string& file, Vec2& size);

/// Decodes a picture into a 32-bit RGBA surface with straight (not premultiplied) alpha.
/// `scale` multiplies an SVG's intrinsic size; PNGs always come at their own size.
/// Null (with a log line naming the file) when it cannot be decoded.
SurfacePtr loadImage(const std::string& file, float scale = 1.0f);

/// An SVG rasterised to exactly w x h pixels (drawn at that size, it blits unscaled); a
/// PNG at its own size.
SurfacePtr loadImageSized(const std::string& file, int w, int h);

/// Whether the file is an SVG (by extension).
bool isSvgFile(const std::string& file);

}  // namespace eng
