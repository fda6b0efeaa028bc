// The browser's command target: the editing commands of its command group
// by number, with their state bits. Commands whose effect shows in the
// document or on the clipboard take it (the formatting ones in
// formatting.h); the others keep their state or are only taken note of.
// The last commands run are kept, in order, with what they were given.
#pragma once

#include <deque>
#include <map>

#include "platform/browser/dom.h"
#include "platform/rtl/variants.h"

namespace browser {

using rtl::Cardinal;

// Command numbers of the group.
inline constexpr Cardinal IDM_COPY = 15;
inline constexpr Cardinal IDM_CUT = 16;
inline constexpr Cardinal IDM_DELETE = 17;
inline constexpr Cardinal IDM_FONTNAME = 18;
inline constexpr Cardinal IDM_FONTSIZE = 19;
inline constexpr Cardinal IDM_PASTE = 26;
inline constexpr Cardinal IDM_PRINT = 27;
inline constexpr Cardinal IDM_REDO = 29;
inline constexpr Cardinal IDM_SELECTALL = 31;
inline constexpr Cardinal IDM_UNDO = 43;
inline constexpr Cardinal IDM_JUSTIFYFULL = 50;
inline constexpr Cardinal IDM_BACKCOLOR = 51;
inline constexpr Cardinal IDM_BOLD = 52;
inline constexpr Cardinal IDM_FORECOLOR = 55;
inline constexpr Cardinal IDM_ITALIC = 56;
inline constexpr Cardinal IDM_JUSTIFYCENTER = 57;
inline constexpr Cardinal IDM_JUSTIFYLEFT = 59;
inline constexpr Cardinal IDM_JUSTIFYRIGHT = 60;
inline constexpr Cardinal IDM_UNDERLINE = 63;
inline constexpr Cardinal IDM_FIND = 67;
inline constexpr Cardinal IDM_HYPERLINK = 2124;
inline constexpr Cardinal IDM_UNLINK = 2125;
inline constexpr Cardinal IDM_INDENT = 2186;
inline constexpr Cardinal IDM_OUTDENT = 2187;
inline constexpr Cardinal IDM_ORDERLIST = 2210;
inline constexpr Cardinal IDM_UNORDERLIST = 2211;
inline constexpr Cardinal IDM_GETBLOCKFMTS = 2233;
inline constexpr Cardinal IDM_BLOCKFMT = 2234;
inline constexpr Cardinal IDM_SUBSCRIPT = 2247;
inline constexpr Cardinal IDM_SUPERSCRIPT = 2248;
inline constexpr Cardinal IDM_OVERWRITE = 2314;
inline constexpr Cardinal IDM_SHOWZEROBORDERATDESIGNTIME = 2328;
inline constexpr Cardinal IDM_EMPTYGLYPHTABLE = 2336;
inline constexpr Cardinal IDM_ADDTOGLYPHTABLE = 2337;
inline constexpr Cardinal IDM_MULTIPLESELECTION = 2393;
inline constexpr Cardinal IDM_ABSOLUTE_POSITION = 2397;
inline constexpr Cardinal IDM_LIVERESIZE = 2398;
inline constexpr Cardinal IDM_DISABLE_EDITFOCUS_UI = 2404;
inline constexpr Cardinal IDM_KEEPSELECTION = 2410;

// State bits.
inline constexpr Cardinal OLECMDF_SUPPORTED = 1;
inline constexpr Cardinal OLECMDF_ENABLED = 2;
inline constexpr Cardinal OLECMDF_LATCHED = 4;

// Execution options.
inline constexpr Cardinal OLECMDEXECOPT_DODEFAULT = 0;
inline constexpr Cardinal OLECMDEXECOPT_PROMPTUSER = 1;
inline constexpr Cardinal OLECMDEXECOPT_DONTPROMPTUSER = 2;

// The box that asks for a link's address.
inline const rtl::String sHyperlinkCaption = u"超链接";
inline const rtl::String sHyperlinkPrompt = u"URL:";

// A command the browser does not know.
RTL_DECLARE_EXCEPTION(EOleCommandError, Exception);

class TWebBrowserEx;

class OleCommandTarget {
 public:
  explicit OleCommandTarget(TWebBrowserEx& Browser) : browser_(Browser) {}

  // The state bits; 0 for a command the browser does not know, only
  // OLECMDF_SUPPORTED while it holds no document.
  Cardinal QueryStatus(Cardinal CmdID) const;
  // Runs the command and answers what it gives: the font name, font size
  // and block format asked for without input, the list of block formats;
  // an empty variant for the others. EOleCommandError for an unknown
  // command; a command that is not enabled does nothing. Boolean commands
  // take their new state as input, or flip without one. The link command
  // without input asks for the address (InputQuery) unless told not to
  // prompt.
  rtl::Variant Exec(Cardinal CmdID, Cardinal Option = OLECMDEXECOPT_DONTPROMPTUSER, const rtl::Variant& In = {});
  // The same for the commands that have a name ("delete", "copy", "cut",
  // "paste", "undo", "redo", "selectall"; case ignored). False for others.
  bool execCommand(StringView Command);

  struct Executed {
    Cardinal CmdID;
    Cardinal Option;
    rtl::Variant In;
  };
  // The last kExecutedKept commands run, oldest first. A question that
  // only reads a value (the font name, font size or block format asked for
  // without input, the list of block formats) is no command run: the
  // editors ask them at every move of the caret.
  static constexpr std::size_t kExecutedKept = 256;
  const std::deque<Executed>& ExecutedCommands() const { return executed_; }
  // A page loaded anew starts with the commands' states at rest.
  void Reset();

 private:
  // The browser's Backspace and Delete keys take out the selection as the
  // delete command does.
  friend class TWebBrowserEx;
  rtl::Variant Run(Document& Doc, Cardinal CmdID, const rtl::Variant& In);
  void CopySelection(Document& Doc) const;
  void DeleteSelection(Document& Doc);
  void Paste(Document& Doc);
  void ToggleAbsolutePosition(Document& Doc, const rtl::Variant& In);

  TWebBrowserEx& browser_;
  std::map<Cardinal, bool> latched_;
  std::deque<Executed> executed_;
};

}  // namespace browser
