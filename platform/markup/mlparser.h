// The markup parser: reads a page (HTML with server markup) from a buffer
// producer and reports each construct, in document order, to its element
// callbacks; the symbol manager owns the parser and the active tag schema.
//
// A tag's attributes are reported before the tag. Offsets are byte offsets
// into the producer's UTF-8 text (end exclusive); during a callback the
// parser's position (line and column, both from 1, the column counted in
// characters) is the end of the construct. Character references are
// reported as written, inside text runs and values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/markup/mlparserutils.h"
#include "platform/markup/mlschema.h"

namespace markup {

// The kind of a reported construct.
enum TTagType : rtl::Byte {
  ttComment = 0,
  ttAttribute = 1,
  ttOpenTag = 2,
  ttCloseTag = 3,
  ttSingleTag = 4,  // written with "/>"
  ttServerScript = 5,
  ttProcessingInstruction = 6,
  ttText = 7,
  ttDocType = 8,
  ttDirective = 9,
  ttServerComment = 10,
  ttOther = 11,
};

// How the parser reports tag names: as written, in lower or in upper case.
enum TTagCase : rtl::Byte { tcAsWritten = 0, tcLower = 1, tcUpper = 2 };

// A position in the host's editor: column (characters) and line, from 1.
struct TEditPos {
  std::int16_t Col = 1;
  Integer Line = 1;
};
// Past any text: parse to the end.
inline constexpr TEditPos kParseToEnd{32767, 2147483647};

// Bits of the status word a parse answers.
inline constexpr rtl::Word msParsed = 0x0001;
inline constexpr rtl::Word msUnclosedComment = 0x0002;
// An end tag closed elements inside it whose own end tags the schema
// requires and the text left out.
inline constexpr rtl::Word msMissingEndTag = 0x0004;
// Elements whose end tags the schema requires were still open at the end.
inline constexpr rtl::Word msMissingEndTagAtEnd = 0x0008;
inline constexpr rtl::Word msUnclosedServerScript = 0x0020;
// A quoted value or word ran to the end of the text; the parse stops there.
inline constexpr rtl::Word msUnterminatedString = 0x0040;
// A tag, declaration or instruction ran to the end of the text without ">".
inline constexpr rtl::Word msIncompleteTag = 0x0100;

// Quote kinds of an attribute value.
inline constexpr Integer qtNone = 0;
inline constexpr Integer qtDouble = '"';
inline constexpr Integer qtSingle = '\'';

// The text of a document type declaration (between "<!" and ">").
struct IWQEMLDocType : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{45CE7023-7C57-441A-A16E-5E30C27EF527}");
  using Inherited = rtl::IInterface;
  virtual String GetText() = 0;

 protected:
  ~IWQEMLDocType() = default;
};

// A comment (between "<!--" and "-->") or a server comment (between "<%--"
// and "%>", the closing dashes included).
struct IWQEMLComment : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{85B1143F-BC12-4398-B60E-3B34AAFE7D52}");
  using Inherited = rtl::IInterface;
  virtual String GetText() = 0;

 protected:
  ~IWQEMLComment() = default;
};

// A server script block (between "<%" and "%>").
struct IWQEMLServerScript : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{705FFD5A-E56C-4AE3-8022-F79AB873FA85}");
  using Inherited = rtl::IInterface;
  virtual String GetText() = 0;

 protected:
  ~IWQEMLServerScript() = default;
};

// A run of text between constructs, as written.
struct IWQEMLTextRun : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{E8129A0F-8307-4278-977F-D2CEA1F80014}");
  using Inherited = rtl::IInterface;
  virtual String GetText() = 0;

 protected:
  ~IWQEMLTextRun() = default;
};

struct IWQEMLElementCallback : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{4F012750-E32F-455B-990B-6A5A322AB507}");
  using Inherited = rtl::IInterface;

  // One construct; setting Stop ends the parse after it.
  virtual void OnElement(rtl::TObject* Sender, rtl::IInterface* Element, TTagType Kind, Integer OffsetStart,
                         Integer OffsetEnd, bool& Stop) = 0;
  // The parser starts again from the top: what was reported is void.
  virtual void InvalidateElements() = 0;

 protected:
  ~IWQEMLElementCallback() = default;
};

// One attribute of the current tag.
struct TMLAttributeInfo {
  String Name;
  String Value;  // without its quotes
  Integer Quote = qtNone;
  Integer OffsetStart = 0;  // the name
  Integer OffsetEnd = 0;    // past the value and its closing quote
  Integer ValueOffset = 0;  // the value, past its opening quote
};

class TMLSymbolManager;
class TMLTextElements;

class TMLParser : public rtl::TObject {
 public:
  explicit TMLParser(TMLSymbolManager& Owner);
  ~TMLParser() override;

  void AddCallback(IWQEMLElementCallback* Callback);
  void RemoveCallback(IWQEMLElementCallback* Callback);

  // Reads Producer's text from its start offset up to EndPos (kParseToEnd
  // for all of it): constructs that begin before EndPos are reported. The
  // status word: msParsed and the bits of what went wrong.
  rtl::Word Parse(const TEditPos& EndPos, const TMLBufferProducer& Producer);
  rtl::Word GetStatus() const { return status_; }

  // During a callback.
  Integer GetCurrentCol();
  Integer GetCurrentLine();
  // The current tag's name (for a directive its name, for a processing
  // instruction its target, for a declaration its keyword) in the tag case.
  String GetCurrentTagName() const;
  // The same into Name, in the room it has: asked at every construct.
  void GetCurrentTagName(String& Name) const;
  // The schema's entry of the current start or end tag (during its
  // attributes' callbacks too), as found when the tag was read: none for
  // other constructs and for a name the schema does not know.
  TMLTag* GetCurrentTagEntry() const { return entry_; }
  // During an attribute's callback, its name, its value and its quote kind
  // (what the lookups by its name below give for it, without a search).
  String GetCurrentAttrName() const;
  String GetCurrentAttrValue() const;
  // The name and the value as the page writes them, in UTF-8, for callers
  // that keep UTF-8.
  std::string_view GetCurrentAttrNameUtf8() const;
  std::string_view GetCurrentAttrValueUtf8() const;
  Integer GetCurrentAttrStrType() const;
  // The quote kind and value of the current tag's attribute Name (letter
  // case ignored; of two the later). During an attribute's callback only
  // the attributes up to it count.
  Integer GetCurrentTagAttrStrType(StringView Name) const;
  String GetCurrentTagAttrValueByName(StringView Name) const;
  Integer GetCurrentTagAttrCount() const;
  TMLAttributeInfo GetCurrentTagAttr(Integer Index) const;

 private:
  struct TAttr {
    std::string_view Name;
    std::string_view Value;
    char Quote;
    std::size_t Start, End, ValueStart;
  };
  struct TOpenElement {
    TMLTag* Entry;  // none when the schema does not know it
    std::uint64_t Key;
    std::size_t Outer;  // where in open_ the next one of its name out stands; npos for none
  };
  enum class TBody { Tag, Directive, Instruction, Declaration };
  enum class TRead { Done, Incomplete, Unterminated };
  enum class TScan { Finished, Stopped, Restart };

  TScan Scan(std::size_t From, bool MayRestart);
  // Whether the "<" at Lt begins a construct: inside the element RawName,
  // whose content is text, only its end tag or a server block does.
  bool StartsConstruct(std::size_t Lt, std::string_view RawName) const;
  // Reads and reports the construct at Lt, Pos set past it; what ends the
  // scan there, none when it goes on.
  std::optional<TScan> ScanConstruct(std::size_t Lt, bool MayRestart, std::string_view& RawName, std::size_t& Pos);
  std::optional<TScan> ScanDirective(std::size_t Lt, std::size_t& Pos);
  // A declaration ("<!") or a processing instruction ("<?").
  std::optional<TScan> ScanDeclaration(std::size_t Lt, bool MayRestart, std::size_t& Pos);
  // A start or end tag; RawName becomes the element whose content is text.
  std::optional<TScan> ScanTag(std::size_t Lt, std::string_view& RawName, std::size_t& Pos);
  // A construct that runs to the end without its close sets a bit and ends
  // the parse.
  TScan Unfinished(rtl::Word Bit);
  TScan Unread(TRead Read, rtl::Word IncompleteBit);
  TRead ReadBody(std::size_t& Pos, TBody Body, bool& SelfClosing);
  bool DirectiveEndAt(std::size_t Pos, TBody Body) const;
  // Moves Pos past the attribute name (a declaration's word) that starts
  // there.
  TRead ReadAttributeName(std::size_t& Pos, TBody Body) const;
  // Reads "=" and the value after Attr's name, where one follows; Attr.End
  // moves past it.
  TRead ReadAttributeValue(TAttr& Attr, TBody Body) const;
  bool ServerBlockAt(std::size_t Pos) const;
  bool SkipServerBlock(std::size_t& Pos) const;
  std::size_t ClosingQuote(std::size_t Pos, char Quote) const;
  bool Emit(rtl::IInterface* Element, TTagType Kind, std::size_t Start, std::size_t End);
  bool EmitText(std::size_t Start, std::size_t End);
  // A construct from Start that ends with Close (or runs to the end, which
  // sets UnclosedBit): its text lies between the opening and the close, the
  // first CloseKept characters of the close included.
  template <typename E>
  bool EmitBlock(E& Element, TTagType Kind, std::size_t Start, std::size_t OpenLength, std::string_view Close,
                 std::size_t CloseKept, rtl::Word UnclosedBit, std::size_t& Pos);
  bool EmitTag(rtl::IInterface* Element, TMLTag* Entry, TTagType Kind, std::size_t Start, std::size_t End);
  IWQEMLTag* TagElement(std::string_view Name, TMLTag* Entry);
  void OpenElement(std::string_view Name, TMLTag* Entry, bool SelfClosing);
  void CloseElement(std::string_view Name);
  TOpenElement PopOpenElement();
  bool SwitchesSchema();
  std::size_t OffsetOf(const TEditPos& Pos) const;
  const TAttr* FindAttr(StringView Name) const;
  void ForgetTag();
  void Track();

  TMLSymbolManager& owner_;
  std::vector<ComPtr<IWQEMLElementCallback>> callbacks_;
  bool parsing_ = false;
  rtl::Word status_ = 0;
  std::string_view text_;
  std::size_t limit_ = 0;
  const TMLSchema* schema_ = nullptr;
  // A tag was reported in this pass.
  bool tagReported_ = false;
  // The construct being reported.
  std::string_view tagName_;
  TMLTag* entry_ = nullptr;
  std::vector<TAttr> attrs_;
  std::size_t attrCount_ = 0;  // of attrs_, the ones reported so far
  const TAttr* currentAttr_ = nullptr;
  std::size_t end_ = 0;
  // Line and column of trackedAt_, moved forward as positions are asked.
  std::size_t trackedAt_ = 0;
  Integer line_ = 1;
  Integer col_ = 1;
  // Open elements, and where the innermost of each name stands in them
  // (npos: none is open).
  std::vector<TOpenElement> open_;
  std::unordered_map<std::uint64_t, std::size_t> innermost_;
  std::size_t InnermostOpen(std::uint64_t Key) const;
  // Whether a browser ignores the end tag of Key where a select is open.
  bool IgnoredInSelect(std::uint64_t Key) const;
  // Where in open_ the elements a heading's end tag stops at stand (a
  // heading, a scope's boundary, one whose end tag is required), innermost
  // last: that end tag finds its heading at once, however deep the nesting.
  std::vector<std::size_t> headingStops_;
  std::unique_ptr<TMLTextElements> elements_;
};

class TMLSymbolManager : public rtl::TObject {
 public:
  // Starts with the HTML 4.01 Transitional schema.
  TMLSymbolManager();
  ~TMLSymbolManager() override;

  TMLParser& Parser() { return parser_; }

  // Makes the schema of a public identifier the one every parse starts
  // with; false, and the schema kept, when there is no schema of that
  // identifier.
  bool SetSchemaFile(StringView PublicId);
  String GetSchemaFile() const { return schema_->PublicId(); }
  // The schema of the page parsed last: the one set, or the one its
  // document type named. The lookups below answer from it.
  const TMLSchema& Schema() const { return *pageSchema_; }
  // Server markup ("<% %>", "<%@ %>", "<%-- --%>"); off at first.
  void SetIsASPEnabled(bool Value) { aspEnabled_ = Value; }
  bool GetIsASPEnabled() const { return aspEnabled_; }
  void SetTagCase(TTagCase Value) { tagCase_ = Value; }
  TTagCase GetTagCase() const { return tagCase_; }

  // The schema's entry of an element (letter case ignored); none when the
  // schema does not know it.
  ComPtr<IWQEMLTag> GetTagFromHashList(StringView Name) const;
  // Whether the element of entry Tag may hold ChildName directly.
  bool ContainsChild(IWQEMLTag* Tag, StringView ChildName) const;
  // After a parse that ended inside a start tag: that tag; else none.
  ComPtr<IWQEMLTag> GetCurrentTag() const { return currentTag_; }

 private:
  friend class TMLParser;
  const TMLSchema* schema_;
  const TMLSchema* pageSchema_;
  bool aspEnabled_ = false;
  TTagCase tagCase_ = tcAsWritten;
  ComPtr<IWQEMLTag> currentTag_;
  TMLParser parser_;
};

}  // namespace markup
