// The search results window: adding and clearing hit lines, opening a hit,
// saving the lines and the docking state.
#include "translation/manager/uvosearchresults.h"

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/win/codepages.h"
#include "platform/win/syssettings.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvofind.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/model/uvointlutils.h"

namespace uvobase {

using namespace pantil;

TfrmUVOSearchResults* frmUVOSearchResults = nullptr;

namespace {

constexpr Integer kSearchResultsHelpContext = 7104;
// A search over several files puts the language name in front, since its hits can differ in
// language. The other form starts with the file, as in "a.txt(Text, 12): ", with the column
// caption and the displayed line in brackets.
const String sFindInFilesHeader = u"%s: %s(%s, %d): ";
const String sFindHeader = u"%s(%s, %d): ";
const String sLine = u"%s%s";

// The lines in the ANSI code page, each ended by CR LF, when every
// character has a mapping there; otherwise in UTF-8 behind a byte-order
// mark, so no character is lost. The lines are converted one by one, so a
// line that does not map ends the ANSI attempt at once.
std::string EncodeLines(const TStrings& Lines) {
  const UINT codePage = win::GetACP();
  // WideCharToMultiByte fails for UTF-7 and UTF-8 if it is given a used-default flag, so these
  // pages pass null and usedDefault stays false. When the ANSI page is itself UTF-8, the result
  // carries no byte-order mark.
  const bool unicodePage = codePage == win::CP_UTF8 || codePage == win::CP_UTF7;
  std::string bytes;
  for (Integer i = 0; i < Lines.Count(); ++i) {
    const String& line = Lines.Strings(i);
    const size_t at = bytes.size();
    win::BOOL usedDefault = win::FALSE;
    int size = 0;
    // An empty line skips the conversion, which reports failure for a zero length, and adds only
    // its CR LF.
    if (!line.empty()) {
      // Double-byte code pages take two bytes a character at most, UTF-7
      // five.
      const size_t room = (unicodePage ? 5 : 2) * line.size();
      bytes.resize(at + room);
      size = win::WideCharToMultiByte(codePage, 0, line.data(), static_cast<int>(line.size()), bytes.data() + at,
                                      static_cast<int>(room), nullptr, unicodePage ? nullptr : &usedDefault);
    }
    // One line that does not map discards everything converted so far and starts again from the
    // first line, so a file never mixes two encodings.
    if ((!line.empty() && size <= 0) || usedDefault) {
      std::string utf8 = "\xEF\xBB\xBF";
      for (Integer j = 0; j < Lines.Count(); ++j) utf8 += StringToUtf8(Lines.Strings(j)) + "\r\n";
      return utf8;
    }
    // Cuts the reserve back to the bytes written: a line of 10 plain letters reserves 20 bytes on
    // an ANSI page and keeps 10.
    bytes.resize(at + static_cast<size_t>(size));
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace

TfrmUVOSearchResults::TfrmUVOSearchResults(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"frmUVOSearchResults");
  SetCaption(sSearchResultsCaption);
  // Together these two settings let the user dock and undock the window simply by dragging it.
  SetDragKind(dkDock);
  SetDragMode(dmAutomatic);
  // The form owns the controls and menu items created here and frees them with itself, so the
  // destructor does not delete them.
  ilboxResults = new TUVOListBox(this);
  ilboxResults->SetName(u"ilboxResults");
  ilboxResults->SetParent(this);
  ilboxResults->SetAlign(alClient);
  ilboxResults->OnDblClick = TNotifyEvent(this, &TfrmUVOSearchResults::ilboxResultsDblClick);
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetName(u"SaveDialog");
  SaveDialog->SetDefaultExt(u"txt");
  SaveDialog->SetFilter(sSaveResultsFilter);
  SaveDialog->SetInitialDir(RootDir());
  MessagePopupMenu = new TPopupMenu(this);
  MessagePopupMenu->SetName(u"MessagePopupMenu");
  MessagePopupMenu->Items()->SetHelpContext(kSearchResultsHelpContext);
  MessagePopupMenu->OnPopup = TNotifyEvent(this, &TfrmUVOSearchResults::MessagePopupMenuPopup);
  ClearMessagesItem = new TMenuItem(this);
  ClearMessagesItem->SetName(u"ClearMessagesItem");
  ClearMessagesItem->SetCaption(sClearMessages);
  ClearMessagesItem->SetHelpContext(kSearchResultsHelpContext);
  ClearMessagesItem->OnClick = TNotifyEvent(this, &TfrmUVOSearchResults::ClearMessagesItemClick);
  MessagePopupMenu->Items()->Add(ClearMessagesItem);
  SaveMessagesItem = new TMenuItem(this);
  SaveMessagesItem->SetName(u"SaveMessagesItem");
  SaveMessagesItem->SetCaption(sSaveMessages);
  SaveMessagesItem->SetHelpContext(kSearchResultsHelpContext);
  SaveMessagesItem->OnClick = TNotifyEvent(this, &TfrmUVOSearchResults::SaveMessagesItemClick);
  MessagePopupMenu->Items()->Add(SaveMessagesItem);
  ilboxResults->SetPopupMenu(MessagePopupMenu);
  OnEndDock = TEndDragEvent(this, &TfrmUVOSearchResults::FormEndDock);
  OnClose = TCloseEvent(this, &TfrmUVOSearchResults::FormClose);
  if (UVOGridFonts) UVOGridFonts->AddFontChangeEvent(TNotifyEvent(this, &TfrmUVOSearchResults::DoFontChanged));
}

TfrmUVOSearchResults::~TfrmUVOSearchResults() {
  if (frmUVOSearchResults == this) frmUVOSearchResults = nullptr;
  // The same object and method as in the constructor must be passed to take the entry out; an
  // entry left behind would call into a freed window at the next font change.
  if (UVOGridFonts) UVOGridFonts->RemoveFontChangeEvent(TNotifyEvent(this, &TfrmUVOSearchResults::DoFontChanged));
  SetGrid(nullptr);
}

void TfrmUVOSearchResults::SetGrid(TUVOGrid* Value) {
  SetLinkedComponent(FGrid, Value);
}

void TfrmUVOSearchResults::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  // The grid belongs to an editor and can be freed before this window. Dropping the pointer here
  // is what makes the tests of FGrid elsewhere meaningful.
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}

// The hit is copied into an attribute that stays with its line, because it is drawn and opened
// long after the search has passed Rec in. Header and text are also kept apart, so the match
// position counts from the start of the text and not of the line. For the pattern "file" in "open
// file", the start is 6 and the length 4, whatever the header's length.
void TfrmUVOSearchResults::AddSearchResult(const TSearchLineRec& Rec) {
  auto attr = std::make_unique<TSearchResultAttr>();
  attr->AOrigLCID = Rec.AOrigLCID;
  attr->AXlatLCID = Rec.AXlatLCID;
  attr->AFileName = Rec.AFileName;
  attr->AFileType = Rec.AFileType;
  attr->AColAsEnum = Rec.AColAsEnum;
  attr->AColInfo = Rec.AColInfo;
  attr->AMgrLine = Rec.AMgrLine;
  attr->ADisplayLine = Rec.ADisplayLine;
  const String fileName = ExtractFileName(Rec.AFileName);
  attr->AHeader = Rec.AIsFindInFiles ? Format(sFindInFilesHeader, {LCIDToLangName(Rec.AXlatLCID), fileName,
                                                                   Rec.AColInfo.Caption, Rec.ADisplayLine})
                                     : Format(sFindHeader, {fileName, Rec.AColInfo.Caption, Rec.ADisplayLine});
  attr->AText = Rec.ATemplate;
  attr->ASelStart = Rec.AFoundPos;
  // The match is taken to be as long as the pattern.
  attr->ASelLen = static_cast<Integer>(Rec.APattern.size());
  // The line must be built before the attribute is moved into the list, as attr is empty
  // afterwards.
  const String line = Format(sLine, {attr->AHeader, attr->AText});
  ilboxResults->LBAddObject(line, std::move(attr));
}

void TfrmUVOSearchResults::AddItem(const String& S) {
  ilboxResults->LBAdd(S);
}

void TfrmUVOSearchResults::RequestToClear(bool Force) {
  if (Force) {
    Clear();
    FPersistentResults = false;
  } else if (!FPersistentResults) {
    Clear();
  }
}

void TfrmUVOSearchResults::Clear() {
  ilboxResults->ClearAll(true);
}

void TfrmUVOSearchResults::BeginUpdate() {
  ilboxResults->Items().BeginUpdate();
}

void TfrmUVOSearchResults::EndUpdate() {
  ilboxResults->Items().EndUpdate();
}

bool TfrmUVOSearchResults::GetHasResults() const {
  return ilboxResults->Items().Count() > 0;
}

void TfrmUVOSearchResults::DoFontChanged(TObject*) {
  ilboxResults->LBInvalidate();
}

bool TfrmUVOSearchResults::OpenInTree(const TSearchResultAttr& Attr) {
  TTreeView* tree = GlobalParentTreeView;
  TTreeNode* node = nullptr;
  // GetNext also goes down into child nodes, so the whole tree is searched until the first node
  // whose path names the hit's file. Nodes without data are passed over.
  for (TTreeNode* each = tree->Items().GetFirstNode(); each && !node; each = each->GetNext()) {
    const auto* info = static_cast<const TNodeInfo*>(each->Data());
    if (info && SameFileName(info->Path, Attr.AFileName)) node = each;
  }
  if (!node) return true;
  // GlobalPoint is set before the selection changes and once more after the handler, so it holds
  // the hit's column and line both while the handlers run and afterwards, even if they alter it.
  GlobalPoint = {Attr.AColAsEnum, Attr.AMgrLine};
  node->SetSelected(true);
  // The handler is called directly, with a null sender, so the change is handled even if selecting
  // the node raises no event.
  if (tree->OnChange) tree->OnChange(nullptr, node);
  GlobalPoint = {Attr.AColAsEnum, Attr.AMgrLine};
  return true;
}

void TfrmUVOSearchResults::ilboxResultsDblClick(TObject*) {
  // ProcessMessages at the end can deliver another double click while this one is still running;
  // the flag drops it. The scope guard resets the flag on exceptions too, otherwise no further hit
  // could be opened.
  if (FInDblClick) return;
  FInDblClick = true;
  const rtl::TScopeExit done([this] { FInDblClick = false; });
  // A line added through AddItem has no attribute, so nothing is opened for it and only the focus
  // moves.
  if (const TSearchResultAttr* attr = ilboxResults->GetObjects(ilboxResults->ItemIndex())) {
    // The tree is used only when it exists and another file is selected in it. A hit in the file
    // already selected goes straight to LoadFile, which receives the column and line itself.
    const bool otherFileInTree = GlobalParentTreeView && !SameFileName(attr->AFileName, GetSelectedPath());
    if (otherFileInTree) {
      OpenInTree(*attr);
    } else {
      // Without a grid (none shown yet, or its editor is gone) the file
      // type's editor opens the file itself.
      if (FGrid) FGrid->BeginUpdate();
      attr->AFileType->LoadFile(attr->AFileName, attr->AColAsEnum, attr->AMgrLine);
      // FGrid is tested anew because it can change while the file is loading.
      if (FGrid) FGrid->ForceEndUpdate(true);
    }
  }
  if (FGrid) {
    TCustomForm* form = GetParentForm(FGrid);
    // Focusing a control that is hidden or disabled raises an exception, hence the tests on the
    // form and the grid.
    if (form && form->Visible() && FGrid->CanFocus()) FGrid->SetFocus();
  }
  Application->ProcessMessages();
}

void TfrmUVOSearchResults::MessagePopupMenuPopup(TObject*) {
  ClearMessagesItem->SetEnabled(GetHasResults());
  // Saving follows the same condition as clearing: both need at least one line, with or without an
  // attribute.
  SaveMessagesItem->SetEnabled(ClearMessagesItem->Enabled());
}

void TfrmUVOSearchResults::ClearMessagesItemClick(TObject*) {
  // Unlike a forced RequestToClear, this leaves the persistence flag as it is.
  Clear();
}

void TfrmUVOSearchResults::SaveMessagesItemClick(TObject*) {
  SaveDialog->SetTitle(sSaveResultsTitle);
  SaveDialog->SetFilter(sSaveResultsFilter);
  if (!SaveDialog->Execute()) return;
  String fileName = SaveDialog->FileName();
  // The extension is added only when the name has none: "hits" becomes "hits.txt", while
  // "hits.log" stays.
  if (ExtractFileExt(fileName).empty()) fileName = ChangeFileExt(fileName, u".txt");
  SaveResults(fileName);
}

void TfrmUVOSearchResults::SaveResults(const String& FileName) const {
  // All lines are encoded before the write starts, so an exception during encoding leaves an
  // existing file as it was.
  WriteFileAtomically(FileName, EncodeLines(ilboxResults->Items()));
}

void TfrmUVOSearchResults::FormEndDock(TObject*, TObject*, Integer, Integer) {
  // After a drag the window counts as docked exactly when it has a host site; a floating window
  // has none.
  FDocked = HostDockSite() != nullptr;
}

void TfrmUVOSearchResults::DoHide() {
  // Remembers the docking state at the moment of hiding, so that whoever shows the window again
  // can tell whether to dock it.
  FNeedsToBeDocked = FDocked;
  TForm::DoHide();
}

void TfrmUVOSearchResults::FormClose(TObject*, TCloseAction&) {
  // Closing a window that is already hidden must not set WasVisible or hide the search form's dock
  // panel.
  if (!Visible()) return;
  WasVisible = true;
  if (frmUVOSearchForm) frmUVOSearchForm->HideDockPanel();
}

}  // namespace uvobase
