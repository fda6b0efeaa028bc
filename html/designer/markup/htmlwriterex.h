// The restoring writer gives a page back in the user's own layout: it reads
// the "quor_" markers that travelled with the page through the browser and
// writes the recorded white space, attribute order and end-tag habits; nodes
// without recorded formatting go to its inner formatter. The tag editor's
// variant writes the content of one element.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "html/designer/markup/htmlformatter.h"
#include "html/designer/markup/htmlwriter.h"
#include "html/designer/markup/htmlwriterreferences.h"

namespace markdesk {

class THTMLWriterEx : public THTMLWriter {
 public:
  explicit THTMLWriterEx(TMLDOM* DOM);
  ~THTMLWriterEx() override;

  bool DecodeWhitespace = false;
  Integer WrapCol = 80;
  Integer IndentSize() const { return formatter_->IndentSize; }
  void SetIndentSize(Integer Value) { formatter_->IndentSize = Value; }
  // The byte position of the caret marker in the last output; -1 without one.
  Integer CaretPos() const { return caretPos_; }
  // What named references read as, for texts that come back with their
  // written form: without a reader only numeric ones are known.
  void SetReferenceReader(TReferenceReader Reader) { readings_ = TReferenceReadings(std::move(Reader)); }

  void HandleNode(IDOMNode* Node, bool& Stop) override;
  void AfterWalkNode(IDOMNode* Node) override;

 protected:
  void Produce() override;
  void WriteAttribute(IDOMNode* Attribute) override;
  void WriteAttributes(IDOMNode* Node) override;
  void WriteDocTypeAttributes(IDOMNode* Node) override;
  void WriteSingleLineTag(IDOMNode* Node) override;
  void WriteCloseTag(IDOMNode* Node) override;
  void AppendTagName(std::string& Out, IDOMNode* Node) override;
  bool WritesThePage() const override { return DecodeWhitespace; }

  void FormatterHandleNode(IDOMNode* Node);
  // Writes the white space recorded in Node's marker; true when the node
  // needs no further formatting.
  bool WriteFormatting(IDOMNode* Node, TMarker Kind);
  // Whether Element was a TBODY of the source when its start tag was
  // written.
  bool WasSourceBody(IDOMNode* Element) const { return sourceBodies_.contains(Element); }

 private:
  // One attribute's item of a tag's layout marker, decoded.
  struct TLayoutItem {
    String written;                      // what stands before the name, and the name
    std::optional<String> withoutValue;  // the page wrote no value: nothing, or "=" with its blanks
    String equals = u"=";                // the "=" before a value, with the blanks the page wrote around it
    std::optional<String> value;         // the value as the page wrote it, where it holds an "&"
  };
  static TLayoutItem ReadLayoutItem(std::string_view Quoted);

  std::unique_ptr<THTMLFormatter> formatter_;
  // HandleNode for each kind of node with markers of its own.
  void HandleStartTag(IDOMNode* Node, bool& Stop);
  void HandleEndTag(IDOMNode* Node, bool& Stop);
  void HandleSingleTag(IDOMNode* Node, bool& Stop);
  void HandleDirective(IDOMNode* Node, bool& Stop);
  // Attribute's "=" and value as the page spelled them, where it has them.
  void WriteValue(IDOMNode* Node, IDOMNode* Attribute, StringView Name, const TLayoutItem& Item);
  // Saved, a value with its quotes as the browser's markup writes it,
  // spelled as the page wrote it, Written, where the two read alike; the
  // browser holds each CR of it where CarriageReturnsHeld (SpellAsWritten).
  std::string ValueAsWritten(StringView Written, std::string Saved, bool CarriageReturnsHeld);
  // Gives an attribute the page wrote with a bare "=" its empty value in
  // quotes where more follows it in the tag.
  void CloseValueLeftOpen();
  // The attributes the tag's layout marker does not list: those added in
  // the designer, written after the page's own.
  // Listed tells by index which attributes' names the layout listed.
  void WriteAttributesAddedInDesigner(IDOMNode* Node, const std::function<bool(Integer Index)>& Listed);
  // A marker the builder did not take back (its value did not decode, or it
  // stands where none belongs): its tags never reach the page.
  bool IsMarkerElement(IDOMNode* Node) const;
  // Texts written one after another (the caret marker may stand between
  // them) are one text of the page's: where the marker of its written form
  // follows them, they are spelled as written again.
  void FollowTextRun(IDOMNode* Node);
  // Whether Node is the comment that cuts a text where the browser would
  // read server markup: the save drops it, and the text reads on.
  bool IsTextCut(IDOMNode* Node) const;
  // Spells the text run written last, in Element, as Written, the page's
  // form of it, where the two agree. Begins: the run begins Element's
  // content. FollowedByText: more text follows it in the output.
  void SpellTextRunAsWritten(const std::optional<String>& Written, IDOMNode* Element, bool Begins, bool FollowedByText);
  bool IsAddedByBrowser(IDOMNode* Node);
  bool IsRowOfTheBrowser(IDOMNode* Row);
  // An element the browser made again from one the page left open (a "b"
  // that goes on into the next paragraph): it carries the marker of the one
  // met first, and only its content is the page's.
  bool IsClonedByBrowser(IDOMNode* Node);
  // Whether Element's end tag, where the page wrote one, goes after it: an
  // element the browser made again ends with its last copy, which holds
  // the rest of its content.
  bool EndsItsCopies(IDOMNode* Element);
  // Finds the last element of each clone marker, in the page's order.
  void NoteLastCopies();
  // "</", Node's name and what the page wrote after it, as recorded on
  // Element, ">".
  void WriteEndTag(IDOMNode* Node, IDOMNode* Element);
  // Appends the name the marker Recorded holds where it is Node's in
  // another letter case, or, where Image, the page's "image" a browser made
  // an img of; false where it is neither.
  bool AppendRecordedName(std::string& Out, IDOMNode* Recorded, IDOMNode* Node, bool Image);

  bool hasAttrInfo_ = false;
  bool wroteTagEnd_ = false;    // the white space before the tag's end came from its layout
  bool valueLeftOpen_ = false;  // the last attribute written ends in the page's bare "="
  Integer currentCol_ = 0;
  Integer caretPos_ = -1;
  std::unordered_set<IDOMNode*> sourceBodies_;
  std::unordered_map<std::string, IDOMNode*> cloneOrigins_;  // by marker value, the element met first
  std::unordered_map<std::string, IDOMNode*> cloneLasts_;    // by marker value, the element met last
  bool cloneLastsKnown_ = false;
  std::unordered_set<IDOMNode*> rowsLeftOpen_;   // rows written without their end tag so far
  std::size_t textRunFrom_ = std::string::npos;  // where the texts written last begin
  TReferenceReadings readings_;
  std::string recorded_;  // a marker's text decoded, room taken again for each
};

class THTMLTagEditorWriter : public THTMLWriterEx {
 public:
  using THTMLWriterEx::THTMLWriterEx;

  // Written in place of every node that carries "QUOR_ReplaceAttr".
  TMLDOM* ReplacementDOM = nullptr;

  void HandleNode(IDOMNode* Node, bool& Stop) override;

 protected:
  ComPtr<IDOMNode> NodeToWalk(IDOMNode* Node) override;
};

}  // namespace markdesk
