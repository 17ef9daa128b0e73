// Breaking texts into lines: spaces, explicit breaks, CJK, words too long for the line,
// truncation and alignment.

#include <gtest/gtest.h>

#include "platform/text/text_layout.h"
#include "platform/text/utf8.h"

using namespace eng;

namespace {

// Lays out short texts and compares the lines, runs and positions that come back. The helpers
// reduce a layout to plain strings, and wrap widths are mostly measured from other texts instead
// of being written as pixels, so the expectations follow the font's real metrics. The last test
// covers the UTF-8 decoder and encoder on their own.
std::string lineText(const TextLine& l) {
  std::string s;
  for (const TextRun& r : l.runs) s += r.text;
  return s;
}

std::vector<std::string> lines(const TextLayout& l) {
  std::vector<std::string> out;
  for (const TextLine& line : l.lines) out.push_back(lineText(line));
  return out;
}

// No wrap width is set, so for a text without line breaks this is its full width on a single line.
int widthOf(const std::string& text, int size = 32) {
  TextStyle st;
  st.pixelSize = size;
  return layoutText(text, st).width;
}

TextLayout wrapped(const std::string& text, int width, int size = 32) {
  TextStyle st;
  st.pixelSize = size;
  st.wrapWidth = width;
  return layoutText(text, st);
}

TEST(TextLayout, WrapsAtSpacesAndKeepsEveryLineWithinTheWidth) {
  // Room for "Tap to" but not for "Tap to start".
  int width = (widthOf("Tap to") + widthOf("Tap to start")) / 2;
  TextLayout l = wrapped("Tap to start the game", width);
  // The space at a break belongs to neither line, so no string here begins or ends with one.
  EXPECT_EQ(lines(l), (std::vector<std::string>{"Tap to", "start the", "game"}));
  for (const TextLine& line : l.lines) EXPECT_LE(line.width, width);
  EXPECT_FALSE(l.brokeWords);
  // Without wrapping the whole paragraph stays on one line.
  EXPECT_EQ(lines(wrapped("Tap to start the game", 0)).size(), 1u);
}

TEST(TextLayout, ExplicitBreaksStartNewLinesAndEmptyLinesCount) {
  // A carriage return with its newline counts as one break, and the newline after it leaves an
  // empty line that still takes up a full advance.
  TextLayout l = wrapped("One\nTwo\r\n\nThree", 0);
  EXPECT_EQ(lines(l), (std::vector<std::string>{"One", "Two", "", "Three"}));
  // Four lines have three advances between their baselines, plus the ascent of the first and the
  // descent of the last.
  EXPECT_EQ(l.height, l.ascent + l.descent + 3 * l.lineAdvance);
  for (size_t i = 0; i < l.lines.size(); ++i)
    EXPECT_EQ(l.lines[i].baseline, l.ascent + static_cast<int>(i) * l.lineAdvance);
  // An empty text has no lines at all, unlike an empty line between two breaks.
  EXPECT_TRUE(wrapped("", 100).lines.empty());
}

TEST(TextLayout, CjkBreaksBetweenCharactersButNotBeforeClosingMarks) {
  int four = widthOf("点击开始");
  TextLayout l = wrapped("点击开始点击开始点击", four);
  EXPECT_EQ(lines(l), (std::vector<std::string>{"点击开始", "点击开始", "点击"}));
  // "。" may not start a line: the character before it moves down with it.
  TextLayout k = wrapped("タップして。スタート", widthOf("タップして"));
  // Asserted, not expected, because the checks below index the second line. The width has room for
  // five characters, but the first line keeps four as て goes down with the mark.
  ASSERT_GE(k.lines.size(), 2u);
  EXPECT_EQ(lineText(k.lines[0]), "タップし");
  // A result of 0 from rfind with position 0 means that the line starts with these characters.
  EXPECT_EQ(lineText(k.lines[1]).rfind("て。", 0), 0u);
  // Korean keeps its words whole, breaking at spaces.
  EXPECT_EQ(lines(wrapped("탭하여 시작", widthOf("탭하여 시"))),
            (std::vector<std::string>{"탭하여", "시작"}));
}

TEST(TextLayout, AWordWiderThanTheLineBreaksBetweenClustersOnly) {
  TextLayout l = wrapped("Unbreakableword", widthOf("Unbre"));
  EXPECT_TRUE(l.brokeWords);
  // Fifteen letters in a width measured from five need at least three lines. The joined text then
  // proves that no letter was lost and no hyphen added.
  EXPECT_GE(l.lines.size(), 3u);
  std::string joined;
  for (const std::string& s : lines(l)) joined += s;
  EXPECT_EQ(joined, "Unbreakableword");
  for (const TextLine& line : l.lines) EXPECT_LE(line.width, widthOf("Unbre"));
  // A conjunct with its vowel sign is one cluster: too narrow a line still keeps it whole.
  TextLayout d = wrapped("क्षिक्षि", 2);
  // Two pixels are too few for either cluster, so each gets a line of its own and sticks out
  // instead of being split.
  EXPECT_EQ(lines(d), (std::vector<std::string>{"क्षि", "क्षि"}));
}

TEST(TextLayout, TruncatesToTheHeightButKeepsTheFirstLine) {
  TextStyle st;
  st.pixelSize = 32;
  TextLayout full = layoutText("a\nb\nc\nd", st);
  st.maxHeight = full.ascent + full.descent + full.lineAdvance;  // two lines
  TextLayout two = layoutText("a\nb\nc\nd", st);
  // The limit equals the height of two lines exactly, so a line that just fits is kept.
  EXPECT_EQ(lines(two), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(two.truncated);
  st.maxHeight = 3;
  EXPECT_EQ(lines(layoutText("a\nb", st)), (std::vector<std::string>{"a"}));
}

TEST(TextLayout, AlignsLinesAndSpacesThem) {
  TextStyle st;
  st.pixelSize = 32;
  st.align = TextAlignH::Center;
  TextLayout c = layoutText("Wide line here\nab", st);
  EXPECT_EQ(c.lines[0].x, 0);
  // The layout is as wide as its widest line, so the shorter line gets half of the remaining
  // space, rounded down by the integer division.
  EXPECT_EQ(c.lines[1].x, (c.width - c.lines[1].width) / 2);
  st.align = TextAlignH::Right;
  TextLayout r = layoutText("Wide line here\nab", st);
  EXPECT_EQ(r.lines[1].x + r.lines[1].width, r.width);
  st.lineSpacing = 1.5f;
  TextLayout spaced = layoutText("a\nb", st);
  EXPECT_NEAR(spaced.lineAdvance, c.lineAdvance * 1.5f, 1.0f);
}

TEST(TextLayout, NeutralCharactersJoinTheRunOfTheirScript) {
  TextLayout l = wrapped("Level 5 点击开始!", 0);
  ASSERT_EQ(l.lines.size(), 1u);
  const auto& runs = l.lines[0].runs;
  ASSERT_EQ(runs.size(), 2u);
  // The digit and both spaces have no script of their own and stay with the Latin letters before
  // them, just as the final mark stays with the Han.
  EXPECT_EQ(runs[0].text, "Level 5 ");
  EXPECT_EQ(runs[1].text, "点击开始!");
  EXPECT_NE(runs[0].face, runs[1].face);
  EXPECT_EQ(runs[1].x, runs[0].width);
}

TEST(TextUtf8, BrokenBytesReadAsReplacementCharacters) {
  // The literal is split because a hex escape takes all hex digits that follow, and b is one of
  // them.
  EXPECT_EQ(utf8::decode("a\xff"
                         "b"),
            (std::u32string{U'a', 0xFFFD, U'b'}));
  EXPECT_EQ(utf8::decode("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong '/'
  // Every byte of a broken sequence gives its own replacement character, not one for the whole
  // sequence.
  EXPECT_EQ(utf8::decode("\xE0\xA4"), (std::u32string{0xFFFD, 0xFFFD}));  // cut short
  std::string mixed = "Ĝé क्षि 點 😀";
  EXPECT_EQ(utf8::encode(utf8::decode(mixed)), mixed);
}

}  // namespace
