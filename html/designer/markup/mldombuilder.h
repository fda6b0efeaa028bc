// Builds the designer's markup document from a page: runs the host's markup
// parser and makes one node per construct it reports, repairs nesting the way
// browsers do for same-named elements, matches close tags, checks the tag
// schema, records the user's formatting in "quor_" markers and encodes the
// constructs a browser in edit mode would destroy.
#pragma once

#include <functional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "html/designer/markup/mldom.h"
#include "html/designer/markup/mldombuilder_markercache.h"
#include "platform/markup/mlparser.h"
#include "platform/rtl/streams.h"

namespace markdesk {

enum TMLDOMEncoding { deNone, deEncode, deDecode };

class TMLDOMBuilder;

using TMLErrorEvent = std::function<void(TMLDOMBuilder* Sender, const String& Error, IDOMNode* Node)>;
using TElementCallbackEvent = std::function<void(rtl::TObject* Sender, rtl::IInterface* Element, TTagType Kind,
                                                 Integer OffsetStart, Integer OffsetEnd, bool& Stop)>;

// Warning codes; Errors() collects them.
enum : Integer {
  mlwDuplicateAttribute = 1,
  mlwUnknownAttribute = 2,
  mlwBadAttributeValue = 4,
  mlwServerControlWithoutID = 8,
  mlwUnknownElement = 16,
  mlwMissingEndTag = 64,
  mlwBadNesting = 128,
  mlwUnexpectedCloseTag = 512,
  mlwUnterminatedString = 1024,
  mlwUnclosedServerScript = 4096,
  mlwUnclosedComment = 8192,
  mlwDuplicateID = 0x4000,
  mlwNoAttributeValue = 0x8000,
  mlwNoRunat = 0x10000,
};

// Names compared without regard to letter case.
struct TTextLess {
  bool operator()(const String& a, const String& b) const;
};
using TTextSet = std::set<String, TTextLess>;

class TMLDOMBuilder {
 public:
  TMLDOMBuilder();
  ~TMLDOMBuilder();
  TMLDOMBuilder(const TMLDOMBuilder&) = delete;
  TMLDOMBuilder& operator=(const TMLDOMBuilder&) = delete;

  // Each build answers the parser's status word (1: no error).
  rtl::Word BuildDOM(rtl::TStream* Stream, StringView FileName);
  rtl::Word BuildDOM(StringView Markup, StringView FileName);
  // The page's text in UTF-8, which the parser reads, taken over: a page
  // held in no other form costs neither a conversion nor its room.
  rtl::Word BuildDOM(std::string Markup, StringView FileName);
  rtl::Word BuildDOM(markup::IMLEditView* EditView, Integer Offset);
  rtl::Word BuildDOM(markup::IMLSourceEditor* SourceEditor, Integer Offset);

  void Reset();
  void ReportErrors();
  void ReportErrors(const TMLErrorEvent& Handler);

  bool AutoNameSpaceDiscovery = false;
  bool DetectOrphanedCloseTags = false;
  TMLDOMEncoding DOMEncoding = deDecode;
  Integer EncodeCount = 0;
  bool PreserveFormatting = false;
  TMLErrorEvent OnError;
  TElementCallbackEvent OnElementCallback;
  // Each ID value the warnings check, with its element: who rebuilds a part
  // of a text learns which of its IDs the rest of the text may repeat.
  std::function<void(IDOMNode* Node, const String& ID)> OnID;

  Integer Errors() const { return errors_; }
  const ComPtr<IDOMNode>& CurrentNode() const { return currentNode_; }
  TMLDOM& DOM() { return dom_; }
  bool GenerateWarnings() const { return generateWarnings_; }
  void SetGenerateWarnings(bool Value);
  // The ID values seen; kept only while warnings are on.
  const TTextSet* IDList() const { return generateWarnings_ ? &idList_ : nullptr; }
  markup::TMLSymbolManager* MLSymbolManager() const { return symbolManager_; }
  void SetMLSymbolManager(markup::TMLSymbolManager* Value);
  bool StructureOnly() const { return structureOnly_; }
  void SetStructureOnly(bool Value);
  const TTextSet& TagPrefixes() const { return tagPrefixes_; }
  TTextSet& UserControls() { return userControls_; }
  // The document as the plain writer writes it.
  std::string Text();

 private:
  class TCallback;
  friend class TCallback;

  rtl::Word Parse(const markup::TMLBufferProducer& Producer);
  rtl::Word Build(const std::function<markup::TMLBufferProducer()>& MakeProducer);
  void OnElement(rtl::IInterface* Element, TTagType Kind, Integer Start, Integer End);
  // The construct the parser reports becomes the current one; a blank
  // pending before it goes in where it shows.
  void TakeConstruct(rtl::IInterface* Element, TTagType Kind);
  // Whether the construct taken is content a browser begins its page at: a
  // start tag, or a text other than white space.
  bool IsContent(rtl::IInterface* Element, TTagType Kind) const;
  // Hands the construct to the step that makes its nodes.
  void ProcessConstruct(rtl::IInterface* Element, TTagType Kind, Integer Start, Integer End);
  void InvalidateElements();
  void DoError(const String& Text, Integer Code, IDOMNode* Node);

  ComPtr<IDOMNode> FindParentNode();
  // Whether the element of Entry may hold the current tag's directly (one
  // the schema does not know it may not).
  bool HoldsCurrentTag(const markup::TMLTag& Entry) const;
  void ProcessAttribute(rtl::IInterface* Element, Integer Start, Integer End);
  void ProcessOpenTag(Integer Start, Integer End);
  void ProcessSingleLineTag(Integer Start, Integer End);
  // Whether a browser opens the element of the current tag, written
  // self-closed: it ignores the "/" of an element of the page's schema that
  // is not void, and reads what follows inside it.
  bool BrowserOpensSelfClosedTag() const;
  // Whether a browser reads the current start tag, of Node, as an HTML void
  // element ("image" as an img), whose content and end tag the page wrote
  // are none of its own.
  bool ReadAsVoid(IDOMNode* Node);
  void ProcessCloseTag(Integer Start, Integer End);
  // The namespace prefix of the current tag's name, with auto discovery.
  void NoteTagPrefix();
  // The current tag, Node, where the schema does not let the current
  // element hold it.
  void WarnBadNesting(IDOMNode* Node);
  // The markers every element's start tag carries: its name as written, its
  // layout, a TBODY the page wrote.
  void AddTagMarkers(IDOMNode* Node);
  // Closes the open element the current end tag ends, and the ones left
  // open inside it; none when no open element of its name waits for it.
  ComPtr<IDOMNode> CloseOpenElement();
  // Element, the innermost open one of its name, is no longer open.
  void LeaveOpenElement(IDOMNode* Element);
  // Whether the current end tag closes nothing and goes as written, where
  // the innermost open element of its name lies outside the nearest cell,
  // caption or object open (but for the table's own end tags), or outside
  // the nearest block-like element open for a name that is not a block's, or
  // a form's with more than paragraphs and items open inside it, or a list
  // item's with a list open inside it, a paragraph's with a button, or any
  // but a few in a select (IgnoredInSelect): a browser ignores it, for a
  // formatting element moves the block out of the
  // element, for a form leaves open what is open inside it
  // (KeepsWhatTheBrowserLoses only). End is where the end tag ends.
  bool KeepsEndTagAsWritten(Integer End);
  // Whether a browser ignores the current end tag in the select open
  // around it.
  bool IgnoredInSelect() const;
  // Whether a browser reads the current tag as a select's content: a select
  // is open, and no template in it.
  bool ReadingSelect() const;
  // How a browser reads the current end tag where an svg or math element
  // is open.
  enum TForeignEndTag {
    feAsHtml,      // as any other: svg and math change nothing
    feIgnored,     // read in the HTML an svg or math element holds (in a
                   // foreignObject, an mi...), it would end an element outside
                   // that: a browser ignores it there
    feEndsTheirs,  // it ends the element of its name among svg's or math's
  };
  TForeignEndTag ReadInForeignContent();
  // The same for the current end tag of an element Open.
  TForeignEndTag ReadInForeignContent(IDOMNode* Open);
  // Whether a browser finds content for the body between From, the end of
  // the page's body end tag, and the html element's end tag: anything but
  // white space, comments and more body end tags.
  bool BodyContentFollows(std::size_t From);
  // At a heading's end tag: ends the innermost heading open in scope where
  // its name is another, and tells whether the tag goes as written (ended
  // so, or no heading in scope).
  bool EndsHeadingOfAnotherName();
  // Ends Element where the browser is to see its end tag but the page has
  // none of its name: an end tag with no place in the page, which the
  // restoring writer writes as nothing.
  void EndForTheBrowserOnly(IDOMNode* Element);
  // Whether something other than what any block's end tag closes (p, li,
  // option...) is open inside Element.
  bool LeavesOpenInside(IDOMNode* Element);
  // The elements a browser's end tag or start tag does not reach past.
  enum TBoundary {
    bdSpecial,        // a block-like element: an end tag of another name
    bdScope,          // a cell, a caption, a table, an object: an end tag
    bdCellOrTable,    // a cell, a caption, a table: a table part's start tag
    bdListItem,       // as bdScope, and a list: a list item's end tag
    bdButton,         // as bdScope, and a button: a paragraph's end tag or a block's start tag
    bdItemStart,      // a block-like element but address, div, p: a list item's start tag
    bdHtmlInForeign,  // an svg or math element holding HTML: an end tag but a table's
    bdForeignRun,     // not a level: where a browser reads the element (ForeignPlace)
    bdCount
  };
  // The level of Node or its nearest ancestor that is a Boundary; -1 when
  // there is none.
  Integer BoundaryLevel(IDOMNode* Node, TBoundary Boundary);
  // The language a browser reads an element in, and for one of svg's or
  // math's the level of the outermost of the run of their elements it lies
  // in: the run goes on through their elements, the other language's that
  // they hold too, but for the HTML in those that hold HTML.
  enum TLanguage { lnHtml, lnSvg, lnMath };
  struct TForeignPlace {
    TLanguage language;
    Integer runTop;  // -1 for HTML's
  };
  TForeignPlace ForeignPlace(IDOMNode* Element);
  // The same for an element not open (or not yet, or no longer), from its
  // parent's answer: BoundaryLevel keeps answers for the open ones alone.
  TForeignPlace ForeignPlaceFromParent(IDOMNode* Element);
  // Element's answer for bdForeignRun from its parent's, ParentAnswer: an
  // element is of its parent's language but in HTML and in the elements of
  // svg's and math's that hold HTML, where an svg or math tag begins that
  // language (and an svg tag in a math annotation); the answer is -1 for
  // HTML's, else twice the run's top, plus one for math's.
  static Integer ForeignRunStep(IDOMNode* Element, Integer ParentAnswer);
  static TForeignPlace PlaceOfAnswer(Integer Answer);  // ForeignRunStep's answer, read
  // Whether Element is one of svg's or math's in which a browser reads
  // HTML (a foreignObject, an mi..., not an element of HTML's of such a
  // name, nor one of the other language's).
  bool HoldsHtml(IDOMNode* Element);
  // The language of an element Name whose parent, of ParentLanguage, is
  // Parent.
  static TLanguage ChildLanguage(TLanguage ParentLanguage, IDOMNode* Parent, StringView Name);
  // The language a browser reads the current start tag in, written in
  // Parent.
  TLanguage LanguageOfTag(IDOMNode* Parent);
  // Whether the current start tag is one that a browser does not take into
  // an svg or math element (EndForeignBeforeHtml).
  bool EndsForeignContent() const;
  // Whether the current start tag, written in Parent, is read by svg's and
  // math's rules: Parent is one of their elements that holds no HTML, and
  // the tag none that ends them. Such a tag ends nothing of HTML's.
  bool ReadsTagInForeign(IDOMNode* Parent);
  // Whether a browser moves what the page puts right in Parent before the
  // table (builder::MovesOutOfTable), an element of HTML's.
  bool MovesOutOfTable(IDOMNode* Parent);
  // Ends what a browser ends before the current start tag: the paragraph a
  // block is written in (at any depth), the head a tag of the body's content
  // is written in, the heading a heading is written right in, the list item
  // an item is written in, the cell (with its row, and row group) a table's
  // part is written in, the row (and row group) a column, a caption, a
  // column group or a row group is written right in, the link a link is
  // written in, the select a select or a control is written in, the option
  // (and group) an option or a group is written in. What ends so is left
  // open in the page. False where the tag goes as written instead
  // (KeepsWhatTheBrowserLoses only).
  bool EndWhatTheStartTagEnds();
  // An HTML start tag (a paragraph's, a list's...) in an svg or math
  // element, outside the elements of theirs that hold HTML: a browser ends
  // the svg or math there, and the page's end tag of it after the tag
  // closes nothing.
  void EndForeignBeforeHtml();
  void EndCellBeforeTablePart();
  // A list item's start tag ends the item open around it, a term's the
  // term, unless a block-like element other than an address, a div or a
  // paragraph lies between.
  void EndItemBeforeItem();
  // In a select, an option's start tag ends the option open right around
  // it, a group's the option and the group.
  void EndOptionBeforeOption();
  // A select's, an input's, a keygen's or a textarea's start tag in a
  // select: a browser ends the select there (and drops a select's tag).
  // True where it ends one so.
  bool EndSelectBeforeControl();
  // The innermost open element of one of the names of Hashes; null when
  // none is.
  IDOMNode* InnermostOpen(std::span<const Integer> Hashes) const;
  // An "a" (or "nobr") in one of HTML's open: a browser ends the outer one
  // and what is open in it first. With a block between them it moves the
  // block out of the outer one instead, and past an svg or math element
  // holding HTML it takes an outer "a" off its open elements alone: false,
  // the tag goes as written. A "nobr" there ends nothing.
  bool EndNestedFormatting();
  // The elements open from the current one up to the nearest cell, caption
  // or object go into the browser's copy of an "a" (or "nobr") left open
  // earlier, which the current tag ends: the browser makes again those of
  // them that are formatting elements, so they get clone markers.
  void NoteCopiedByTheBrowser();
  // The browser's copy of the formatting element an end tag ends, made in
  // copiedIn_, holds what the page opened there after it. Where no block
  // lies between, the tag ends the copy and what is open in it, and the
  // browser makes the formatting among them again around what follows:
  // those it makes again in copiedIn_ stay open here and get clone
  // markers, so that each is written once, its start tag at the first
  // piece and its end tag at the last; the rest end here, and formatting
  // open in them is left open. A block between the browser moves instead,
  // which the builder does not follow: false, and the tag stays hidden
  // from it.
  bool EndCopyWithWhatIsOpenInIt();
  // True when the browser's last formatting element of the end tag's name
  // is one the page left open that has since ended: the browser takes it
  // off its formatting elements and the tag closes nothing.
  bool DropsFormattingLeftOpen();
  // After each construct, taken in Before, the current node then: text and
  // most start tags make a browser make again the formatting elements it
  // holds off its stack of open elements.
  void NoteFormattingMadeAgain(TTagType Kind, IDOMNode* Before);
  // Element and what is open inside it end without an end tag: the current
  // node becomes Element's parent.
  void EndOpenElement(IDOMNode* Element);
  // The layout of Opening's end tag: the white space before it and inside
  // it.
  void RecordEndTagLayout(IDOMNode* Opening, Integer Start, Integer End);
  // The end tag's node; one that closes nothing goes as written where the
  // browser would lose it.
  ComPtr<IDOMNode> AppendEndTag(IDOMNode* Opening, Integer Start, Integer End);
  void WarnStrayEndTag(IDOMNode* Start, IDOMNode* Closer);
  void ProcessText(rtl::IInterface* Element, Integer Start, Integer End);
  // A text run (or a piece of one) as it goes into the tree.
  void AppendText(const String& Text);
  void ProcessCommentTag(rtl::IInterface* Element, Integer Start, Integer End);
  void ProcessServerScriptTag(rtl::IInterface* Element, Integer Start, Integer End);
  void ProcessAspComment(rtl::IInterface* Element, Integer Start, Integer End);
  void ProcessDirectiveTag(Integer Start, Integer End);
  // Whether the browser would move or drop text written here (a server
  // block), or move or drop the element a directive in the page's elements
  // is shown as (KeepsWhatTheBrowserLoses only).
  bool BrowserMovesText();
  bool BrowserMovesDirective();
  // Whether a name among the attributes the parser read holds Character.
  bool AttributeNameHolds(char16_t Character) const;
  // Whether the server markup written from Start to End holds "%>" before
  // its own end (in a quoted value).
  bool EndsBeforeItsEnd(Integer Start, Integer End) const;
  // Whether the server markup written from Start to End lacks its "%>".
  bool LeftOpen(Integer Start, Integer End) const;
  // The page's bytes from Start to End, within the page.
  std::string_view WrittenBetween(Integer Start, Integer End) const;
  void ProcessDocTypeTag(rtl::IInterface* Element, Integer Start, Integer End);
  // A processing instruction, a declaration other than the page's document
  // type, an orphaned end tag of a "#" tag: one node holding the text as
  // written.
  ComPtr<IDOMNode> ProcessKeptAsWritten(Integer Start, Integer End);
  // What the page's end cuts short, which the parser reports as nothing
  // ("<p>y</x", "<!-"): kept as written (KeepsWhatTheBrowserLoses only).
  void KeepUnreadEnd();
  // An HTML element whose content the browser reads as text (title,
  // textarea) where the host's parser reads markup in it, or one such
  // (script and style too) left open at the end of a fragment or written
  // self-closed, or a script or style of svg's or math's whose text holds
  // "<", ">" or "&": the whole element, end tag included, is kept as
  // written.
  bool KeepTextElementAsWritten(Integer Start, Integer End);
  // Whether a browser reads what Element holds as text: a comment in it
  // would be part of that text, and in script and style no reference is
  // one. Not so in svg and math.
  bool ReadsContentAsText(IDOMNode* Element);
  // A start tag the browser could not hold, kept as written; one whose
  // element a browser reads as text (script, style, title...) takes that
  // text and its end tag along, which the host's parser reads as the
  // element's too.
  void KeepTagAsWritten(Integer Start, Integer End);
  // Keeps as written all from Start to the end of the end tag at
  // ContentEnd (or of the page).
  void KeepThroughEndTag(Integer Start, std::size_t ContentEnd);
  // A construct inside the element kept as written; one that runs past its
  // end takes the element's end along.
  void ExtendKeptElement(Integer End, TTagType Kind);
  // White space pending before a construct without markers of its own goes
  // on a marker element in front of it.
  void PlacePendingWhiteSpace(IDOMNode* Parent);
  void AddAttributes(IDOMNode* Node, Integer Start, Integer End);
  // How many-th of its name (letter case ignored) among the tag's attributes
  // counted so far Attribute is, itself counted.
  Integer CountName(IDOMNode* Attribute);
  // The tag's "quor_attrinfo" marker: Layout (each attribute's lead and
  // name, as AddAttributes lists them), then the white space before the
  // tag's end from Position.
  void AddLayoutMarker(IDOMNode* Node, String Layout, std::size_t Position, Integer End);
  // Where the tag's layout begins: past its name as written.
  std::size_t LayoutStart(Integer Start, bool IsDirective) const;
  // A browser ends a tag at a ">" in an attribute's name or bare value: what
  // follows is text to it, where a "/" the page wrote between attributes
  // shows. Without a layout to record it, Attribute's name takes the "/" and
  // the blanks around it that the page wrote before it from TextFrom (npos
  // while the tag goes on to a browser); TextFrom moves past Attribute.
  void KeepSlashAfterTagEnd(IDOMNode* Attribute, std::size_t& TextFrom) const;
  // How the values of the element that comes back break their lines.
  struct TValueLineBreaks {
    bool crlf = false;  // with CR LF again
    bool cr = false;    // with the carriage returns the browser wrote as references
  };
  // The "=" after Attribute's name with the blanks around it as the page
  // has them; empty where the page wrote no "=".
  String EqualsAsWritten(IDOMNode* Attribute, StringView PageName) const;
  // Attribute's value (UTF-8) made as it goes on the node: its line breaks
  // restored and a TD's alignment made one a browser knows.
  void TakeValue(IDOMNode* Attribute, bool IsTD, TValueLineBreaks Breaks);
  // The schema's warnings on Attribute of Node; RunatSeen set by "runat".
  void CheckAttribute(IDOMNode* Node, IDOMNode* Attribute, const String& Value, bool IsControl, bool& RunatSeen);
  // The layout entry for the white space (and "/") between Position and the
  // tag's end; empty when there is none to record.
  String TagEndLayout(std::size_t Position, Integer End) const;
  void WarnControlWithoutID(IDOMNode* Node);
  void AddWhiteSpaceTag(IDOMNode* Parent, StringView Whitespace, bool Encode);
  void AddMarker(IDOMNode* Node, StringView Name, StringView Value);
  void AddMarker(IDOMNode* Node, StringView Name, std::string_view Value);
  bool IsMissingCloseTag(markup::IWQEMLTag* Entry);
  bool IsASPNETTypeTag(StringView Name) const;
  bool IsInlineElement(StringView Name) const;
  // Text, comments, server blocks and inline elements: what a blank between
  // two of them shows in.
  bool IsInlineContent(IDOMNode* Node) const;
  // Whether a blank pending before a construct of Kind shows in the page.
  bool BlankShowsBefore(TTagType Kind) const;
  // Whether Node or one of its ancestors has a name Named takes; each node
  // keeps its answer for Kind.
  bool InsideElement(IDOMNode* Node, TInsideKind Kind, bool (*Named)(StringView));
  // Below pre, textarea, script or style (Node included).
  bool InsidePreformatted(IDOMNode* Node);
  // A page read whole for the browser, with its layout: what the browser
  // would drop, or read otherwise than the host's parser does, goes to it
  // as written, so that the save gives it back unchanged.
  bool KeepsWhatTheBrowserLoses() const { return DOMEncoding == deEncode && PreserveFormatting && !structureOnly_; }
  // A tag the browser would drop or read as text, to go in as written: a
  // part of a table (a row, a cell) outside any table, as in a page that is
  // a table-row include, a name that begins with no letter, a head in a
  // page without html or body, a tag between Start and End holding a NUL.
  bool BrowserCannotHoldTag(IDOMNode* Parent, Integer Start, Integer End);
  // Whether a browser drops this start tag written in Parent, in a select.
  bool DroppedInSelect(IDOMNode* Parent) const;
  // Node is where a page of frames holds its frame sets: the html element
  // (or the page, without one), and a frame set of such a page.
  bool IsFramesHolder(IDOMNode* Node) const;
  // A start tag a browser drops for frames: a frame outside a frame set, a
  // frame set after the body began or after the page's, and in a page of
  // frames any but those of frame sets, frames and noframes.
  bool DroppedFromFrames(IDOMNode* Parent) const;
  // Whether the current tag, if it is an html, head or body start tag,
  // goes under Parent as a browser places it: the first of its name, html
  // at the top as the page's first content, head in html, body in html or
  // a head left open, neither where what the page wrote in html before it
  // began the body.
  bool PageTagPlacedHere(IDOMNode* Parent) const;
  // Whether what the page wrote right in Parent (its html, or the top of a
  // page without one) so far has made a browser begin its body (or, OrHead,
  // its head): it then ignores the page's head and body tags.
  bool BodyBegunIn(IDOMNode* Parent, bool OrHead) const;
  // The current tag, placed, is the page's html, head or body.
  void NotePageTag();
  // Whether the page's html, head or body tag Name was placed so far.
  bool PageTagPlaced(StringView Name) const;
  // Whether a comment at the page's end stays where the page ends, to a
  // browser: anywhere in the page it shows (KeepsWhatTheBrowserLoses only).
  bool CommentAtTheEndStaysInPlace() const;
  // Opens an html element, at the page's html tag between Start and End
  // kept as written or before a tag kept as written as the page's first
  // content, without the markers of a tag of the page's: the restoring
  // writer takes it for the browser's.
  void OpenBrowsersHtml(Integer Start, Integer End);
  // Whether Node is an html element OpenBrowsersHtml opened.
  static bool IsBrowsersHtml(IDOMNode* Node);
  // TMLDOM::IsASPChild for the nodes of this build, remembered on each node
  // so that deep pages do not walk their ancestors again for every node.
  bool InsideControl(IDOMNode* Node);
  void EncodeNode(IDOMNode* Node);
  void DecodeNode(IDOMNode* Node);
  // An element's name of the page's that would read as a marker's goes
  // carried (CarriedName); the writers of the page write it as written.
  void CarryName(IDOMNode* Node);
  // A repeated attribute under a marker name holding its own and the how
  // many-th of that name it is, and back.
  void EncodeRepeat(IDOMNode* Attribute, Integer Occurrence);
  void DecodeRepeat(IDOMNode* Attribute);
  // Marks the elements whose own text and attribute values break their lines
  // with CR LF only: the browser makes each a line feed.
  void MarkCarriageReturns();
  // Gives each formatting element the page left open, or the browser makes
  // again, a clone marker.
  void MarkFormattingLeftOpen();
  // Notes the element with a clone marker met first: a later one is the
  // browser's copy.
  void NoteClone(IDOMNode* Element);
  // The element whose markers say how the text in Element breaks its lines.
  // A copy the browser made of a formatting element the page left open
  // holds text the page wrote after that element, in the copy's parent: the
  // parent's line breaks are the text's. A copy of one the page closed
  // holds that element's own text. So does an html, head or body the
  // browser made hold its parent's.
  IDOMNode* LineBreaksOwner(IDOMNode* Element);
  // Whether the text in Element breaks its lines as Element's markers say.
  bool OwnsLineBreaks(IDOMNode* Element);
  // An element whose text and values mix CR LF with other line ends: each
  // carriage return goes to the browser as a reference, which it keeps.
  void SpellCarriageReturns(IDOMNode* Element);
  // Whether the page that comes back marked Element so, and its text and
  // values with the carriage returns the browser wrote as references.
  bool SpellsCarriageReturns(IDOMNode* Element);
  static String WithCarriageReturns(StringView Text);
  // Text outside any element has no element to mark: a marker element
  // follows it when it breaks its lines with CR LF only. Whether the browser
  // loses a carriage return of it all the same (one alone, or CR LF beside
  // a line feed alone), which only the text's written form gives back.
  bool MarkCarriageReturns(StringView Text);
  // At such a marker element: the text before it gets its CR LF line breaks
  // again; false at any other tag.
  bool RestoreCarriageReturns();
  // Whether the page that comes back marked Element so.
  bool BreaksWithCRLF(IDOMNode* Element);
  // The markers that tell how line breaks go and which elements are the
  // browser's copies, a bit each (MarkerBit), which every element and text
  // would look for among its attributes: those the page's text holds (all,
  // where a repeated attribute's may decode to one), and those the build
  // added. A page without them, nearly every one, is spared the search.
  static constexpr unsigned kCRLFMarkerBit = 1, kCRReferenceMarkerBit = 2, kCloneMarkerBit = 4, kAllMarkerBits = 7;
  static unsigned MarkerBit(StringView Name);
  static unsigned MarkersIn(std::string_view Page);
  bool MayHoldMarker(unsigned Bit) const { return ((pageMarkers_ | addedMarkers_) & Bit) != 0; }
  static String WithCRLF(StringView Text);
  // The text between "<%" and the end of a directive's name, as written.
  String DirectiveNameAsWritten(Integer Start) const;

  TMLDOM dom_;
  std::string_view data_;  // the text being parsed, during a build
  ComPtr<IDOMNode> prevNode_;
  ComPtr<markup::IWQEMLTag> tag_;
  String tagName_;
  // The schema's entry of tagName_, as the parser found it (none: unknown).
  markup::TMLTag* tagEntry_ = nullptr;
  TTagType tagType_ = ttComment;
  ComPtr<IDOMNode> currentNode_;
  TTextSet idList_;
  bool generateWarnings_ = false;
  markup::TMLSymbolManager* symbolManager_ = nullptr;
  ComPtr<IDOMNode> attributeHolder_;
  // An attribute's name, and its value with its quotes, reused from one to
  // the next.
  String attributeName_;
  std::string attributeValue_;
  // A tag's attributes once taken from the holder, reused from tag to tag.
  std::vector<ComPtr<IDOMNode>> takenAttributes_;
  // The shared markers of this build, and a marker's value in UTF-8, reused
  // from one to the next.
  builder::TMarkerCache markers_;
  // CountName's names of the current tag: the first attribute of each name,
  // and how many came.
  struct TNameCount {
    Integer Hash;
    IDOMNode* First;
    Integer Times;
  };
  std::vector<TNameCount> nameCounts_;
  std::unordered_multimap<Integer, std::size_t> nameIndex_;  // of a tag of many names, by hash
  std::string markerValue_;
  unsigned pageMarkers_ = 0;   // MarkersIn the text being parsed
  unsigned addedMarkers_ = 0;  // MarkerBit of each marker AddMarker added to a page read back
  bool structureOnly_ = false;
  TTextSet tagPrefixes_;
  TTextSet userControls_;
  Integer errors_ = 0;
  // A white-space run after inline content, kept as one blank when inline
  // content follows it.
  bool blankPending_ = false;
  // A tag or text came before: a document type now is no longer the page's.
  bool contentSeen_ = false;
  // The start tags and texts other than white space taken so far, the
  // current one included, counted up to 2: an html tag after any of them
  // begins no page (the frame's page begins at the first).
  Integer contentTaken_ = 0;
  // The page has no html, body or frameset tag (KeepsWhatTheBrowserLoses only).
  bool fragment_ = false;
  unsigned pageTagsPlaced_ = 0;  // NotePageTag's, a bit for each of html, head, body
  // A form was placed and no end tag closed it since: a browser's next form
  // start tag would be ignored.
  bool formOpen_ = false;
  bool framesPage_ = false;  // a frame set stands in place of the body
  // The elements of each name hash that lie open from the current node up,
  // outermost first.
  std::unordered_map<Integer, std::vector<IDOMNode*>> openElements_;
  // BoundaryLevel's answers for the open elements, each at the element's
  // level: the open elements are one path, with one element a level
  // (LeaveOpenElement forgets one).
  struct TKnownBoundary {
    IDOMNode* Element = nullptr;
    Integer Level = -1;
  };
  std::vector<TKnownBoundary> boundaryLevels_[bdCount];
  // The element kept as written by KeepTextElementAsWritten and where it
  // ends; the parser's constructs before that are part of it.
  ComPtr<IDOMNode> keptElement_;
  std::size_t keptUntil_ = 0;
  std::size_t readUntil_ = 0;  // the end of the furthest construct reported
  // BodyContentFollows' last reading: from where, and where it found
  // content (the page's size for none).
  std::size_t bodyContentScannedFrom_ = 0;
  std::size_t bodyContentAt_ = 0;
  std::vector<ComPtr<IDOMNode>> formattingElements_;         // of this build, for MarkFormattingLeftOpen
  // By name hash, the formatting elements the browser may still hold, in
  // the page's order, for DropsFormattingLeftOpen.
  std::unordered_map<Integer, std::vector<IDOMNode*>> formattingByName_;
  // The name hashes of the "a" and "nobr" elements left open that the
  // browser still holds among its formatting elements.
  std::unordered_set<Integer> heldLeftOpen_;
  // The formatting elements left open that the browser holds among its
  // formatting elements, off its stack of open elements, and has not made
  // again since (NoteFormattingMadeAgain).
  std::unordered_set<IDOMNode*> leftOpenUncopied_;
  // The last of them the browser made again, where its copy is the
  // browser's current element while copiedIn_ is the builder's; null when
  // none is known to be.
  IDOMNode* copiedLast_ = nullptr;
  IDOMNode* copiedIn_ = nullptr;
  // DropsFormattingLeftOpen's end tag goes to the browser too, after the
  // page's tag as written.
  bool endTagForTheBrowser_ = false;
  // NoteCopiedByTheBrowser's elements, for MarkFormattingLeftOpen.
  std::unordered_set<IDOMNode*> copiedByTheBrowser_;
  std::unordered_map<std::string, IDOMNode*> cloneOrigins_;  // by clone marker value, NoteClone's first
  // Scratch of InsideControl, InsideElement and BoundaryLevel (which asks
  // itself again, on top of its own part).
  std::vector<IDOMNode*> unknownAncestors_;
  ComPtr<TCallback> callback_;
};

}  // namespace markdesk
