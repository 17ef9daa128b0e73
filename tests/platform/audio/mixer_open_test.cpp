// Opening the real sound device through ALSA: libasound's own diagnostics stay off the
// terminal, and a machine without a usable device gets one warning.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/base/log.h"

namespace {

// Everything written to file descriptor 2 while it lives (libasound writes there directly).
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()), saved_(::dup(2)) {
    std::fflush(stderr);
    ::dup2(::fileno(file_), 2);
  }
  ~StderrCapture() {
    restore();
    std::fclose(file_);
  }
  std::string text() {
    restore();
    std::string out;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) out += static_cast<char>(c);
    return out;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::FILE* file_;
  int saved_;
};

TEST(MixerOpen, AlsaSaysNothingOnTheTerminalAndAMissingDeviceIsOneWarning) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  eng::LogCapture logs;
  std::string terminal;
  bool opened = false;
  {
    StderrCapture capture;
    auto backend = eng::openMixerBackend(8);
    opened = backend != nullptr;
    backend.reset();
    terminal = capture.text();
  }
  if (before)
    ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    ::unsetenv("SDL_AUDIODRIVER");
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);

  EXPECT_EQ(terminal.find("ALSA lib"), std::string::npos) << terminal;
  if (!opened) {
    EXPECT_EQ(logs.count("audio: "), 1) << logs.all();
    EXPECT_TRUE(logs.contains("running silent", eng::LogLevel::Warning)) << logs.all();
  }
}

}  // namespace
