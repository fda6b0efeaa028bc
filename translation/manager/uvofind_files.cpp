// The find-in-files page: the file-type list with a field list per type and
// their stored settings, and the search over the project tree.
#include <algorithm>

#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/win/registry.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvofind.h"
#include "translation/manager/uvosearchresults.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

using namespace pantil;

namespace {

// A field's sync value as the object of its item.
TObject* SyncObject(TSyncIndex Sync) {
  // The pointer carries a small number instead of an address, so it may be compared, as
  // IndexOfObject does, but never dereferenced or freed.
  return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Sync));
}

// The per-user key of a file type's search settings.
String SearchKey(IUVOFileType& FileType) {
  const String subKey = FileType.GetSubKey();
  // The subkey may come with or without its leading backslash: "\Abc" and "Abc" both end up as the
  // base key followed by "\Abc\Search".
  const bool delimited = !subKey.empty() && subKey.front() == u'\\';
  return UVOBaseRegKey() + (delimited ? u"" : u"\\") + subKey + u"\\Search";
}

// Index is the position in a type's field list, not the column id. Reading and saving must both
// use this name, or stored checks land on other fields.
String ColValueName(Integer Index) {
  return u"Col" + IntToStr(Index);
}

const String sSelectedValue = u"Selected";

void SetAllChecked(TCheckListBox& List, bool Value) {
  for (Integer i = 0; i < List.Items().Count(); ++i) List.SetChecked(i, Value);
}

}  // namespace

// The list keeps its objects as plain TObject pointers. The cast holds because
// LoadFileTypesListBox puts nothing but TTwoObjs there. Index must be that of an existing item.
TTwoObjs* TfrmUVOSearchForm::TwoObjs(Integer Index) const {
  return static_cast<TTwoObjs*>(chklboxFileType->Items().Objects(Index));
}

TCheckListBox* TfrmUVOSearchForm::FieldList(Integer FileTypeIndex) const {
  const TTwoObjs* objs = TwoObjs(FileTypeIndex);
  return objs ? objs->F2 : nullptr;
}

void TfrmUVOSearchForm::InitSearchInFilesListBoxes() {
  LoadFileTypesListBox();
  if (chklboxFileType->Items().Count() == 0) return;
  chklboxFileType->SetItemIndex(0);
  // Setting the index in code does not count as a click, so the handler is called directly to show
  // the first type's fields.
  chklboxFileTypeClick(chklboxFileType);
}

void TfrmUVOSearchForm::FreeListBoxes() {
  // Saving reads the checks out of the field lists, so it has to come before the loop that frees
  // them. Any result other than mrOk drops the user's changes.
  if (ModalResult() == mrOk) SaveFileTypeSettings();
  while (chklboxFileType->Items().Count() > 0) FreeFileTypeItem(0);
  // The search info still holds file types and a pointer to one of the lists just freed; clearing
  // it leaves nothing dangling for the next search.
  FSearchInfo.CurrFileType = nullptr;
  FSearchInfo.FileTypes.clear();
  FSearchInfo.ListBox = nullptr;
}

void TfrmUVOSearchForm::FreeFileTypeItem(Integer Index) {
  const TTwoObjs* objs = TwoObjs(Index);
  // The popup menu may have remembered this list; forgetting it here keeps SelectAllItemClick from
  // touching a freed control.
  if (objs && FActiveCheckListBox == objs->F2) FActiveCheckListBox = nullptr;
  if (objs) delete objs->F2;
  delete objs;
  // The item does not own its object, so the field list and the pair are deleted by hand before
  // the item goes. Later items move up by one, which is why FreeListBoxes can keep freeing index
  // 0.
  chklboxFileType->Items().Delete(Index);
}

// Builds a hidden list with one item per column that is displayed and has a caption;
// chklboxFileTypeClick makes the right one visible later. Every field starts checked, which is the
// default when no setting is stored.
TCheckListBox* TfrmUVOSearchForm::CreateFieldList(IUVOFileType& FileType) {
  auto* list = new TCheckListBox(this);
  list->SetParent(pnlFields);
  list->SetAlign(alClient);
  list->SetVisible(false);
  list->OnClickCheck = TNotifyEvent(this, &TfrmUVOSearchForm::FieldListClickCheck);
  list->SetPopupMenu(popmnuSelectAll);
  for (Integer col = 0; col < FileType.GetColumnCount(); ++col) {
    const TColInfo info = FileType.GetColumnInfo(static_cast<TUVOAllColId>(col));
    // Skipped columns make item positions differ from column ids. With columns 0, 1 and 2 and
    // column 1 not displayed, column 2 becomes item 1 and its check is stored as "Col1".
    if (!info.DisplayIt || info.Caption.empty()) continue;
    const Integer item = list->Items().AddObject(info.Caption, SyncObject(info.Sync));
    list->SetChecked(item, true);
  }
  return list;
}

// Overrides the default checks with the stored ones. The item must already be in the list with its
// object, since the field list is reached through it. A missing key or value leaves the default,
// checked, in place.
void TfrmUVOSearchForm::ReadFileTypeSettings(IUVOFileType& FileType, Integer Item) {
  win::TRegistry registry;
  if (!registry.OpenKey(SearchKey(FileType), false)) return;
  TCheckListBox& fields = *TwoObjs(Item)->F2;
  for (Integer f = 0; f < fields.Items().Count(); ++f)
    if (registry.ValueExists(ColValueName(f))) fields.SetChecked(f, registry.ReadBool(ColValueName(f)));
  if (registry.ValueExists(sSelectedValue)) chklboxFileType->SetChecked(Item, registry.ReadBool(sSelectedValue));
}

void TfrmUVOSearchForm::LoadFileTypesListBox() {
  // The items already listed; those still registered are kept as they are.
  std::vector<String> stale;
  // Starts as all listed descriptions; each one found among the registered types is struck off
  // below, so what remains belongs to types that are gone. With A and B listed and B and C
  // registered, B is kept, C is added and A is freed.
  for (Integer i = 0; i < chklboxFileType->Items().Count(); ++i) stale.push_back(chklboxFileType->Items().Strings(i));
  for (Integer t = 0; UVOFileTypes && t < UVOFileTypes->Count(); ++t) {
    const ComPtr<IUVOFileType> fileType = UVOFileTypes->GetUVOFileType(t);
    const String desc = fileType->GetDesc();
    if (const auto kept = std::find(stale.begin(), stale.end(), desc); kept != stale.end()) {
      stale.erase(kept);
      continue;
    }
    auto objs = std::make_unique<TTwoObjs>();
    objs->F1 = fileType;
    objs->F2 = CreateFieldList(*fileType);
    // From here the list item holds the raw pointer and FreeFileTypeItem is what deletes it. The
    // returned index is used for the checks that follow.
    const Integer item = chklboxFileType->Items().AddObject(desc, objs.release());
    chklboxFileType->SetChecked(item, true);
    ReadFileTypeSettings(*fileType, item);
  }
  // Each removal shifts the items behind it, so the index is looked up afresh by description.
  for (const String& desc : stale) FreeFileTypeItem(chklboxFileType->Items().IndexOf(desc));
}

void TfrmUVOSearchForm::SaveFileTypeSettings() {
  for (Integer i = 0; i < chklboxFileType->Items().Count(); ++i) {
    const TTwoObjs& objs = *TwoObjs(i);
    win::TRegistry registry;
    // Here the key is created when missing, unlike when reading. A type whose key cannot be opened
    // is passed over and the others are still saved.
    if (!registry.OpenKey(SearchKey(*objs.F1), true)) continue;
    registry.WriteBool(sSelectedValue, chklboxFileType->Checked(i));
    for (Integer f = 0; f < objs.F2->Items().Count(); ++f) registry.WriteBool(ColValueName(f), objs.F2->Checked(f));
  }
}

// Shows the field list of the selected type and hides the rest; with no selection all are hidden.
// The grey or normal look follows the selected type's check and is set on every list, which works
// because this runs again on each new selection.
void TfrmUVOSearchForm::chklboxFileTypeClick(TObject*) {
  const Integer selected = chklboxFileType->ItemIndex();
  const bool checked = selected >= 0 && chklboxFileType->Checked(selected);
  for (Integer i = 0; i < chklboxFileType->Items().Count(); ++i) {
    TCheckListBox& fields = *TwoObjs(i)->F2;
    fields.SetVisible(i == selected);
    fields.Font()->SetColor(checked ? clWindowText : clGrayText);
    fields.SetEnabled(checked);
    if (!checked) fields.SetItemIndex(-1);
  }
}

void TfrmUVOSearchForm::chklboxFileTypeClickCheck(TObject*) {
  const Integer index = chklboxFileType->ItemIndex();
  if (index < 0) return;
  TwoObjs(index)->F2->SetEnabled(chklboxFileType->Checked(index));
}

void TfrmUVOSearchForm::FieldListClickCheck(TObject* Sender) {
  auto* list = dynamic_cast<TCheckListBox*>(Sender);
  // A sender that is not a check list gives -1 and ends the handler, just as a click without a
  // current item does.
  const Integer field = list ? list->ItemIndex() : -1;
  if (!chkboxSync->Checked() || field < 0) return;
  TObject* sync = list->Items().Objects(field);
  const bool value = list->Checked(field);
  for (Integer i = 0; i < chklboxFileType->Items().Count(); ++i) {
    TCheckListBox& other = *TwoObjs(i)->F2;
    if (&other == list) continue;
    // Fields of different types correspond when they carry the same sync value, whatever their
    // captions or positions. Only the first match in each list is changed, and a list without one
    // stays as it is.
    const Integer match = other.Items().IndexOfObject(sync);
    if (match >= 0) other.SetChecked(match, value);
  }
}

// Brings all lists into line when syncing is switched on. For each sync value, one checked field
// in any type is enough to check the matching field in every type; it ends unchecked only if no
// type had it checked. Switching sync off changes nothing.
void TfrmUVOSearchForm::chkboxSyncClick(TObject*) {
  if (!chkboxSync->Checked()) return;
  for (std::intptr_t sync = 0; sync <= SyncComment; ++sync) {
    TObject* object = SyncObject(static_cast<TSyncIndex>(sync));
    bool any = false;
    for (Integer i = 0; i < chklboxFileType->Items().Count() && !any; ++i) {
      const TCheckListBox& fields = *TwoObjs(i)->F2;
      for (Integer f = 0; f < fields.Items().Count() && !any; ++f)
        any = fields.Items().Objects(f) == object && fields.Checked(f);
    }
    for (Integer i = 0; i < chklboxFileType->Items().Count(); ++i) {
      TCheckListBox& fields = *TwoObjs(i)->F2;
      const Integer first = fields.Items().IndexOfObject(object);
      if (first >= 0) fields.SetChecked(first, any);
    }
  }
}

void TfrmUVOSearchForm::popmnuSelectAllPopup(TObject*) {
  // Null when the menu was opened over something other than a check list; SelectAllItemClick then
  // does nothing.
  FActiveCheckListBox = dynamic_cast<TCheckListBox*>(popmnuSelectAll->PopupComponent());
  bool all = FActiveCheckListBox != nullptr;
  for (Integer i = 0; all && i < FActiveCheckListBox->Items().Count(); ++i) all = FActiveCheckListBox->Checked(i);
  SelectAllItem->SetCaption(all ? SUncheckAll : SCheckAll);
  // The tag hands the decision to SelectAllItemClick: 1 checks everything, 0 unchecks everything.
  // The menu offers unchecking only when no item is left unchecked, so 2 of 3 checked still gives
  // 1.
  popmnuSelectAll->SetTag(all ? 0 : 1);
}

void TfrmUVOSearchForm::SelectAllItemClick(TObject*) {
  TCheckListBox* list = FActiveCheckListBox;
  if (!list) return;
  const bool value = popmnuSelectAll->Tag() == 1;
  SetAllChecked(*list, value);
  // The list may have been the file-type list itself, whose checks decide whether the visible
  // fields are enabled, so that state is worked out again.
  chklboxFileTypeClick(chklboxFileType);
  if (chkboxSync->Checked()) {
    for (Integer i = 0; i < chklboxFileType->Items().Count(); ++i)
      if (TwoObjs(i)->F2 != list) SetAllChecked(*TwoObjs(i)->F2, value);
  }
  FActiveCheckListBox = nullptr;
}

// --- The search ---

TModalResult TfrmUVOSearchForm::ProcessSearchInFiles() {
  cmboxFileSearchText->UpdateHistory();
  // The pattern is copied to the Find page too, so that both boxes show it and both histories
  // record it.
  cmboxSearchText->SetText(cmboxFileSearchText->Text());
  cmboxSearchText->UpdateHistory();
  ShowResults();
  FSearchInfo.FileTypes.clear();
  for (Integer i = 0; i < chklboxFileType->Items().Count(); ++i)
    if (chklboxFileType->Checked(i)) FSearchInfo.FileTypes.push_back(TwoObjs(i)->F1);
  // Runs on every way out of this method, including an exception in the search, and once
  // SearchScope is done. With no hits it tells the user and takes away the results window and
  // panel that ShowResults put up beforehand.
  const rtl::TScopeExit reportNothingFound([this] {
    if (frmUVOSearchResults && frmUVOSearchResults->HasResults()) return;
    Application->MessageBox(Format(SStringNotFound, {cmboxFileSearchText->Text()}), sInformation,
                            MB_ICONINFORMATION | MB_OK);
    if (frmUVOSearchResults) frmUVOSearchResults->Hide();
    HideDockPanel();
  });
  SearchScope();
  return mrOk;
}

void TfrmUVOSearchForm::SearchScope() {
  TTreeView* tree = GlobalParentTreeView;
  // Without a project tree nothing is searched, and the caller's check for results reports that.
  if (!tree) return;
  TTreeNode* selected = tree->Selected();
  // Without a selected node the project and node scopes have nothing to
  // start from: every project is searched.
  if (rbSearchAllProjects->Checked() || !selected) {
    for (TTreeNode* project = tree->Items().GetFirstNode(); project; project = project->GetNextSibling())
      SearchUnder(project);
  } else if (rbSearchNode->Checked()) {
    SearchUnder(selected);
  } else {
    TTreeNode* project = selected;
    while (project->Parent()) project = project->Parent();
    SearchUnder(project);
  }
}

void TfrmUVOSearchForm::SearchUnder(TTreeNode* Node) {
  const TTreeNode* end = nullptr;
  // Finds the first node behind Node's subtree: the next sibling of Node or, failing that, of its
  // nearest ancestor that has one. If Node is the last child of project 1, that is project 2. It
  // stays null on the last branch, and the walk then runs to the end of the tree.
  for (const TTreeNode* up = Node; up && !end; up = up->Parent()) end = up->GetNextSibling();
  for (TTreeNode* each = Node->GetNext(); each && each != end; each = each->GetNext()) {
    const auto* info = static_cast<const TNodeInfo*>(each->Data());
    // GetNext walks the tree depth first through all levels. Files sit at level 3, counted from 0
    // at the project; other nodes and nodes without data are passed over.
    if (each->Level() != 3 || !info) continue;
    FSearchInfo.CurrFileType = info->TypeId;
    const bool wanted = std::any_of(FSearchInfo.FileTypes.begin(), FSearchInfo.FileTypes.end(),
                                    [&](const ComPtr<IUVOFileType>& t) { return t.get() == info->TypeId.get(); });
    if (!wanted) continue;
    // SearchFound reads the file name and type from FSearchInfo, so both must be set before the
    // search of this file starts.
    FSearchInfo.FileName = info->Path;
    SearchFile();
  }
}

void TfrmUVOSearchForm::SearchFile() {
  Delay(0);
  FSearchInfo.ListBox = nullptr;
  for (Integer i = 0; i < chklboxFileType->Items().Count(); ++i)
    if (TwoObjs(i)->F1.get() == FSearchInfo.CurrFileType.get()) FSearchInfo.ListBox = TwoObjs(i)->F2;
  FSearchInfo.PatternLCID = FSearchInFilesLCID;
  // This reference of its own keeps the file type alive through the call, even if FSearchInfo
  // changes during it.
  const ComPtr<IUVOFileType> fileType = FSearchInfo.CurrFileType;
  fileType->Search(FSearchInfo, cmboxFileSearchText->Text(), chkboxFileCaseSensitive->Checked(),
                   chkboxFileWholeWordsOnly->Checked(), chkboxFileIgnorePickLetters->Checked(),
                   TSearchFoundEvent(this, &TfrmUVOSearchForm::SearchFound));
}

// Called back for each hit while SearchFile is running. The position and locales come as
// arguments, while file and type come from FSearchInfo, so a record is right only during that
// call.
void TfrmUVOSearchForm::SearchFound(TObject*, const String& Pattern, const String& Template, const String&,
                                    Integer ACol, Integer AMgrIndex, Integer ADisplayIndex, Integer APos,
                                    Cardinal AOrigLCID, Cardinal AXlatLCID, bool& CanContinue) {
  TSearchLineRec rec;
  rec.AOrigLCID = AOrigLCID;
  rec.AXlatLCID = AXlatLCID;
  rec.AFileName = FSearchInfo.FileName;
  rec.AFileType = FSearchInfo.CurrFileType;
  rec.AColAsEnum = ACol;
  rec.AColInfo = FSearchInfo.CurrFileType->GetColumnInfo(static_cast<TUVOAllColId>(ACol));
  rec.AMgrLine = AMgrIndex;
  rec.ADisplayLine = ADisplayIndex;
  rec.AFoundPos = APos;
  rec.APattern = Pattern;
  rec.ATemplate = Template;
  rec.AIsFindInFiles = true;
  if (frmUVOSearchResults) frmUVOSearchResults->AddSearchResult(rec);
  // Asks the search to go on, so that a file can deliver more than one hit.
  CanContinue = true;
}

}  // namespace uvobase
