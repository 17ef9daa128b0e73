/*
 * Sends each log line to stderr, to an optional file and to the registered sinks. All of them hang
 * off one shared state guarded by a mutex, which write holds for stderr and the file but releases
 * before it calls the sinks. LogCapture is itself such a sink, registered for as long as it lives.
 */
#include "platform/base/log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  LogLevel stderrLevel = LogLevel::Info;
  std::map<int, Log::Sink> sinks;
  int nextSink = 1;
};

LogState& state() {
  // Built on first use, so logging already works while other static objects are being constructed.
  static LogState s;
  return s;
}

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
  LogState& s = state();
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (level >= s.stderrLevel) {
      // The explicit length is needed because a string_view need not end in a null character.
      std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(line.size()),
                   line.data());
    }
    if (s.file.is_open()) {
      s.file << '[' << levelName(level) << "] " << line << '\n';
      s.file.flush();
    }
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  // Sinks run outside the lock so that they may log themselves.
  for (auto& sink : sinks) sink(level, line);
}

bool Log::openFile(const std::filesystem::path& file) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Opening an ofstream that is already open fails, so the former file is closed first.
  if (s.file.is_open()) s.file.close();
  // With an error_code these calls report failure instead of throwing, so a failed rename does not
  // keep the new log from being opened.
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::filesystem::path old = file;
    // `+=` appends to the name itself: game.log becomes game.log.1, where `/=` would make a path
    // below it.
    old += ".1";
    std::filesystem::rename(file, old, ec);
  }
  s.file.open(file, std::ios::out | std::ios::trunc);
  return s.file.is_open();
}

void Log::closeFile() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
}

void Log::setStderrLevel(LogLevel level) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = level;
}

int Log::addSink(Sink sink) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Ids start at 1 and are not reused, so removing an old id again cannot hit a newer sink.
  int id = s.nextSink++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::removeSink(int id) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

LogCapture::LogCapture() {
  sink_ = Log::addSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  Log::removeSink(sink_);
}

bool LogCapture::contains(std::string_view text, LogLevel atLeast) const {
  for (const Line& l : lines_)
    if (l.level >= atLeast && l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::count(std::string_view text) const {
  // Counts lines, not occurrences: a line holding the text twice adds one.
  int n = 0;
  for (const Line& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

std::string LogCapture::all() const {
  std::string out;
  for (const Line& l : lines_) out += l.text + "\n";
  return out;
}

}  // namespace eng
