// What the DOM's source files share: the document's state over pugixml and
// the checks and conversions every operation uses. Not part of the interface.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rtl/utf8.h"
#include "platform/rtl/utf8readpast.h"
#include "platform/xml/xmldom.h"
#include "platform/xml/xmlraw.h"

namespace xml::detail {

struct TDocumentData : TDocumentHolds {
  pugi::xml_document doc;
  // pugixml keeps every node inside its document's tree, so unattached nodes
  // (created, cloned or imported and not yet inserted) live under this hidden
  // element, the document's first child, which no navigation or output shows.
  pugi::xml_node limbo;
  TXMLParseError parseError;
  // The length of the text the document was last loaded from (0 for none),
  // which tells what writing it again takes.
  std::size_t loadedSize = 0;
  // That text, which the document keeps and its names and values lie in
  // (see SameText); null for none.
  const char* loadedText = nullptr;

  // Whether Utf8 lies in the text the document was loaded from.
  bool InLoadedText(const char* utf8) const {
    const auto at = reinterpret_cast<std::uintptr_t>(utf8);
    const auto begin = reinterpret_cast<std::uintptr_t>(loadedText);
    return loadedText && at >= begin && at - begin < loadedSize;
  }
  // SameText(Utf8, Text), eight units at a time for a name or value that
  // lies in the loaded text.
  bool SameText(const char* utf8, StringView text) const;

  TDocumentData() { AddLimbo(); }
  // After loading or clearing, which drop every node.
  void AddLimbo() { limbo = doc.prepend_child(pugi::node_element); }

  bool IsUnattached(pugi::xml_node node) const;
  // The visible children of the document node start after the limbo.
  pugi::xml_node FirstChildOf(pugi::xml_node node) const;
};

inline TDocumentData* TDocumentRef::operator->() const {
  return static_cast<TDocumentData*>(data_);
}

inline TDocumentData& TDocumentRef::operator*() const {
  return *static_cast<TDocumentData*>(data_);
}

// A pugixml handle is a pointer to its node or attribute and nothing else,
// and each of its members is a call into the library. Loops over many nodes
// make, test and compare handles through these instead, without the calls.
static_assert(sizeof(pugi::xml_node) == sizeof(pugi::xml_node_struct*) && std::is_trivially_copyable_v<pugi::xml_node>);
static_assert(sizeof(pugi::xml_attribute) == sizeof(pugi::xml_attribute_struct*) &&
              std::is_trivially_copyable_v<pugi::xml_attribute>);
inline pugi::xml_node Pugi(pugi::xml_node_struct* node) {
  return std::bit_cast<pugi::xml_node>(node);
}
inline pugi::xml_node_struct* Raw(pugi::xml_node node) {
  return std::bit_cast<pugi::xml_node_struct*>(node);
}
inline pugi::xml_attribute_struct* Raw(pugi::xml_attribute attr) {
  return std::bit_cast<pugi::xml_attribute_struct*>(attr);
}

inline bool TDocumentData::IsUnattached(pugi::xml_node node) const {
  const TRawNode* raw = RawNode(node);
  return raw && NodeOf(raw->parent) == Raw(limbo);
}

inline pugi::xml_node TDocumentData::FirstChildOf(pugi::xml_node node) const {
  TRawNode* raw = RawNode(node);
  if (!raw) return {};
  TRawNode* first = raw->firstChild;
  return HandleOf(first && NodeOf(first) == Raw(limbo) ? first->next : first);
}

// Raises EXMLDOMError with Message.
[[noreturn]] void Fail(StringView message);
// Raises EXMLDOMError when Name is not an XML name.
void CheckName(StringView name);
// Sets the value of a node or an attribute to Stored (an XMLValue), with
// its length, so nothing in it ends the value early.
template <class T>
void SetStoredValue(T target, const std::string& stored) {
  target.set_value(stored.data(), stored.size());
}

// UTF-8 held by pugixml against UTF-16 from callers, without converting.
// Names and most texts compared are ASCII, compared here byte for unit
// without taking the length of either first.
inline bool SameText(const char* utf8, StringView text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x80) return rtl::Utf8EqualsString(utf8 + i, text.substr(i));
    // The end of Utf8 while Text goes on.
    if (byte != text[i] || byte == 0) return false;
  }
  return utf8[text.size()] == '\0';
}

inline bool TDocumentData::SameText(const char* utf8, StringView text) const {
  // Most texts compared differ in their first character, most of them ASCII.
  const auto first = static_cast<unsigned char>(utf8[0]);
  if (first < 0x80 && !text.empty() && first != text[0]) return false;
  return text.size() >= 8 && InLoadedText(utf8) ? rtl::Utf8EqualsStringReadPast(utf8, text)
                                                : detail::SameText(utf8, text);
}

// Utf8, a name or value of the document Data, compared with Text or Atom.
inline bool Same(const TDocumentData& data, const char* utf8, StringView text) {
  return data.SameText(utf8, text);
}
inline bool Same(const TDocumentData& data, const char* utf8, const TXMLAtom& atom) {
  if (!atom.MayStartWith(*utf8)) return false;
  return data.InLoadedText(utf8) ? atom.EqualsReadPast(utf8) : atom.Equals(utf8);
}

// The UTF-8 Value of a node or attribute of Data appended to Out; answers
// whether it holds a line feed or a carriage return. A value in the text the
// document was loaded from is converted reading past its end.
bool AppendValue(const TDocumentData& data, const char* value, String& out);

// The value of the pseudo-attribute Name in the data of a declaration
// ('version="1.0" encoding="UTF-8"'); empty when it is missing.
std::string PseudoAttribute(std::string_view data, std::string_view name);
// The XML declaration is a declaration node when parsed and a processing
// instruction named "xml" when created; both answer these.
bool IsDeclaration(pugi::xml_node node);
// The pseudo-attribute Name of a declaration, empty when it has none.
std::string DeclarationValue(pugi::xml_node node, const char* name);
// The pseudo-attributes as written: 'version="1.0" encoding="UTF-8"'.
std::string DeclarationData(pugi::xml_node node);

// Error codes of failures found outside pugixml's parser, whose own codes
// are its status numbers.
constexpr Integer kErrorEncoding = 100;
constexpr Integer kErrorStructure = 101;

// A document's text as pugixml parses it in place: allocated as pugixml
// allocates, so that the document takes the block over and frees it, and
// never filled with zeros before it is written. Each block has kTextPadding
// bytes more than it holds, so that a name or value in it can be read past
// its end (see rtl::Utf8EqualsStringReadPast).
constexpr std::size_t kTextPadding = 16;
static_assert(kTextPadding >= rtl::kUtf8ReadPast, "texts in a document's text are converted reading past them");

class TParseText {
 public:
  TParseText() = default;
  // Size bytes, not written yet.
  explicit TParseText(std::size_t size) { Resize(size); }
  explicit TParseText(std::string_view text);

  char* Data() const { return data_.get(); }
  std::size_t Size() const { return size_; }
  std::string_view View() const { return {data_.get(), size_}; }
  // Keeps the first bytes; the bytes added are not written yet.
  void Resize(std::size_t size);
  // Drops the first Count bytes.
  void EraseFront(std::size_t count);
  // The block, for the document to own; this text is left empty.
  char* Release();

 private:
  struct TFree {
    void operator()(char* block) const;
  };
  std::unique_ptr<char[], TFree> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Line, column and offset of Offset in Text into Error.
void SetErrorPosition(std::string_view text, std::size_t offset, TXMLParseError& error);
// Error set to a failure of the document's text: Reason, at Offset of Text.
void Refuse(TXMLParseError& error, std::string_view text, std::size_t offset, String reason);
// The attribute that keeps white-space-only text in an element's content.
constexpr std::string_view kSpaceAttribute = "xml:space";

// What checking a document's text tells besides whether it is well-formed:
// whether kSpaceAttribute occurs anywhere in it, which few documents have
// and only those need their white space looked at while parsing. Learnt in
// the same pass, which saves another over a large text.
struct TTextFacts {
  bool NamesSpaceAttribute = false;
  // No "&#" starts before this place: what the check of the text while it
  // was read found, so that the check of character references starts
  // there rather than at the start of a text no longer in the cache.
  std::size_t NoReferenceBefore = 0;
};

// Checks a document's text while it is read, each piece just after it
// arrives and while it is still in the cache, rather than the whole text
// once it is all there: DecodeInput then looks only at what is left. Only
// text that DecodeInput takes as it is (UTF-8 without a byte-order mark) is
// checked this way.
class TReadCheck {
 public:
  // Text is all of the document read so far, its earlier part as it was
  // the last time.
  void Advance(std::string_view text);

 private:
  friend bool DecodeInput(TParseText& text, TXMLParseError& error, TTextFacts& facts, const TReadCheck& check);
  enum class TState { Undecided, InPlace, Converted };
  TState state_ = TState::Undecided;
  // Where the check stopped: all before it is well-formed, as Facts say.
  std::size_t checked_ = 0;
  TTextFacts facts_;
  // Facts_.NoReferenceBefore is where the first "&#" starts.
  bool referenceFound_ = false;
};

// Turns the document bytes in Text into UTF-8 after the byte-order mark or
// the declared encoding; false with Error set when the encoding is not
// supported or the text is not well-formed. UTF-8 without a byte-order mark
// stays where it is. Check is what was checked of Text while it was read.
bool DecodeInput(TParseText& text, TXMLParseError& error, TTextFacts& facts, const TReadCheck& check = {});
// Checks that Text is UTF-8 holding only characters XML allows.
bool CheckText(std::string_view text, TXMLParseError& error, TTextFacts& facts);
// The same from From on, where the text before it was found well-formed and
// as Facts say.
bool CheckTextFrom(std::string_view text, std::size_t from, TXMLParseError& error, TTextFacts& facts);
// Checks Text from From on, learning Facts as it goes, up to the first
// place that needs a closer look: a character XML does not allow, bytes
// that are not UTF-8, or, in text that is still being read, a character or
// a colon whose name may go on past its end. Answers that place, or the
// size of Text when there is none. Blocks lets it take text sixteen or
// thirty-two bytes at a time where the processor allows; without it, it goes
// a character at a time, which is the reference the blocks must agree with
// (tests hold the two side by side).
std::size_t CheckedUpTo(std::string_view text, std::size_t from, TTextFacts& facts, bool blocks = true);

enum class TOutputEncoding { Utf8, Utf16, Latin1 };
// What the declaration's encoding name asks for; UTF-8 for anything else.
TOutputEncoding OutputEncoding(const std::string& declared);
// What the document's declaration asks for; UTF-8 without one.
TOutputEncoding DocumentEncoding(const TDocumentData& data);
pugi::xml_encoding PugiEncoding(TOutputEncoding encoding);
// The UTF-8 Text in Encoding, converted as pugixml converts what it writes.
std::string Encoded(std::string_view text, TOutputEncoding encoding);
// Writes the bytes of a document in Encoding into Stream: UTF-16 after its
// byte-order mark.
void WriteDocumentBytes(rtl::TStream& stream, std::string_view bytes, TOutputEncoding encoding);

// What follows each node at document level.
constexpr std::string_view kLineBreak = "\r\n";

// pugixml's output appended to a string.
class TStringWriter : public pugi::xml_writer {
 public:
  explicit TStringWriter(std::string& out) : out_(out) {}
  void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
};

}  // namespace xml::detail
