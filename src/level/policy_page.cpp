/*
 * Reduces a simple HTML page to plain text in a single pass, without building a tree. pageText()
 * walks the input, using tags only for line breaks, bullets and skipping the head, and sends other
 * characters through put(), which tidies white space against what is already written. Because of
 * that, neighbouring block tags may each ask for a new line without leaving gaps.
 */
#include "level/policy_page.h"

#include <cctype>

#include "platform/data/paths.h"

namespace douse {
namespace {

// The tag's name in lower case, without "/" and attributes.
std::string tagName(const std::string& tag) {
  std::string name;
  // "/P" gives "p" and "h2 class=x" gives "h2"; a comment or doctype gives an empty name, which
  // matches no rule.
  size_t i = (!tag.empty() && tag[0] == '/') ? 1 : 0;
  for (; i < tag.size() && std::isalnum(static_cast<unsigned char>(tag[i])); ++i)
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i])));
  return name;
}

bool breaksLine(const std::string& name) {
  static const char* const blocks[] = {"p",  "h1", "h2", "h3",  "li",
                                       "br", "ul", "ol", "div", "body"};
  for (const char* b : blocks)
    if (name == b) return true;
  return false;
}

// Appends `c`, closing up spaces and never starting a line with one.
void put(std::string& out, char c) {
  if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n')) return;
  if (c == '\n') {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.empty() || out.back() == '\n') return;
  }
  out += c;
}

}  // namespace

std::filesystem::path shippedPolicyPage() {
  return eng::Paths::assetsDir() / "Privacy" / "privacy.html";
}

std::string pageText(const std::string& html) {
  static const struct {
    const char* ref;
    const char* text;
  } refs[] = {{"&amp;", "&"}, {"&lt;", "<"},   {"&gt;", ">"},        {"&quot;", "\""},
              {"&#39;", "'"}, {"&nbsp;", " "}, {"&rsquo;", "\u2019"}};
  std::string out;
  bool skipping = false;  // inside <head>: the title is the window's, not the page's
  for (size_t i = 0; i < html.size();) {
    char c = html[i];
    if (c == '<') {
      size_t end = html.find('>', i);
      // An unclosed tag ends the text here; what was gathered so far is kept.
      if (end == std::string::npos) break;
      std::string tag = html.substr(i + 1, end - i - 1);
      std::string name = tagName(tag);
      i = end + 1;
      if (name == "head") skipping = tag[0] != '/';
      if (skipping) continue;
      // Opening and closing tags both break, so "</p><p>" asks twice and put() drops the second.
      if (breaksLine(name)) put(out, '\n');
      // A section starts after an empty line, so that its heading stands out.
      if ((name == "h2" || name == "h3") && tag[0] != '/' && !out.empty()) out += '\n';
      if (name == "li" && tag[0] != '/') out += "\u2022 ";
      continue;
    }
    if (skipping) {
      ++i;
      continue;
    }
    if (c == '&') {
      bool decoded = false;
      for (const auto& r : refs) {
        if (html.compare(i, std::char_traits<char>::length(r.ref), r.ref) == 0) {
          for (const char* t = r.text; *t; ++t) put(out, *t);
          // Stepping over the whole reference keeps its result from being decoded again:
          // "&amp;lt;" becomes "&lt;", not "<".
          i += std::char_traits<char>::length(r.ref);
          decoded = true;
          break;
        }
      }
      if (decoded) continue;
    }
    // Line breaks in the source count as spaces; only tags start new lines.
    put(out, std::isspace(static_cast<unsigned char>(c)) ? ' ' : c);
    ++i;
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace douse
