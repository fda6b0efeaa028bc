// The check of a document's text before it is parsed, taken in blocks where
// the processor allows, held against the same check a character at a time.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/xmldom_internal.h"

namespace {

using xml::detail::CheckedUpTo;
using xml::detail::TTextFacts;

// Both ways of checking Text from From give the same place and facts.
void ExpectSameCheck(std::string_view text, std::size_t from = 0) {
  TTextFacts blocks, reference;
  const std::size_t inBlocks = CheckedUpTo(text, from, blocks, true);
  const std::size_t byCharacter = CheckedUpTo(text, from, reference, false);
  if (inBlocks != byCharacter || blocks.NamesSpaceAttribute != reference.NamesSpaceAttribute) {
    std::string bytes;
    for (unsigned char c : text) {
      if (c >= 0x20 && c < 0x7F) {
        bytes += static_cast<char>(c);
      } else {
        bytes += "\\x";
        bytes += "0123456789ABCDEF"[c >> 4];
        bytes += "0123456789ABCDEF"[c & 15];
      }
    }
    ADD_FAILURE() << "from " << from << ": " << inBlocks << " against " << byCharacter << ", xml:space "
                  << blocks.NamesSpaceAttribute << " against " << reference.NamesSpaceAttribute << " in " << bytes;
  }
}

// Markup and CJK text of some length around what is tested, so that it
// lies inside blocks: text is taken in blocks only where a block and the
// bytes a colon needs are left.
std::string Filler(std::size_t size) {
  static const std::string pattern = "<t a=\"1\">\xE6\x89\x93\xE5\xBC\x80 x\xE7\xAC\xAC\t</t>\r\n";
  std::string text;
  while (text.size() < size) text += pattern;
  text.resize(size);
  // Not cut inside a character.
  while (!text.empty() && static_cast<unsigned char>(text.back()) >= 0x80) text.pop_back();
  return text + std::string(size - text.size(), 'x');
}

TEST(XMLTextCheck, BlocksAgreeOnEveryPairOfBytesAcrossABlockEnd) {
  // A pair of bytes after ASCII and before ASCII, and before and across the
  // end of the first block.
  for (const std::size_t at : {std::size_t{29}, std::size_t{31}}) {
    for (int first = 0; first < 256; ++first) {
      for (int second = 0; second < 256; ++second) {
        std::string text(at, 'a');
        text += static_cast<char>(first);
        text += static_cast<char>(second);
        text += std::string(70, 'b');
        ExpectSameCheck(text);
      }
    }
  }
}

TEST(XMLTextCheck, BlocksAgreeOnSequencesOfTheBytesThatMatter) {
  // Each kind of byte, and the edges of the ranges well-formed characters
  // and XML draw, in sequences of three after text of every kind.
  const unsigned char bytes[] = {0x00, 0x09, 0x0A, 0x0B, 0x0D, 0x1F, 0x20, ':',  0x7F, 0x80, 0x8F,
                                 0x90, 0x9F, 0xA0, 0xBD, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
                                 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};
  const std::string before[] = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xEF\xBF"};
  for (const std::string& lead : before) {
    for (const std::size_t at : {std::size_t{30}, std::size_t{32}}) {
      const std::string head = std::string(at - lead.size(), 'a') + lead;
      for (unsigned char a : bytes) {
        for (unsigned char b : bytes) {
          for (unsigned char c : bytes) {
            const char three[] = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
            ExpectSameCheck(head + std::string(three, 3) + Filler(40));
          }
        }
      }
    }
  }
}

TEST(XMLTextCheck, BlocksAgreeWhereverTheTextAndItsEndFall) {
  // Every kind of place to stop, and xml:space, at every offset from the
  // start, in text long enough for blocks; and the same cut short at every
  // length, where the last blocks are left to the character check.
  const std::string_view inserts[] = {"\xC0\x80", "\xE0\x80\x80", "\xF0\x80\x80\x80", "\xED\xA0\x80",
                                      "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\x80", "\xE4\xB8x",
                                      "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\x01", std::string_view("\0", 1), "\x1F",
                                      "\x7F\xC2\x80", "xml:space", "xml:spacX", "\xF4\x8F\xBF\xBF\xEF\xBF\xBD",
                                      // Cut short before a whole block of ASCII.
                                      "\xF0\x9F\x98xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"};
  // Blocks are taken 64 at a time: offsets around 2 KiB fall across that too.
  std::vector<std::size_t> offsets;
  for (std::size_t at = 0; at <= 70; ++at) offsets.push_back(at);
  for (std::size_t at = 2030; at <= 2060; ++at) offsets.push_back(at);
  for (const std::string_view insert : inserts) {
    for (const std::size_t at : offsets) {
      const std::string text = Filler(at) + std::string(insert) + Filler(60);
      for (std::size_t size = at; size <= text.size(); size += size < at + 16 ? 1 : 7)
        ExpectSameCheck(std::string_view(text).substr(0, size));
      // From places just before and in it, as text read piece by piece goes on.
      for (std::size_t from = at > 8 ? at - 8 : 1; from <= at + insert.size(); ++from) ExpectSameCheck(text, from);
    }
  }
}

// Mostly well-formed text of markup, CJK, other letters and emoji, with a
// fault now and then, as random as the seed makes it.
// A block that ends in a character cut short before plain ASCII is whole up
// to that character: xml:space in it counts, wherever it lies in the block.
TEST(XMLTextCheck, BlocksAgreeOnXmlSpaceBeforeACharacterCutShort) {
  for (std::size_t at = 0; at + 9 < 31; ++at) {
    std::string text(at, 'a');
    text += "xml:space";
    text += std::string(31 - text.size(), 'b');
    text += '\xE4';
    text += std::string(64, 'c');
    ExpectSameCheck(text);
  }
}

TEST(XMLTextCheck, BlocksAgreeOnRandomText) {
  const std::string_view pieces[] = {
      "<trans-unit id=\"a.b\">",
      "</target>",
      " ",
      "\t",
      "\r\n",
      "\n",
      "xml:space=\"preserve\"",
      "a:b",
      ":",
      "\xE6\x89\x93",
      "\xE5\xBC\x80",
      "\xEF\xBC\x8C",
      "\xC3\xA9",
      "\xD0\x96",
      "\xF0\x9F\x98\x80",
      "\xEF\xBF\xBD",
      "\xED\x9F\xBF",
      "\xEE\x80\x80",
      "\xF4\x8F\xBF\xBF",
      "0123456789",
  };
  const std::string_view faults[] = {
      "\xC1\xBF",
      "\xE0\x9F\xBF",
      "\xF0\x8F\xBF\xBF",
      "\xED\xBF\xBF",
      "\xF4\x90\x80\x80",
      "\xF8",
      "\xBF",
      "\xE6\x89",
      "\xF0\x9F\x98",
      "\xEF\xBF\xBE",
      "\x0C",
      "\x1B",
      "\xC3",
  };
  std::mt19937 random(20261214);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    // Now and then longer than one group of blocks.
    const std::size_t size = random() % (round % 10 == 0 ? 5000 : 400);
    while (text.size() < size) {
      if (random() % 200 == 0)
        text += faults[random() % std::size(faults)];
      else
        text += pieces[random() % std::size(pieces)];
    }
    if (random() % 4 == 0) text.resize(random() % (text.size() + 1));
    ExpectSameCheck(text);
    ExpectSameCheck(text, random() % (text.size() + 1));
  }
}

}  // namespace
