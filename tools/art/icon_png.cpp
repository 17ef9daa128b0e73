// Rasterises a square SVG picture into PNG files of the given sizes, with the engine's own
// SVG decoder (the build makes the hicolor icons with it):
//
//   douse_icon_png picture.svg out_dir 16 32 ...   writes out_dir/<size>x<size>/douse.png

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/image_loader.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s picture.svg out_dir size...\n", argv[0]);
    return 2;
  }
  const std::string svg = argv[1];
  const std::filesystem::path out = argv[2];
  const eng::Vec2 natural = eng::imageNaturalSize(svg);
  if (natural.x <= 0 || natural.x != natural.y) {
    std::fprintf(stderr, "%s: not a square picture\n", svg.c_str());
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0) {
      std::fprintf(stderr, "bad size \"%s\"\n", argv[i]);
      return 2;
    }
    eng::SurfacePtr s = eng::loadImage(svg, static_cast<float>(size) / natural.x);
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    std::filesystem::create_directories(out / dim);
    const std::filesystem::path png = out / dim / "douse.png";
    if (!s || s->w != size || IMG_SavePNG(s.get(), png.c_str()) != 0) {
      std::fprintf(stderr, "%s: cannot write %s\n", svg.c_str(), png.c_str());
      return 1;
    }
  }
  return 0;
}
