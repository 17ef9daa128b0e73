#pragma once
// The engine log: levelled lines to stderr and to a file in the data folder.
// Safe to call from any thread (the network layer logs from its worker).

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Debug lines are for tuning (one per collision, say): printed only when asked for.
enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  /// Each argument is streamed with operator<<, without separators.
  template <class... A>
  static void debug(const A&... a) {
    write(LogLevel::Debug, concat(a...));
  }
  template <class... A>
  static void info(const A&... a) {
    write(LogLevel::Info, concat(a...));
  }
  template <class... A>
  static void warning(const A&... a) {
    write(LogLevel::Warning, concat(a...));
  }
  template <class... A>
  static void error(const A&... a) {
    write(LogLevel::Error, concat(a...));
  }

  static void write(LogLevel level, std::string_view line);

  /// Starts writing to `file` (the previous run's log is kept as `file`.1). Returns false
  /// when the file cannot be opened; logging to stderr goes on.
  static bool openFile(const std::filesystem::path& file);
  static void closeFile();
  /// Lines below `level` are not printed to stderr (they still reach the file and sinks).
  static void setStderrLevel(LogLevel level);

  /// Extra receivers of every line (tests, in-game console). Returns an id for removeSink.
  static int addSink(Sink sink);
  static void removeSink(int id);

  template <class... A>
  static std::string concat(const A&... a) {
    std::ostringstream s;
    (s << ... << a);
    return s.str();
  }
};

/// Records every line logged while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  /// Whether a line containing `text` was logged at `level` or above.
  bool contains(std::string_view text, LogLevel atLeast = LogLevel::Info) const;
  int count(std::string_view text) const;
  std::string all() const;

 private:
  struct Line {
    LogLevel level;
    std::string text;
  };
  std::vector<Line> lines_;
  int sink_ = 0;
};

}  // namespace eng
