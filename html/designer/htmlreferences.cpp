#include "html/designer/htmlreferences.h"

#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/browser/dom.h"
#include "platform/hostkit/core/modules.h"
#include "platform/markup/mlparser.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"
#include "platform/win/syssettings.h"

namespace markdesk {

namespace {

// No character reference is longer ("&CounterClockwiseContourIntegral;").
constexpr std::size_t kLongestReference = 40;

bool IsAsciiLetterOrDigit(char32_t C) {
  return (C >= U'a' && C <= U'z') || (C >= U'A' && C <= U'Z') || (C >= U'0' && C <= U'9');
}

bool IsPlain(char32_t C) {
  return IsAsciiLetterOrDigit(C) || C == U' ' || C == U'\t' || C == U'\n' || C == U'\r' || C == U'\f';
}

// The character reference at Text[At] ("&name;", "&#n;", "&#xh;"); empty
// when none stands there.
std::string_view ReferenceAt(std::string_view Text, std::size_t At) {
  std::size_t i = At + 1;
  while (i < Text.size() && i - At < kLongestReference &&
         (IsAsciiLetterOrDigit(static_cast<unsigned char>(Text[i])) || Text[i] == '#'))
    ++i;
  if (i == At + 1 || i >= Text.size() || Text[i] != ';') return {};
  return Text.substr(At, i + 1 - At);
}

struct TSpan {
  std::size_t Start, End;
};

// Where a reference stands for a character: the text outside script and
// style, and the values of the attributes of tags (not those of
// directives, instructions and declarations, nor values holding server
// blocks), in the order of the page.
class TReferenceSpans : public rtl::TInterfaced<markup::IWQEMLElementCallback> {
 public:
  explicit TReferenceSpans(markup::TMLParser& Parser) : parser_(Parser) {}

  void OnElement(rtl::TObject*, rtl::IInterface*, markup::TTagType Kind, Integer Start, Integer End, bool&) override {
    switch (Kind) {
      case markup::ttText:
        if (!inRawText_) Spans.push_back({static_cast<std::size_t>(Start), static_cast<std::size_t>(End)});
        break;
      case markup::ttAttribute: {
        const markup::TMLAttributeInfo a = parser_.GetCurrentTagAttr(parser_.GetCurrentTagAttrCount() - 1);
        const Integer end = a.OffsetEnd - (a.Quote == markup::qtNone ? 0 : 1);
        if (a.ValueOffset < end && a.Value.find(u"<%") == String::npos)
          values_.push_back({static_cast<std::size_t>(a.ValueOffset), static_cast<std::size_t>(end)});
        break;
      }
      case markup::ttOpenTag:
      case markup::ttSingleTag: {
        Spans.insert(Spans.end(), values_.begin(), values_.end());
        const String name = parser_.GetCurrentTagName();
        inRawText_ = Kind == markup::ttOpenTag && (rtl::SameText(name, u"script") || rtl::SameText(name, u"style"));
        values_.clear();
        break;
      }
      default:
        if (Kind == markup::ttCloseTag) inRawText_ = false;
        values_.clear();
        break;
    }
  }
  void InvalidateElements() override {
    Spans.clear();
    values_.clear();
    inRawText_ = false;
  }

  std::vector<TSpan> Spans;

 private:
  markup::TMLParser& parser_;
  std::vector<TSpan> values_;
  bool inRawText_ = false;
};

// A page as the parser reads it, with the places its references stand in.
struct TPageText {
  explicit TPageText(std::string_view Page) : producer(rtl::Utf8ToString(Page), String()) {
    // As the save reads the page: server blocks are the server's.
    markup::TMLSymbolManager manager;
    manager.SetIsASPEnabled(true);
    const auto spans = rtl::MakeInterfaced<TReferenceSpans>(manager.Parser());
    manager.Parser().AddCallback(spans.get());
    manager.Parser().Parse(markup::kParseToEnd, producer);
    manager.Parser().RemoveCallback(spans.get());
    Spans = std::move(spans->Spans);
  }
  std::string_view Text() const { return producer.Text(); }
  template <typename F>
  void EachReference(const F& Found) const {
    for (const TSpan& span : Spans) {
      const std::string_view text = Text().substr(0, span.End);
      for (std::size_t i = text.find('&', span.Start); i != std::string_view::npos; i = text.find('&', i + 1))
        if (const std::string_view reference = ReferenceAt(text, i); !reference.empty()) Found(reference);
    }
  }

  markup::TMLBufferProducer producer;
  std::vector<TSpan> Spans;
};

// The one character each reference reads as to the browser; a reference
// that reads as text of another length is left out.
std::unordered_map<std::string, char32_t> ReadByTheBrowser(const std::set<std::string, std::less<>>& References) {
  std::unordered_map<std::string, char32_t> read;
  String html = u"<body>";
  for (const std::string& reference : References) html += u"<p>" + rtl::Utf8ToString(reference) + u"</p>";
  browser::Document page;
  page.Load(html);
  const std::vector<browser::Element*> paragraphs = page.getElementsByTagName(u"p");
  if (paragraphs.size() != References.size()) return read;
  auto reference = References.begin();
  for (const browser::Element* p : paragraphs) {
    const std::string& spelled = *reference++;
    if (p->ChildCount() != 1 || p->Child(0)->Kind() != browser::NodeKind::Text) continue;
    const std::string text = rtl::StringToUtf8(static_cast<const browser::CharacterNode*>(p->Child(0))->Data());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const rtl::TUtf8Char c = rtl::DecodeUtf8Char(bytes, bytes + text.size());
    if (c.WellFormed && c.Length == text.size() && text != spelled) read.emplace(spelled, c.Code);
  }
  return read;
}

// Whether the ANSI code page can hold C; every code page but a Unicode one
// lacks characters.
class TAnsiCodePage {
 public:
  TAnsiCodePage() {
    const win::UINT acp = win::GetACP();
    limited_ = acp != 0 && acp != win::CP_UTF8 && acp != win::CP_UTF7;
  }
  bool Limited() const { return limited_; }
  bool Holds(char32_t C) {
    if (!limited_ || C < 0x80) return true;
    const auto known = holds_.find(C);
    if (known != holds_.end()) return known->second;
    String units;
    if (C < 0x10000) {
      units += static_cast<char16_t>(C);
    } else {
      units += static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF));
    }
    char bytes[8];
    win::BOOL usedDefault = win::FALSE;
    const int written = win::WideCharToMultiByte(win::CP_ACP, 0, units.data(), static_cast<int>(units.size()), bytes,
                                                 sizeof bytes, nullptr, &usedDefault);
    return holds_[C] = written > 0 && !usedDefault;
  }

 private:
  bool limited_ = false;
  std::unordered_map<char32_t, bool> holds_;
};

}  // namespace

std::string SpellCharacterReferences(const String& FileName, std::string Markup, Integer& Offset) {
  const hostkit::TDocModule* doc = hostkit::FindDocModule(FileName);
  if (!doc) return Markup;
  TAnsiCodePage codePage;
  const bool keepsAnsi = doc->FileEncoding() == rtl::TStreamEncoding::Ansi && codePage.Limited();
  if (!keepsAnsi && doc->Text().find('&') == std::string::npos) return Markup;
  const TPageText written(doc->Text());
  std::set<std::string, std::less<>> references;
  written.EachReference([&](std::string_view R) { references.emplace(R); });
  if (references.empty() && !keepsAnsi) return Markup;
  const TPageText saved(Markup);
  saved.EachReference([&](std::string_view R) { references.emplace(R); });
  const std::unordered_map<std::string, char32_t> read = ReadByTheBrowser(references);
  // The first spelling the page gives a character is the one it keeps.
  std::unordered_map<char32_t, std::string> spellings;
  written.EachReference([&](std::string_view R) {
    const auto c = read.find(std::string(R));
    if (c != read.end() && !IsPlain(c->second)) spellings.emplace(c->second, R);
  });
  if (spellings.empty() && !keepsAnsi) return Markup;

  const std::string_view text = saved.Text();
  const auto spelling = [&](char32_t C, std::string_view AsIs) -> std::string {
    if (const auto known = spellings.find(C); known != spellings.end()) return known->second;
    if (keepsAnsi && !codePage.Holds(C)) return rtl::StringToUtf8(rtl::Format(u"&#x%X;", {static_cast<Integer>(C)}));
    return std::string(AsIs);
  };
  std::string out;
  out.reserve(text.size());
  const Integer caret = Offset;
  std::size_t copied = 0;
  for (const TSpan& span : saved.Spans) {
    out.append(text.substr(copied, span.Start - copied));
    const std::string_view within = text.substr(0, span.End);
    for (std::size_t i = span.Start; i < span.End;) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(within.data()) + i;
      const rtl::TUtf8Char c = rtl::DecodeUtf8Char(bytes, bytes + (span.End - i));
      std::string_view piece = within.substr(i, c.Length);
      std::string spelled;
      if (IsPlain(c.Code)) {
        spelled = piece;
      } else if (const std::string_view reference = c.Code == U'&' ? ReferenceAt(within, i) : std::string_view();
                 !reference.empty()) {
        piece = reference;
        const auto meant = read.find(std::string(reference));
        const auto known = meant == read.end() ? spellings.end() : spellings.find(meant->second);
        spelled = known == spellings.end() ? std::string(reference) : known->second;
      } else {
        spelled = c.WellFormed ? spelling(c.Code, piece) : std::string(piece);
      }
      if (caret >= 0 && static_cast<std::size_t>(caret) > i)
        Offset += static_cast<Integer>(spelled.size()) - static_cast<Integer>(piece.size());
      out += spelled;
      i += piece.size();
    }
    copied = span.End;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace markdesk
