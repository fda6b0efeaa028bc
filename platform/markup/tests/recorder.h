// A callback that writes down what the parser reports, one short line per
// construct, with what the parser answers about it during the callback.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/markup/mlparser.h"
#include "platform/rtl/utf8.h"

namespace markup::mltest {

// Log and Count add up over successive parses; only InvalidateElements empties them.
class TRecorder : public rtl::TInterfaced<IWQEMLElementCallback> {
 public:
  explicit TRecorder(TMLParser& Parser) : parser_(Parser) {}

  void OnElement(rtl::TObject* Sender, rtl::IInterface* Element, TTagType Kind, Integer OffsetStart, Integer OffsetEnd,
                 bool& Stop) override {
    EXPECT_EQ(Sender, &parser_);
    std::string line = Describe(Element, Kind) + " " + std::to_string(OffsetStart) + "-" + std::to_string(OffsetEnd);
    if (!Log.empty()) Log += " | ";
    // Written before OnEach runs, so a construct whose callback stops the parse or removes the
    // recorder is still in the log.
    Log += line;
    ++Count;
    if (OnEach) OnEach(Kind, Stop);
  }
  // Called when the parser starts the page again: what was noted so far would otherwise appear
  // twice. Invalidated is kept, so that tests can count the restarts.
  void InvalidateElements() override {
    ++Invalidated;
    Log.clear();
    Count = 0;
  }

  std::string Log;
  int Count = 0;
  int Invalidated = 0;
  std::function<void(TTagType, bool&)> OnEach;

  // Notes, at each construct, the parser's line and column.
  void RecordPositions(std::vector<std::pair<Integer, Integer>>& Positions) {
    // Takes the single OnEach slot, replacing what was set there. The vector is held by reference
    // and must outlive the parses that fill it.
    OnEach = [this, &Positions](TTagType, bool&) {
      Positions.emplace_back(parser_.GetCurrentLine(), parser_.GetCurrentCol());
    };
  }

 private:
  std::string Describe(rtl::IInterface* Element, TTagType Kind) {
    // The interface type cannot be deduced from an argument, hence the explicit operator() calls
    // below. An element lacking the interface fails the test but still gets a "?" in the log.
    const auto text = [&]<typename I>() {
      ComPtr<I> item;
      EXPECT_TRUE(rtl::Supports<I>(Element, &item)) << "kind " << int(Kind);
      return item ? "\"" + rtl::StringToUtf8(item->GetText()) + "\"" : std::string("?");
    };
    const std::string tag = rtl::StringToUtf8(parser_.GetCurrentTagName());
    switch (Kind) {
      case ttText:
        return "T" + text.template operator()<IWQEMLTextRun>();
      case ttComment:
        return "#" + text.template operator()<IWQEMLComment>();
      case ttServerComment:
        return "%#" + text.template operator()<IWQEMLComment>();
      case ttServerScript:
        return "%" + text.template operator()<IWQEMLServerScript>();
      case ttDocType:
        return "!" + tag + " " + text.template operator()<IWQEMLDocType>();
      case ttAttribute: {
        EXPECT_TRUE(rtl::Supports<IWQEMLTagAttribute>(Element));
        const String name = parser_.GetCurrentAttrName();
        // The quote type is the quote character's own code, or zero for none, so it can be written
        // back around the value: title='y' gives Atitle='y', and a bare checked gives Achecked=.
        const Integer quote = parser_.GetCurrentTagAttrStrType(name);
        return "A" + rtl::StringToUtf8(name) + "=" + (quote ? std::string(1, char(quote)) : "") +
               rtl::StringToUtf8(parser_.GetCurrentTagAttrValueByName(name)) +
               (quote ? std::string(1, char(quote)) : "");
      }
      default:
        break;
    }
    EXPECT_TRUE(rtl::Supports<IWQEMLTag>(Element)) << "kind " << int(Kind);
    // Indexed by the value of the kind, so the order must follow TTagType. Kinds handled in the
    // switch have empty entries; a self-closing br is logged as <>br.
    static const char* const kMarks[] = {"", "", "<", "</", "<>", "", "?", "", "", "@", "", ""};
    return kMarks[Kind] + tag;
  }

  // Not owned: the parser must outlive the recorder's use.
  TMLParser& parser_;
};

}  // namespace markup::mltest
