/*
 * Turns JSON text into a tree of JsonNode values that remember the byte offset they start at, so
 * that a syntax error or a later typed read can name the file, line and column. nlohmann's SAX
 * parser pulls characters through TrackingIterator, which moves the cursor of JsonBuilder, and the
 * builder's callbacks turn that cursor into offsets and fill the tree. The nodes point back at the
 * JsonSource their document holds, so that document must outlive them. Failures leave as
 * DataError, and the typed reads refuse a wrong kind or range instead of converting it.
 */
#include "platform/data/json.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

namespace eng {

// The offsets kept in the nodes index into `text`, so it must have the same length and line breaks
// as the input.
struct JsonSource {
  std::string name;
  std::string text;

  void position(uint32_t offset, int& line, int& column) const {
    line = 1;
    size_t lineStart = 0;
    size_t end = std::min<size_t>(offset, text.size());
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    column = static_cast<int>(end - lineStart) + 1;
  }
};

// ---------------------------------------------------------------------------------------
// DataError

namespace {
std::string formatError(const std::string& file, int line, int column, const std::string& msg) {
  std::ostringstream s;
  s << (file.empty() ? "<data>" : file);
  if (line > 0) s << ':' << line << ':' << column;
  s << ": " << msg;
  return s.str();
}
}  // namespace

// The base class is initialised first, so the text is formatted before `file` and `message` are
// moved from. The bare message is kept too, which lets parseFile report it under another name.
DataError::DataError(std::string file, int line, int column, std::string message)
    : std::runtime_error(formatError(file, line, column, message)),
      file_(std::move(file)),
      line_(line),
      column_(column),
      message_(std::move(message)) {}

DataError::DataError(std::string message)
    : std::runtime_error(message), message_(std::move(message)) {}

// ---------------------------------------------------------------------------------------
// Parsing: nlohmann's SAX parser feeds our own tree, which keeps the offset of every value.

namespace {

// An input iterator that reports how far the parser has read, so that each value can be
// given the position it starts at.
class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The end iterator gets a null `cursor`, so only the reading iterator moves the builder's
  // position.
  TrackingIterator(const char* p, const char** cursor) : p_(p), cursor_(cursor) {}
  reference operator*() const { return *p_; }
  // The cursor ends up one past the last character taken. After a number that includes the
  // character that ended it, because the lexer has to read it to know the number is over.
  TrackingIterator& operator++() {
    ++p_;
    if (cursor_) *cursor_ = p_;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator t = *this;
    ++*this;
    return t;
  }
  bool operator==(const TrackingIterator& o) const { return p_ == o.p_; }
  bool operator!=(const TrackingIterator& o) const { return p_ != o.p_; }

 private:
  const char* p_;
  const char** cursor_;
};

// A number past the double range (1e400): the parser stops at it, so the document is read
// again with the number blanked, and the value is kept for whoever reads it to refuse, with
// its object and field. A few per file; past that it is a parse error as before.
struct NumberOverflow {
  // Where the number starts. The next pass recognises the blanked number by this offset.
  uint32_t offset;
};
// Also bounds the work: each recorded number costs one more pass, so a document is read at most
// nine times.
constexpr size_t kMaxOverflows = 8;

// Looser than the JSON grammar, which is enough: it only finds the end of a number the lexer has
// already accepted.
bool isNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The example below comes out as "syntax error ...". A message without these prefixes is returned
// as it is.
std::string stripLibraryPrefix(std::string msg) {
  // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
  if (!msg.empty() && msg[0] == '[') {
    size_t close = msg.find("] ");
    if (close != std::string::npos) msg = msg.substr(close + 2);
  }
  const std::string atLine = "parse error at line ";
  if (msg.rfind(atLine, 0) == 0) {
    size_t colon = msg.find(": ");
    if (colon != std::string::npos) msg = msg.substr(colon + 2);
  }
  return msg;
}

}  // namespace

// The SAX handler for a single pass; parse makes a new one for each. Callbacks return true to go
// on and report failure by throwing, never by returning false.
class JsonBuilder {
 public:
  using json = nlohmann::json;
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  // Only pointers are kept, and the cursor points into `src->text`, so that text must not change
  // while the builder is in use.
  JsonBuilder(const JsonSource* src, const JsonLimits& limits, JsonNode* root,
              const std::vector<std::pair<uint32_t, std::string>>* overflows)
      : src_(src),
        limits_(limits),
        root_(root),
        cursor_(src->text.data()),
        lastEnd_(src->text.data()),
        overflows_(overflows) {}

  const char** cursor() { return &cursor_; }

  bool null() { return value(JsonNode::Kind::Null); }
  bool boolean(bool v) {
    JsonNode& n = add(JsonNode::Kind::Bool);
    n.bool_ = v;
    return true;
  }
  // A number blanked by parse arrives here as 0 and is recognised by its offset. "-1e400" becomes
  // a Float of -HUGE_VAL with its own text in `string_`, and `overflow_` makes the numeric reads
  // refuse it.
  bool number_integer(number_integer_t v) {
    JsonNode& n = add(JsonNode::Kind::Int);
    n.int_ = v;
    for (const auto& [offset, text] : *overflows_) {
      if (offset != n.offset_) continue;
      n.kind_ = JsonNode::Kind::Float;
      n.float_ = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
      n.string_ = text;
      n.overflow_ = true;
    }
    return true;
  }
  // Whatever fits int64 is stored as Int, so a UInt node holds only values above
  // 9223372036854775807. asInt64 relies on this.
  bool number_unsigned(number_unsigned_t v) {
    if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return number_integer(static_cast<int64_t>(v));
    }
    JsonNode& n = add(JsonNode::Kind::UInt);
    n.uint_ = v;
    return true;
  }
  bool number_float(number_float_t v, const string_t&) {
    JsonNode& n = add(JsonNode::Kind::Float);
    n.float_ = v;
    return true;
  }
  bool string(string_t& v) {
    JsonNode& n = add(JsonNode::Kind::String);
    n.string_ = std::move(v);
    return true;
  }
  bool binary(binary_t&) { return fail(offsetNow(), "binary values are not JSON"); }
  bool start_object(std::size_t) { return open(JsonNode::Kind::Object); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(JsonNode::Kind::Array); }
  bool end_array() { return close(); }
  // Leaves in `pendingKey_` the slot that add fills when the value arrives.
  bool key(string_t& k) {
    // Called for its side effect: it moves `lastEnd_` past the key, so that the value's search
    // starts at the colon.
    startOfToken();
    JsonNode* obj = stack_.back();
    auto& members = obj->object_;
    // A repeated key keeps its place and takes the last value. Small objects are scanned;
    // larger ones get an index, so that a file of many keys is read in linear time.
    auto& index = keyIndex_.back();
    // Runs once per object, when its 17th key arrives: the 16 present members are indexed, and
    // later keys go in one at a time.
    if (members.size() >= kIndexFrom && index.empty())
      for (size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
    if (!index.empty()) {
      // `members.size()` is the place the new member takes when it is appended below. The key is
      // copied here, since it is moved from only afterwards.
      auto [it, added] = index.emplace(k, members.size());
      // {"a":1,"b":2,"a":3} ends up as a=3, b=2: the old slot is handed out again and add clears
      // it.
      if (!added) {
        pendingKey_ = &members[it->second].second;
        return true;
      }
    } else {
      for (auto& m : members) {
        if (m.first == k) {
          pendingKey_ = &m.second;
          return true;
        }
      }
    }
    members.emplace_back(std::move(k), JsonNode{});
    // The pointer holds because nothing is appended to this object before the value has been
    // stored.
    pendingKey_ = &members.back().second;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) {
    // The parser reports how far it had read; point at the start of the token it failed
    // on instead, which is where a reader looks.
    uint32_t read = position > 0 ? static_cast<uint32_t>(position - 1) : 0;
    // The lower offset wins, so an error is never placed beyond the last character the parser had
    // read.
    uint32_t at = std::min(startOfToken(), read);
    // 406 is the library's id for a number overflow. Throwing leaves the parser at once, and the
    // loop in JsonDocument::parse starts again with the number blanked.
    if (ex.id == 406 && overflows_->size() < kMaxOverflows) throw NumberOverflow{at};
    return fail(at, stripLibraryPrefix(ex.what()));
  }

 private:
  uint32_t offsetNow() const { return static_cast<uint32_t>(cursor_ - src_->text.data()); }

  // The first character after the previous token that is not white space, a separator or
  // a comment: where the value or key just read begins.
  uint32_t startOfToken() {
    // Call this once for each key or value, as it also moves `lastEnd_` up to the cursor. In {"a":
    // 12} the key is found at offset 1 and leaves `lastEnd_` at 4; the value's search then skips
    // the colon and the space and returns 6.
    const char* b = src_->text.data();
    const char* e = b + src_->text.size();
    const char* p = lastEnd_;
    // The library skips a leading byte-order mark, so the first token starts after it.
    if (p == b && src_->text.size() >= 3 && static_cast<unsigned char>(p[0]) == 0xEF &&
        static_cast<unsigned char>(p[1]) == 0xBB && static_cast<unsigned char>(p[2]) == 0xBF) {
      p += 3;
    }
    while (p < e) {
      char c = *p;
      // Brackets need no case here: open and close each leave `lastEnd_` beyond theirs.
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ':') {
        ++p;
      } else if (c == '/' && p + 1 < e && p[1] == '/') {
        while (p < e && *p != '\n') ++p;
      } else if (c == '/' && p + 1 < e && p[1] == '*') {
        p += 2;
        while (p + 1 < e && !(p[0] == '*' && p[1] == '/')) ++p;
        // A comment that is never closed runs to the end of the text.
        p = std::min(e, p + 2);
      } else {
        break;
      }
    }
    lastEnd_ = cursor_;
    return static_cast<uint32_t>(p - b);
  }

  // Picks the slot for a new value: the root, a new array element, or the member named by the last
  // key. The slot is reset first, which drops the earlier value of a repeated key.
  JsonNode& add(JsonNode::Kind kind) {
    uint32_t at = startOfToken();
    JsonNode* n;
    if (stack_.empty()) {
      n = root_;
    } else if (stack_.back()->kind_ == JsonNode::Kind::Array) {
      stack_.back()->array_.emplace_back();
      n = &stack_.back()->array_.back();
    } else {
      n = pendingKey_;
      pendingKey_ = nullptr;
    }
    *n = JsonNode{};
    n->kind_ = kind;
    n->offset_ = at;
    n->source_ = src_;
    return *n;
  }
  bool value(JsonNode::Kind kind) {
    add(kind);
    return true;
  }
  bool open(JsonNode::Kind kind) {
    JsonNode& n = add(kind);
    // With a limit of 2, the third bracket of "[[[" fails, at its own position. The limit also
    // bounds the recursion in dump.
    if (static_cast<int>(stack_.size()) >= limits_.maxDepth) {
      return fail(n.offset_,
                  "nesting is deeper than " + std::to_string(limits_.maxDepth) + " levels");
    }
    stack_.push_back(&n);
    keyIndex_.emplace_back();
    return true;
  }
  bool close() {
    stack_.pop_back();
    keyIndex_.pop_back();
    // Steps over the closing bracket, which startOfToken would otherwise take for the start of the
    // next token.
    lastEnd_ = cursor_;
    return true;
  }
  // The bool return type only lets callbacks write `return fail(...)`.
  [[noreturn]] bool fail(uint32_t offset, const std::string& msg) {
    int line, col;
    src_->position(offset, line, col);
    throw DataError(src_->name, line, col, msg);
  }

  const JsonSource* src_;
  JsonLimits limits_;
  JsonNode* root_;
  const char* cursor_;
  const char* lastEnd_;
  // The open containers, outermost first. These pointers into parent vectors stay valid because
  // only the innermost container grows; its parent gets no new element until it is closed.
  std::vector<JsonNode*> stack_;
  static constexpr size_t kIndexFrom = 16;
  std::vector<std::unordered_map<std::string, size_t>> keyIndex_;  // one per open container
  // Set between a key and its value, null otherwise.
  JsonNode* pendingKey_ = nullptr;
  const std::vector<std::pair<uint32_t, std::string>>* overflows_;  // offset, number's text
};

// The source lives on the heap, so the nodes' pointers to it still hold after the document is
// moved.
JsonDocument::JsonDocument() : source_(std::make_unique<JsonSource>()) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

const std::string& JsonDocument::sourceName() const {
  return source_->name;
}

JsonDocument JsonDocument::parse(std::string_view text, std::string sourceName,
                                 const JsonLimits& limits) {
  JsonDocument doc;
  doc.source_->name = std::move(sourceName);
  if (text.size() > limits.maxBytes) {
    throw DataError(doc.source_->name, 0, 0,
                    "is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                        std::to_string(limits.maxBytes));
  }
  std::string& source = doc.source_->text;
  source.assign(text.data(), text.size());
  std::vector<std::pair<uint32_t, std::string>> overflows;
  for (;;) {
    // A new pass starts from an empty tree; only `overflows` and the blanked text carry over.
    doc.root_ = JsonNode{};
    JsonBuilder builder(doc.source_.get(), limits, &doc.root_, &overflows);
    const char* b = source.data();
    const char* e = b + source.size();
    try {
      // The two flags refuse text after the root value and allow comments. The parser reads the
      // document's own copy, which the offsets refer to.
      bool ok = nlohmann::json::sax_parse(TrackingIterator(b, builder.cursor()),
                                          TrackingIterator(e, nullptr), &builder,
                                          nlohmann::json::input_format_t::json, true, true);
      if (!ok) throw DataError(doc.source_->name, 0, 0, "could not be parsed");
      break;
    } catch (const NumberOverflow& o) {
      // "0" and spaces in its place keep every later position as it is in the file.
      size_t end = o.offset;
      while (end < source.size() && isNumberChar(source[end])) ++end;
      // Saved before the digits are overwritten, for number_integer to restore.
      overflows.emplace_back(o.offset, source.substr(o.offset, end - o.offset));
      source.replace(o.offset, end - o.offset, end - o.offset, ' ');
      source[o.offset] = '0';
    } catch (const DataError&) {
      // Already carries its position. This handler must stay ahead of the std::exception one,
      // which would catch it and lose the line.
      throw;
    } catch (const nlohmann::json::exception& ex) {
      throw DataError(doc.source_->name, 0, 0, stripLibraryPrefix(ex.what()));
    } catch (const std::exception& ex) {
      throw DataError(doc.source_->name, 0, 0, ex.what());
    }
  }
  // Puts the original digits back. Blanking kept the length, so the offsets still fit.
  if (!overflows.empty()) source.assign(text.data(), text.size());
  return doc;
}

std::string readTextFile(const std::filesystem::path& file, size_t maxBytes) {
  std::error_code ec;
  std::string name = file.string();
  // A directory, or a path that cannot be examined, is reported as not found too.
  if (!std::filesystem::is_regular_file(file, ec)) throw DataError(name, 0, 0, "file not found");
  auto size = std::filesystem::file_size(file, ec);
  if (ec) throw DataError(name, 0, 0, "cannot be read: " + ec.message());
  // Checked before the buffer is allocated.
  if (size > maxBytes) {
    throw DataError(name, 0, 0,
                    "is " + std::to_string(size) + " bytes, more than the limit of " +
                        std::to_string(maxBytes));
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(name, 0, 0, "cannot be opened");
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // Reaching the end early is accepted, as when the file shrank after its size was taken; the
  // resize below then cuts the text to what was read.
  if (!in && !in.eof()) throw DataError(name, 0, 0, "cannot be read");
  text.resize(static_cast<size_t>(in.gcount()));
  // A UTF-8 byte-order mark is not part of the text (editors on some systems write one).
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

JsonDocument JsonDocument::parseFile(const std::filesystem::path& file, std::string sourceName,
                                     const JsonLimits& limits) {
  if (sourceName.empty()) sourceName = file.string();
  std::string text;
  try {
    text = readTextFile(file, limits.maxBytes);
  } catch (const DataError& e) {
    // Uses message() instead of what(), which would put the path in front a second time.
    throw DataError(sourceName, 0, 0, e.message());
  }
  return parse(text, std::move(sourceName), limits);
}

// ---------------------------------------------------------------------------------------
// Typed reads

bool JsonNode::isInteger() const {
  if (kind_ == Kind::Int || kind_ == Kind::UInt) return true;
  // 2.0 and 1e3 count as whole numbers; an infinity from an overflowed number does not.
  return kind_ == Kind::Float && std::isfinite(float_) && std::floor(float_) == float_;
}

std::string JsonNode::describe() const {
  switch (kind_) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return bool_ ? "true" : "false";
    case Kind::Int:
    case Kind::UInt:
    case Kind::Float:
      return "the number " + dump();
    case Kind::String:
      return "a string";
    case Kind::Array:
      return "an array";
    case Kind::Object:
      return "an object";
  }
  return "a value";
}

const std::string& JsonNode::fileName() const {
  static const std::string none = "<data>";
  return source_ ? source_->name : none;
}

int JsonNode::line() const {
  if (!source_) return 0;
  int l, c;
  source_->position(offset_, l, c);
  return l;
}

int JsonNode::column() const {
  if (!source_) return 0;
  int l, c;
  source_->position(offset_, l, c);
  return c;
}

std::string JsonNode::location() const {
  return fileName() + ":" + std::to_string(line()) + ":" + std::to_string(column());
}

// Always throws, and the typed reads depend on it: their failing branches return nothing.
void JsonNode::fail(std::string_view message) const {
  throw DataError(source_ ? source_->name : std::string(), line(), column(), std::string(message));
}

bool JsonNode::asBool() const {
  if (kind_ != Kind::Bool) fail("expected true or false, found " + describe());
  return bool_;
}

int64_t JsonNode::asInt64() const {
  // Comes first so that the message quotes the number as written in the file, not as an infinity.
  if (overflow_) fail("the number " + string_ + " is out of range");
  switch (kind_) {
    case Kind::Int:
      return int_;
    case Kind::UInt:
      fail("the number " + dump() + " is out of range");
    case Kind::Float:
      if (!isInteger()) fail("expected a whole number, found " + describe());
      // 9.2e18 lies a little below 2^63, so the cast below cannot overflow. Floats between the two
      // are refused as well.
      if (float_ < -9.2e18 || float_ > 9.2e18) fail("the number " + dump() + " is out of range");
      return static_cast<int64_t>(float_);
    default:
      fail("expected a whole number, found " + describe());
  }
}

int32_t JsonNode::asInt() const {
  int64_t v = asInt64();
  // 3000000000 passes asInt64 and is refused here, as the largest int32 is 2147483647.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    fail("the number " + dump() + " is out of range for a 32-bit integer");
  }
  return static_cast<int32_t>(v);
}

double JsonNode::asDouble() const {
  switch (kind_) {
    case Kind::Int:
      return static_cast<double>(int_);
    case Kind::UInt:
      return static_cast<double>(uint_);
    case Kind::Float:
      if (overflow_) fail("the number " + string_ + " is out of range");
      return float_;
    default:
      fail("expected a number, found " + describe());
  }
}

float JsonNode::asFloat() const {
  double d = asDouble();
  // Checked before narrowing, because converting a double beyond the float range is undefined:
  // 1e39 fails, FLT_MAX being about 3.4e38.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
    fail("the number " + dump() + " is out of range");
  }
  return static_cast<float>(d);
}

const std::string& JsonNode::asString() const {
  if (kind_ != Kind::String) fail("expected a string, found " + describe());
  return string_;
}

const std::vector<JsonNode>& JsonNode::items() const {
  if (kind_ != Kind::Array) fail("expected an array, found " + describe());
  return array_;
}

const JsonNode& JsonNode::operator[](size_t i) const {
  const auto& a = items();
  if (i >= a.size()) {
    fail("expected at least " + std::to_string(i + 1) + " items, found " +
         std::to_string(a.size()));
  }
  return a[i];
}

const std::vector<JsonNode::Member>& JsonNode::members() const {
  if (kind_ != Kind::Object) fail("expected an object, found " + describe());
  return object_;
}

// Gives null for a node that is not an object as well, so the getters with a default return that
// default there. Members are searched in order, so repeated lookups in a large object add up.
const JsonNode* JsonNode::find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  for (const auto& m : object_)
    if (m.first == key) return &m.second;
  return nullptr;
}

const JsonNode& JsonNode::at(std::string_view key) const {
  members();  // kind check
  const JsonNode* n = find(key);
  if (!n) fail("missing key \"" + std::string(key) + "\"");
  return *n;
}

// In this and the getters below, the default stands in for a missing key only. A key that is
// present with the wrong kind, null included, throws.
bool JsonNode::getBool(std::string_view key, bool def) const {
  const JsonNode* n = find(key);
  return n ? n->asBool() : def;
}
int32_t JsonNode::getInt(std::string_view key, int32_t def) const {
  const JsonNode* n = find(key);
  return n ? n->asInt() : def;
}
float JsonNode::getFloat(std::string_view key, float def) const {
  const JsonNode* n = find(key);
  return n ? n->asFloat() : def;
}
double JsonNode::getDouble(std::string_view key, double def) const {
  const JsonNode* n = find(key);
  return n ? n->asDouble() : def;
}
std::string JsonNode::getString(std::string_view key, std::string_view def) const {
  const JsonNode* n = find(key);
  return n ? n->asString() : std::string(def);
}

namespace {
// The library writes scalars, so that numbers and strings read back as they were.
nlohmann::json scalar(const JsonNode& n) {
  using K = JsonNode::Kind;
  // dump handles UInt and containers before it gets here, so the default case is left with null.
  switch (n.kind()) {
    case K::Bool:
      return n.asBool();
    case K::Int:
      return n.asInt64();
    case K::Float:
      return n.asDouble();
    case K::String:
      return n.asString();
    default:
      return nullptr;
  }
}
}  // namespace

// Writes compact JSON with members in their stored order, calling itself for each nested value.
std::string JsonNode::dump() const {
  switch (kind_) {
    case Kind::UInt:
      return std::to_string(uint_);
    case Kind::Float:
      // Must return before scalar is reached, since asDouble throws on an overflowed number, and
      // the error messages themselves call dump.
      if (overflow_) return string_;
      break;
    case Kind::Array: {
      std::string out = "[";
      for (size_t i = 0; i < array_.size(); ++i) out += (i ? "," : "") + array_[i].dump();
      return out + "]";
    }
    case Kind::Object: {
      std::string out = "{";
      for (size_t i = 0; i < object_.size(); ++i)
        out += (i ? "," : "") + nlohmann::json(object_[i].first).dump() + ":" +
               object_[i].second.dump();
      return out + "}";
    }
    default:
      break;
  }
  return scalar(*this).dump();
}

}  // namespace eng
