// The HTML formatter writes a markup document as neatly indented HTML:
// block elements start on new lines indented by their depth, inline elements
// and text stay on the line, long text and long attribute lists wrap at a
// margin, and tag and attribute names get one letter case. Format Document
// writes a whole page with it; the restoring writer hands it every node the
// page carries no recorded layout for.
//
// A line break is only ever written where a browser ignores white space (at
// the edge of a block element, or where a blank stood in the text), never
// inside pre, script, style or an element a browser reads as text (title,
// textarea), nor after an element a browser keeps open: formatting changes how a page looks
// in the code editor, not what it shows. Without a margin nothing wraps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "html/designer/markup/htmlformatter_browserreading.h"
#include "html/designer/markup/htmlwriter.h"

namespace markdesk {

enum TIndentType : rtl::Byte { itSpace = 0, itTab = 1, itUserDefined = 2 };
enum TAttrAlignment : rtl::Byte { aaNone = 0, aaIndented = 1, aaIndentedExtra = 2, aaAligned = 3 };

// Text with each run of white space as one blank, wrapped at the blanks so
// that no line passes Margin where a blank allows it (words are never split);
// the first line starts at Column, every further one with a line break and
// Indent, which is IndentWidth columns wide (dropped when that is Margin or
// more). Margin 0 wraps nothing.
String WrapText(StringView Text, Integer Margin, Integer Column, StringView Indent, Integer IndentWidth);

class THTMLFormatter : public THTMLWriter {
 public:
  explicit THTMLFormatter(TMLDOM* DOM);

  // For the restoring writer: writes Node into Out, the walk being at
  // Current.
  void FormatNode(std::string* Out, IDOMNode* Current, IDOMNode* Node);
  // For the restoring writer: its output starts again, so the columns are
  // counted from the start and the nodes of the last output are forgotten.
  void StartOutput();
  // A new page: StartOutput, and the indentation levels of the last page
  // forgotten as well.
  void StartPage();

  void HandleNode(IDOMNode* Node, bool& Stop) override;

  TAttrAlignment AttrAlignment = aaAligned;
  Integer DefaultLevel = 0;
  String IndentStr;
  TIndentType IndentType = itSpace;
  Integer IndentSize = 2;
  bool WrapAttributes = true;
  Integer WrapCol = 80;
  bool WrapClosingTag = true;
  bool WriteProprietaryAttrs = false;
  bool WriteLineBreaks = true;

  // The indentation of an element of Level: elements below the root (level
  // 1) have none, and none is wider than the wrap margin or 256 columns.
  String IndentString(Integer Level) const;
  // The column after the last character of the output (a tab counts
  // IndentSize columns).
  Integer CurrentCol();

 protected:
  void Produce() override;
  void WriteAttribute(IDOMNode* Attribute) override;
  void WriteAttributes(IDOMNode* Node) override;
  void WriteDocTypeAttributes(IDOMNode* Node) override;
  void AppendTagName(std::string& Out, IDOMNode* Node) override;
  String FormatAttrName(IDOMNode* Attribute) override;
  bool WritesThePage() const override { return !WriteProprietaryAttrs; }
  std::string FormatAttrValue(IDOMNode* Attribute) override;
  bool SpellsAttributesItself() const override { return true; }
  void WriteOpenTag(IDOMNode* Node) override;
  void WriteCloseTag(IDOMNode* Node) override;
  void WriteSingleLineTag(IDOMNode* Node) override;
  void WriteTextTag(IDOMNode* Node) override;
  void WriteDirectiveTag(IDOMNode* Node) override;
  void WriteDocTypeTag(IDOMNode* Node) override;

 private:
  Integer IndentUnits(Integer Level) const;
  Integer IndentWidth(Integer Level) const;
  void WriteIndent(Integer Level);
  // A line break, unless line breaks are off, the output is empty or its
  // last line is empty; blanks ending the line are dropped.
  void WriteLineBreak();
  bool RequiresBreak(IDOMNode* Element);
  // Starts an element's tag on a new line where the layout asks for one.
  void PlaceStartTag(IDOMNode* Node);
  // Whether white space at this place is nothing but layout to a browser.
  bool IsBoundary(IDOMNode* Node);
  bool IsInlineLevel(IDOMNode* Node);
  // IsInlineLevel for a start, end or self-closed tag.
  bool IsInlineTag(IDOMNode* Node);
  bool MayBreakBefore(IDOMNode* Node);
  bool MayBreakAfter(IDOMNode* Node);
  // Whether Element's content ends inside an element the page left open
  // that a browser keeps open at Element's end tag, so that white space
  // before the end tag would be its text: an inline element, which it keeps
  // open to Element's end, a pre, whose content white space there would be
  // even in an element it holds, or, in an inline Element, any element (a
  // block it keeps open past Element's end tag).
  bool EndsLeftOpen(IDOMNode* Element);
  // Whether Element is the page's html or body element, whose end tag ends
  // neither to a browser: what follows lies where the body's content ends,
  // white space included, so layout there joins that content where it ends
  // in an element kept open or content follows.
  bool BodyRunsOnPast(IDOMNode* Element);
  // Whether a browser ignores Element's end tag: a list item's, where a
  // list is left open in it, which its end tag cannot look past. All that
  // follows lies in the list to it.
  bool EndTagIgnored(IDOMNode* Element);
  // Whether Node, an end tag the page never opened, of a name the schema
  // does not know, ends an element of another such name it stands in, up
  // to the nearest block: libgumbo, the parser the browser document builds
  // on, tells such names apart no further, and ends that element there,
  // which leaves formatting elements in it to be opened again around all
  // text that follows.
  bool EndsUnknownElementAround(IDOMNode* Node);
  // Whether Node is an element whose end tag the page left out.
  bool IsLeftOpen(IDOMNode* Node);
  // Whether a browser ends Element, which the page left open, where Next
  // starts: after it, as the builder did (where it does not, white space
  // between them would be Element's content to it), or in it, where the
  // builder did not.
  bool EndedBy(IDOMNode* Element, IDOMNode* Next);
  // Whether Node starts where a browser ends the block it lies in, or the
  // block around the inline elements it lies in (a p before a div, a list
  // item before the next), and either Node is left open, so that the
  // block's end tag ends nothing to it and all that follows lies in Node,
  // or a formatting element lies between, which a browser opens again
  // around all text that follows, up to its end tag.
  bool EndsBlockAround(IDOMNode* Node);
  // Whether Node starts after an element the page left open that a browser
  // does not end there.
  bool FollowsElementKeptOpen(IDOMNode* Node);
  // Whether Node comes right after a text holding a "<", where a browser may
  // read markup: no line break before it, and its spelling kept.
  bool AfterMarkupStart(IDOMNode* Node);
  // Whether Node lies inside pre, script, style or an element whose content
  // a browser reads as text (title, textarea).
  bool IsVerbatim(IDOMNode* Node);
  // Whether Node is a tag a browser reads as text, or as a comment where it
  // ends an element: its name does not begin with a letter, or it lies in
  // an element whose content a browser reads as text, or after one it reads
  // to the page's end. Such a tag is written
  // as the page spells it, its values as written, on one line.
  bool IsTextToBrowsers(IDOMNode* Node);
  // Whether a browser reads Node, written self-closed, as an element left
  // open: the slash means nothing to it but on the empty elements.
  bool KeptOpenByBrowsers(IDOMNode* Node);
  // Before Node's start tag is written: a browser's reading of it is
  // followed where it reads the tag as one.
  void BeginTag(IDOMNode* Node);
  // The reading of the tag being written, fed with what was written since.
  const browserreading::TTagScan& ScanTag();
  // Whether a browser reads no attribute where the page's tree has the
  // next, what has been written followed by Then: it has ended the tag
  // before the page's tree ends it, so that what follows is text to it, or
  // reads on in a value a quote in server markup opened.
  bool AttributesReadOtherwise(std::string_view Then = {});
  // After a start tag: where a browser read it otherwise than the page's
  // tree, ending it at a ">" in server markup before markup that follows,
  // or reading on past its ">" in a value such markup opened, what it
  // builds from there is unknown; where it ended the tag before text, that
  // text opens the element's content to it, and no layout follows.
  void EndTag();

  Integer currentLevel_ = 0;
  Integer previousLevel_ = 0;
  // The column as of scanned_ bytes of the output.
  Integer column_ = 0;
  std::size_t scanned_ = 0;
  // The attributes of the tag being written.
  bool attributesMayWrap_ = false;
  Integer attributesToWrite_ = 0;
  Integer attributesWritten_ = 0;
  IDOMNode* attributesOf_ = nullptr;
  // A browser's reading of the start tag being written, from its "<" at
  // tagStart_, fed up to tagScanned_; scanningTag_ while it applies.
  browserreading::TTagScan tagScan_;
  std::size_t tagStart_ = 0;
  std::size_t tagScanned_ = 0;
  bool scanningTag_ = false;
  struct TVerbatimLink {
    IDOMNode* element = nullptr;
    // Whether the element's content, at any depth, is written as it stands.
    bool verbatim = false;
    // Whether a browser reads the element's content, at any depth, as text.
    bool text = false;
    // Whether a browser moves the element's content into a copy of a
    // formatting element: a block left open in one, in an inline element in
    // one (whose end tag a browser ignores while the block is open), or in a
    // block so left open, which the formatting element's end tag ends, is
    // moved out of it and holds the copy, so its content has no edge of a
    // block.
    bool inFormattingCopy = false;
    // The element itself where it is no inline element, else the block
    // around the inline elements it lies in; and whether a formatting
    // element lies between that block and the element's content.
    IDOMNode* block = nullptr;
    bool formattingInBlock = false;
    // Whether the element, or one around it, is a heading, which a browser
    // ends at the end tag of any heading.
    bool inHeading = false;
  };
  // What Node's parent holds.
  TVerbatimLink ContentAround(IDOMNode* Node);
  // Element's link, made from its parent's.
  TVerbatimLink LinkOf(IDOMNode* Element, const TVerbatimLink& Parent);
  // The ancestors of the node last asked about, from the top down: the walk
  // goes in document order, so from one node to the next the chain changes
  // by a few elements, and it holds no more than the page is deep.
  std::vector<TVerbatimLink> verbatimChain_;
  // Found for the page when first asked, forgotten with the chain.
  browserreading::TTreeReading reading_;
  // IsInlineTag's answers for the tags asked last, by the tag's address,
  // forgotten with the chain.
  struct TInlineAnswer {
    IDOMNode* tag = nullptr;
    bool inlineTag = false;
  };
  std::array<TInlineAnswer, 1024> inlineTags_{};
  // Past a self-closed element a browser keeps open, a formatting element
  // whose end tag the page left out, an inline element's end tag with a
  // block left open in it, or a block that ends the block around it: all
  // that follows lies inside it to the browser (an a or b left open even
  // comes back around later blocks), so layout written there would change
  // what it builds. So too past the start of a table a browser ends before
  // the page's tree does, where the end tags that follow end other elements
  // to it, of an a holding another a, which moves the blocks between into
  // copies of the first, and of an element left open a browser moves out of
  // a table; and where a browser ends a heading before the page's tree does.
  // The rest of the page is written without any.
  bool keptOpen_ = false;
  // Past a title or textarea left open, a plaintext element, a text
  // element, script or style written self-closed, or a comment a browser
  // runs on past where the builder ended it, every tag is text to a
  // browser; past a comment it ends before that, the tags build what the
  // page's tree knows nothing of: either way written as the page spells it.
  bool textToEnd_ = false;
  // Whether the node last written is a text holding a "<" (the text that
  // comes right before the next node also when it ends an element the page
  // left open).
  bool afterMarkupStart_ = false;
};

}  // namespace markdesk
