#include "platform/markup/mlparser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "platform/markup/asciicase.h"
#include "platform/rtl/utf8.h"

namespace markup {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#';
}

// Names of open elements are matched by this key: FNV-1a over the name with
// ASCII letters in lower case, as tags match whatever case they are in.
constexpr std::uint64_t NameKey(std::string_view name) {
  std::uint64_t key = 14695981039346656037ull;
  for (const char c : name) key = (key ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
  return key;
}

// The keys of a list of names, worked out when the program is compiled: the
// lists are asked at every start and end tag.
template <std::size_t N>
consteval std::array<std::uint64_t, N> KeysOf(const std::string_view (&names)[N]) {
  std::array<std::uint64_t, N> keys{};
  for (std::size_t i = 0; i < N; ++i) keys[i] = NameKey(names[i]);
  return keys;
}

template <std::size_t N>
constexpr bool IsKeyOf(std::uint64_t key, const std::array<std::uint64_t, N>& keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A browser ends a heading at any heading's end tag, and at a heading's
// start tag right in it; such an end tag reaches no heading outside these.
constexpr std::string_view kHeadingNames[] = {"h1", "h2", "h3", "h4", "h5", "h6"};
constexpr std::string_view kHeadingScopeNames[] = {"applet", "caption", "html", "marquee", "object",
                                                   "table",  "td",      "th",   "template"};
constexpr auto kHeadings = KeysOf(kHeadingNames);
constexpr auto kHeadingScope = KeysOf(kHeadingScopeNames);

// Whether Rest begins with the end tag of the element Name, whose content is
// text.
bool EndsRawText(std::string_view rest, std::string_view name) {
  if (rest.size() <= 2 + name.size() || rest[1] != '/' || !SameIgnoringCase(rest.substr(2, name.size()), name))
    return false;
  const char after = rest[2 + name.size()];
  return IsSpace(after) || after == '>' || after == '/';
}

// A name or value for a caller: nearly all are a few ASCII bytes, widened a
// byte to a unit with none of a conversion's setup.
String Widened(std::string_view text) {
  String s;
  AssignName(s, text);
  return s;
}

void ToTagCase(String& name, TTagCase tagCase) {
  if (tagCase == tcAsWritten) return;
  for (char16_t& c : name) {
    if (tagCase == tcLower && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (tagCase == tcUpper && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
}

// A construct's text, copied so that a caller may keep the element.
template <typename I>
class TTextElement : public rtl::TInterfaced<I> {
 public:
  String GetText() override { return rtl::Utf8ToString(text_); }
  void Assign(std::string_view text) { text_.assign(text); }

 private:
  std::string text_;
};

// One element object of a kind, used again for the next construct as long
// as nobody but the parser holds it, so that a parse allocates only what
// its callers keep.
template <typename T>
class TReused {
 public:
  T& Get() {
    if (!p_ || p_->RefCount() != 1) p_ = rtl::MakeInterfaced<T>();
    return *p_;
  }

 private:
  ComPtr<T> p_;
};

struct TUnknownTag : TMLTag {
  TUnknownTag() : TMLTag(String()) {}
};

struct TUnknownAttribute : TMLSchemaAttribute {
  TUnknownAttribute() : TMLSchemaAttribute(String()) {}
};

}  // namespace

// The parser's element objects for constructs other than schema entries.
class TMLTextElements {
 public:
  TReused<TTextElement<IWQEMLDocType>> DocType;
  TReused<TTextElement<IWQEMLComment>> Comment;
  TReused<TTextElement<IWQEMLServerScript>> ServerScript;
  TReused<TTextElement<IWQEMLTextRun>> Text;
  TReused<TUnknownTag> Tag;
  TReused<TUnknownAttribute> Attribute;
};

TMLParser::TMLParser(TMLSymbolManager& Owner) : owner_(Owner), elements_(std::make_unique<TMLTextElements>()) {}

TMLParser::~TMLParser() = default;

void TMLParser::AddCallback(IWQEMLElementCallback* Callback) {
  if (Callback &&
      std::find(callbacks_.begin(), callbacks_.end(), ComPtr<IWQEMLElementCallback>(Callback)) == callbacks_.end())
    callbacks_.emplace_back(Callback);
}

void TMLParser::RemoveCallback(IWQEMLElementCallback* Callback) {
  const auto it = std::find(callbacks_.begin(), callbacks_.end(), ComPtr<IWQEMLElementCallback>(Callback));
  if (it == callbacks_.end()) return;
  // During a parse the slot is only emptied: the parse walks the list.
  if (parsing_)
    it->Reset();
  else
    callbacks_.erase(it);
}

rtl::Word TMLParser::Parse(const TEditPos& EndPos, const TMLBufferProducer& Producer) {
  parsing_ = true;
  text_ = Producer.Text();
  limit_ = std::max(OffsetOf(EndPos), static_cast<std::size_t>(Producer.StartOffset()));
  owner_.currentTag_.Reset();
  // Every page starts with the schema the manager was set to; a document
  // type that names another one makes that the page's. When a tag was
  // reported before it, under the other schema, the parse starts again,
  // once.
  owner_.pageSchema_ = owner_.schema_;
  bool mayRestart = true;
  TScan outcome;
  do {
    status_ = 0;
    schema_ = owner_.pageSchema_;
    tagReported_ = false;
    open_.clear();
    innermost_.clear();
    headingStops_.clear();
    trackedAt_ = 0, line_ = 1, col_ = 1;
    outcome = Scan(static_cast<std::size_t>(Producer.StartOffset()), mayRestart);
    if (outcome == TScan::Restart) {
      mayRestart = false;
      for (std::size_t i = 0; i < callbacks_.size(); ++i)
        if (ComPtr<IWQEMLElementCallback> callback = callbacks_[i]) callback->InvalidateElements();
    }
  } while (outcome == TScan::Restart);
  // Elements still open count only when the parse saw the end of the text.
  if (outcome == TScan::Finished && limit_ >= text_.size())
    for (const TOpenElement& element : open_)
      if (element.Entry && element.Entry->EndTagRequired()) status_ |= msMissingEndTagAtEnd;
  status_ |= msParsed;
  parsing_ = false;
  std::erase(callbacks_, nullptr);
  attrs_.clear();
  currentAttr_ = nullptr;
  tagName_ = {};
  entry_ = nullptr;
  text_ = {};
  return status_;
}

std::size_t TMLParser::OffsetOf(const TEditPos& Pos) const {
  std::size_t at = 0;
  for (Integer line = 1; line < Pos.Line; ++line) {
    const std::size_t lf = text_.find('\n', at);
    if (lf == std::string_view::npos) return text_.size();
    at = lf + 1;
  }
  for (Integer col = 1; col < Pos.Col && at < text_.size() && text_[at] != '\n'; ++col) {
    ++at;
    while (at < text_.size() && rtl::IsUtf8Continuation(static_cast<unsigned char>(text_[at]))) ++at;
  }
  return at;
}

TMLParser::TScan TMLParser::Scan(std::size_t From, bool MayRestart) {
  const std::size_t n = text_.size();
  std::size_t pos = From;
  std::size_t textStart = From;
  // The element whose content is text up to its end tag, and its name.
  std::string_view rawName;
  // Where the text run after the last construct ends.
  std::size_t textEnd = n;
  while (pos < n) {
    const std::size_t lt = text_.find('<', pos);
    if (lt == std::string_view::npos) break;
    if (lt >= limit_) {
      textEnd = lt;
      break;
    }
    pos = lt + 1;
    if (!StartsConstruct(lt, rawName)) continue;
    if (!EmitText(textStart, lt)) return TScan::Stopped;
    if (const std::optional<TScan> end = ScanConstruct(lt, MayRestart, rawName, pos)) return *end;
    textStart = pos;
  }
  if (textStart >= limit_) return TScan::Finished;
  return EmitText(textStart, textEnd) ? TScan::Finished : TScan::Stopped;
}

bool TMLParser::StartsConstruct(std::size_t Lt, std::string_view RawName) const {
  const std::string_view rest = text_.substr(Lt);
  const bool asp = owner_.aspEnabled_ && rest.starts_with("<%");
  const bool tag =
      rest.size() > 1 && (IsNameStart(rest[1]) || (rest[1] == '/' && rest.size() > 2 && IsNameStart(rest[2])));
  // A "<" that starts nothing is text, and so is markup inside script or
  // style: the run goes on.
  if (!asp && !tag && !rest.starts_with("<!") && !rest.starts_with("<?")) return false;
  return RawName.empty() || asp || EndsRawText(rest, RawName);
}

std::optional<TMLParser::TScan> TMLParser::ScanConstruct(std::size_t Lt, bool MayRestart, std::string_view& RawName,
                                                         std::size_t& Pos) {
  const std::string_view rest = text_.substr(Lt);
  const bool asp = owner_.aspEnabled_ && rest.starts_with("<%");
  bool reported = true;
  if (rest.starts_with("<!--")) {
    reported = EmitBlock(elements_->Comment.Get(), ttComment, Lt, 4, "-->", 0, msUnclosedComment, Pos);
  } else if (asp && rest.starts_with("<%--")) {
    reported = EmitBlock(elements_->Comment.Get(), ttServerComment, Lt, 4, "--%>", 2, msUnclosedComment, Pos);
  } else if (asp && rest.starts_with("<%@")) {
    return ScanDirective(Lt, Pos);
  } else if (asp) {
    reported = EmitBlock(elements_->ServerScript.Get(), ttServerScript, Lt, 2, "%>", 0, msUnclosedServerScript, Pos);
  } else if (rest.starts_with("<!") || rest.starts_with("<?")) {
    return ScanDeclaration(Lt, MayRestart, Pos);
  } else {
    return ScanTag(Lt, RawName, Pos);
  }
  if (!reported) return TScan::Stopped;
  return std::nullopt;
}

TMLParser::TScan TMLParser::Unfinished(rtl::Word Bit) {
  status_ |= Bit;
  return TScan::Finished;
}

TMLParser::TScan TMLParser::Unread(TRead Read, rtl::Word IncompleteBit) {
  return Unfinished(Read == TRead::Unterminated ? msUnterminatedString : IncompleteBit);
}

std::optional<TMLParser::TScan> TMLParser::ScanDirective(std::size_t Lt, std::size_t& Pos) {
  const std::size_t n = text_.size();
  std::size_t i = Lt + 3;
  while (i < n && IsSpace(text_[i])) ++i;
  const std::size_t name = i;
  while (i < n && !IsSpace(text_[i]) && !(text_[i] == '%' && i + 1 < n && text_[i + 1] == '>')) ++i;
  tagName_ = text_.substr(name, i - name);
  bool selfClosing = false;
  const TRead read = ReadBody(i, TBody::Directive, selfClosing);
  if (read != TRead::Done) return Unread(read, msUnclosedServerScript);
  Pos = i;
  if (!EmitTag(TagElement(tagName_, nullptr), nullptr, ttDirective, Lt, Pos)) return TScan::Stopped;
  return std::nullopt;
}

std::optional<TMLParser::TScan> TMLParser::ScanDeclaration(std::size_t Lt, bool MayRestart, std::size_t& Pos) {
  const std::size_t n = text_.size();
  const bool declaration = text_[Lt + 1] == '!';
  std::size_t i = Lt + 2;
  while (i < n && !IsSpace(text_[i]) && text_[i] != '>' && (declaration || text_[i] != '?')) ++i;
  tagName_ = text_.substr(Lt + 2, i - Lt - 2);
  bool selfClosing = false;
  const TRead read = ReadBody(i, declaration ? TBody::Declaration : TBody::Instruction, selfClosing);
  if (read != TRead::Done) return Unread(read, msIncompleteTag);
  // What follows a document type that names another schema is read with
  // that one; what came before is read again with it (once) when it held a
  // tag.
  if (declaration && (MayRestart || !tagReported_) && SwitchesSchema() && tagReported_) return TScan::Restart;
  Pos = i;
  bool reported;
  if (declaration) {
    elements_->DocType.Get().Assign(text_.substr(Lt + 2, Pos - 1 - Lt - 2));
    reported = EmitTag(&elements_->DocType.Get(), nullptr, ttDocType, Lt, Pos);
  } else {
    reported = EmitTag(TagElement(tagName_, nullptr), nullptr, ttProcessingInstruction, Lt, Pos);
  }
  if (!reported) return TScan::Stopped;
  return std::nullopt;
}

std::optional<TMLParser::TScan> TMLParser::ScanTag(std::size_t Lt, std::string_view& RawName, std::size_t& Pos) {
  const std::size_t n = text_.size();
  const bool closing = text_[Lt + 1] == '/';
  std::size_t i = Lt + (closing ? 2 : 1);
  const std::size_t name = i;
  while (i < n && !IsSpace(text_[i]) && text_[i] != '/' && text_[i] != '>') ++i;
  tagName_ = text_.substr(name, i - name);
  TMLTag* entry = schema_->FindTag(tagName_);
  bool selfClosing = false;
  if (closing) {
    attrs_.clear();
    i = text_.find('>', i);
    if (i == std::string_view::npos) return Unfinished(msIncompleteTag);
    ++i;
  } else {
    const TRead read = ReadBody(i, TBody::Tag, selfClosing);
    if (read != TRead::Done) return Unread(read, msIncompleteTag);
  }
  Pos = i;
  tagReported_ = true;
  IWQEMLTag* element = TagElement(tagName_, entry);
  if (closing) {
    CloseElement(tagName_);
    RawName = {};
  } else {
    OpenElement(tagName_, entry, selfClosing);
    if (entry && entry->RawText() && !selfClosing) RawName = tagName_;
    if (Lt < limit_ && limit_ < Pos) owner_.currentTag_ = element;
  }
  const TTagType kind = closing ? ttCloseTag : selfClosing ? ttSingleTag : ttOpenTag;
  if (!EmitTag(element, entry, kind, Lt, Pos)) return TScan::Stopped;
  return std::nullopt;
}

template <typename E>
bool TMLParser::EmitBlock(E& Element, TTagType Kind, std::size_t Start, std::size_t OpenLength, std::string_view Close,
                          std::size_t CloseKept, rtl::Word UnclosedBit, std::size_t& Pos) {
  std::size_t close = text_.find(Close, Start + OpenLength);
  if (close == std::string_view::npos) {
    status_ |= UnclosedBit;
    close = text_.size();
    Pos = close;
  } else {
    Pos = close + Close.size();
    close += CloseKept;
  }
  Element.Assign(text_.substr(Start + OpenLength, close - Start - OpenLength));
  ForgetTag();
  return Emit(&Element, Kind, Start, Pos);
}

TMLParser::TRead TMLParser::ReadBody(std::size_t& Pos, TBody Body, bool& SelfClosing) {
  const std::size_t n = text_.size();
  attrs_.clear();
  std::size_t i = Pos;
  for (;;) {
    while (i < n && IsSpace(text_[i])) ++i;
    if (i >= n) return TRead::Incomplete;
    const char c = text_[i];
    if (DirectiveEndAt(i, Body)) {
      Pos = i + 2;
      return TRead::Done;
    }
    if (c == '>' && Body != TBody::Directive) {
      Pos = i + 1;
      return TRead::Done;
    }
    if ((c == '/' && (Body == TBody::Tag || Body == TBody::Directive)) || (c == '?' && Body == TBody::Instruction)) {
      // "/>" closes a tag by itself, "?>" an instruction; elsewhere the
      // character is passed over. In a directive, as the server reads it, a
      // "/" names no attribute either, and ends a name as in a tag.
      SelfClosing = c == '/' && i + 1 < n && text_[i + 1] == '>';
      ++i;
      continue;
    }
    SelfClosing = false;
    TAttr attr{};
    attr.Start = i;
    if (const TRead read = ReadAttributeName(i, Body); read != TRead::Done) return read;
    attr.Name = text_.substr(attr.Start, i - attr.Start);
    attr.End = attr.ValueStart = i;
    if (const TRead read = ReadAttributeValue(attr, Body); read != TRead::Done) return read;
    i = attr.End;
    attrs_.push_back(attr);
  }
}

bool TMLParser::DirectiveEndAt(std::size_t Pos, TBody Body) const {
  return Body == TBody::Directive && text_.substr(Pos, 2) == "%>";
}

TMLParser::TRead TMLParser::ReadAttributeName(std::size_t& Pos, TBody Body) const {
  const std::size_t n = text_.size();
  const char c = text_[Pos];
  if (Body == TBody::Declaration && (c == '"' || c == '\'')) {
    // A declaration's words are its attributes, quoted ones with their
    // quotes.
    const std::size_t close = text_.find(c, Pos + 1);
    if (close == std::string_view::npos) return TRead::Unterminated;
    Pos = close + 1;
    return TRead::Done;
  }
  for (bool first = true; Pos < n; first = false) {
    if (ServerBlockAt(Pos)) {
      if (!SkipServerBlock(Pos)) return TRead::Incomplete;
      continue;
    }
    const char d = text_[Pos];
    // A first "=" belongs to the name.
    if (!first &&
        (IsSpace(d) || d == '>' || d == '=' || (d == '/' && (Body == TBody::Tag || Body == TBody::Directive)) ||
         DirectiveEndAt(Pos, Body) || (Body == TBody::Instruction && d == '?' && Pos + 1 < n && text_[Pos + 1] == '>')))
      break;
    ++Pos;
  }
  return TRead::Done;
}

TMLParser::TRead TMLParser::ReadAttributeValue(TAttr& Attr, TBody Body) const {
  const std::size_t n = text_.size();
  std::size_t j = Attr.End;
  while (j < n && IsSpace(text_[j])) ++j;
  if (Body == TBody::Declaration || j >= n || text_[j] != '=') return TRead::Done;
  ++j;
  while (j < n && IsSpace(text_[j])) ++j;
  std::size_t i = j;
  if (j < n && (text_[j] == '"' || text_[j] == '\'')) {
    const std::size_t close = ClosingQuote(j + 1, text_[j]);
    if (close == std::string_view::npos) return TRead::Unterminated;
    Attr.Quote = text_[j];
    Attr.ValueStart = j + 1;
    Attr.Value = text_.substr(j + 1, close - j - 1);
    i = close + 1;
  } else {
    Attr.ValueStart = j;
    while (i < n && !IsSpace(text_[i]) && text_[i] != '>' && !DirectiveEndAt(i, Body)) {
      if (!ServerBlockAt(i))
        ++i;
      else if (!SkipServerBlock(i))
        return TRead::Incomplete;
    }
    Attr.Value = text_.substr(j, i - j);
  }
  Attr.End = i;
  return TRead::Done;
}

// Server markup inside a tag ("<a href=<%= url %>>", a quoted value with
// quotes of its own inside "<%# ... %>") belongs to the name or value it is
// in.
bool TMLParser::ServerBlockAt(std::size_t Pos) const {
  return owner_.aspEnabled_ && Pos + 1 < text_.size() && text_[Pos] == '<' && text_[Pos + 1] == '%';
}

bool TMLParser::SkipServerBlock(std::size_t& Pos) const {
  const std::size_t close = text_.find("%>", Pos + 2);
  if (close == std::string_view::npos) return false;
  Pos = close + 2;
  return true;
}

std::size_t TMLParser::ClosingQuote(std::size_t Pos, char Quote) const {
  if (!owner_.aspEnabled_) return text_.find(Quote, Pos);
  while (Pos < text_.size() && text_[Pos] != Quote)
    if (!ServerBlockAt(Pos))
      ++Pos;
    else if (!SkipServerBlock(Pos))
      return std::string_view::npos;
  return Pos < text_.size() ? Pos : std::string_view::npos;
}

IWQEMLTag* TMLParser::TagElement(std::string_view Name, TMLTag* Entry) {
  if (Entry) return Entry;
  TMLTag& tag = elements_->Tag.Get();
  tag.Rename(Name);
  return &tag;
}

void TMLParser::OpenElement(std::string_view Name, TMLTag* Entry, bool SelfClosing) {
  if (Entry) {
    // Elements whose end tag may be left out end where an element they may
    // not hold begins (a p at the next p, an li at the next li).
    while (!open_.empty()) {
      const TMLTag* top = open_.back().Entry;
      if (!top || top->EndTagRequired() || TMLSchema::ContainsChild(*top, *Entry)) break;
      PopOpenElement();
    }
  }
  const std::uint64_t key = NameKey(Name);
  // A heading's start tag right in a heading ends it, as a browser reads the
  // page: the outer one's end tag is not missing.
  if (IsKeyOf(key, kHeadings) && !open_.empty() && IsKeyOf(open_.back().Key, kHeadings)) PopOpenElement();
  if (SelfClosing || (Entry && Entry->Empty())) return;
  if (IsKeyOf(key, kHeadings) || IsKeyOf(key, kHeadingScope) || (Entry && Entry->EndTagRequired()))
    headingStops_.push_back(open_.size());
  std::size_t& innermost = innermost_.try_emplace(key, std::string_view::npos).first->second;
  open_.push_back({Entry, key, innermost});
  innermost = open_.size() - 1;
}

void TMLParser::CloseElement(std::string_view Name) {
  std::uint64_t key = NameKey(Name);
  if (IgnoredInSelect(key)) return;
  if (IsKeyOf(key, kHeadings)) {
    // Whatever its level: the innermost heading open in scope, where no
    // element whose end tag the page may not leave out is open in it; past
    // such an element the end tag ends only a heading of its name.
    if (!headingStops_.empty() && IsKeyOf(open_[headingStops_.back()].Key, kHeadings))
      key = open_[headingStops_.back()].Key;
  }
  if (InnermostOpen(key) == std::string_view::npos) return;  // nothing of that name is open
  for (;;) {
    const TOpenElement top = PopOpenElement();
    if (top.Key == key) return;
    if (top.Entry && top.Entry->EndTagRequired()) status_ |= msMissingEndTag;
  }
}

TMLParser::TOpenElement TMLParser::PopOpenElement() {
  const TOpenElement top = open_.back();
  open_.pop_back();
  if (!headingStops_.empty() && headingStops_.back() == open_.size()) headingStops_.pop_back();
  innermost_[top.Key] = top.Outer;
  return top;
}

std::size_t TMLParser::InnermostOpen(std::uint64_t Key) const {
  const auto found = innermost_.find(Key);
  return found == innermost_.end() ? std::string_view::npos : found->second;
}

bool TMLParser::IgnoredInSelect(std::uint64_t Key) const {
  // Reading a select, a browser takes its own end tag, its options' and
  // groups', a template's and the table's; it ignores the others where they
  // would end what is open around the select ("</p>", "</div>"). What it
  // drops in the select the page's end tags still close here.
  static constexpr std::string_view kTakenInSelectNames[] = {
      "select", "option", "optgroup", "template", "table", "caption", "tbody", "thead", "tfoot", "tr", "td", "th"};
  static constexpr auto kTakenInSelect = KeysOf(kTakenInSelectNames);
  static constexpr std::uint64_t kSelect = NameKey("select"), kTemplate = NameKey("template");
  const std::size_t select = InnermostOpen(kSelect);
  if (select == std::string_view::npos || IsKeyOf(Key, kTakenInSelect)) return false;
  // A template in the select holds content of its own.
  const std::size_t content = InnermostOpen(kTemplate);
  return (content == std::string_view::npos || content < select) && InnermostOpen(Key) < select;
}

bool TMLParser::SwitchesSchema() {
  if (!SameIgnoringCase(tagName_, "DOCTYPE")) return false;
  for (std::size_t i = 0; i + 1 < attrs_.size(); ++i) {
    if (!SameIgnoringCase(attrs_[i].Name, "PUBLIC")) continue;
    const std::string_view quoted = attrs_[i + 1].Name;
    if (quoted.size() < 2 || (quoted[0] != '"' && quoted[0] != '\'')) return false;
    const TMLSchema* named = TMLSchema::Find(rtl::Utf8ToString(quoted.substr(1, quoted.size() - 2)));
    if (!named || named == schema_) return false;
    schema_ = owner_.pageSchema_ = named;
    return true;
  }
  return false;
}

bool TMLParser::EmitText(std::size_t Start, std::size_t End) {
  if (End <= Start) return true;
  ForgetTag();
  elements_->Text.Get().Assign(text_.substr(Start, End - Start));
  return Emit(&elements_->Text.Get(), ttText, Start, End);
}

bool TMLParser::EmitTag(rtl::IInterface* Element, TMLTag* Entry, TTagType Kind, std::size_t Start,
                        std::size_t End) {
  entry_ = Entry;
  // The tag's attributes first, each with the definition the schema has for
  // it on this tag (or its bare name).
  for (attrCount_ = 1; attrCount_ <= attrs_.size(); ++attrCount_) {
    currentAttr_ = &attrs_[attrCount_ - 1];
    rtl::IInterface* definition =
        Entry ? static_cast<IWQEMLTagAttribute*>(Entry->FindAttribute(currentAttr_->Name)) : nullptr;
    if (!definition) {
      TUnknownAttribute& unknown = elements_->Attribute.Get();
      unknown.Rename(currentAttr_->Name);
      definition = static_cast<IWQEMLTagAttribute*>(&unknown);
    }
    if (!Emit(definition, ttAttribute, currentAttr_->Start, currentAttr_->End)) return false;
  }
  currentAttr_ = nullptr;
  attrCount_ = attrs_.size();
  return Emit(Element, Kind, Start, End);
}

bool TMLParser::Emit(rtl::IInterface* Element, TTagType Kind, std::size_t Start, std::size_t End) {
  end_ = End;
  bool stop = false;
  for (std::size_t i = 0; i < callbacks_.size() && !stop; ++i)
    if (ComPtr<IWQEMLElementCallback> callback = callbacks_[i])
      callback->OnElement(this, Element, Kind, static_cast<Integer>(Start), static_cast<Integer>(End), stop);
  return !stop;
}

// Text, comments and server scripts have no tag: the last one's name and
// attributes are not theirs.
void TMLParser::ForgetTag() {
  tagName_ = {};
  entry_ = nullptr;
  attrs_.clear();
  attrCount_ = 0;
}

void TMLParser::Track() {
  if (end_ < trackedAt_) trackedAt_ = 0, line_ = 1, col_ = 1;
  const std::string_view span = text_.substr(trackedAt_, end_ - trackedAt_);
  // Every node asks for its place, so the whole page passes through here:
  // the line breaks are found by memchr, and the columns after the last one
  // counted in a local (a count kept in the parser would be stored at every
  // byte, as a char may alias it).
  std::size_t lineStart = 0;
  while (lineStart < span.size()) {
    const void* lf = std::memchr(span.data() + lineStart, '\n', span.size() - lineStart);
    if (!lf) break;
    ++line_;
    lineStart = static_cast<std::size_t>(static_cast<const char*>(lf) - span.data()) + 1;
  }
  if (lineStart > 0) col_ = 1;
  std::size_t columns = 0;
  for (const char c : span.substr(lineStart)) columns += rtl::IsUtf8Continuation(static_cast<unsigned char>(c)) ? 0 : 1;
  col_ += static_cast<Integer>(columns);
  trackedAt_ = end_;
}

Integer TMLParser::GetCurrentCol() {
  Track();
  return col_;
}

Integer TMLParser::GetCurrentLine() {
  Track();
  return line_;
}

String TMLParser::GetCurrentTagName() const {
  String name;
  GetCurrentTagName(name);
  return name;
}

void TMLParser::GetCurrentTagName(String& Name) const {
  AssignName(Name, tagName_);
  ToTagCase(Name, owner_.tagCase_);
}

String TMLParser::GetCurrentAttrName() const {
  return currentAttr_ ? Widened(currentAttr_->Name) : String();
}

String TMLParser::GetCurrentAttrValue() const {
  return currentAttr_ ? Widened(currentAttr_->Value) : String();
}

std::string_view TMLParser::GetCurrentAttrNameUtf8() const {
  return currentAttr_ ? currentAttr_->Name : std::string_view();
}

std::string_view TMLParser::GetCurrentAttrValueUtf8() const {
  return currentAttr_ ? currentAttr_->Value : std::string_view();
}

Integer TMLParser::GetCurrentAttrStrType() const {
  return currentAttr_ ? static_cast<Integer>(currentAttr_->Quote) : qtNone;
}

const TMLParser::TAttr* TMLParser::FindAttr(StringView Name) const {
  const std::size_t count = std::min(attrCount_, attrs_.size());
  // A name of ASCII, as nearly every one asked for is, is compared as it
  // is, with no UTF-8 copy: a written name the same but for the case of its
  // letters is ASCII too, a byte for each unit.
  if (std::all_of(Name.begin(), Name.end(), [](char16_t c) { return c < 0x80; })) {
    const auto same = [](char Written, char16_t Asked) { return LowerAscii(Written) == LowerAscii(static_cast<char>(Asked)); };
    for (std::size_t i = count; i-- > 0;) {
      const std::string_view written = attrs_[i].Name;
      if (written.size() == Name.size() && std::equal(written.begin(), written.end(), Name.begin(), same))
        return &attrs_[i];
    }
    return nullptr;
  }
  const std::string name = rtl::StringToUtf8(Name);
  for (std::size_t i = count; i-- > 0;)
    if (SameIgnoringCase(attrs_[i].Name, name)) return &attrs_[i];
  return nullptr;
}

Integer TMLParser::GetCurrentTagAttrStrType(StringView Name) const {
  const TAttr* attr = FindAttr(Name);
  return attr ? static_cast<Integer>(attr->Quote) : qtNone;
}

String TMLParser::GetCurrentTagAttrValueByName(StringView Name) const {
  const TAttr* attr = FindAttr(Name);
  return attr ? Widened(attr->Value) : String();
}

Integer TMLParser::GetCurrentTagAttrCount() const {
  return static_cast<Integer>(std::min(attrCount_, attrs_.size()));
}

TMLAttributeInfo TMLParser::GetCurrentTagAttr(Integer Index) const {
  if (Index < 0 || Index >= GetCurrentTagAttrCount()) throw rtl::EListError(u"List index out of bounds");
  const TAttr& attr = attrs_[static_cast<std::size_t>(Index)];
  return {rtl::Utf8ToString(attr.Name),     rtl::Utf8ToString(attr.Value),  static_cast<Integer>(attr.Quote),
          static_cast<Integer>(attr.Start), static_cast<Integer>(attr.End), static_cast<Integer>(attr.ValueStart)};
}

TMLSymbolManager::TMLSymbolManager()
    : schema_(TMLSchema::Find(TMLSchema::DefaultPublicId)), pageSchema_(schema_), parser_(*this) {}

TMLSymbolManager::~TMLSymbolManager() = default;

bool TMLSymbolManager::SetSchemaFile(StringView PublicId) {
  const TMLSchema* schema = TMLSchema::Find(PublicId);
  if (!schema) return false;
  schema_ = pageSchema_ = schema;
  return true;
}

ComPtr<IWQEMLTag> TMLSymbolManager::GetTagFromHashList(StringView Name) const {
  return pageSchema_->FindTag(Name);
}

bool TMLSymbolManager::ContainsChild(IWQEMLTag* Tag, StringView ChildName) const {
  const auto* parent = dynamic_cast<TMLTag*>(Tag);
  if (!parent || !parent->Schema()) return false;
  const TMLTag* child = parent->Schema()->FindTag(ChildName);
  return child && TMLSchema::ContainsChild(*parent, *child);
}

}  // namespace markup
