/*
 * Edits a table layout through working copies: FTempTable copies the package's table, FListColumns
 * copies its columns, and FColumn points at the column now shown in the controls. Choosing another
 * column stores the controls into the old one before showing the new one. Apply gathers the
 * columns and the table tab into FTempTable, and Preview writes FTempTable to a file and shows
 * that text in the browser. The package's table and the settings change only in SaveData, after
 * OK. One dialog is reused, so Edit reads the package's table afresh each time.
 */
#include "todo/idetodotableopts.h"

#include <atomic>

#include "platform/hostkit/ide/desktop.h"
#include "platform/pantil/dialogs_color.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/tempfolder.h"
#include "todo/idetodolist.h"

namespace tasknotes {

namespace {

std::unique_ptr<TTableOptionsDlg> GTableOptionsDlg;

template <class T>
T* Control(rtl::TComponent* Owner, pantil::TWinControl* Parent, const String& Name) {
  auto* control = new T(Owner);
  control->SetName(Name);
  control->SetParent(Parent);
  return control;
}

// A whole number's text into Value; other texts leave it.
void TakeNumber(const pantil::TEdit& Edit, Integer& Value) {
  rtl::TryStrToInt(Edit.Text(), Value);
}

}  // namespace

// The package's table must already exist, because ReadData dereferences HTMLTable(). The flag
// filling_ starts true and is cleared last, so changes raised while the controls are made do not
// enable the Apply button.
TTableOptionsDlg::TTableOptionsDlg(rtl::TComponent* AOwner) : pantil::TForm(AOwner) {
  SetCaption(u"表属性");
  BrowserPanel = Control<pantil::TPanel>(this, this, u"BrowserPanel");
  BrowserPanel->SetAlign(pantil::alLeft);
  Browser = new browser::TWebBrowserEx(this);
  PageControl = Control<pantil::TPageControl>(this, this, u"PageControl");
  PageControl->OnChange = rtl::TNotifyEvent(this, &TTableOptionsDlg::PageControlChange);
  TableSheet = Control<pantil::TTabSheet>(this, PageControl, u"TableSheet");
  TableSheet->SetPageControl(PageControl);
  TableSheet->SetCaption(u"表");
  ColumnsSheet = Control<pantil::TTabSheet>(this, PageControl, u"ColumnsSheet");
  ColumnsSheet->SetPageControl(PageControl);
  ColumnsSheet->SetCaption(u"列");

  edCaption = Control<pantil::TEdit>(this, TableSheet, u"edCaption");
  edCaption->OnChange = rtl::TNotifyEvent(this, &TTableOptionsDlg::ControlChanged);
  edBorder = NumberEdit(TableSheet, u"edBorder", 0, 100);
  edTableWidth = NumberEdit(TableSheet, u"edTableWidth", 0, 100);
  edCellSpacing = NumberEdit(TableSheet, u"edCellSpacing", 0, 100);
  edCellPadding = NumberEdit(TableSheet, u"edCellPadding", 0, 100);
  BackgroundColorPanel = Control<pantil::TPanel>(this, TableSheet, u"BackgroundColorPanel");
  btnBackgroundColor = ColorButton(TableSheet, u"btnBackgroundColor", BackgroundColorPanel);
  // The chosen item's index is stored as the alignment number itself: 0 left, 1 right, 2 centre.
  // Reordering the items would change the meaning of layouts already saved.
  rgTableAlign = AlignGroup(TableSheet, u"对齐", {u"左对齐", u"右对齐", u"居中"});

  ColList = Control<pantil::TListBox>(this, ColumnsSheet, u"ColList");
  ColList->OnClick = rtl::TNotifyEvent(this, &TTableOptionsDlg::ColListClick);
  rgAlign = AlignGroup(ColumnsSheet, u"对齐", {u"左对齐", u"右对齐", u"居中"});
  // StoreColumn casts the item's index to TVAlignment, so top, middle and bottom must stay in the
  // order of vaTop, vaMiddle and vaBottom.
  rgVAlign = AlignGroup(ColumnsSheet, u"垂直对齐", {u"顶部", u"中间", u"底部"});
  auto* fontGroup = Control<pantil::TGroupBox>(this, ColumnsSheet, u"FontGroup");
  fontGroup->SetCaption(u"字体");
  edFontSize = NumberEdit(fontGroup, u"edFontSize", 1, 7);
  edFontFace = Control<pantil::TEdit>(this, fontGroup, u"edFontFace");
  edFontFace->OnChange = rtl::TNotifyEvent(this, &TTableOptionsDlg::ControlChanged);
  cbBold = Control<pantil::TCheckBox>(this, fontGroup, u"cbBold");
  cbBold->SetCaption(u"粗体(&B)");
  cbBold->OnClick = rtl::TNotifyEvent(this, &TTableOptionsDlg::ControlChanged);
  cbItalic = Control<pantil::TCheckBox>(this, fontGroup, u"cbItalic");
  cbItalic->SetCaption(u"斜体(&I)");
  cbItalic->OnClick = rtl::TNotifyEvent(this, &TTableOptionsDlg::ControlChanged);
  FontColorPanel = Control<pantil::TPanel>(this, fontGroup, u"FontColorPanel");
  btnFontColor = ColorButton(fontGroup, u"btnFontColor", FontColorPanel);
  auto* generalGroup = Control<pantil::TGroupBox>(this, ColumnsSheet, u"GeneralGroup");
  generalGroup->SetCaption(u"常规");
  edTitle = Control<pantil::TEdit>(this, generalGroup, u"edTitle");
  edTitle->OnChange = rtl::TNotifyEvent(this, &TTableOptionsDlg::ControlChanged);
  edHeight = NumberEdit(generalGroup, u"edHeight", 0, 1000);
  edWidth = NumberEdit(generalGroup, u"edWidth", 0, 100);
  cbWrap = Control<pantil::TCheckBox>(this, generalGroup, u"cbWrap");
  cbWrap->OnClick = rtl::TNotifyEvent(this, &TTableOptionsDlg::ControlChanged);
  cbVisible = Control<pantil::TCheckBox>(this, generalGroup, u"cbVisible");
  cbVisible->OnClick = rtl::TNotifyEvent(this, &TTableOptionsDlg::ControlChanged);

  btnPreview = Control<pantil::TButton>(this, this, u"btnPreview");
  btnPreview->SetCaption(u"预览(&V) >>");
  btnPreview->OnClick = rtl::TNotifyEvent(this, &TTableOptionsDlg::btnPreviewClick);
  btnOK = Control<pantil::TButton>(this, this, u"btnOK");
  btnOK->SetCaption(u"确定");
  btnOK->SetDefault(true);
  btnOK->OnClick = rtl::TNotifyEvent(this, &TTableOptionsDlg::btnOKClick);
  btnCancel = Control<pantil::TButton>(this, this, u"btnCancel");
  btnCancel->SetCaption(u"取消");
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(pantil::mrCancel);
  btnApply = Control<pantil::TButton>(this, this, u"btnApply");
  btnApply->SetCaption(u"应用(&A)");
  btnApply->OnClick = rtl::TNotifyEvent(this, &TTableOptionsDlg::btnApplyClick);
  btnHelp = Control<pantil::TButton>(this, this, u"btnHelp");
  btnHelp->SetCaption(u"帮助");

  OnShow = rtl::TNotifyEvent(this, &TTableOptionsDlg::FormShow);
  OnClose = pantil::TCloseEvent(this, &TTableOptionsDlg::FormClose);
  FTempTable = std::make_unique<THTMLTable>();
  // List entry i, FListColumns[i] and column i of the table belong together; ColListClick relies
  // on that. The zero alignment and width last only until ReadData assigns the real layout.
  for (std::size_t i = 0; i < FListColumns.size(); ++i) {
    const THTMLColumn& source = FTempTable->GetColumn(static_cast<Integer>(i));
    FListColumns[i] = std::make_unique<THTMLColumn>(source.ColType(), source.RefString(), 0, 0);
    ColList->Items().Add(source.RefString());
  }
  // Comes after the loop because ReadData replaces list entries and assigns to column objects that
  // must already exist.
  ReadData();
  FDefaultWidth = Width();
  filling_ = false;
}

TTableOptionsDlg::~TTableOptionsDlg() {
  // Covers a dialog destroyed without being closed. The name is empty as long as no preview was
  // made.
  if (!FFileName.empty() && rtl::FileExists(FFileName)) rtl::DeleteFile(FFileName);
}

pantil::TEdit* TTableOptionsDlg::NumberEdit(pantil::TWinControl* Parent, const String& Name, Integer Min, Integer Max) {
  auto* edit = Control<pantil::TEdit>(this, Parent, Name);
  edit->OnChange = rtl::TNotifyEvent(this, &TTableOptionsDlg::ControlChanged);
  // The up-down is named after its edit, for example "edBorderUpDown". Min and Max are given to
  // the up-down alone.
  auto* upDown = Control<pantil::TUpDown>(this, Parent, Name + u"UpDown");
  upDown->SetMin(Min);
  upDown->SetMax(Max);
  upDown->SetAssociate(edit);
  return edit;
}

pantil::TRadioGroup* TTableOptionsDlg::AlignGroup(pantil::TWinControl* Parent, const String& Caption,
                                                  std::initializer_list<String> Items) {
  auto* group = new pantil::TRadioGroup(this);
  group->SetParent(Parent);
  group->SetCaption(Caption);
  for (const String& item : Items) group->Items().Add(item);
  group->OnClick = rtl::TNotifyEvent(this, &TTableOptionsDlg::ControlChanged);
  return group;
}

void TTableOptionsDlg::Edit() {
  ReadData();
  // btnOKClick leaves mrOk in place only when Apply succeeded, so FTempTable already holds the
  // edited values here. After any other result the package's table is not touched.
  if (ShowModal() == pantil::mrOk) SaveData();
}

// Refreshes both levels of copies from the package's table, which drops whatever an earlier
// cancelled session left in them.
void TTableOptionsDlg::ReadData() {
  FTempTable->Assign(*HTMLTable());
  for (std::size_t i = 0; i < FListColumns.size(); ++i) {
    FListColumns[i]->Assign(FTempTable->GetColumn(static_cast<Integer>(i)));
    ColList->Items().Put(static_cast<Integer>(i), FListColumns[i]->RefString());
  }
  ColList->SetItemIndex(0);
}

void TTableOptionsDlg::SaveData() {
  HTMLTable()->Assign(*FTempTable);
  SaveTableOptions();
}

void TTableOptionsDlg::FormShow(rtl::TObject*) {
  PageControl->SetActivePage(TableSheet);
  // The edits must be filled before btnApplyClick below, since Apply converts their text back to
  // numbers and would raise an exception on empty ones.
  ShowTable();
  // Equal minimum and maximum fix the height, while the width may grow but not fall below the one
  // the dialog was made with.
  Constraints().SetMinHeight(Height());
  Constraints().SetMaxHeight(Height());
  Constraints().SetMinWidth(FDefaultWidth);
  btnApply->SetEnabled(false);
  btnApplyClick(this);
}

void TTableOptionsDlg::ShowTable() {
  filling_ = true;
  edCaption->SetText(FTempTable->Caption());
  edBorder->SetText(rtl::IntToStr(FTempTable->Border()));
  edTableWidth->SetText(rtl::IntToStr(FTempTable->Width()));
  edCellSpacing->SetText(rtl::IntToStr(FTempTable->CellSpacing()));
  edCellPadding->SetText(rtl::IntToStr(FTempTable->CellPadding()));
  BackgroundColorPanel->SetColor(FTempTable->BackgroundColor());
  rgTableAlign->SetItemIndex(FTempTable->Align());
  filling_ = false;
}

void TTableOptionsDlg::PageControlChange(rtl::TObject*) {
  ShowTable();
  // Called by hand so that the columns tab shows the selected column without a click in the list.
  ColListClick(this);
}

void TTableOptionsDlg::StoreColumn() {
  // No column is shown until the columns tab has been filled, and none after the dialog has
  // closed; the controls then hold nothing worth storing.
  if (!FColumn) return;
  FColumn->SetTitle(edTitle->Text());
  FColumn->SetWrap(cbWrap->Checked());
  FColumn->SetVisible(cbVisible->Checked());
  FColumn->SetVAlign(static_cast<TVAlignment>(rgVAlign->ItemIndex()));
  FColumn->SetAlign(rgAlign->ItemIndex());
  // Starting from the present values means that text which is no whole number keeps them: "abc"
  // leaves a width of 50 at 50. The font size below differs, as such text makes it 0.
  Integer width = FColumn->Width(), height = FColumn->Height();
  TakeNumber(*edWidth, width);
  TakeNumber(*edHeight, height);
  FColumn->SetWidth(width);
  FColumn->SetHeight(height);
  THTMLFont font;
  if (!rtl::TryStrToInt(edFontSize->Text(), font.Size)) font.Size = 0;
  font.Face = edFontFace->Text();
  font.Bold = cbBold->Checked();
  font.Italic = cbItalic->Checked();
  font.Color = FontColorPanel->Color();
  FColumn->SetFont(font);
}

void TTableOptionsDlg::ShowColumn(THTMLColumn* Column) {
  // Set before the null test, so that a null column also ends the link to the previous one and
  // StoreColumn then does nothing.
  FColumn = Column;
  if (!Column) return;
  filling_ = true;
  edTitle->SetText(Column->Title());
  cbWrap->SetChecked(Column->Wrap());
  cbVisible->SetChecked(Column->Visible());
  rgVAlign->SetItemIndex(Column->VAlign());
  rgAlign->SetItemIndex(Column->Align());
  edWidth->SetText(rtl::IntToStr(Column->Width()));
  edHeight->SetText(rtl::IntToStr(Column->Height()));
  edFontSize->SetText(rtl::IntToStr(Column->Font().Size));
  edFontFace->SetText(Column->Font().Face);
  cbBold->SetChecked(Column->Font().Bold);
  cbItalic->SetChecked(Column->Font().Italic);
  FontColorPanel->SetColor(Column->Font().Color);
  filling_ = false;
}

void TTableOptionsDlg::ColListClick(rtl::TObject*) {
  // Must come before ShowColumn, which overwrites the controls and would lose the edits made to
  // the column shown so far. With no selection the index is negative and no column is shown.
  StoreColumn();
  const Integer index = ColList->ItemIndex();
  ShowColumn(index >= 0 && index < 6 ? FListColumns[static_cast<std::size_t>(index)].get() : nullptr);
}

// A bad number raises partway, when the columns and the caption are already in FTempTable. The
// package's table is not involved, and the callers do not go on to preview or accept.
void TTableOptionsDlg::Apply() {
  StoreColumn();
  for (std::size_t i = 0; i < FListColumns.size(); ++i)
    FTempTable->GetColumn(static_cast<Integer>(i)).Assign(*FListColumns[i]);
  FTempTable->SetCaption(edCaption->Text());
  FTempTable->SetBorder(rtl::StrToInt(edBorder->Text()));
  FTempTable->SetWidth(rtl::StrToInt(edTableWidth->Text()));
  FTempTable->SetCellSpacing(rtl::StrToInt(edCellSpacing->Text()));
  FTempTable->SetCellPadding(rtl::StrToInt(edCellPadding->Text()));
  FTempTable->SetAlign(rgTableAlign->ItemIndex());
  FTempTable->SetBackgroundColor(BackgroundColorPanel->Color());
}

void TTableOptionsDlg::Preview() {
  TToDoList* list = ToDoList();
  if (!list) return;
  // A name of this dialog's own in the process's private folder: a shared
  // fixed name would let two processes overwrite or remove each other's
  // preview.
  if (FFileName.empty()) {
    static std::atomic<int> dialogs{0};
    FFileName = rtl::PrivateTempDir() + u"ToDoTable" + rtl::IntToStr(++dialogs) + u".html";
  }
  FTempTable->SaveToFile(*list, FFileName);
  BrowserPanel->SetCaption(u"正在加载...");
  const std::string bytes = rtl::ReadFileBytes(FFileName);
  String text;
  // Starts at 2 to pass the bytes FF FE that SaveToFile puts first, then joins pairs with the low
  // byte first: 3C 00 gives 0x003C, "<". The casts to unsigned char prevent sign extension from
  // spoiling the other half.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  Browser->LoadFromString(text);
  BrowserPanel->SetCaption({});
}

void TTableOptionsDlg::btnApplyClick(rtl::TObject*) {
  Apply();
  Preview();
}

void TTableOptionsDlg::btnPreviewClick(rtl::TObject*) {
  // Shows FTempTable as last applied; unlike btnApplyClick it does not collect the controls first.
  Preview();
}

void TTableOptionsDlg::btnOKClick(rtl::TObject*) {
  // The result is set first and taken back if Apply raises an exception. The dialog then stays
  // open for correction, and the rethrown exception still reports the error.
  SetModalResult(pantil::mrOk);
  try {
    Apply();
  } catch (const rtl::Exception&) {
    SetModalResult(pantil::mrNone);
    throw;
  }
}

pantil::TButton* TTableOptionsDlg::ColorButton(pantil::TWinControl* Parent, const String& Name, pantil::TPanel* Panel) {
  auto* button = Control<pantil::TButton>(this, Parent, Name);
  button->SetCaption(u"...");
  // The colour dialog starts at the panel's colour; a confirmed colour goes
  // to the panel and counts as a change.
  button->OnClick = [this, Panel](rtl::TObject*) {
    pantil::TColorDialog dialog(this);
    dialog.SetColor(Panel->Color());
    if (!dialog.Execute()) return;
    Panel->SetColor(dialog.Color());
    // The panel has no change handler of its own, so the new colour is reported by hand.
    ControlChanged(Panel);
  };
  return button;
}

void TTableOptionsDlg::ControlChanged(rtl::TObject*) {
  // Filling the controls from code also raises their change events; the flag keeps those from
  // enabling Apply.
  if (!filling_) btnApply->SetEnabled(true);
}

void TTableOptionsDlg::FormClose(rtl::TObject*, pantil::TCloseAction& Action) {
  // The next Edit reads fresh columns and FormShow then calls Apply. With FColumn still set,
  // StoreColumn would overwrite the fresh column with the values left in the controls.
  FColumn = nullptr;
  if (rtl::FileExists(FFileName)) rtl::DeleteFile(FFileName);
  // Hidden and not freed, because GTableOptionsDlg keeps the dialog for the next use.
  Action = pantil::caHide;
}

// Made without an owner, so the unique pointer alone frees it. A call after
// FinalizeIDEToDoTableOpts would make a new dialog.
TTableOptionsDlg& TableOptionsDlg() {
  if (!GTableOptionsDlg) GTableOptionsDlg = std::make_unique<TTableOptionsDlg>(nullptr);
  return *GTableOptionsDlg;
}

void FinalizeIDEToDoTableOpts() {
  GTableOptionsDlg.reset();
}

}  // namespace tasknotes
