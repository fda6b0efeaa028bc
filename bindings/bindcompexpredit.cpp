// The expression editor's window: its controls, reading the binding's
// expressions, the shown expression's two text boxes (saving, evaluating),
// the selection it gives the host, the host's notifications, its remembered
// sizes, and opening it.
#include "bindings/bindcompexpredit.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "bindings/bindcompexpreditconst.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/skarrow/bindhooks.h"
#include "platform/win/registry.h"

namespace wirebench {

using namespace pantil;

namespace {

// Builds the editor window and moves expressions between the binding's designer, the list rows and
// the two text boxes. UpdateView reads the records afresh and refills the lists;
// DisplayExpressionText copies the selected row's record into FEditingExpression, and
// SaveMemoEdits writes typed text back through the save callbacks of that copy. A handler that
// changes the shown expression must therefore save first and display afterwards. FStateLock and
// FUpdateCount, while above zero, hold back reactions to selection changes the window makes
// itself. Host notifications refresh the window or close it, and closing saves pending text and
// the sizes.
constexpr Integer kExprEditorHelpContext = 16202;
constexpr Integer kSingleLineHeight = 21;
// Handles a change of the selected row once the list has settled.
constexpr UINT AM_DEFERUPDATE = WM_USER + 100;

// The editor windows open now; each joins when made and leaves when freed.
std::vector<TBindCompExprDesigner*>& ExprDesignersList() {
  // Built on the first call, so the list exists whenever the first window is made.
  static std::vector<TBindCompExprDesigner*> list;
  return list;
}

// Whether the record Shown, whose item had ShownItemID, and the record B are
// of the same expression. Names are positions in a collection and shift when
// an item before them goes; the item does not. Shown's item may be freed:
// only B's is read.
bool SameExpression(const TBindCompDesignExpression& Shown, Integer ShownItemID, const TBindCompDesignExpression& B) {
  // When the addresses match, neither is null, because at least one was not, so B's item can be
  // read. The ID settles the case of a new item at a freed one's address. An item with ID 7 that
  // moves from position 2 to 1 still matches, though its name has changed.
  if (Shown.CollectionItem || B.CollectionItem)
    return Shown.CollectionItem == B.CollectionItem && B.CollectionItem->ID() == ShownItemID;
  return Shown.CollectionName == B.CollectionName && Shown.Name == B.Name;
}

// Owner and Parent differ on purpose: the window owns each panel, while Parent is the control it
// is laid out in.
TPanel* MakePanel(TComponent* Owner, TWinControl* Parent, const char16_t* Name, TAlign Align) {
  auto* panel = new TPanel(Owner);
  panel->SetName(Name);
  panel->SetParent(Parent);
  panel->SetCaption(u"");
  panel->SetBevelOuter(bvNone);
  panel->SetAlign(Align);
  return panel;
}

}  // namespace

const std::vector<TBindCompExprDesigner*>& OpenExprDesigners() {
  return ExprDesignersList();
}

// Each deletion takes the window off the list in its destructor, which is what ends the loop.
// Iterating over the list instead would break, as it shrinks during the walk.
void FinalizeBindCompExprEdit() {
  while (!ExprDesignersList().empty()) delete ExprDesignersList().back();
}

// The controls come first, since the heights below are read from MemoControl and the final display
// call writes to the labels and text boxes.
TBindCompExprDesigner::TBindCompExprDesigner(TComponent* AOwner) : TToolbarDesignWindow(AOwner) {
  SetClientWidth(742);
  SetClientHeight(462);
  SetHelpContext(kExprEditorHelpContext);
  SetKeyPreview(true);
  CreateControls();
  CreateActions();
  CreateCommands();
  CreateActionControls();
  OnClose = TCloseEvent(this, &TBindCompExprDesigner::FormClose);
  ExprDesignersList().push_back(this);
  // With the height of 21 given in CreateControls, the multi-line height becomes 63.
  FSingleLineHeight = MemoControl->Height();
  FMultiLineHeight = 3 * FSingleLineHeight;
  DisplayExpressionText();
}

// Runs for every way a window goes, be it closing, a failed opening or the package's unload, so
// the list holds no freed window.
TBindCompExprDesigner::~TBindCompExprDesigner() {
  std::erase(ExprDesignersList(), this);
}

void TBindCompExprDesigner::CreateControls() {
  PanelTop = MakePanel(this, this, u"PanelTop", alClient);
  PanelCollections = MakePanel(this, PanelTop, u"PanelCollections", alLeft);
  PanelCollections->SetWidth(140);
  PanelCollectionsLabel = MakePanel(this, PanelCollections, u"PanelCollectionsLabel", alTop);
  PanelCollectionsLabel->SetHeight(17);
  auto* collectionsLabel = new TLabel(this);
  collectionsLabel->SetParent(PanelCollectionsLabel);
  collectionsLabel->SetCaption(sCollectionsLabel);
  ListBoxCollections = new TListBox(this);
  ListBoxCollections->SetName(u"ListBoxCollections");
  ListBoxCollections->SetParent(PanelCollections);
  ListBoxCollections->SetAlign(alClient);
  ListBoxCollections->OnClick = TNotifyEvent(this, &TBindCompExprDesigner::CollectionsClick);
  TreeViewCollections = new TTreeView(this);
  TreeViewCollections->SetName(u"TreeViewCollections");
  TreeViewCollections->SetParent(PanelCollections);
  TreeViewCollections->SetAlign(alClient);
  TreeViewCollections->SetReadOnly(true);
  TreeViewCollections->SetHideSelection(false);
  // A node selected by code under a lock must not count as a user's click, which would save the
  // text boxes and relist the expressions.
  TreeViewCollections->OnChange = [this](TObject* Sender, TTreeNode*) {
    if (FStateLock == 0 && FUpdateCount == 0) CollectionsClick(Sender);
  };
  Splitter5 = new TSplitter(this);
  Splitter5->SetName(u"Splitter5");
  Splitter5->SetParent(PanelTop);
  Splitter5->SetAlign(alLeft);
  Splitter5->SetWidth(4);

  PanelExpressionsAndEditors = MakePanel(this, PanelTop, u"PanelExpressionsAndEditors", alClient);
  MemosPanel = MakePanel(this, PanelExpressionsAndEditors, u"MemosPanel", alBottom);
  MemosPanel->SetHeight(124);
  PanelExpressions = MakePanel(this, PanelExpressionsAndEditors, u"PanelExpressions", alClient);
  PanelExpressionsLabel = MakePanel(this, PanelExpressions, u"PanelExpressionsLabel", alTop);
  PanelExpressionsLabel->SetHeight(17);
  auto* expressionsLabel = new TLabel(this);
  expressionsLabel->SetParent(PanelExpressionsLabel);
  expressionsLabel->SetCaption(sExpressionsLabel);
  ListView1 = new TListView(this);
  ListView1->SetName(u"ListView1");
  ListView1->SetParent(PanelExpressions);
  ListView1->SetAlign(alClient);
  ListView1->SetViewStyle(vsReport);
  ListView1->SetReadOnly(true);
  ListView1->SetRowSelect(true);
  ListView1->SetHideSelection(false);
  ListView1->SetColumnClick(false);
  // These widths are the defaults: ReadSettings replaces them by column position, so reordering
  // the columns would give remembered widths to the wrong ones.
  for (auto [caption, width] :
       {std::pair{u"名称", 60}, {u"输出范围", 100}, {u"输出表达式", 100}, {u"值范围", 100}, {u"值表达式", 150}}) {
    TListColumn* column = ListView1->Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(width);
  }
  ListView1->OnClick = TNotifyEvent(this, &TBindCompExprDesigner::ListView1Click);
  // The list reports selection changes while it changes: the handling waits
  // for the list to settle.
  ListView1->OnSelectItem = [this](TObject*, TListItem*, bool) {
    // The flag merges a burst of reports into one message: moving from one row to another may
    // report both rows, yet is handled once. If posting fails the flag stays false, and the next
    // report tries again.
    if (FStateLock != 0 || FUpdateCount != 0 || FDeferUpdatePosted) return;
    FDeferUpdatePosted = Application->PostMessage(Handle(), AM_DEFERUPDATE, 0, 0);
  };

  LabelControlScope = new TLabel(this);
  LabelControlScope->SetName(u"LabelControlScope");
  LabelControlScope->SetParent(MemosPanel);
  LabelControlScope->SetBounds(0, 4, 400, 13);
  MemoControl = new TMemo(this);
  MemoControl->SetName(u"MemoControl");
  MemoControl->SetParent(MemosPanel);
  MemoControl->SetBounds(0, 20, 540, kSingleLineHeight);
  MemoControl->SetWordWrap(false);
  LabelSourceScope = new TLabel(this);
  LabelSourceScope->SetName(u"LabelSourceScope");
  LabelSourceScope->SetParent(MemosPanel);
  LabelSourceScope->SetBounds(0, 46, 400, 13);
  MemoSource = new TMemo(this);
  MemoSource->SetName(u"MemoSource");
  MemoSource->SetParent(MemosPanel);
  MemoSource->SetBounds(0, 62, 540, kSingleLineHeight);
  MemoSource->SetWordWrap(false);
  for (TMemo* memo : {MemoControl, MemoSource}) {
    memo->OnKeyDown = TKeyEvent(this, &TBindCompExprDesigner::MemoKeyDown);
    memo->OnChange = TNotifyEvent(this, &TBindCompExprDesigner::MemoChange);
  }
  ListView1->OnKeyPress = TKeyPressEvent(this, &TBindCompExprDesigner::ListView1KeyPress);
}

// --- reading the binding ---

void TBindCompExprDesigner::UpdateView(bool AUpdateColumns) {
  // Looked up again at each refresh; without a binding or a designer for its class, both lists end
  // up empty.
  FBindCompDesigner = FBindComp ? skarrow::GetBindCompDesigner(pantil::GetClassInfo(*FBindComp)) : nullptr;
  if (FBindCompDesigner) {
    FExpressions = FBindCompDesigner->GetExpressions(FBindComp, FExpressionTypes);
    FExpressionCollections = FBindCompDesigner->GetExpressionCollections(FBindComp);
  } else {
    FExpressions.clear();
    FExpressionCollections.clear();
  }
  // The first name given to an item or a collection is the one shown.
  FItemNames.clear();
  FCollectionNames.clear();
  for (const TBindCompDesignExpression& e : FExpressions)
    if (e.CollectionItem) FItemNames.emplace(e.CollectionItem, e.Name);
  for (const TBindCompDesignExpressionCollection& c : FExpressionCollections)
    FCollectionNames.emplace(c.Collection, c.Name);
  // One plain collection needs neither control, two or more get the list box, and a single one of
  // type Collections is enough to bring up the tree instead. The two are never shown together.
  FShowListBox = FExpressionCollections.size() > 1;
  FShowTreeView = false;
  if (std::any_of(FExpressionCollections.begin(), FExpressionCollections.end(), [](const auto& c) {
        return c.CollectionType == skarrow::TBindCompDesignerCollectionType::Collections;
      })) {
    FShowTreeView = true;
    FShowListBox = false;
  }
  ListBoxCollections->SetVisible(FShowListBox);
  TreeViewCollections->SetVisible(FShowTreeView);
  for (TAction* action : {AddCollectionCmd, DeleteCollectionCmd, MoveCollectionUpCmd, MoveCollectionDownCmd})
    action->SetVisible(FShowTreeView);
  ToolButtonMoveSep->SetVisible(FShowTreeView);
  if (FShowListBox) FillCollectionListBox();
  if (FShowTreeView) FillCollectionTree();
  ListExpressions();
  // Done on opening; the refresh in ItemsModified passes false, so sizes the user has changed
  // since then are not reset.
  if (AUpdateColumns) {
    ReadSettings();
    PanelCollections->SetVisible(FShowListBox || FShowTreeView);
    Splitter5->SetVisible(FShowListBox || FShowTreeView);
  }
}

// --- the shown expression ---

const TBindCompDesignExpression* TBindCompExprDesigner::SelectedRecord() const {
  // The result points into FExpressionDictionary and dies when its entry is removed, so callers
  // that go on to refresh copy the record first. It is null when no row is selected.
  TListItem* row = ListView1->Selected();
  auto found = row ? FExpressionDictionary.find(row) : FExpressionDictionary.end();
  return found != FExpressionDictionary.end() ? &found->second : nullptr;
}

// Without a designer the answer is false, here and in the two overloads below, so a caller that
// needs a designer must check for it separately.
bool TBindCompExprDesigner::ReadOnly(const TBindCompDesignExpression& Expression) const {
  return FBindCompDesigner && FBindCompDesigner->IsReadOnly(FBindComp, Expression);
}

bool TBindCompExprDesigner::ReadOnly(TCollection* Collection) const {
  return FBindCompDesigner && FBindCompDesigner->IsReadOnly(FBindComp, Collection);
}

bool TBindCompExprDesigner::ReadOnly(TCollectionItem* Item) const {
  return FBindCompDesigner && FBindCompDesigner->IsReadOnly(FBindComp, Item);
}

void TBindCompExprDesigner::SelectFirstExpression() {
  if (ListView1->Items().Count() > 0) {
    // The lock stops OnSelectItem from posting a deferred update for this change; the text is
    // displayed directly below instead. The guard releases the lock even if selecting throws.
    ++FStateLock;
    rtl::TScopeExit unlock([&] { --FStateLock; });
    ListView1->SetSelected(ListView1->Items().Item(0));
  }
  // Also called for an empty list, where it blanks and disables the text boxes.
  DisplayExpressionText();
}

// Both names must match, because items are named by index and a name such as "0" can occur in
// several collections. An empty name matches nothing, and on failure the selection stays as it
// was.
bool TBindCompExprDesigner::SelectExpression(const String& ACollectionName, const String& AName) {
  if (AName.empty()) return false;
  for (Integer i = 0; i < ListView1->Items().Count(); ++i) {
    TListItem* row = ListView1->Items().Item(i);
    // Every row must have its record in the dictionary; at() throws for one that has none.
    const TBindCompDesignExpression& e = FExpressionDictionary.at(row);
    if (e.Name != AName || e.CollectionName != ACollectionName) continue;
    {
      ++FStateLock;
      rtl::TScopeExit unlock([&] { --FStateLock; });
      ListView1->SetSelected(row);
    }
    row->MakeVisible(false);
    DisplayExpressionText();
    return true;
  }
  return false;
}

// Brings the text boxes in line with the selected row. It can be called repeatedly for the same
// expression without losing what the user is typing.
void TBindCompExprDesigner::DisplayExpressionText() {
  const TBindCompDesignExpression* record = SelectedRecord();
  if (!record) {
    // Forgetting the expression makes SaveMemoEdits do nothing, and makes the next record shown
    // start without pending text.
    FEditing = false;
    FEditingExpression = {};
    LabelControlScope->SetCaption(sControlExpression);
    LabelSourceScope->SetCaption(sSourceExpression);
    LabelControlScope->Font()->SetColor(clGrayText);
    LabelSourceScope->Font()->SetColor(clGrayText);
    for (TMemo* memo : {MemoControl, MemoSource}) {
      memo->SetText(String());
      memo->SetEnabled(false);
    }
    return;
  }
  // Text typed for one expression is never kept for another: when the shown
  // expression was deleted, here or elsewhere, its pending text goes with it.
  if (!FEditing || !SameExpression(FEditingExpression, FEditingItemID, *record))
    for (TMemo* memo : {MemoControl, MemoSource}) memo->SetModified(false);
  FEditing = true;
  // A copy, so that after the list selection has moved on, the typed text can still be saved to
  // the expression it was typed for.
  FEditingExpression = *record;
  // The ID is noted now because the item may be freed before the next comparison; -1 stands for a
  // record without an item.
  FEditingItemID = record->CollectionItem ? record->CollectionItem->ID() : -1;
  LabelControlScope->SetCaption(rtl::Format(sControlExpressionFor, {record->ControlScope}));
  LabelSourceScope->SetCaption(rtl::Format(sSourceExpressionFor, {record->SourceScope}));
  LabelControlScope->Font()->SetColor(clWindowText);
  LabelSourceScope->Font()->SetColor(clWindowText);
  // Each box is judged by itself: text still being typed on one side survives a refresh, while an
  // untouched side takes the stored value.
  if (!MemoControl->Modified()) MemoControl->SetText(record->ControlExpression);
  if (!MemoSource->Modified()) MemoSource->SetText(record->SourceExpression);
  const bool enabled = !ReadOnly(*record);
  MemoControl->SetEnabled(enabled);
  MemoSource->SetEnabled(enabled);
}

// The flag alone is not enough: typing a letter and removing it again leaves the box modified but
// equal to the stored text, and nothing needs saving.
bool TBindCompExprDesigner::HasPendingChanges(const TMemo& Memo, const String& Stored) const {
  return Memo.Modified() && Memo.Text() != Stored;
}

// A record may come without a save callback for a side, which makes that side unsavable even when
// the expression is not read-only.
bool TBindCompExprDesigner::CanSave(const skarrow::TSaveDesignExpression& Save) const {
  return !ReadOnly(FEditingExpression) && Save != nullptr;
}

void TBindCompExprDesigner::ApplySide(TMemo& Memo, const skarrow::TSaveDesignExpression& Save) {
  // The callback is copied because saving can refresh the window and replace FEditingExpression,
  // which may own the function being run.
  const skarrow::TSaveDesignExpression save = Save;
  save(FEditingExpression.Name, Trim(Memo.Text()));
  // Cleared after the save has returned, so text whose save throws still counts as pending.
  Memo.SetModified(false);
  if (Designer()) Designer()->Modified();
}

// Saves to the expression last displayed, not to the row now selected, so it must run before
// DisplayExpressionText.
void TBindCompExprDesigner::SaveMemoEdits() {
  if (!FEditing) return;
  // A full copy keeps the name and both callbacks alive while a save refreshes the window and
  // overwrites FEditingExpression.
  const TBindCompDesignExpression e = FEditingExpression;
  bool saved = false;
  for (auto [memo, stored, save] : {std::tuple{MemoControl, &e.ControlExpression, &e.SaveControl},
                                    std::tuple{MemoSource, &e.SourceExpression, &e.SaveSource}}) {
    // The sides are independent: one that is unchanged or cannot be saved is skipped without
    // holding back the other.
    if (!HasPendingChanges(*memo, *stored) || !CanSave(*save)) continue;
    // Cleared before the call, so a refresh or a nested save set off by the callback does not
    // treat this text as pending again. The text is read before the callback starts, so it still
    // gets what was typed.
    memo->SetModified(false);
    (*save)(e.Name, Trim(memo->Text()));
    saved = true;
  }
  // The host is told once, even when both sides were saved.
  if (saved && Designer()) Designer()->Modified();
}

void TBindCompExprDesigner::MemoKeyDown(TObject* Sender, Word& Key, TShiftState) {
  if (Key != VK_ESCAPE) return;
  (Sender == MemoControl ? actCancelControl : actCancelSource)->Execute();
  // Marks Escape as handled, so it is not processed further after the cancel action.
  Key = 0;
}

void TBindCompExprDesigner::Execute(const String& AScope, TMemo& Memo,
                                    const std::function<void(const skarrow::TValueCallback&)>& Run) {
  try {
    // The callback holds this window and the text box by reference and must not be called after
    // the window is gone. The expression text is read when the value arrives, not when Run starts.
    Run([this, AScope, &Memo](const ComPtr<IValue>& Value) { DisplayValue(AScope, Memo.Text(), Value); });
  } catch (const rtl::Exception& E) {
    MessageDlg(E.Message, mtError, {mbOK}, 0);
  }
}

void TBindCompExprDesigner::DisplayValue(const String& AScope, const String& AExpression,
                                         const ComPtr<IValue>& AValue) {
  // Made at the first value and reused afterwards, so the remembered sizes are read once and later
  // resizing lasts while the editor is open.
  if (!FVisualizer) {
    FVisualizer = new TBindCompExprVisualizer(this);
    win::TRegistryIniFile ini(SettingsKey());
    FVisualizer->SetWidth(ini.ReadInteger(sExprEditorSection, u"VisWidth", FVisualizer->Width()));
    FVisualizer->SetHeight(ini.ReadInteger(sExprEditorSection, u"VisHeight", FVisualizer->Height()));
    FVisualizer->PanelVisualizerList->SetWidth(
        ini.ReadInteger(sExprEditorSection, u"VisListWidth", FVisualizer->PanelVisualizerList->Width()));
  }
  // Set up before the value is shown, so the value is let go when the modal window closes and also
  // when displaying it throws.
  rtl::TScopeExit discard([&] { FVisualizer->DiscardValue(); });
  FVisualizer->DisplayValue(AScope, AExpression, AValue);
  FVisualizer->ShowModal();
}

// --- the host ---

void TBindCompExprDesigner::SetSelection() {
  // After one failure the window is closing, and further calls, such as from Activated, must not
  // repeat the error.
  if (FSelectionError || !Designer()) return;
  try {
    const TSelectedState state = GetSelectedState();
    // The binding itself is the fallback whenever no writable item is found.
    TPersistent* selected = FBindComp;
    // Keyboard focus decides what the user means: with a collection control focused, the
    // collection's item wins over the selected expression's item.
    const bool listsFocused = TreeViewCollections->Focused() || ListBoxCollections->Focused();
    if (!listsFocused && state.FSelectedExpressionCollectionItem) {
      // A read-only expression item leaves the binding selected; the collection branches below are
      // not tried for it.
      if (FBindCompDesigner && !ReadOnly(state.FSelectedExpressionCollectionItem))
        selected = state.FSelectedExpressionCollectionItem;
    } else if (FBindCompDesigner && state.FSelectedCollectionItem && !ReadOnly(state.FSelectedCollectionItem)) {
      selected = state.FSelectedCollectionItem;
    } else if (FBindCompDesigner && state.FSelectedCollectionOwnerItem &&
               !ReadOnly(state.FSelectedCollectionOwnerItem)) {
      selected = state.FSelectedCollectionOwnerItem;
    }
    Designer()->SetSelections({selected});
  } catch (const rtl::Exception&) {
    // Set before the error is shown and the window closed, since either may lead back into this
    // method.
    FSelectionError = true;
    Application->HandleException(this);
    Close();
  }
}

void TBindCompExprDesigner::WndProc(TMessage& Message) {
  if (Message.Msg == AM_DEFERUPDATE)
    AMDeferUpdate();
  else
    TToolbarDesignWindow::WndProc(Message);
}

void TBindCompExprDesigner::AMDeferUpdate() {
  // Still locked, so the message is posted again for later. The flag stays set meanwhile, which
  // keeps OnSelectItem from adding a second message.
  if (FStateLock != 0 || FUpdateCount != 0) {
    Application->PostMessage(Handle(), AM_DEFERUPDATE, 0, 0);
    return;
  }
  // Cleared before the handling, so a selection change made during it can post a message of its
  // own.
  FDeferUpdatePosted = false;
  ListView1Click(ListView1);
}

// The order matters: saving still refers to the previous expression, displaying switches to the
// new one, and only then is the host given the new selection.
void TBindCompExprDesigner::ListView1Click(TObject*) {
  SaveMemoEdits();
  DisplayExpressionText();
  SetSelection();
}

void TBindCompExprDesigner::CollectionsClick(TObject*) {
  // Saved before relisting, while the text boxes still belong to the expression of the collection
  // being left.
  SaveMemoEdits();
  ListExpressions();
  SelectFirstExpression();
  SetSelection();
}

void TBindCompExprDesigner::Activated() {
  if (Designer()) Designer()->Activate();
  SetSelection();
}

void TBindCompExprDesigner::ItemsModified(hostkit::IDesigner* ADesigner) {
  // While an update is under way the lists are left alone, and just the caption is refreshed.
  if (!FBindComp || FUpdateCount != 0) {
    UpdateCaption();
    return;
  }
  // Copied, because UpdateView refills the rows and the pointer into the dictionary would not
  // survive. It stays empty while a collection edit is open, and then no row is picked below.
  std::optional<TBindCompDesignExpression> noted;
  if (const TBindCompDesignExpression* record = SelectedRecord(); record && FEditCollectionCount == 0) noted = *record;
  {
    ListView1->Items().BeginUpdate();
    rtl::TScopeExit endUpdate([&] { ListView1->Items().EndUpdate(); });
    UpdateView(false);
  }
  if (ADesigner != Designer().get()) return;
  if (noted) {
    // The row is found by name, and names shift: if item "1" of three goes, the former "2" is now
    // "1" and gets selected. DisplayExpressionText then sees a different item and drops the
    // pending text. If the last one goes, its name is not found and the first row is taken.
    if (!SelectExpression(noted->CollectionName, noted->Name)) SelectFirstExpression();
  } else if (FEditCollectionCount == 0) {
    SelectFirstExpression();
  }
  UpdateCaption();
}

void TBindCompExprDesigner::ItemDeleted(hostkit::IDesigner*, TPersistent* AItem) {
  if (!FBindComp || AItem != FBindComp) return;
  // Cleared before closing, so FormClose neither saves into the deleted binding nor asks the host
  // to select it.
  FBindComp = nullptr;
  FBindCompDesigner = nullptr;
  Close();
}

void TBindCompExprDesigner::DesignerClosed(hostkit::IDesigner* ADesigner, bool) {
  if (ADesigner != Designer().get()) return;
  // As in ItemDeleted, the binding is let go first so that closing does not touch it.
  FBindComp = nullptr;
  FBindCompDesigner = nullptr;
  Close();
}

void TBindCompExprDesigner::UpdateCaption() {
  String caption;
  // Without a binding or an owner the caption is empty. The text is set just when it differs, as
  // this runs on every change the host reports.
  if (FBindComp && FBindComp->Owner())
    caption = rtl::Format(SDataBindingListEditorCaption, {FBindComp->Owner()->Name(), u".", FBindComp->Name()});
  if (caption != Caption()) SetCaption(caption);
}

void TBindCompExprDesigner::FormClose(TObject*, TCloseAction& Action) {
  // Null when the binding was deleted or its designer closed; pending text is then dropped.
  if (FBindComp) {
    SaveMemoEdits();
    if (Designer()) Designer()->SelectComponent(FBindComp);
  }
  WriteSettings();
  Action = caFree;
  // Never lowered again: selection changes while the window is being taken down must not start new
  // updates.
  ++FStateLock;
}

// --- remembered sizes ---

String TBindCompExprDesigner::SettingsKey() const {
  const String base = Designer() ? Designer()->GetBaseRegKey() : String();
  return base + u"\\" + sPropertyEditorsKey + sExprEditorKey;
}

void TBindCompExprDesigner::ReadSettings() {
  // Each current size serves as the default, so a value that was never stored leaves the control
  // as it was built.
  win::TRegistryIniFile ini(SettingsKey());
  const String& section = sExprEditorSection;
  SetWidth(ini.ReadInteger(section, u"Width", Width()));
  SetHeight(ini.ReadInteger(section, u"Height", Height()));
  for (Integer i = 0; i < ListView1->Columns().Count(); ++i) {
    TListColumn* column = ListView1->Columns().Items(i);
    // The column's position is added to the name, giving "Width0" to "Width4", apart from the
    // plain "Width" of the window.
    column->SetWidth(ini.ReadInteger(section, u"Width" + IntToStr(i), column->Width()));
  }
  PanelCollections->SetWidth(ini.ReadInteger(section, u"PanelCollectionsWidth", PanelCollections->Width()));
  SetDescriptionsVisible(ini.ReadBool(section, u"Descriptions", true));
  const bool toolbar = ini.ReadBool(section, u"Toolbar", true);
  ToolBar1->SetVisible(toolbar);
  Splitter1->SetTop(ToolBar1->Top() + ToolBar1->Height());
  Splitter1->SetVisible(toolbar);
  ToolBar1->HandleNeeded();
  SetLargeButtons(ini.ReadBool(section, u"LargeButtons", false));
}

// The names written here must match those read in ReadSettings and, for the value window, in
// DisplayValue.
void TBindCompExprDesigner::WriteSettings() {
  win::TRegistryIniFile ini(SettingsKey());
  const String& section = sExprEditorSection;
  ini.EraseSection(section);
  ini.WriteInteger(section, u"Width", Width());
  ini.WriteInteger(section, u"Height", Height());
  if (FVisualizer) {
    ini.WriteInteger(section, u"VisWidth", FVisualizer->Width());
    ini.WriteInteger(section, u"VisHeight", FVisualizer->Height());
    ini.WriteInteger(section, u"VisListWidth", FVisualizer->PanelVisualizerList->Width());
  }
  for (Integer i = 0; i < ListView1->Columns().Count(); ++i)
    ini.WriteInteger(section, u"Width" + IntToStr(i), ListView1->Columns().Items(i)->Width());
  // Stored just when the panel is in use, as bindings with a single plain collection hide it.
  if (PanelCollections->Visible()) ini.WriteInteger(section, u"PanelCollectionsWidth", PanelCollections->Width());
  ini.WriteBool(section, u"Descriptions", GetDescriptionsVisible());
  ini.WriteBool(section, u"Toolbar", ToolBar1->Visible());
  ini.WriteBool(section, u"LargeButtons", LargeButtons());
}

// --- opening ---

void ShowBindCompExprDesigner(const ComPtr<hostkit::IDesigner>& ADesigner, TContainedBindComponent* AComponent) {
  ShowBindCompExpDesignerClass(ADesigner, AComponent);
}

void ShowBindCompExpDesignerClass(const ComPtr<hostkit::IDesigner>& ADesigner, TContainedBindComponent* AComponent) {
  // A window is reused when both designer and binding match; the same designer with another
  // binding gets its own window.
  for (TBindCompExprDesigner* window : ExprDesignersList())
    if (window->Designer() == ADesigner && window->FBindComp == AComponent) {
      window->Show();
      window->BringToFront();
      return;
    }
  auto* window = new TBindCompExprDesigner(Application);
  try {
    // Designer and binding must be set before UpdateView, which reads the binding's expressions
    // and, through SettingsKey, the designer's registry key.
    window->SetDesigner(ADesigner);
    window->FBindComp = AComponent;
    window->FBindCompDesigner = skarrow::GetBindCompDesigner(pantil::GetClassInfo(*AComponent));
    window->UpdateView(true);
    window->SelectFirstCollection();
    window->SelectFirstExpression();
    window->UpdateCaption();
    window->Show();
  } catch (const std::exception&) {
    // The destructor also takes the window off the open list, so a later call does not find a
    // half-built one.
    delete window;
  }
}

}  // namespace wirebench
