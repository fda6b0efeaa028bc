#include "translation/manager/uvoextoptionpage.h"

#include <algorithm>
#include <functional>

#include "platform/pantil/controls_place.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvorepositoryframe.h"
#include "translation/manager/uvorepositoryutil.h"
#include "translation/model/uvocommon.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvonewrepositoryengine.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvotypes.h"

namespace uvobase {

using namespace pantil;

namespace {

std::unique_ptr<std::vector<TOptionPageClass>> OptionPages;

constexpr TColor kPalette[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
                                 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

const String kBuiltInSchemes[] = {sColorSchemeClassic, sColorSchemeDefault, sColorSchemeOcean, sColorSchemeTwilight};

TTabSheet* AddPage(TComponent* Owner, TPageControl* Pages, const String& Name, const String& Caption,
                   Integer HelpContext) {
  auto* page = new TTabSheet(Owner);
  page->SetName(Name);
  page->SetPageControl(Pages);
  page->SetCaption(Caption);
  page->SetHelpContext(HelpContext);
  return page;
}

TGroupBox* AddGroup(TComponent* Owner, TWinControl* Parent, const String& Name, const String& Caption,
                    const TRect& Bounds) {
  auto* group = Place<TGroupBox>(Owner, Parent, Name, Bounds);
  group->SetCaption(Caption);
  return group;
}

template <class T>
T* Bind(T* Control, TRegistryPropSet* Set, const String& Field) {
  Control->SetPropSet(Set);
  Control->SetPropName(Field);
  return Control;
}

hostkit::TPropCheckBox* AddCheck(TComponent* Owner, TWinControl* Parent, const String& Name, const String& Caption,
                                 TRegistryPropSet* Set, const String& Field, Integer Top) {
  auto* box = Place<hostkit::TPropCheckBox>(Owner, Parent, Name, Bounds(12, Top, 300, 17));
  box->SetCaption(Caption);
  return Bind(box, Set, Field);
}

bool IsBuiltInName(const String& Name) {
  return std::any_of(std::begin(kBuiltInSchemes), std::end(kBuiltInSchemes),
                     [&](const String& BuiltIn) { return AnsiCompareText(BuiltIn, Name) == 0; });
}

// Runs Step; a failure is shown and the caller goes on with its next step.
void Guarded(TObject* Sender, const std::function<void()>& Step) {
  try {
    Step();
  } catch (...) {
    if (Application) Application->HandleException(Sender);
  }
}

// Saves the modified repository under its name; when that fails, the user
// names another file to save it in. False when the user gives up: the
// current repository then stays.
bool SaveCurrentRepository() {
  if (!UVORepositoryModified()) return true;
  try {
    UVORepositorySave();
    return true;
  } catch (const Exception& E) {
    ShowError(E.Message);
  }
  for (;;) {
    TSaveDialog dialog(nullptr);
    dialog.SetTitle(sUVOExtOptionPageRepositoryTitle);
    dialog.SetFilter(RepositorySaveAsFilter());
    dialog.SetDefaultExt(u"tmx");
    dialog.SetFileName(UVORepositoryGetFileName());
    if (!dialog.Execute()) return false;
    try {
      UVORepositorySaveAs(dialog.FileName());
      return true;
    } catch (const Exception& E) {
      ShowError(E.Message);
    }
  }
}

}  // namespace

void RegisterOptionPage(TOptionPageClass PageClass) {
  OptionPages->push_back(PageClass);
}

void UnregisterOptionPage(TOptionPageClass PageClass) {
  const auto found = std::find(OptionPages->begin(), OptionPages->end(), PageClass);
  if (found != OptionPages->end()) OptionPages->erase(found);
}

TfrmUVOExtOptionPage::TfrmUVOExtOptionPage(TComponent* AOwner) : TForm(AOwner) {
  if (!UVOINTOptionProps) throw EInvalidOperation(u"The options of the translation environment are not loaded");
  SetCaption(sUVOExtOptionPageCaption);
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(529);
  SetClientHeight(400);
  PageControl1 = Place<TPageControl>(this, this, u"PageControl1", Bounds(8, 8, 513, 345));
  EnvironmentPage = AddPage(this, PageControl1, u"EnvironmentPage", sUVOExtOptionPageEnvironment, 7311);
  RepositoryPage = AddPage(this, PageControl1, u"RepositoryPage", sUVOExtOptionPageRepository, 7316);
  ColorPage = AddPage(this, PageControl1, u"ColorPage", sUVOExtOptionPageColor, 7312);
  FontPage = AddPage(this, PageControl1, u"FontPage", sUVOExtOptionPageFont, 7313);
  BuildEnvironmentPage();
  BuildRepositoryPage();
  BuildColorPage();
  BuildFontPage();
  BuildButtonsAndDialogs();

  InitFontGrid();
  FTempGridFonts = std::make_unique<TUVOGridFonts>();
  UVOGridFonts->CopyTo(*FTempGridFonts);
  FTempColorSchemes = std::make_unique<TUVOColorSchemes>();
  FTempColorSchemes->Assign(*UVOColorSchemes);
  FillFontGrid();
  ShowFontSample(1);
  UVOINTOptionProps->LoadOptions();
  if (InIDE) {
    AutoCompileProject->Show();
    ShowTranslationManager->Show();
    ResDLLWizardGroup->SetCaption(sUVOExtOptionPageResDLLWizard);
    gbTM->SetCaption(sUVOExtOptionPageTM);
  }
  LoadColorPage();
  TakeInOptionPages();
  PageControl1->SetActivePage(EnvironmentPage);
  PageControl1->OnChange = TNotifyEvent(this, &TfrmUVOExtOptionPage::PageControl1Change);
  PageControl1->OnEnter = TNotifyEvent(this, &TfrmUVOExtOptionPage::PageControl1Enter);
}

void TfrmUVOExtOptionPage::BuildEnvironmentPage() {
  TUVOINTOptionProps& props = *UVOINTOptionProps;
  ResDLLWizardGroup =
      AddGroup(this, EnvironmentPage, u"ResDLLWizardGroup", sUVOExtOptionPageProgram, Bounds(8, 8, 409, 85));
  AutoQueryRepository = AddCheck(this, ResDLLWizardGroup, u"AutoQueryRepository", u"自动查询资源库(&A)",
                                 props.CommonPropSet, u"Automatically Query Repository", 20);
  AutoCompileProject = AddCheck(this, ResDLLWizardGroup, u"AutoCompileProject", u"自动编译工程(&C)", props.UVOPropSet,
                                u"Automatically Compile Projects", 40);
  AutoCompileProject->Hide();
  ShowTranslationManager = AddCheck(this, ResDLLWizardGroup, u"ShowTranslationManager", u"RDW 后显示翻译管理器(&T)",
                                    props.UVOPropSet, u"Show Translation Manager After RDW", 60);
  ShowTranslationManager->Hide();
  gbTM = AddGroup(this, EnvironmentPage, u"gbTM", sUVOExtOptionPageExternalTM, Bounds(8, 100, 409, 65));
  AutomaticallyQuoteStrings = AddCheck(this, gbTM, u"AutomaticallyQuoteStrings", u"自动引用字符串(&Q)",
                                       props.CommonPropSet, u"Automatically Quote Strings", 20);
  UseNewlyTranslated = AddCheck(this, gbTM, u"UseNewlyTranslated", u"使用 'NewlyTranslated' 状态(&U)",
                                props.CommonPropSet, u"UseNewlyTranslated", 40);
  gbMisc = AddGroup(this, EnvironmentPage, u"gbMisc", u" 杂项 ", Bounds(8, 172, 409, 65));
  AutoSaveFiles = AddCheck(this, gbMisc, u"AutoSaveFiles", u"自动保存文件(&O)", props.CommonPropSet,
                           u"Automatically Save Files", 20);
  HideEmptyItems =
      AddCheck(this, gbMisc, u"HideEmptyItems", u"隐藏空项目(&I)", props.CommonPropSet, u"HideEmptyItems", 40);
  gbExternalEditor = AddGroup(this, EnvironmentPage, u"gbExternalEditor", u" 外部编辑器(&E) ", Bounds(8, 244, 409, 53));
  ebEditor = Bind(Place<hostkit::TPropEdit>(this, gbExternalEditor, u"ebEditor", Bounds(12, 20, 355, 21)),
                  props.RQVPropSet, u"EditorFilename");
  btnEditor = Place<TButton>(this, gbExternalEditor, u"btnEditor", Bounds(373, 20, 25, 21));
  btnEditor->SetCaption(u"...");
  btnEditor->OnClick = TNotifyEvent(this, &TfrmUVOExtOptionPage::btnEditorClick);
}

void TfrmUVOExtOptionPage::BuildRepositoryPage() {
  TUVOINTOptionProps& props = *UVOINTOptionProps;
  RepositoryGroup = AddGroup(this, RepositoryPage, u"RepositoryGroup", u" 翻译资源库 ", Bounds(8, 8, 409, 57));
  auto* label = Place<TLabel>(this, RepositoryGroup, u"RepositoryFilenameLabel", Bounds(12, 24, 60, 13));
  label->SetCaption(u"文件名(&N) :");
  RepositoryFilenameComboBox = Place<hostkit::TPropHistoryComboBox>(
      this, RepositoryGroup, u"RepositoryFilenameComboBox", Bounds(76, 20, 291, 21));
  RepositoryFilenameComboBox->SetHistoryManager(props.UVOHistoryManager);
  RepositoryFilenameComboBox->SetHistoryName(u"hlRepositoryFilename");
  Bind(RepositoryFilenameComboBox, props.RepositoryPropSet, u"Filename");
  RepositoryBrowse = Place<TButton>(this, RepositoryGroup, u"RepositoryBrowse", Bounds(373, 20, 25, 21));
  RepositoryBrowse->SetCaption(u"...");
  RepositoryBrowse->OnClick = TNotifyEvent(this, &TfrmUVOExtOptionPage::RepositoryBrowseClick);

  DuplicateActionGroup =
      Place<hostkit::TPropRadioGroup>(this, RepositoryPage, u"DuplicateActionGroup", Bounds(8, 72, 200, 129));
  DuplicateActionGroup->SetCaption(u" 重复操作 ");
  DuplicateActionGroup->Items().WithUpdate([&] {
    for (const String& item : {String(u"跳过(&S)"), String(u"添加(\r\nA)(&A)"), String(u"强制添加(&F)"),
                               String(u"替换(&R)"), String(u"显示选定内容(&D)")})
      DuplicateActionGroup->Items().Add(item);
  });
  Bind(DuplicateActionGroup, props.AddToRepositoryPropSet, u"DuplicateAction");
  MultipleFindActionGroup =
      Place<hostkit::TPropRadioGroup>(this, RepositoryPage, u"MultipleFindActionGroup", Bounds(216, 72, 200, 89));
  MultipleFindActionGroup->SetCaption(u" 多个查找操作 ");
  MultipleFindActionGroup->Items().WithUpdate([&] {
    for (const String& item : {String(u"跳过(&K)"), String(u"第一次使用(&U)"), String(u"显示选定内容(&I)")})
      MultipleFindActionGroup->Items().Add(item);
  });
  Bind(MultipleFindActionGroup, props.GetFromRepositoryPropSet, u"MultipleFindAction");
}

void TfrmUVOExtOptionPage::BuildColorPage() {
  auto* schemeLabel = Place<TLabel>(this, ColorPage, u"ColorSchemeLabel", Bounds(8, 8, 120, 13));
  schemeLabel->SetCaption(u"配色方案(&C):");
  ColorSchemeComboBox = Place<TComboBox>(this, ColorPage, u"ColorSchemeComboBox", Bounds(8, 24, 193, 21));
  ColorSchemeComboBox->SetStyle(csDropDownList);
  ColorSchemeComboBox->OnChange = TNotifyEvent(this, &TfrmUVOExtOptionPage::ColorSchemeComboBoxChange);
  auto* elementLabel = Place<TLabel>(this, ColorPage, u"ElementLabel", Bounds(8, 52, 120, 13));
  elementLabel->SetCaption(u"元素(&E):");
  ElementList = Place<TListBox>(this, ColorPage, u"ElementList", Bounds(8, 68, 193, 164));
  ElementList->SetStyle(lbOwnerDrawFixed);
  ElementList->SetItemHeight(PPI96(16, 96));
  ElementList->OnDrawItem = TDrawItemEvent(this, &TfrmUVOExtOptionPage::ElementListDrawItem);
  ElementList->OnClick = TNotifyEvent(this, &TfrmUVOExtOptionPage::ElementListClick);
  ColorGrid = Place<TPanel>(this, ColorPage, u"ColorGrid", Bounds(216, 24, 100, 100));
  ColorGrid->SetCaption(String());
  // Wide enough for the longest caption left of the bevel and the longest
  // role name right of it.
  SampleGroupBox = AddGroup(this, ColorPage, u"SampleGroupBox", u"示例", Bounds(216, 132, 281, 132));
  SamplePaintBox = Place<TPaintBox>(this, SampleGroupBox, u"SamplePaintBox", Bounds(2, 15, 277, 115));
  SamplePaintBox->OnPaint = TNotifyEvent(this, &TfrmUVOExtOptionPage::SamplePaintBoxPaint);
  SampleBevel = Place<TBevel>(this, SampleGroupBox, u"SampleBevel", Bounds(127, 19, 2, 107));
  SampleBevel->SetShape(bsLeftLine);
  cbUseColors = Place<TCheckBox>(this, ColorPage, u"cbUseColors", Bounds(8, 244, 193, 17));
  cbUseColors->SetCaption(u"使用的颜色(&U)");
  ColorActionList = new TActionList(this);
  ColorActionList->SetName(u"ColorActionList");
  auto action = [&](const String& Name, const String& Caption, const String& Hint,
                    void (TfrmUVOExtOptionPage::*Run)(TObject*)) {
    auto* result = new TAction(this);
    result->SetName(Name);
    result->SetActionList(ColorActionList);
    result->SetCaption(Caption);
    result->SetHint(Hint);
    result->OnExecute = TNotifyEvent(this, Run);
    return result;
  };
  ColorSaveAction =
      action(u"ColorSaveAction", u"另存为(&S)", sUVOColorSaveCaption, &TfrmUVOExtOptionPage::ColorSaveActionExecute);
  ColorRemoveAction =
      action(u"ColorRemoveAction", u"删除(&R)", u"删除配色方案", &TfrmUVOExtOptionPage::ColorRemoveActionExecute);
  ColorRemoveAction->OnUpdate = TNotifyEvent(this, &TfrmUVOExtOptionPage::ColorRemoveActionUpdate);
  // The buttons stand for the actions.
  auto button = [&](const String& Name, TAction* Action, Integer Top) {
    auto* result = Place<TButton>(this, ColorPage, Name, Bounds(324, Top, 97, 25));
    result->SetCaption(Action->Caption());
    result->SetHint(Action->Hint());
    result->OnClick = [Action](TObject*) { Action->Execute(); };
    return result;
  };
  ColorSaveButton = button(u"ColorSaveButton", ColorSaveAction, 24);
  ColorRemoveButton = button(u"ColorRemoveButton", ColorRemoveAction, 56);
}

void TfrmUVOExtOptionPage::BuildFontPage() {
  GridFontsGroup = AddGroup(this, FontPage, u"GridFontsGroup", u" 网格的字体(&G) ", Bounds(8, 8, 409, 300));
  GridFontsGrid = Place<TStringGrid>(this, GridFontsGroup, u"GridFontsGrid", Bounds(12, 20, 385, 200));
  GridFontsGrid->SetColCount(3);
  GridFontsGrid->SetFixedCols(0);
  GridFontsGrid->SetFixedRows(1);
  GridFontsGrid->SetOptions(GridFontsGrid->Options() + TGridOptions{goRowSelect, goRangeSelect});
  GridFontsGrid->SetScrollBars(ssVertical);
  GridFontsGrid->OnSelectCell = TSelectCellEvent(this, &TfrmUVOExtOptionPage::GridFontsGridSelectCell);
  auto* sampleLabel = Place<TLabel>(this, GridFontsGroup, u"GridFontsSampleLabel", Bounds(12, 232, 60, 13));
  sampleLabel->SetCaption(u"示例 :");
  GridFontsSample = Place<TPanel>(this, GridFontsGroup, u"GridFontsSample", Bounds(76, 228, 221, 57));
  GridFontsSample->SetCaption(sUVOGridFontSampleText);
  FontButton = Place<TButton>(this, GridFontsGroup, u"FontButton", Bounds(305, 228, 92, 25));
  FontButton->SetCaption(u"字体(&F)...");
  FontButton->OnClick = TNotifyEvent(this, &TfrmUVOExtOptionPage::FontButtonClick);
}

void TfrmUVOExtOptionPage::BuildButtonsAndDialogs() {
  auto button = [&](const String& Name, const String& Caption, Integer Left, TModalResult Result) {
    auto* result = Place<TButton>(this, this, Name, Bounds(Left, 365, 75, 25));
    result->SetCaption(Caption);
    result->SetModalResult(Result);
    return result;
  };
  OKButton = button(u"OKButton", u"确定", 286, mrOk);
  OKButton->SetDefault(true);
  CancelButton = button(u"CancelButton", u"取消", 366, mrCancel);
  CancelButton->SetCancel(true);
  HelpButton = button(u"HelpButton", sUVOExtOptionPageHelp, 446, mrNone);
  HelpButton->OnClick = TNotifyEvent(this, &TfrmUVOExtOptionPage::HelpButtonClick);

  OpenDialog = new TOpenDialog(this);
  OpenDialog->SetName(u"OpenDialog");
  FontDialog = new TFontDialog(this);
  FontDialog->SetName(u"FontDialog");
  FontDialog->SetMinFontSize(8);
  FontDialog->SetMaxFontSize(26);
  FontDialog->SetOptions({fdEffects, fdLimitSize});
  FontDialog->OnShow = TNotifyEvent(this, &TfrmUVOExtOptionPage::FontDialogShow);
  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetName(u"OpenDialog1");
  OpenDialog1->SetDefaultExt(u"exe");
  OpenDialog1->SetFilter(sUVOExtOptionPageExeFilter);
  OpenDialog1->SetOptions({ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});
}

void TfrmUVOExtOptionPage::InitFontGrid() {
  const Integer rowHeight = MeasureText(*GridFontsGrid->Font(), u"|").cy + PPI96(4, 96);
  GridFontsGrid->SetDefaultRowHeight(rowHeight);
  GridFontsGrid->SetRowCount(UVOLanguages->Count() + 1);
  const Integer line = GridFontsGrid->GridLineWidth();
  const Integer room = GridFontsGrid->ClientWidth() - GetSystemMetrics(SM_CXVSCROLL) - 3 * line - 4;
  const Integer widths[3] = {GridFontsGrid->ColWidths(0), GridFontsGrid->ColWidths(1), GridFontsGrid->ColWidths(2)};
  const Integer total = widths[0] + widths[1] + widths[2];
  for (Integer c = 0; c < 3; ++c) GridFontsGrid->SetColWidths(c, widths[c] * room / total);
  const Integer rowPitch = rowHeight + line;
  GridFontsGrid->SetHeight((GridFontsGrid->Height() / rowPitch) * rowPitch + line);

  for (Integer i = 0; i < UVOLanguages->Count(); ++i) {
    const String name = UVOLanguages->GetName(i);
    const auto before = std::find_if(FRowToLangIndexMap.begin(), FRowToLangIndexMap.end(), [&](Integer Other) {
      return AnsiCompareStr(UVOLanguages->GetName(Other), name) > 0;
    });
    FRowToLangIndexMap.insert(before, i);
  }
  FRowToLangIndexMap.insert(FRowToLangIndexMap.begin(), 0);
}

pantil::TFont* TfrmUVOExtOptionPage::RowFont(Integer Row) const {
  return FTempGridFonts->GetFont(UVOLanguages->GetLCID(RowToLangIndex(Row)));
}

void TfrmUVOExtOptionPage::FillFontGrid() {
  GridFontsGrid->SetCells(0, 0, sUVOGridFontLabelLang);
  GridFontsGrid->SetCells(1, 0, sUVOGridFontLabelFont);
  GridFontsGrid->SetCells(2, 0, sUVOGridFontLabelSize);
  for (Integer row = 1; row < GridFontsGrid->RowCount(); ++row) {
    const TFont* font = RowFont(row);
    GridFontsGrid->SetCells(0, row, UVOLanguages->GetName(RowToLangIndex(row)));
    GridFontsGrid->SetCells(1, row, font->Name());
    GridFontsGrid->SetCells(2, row, IntToStr(font->Size()));
  }
}

void TfrmUVOExtOptionPage::ShowFontSample(Integer Row) {
  if (Row < 1 || Row >= GridFontsGrid->RowCount()) return;
  GridFontsSample->Font()->Assign(*RowFont(Row));
}

void TfrmUVOExtOptionPage::GridFontsGridSelectCell(TObject*, Integer, Integer ARow, bool&) {
  ShowFontSample(ARow);
}

void TfrmUVOExtOptionPage::FontButtonClick(TObject* Sender) {
  if (!dynamic_cast<TButton*>(Sender)) return;
  const TGridRect selection = GridFontsGrid->Selection();
  FontDialog->SetFont(RowFont(GridFontsGrid->Row()));
  FontDialog->SetTag(selection.Top == selection.Bottom ? RowToLangIndex(GridFontsGrid->Row()) : -1);
  if (!FontDialog->Execute()) return;
  for (Integer row = std::max(selection.Top, 1); row <= selection.Bottom; ++row)
    FTempGridFonts->Add(UVOLanguages->GetLCID(RowToLangIndex(row)))->Assign(*FontDialog->Font());
  FillFontGrid();
  ShowFontSample(GridFontsGrid->Row());
}

void TfrmUVOExtOptionPage::FontDialogShow(TObject*) {
  if (FontDialog->Tag() == -1) return;
  const String caption =
      Format(sUVOGridFontDialogCaption, {UVOLanguages->GetName(static_cast<Integer>(FontDialog->Tag()))});
  SendMessage(FontDialog->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
}

void TfrmUVOExtOptionPage::LoadColorPage() {
  const Integer width = ColorGrid->ClientWidth() / 4;
  const Integer height = ColorGrid->ClientHeight() / 4;
  for (Integer i = 0; i < 16; ++i) {
    auto* panel = Place<TPanel>(this, ColorGrid, String(), Bounds((i % 4) * width, (i / 4) * height, width, height));
    panel->SetCaption(String());
    panel->SetBevelOuter(bvLowered);
    panel->SetBevelWidth(2);
    panel->SetColor(kPalette[i]);
    panel->OnClick = TNotifyEvent(this, &TfrmUVOExtOptionPage::ColorPanelClick);
  }
  cbUseColors->SetChecked(UVOColorSchemes->UseColors());
  for (Integer i = 0; i < FTempColorSchemes->Count(); ++i)
    ColorSchemeComboBox->Items().Add(FTempColorSchemes->ColorScheme(i)->SchemeDisName());
  const Integer selected = FTempColorSchemes->Selected();
  ColorSchemeComboBox->SetItemIndex(selected == -1 ? 0 : selected);
  ColorSchemeComboBoxChange(ColorSchemeComboBox);
}

void TfrmUVOExtOptionPage::StoreElementColors() {
  if (FCurrentlySelectedColor == -1) return;
  FTempColorSchemes->ColorScheme(FCurrentlySelectedColor)->LoadFrom(ElementList->Items());
}

void TfrmUVOExtOptionPage::ColorSchemeComboBoxChange(TObject*) {
  StoreElementColors();
  FCurrentlySelectedColor = ColorSchemeComboBox->ItemIndex();
  ElementList->Items().Clear();
  if (FCurrentlySelectedColor != -1)
    FTempColorSchemes->ColorScheme(FCurrentlySelectedColor)->CopyTo(ElementList->Items());
  SamplePaintBox->Repaint();
  ElementList->SetItemIndex(0);
}

void TfrmUVOExtOptionPage::ColorPanelClick(TObject* Sender) {
  const Integer element = ElementList->ItemIndex();
  if (element == -1) {
    Beep();
    return;
  }
  ElementList->Items().PutObject(element, ColorToObject(static_cast<TPanel*>(Sender)->Color()));
  ElementList->Invalidate();
  SamplePaintBox->Repaint();
}

void TfrmUVOExtOptionPage::ElementListClick(TObject*) {
  SamplePaintBox->Repaint();
}

void TfrmUVOExtOptionPage::PageControl1Change(TObject*) {
  if (PageControl1->ActivePage() != ColorPage) return;
  ElementList->SetFocus();
  if (ElementList->ItemIndex() == -1) ElementList->SetItemIndex(0);
  SamplePaintBox->Repaint();
}

void TfrmUVOExtOptionPage::PageControl1Enter(TObject*) {
  if (PageControl1->ActivePage() != ColorPage) return;
  ColorSchemeComboBox->SetFocus();
  if (ColorSchemeComboBox->ItemIndex() == -1) ColorSchemeComboBox->SetItemIndex(0);
  ColorSchemeComboBoxChange(ColorSchemeComboBox);
}

bool TfrmUVOExtOptionPage::AskSchemeName(String& Name) {
  for (;;) {
    String answer;
    if (!InputQuery(sUVOColorSaveCaption, sUVOColorSavePrompt, answer)) return false;
    if (answer.empty()) continue;
    if (IsBuiltInName(answer)) {
      ShowError(sUVOColorCannotOverwrite);
      continue;
    }
    Name = answer;
    return true;
  }
}

void TfrmUVOExtOptionPage::ColorSaveActionExecute(TObject*) {
  String name;
  if (!AskSchemeName(name)) return;
  if (FTempColorSchemes->IndexOf(name) != -1 &&
      MessageDlg(Format(sUVOColorReplaceScheme, {name}), mtConfirmation, mbYesNo, 0) != mrYes)
    return;
  auto scheme = std::make_unique<TUVOColorScheme>(name, name);
  scheme->LoadFrom(ElementList->Items());
  FTempColorSchemes->Add(std::move(scheme));
  Integer index = ColorSchemeComboBox->Items().IndexOf(name);
  if (index == -1) index = ColorSchemeComboBox->Items().Add(name);
  ColorSchemeComboBox->SetItemIndex(index);
  FCurrentlySelectedColor = FTempColorSchemes->IndexOf(name);
}

void TfrmUVOExtOptionPage::ColorRemoveActionUpdate(TObject*) {
  const Integer shown = ColorSchemeComboBox->ItemIndex();
  const bool enabled = FTempColorSchemes->Count() > 1 && shown != -1 && !FTempColorSchemes->ColorScheme(shown)->IsOEM();
  ColorRemoveAction->SetEnabled(enabled);
  ColorRemoveButton->SetEnabled(enabled);
}

void TfrmUVOExtOptionPage::ColorRemoveActionExecute(TObject*) {
  if (ColorSchemeComboBox->Items().Count() <= 1) return;
  const String shown = ColorSchemeComboBox->Text();
  if (MessageDlg(Format(sUVOColorRemoveScheme, {shown}), mtConfirmation, mbYesNo, 0) != mrYes) return;
  const Integer index = ColorSchemeComboBox->ItemIndex();
  FTempColorSchemes->Delete(index);
  ColorSchemeComboBox->Items().Delete(index);
  ColorSchemeComboBox->SetItemIndex(ColorSchemeComboBox->Items().Count() > 0 ? 0 : -1);
  FCurrentlySelectedColor = -1;
  ColorSchemeComboBoxChange(ColorSchemeComboBox);
}

void TfrmUVOExtOptionPage::RepositoryBrowseClick(TObject*) {
  const String current = UVOExpandRootMacro(RepositoryFilenameComboBox->Text());
  OpenDialog->SetFileName(current);
  OpenDialog->SetInitialDir(ExtractFilePath(current));
  OpenDialog->SetDefaultExt(u"tmx");
  OpenDialog->SetFilter(sUVORepositoryOpenFilter);
  OpenDialog->SetTitle(sUVOExtOptionPageRepositoryTitle);
  if (OpenDialog->Execute()) RepositoryFilenameComboBox->SetText(OpenDialog->FileName());
}

void TfrmUVOExtOptionPage::btnEditorClick(TObject*) {
  OpenDialog1->SetTitle(sUVOExtOptionPageOpen);
  if (OpenDialog1->Execute()) ebEditor->SetText(OpenDialog1->FileName());
}

void TfrmUVOExtOptionPage::HelpButtonClick(TObject*) {
  if (PageControl1->ActivePage()) Application->HelpContext(PageControl1->ActivePage()->HelpContext());
}

void TfrmUVOExtOptionPage::TakeInOptionPages() {
  for (const TOptionPageClass pageClass : *OptionPages) {
    TForm* form = pageClass(this);
    form->Hide();
    for (Integer i = 0; i < form->ControlCount(); ++i) {
      auto* pages = dynamic_cast<TPageControl*>(form->Controls(i));
      if (!pages) continue;
      while (pages->PageCount() > 0) pages->Pages(0)->SetPageControl(PageControl1);
      break;
    }
  }
}

TfrmUVOExtOptionPage::~TfrmUVOExtOptionPage() {
  for (Integer i = 0; i < ComponentCount(); ++i)
    if (auto* form = dynamic_cast<TCustomForm*>(Components(i))) form->SetModalResult(ModalResult());
  if (ModalResult() == mrOk) {
    Guarded(this, [&] { ApplyRepositoryFile(); });
    Guarded(this, [&] { UVOINTOptionProps->SaveOptions(); });
    Guarded(this, [&] {
      TranslatedStatus = UVOINTOptionProps->UseNewlyTranslated->Value() ? rsNewlyTranslated : rsTranslated;
    });
    Guarded(this, [&] { ApplyColors(); });
    Guarded(this, [&] { ApplyFonts(); });
  } else {
    Guarded(this, [&] { UVOINTOptionProps->LoadOptions(); });
  }
}

void TfrmUVOExtOptionPage::ApplyRepositoryFile() {
  String name = UVOExpandRootMacro(RepositoryFilenameComboBox->Text());
  if (name.empty()) name = UVORepositoryGetFileName();
  if (name.empty()) name = UVOExpandRootMacro(UVOINTOptionProps->RepositoryFilename->Default());
  name = ExpandFileName(name);
  if (ExtractFileExt(name).empty()) name += u".tmx";
  if (!SameFileName(name, UVORepositoryGetFileName())) {
    if (SaveCurrentRepository())
      RepositoryOpen(name);
    else
      name = UVORepositoryGetFileName();
  }
  RepositoryFilenameComboBox->SetText(UVOCollapseRootMacro(name));
}

void TfrmUVOExtOptionPage::ApplyColors() {
  StoreElementColors();
  const bool useColorsChanged = UVOColorSchemes->UseColors() != cbUseColors->Checked();
  UVOColorSchemes->Assign(*FTempColorSchemes);
  UVOColorSchemes->SetSelected(ColorSchemeComboBox->ItemIndex());
  UVOColorSchemes->SetUseColors(cbUseColors->Checked());
  UVOColorSchemes->SaveAll(useColorsChanged);
}

void TfrmUVOExtOptionPage::ApplyFonts() {
  UVOGridFonts->Merge(*FTempGridFonts);
  UVOGridFonts->SaveAll();
  UVOGridFonts->FontChanged();
}

namespace uvoextoptionpage {

void Initialize() {
  if (!OptionPages) OptionPages = std::make_unique<std::vector<TOptionPageClass>>();
}

void Finalize() {
  OptionPages.reset();
}

}  // namespace uvoextoptionpage

}  // namespace uvobase
