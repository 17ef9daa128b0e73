#pragma once
// The one JSON reading layer for every data file. Parsing never crashes and never lets an
// exception of the JSON library escape: every problem becomes a DataError that names the
// file, the line and the column. Typed reads check the kind of the value.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

/// An error in a data file, with its position when one is known (line and column from 1).
class DataError : public std::runtime_error {
 public:
  DataError(std::string file, int line, int column, std::string message);
  explicit DataError(std::string message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  int column() const { return column_; }
  /// The message without the position prefix.
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_ = 0;
  int column_ = 0;
  std::string message_;
};

struct JsonLimits {
  size_t maxBytes = 4u << 20;  // larger files are refused before they are read
  int maxDepth = 64;           // deeper nesting of arrays and objects is refused
};

struct JsonSource;  // file name and text, shared by all nodes of one document

class JsonNode {
 public:
  enum class Kind { Null, Bool, Int, UInt, Float, String, Array, Object };
  using Member = std::pair<std::string, JsonNode>;

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isBool() const { return kind_ == Kind::Bool; }
  bool isNumber() const {
    return kind_ == Kind::Int || kind_ == Kind::UInt || kind_ == Kind::Float;
  }
  bool isInteger() const;
  bool isString() const { return kind_ == Kind::String; }
  bool isArray() const { return kind_ == Kind::Array; }
  bool isObject() const { return kind_ == Kind::Object; }

  // Typed reads; a value of another kind, or out of the type's range, throws DataError.
  bool asBool() const;
  int32_t asInt() const;  // integral numbers (3 and 3.0) within 32 bits
  int64_t asInt64() const;
  float asFloat() const;    // any finite number within float range
  double asDouble() const;  // any number within double range
  const std::string& asString() const;

  // Arrays.
  const std::vector<JsonNode>& items() const;  // throws unless an array
  size_t size() const { return isArray() ? array_.size() : isObject() ? object_.size() : 0; }
  const JsonNode& operator[](size_t i) const;  // throws when out of range

  // Objects: members keep file order.
  const std::vector<Member>& members() const;        // throws unless an object
  const JsonNode* find(std::string_view key) const;  // null when absent or not an object
  const JsonNode& at(std::string_view key) const;    // throws when absent
  bool has(std::string_view key) const { return find(key) != nullptr; }

  // Reads with a default when the key is absent (a present value of the wrong kind throws).
  bool getBool(std::string_view key, bool def) const;
  int32_t getInt(std::string_view key, int32_t def) const;
  float getFloat(std::string_view key, float def) const;
  double getDouble(std::string_view key, double def) const;
  std::string getString(std::string_view key, std::string_view def) const;

  /// "a string", "a number", ...: for messages.
  std::string describe() const;
  /// "file:line:column" of this value.
  std::string location() const;
  const std::string& fileName() const;
  int line() const;
  int column() const;
  /// Throws DataError at this value's position.
  [[noreturn]] void fail(std::string_view message) const;

  /// Writes the value back as compact JSON text.
  std::string dump() const;

 private:
  friend class JsonBuilder;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  int64_t int_ = 0;
  uint64_t uint_ = 0;
  double float_ = 0;
  std::string string_;     // also the text of a number past the double range
  bool overflow_ = false;  // a number past the double range: kept, refused when read
  std::vector<JsonNode> array_;
  std::vector<Member> object_;
  uint32_t offset_ = 0;  // byte offset of the value's first character
  const JsonSource* source_ = nullptr;
};

class JsonDocument {
 public:
  /// Parses `text`; `sourceName` names it in errors. Comments (// and /* */) are allowed.
  static JsonDocument parse(std::string_view text, std::string sourceName,
                            const JsonLimits& limits = {});
  /// Reads and parses a file; a missing or unreadable file is a DataError too.
  static JsonDocument parseFile(const std::filesystem::path& file, std::string sourceName = {},
                                const JsonLimits& limits = {});

  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  ~JsonDocument();

  const JsonNode& root() const { return root_; }
  const std::string& sourceName() const;

 private:
  JsonDocument();
  std::unique_ptr<JsonSource> source_;
  JsonNode root_;
};

/// Reads a whole file as text, without a leading UTF-8 byte-order mark; throws DataError
/// (naming the file) when it cannot.
std::string readTextFile(const std::filesystem::path& file, size_t maxBytes = 16u << 20);

}  // namespace eng
