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

// What a topic lays out is bounded whatever the file holds, and a note at its end says
// what was left out or shown plainer.
TEST(HelpFile, BoundsWhatATopicLaysOutAndSaysWhatWasLeftOut) {
  const auto layout = [](const std::string& body) {
    const THelpFile file = THelpFile::Parse("[contents]\nBig\n" + body + "[context 1]\nOther\n");
    return file.Layout(file.Topics()[0]);
  };
  const auto repeated = [](const std::string& line, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += line;
    return text;
  };
  const std::string note = "This topic is too long to show in full: ";

  // A word cut short at a character's start: "é" is two bytes.
  std::vector<THelpBlock> blocks =
      layout("short " + repeated("\xC3\xA9", THelpFile::kMaxWord + 1) + " end\n");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].Text,
            "short " + repeated("\xC3\xA9", THelpFile::kMaxWord) + "\xE2\x80\xA6 end");
  EXPECT_EQ(blocks[1].Kind, THelpBlock::Note);
  EXPECT_EQ(blocks[1].Text, note + "1 word is cut short after 200 characters.");
  EXPECT_EQ(layout(repeated("w", THelpFile::kMaxWord) + "\n").size(), 1u);

  // Lines past the last block are left out; a paragraph's own lines still join it.
  blocks = layout(repeated("  line\n", THelpFile::kMaxBlocks + 2));
  ASSERT_EQ(blocks.size(), THelpFile::kMaxBlocks + 1);
  EXPECT_EQ(blocks.back().Text, note + "2 lines are left out at the end.");
  blocks = layout(repeated("  line\n", THelpFile::kMaxBlocks - 1) + "one\ntwo\n  three\n");
  ASSERT_EQ(blocks.size(), THelpFile::kMaxBlocks + 1);
  EXPECT_EQ(blocks[THelpFile::kMaxBlocks - 1].Text, "one two");
  EXPECT_EQ(blocks.back().Text, note + "1 line is left out at the end.");

  // Entries past the last row show as lines, titles past the last link as text.
  blocks = layout(repeated("  term  detail\n", THelpFile::kMaxEntries + 3));
  ASSERT_EQ(blocks.size(), THelpFile::kMaxEntries + 4);
  EXPECT_EQ(blocks[THelpFile::kMaxEntries - 1].Kind, THelpBlock::Entry);
  EXPECT_EQ(blocks[THelpFile::kMaxEntries].Kind, THelpBlock::Line);
  EXPECT_EQ(blocks[THelpFile::kMaxEntries].Text, "term  detail");
  EXPECT_EQ(blocks.back().Text, note + "3 list entries are shown as lines.");
  blocks = layout(repeated("  Other\n", THelpFile::kMaxLinks + 1));
  ASSERT_EQ(blocks.size(), THelpFile::kMaxLinks + 2);
  EXPECT_EQ(blocks[THelpFile::kMaxLinks - 1].Kind, THelpBlock::Link);
  EXPECT_EQ(blocks[THelpFile::kMaxLinks].Kind, THelpBlock::Line);
  EXPECT_EQ(blocks.back().Text, note + "1 title is shown without a link.");
}
