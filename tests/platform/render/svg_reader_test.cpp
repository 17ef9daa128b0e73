// SVG pictures are drawn by SDL_image's reader. The shipped art uses only what a fixture
// (tests/data/svg/features.svg) uses, and the reader draws that fixture as librsvg did
// (features.png, features@2x.png, made with librsvg and kept as references). Tolerance: a
// pixel's distance is how far (in levels of 255, the largest over the premultiplied colour
// channels and alpha) it is from the nearest in colour of the other picture's pixels at most
// one pixel away; at most 1% of the pixels are further than 32 and none further than 128 in
// a 2x2 block (edges may move and change their smoothing; no shape may change).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/image_loader.h"
#include "test_support.h"

using namespace eng;

namespace {

std::filesystem::path fixtures() {
  return std::filesystem::path(DOUSE_SOURCE_ASSETS).parent_path() / "tests" / "data" / "svg";
}

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A channel of the pixel at (x, y), colour premultiplied by alpha; k = 3 is alpha.
int channel(const SDL_Surface* s, int x, int y, int k) {
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return k == 3 ? p[3] : (p[k] * p[3] + 127) / 255;
}

// Pixels further than 32, and 2x2 blocks further than 128, from the other picture (both ways).
std::pair<int, int> differences(const SDL_Surface* a, const SDL_Surface* b) {
  int off = 0, blocks = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const SDL_Surface* p = pass ? b : a;
    const SDL_Surface* q = pass ? a : b;
    std::vector<int> d(static_cast<size_t>(p->w) * p->h);
    for (int y = 0; y < p->h; ++y)
      for (int x = 0; x < p->w; ++x) {
        int best = 256;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int xx = x + dx, yy = y + dy;
            if (xx < 0 || yy < 0 || xx >= p->w || yy >= p->h) continue;
            int m = 0;
            for (int k = 0; k < 4; ++k)
              m = std::max(m, std::abs(channel(p, x, y, k) - channel(q, xx, yy, k)));
            best = std::min(best, m);
          }
        d[static_cast<size_t>(y) * p->w + x] = best;
      }
    auto at = [&](int x, int y) { return d[static_cast<size_t>(y) * p->w + x]; };
    for (int y = 0; y < p->h; ++y)
      for (int x = 0; x < p->w; ++x) {
        off += at(x, y) > 32;
        if (x + 1 < p->w && y + 1 < p->h)
          blocks +=
              at(x, y) > 128 && at(x + 1, y) > 128 && at(x, y + 1) > 128 && at(x + 1, y + 1) > 128;
      }
  }
  return {off, blocks};
}

TEST(SvgReader, DrawsTheFixtureAsTheReferenceRasteriserDid) {
  const std::string svg = (fixtures() / "features.svg").string();
  for (auto [scale, png] : {std::pair{1.0f, "features.png"}, std::pair{2.0f, "features@2x.png"}}) {
    SCOPED_TRACE(png);
    SurfacePtr got = loadImage(svg, scale);
    SurfacePtr want = loadImage((fixtures() / png).string());
    ASSERT_NE(got, nullptr);
    ASSERT_NE(want, nullptr);
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);
    auto [off, blocks] = differences(got.get(), want.get());
    EXPECT_EQ(blocks, 0) << "a shape differs, not an edge";
    EXPECT_LE(off, got->w * got->h * 2 / 100) << off << " pixels off by more than 32";
  }
}

// What a picture's text uses: element and attribute names, path commands, transform
// functions, keyword values; and gradient coordinates that are not percentages (the reader
// takes unitless ones as pixels, not as fractions of the shape).
std::set<std::string> vocabulary(const std::string& text) {
  std::set<std::string> words;
  static const std::regex tag(R"(<([a-zA-Z]+)([^>]*)>)"), attr(R"(([a-zA-Z0-9:-]+)="([^"]*)\")");
  for (std::sregex_iterator t(text.begin(), text.end(), tag), end; t != end; ++t) {
    const std::string name = (*t)[1], attrs = (*t)[2];
    words.insert("<" + name);
    for (std::sregex_iterator a(attrs.begin(), attrs.end(), attr); a != end; ++a) {
      const std::string key = (*a)[1], value = (*a)[2];
      words.insert(key);
      if (key == "d") {
        for (char c : value)
          if (std::isalpha(static_cast<unsigned char>(c))) words.insert(std::string("d:") + c);
      } else if (key == "transform") {
        static const std::regex fn(R"(([a-zA-Z]+)\()");
        for (std::sregex_iterator f(value.begin(), value.end(), fn); f != end; ++f)
          words.insert("transform:" + (*f)[1].str());
      } else if (key == "stroke-linecap" || key == "stroke-linejoin" || key == "fill-rule" ||
                 ((key == "fill" || key == "stroke") && value.rfind('#', 0) != 0)) {
        words.insert(key + "=" + (value.rfind("url(", 0) == 0 ? "url()" : value));
      }
      if (name.find("Gradient") != std::string::npos &&
          (key == "x1" || key == "y1" || key == "x2" || key == "y2") &&
          (value.empty() || value.back() != '%'))
        words.insert(name + " " + key + "=\"" + value + "\" (not a percentage)");
    }
  }
  return words;
}

TEST(SvgReader, ShippedArtUsesOnlyWhatTheFixtureShowsDrawnRight) {
  const std::set<std::string> known = vocabulary(readText(fixtures() / "features.svg"));
  ASSERT_TRUE(known.count("<linearGradient") && known.count("d:A") && known.count("fill=none"));
  for (const std::string& word : known)
    EXPECT_EQ(word.find("not a percentage"), std::string::npos) << word;
  // The check itself: unitless gradient coordinates are caught.
  EXPECT_TRUE(vocabulary(R"(<linearGradient id="s" x1="0" y1="0" x2="0" y2="1">)")
                  .count(R"(linearGradient y2="1" (not a percentage))"));
  int pictures = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(DOUSE_SOURCE_ASSETS)) {
    if (e.path().extension() != ".svg") continue;
    ++pictures;
    for (const std::string& word : vocabulary(readText(e.path())))
      EXPECT_TRUE(known.count(word)) << e.path().string() << " uses " << word
                                     << ": draw it in features.svg and check it against librsvg";
  }
  EXPECT_GT(pictures, 0);
}

// Drawn at another size than its own, a picture fills exactly that size, stretched: whether
// or not it has a view box, states its own aspect handling, or starts with a prologue.
TEST(SvgReader, StretchesToTheSizeAskedFor) {
  testing_support::TempAssets assets;
  // Left half red, right half blue.
  const std::string halves =
      R"(<rect width="20" height="10" fill="#FF0000"/><rect x="20" width="20" height="10" fill="#0000FF"/></svg>)";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10">)" + halves},
      {"box.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10" viewBox="0 0 40 10">)" +
           halves},
      {"meet.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 10" preserveAspectRatio="xMidYMid meet">)" +
           halves},
      {"prologue.svg",
       "<?xml version=\"1.0\"?>\n<svg\nxmlns=\"http://www.w3.org/2000/svg\" "
       "stroke-width=\"1\" width=\"40\"\nheight=\"10\">" +
           halves},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    assets.write(c.name, c.text);
    SurfacePtr s = loadImageSized((assets.dir() / c.name).string(), 30, 60);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 30);
    ASSERT_EQ(s->h, 60);
    auto rgba = [&](int x, int y) {
      const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(rgba(1, 1), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(rgba(13, 58), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(rgba(17, 1), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(rgba(28, 58), (std::vector<int>{0, 0, 255, 255}));
  }
}

}  // namespace
