// The help files' format: topics, their titles and bodies, and a topic laid out in
// paragraphs, lines, list entries and links.

#include "HelpFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Lumo;

TEST(HelpFile, ReadsTopicsTitlesAndBodies) {
  const THelpFile file = THelpFile::Parse(
      "Text before any topic.\r\n"
      "[contents]\r\n"
      "Contents\r\n"
      "\r\n"
      "First line.  \r\n"
      "  Indented line.\r\n"
      "\r\n"
      "[context 7]\n"
      "Seven\n"
      "[context x]\n"
      "[context 99999999999999999999]\n"
      "[context -2] \n"
      "Minus two\n"
      "Its text.\n");
  ASSERT_EQ(file.Topics().size(), 3u);
  const THelpTopic& contents = file.Topics()[0];
  EXPECT_TRUE(contents.Contents);
  EXPECT_EQ(contents.Title, "Contents");
  EXPECT_EQ(contents.Body, "First line.\n  Indented line.");
  // Lines that only look like a topic's start are text.
  EXPECT_EQ(file.Topics()[1].Context, 7);
  EXPECT_EQ(file.Topics()[1].Title, "Seven");
  EXPECT_EQ(file.Topics()[1].Body, "[context x]\n[context 99999999999999999999]");
  EXPECT_EQ(file.ContextTopic(-2)->Body, "Its text.");
  EXPECT_EQ(file.ContextTopic(3), nullptr);
  EXPECT_EQ(file.ContentsTopic(), &contents);

  // Without a contents topic the first one stands for it; without topics there is none.
  EXPECT_EQ(THelpFile::Parse("[context 1]\nOne\n").ContentsTopic()->Title, "One");
  EXPECT_EQ(THelpFile::Parse("no topics\n").ContentsTopic(), nullptr);
  EXPECT_EQ(THelpFile::Parse("").ContentsTopic(), nullptr);
}

TEST(HelpFile, LaysATopicOutInParagraphsEntriesLinesAndLinks) {
  const THelpFile file = THelpFile::Parse(
      "[contents]\n"
      "Contents\n"
      "A paragraph\n"
      "on two lines.\n"
      "\n"
      "Topics:\n"
      "  Colours\n"
      "  Contents\n"  // its own title: no link
      "  Color    picks a colour\n"
      "           for the panel.\n"
      "  Font     picks a font.\n"
      "  an indented line\n"
      "[context 2]\n"
      "Colours\n");
  const std::vector<THelpBlock> blocks = file.Layout(file.Topics()[0]);
  ASSERT_EQ(blocks.size(), 7u);
  const auto expect = [&](std::size_t i, THelpBlock::TKind kind, const std::string& text,
                          const std::string& detail = {}) {
    EXPECT_EQ(blocks[i].Kind, kind) << i;
    EXPECT_EQ(blocks[i].Text, text) << i;
    EXPECT_EQ(blocks[i].Detail, detail) << i;
  };
  expect(0, THelpBlock::Paragraph, "A paragraph on two lines.");
  expect(1, THelpBlock::Paragraph, "Topics:");
  expect(2, THelpBlock::Link, "Colours");
  EXPECT_EQ(blocks[2].Target, 1u);
  expect(3, THelpBlock::Line, "Contents");
  expect(4, THelpBlock::Entry, "Color", "picks a colour for the panel.");
  expect(5, THelpBlock::Entry, "Font", "picks a font.");
  expect(6, THelpBlock::Line, "an indented line");
}
