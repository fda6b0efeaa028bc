// Text, comments, server blocks, directives and document types, and the
// constructs that go in as written: what lies between and around the tags.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "html/designer/markup/markernames.h"
#include "html/designer/markup/mldombuilder.h"
#include "html/designer/markup/mldombuilder_shared.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/rtl/webutils.h"

namespace markdesk {

using builder::HasAttribute;
using builder::IsAsciiNameStart;
using builder::IsWhiteSpaceOnly;

namespace {

// Elements whose content a browser reads as text up to their end tag, where
// the host's parser reads markup (script and style it reads as text too).
bool IsBrowserTextElement(StringView Name) {
  static constexpr std::u16string_view kNames[] = {u"title",   u"textarea", u"xmp",      u"iframe",
                                                   u"noembed", u"noframes", u"plaintext"};
  return builder::IsNameIn(Name, kNames);
}

// Where the server markup that begins at At ends ("%>", "--%>" of a server
// comment); npos where nothing closes it.
std::size_t ServerMarkupEnd(std::string_view Data, std::size_t At) {
  const std::string_view close = Data.substr(At, 4) == "<%--" ? "--%>" : "%>";
  // Each opening is as long as its close.
  const std::size_t end = Data.find(close, At + close.size());
  return end == std::string_view::npos ? end : end + close.size();
}

// Where the text of the element Name that begins at From ends, as a browser
// reads it: at its end tag ("</name" followed by white space, "/" or ">")
// outside server markup, or at the end of Data.
std::size_t BrowserTextEnd(std::string_view Data, std::size_t From, StringView Name) {
  const std::string name = rtl::StringToUtf8(Name);
  if (SameName(Name, u"plaintext")) return Data.size();
  std::size_t server = Data.find("<%", From);
  for (std::size_t at = Data.find("</", From); at != std::string_view::npos; at = Data.find("</", at + 2)) {
    // A browser reads what server markup holds as its own, up to its close;
    // once a close is missing, no later one is found either.
    while (at != std::string_view::npos && server < at) {
      const std::size_t end = ServerMarkupEnd(Data, server);
      server = end == std::string_view::npos ? end : Data.find("<%", end);
      if (end > at && end != std::string_view::npos) at = Data.find("</", end);
    }
    if (at == std::string_view::npos) break;
    const std::size_t after = at + 2 + name.size();
    if (after >= Data.size()) break;
    if (!SameName(rtl::Utf8ToString(Data.substr(at + 2, name.size())), Name)) continue;
    if (Data[after] != '\0' && std::strchr(" \t\r\n\f/>", Data[after])) return at;
  }
  return Data.size();
}

// White space HTTP-encoded (as rtl::HTTPEncode encodes it) in UTF-8, for
// its marker: a run of blanks and line breaks, as nearly all are, is encoded
// here without the round trip through UTF-8 and back.
std::string EncodedWhiteSpace(StringView Text) {
  std::string encoded;
  for (const char16_t c : Text) {
    switch (c) {
      case u' ':
        encoded += '+';
        break;
      case u'\n':
        encoded += "%0A";
        break;
      case u'\r':
        encoded += "%0D";
        break;
      case u'\t':
        encoded += "%09";
        break;
      default:
        return rtl::StringToUtf8(rtl::HTTPEncode(Text));
    }
  }
  return encoded;
}

// Whether a browser reads what the HTML element Name holds as text.
bool ReadsItsContentAsText(StringView Name) {
  static constexpr std::u16string_view kRawText[] = {u"script", u"style", u"noscript"};
  return IsBrowserTextElement(Name) || builder::IsNameIn(Name, kRawText);
}

// Whether the browser's markup writes the text the page writes as Text
// otherwise: a reference but "&amp;", "&lt;", "&gt;" and "&nbsp;" (which it
// writes as the page does), a lone "&", a "<", ">" or no-break space the
// page writes as a character, or a NUL (which a browser drops, or reads as
// U+FFFD). A text saved with the page's spelling kept in part is such a
// text again, and keeps its spelling at the next save.
bool WrittenOtherwiseByTheBrowser(StringView Text) {
  static constexpr std::u16string_view kKept[] = {u"&amp;", u"&lt;", u"&gt;", u"&nbsp;"};
  static constexpr std::u16string_view kWrittenOtherwise{u"&<>\u00A0\0", 5};
  for (std::size_t at = Text.find_first_of(kWrittenOtherwise); at != StringView::npos;
       at = Text.find_first_of(kWrittenOtherwise, at + 1)) {
    const StringView rest = Text.substr(at);
    if (std::none_of(std::begin(kKept), std::end(kKept), [&](std::u16string_view k) { return rest.starts_with(k); }))
      return true;
  }
  return false;
}

// Whether Text ends as markup begins ("</", "<!", "<?"): a browser would
// read what follows as part of that.
bool EndsAsMarkupBegins(StringView Text) {
  return Text.size() >= 2 && Text[Text.size() - 2] == u'<' && StringView(u"/!?").find(Text.back()) != StringView::npos;
}

// The comment that carries the written form of a text holding references;
// its dashes encoded too, so that none ends the comment early.
String WrittenTextMarker(StringView Text) {
  return String(kWrittenTextComment) +
         rtl::StringReplace(EncodeMarkerText(Text), u"-", u"%2D", {rtl::TReplaceFlag::rfReplaceAll});
}

// The value of a digit of a character reference; -1 for none.
int DigitValue(char c, bool Hex) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(c | 0x20);
  if (Hex && lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// How many bytes at At a browser reads as the character Wanted: the
// character itself, or a reference to it ("&lt;", "&#60", "&#x25;"); 0
// where it reads something else.
std::size_t ReadAs(std::string_view Text, std::size_t At, char Wanted) {
  if (At >= Text.size()) return 0;
  if (Text[At] == Wanted) return 1;
  const std::string_view rest = Text.substr(At);
  const auto ended = [&](std::size_t Length) {
    return Length < rest.size() && rest[Length] == ';' ? Length + 1 : Length;
  };
  if (Wanted == '<' && (rest.starts_with("&lt") || rest.starts_with("&LT"))) return ended(3);
  if (Wanted == '%' && rest.starts_with("&percnt;")) return 8;
  if (!rest.starts_with("&#")) return 0;
  const bool hex = rest.size() > 2 && (rest[2] == 'x' || rest[2] == 'X');
  std::size_t length = hex ? 3 : 2;
  unsigned long code = 0;
  for (; length < rest.size() && DigitValue(rest[length], hex) >= 0; ++length)
    code = std::min(code * (hex ? 16 : 10) + static_cast<unsigned long>(DigitValue(rest[length], hex)), 0x110000UL);
  return length > (hex ? 3u : 2u) && code == static_cast<unsigned char>(Wanted) ? ended(length) : 0;
}

// Where a browser reads "<%" in Text from From on, written otherwise (as
// references, or with NULs between that it drops): the offset of what it
// reads as the "%"; npos where it reads none. It writes such a "<%" back as
// server markup.
std::size_t ServerMarkupReadAt(std::string_view Text, std::size_t From) {
  for (std::size_t at = Text.find_first_of("<&", From); at != std::string_view::npos;
       at = Text.find_first_of("<&", at + 1)) {
    std::size_t next = at + ReadAs(Text, at, '<');
    if (next == at) continue;
    while (next < Text.size() && Text[next] == '\0') ++next;
    if (ReadAs(Text, next, '%') > 0) return next;
  }
  return std::string_view::npos;
}

bool ReadsAsServerMarkup(std::string_view Text) {
  return ServerMarkupReadAt(Text, 0) != std::string_view::npos;
}

// Whether Data holds, from From to To, server markup that nothing closes
// after it: a browser reads that as text and what follows as markup, where
// the host's parser reads server markup to the end of the page.
bool HoldsServerMarkupLeftOpen(std::string_view Data, std::size_t From, std::size_t To) {
  for (std::size_t at = Data.find("<%", From); at < To;) {
    const std::size_t end = ServerMarkupEnd(Data, at);
    if (end == std::string_view::npos) return true;
    at = Data.find("<%", end);
  }
  return false;
}

// Whether Text holds a construct the host's parser reads: a tag, an end tag,
// a comment or declaration, an instruction or a server block; a name may
// begin with "#".
bool HoldsMarkup(std::string_view Text) {
  for (std::size_t at = Text.find('<'); at != std::string_view::npos && at + 1 < Text.size();
       at = Text.find('<', at + 1)) {
    if (IsAsciiNameStart(Text[at + 1]) || (Text[at + 1] != '\0' && std::strchr("/!?%#", Text[at + 1]))) return true;
  }
  return false;
}

// Where a browser begins reading a tag, a comment or declaration, or an
// instruction in Text: a "<" before a letter, "!" or "?"; npos where it
// reads none. An end tag's "</" is left to the caller.
std::size_t BrowserMarkupAt(std::string_view Text) {
  for (std::size_t at = Text.find('<'); at != std::string_view::npos && at + 1 < Text.size();
       at = Text.find('<', at + 1)) {
    if (IsAsciiNameStart(Text[at + 1]) || Text[at + 1] == '!' || Text[at + 1] == '?') return at;
  }
  return std::string_view::npos;
}

// The length of the white space Text begins with as a browser reads it:
// blanks, and character references to them ("&#32;", "&#x0A;", "&Tab;").
std::size_t LeadingWhiteSpaceToBrowsers(std::string_view Text) {
  static constexpr std::string_view kNamed[] = {"&Tab;", "&NewLine;"};
  std::size_t at = 0;
  while (at < Text.size()) {
    if (Text[at] != '\0' && std::strchr(" \t\r\n\f", Text[at])) {
      ++at;
      continue;
    }
    if (Text[at] != '&') break;
    const std::string_view rest = Text.substr(at);
    std::size_t length = 0;
    for (std::string_view named : kNamed)
      if (rest.starts_with(named)) length = named.size();
    if (length == 0 && rest.starts_with("&#")) {
      // A numeric reference, its ";" optional: 9, 10, 12, 13 or 32.
      const bool hex = rest.size() > 2 && (rest[2] == 'x' || rest[2] == 'X');
      std::size_t digits = hex ? 3 : 2;
      unsigned long value = 0;
      for (; digits < rest.size() && value <= 0x20; ++digits) {
        const int digit = DigitValue(rest[digits], hex);
        if (digit < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
      }
      const bool hasDigits = digits > (hex ? 3u : 2u);
      if (hasDigits && (value == 9 || value == 10 || value == 12 || value == 13 || value == 32))
        length = digits < rest.size() && rest[digits] == ';' ? digits + 1 : digits;
    }
    if (length == 0) break;
    at += length;
  }
  return at;
}

// Whether Text is white space alone to a browser, some of it written as
// character references.
bool IsWrittenWhiteSpace(std::string_view Text) {
  return Text.find('&') != std::string_view::npos && LeadingWhiteSpaceToBrowsers(Text) == Text.size();
}

// Where content for the body begins at or after From, to a browser that has
// read the page's body end tag: past white space (references to it too),
// comments and more body end tags; Data's size where none does before the
// html element's end tag. A comment a browser ends elsewhere than at its
// "-->", or an end tag holding a quote, is taken for content: at worst an
// end tag that could go is kept.
std::size_t BodyContentFrom(std::string_view Data, std::size_t From) {
  std::size_t at = From;
  while (at < Data.size()) {
    if (const std::size_t blanks = LeadingWhiteSpaceToBrowsers(Data.substr(at)); blanks > 0) {
      at += blanks;
      continue;
    }
    std::size_t end = std::string_view::npos;
    if (Data.substr(at, 4) == "<!--") {
      end = Data.find("-->", at + 4);
      const std::string_view text = Data.substr(at + 4, end == std::string_view::npos ? 0 : end - at - 4);
      if (end == std::string_view::npos || text.starts_with('>') || text.starts_with("->") ||
          text.find("--!>") != std::string_view::npos)
        return at;
      end += 3;
    } else if (Data.substr(at, 2) == "</" && at + 6 < Data.size() && std::strchr(" \t\r\n\f/>", Data[at + 6]) &&
               Data[at + 6] != '\0') {
      const String name = rtl::Utf8ToString(Data.substr(at + 2, 4));
      if (SameName(name, u"html")) return Data.size();
      if (!SameName(name, u"body")) return at;
      end = Data.find('>', at + 6);
      if (end == std::string_view::npos || Data.substr(at, end - at).find_first_of("\"'") != std::string_view::npos)
        return at;
      end += 1;
    } else {
      return at;
    }
    at = end;
  }
  return Data.size();
}

}  // namespace

bool TMLDOMBuilder::BodyContentFollows(std::size_t From) {
  // What lies between a reading's start and the content it found is none:
  // a page of many such end tags is read once.
  if (From < bodyContentScannedFrom_ || From > bodyContentAt_) {
    bodyContentScannedFrom_ = From;
    bodyContentAt_ = BodyContentFrom(data_, From);
  }
  return bodyContentAt_ < data_.size();
}

void TMLDOMBuilder::ProcessText(rtl::IInterface* Element, Integer Start, Integer End) {
  if (structureOnly_) return;
  const ComPtr<markup::IWQEMLTextRun> run = ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLTextRun>();
  if (!run) return;
  const String& name = currentNode_->Get_Name();
  if (!KeepsWhatTheBrowserLoses() || SameName(name, u"script") || SameName(name, u"style")) {
    AppendText(run->GetText());
    return;
  }
  const std::size_t runEnd = std::min(static_cast<std::size_t>(End), data_.size());
  const std::size_t runStart = std::min(static_cast<std::size_t>(Start), runEnd);
  // The save would read server markup where the page has text; elsewhere
  // the text goes cut where it reads so (see AppendText).
  if (ReadsContentAsText(currentNode_.get()) && ReadsAsServerMarkup(data_.substr(runStart, runEnd - runStart))) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  // Text in the head a browser shows at the start of the body, taking the
  // head's end there and merging the page's body into that one: it stays
  // in the head as written.
  if (SameName(name, u"head") && !IsWhiteSpaceOnly(run->GetText())) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  if (framesPage_ && IsFramesHolder(currentNode_.get()) && !IsWhiteSpaceOnly(run->GetText())) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  // Right in the html element, before the body, a browser drops the white
  // space a text begins with, or leaves it behind where it moves the rest
  // into a body of its own; white space written as character references
  // ("&#32;") alone it drops, or moves into the body after the body's end
  // tag. That white space stays as written.
  if (SameName(name, u"html")) {
    const std::size_t end = std::min(static_cast<std::size_t>(End), data_.size());
    const std::size_t from = std::min(static_cast<std::size_t>(Start), end);
    const std::string_view written = data_.substr(from, end - from);
    const std::size_t blanks = LeadingWhiteSpaceToBrowsers(written);
    const bool whole = blanks == written.size();
    if (blanks > 0 && (whole ? written.find('&') != std::string_view::npos : !PageTagPlaced(u"body"))) {
      ProcessKeptAsWritten(Start, Start + static_cast<Integer>(blanks));
      if (whole) return;
      Start += static_cast<Integer>(blanks);
    }
  }
  // Text right in a table a browser moves before it.
  if (MovesOutOfTable(currentNode_.get()) && !IsWhiteSpaceOnly(run->GetText())) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  // "</" that begins no end tag: a browser ignores "</>" and reads the rest
  // up to the next ">" as a comment, constructs of the parser's included.
  // That stays as written.
  const std::size_t end = std::min(static_cast<std::size_t>(End), data_.size());
  std::size_t from = std::min(static_cast<std::size_t>(Start), end);
  // The search stops at the run's end, so that a page of many runs and few
  // end tags is not read again for each run.
  const std::string_view reach = data_.substr(0, std::min(end + 1, data_.size()));
  // Such a "</" may take in the start tag of an element whose content the
  // parser then reads as text ("</<style>"), where a browser reads on as
  // markup: from the first tag the browser reads there, the run stays as
  // written, lest the browser read the text's tags, markers following
  // included, as elements the page does not write.
  const auto keepsMarkupAsWritten = [&](std::size_t PieceEnd) {
    const std::size_t markup =
        ReadsItsContentAsText(name) ? std::string_view::npos : BrowserMarkupAt(data_.substr(from, PieceEnd - from));
    if (markup == std::string_view::npos) return false;
    AppendText(rtl::Utf8ToString(data_.substr(from, markup)));
    ProcessKeptAsWritten(static_cast<Integer>(from + markup), static_cast<Integer>(end));
    return true;
  };
  for (std::size_t at = reach.find("</", from); at < end && at + 2 < data_.size(); at = reach.find("</", from)) {
    if (keepsMarkupAsWritten(at)) return;
    AppendText(rtl::Utf8ToString(data_.substr(from, at - from)));
    const std::size_t close = data_.find('>', at + 2);
    keptUntil_ = close == std::string_view::npos ? data_.size() : close + 1;
    keptElement_ = ProcessKeptAsWritten(static_cast<Integer>(at), static_cast<Integer>(keptUntil_));
    if (keptUntil_ >= end) return;
    from = keptUntil_;
  }
  if (keepsMarkupAsWritten(end)) return;
  AppendText(rtl::Utf8ToString(data_.substr(from, end - from)));
}

bool TMLDOMBuilder::ReadsContentAsText(IDOMNode* Element) {
  return ReadsItsContentAsText(Element->Get_Name()) && ForeignPlace(Element).language == lnHtml;
}

void TMLDOMBuilder::AppendText(const String& Text) {
  if (Text.empty()) return;
  // A run is kept as written, its line breaks and indents included: the
  // browser keeps a text's characters, and its layout is the author's. Below
  // pre, textarea, script and style, at any depth, so is white space alone.
  // White space the page writes as character references ("&#32;") is
  // layout as blanks are, and keeps its written form in the layout marker.
  // So are NULs among white space, which a browser drops outside svg and
  // math.
  const bool layout =
      IsWhiteSpaceOnly(Text) ||
      (PreserveFormatting && DOMEncoding == deEncode && Text.find(u'&') != String::npos &&
       IsWrittenWhiteSpace(rtl::StringToUtf8(Text))) ||
      (PreserveFormatting && DOMEncoding == deEncode && Text.find(u'\0') != String::npos &&
       Text.find_first_not_of(StringView(u" \t\r\n\f\0", 6)) == String::npos && !InnermostOpen(builder::ForeignRootHashes()));
  if (!layout || InsidePreformatted(currentNode_.get())) {
    contentSeen_ = true;
    IDOMNode* owner = LineBreaksOwner(currentNode_.get());
    // Nearly every text goes on as the page has it: a copy is made only
    // where a step below changes it.
    String changed;
    StringView shown = Text;
    if (SpellsCarriageReturns(owner)) shown = changed = WithCarriageReturns(shown);
    // A text that ends as markup begins (the page's last) would take what
    // the browser reads after it, a marker or the end tags of the page a
    // fragment is shown in, into a comment: its "<" goes as a reference,
    // and the marker that follows gives the page its spelling back.
    const bool endsAsMarkup =
        KeepsWhatTheBrowserLoses() && EndsAsMarkupBegins(Text) && !ReadsContentAsText(currentNode_.get());
    if (endsAsMarkup) {
      changed = String(shown).replace(shown.size() - 2, 1, u"&lt;");
      shown = changed;
    }
    if (BreaksWithCRLF(owner)) shown = changed = WithCRLF(shown);
    // The browser's markup writes a "<%" it holds in one text as server
    // markup: where the page writes one otherwise, as text, the text goes
    // in pieces with an empty comment between the "<" and the "%", so that
    // the browser shows it and writes its "<" as a reference.
    const bool cut = DOMEncoding == deEncode && KeepsWhatTheBrowserLoses() &&
                     shown.find_first_of(u"<&") != String::npos && !ReadsContentAsText(currentNode_.get());
    const std::string written = cut ? rtl::StringToUtf8(shown) : std::string();
    std::size_t from = 0;
    for (std::size_t at = ServerMarkupReadAt(written, 0); at != std::string::npos;
         at = ServerMarkupReadAt(written, at)) {
      dom_.AppendChild(currentNode_.get(), rtl::Utf8ToString(std::string_view(written).substr(from, at - from)), false,
                       -1, -1, ttText);
      dom_.AppendChild(currentNode_.get(), String(kTextCutComment), false, -1, -1, ttComment);
      from = at;
    }
    dom_.AppendChild(currentNode_.get(), from == 0 ? shown : rtl::Utf8ToString(std::string_view(written).substr(from)),
                     false, -1, -1, ttText);
    // Right in the page no element spells a carriage return for the browser
    // (as "&#13;"), which reads it as a line feed: the written form follows,
    // after the line breaks' marker, which the save reads into the text
    // before it.
    const bool carriageReturnLost = DOMEncoding == deEncode && PreserveFormatting && currentNode_ == dom_.Root() &&
                                    MarkCarriageReturns(Text);
    if (DOMEncoding == deEncode && PreserveFormatting && (WrittenOtherwiseByTheBrowser(Text) || carriageReturnLost)) {
      const String& name = currentNode_->Get_Name();
      if (!ReadsContentAsText(currentNode_.get())) {
        dom_.AppendChild(currentNode_.get(), WrittenTextMarker(Text), false, -1, -1, ttComment);
      } else if ((SameName(name, u"title") || SameName(name, u"textarea")) &&
                 currentNode_->Get_Children()->Count() == 1) {
        // A comment in a title or textarea would be part of its text, whose
        // references a browser reads: the written form goes on the element.
        AddMarker(currentNode_.get(), kWrittenTextMarker, EncodeMarkerText(Text));
      }
    }
    return;
  }
  if (PreserveFormatting) {
    AddMarker(attributeHolder_.get(), u"quor_wsp", std::string_view(EncodedWhiteSpace(Text)));
    return;
  }
  // Without the recorded layout the white space a browser shows must stay:
  // one blank between inline content ("<b>a</b> <i>b</i>",
  // "<a>x</a> </code>which"), none at the edge of a block. Whether inline
  // content follows is known with the next construct.
  TNodeList* children = currentNode_->Get_Children();
  blankPending_ = IsInlineContent(children && !children->Empty() ? children->Last().get() : currentNode_.get());
}

void TMLDOMBuilder::AddWhiteSpaceTag(IDOMNode* Parent, StringView Whitespace, bool Encode) {
  const ComPtr<IDOMNode> node = dom_.AppendChild(Parent, u"quor_whitespace", false, -1, -1, ttSingleTag);
  if (Whitespace.empty()) return;
  AddMarker(node.get(), u"quor_wsp", Encode ? rtl::HTTPEncode(Whitespace) : String(Whitespace));
  AddMarker(node.get(), u"quor_nowrap", u"true");
}

void TMLDOMBuilder::PlacePendingWhiteSpace(IDOMNode* Parent) {
  ComPtr<IDOMNode> wsp;
  if (!PreserveFormatting || attributeHolder_->FindAttribute(u"quor_wsp", wsp) < 0) return;
  const String whitespace = rtl::Utf8ToString(wsp->Get_NodeValue());
  RemoveAttribute(attributeHolder_.get(), u"quor_wsp");
  if (whitespace.empty()) return;
  dom_.AppendChild(Parent, String(kWhitespaceComment) + whitespace, false, -1, -1, ttComment);
}

void TMLDOMBuilder::ProcessCommentTag(rtl::IInterface* Element, Integer Start, Integer End) {
  if (structureOnly_) return;
  const ComPtr<markup::IWQEMLComment> comment = ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLComment>();
  const String text = comment ? comment->GetText() : String();
  // The browser would make each CR LF of a comment a line feed and each NUL
  // U+FFFD, and ends a comment elsewhere than at its "-->" when it begins
  // with ">" or "->", holds "--!>" or runs to the end of the page.
  const std::string_view written = data_.substr(std::min(static_cast<std::size_t>(Start), data_.size()),
                                                static_cast<std::size_t>(std::max(End - Start, 0)));
  if (DOMEncoding == deEncode &&
      (text.find_first_of(StringView(u"\r\0", 2)) != String::npos || text.starts_with(u">") ||
       text.starts_with(u"->") || text.find(u"--!>") != String::npos || !written.ends_with("-->") ||
       written.size() < 7)) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  PlacePendingWhiteSpace(currentNode_.get());
  if (TNodeList* pending = attributeHolder_->Get_Attributes()) pending->Clear();
  const ComPtr<IDOMNode> node = dom_.AppendChild(currentNode_.get(), text, false, Start, End, ttComment);
  if (DOMEncoding == deEncode) EncodeNode(node.get());
  if (DOMEncoding == deDecode) DecodeNode(node.get());
}

void TMLDOMBuilder::ProcessServerScriptTag(rtl::IInterface* Element, Integer Start, Integer End) {
  const ComPtr<markup::IWQEMLServerScript> script =
      ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLServerScript>();
  // A browser reads a server block as text, and moves one right in a table
  // (a loop around its rows) before the table, one in the head or right in
  // the html element into the body; one the page leaves open it reads as
  // text up to its first "<" only.
  if (BrowserMovesText() || (KeepsWhatTheBrowserLoses() && LeftOpen(Start, End))) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  if (PreserveFormatting) {
    PlacePendingWhiteSpace(currentNode_.get());
    if (TNodeList* pending = attributeHolder_->Get_Attributes()) pending->Clear();
  }
  dom_.AppendChild(currentNode_.get(), script ? script->GetText() : String(), false, Start, End, ttServerScript);
}

void TMLDOMBuilder::ProcessAspComment(rtl::IInterface* Element, Integer Start, Integer End) {
  if (BrowserMovesText()) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  const ComPtr<markup::IWQEMLComment> comment = ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLComment>();
  // The white space before it is kept as for comments.
  PlacePendingWhiteSpace(currentNode_.get());
  const ComPtr<IDOMNode> node =
      dom_.AppendChild(currentNode_.get(), comment ? comment->GetText() : String(), false, Start, End, ttServerComment);
  if (DOMEncoding == deEncode) EncodeNode(node.get());
  if (DOMEncoding == deDecode) DecodeNode(node.get());
}

String TMLDOMBuilder::DirectiveNameAsWritten(Integer Start) const {
  // The parser names a directive by what follows "<%@" and the white space
  // after it; the page keeps those. An "@" after them is the name's own.
  std::size_t pos = static_cast<std::size_t>(Start);
  if (data_.substr(pos, 3) != "<%@") return tagName_;
  const std::size_t from = pos + 2;
  pos += 3;
  while (pos < data_.size() && data_[pos] != '\0' && std::strchr(" \t\n\r\f", data_[pos])) ++pos;
  const std::string name = rtl::StringToUtf8(tagName_);
  if (data_.size() - pos < name.size()) return tagName_;
  return rtl::Utf8ToString(data_.substr(from, pos - from)) + tagName_;
}

void TMLDOMBuilder::ProcessDirectiveTag(Integer Start, Integer End) {
  // In a script or a style a browser reads no tags: a directive there goes
  // to it as a directive, as at the top level, which it keeps as text.
  static constexpr std::u16string_view kReadAsText[] = {u"script", u"style"};
  static const builder::TNameHashes kReadAsTextHashes(kReadAsText);
  const bool inBody = currentNode_ != dom_.Root() && !InnermostOpen(kReadAsTextHashes);
  // Without a name, the first attribute written after "<%@" would read back
  // as its name; a ">" the parser takes into an attribute's name ("<%@>\n>
  // %>") would end the tag that carries it through the browser; a browser
  // ends a directive it is given as such at its first "%>", in quotes too,
  // and the rest is text to it outside a script or a style: the directive
  // goes as written.
  // In a script or a style, where a comment would be their text, such a
  // directive is their text as written, at the save too.
  if ((tagName_.empty() || AttributeNameHolds(u'>')) && InnermostOpen(kReadAsTextHashes)) {
    dom_.AppendChild(currentNode_.get(), rtl::Utf8ToString(WrittenBetween(Start, End)), false, -1, -1, ttText);
    return;
  }
  if (DOMEncoding == deEncode &&
      (tagName_.empty() || AttributeNameHolds(u'>') || (currentNode_ == dom_.Root() && EndsBeforeItsEnd(Start, End)))) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  // A browser reads a NUL in the tag that carries it as U+FFFD.
  if (DOMEncoding == deEncode && inBody &&
      (BrowserMovesDirective() || WrittenBetween(Start, End).find('\0') != std::string_view::npos)) {
    ComPtr<IDOMNode> prefix;
    if (attributeHolder_->FindAttribute(u"tagprefix", prefix) >= 0)
      tagPrefixes_.insert(StripQuotes(rtl::Utf8ToString(prefix->Get_NodeValue())));
    ProcessKeptAsWritten(Start, End);
    return;
  }
  ComPtr<IDOMNode> node;
  ComPtr<IDOMNode> dirattr;
  if (DOMEncoding == deEncode && inBody) {
    node = dom_.AppendChild(currentNode_.get(), u"quor_directive", true, Start, End, ttSingleTag);
    AddMarker(node.get(), u"quor_dirattr", EncodeMarkerText(DirectiveNameAsWritten(Start)));
    ++EncodeCount;
  } else if (DOMEncoding == deDecode && attributeHolder_->FindAttribute(u"quor_dirattr", dirattr) >= 0) {
    // Wherever the browser put it.
    const String name =
        DecodeMarkerText(StripQuotes(rtl::Utf8ToString(dirattr->Get_NodeValue()))).value_or(String(u"@"));
    node = dom_.AppendChild(currentNode_.get(), name, true, Start, End, ttDirective);
    RemoveAttribute(attributeHolder_.get(), u"quor_dirattr");
    ++EncodeCount;
  } else {
    node = dom_.AppendChild(currentNode_.get(), DirectiveNameAsWritten(Start), true, Start, End, ttDirective);
  }
  AddAttributes(node.get(), Start, End);
  // Written back from its recorded layout, as elements are.
  if (PreserveFormatting && !HasAttribute(node.get(), u"quor_wsp")) AddMarker(node.get(), u"quor_wsp", u".");
}

std::string_view TMLDOMBuilder::WrittenBetween(Integer Start, Integer End) const {
  const auto end = std::min(static_cast<std::size_t>(std::max<Integer>(End, 0)), data_.size());
  const auto from = std::min(static_cast<std::size_t>(std::max<Integer>(Start, 0)), end);
  return data_.substr(from, end - from);
}

bool TMLDOMBuilder::EndsBeforeItsEnd(Integer Start, Integer End) const {
  const std::string_view written = WrittenBetween(Start, End);
  const std::size_t close = written.find("%>", 2);
  return close != std::string_view::npos && close + 2 < written.size();
}

bool TMLDOMBuilder::LeftOpen(Integer Start, Integer End) const {
  return !WrittenBetween(Start, End).ends_with("%>");
}

bool TMLDOMBuilder::AttributeNameHolds(char16_t Character) const {
  const TNodeList* pending = attributeHolder_->Get_Attributes();
  return pending && std::any_of(pending->begin(), pending->end(), [Character](const ComPtr<IDOMNode>& Attribute) {
           return Attribute->Get_Name().find(Character) != String::npos;
         });
}

bool TMLDOMBuilder::BrowserMovesText() {
  // The browser takes text out of the head (with what follows) or the html
  // element into the body, and out of a table before it; it drops it in a
  // frame set.
  static constexpr std::u16string_view kAboveBody[] = {u"html", u"head"};
  return KeepsWhatTheBrowserLoses() &&
         (builder::IsNameIn(currentNode_->Get_Name(), kAboveBody) || MovesOutOfTable(currentNode_.get()) ||
          (framesPage_ && currentNode_->Get_Parent() && IsFramesHolder(currentNode_.get())));
}

bool TMLDOMBuilder::BrowserMovesDirective() {
  // The element that carries a directive through the browser is one the
  // browser knows nothing of: it moves it as text, and drops it in a select.
  static constexpr std::u16string_view kSelect[] = {u"select"};
  static const builder::TNameHashes kSelectHashes(kSelect);
  return BrowserMovesText() || (KeepsWhatTheBrowserLoses() && InnermostOpen(kSelectHashes));
}

void TMLDOMBuilder::ProcessDocTypeTag(rtl::IInterface* Element, Integer Start, Integer End) {
  if (!ComPtr<rtl::IInterface>(Element).Query<markup::IWQEMLDocType>()) return;
  const String name = symbolManager_->Parser().GetCurrentTagName();
  // Only the page's document type is one; any other declaration ("<![if
  // IE]>", "<![CDATA[", a document type after the page's content) stays
  // where it stands.
  // A browser ends a document type at its first ">", in quotes too: the
  // rest would be markup to it that the page's tree knows nothing of.
  const auto from = std::min(static_cast<std::size_t>(Start), data_.size());
  const std::string_view written = data_.substr(from, std::min(static_cast<std::size_t>(End), data_.size()) - from);
  const bool endedInside = KeepsWhatTheBrowserLoses() && written.find('>') + 1 < written.size();
  if (!SameName(name, u"DOCTYPE") || currentNode_ != dom_.Root() || contentSeen_ || endedInside) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  // A document type keeps no markers of its own: the white space before it
  // (after a processing instruction) travels on a marker element.
  PlacePendingWhiteSpace(dom_.Root().get());
  const ComPtr<IDOMNode> node = dom_.AppendChild(dom_.Root().get(), name, true, Start, End, ttDocType);
  AddAttributes(node.get(), Start, End);
}

bool TMLDOMBuilder::KeepTextElementAsWritten(Integer Start, Integer End) {
  if (!KeepsWhatTheBrowserLoses()) return false;
  // In svg and math a browser reads these as that language's elements,
  // whose content is markup.
  const bool html = LanguageOfTag(currentNode_.get()) == lnHtml;
  const bool browserText = html && IsBrowserTextElement(tagName_);
  if (!browserText && !SameName(tagName_, u"script") && !SameName(tagName_, u"style")) return false;
  // A browser ignores the "/" of "<script/>" (but in svg and math): what
  // follows, up to the end tag, is the element's text, where the host's
  // parser reads markup.
  const bool selfClosed = tagType_ == ttSingleTag;
  if (selfClosed && !html) return false;
  const auto contentFrom = std::min(static_cast<std::size_t>(End), data_.size());
  const std::size_t contentEnd = BrowserTextEnd(data_, contentFrom, tagName_);
  const std::string_view content = data_.substr(contentFrom, contentEnd - contentFrom);
  // A fragment is shown inside a page of the frame's own: an element left
  // open at its end would take that page's end tags as its text, and the
  // save would write them into the fragment.
  const bool leftOpenInFragment = html && fragment_ && contentEnd == data_.size();
  // In svg and math a browser reads a script's or style's text as markup,
  // a CDATA section as text, and writes it back with references.
  const bool readAsMarkup = !html && content.find_first_of("<>&") != std::string_view::npos;
  // A NUL in such text a browser reads as U+FFFD.
  if (!selfClosed && !leftOpenInFragment && content.find('\0') == std::string_view::npos &&
      !(browserText && (HoldsMarkup(content) || ReadsAsServerMarkup(content))) && !readAsMarkup &&
      !HoldsServerMarkupLeftOpen(data_, contentFrom, contentEnd))
    return false;
  KeepThroughEndTag(Start, contentEnd);
  return true;
}

void TMLDOMBuilder::KeepTagAsWritten(Integer Start, Integer End) {
  if (!SameName(tagName_, u"script") && !SameName(tagName_, u"style") && !IsBrowserTextElement(tagName_)) {
    ProcessKeptAsWritten(Start, End);
    return;
  }
  KeepThroughEndTag(Start, BrowserTextEnd(data_, std::min(static_cast<std::size_t>(End), data_.size()), tagName_));
}

void TMLDOMBuilder::KeepThroughEndTag(Integer Start, std::size_t ContentEnd) {
  const std::size_t tagEnd = data_.find('>', ContentEnd);
  keptUntil_ = tagEnd == std::string_view::npos ? data_.size() : tagEnd + 1;
  keptElement_ = ProcessKeptAsWritten(Start, static_cast<Integer>(keptUntil_));
}

void TMLDOMBuilder::ExtendKeptElement(Integer End, TTagType Kind) {
  if (Kind != ttAttribute) {
    if (TNodeList* pending = attributeHolder_->Get_Attributes()) pending->Clear();
  }
  const auto end = std::min(static_cast<std::size_t>(End), data_.size());
  if (end <= keptUntil_ || !keptElement_) return;
  keptUntil_ = end;
  const auto from = static_cast<std::size_t>(keptElement_->Get_OffsetStart());
  keptElement_->Set_TagType(ttOther);
  keptElement_->Set_Name(rtl::Utf8ToString(data_.substr(from, end - from)));
  EncodeNode(keptElement_.get());
}

void TMLDOMBuilder::KeepUnreadEnd() {
  // A browser drops such a construct, or makes a comment of it; followed by
  // the end tags of the page a fragment is shown in, it would take those.
  const std::size_t from = std::max(readUntil_, keptUntil_);
  if (from >= data_.size()) return;
  // In an element whose content a browser reads as text, it would be that
  // text: the element ends before it, for the browser alone.
  if (currentNode_->Get_Parent() && ReadsContentAsText(currentNode_.get())) EndForTheBrowserOnly(currentNode_.get());
  ProcessKeptAsWritten(static_cast<Integer>(from), static_cast<Integer>(data_.size()));
}

ComPtr<IDOMNode> TMLDOMBuilder::ProcessKeptAsWritten(Integer Start, Integer End) {
  // As the page's first content a tag kept in a comment would stand before
  // the browser's html element, outside the page: it goes into an html
  // element of the browser's, as the page's html tag kept as written does.
  if (KeepsWhatTheBrowserLoses() && !fragment_ && !currentNode_->Get_Parent() && contentTaken_ == 1)
    OpenBrowsersHtml(Start, Start);
  PlacePendingWhiteSpace(currentNode_.get());
  // What the parser read inside it are no attributes of the page's.
  if (TNodeList* pending = attributeHolder_->Get_Attributes()) pending->Clear();
  const auto from = std::min(static_cast<std::size_t>(Start), data_.size());
  const String text = rtl::Utf8ToString(data_.substr(from, static_cast<std::size_t>(End) - from));
  const ComPtr<IDOMNode> node = dom_.AppendChild(currentNode_.get(), text, true, Start, End, ttOther);
  if (DOMEncoding == deEncode) EncodeNode(node.get());
  return node;
}

}  // namespace markdesk
