/*
 * Finds the markup tag around an edit buffer's cursor and rewrites its attributes in the text.
 * ParseFromCursor turns the cursor into an offset and runs the parser with a callback that stops
 * at the enclosing tag, then keeps the tag's name, range and attributes. WriteAttributeValue uses
 * these offsets to edit the text and parses again, because each edit makes them stale.
 */
#include "platform/hostkit/ide/markuplangmanager.h"

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

// Each entry keeps its dot, because it is compared with the extension as ExtractFileExt gives it.
const char16_t* const kMarkupExtensions[] = {u".htm",    u".html", u".xhtml", u".asp", u".aspx", u".ascx", u".asmx",
                                             u".master", u".xml",  u".xsd",   u".xsl", u".xslt", u".wml",  u".config"};

// The byte offset of the cursor (line and column from 1, columns counted in
// UTF-16 code units) in Text; the end of its line when it stands past it.
std::size_t OffsetOfCursor(std::string_view Text, const TWQEEditPos& Cursor) {
  std::size_t at = 0;
  for (Integer line = 1; line < Cursor.Line; ++line) {
    const std::size_t feed = Text.find('\n', at);
    if (feed == std::string_view::npos) return Text.size();
    at = feed + 1;
  }
  for (Integer col = 1; col < Cursor.Col && at < Text.size() && Text[at] != '\n';) {
    const unsigned char lead = static_cast<unsigned char>(Text[at]);
    // A four-byte UTF-8 sequence takes two UTF-16 units, a shorter one takes one. In a line of
    // "a", an emoji and "b", column 4 is offset 5, that of "b"; column 3, inside the pair, gives 5
    // as well.
    col += (lead & 0xF8) == 0xF0 ? 2 : 1;
    ++at;
    while (at < Text.size() && (static_cast<unsigned char>(Text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

// Listens to the parser and keeps the open or single tag that holds the cursor, then stops the
// parse.
class TCursorTagFinder : public rtl::TInterfaced<markup::IWQEMLElementCallback> {
 public:
  TCursorTagFinder(markup::TMLParser& Parser, Integer Cursor) : parser_(Parser), cursor_(Cursor) {}
  void OnElement(rtl::TObject*, rtl::IInterface*, markup::TTagType Kind, Integer OffsetStart, Integer OffsetEnd,
                 bool& Stop) override {
    // A tag's attributes come before it, and may lie past the cursor.
    if (Kind == markup::ttAttribute) return;
    // A cursor right before a tag is outside it. For a tag from 0 to 3, cursors 1 and 2 are
    // inside; 0 stops here and 3 fails the OffsetEnd test below.
    if (OffsetStart >= cursor_) {
      Stop = true;
      return;
    }
    if (Kind != markup::ttOpenTag && Kind != markup::ttSingleTag) return;
    if (cursor_ >= OffsetEnd) return;
    Found = true;
    // Copied now, while the tag just reported is still the parser's current one.
    Name = parser_.GetCurrentTagName();
    Start = OffsetStart;
    End = OffsetEnd;
    for (Integer i = 0; i < parser_.GetCurrentTagAttrCount(); ++i) Attributes.push_back(parser_.GetCurrentTagAttr(i));
    Stop = true;
  }
  void InvalidateElements() override {
    // Name, Start and End may stay, as they are read only when Found is true.
    Found = false;
    Attributes.clear();
  }

  bool Found = false;
  String Name;
  Integer Start = 0;
  Integer End = 0;
  std::vector<markup::TMLAttributeInfo> Attributes;

 private:
  markup::TMLParser& parser_;
  Integer cursor_;
};

// Escapes only the surrounding kind of quote and the ampersand, so a single quote inside double
// quotes stays as it is. Value is taken as plain text: an ampersand that already begins a
// reference is escaped again.
String Quoted(const String& Value, char16_t Quote) {
  String out(1, Quote);
  for (char16_t c : Value) {
    if (c == Quote) {
      out += Quote == u'"' ? u"&quot;" : u"&#39;";
    } else if (c == u'&') {
      out += u"&amp;";
    } else {
      out += c;
    }
  }
  return out + Quote;
}

}  // namespace

bool TMarkupLanguageManager::AcceptsFileName(rtl::StringView FileName) const {
  const String ext = rtl::ExtractFileExt(String(FileName));
  for (const char16_t* markup : kMarkupExtensions)
    if (rtl::SameFileName(ext, markup)) return true;
  return false;
}

void TMarkupLanguageManager::ParseFromCursor(const TDocModule& Buffer) {
  if (Locked()) return;
  // Cleared before the parse, so that a cursor outside every tag leaves no current tag behind.
  tagName_.clear();
  tag_ = nullptr;
  attributes_.clear();
  const std::string& text = Buffer.Text();
  const auto cursor = static_cast<Integer>(OffsetOfCursor(text, Buffer.CursorPos()));
  markup::TMLParser& parser = symbols_.Parser();
  const auto finder = rtl::MakeInterfaced<TCursorTagFinder>(parser, cursor);
  parser.AddCallback(finder.get());
  const markup::TMLBufferProducer producer(rtl::Utf8ToString(text), Buffer.FileName());
  parser.Parse(markup::kParseToEnd, producer);
  // Done before the early return, so the parser does not keep a pointer to the finder once it is
  // gone.
  parser.RemoveCallback(finder.get());
  if (!finder->Found) return;
  tagName_ = finder->Name;
  tagStart_ = finder->Start;
  tagEnd_ = finder->End;
  attributes_ = std::move(finder->Attributes);
  tag_ = symbols_.GetTagFromHashList(tagName_);
}

void TMarkupLanguageManager::SetCurrentTag(const ComPtr<markup::IWQEMLTag>& Tag) {
  tag_ = Tag;
  tagName_ = Tag ? Tag->GetName() : String();
  // The attributes were read for the earlier tag, so they do not carry over. A null Tag also
  // empties the name, which means no current tag.
  attributes_.clear();
}

const markup::TMLAttributeInfo* TMarkupLanguageManager::GetCurrentAttribute(rtl::StringView Name) const {
  // Searched from the back so that the last duplicate wins. The pointer answered leads into
  // attributes_ and dies with the next parse or SetCurrentTag.
  for (auto it = attributes_.rbegin(); it != attributes_.rend(); ++it) {
    if (rtl::SameText(it->Name, Name)) return &*it;
  }
  return nullptr;
}

String TMarkupLanguageManager::GetCurrentAttributeValue(rtl::StringView Name) const {
  const markup::TMLAttributeInfo* attribute = GetCurrentAttribute(Name);
  return attribute ? attribute->Value : String();
}

void TMarkupLanguageManager::WriteAttributeValue(TDocModule& Buffer, const String& Name, const String& Value) {
  if (!HasCurrentTag() || Buffer.ReadOnly()) return;
  std::string text = Buffer.Text();
  const markup::TMLAttributeInfo* attribute = GetCurrentAttribute(Name);
  if (attribute != nullptr && attribute->Quote != markup::qtNone) {
    const auto quote = static_cast<char16_t>(attribute->Quote);
    // One back from the value is its opening quote. Both old quotes are replaced, since Quoted
    // writes its own pair: in class="x" at offset 0 the value is at 7, so offsets 6 to 9 are
    // replaced.
    const std::size_t from = static_cast<std::size_t>(attribute->ValueOffset) - 1;
    text.replace(from, static_cast<std::size_t>(attribute->OffsetEnd) - from, rtl::StringToUtf8(Quoted(Value, quote)));
  } else if (attribute != nullptr) {
    // With no quotes to reuse, the whole attribute is written anew, its name spelled as it was in
    // the text.
    const std::size_t from = static_cast<std::size_t>(attribute->OffsetStart);
    text.replace(from, static_cast<std::size_t>(attribute->OffsetEnd) - from,
                 rtl::StringToUtf8(attribute->Name + u"=" + Quoted(Value, u'"')));
  } else {
    // Before the ">" (or "/>") that ends the tag.
    std::size_t at = static_cast<std::size_t>(tagEnd_) - 1;
    // For a br tag with a closing slash at offsets 0 to 5, at is 4 and the slash is at 3, so the
    // attribute goes in at 3, before the slash.
    if (at > 0 && text[at - 1] == '/') --at;
    text.insert(at, rtl::StringToUtf8(u" " + Name + u"=" + Quoted(Value, u'"')));
  }
  Buffer.ApplyEdit(std::move(text));
  ParseFromCursor(Buffer);
}

TMarkupLanguageManager& MarkupLanguageManager() {
  // Made at the first call and shared by all callers until the program ends.
  static TMarkupLanguageManager manager;
  return manager;
}

}  // namespace hostkit
