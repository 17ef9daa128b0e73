#include "platform/app/options.h"

#include <cstdlib>
#include <sstream>

#include "platform/app/bench.h"

namespace eng {

Options parseOptions(int argc, const char* const* argv) {
  Options o;
  auto value = [&](int& i, const std::string& flag) -> std::string {
    if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scene") {
      o.scene = value(i, a);
    } else if (a == "--frames") {
      std::string v = value(i, a);
      char* end = nullptr;
      long long n = std::strtoll(v.c_str(), &end, 10);
      if (v.empty() || *end || n < 0) throw std::invalid_argument("--frames needs a whole number >= 0, not \"" + v + "\"");
      o.frames = n;
    } else if (a == "--data-dir") {
      o.dataDir = value(i, a);
    } else if (a == "--assets") {
      o.assetsDir = value(i, a);
    } else if (a == "--script") {
      o.script = value(i, a);
    } else if (a == "--log-level") {
      std::string v = value(i, a);
      if (v == "info") o.logLevel = LogLevel::Info;
      else if (v == "warning") o.logLevel = LogLevel::Warning;
      else if (v == "error") o.logLevel = LogLevel::Error;
      else throw std::invalid_argument("--log-level is info, warning or error, not \"" + v + "\"");
    } else if (a == "--bench") {
      o.bench = value(i, a);
      while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) o.benchArgs.push_back(argv[++i]);
    } else {
      throw std::invalid_argument("unknown option \"" + a + "\"");
    }
  }
  return o;
}

std::string helpText(const GameConfig& game) {
  std::ostringstream s;
  s << "Usage: " << game.binary << " [options]\n\n"
    << "Without options the game opens its window and starts.\n\n"
    << "Options:\n"
    << "  --help               show this help and exit\n"
    << "  --version            print the version and exit\n"
    << "  --headless           run without a window on a fixed 1/60 s virtual clock\n"
    << "  --scene NAME         start in scene NAME (default: " << game.firstScene << ")\n"
    << "  --frames N           stop after N frames\n"
    << "  --data-dir DIR       keep the progress store, cache and log in DIR\n"
    << "                       (default: the per-user data folder)\n"
    << "  --assets DIR         read the shipped resources from DIR\n"
    << "  --script FILE        play the steps of FILE (JSON lines), then exit with 0,\n"
    << "                       or non-zero naming the step that failed\n"
    << "  --log-level LEVEL    info, warning or error: the least level printed to stderr\n"
    << "  --bench NAME [ARGS]  run a benchmark and print its figures:\n";
  for (const BenchInfo& b : benches()) s << "                         " << b.name << ": " << b.description << "\n";
  s << "\nScript steps, one JSON object per line (lines starting with # are comments):\n"
    << "  {\"do\":\"tap\",\"at\":[x,y]}              tap a screen point (game pixels,\n"
    << "                                       origin bottom-left, y up)\n"
    << "  {\"do\":\"tap\",\"object\":\"Canvas/Play\"}   tap the object at that scene path\n"
    << "  {\"do\":\"drag\",\"from\":[x,y],\"to\":[x,y],\"seconds\":0.5}\n"
    << "  {\"do\":\"back\"}                        press the back key\n"
    << "  {\"do\":\"wait\",\"seconds\":1.5}  or  {\"do\":\"wait\",\"frames\":10}\n"
    << "  {\"do\":\"wait_scene\",\"scene\":\"Home\",\"timeout\":30}\n"
    << "  {\"do\":\"wait_object\",\"object\":\"Canvas/Dialog\",\"timeout\":10}\n"
    << "  {\"do\":\"assert_scene\",\"scene\":\"Home\"}\n"
    << "  {\"do\":\"assert_pref\",\"key\":\"coin\",\"equals\":400}   (a number or a text)\n"
    << "  {\"do\":\"screenshot\",\"file\":\"shot.png\"}\n"
    << "  {\"do\":\"log\",\"text\":\"...\"}\n";
  return s.str();
}

}  // namespace eng
