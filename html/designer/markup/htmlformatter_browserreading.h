// What a browser's parser makes of the tags the designer's tree holds where
// it builds another tree: tags it reads as text or as a comment, tags it
// drops, content it moves out of a table, formatting elements it opens
// again. The formatter writes layout only where it leaves that tree alone.
#pragma once

#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "html/designer/markup/mldom.h"

namespace markdesk::browserreading {

// The white space of HTML, the characters that separate words and tags.
bool IsWhiteSpace(char16_t c);

// Whether Node is a start, end or self-closed tag.
bool IsTag(IDOMNode* Node);

// A text's, a comment's, a server block's content, as UTF-8: the bytes the
// node keeps (Scratch holds it only where another reader left it converted).
// Asked for its name instead, such a node converts its content and keeps
// the conversion, twice the size of its bytes, for as long as the document
// lives: over a page's texts that outgrows the output. So the formatter
// reads content this way and converts a text only for the moment it writes
// it.
std::string_view ContentOf(IDOMNode* Node, std::string& Scratch);

// Whether Node's name is one of Names, in any letter case.
bool IsNamed(IDOMNode* Node, std::initializer_list<StringView> Names);

// A tag name begins with an ASCII letter to a browser: a tag whose name
// begins otherwise ("_") is text to it, or a comment where it ends an
// element.
bool IsNamedAsText(IDOMNode* Node);

// Whether Node is a tag a browser reads as text (its name begins with no
// letter: a server's "#" tag too), or a directive, that holds a "<" after
// its first, or a document type that holds one after a ">" that ends it, or
// markup the builder kept as written (a declaration) in which a browser
// reads a tag after the comment it begins with, or a server block in which
// it reads a tag or a comment that runs on past the block: there a browser
// reads markup the page's tree knows nothing of, a comment it may run to
// the page's end among them.
bool ReadsMarkupInTag(IDOMNode* Node);

// Whether Node is the page's document type holding a ">" before its own
// end (in a quoted part): a browser ends it there, quotes or not, and reads
// the rest as text, which may hold markup (ReadsMarkupInTag).
bool EndsDocTypeInside(IDOMNode* Node);

// A browser's reading of a start tag as written, from after its "<": where
// it ends the tag, which may be before the end the page's tree gives it (at
// a ">" in server markup in a value) or after it (at a quote in such markup
// that opens a value the tag's ">" does not end).
class TTagScan {
 public:
  void Start();
  void Feed(std::string_view Text);
  // Whether the tag has ended: what follows is text to a browser.
  bool Ended() const;
  // Whether a line break and indent read as a blank does here: between the
  // tag's name and attributes, not in a quoted value nor past the tag's end.
  bool BlankSeparates() const;
  // Whether a "<" followed the tag's end: markup the page's tree knows
  // nothing of.
  bool MarkupAfterEnd() const;
  // Whether anything followed the tag's end: text that opens the element's
  // content to a browser, where the page's tree may start it with a block.
  bool TextAfterEnd() const;

 private:
  enum TState : unsigned char {
    kTagName,
    kBeforeAttributeName,
    kAttributeName,
    kAfterAttributeName,
    kBeforeValue,
    kDoubleQuotedValue,
    kSingleQuotedValue,
    kUnquotedValue,
    kAfterQuotedValue,
    kSelfClosing,
    kEnded,
  };
  // The state after c in State, and whether c is read again in it.
  static std::pair<TState, bool> After(TState State, char c);

  TState state_ = kTagName;
  bool markupAfterEnd_ = false;
  bool textAfterEnd_ = false;
};

// Elements whose content a browser reads as text up to their end tag, where
// the builder may read markup.
bool IsTextElement(StringView Name);

// Whether Node is a text holding a "<" the builder took for text, where a
// browser may read markup ("</" and "<!" begin a comment it reads up to the
// next ">"): such text is written as it stands, and nothing is added after
// it.
bool HoldsMarkupStart(IDOMNode* Node);

// Whether Node is markup the builder kept as written that leaves, to a
// browser, a comment open at its end: a "<!--" with no "-->" after it, or a
// "<!", "</" or "<?" with no ">". The browser runs that comment on past the
// node, where no "-->" follows to the page's end.
bool LeavesCommentOpen(IDOMNode* Node);

// Whether Node is a comment a browser ends before the "-->" the builder
// ended it at: at once where its text begins with ">" or "->", or at a
// "--!>" in it. The rest is markup to it, which may open an element (a pre,
// whose first line break it drops) the page's tree knows nothing of.
bool EndsCommentInside(IDOMNode* Node);

// Whether Node is markup the builder kept as written (a declaration) in
// which a browser reads text, outside the comments it reads there (a ">" in
// quotes ends the first), or a document type it ends inside. What a browser
// builds from there is not known.
bool LeavesText(IDOMNode* Node);

// Whether Node's tag comes right after such a text: a browser may read it
// into that comment, so no line breaks before it and its spelling is kept.
bool FollowsMarkupStart(IDOMNode* Node);

// A browser drops the tags of a table's parts outside a table: their content
// joins what stands around them, so they are no edge a line may break at.
bool IsStrayTablePart(IDOMNode* Node);

// A browser takes the html and head tags only before any content of the
// page, and the body tag only before anything but what belongs in the head:
// elsewhere it drops them, so they are no edge a line may break at.
bool IsStrayDocumentTag(IDOMNode* Node);

// Whether Node is a head, or its end tag, that a browser ends before that
// end tag: at the first of its children that belongs in no head (text, a
// block). From there on all the head holds, its end tag, which then ends
// nothing, and what follows lie in the body to it, so the head's edges are
// none a line may break at.
bool IsHeadEndedByContent(IDOMNode* Node);

// Whether a browser reads anything that follows Node, to the page's end, as
// content: anything but white space, comments and the like, and the end
// tags of the body and the html element.
bool ContentFollows(IDOMNode* Node);

// Where a browser reads the tables and links of a page otherwise than the
// page's tree holds them. Found in one walk over the page when first asked,
// and kept until Forget (the nodes of the page must outlive it).
class TTreeReading {
 public:
  // Whether a browser holds Table open past its end tag: a table in a cell
  // written self-closed, or left open, takes the end tag of the table around
  // it, which then takes the end tag of the one around that, and so on
  // outwards.
  bool RunsOn(IDOMNode* Table);
  // Whether a browser ends Table, or a table in it, before the page's tree
  // does: a table's start tag outside a cell of the table around it (in the
  // table itself, its rows, or what it moves out of them) ends that table,
  // and the end tags that follow end other elements than the page's.
  bool EndsEarly(IDOMNode* Table);
  // Whether Element is an a or nobr holding another of its kind: a browser
  // ends the first at the second's start tag, and moves the block it stands
  // in, if any, out of it, its content so far into a copy of the first.
  bool HoldsAnother(IDOMNode* Element);
  // Whether a browser moves Element out of the table it stands in, before
  // the table: an element other than the table's parts in the table, a row
  // group or a row, or in a cell after a tag that ends the cell. Left open,
  // it holds there what follows up to the table's next part, white space
  // too, where the page's tree has it in the table.
  bool MovedOutOfTable(IDOMNode* Element);
  // IsStrayDocumentTag and IsHeadEndedByContent, found once for each
  // element: the formatter asks about an element at each of its children,
  // and the answer may look at all that precedes it.
  bool StrayDocumentTag(IDOMNode* Node);
  bool HeadEndedByContent(IDOMNode* Node);
  void Forget();

 private:
  // A table around the node being walked, and whether the walk is inside
  // one of its cells (a td, th or caption).
  struct TTableAround {
    IDOMNode* table;
    bool inCell;
  };

  void Find(IDOMNode* Node);
  void FindIn(IDOMNode* Root);
  // Marks the tables Around, innermost last, that Node, a table's start tag
  // (Table) or other, ends early or makes run on.
  void MarkTablesAround(IDOMNode* Node, bool Table, const std::vector<TTableAround>& Around);
  // Marks the elements among Children, the content of a table's structure
  // (InStructure) or in a cell (InCell) or neither, that a browser moves out
  // before the table.
  void MarkMovedOut(const TNodeList& Children, bool InStructure, bool InCell);

  bool found_ = false;
  std::unordered_set<IDOMNode*> runningOn_;
  std::unordered_set<IDOMNode*> endingEarly_;
  std::unordered_set<IDOMNode*> holdingAnother_;
  std::unordered_set<IDOMNode*> movedOut_;
  std::unordered_map<IDOMNode*, bool> strayDocumentTags_;
  std::unordered_map<IDOMNode*, bool> headsEndedByContent_;
};

// Whether what a browser moves out of a table lands right after white space
// written before Node: Node is such a table, or a tag a browser drops whose
// first content is one.
bool StartsWithFosteredContent(IDOMNode* Node, TTreeReading& Reading);

// Whether white space written before Node's tag would join a text a
// browser moves out of the table the tag stands in (outside its cells),
// the text before the tag or the tag itself read as text: the white space
// that runs on from such a text, or into it, goes along with it.
bool FollowsFosteredText(IDOMNode* Node);

// Whether Node's name is that of a heading (h1 to h6).
bool IsHeading(IDOMNode* Node);

// Whether Node is a heading's start tag right in a heading: a browser ends
// that heading there, whose end tag then ends nothing.
bool EndsHeadingAround(IDOMNode* Node);

// Whether Node is an element a browser keeps a list of while it is open, to
// open it again where its end tag leaves blocks in it, or text follows a
// block that ended it.
bool IsFormattingElement(IDOMNode* Node);

// Whether Node is a formatting element whose end tag the page left out: a
// browser opens it again wherever text follows, in later blocks too, so
// white space anywhere after it may become its text.
bool IsFormattingLeftOpen(IDOMNode* Node);

}  // namespace markdesk::browserreading
