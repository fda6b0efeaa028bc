/*
 * Runs the options dialog of the translation environment: the constructor builds the pages, wires
 * their events and loads the stored options, and the destructor applies or drops the edits. Font
 * and colour work is passed on to two editor objects that are given this form's controls, so the
 * controls must exist first. Further pages come from a list of registered form makers, which
 * Initialize has to create before anything registers or the dialog is built. Because the edits are
 * applied on destruction, closing with OK takes effect only when the form is freed.
 */
#include "translation/manager/uvoextoptionpage.h"

#include <algorithm>
#include <functional>

#include "platform/pantil/controls_place.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvooptioncontrols.h"
#include "translation/manager/uvorepositoryframe.h"
#include "translation/manager/uvorepositoryutil.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvonewrepositoryengine.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvotypes.h"

namespace uvobase {

using namespace pantil;

namespace {

std::unique_ptr<std::vector<TOptionPageClass>> OptionPages;

// The help context given here is the one HelpButtonClick opens while the page is active.
TTabSheet* AddPage(TComponent* Owner, TPageControl* Pages, const String& Name, const String& Caption,
                   Integer HelpContext) {
  auto* page = new TTabSheet(Owner);
  page->SetName(Name);
  page->SetPageControl(Pages);
  page->SetCaption(Caption);
  page->SetHelpContext(HelpContext);
  return page;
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
  // Each round offers a fresh dialog, until a save succeeds or the user cancels. Failures that are
  // not an Exception are not caught here and pass on to the caller.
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

// Needs the list that Initialize creates. Registering the same class twice enters it twice, and
// its pages then appear twice.
void RegisterOptionPage(TOptionPageClass PageClass) {
  OptionPages->push_back(PageClass);
}

// Removes the first matching entry only; a class that was never registered leaves the list as it
// is.
void UnregisterOptionPage(TOptionPageClass PageClass) {
  const auto found = std::find(OptionPages->begin(), OptionPages->end(), PageClass);
  if (found != OptionPages->end()) OptionPages->erase(found);
}

TfrmUVOExtOptionPage::TfrmUVOExtOptionPage(TComponent* AOwner) : TForm(AOwner) {
  // The rest of the form uses the options without testing for null, the destructor included.
  // Throwing here covers that as well, since the destructor of an object whose constructor threw
  // does not run.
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

  // Both editors are handed control pointers by value, so they can be made only after all the
  // Build methods. FontDialog comes from the last of these, BuildButtonsAndDialogs.
  FFontEditor = std::make_unique<TUVOGridFontEditor>(TUVOGridFontControls{GridFontsGrid, GridFontsSample, FontDialog});
  FColorEditor = std::make_unique<TUVOColorSchemeEditor>(
      TUVOColorControls{ColorSchemeComboBox, ElementList, ColorGrid, SamplePaintBox, SampleBevel, cbUseColors});
  InitFontGrid();
  FFontEditor->FillGrid();
  FFontEditor->UpdateSample(1);
  UVOINTOptionProps->LoadOptions();
  // Inside the host, the two switches that BuildEnvironmentPage hid are shown again.
  if (InIDE) {
    AutoCompileProject->Show();
    ShowTranslationManager->Show();
    ResDLLWizardGroup->SetCaption(sUVOExtOptionPageResDLLWizard);
    gbTM->SetCaption(sUVOExtOptionPageTM);
  }
  FColorEditor->LoadColors(this, TNotifyEvent(this, &TfrmUVOExtOptionPage::ColorPanelClick));
  TakeInOptionPages();
  PageControl1->SetActivePage(EnvironmentPage);
  // The handlers are attached after the first page has been made active, so that this switch
  // cannot run them while the form is still being built.
  PageControl1->OnChange = TNotifyEvent(this, &TfrmUVOExtOptionPage::PageControl1Change);
  PageControl1->OnEnter = TNotifyEvent(this, &TfrmUVOExtOptionPage::PageControl1Enter);
}

void TfrmUVOExtOptionPage::BuildEnvironmentPage() {
  // Assigns to the base class part of the form, which sets all the inherited control pointers in
  // one step.
  static_cast<TUVOGeneralOptionControls&>(*this) = BuildGeneralOptions(this, EnvironmentPage);
  // The switches of the host's projects show only inside the host.
  AutoCompileProject->Hide();
  ShowTranslationManager->Hide();
  btnEditor->OnClick = TNotifyEvent(this, &TfrmUVOExtOptionPage::btnEditorClick);
}

void TfrmUVOExtOptionPage::BuildRepositoryPage() {
  const TUVORepositoryOptionControls c = BuildRepositoryOptions(this, RepositoryPage);
  RepositoryGroup = c.RepositoryGroup;
  RepositoryFilenameComboBox = c.RepositoryFilenameComboBox;
  RepositoryBrowse = c.RepositoryBrowse;
  DuplicateActionGroup = c.DuplicateActionGroup;
  MultipleFindActionGroup = c.MultipleFindActionGroup;
  RepositoryBrowse->OnClick = TNotifyEvent(this, &TfrmUVOExtOptionPage::RepositoryBrowseClick);
}

void TfrmUVOExtOptionPage::BuildColorPage() {
  const TUVOColorOptionControls c = BuildColorOptions(this, ColorPage, sUVOColorSaveCaption);
  ColorSchemeComboBox = c.Editor.ColorSchemeComboBox;
  ElementList = c.Editor.ElementList;
  ColorGrid = c.Editor.ColorGrid;
  SampleGroupBox = c.SampleGroupBox;
  SamplePaintBox = c.Editor.SamplePaintBox;
  SampleBevel = c.Editor.SampleBevel;
  cbUseColors = c.Editor.cbUseColors;
  ColorActionList = c.ColorActionList;
  ColorSaveAction = c.ColorSaveAction;
  ColorRemoveAction = c.ColorRemoveAction;
  ColorSaveButton = c.ColorSaveButton;
  ColorRemoveButton = c.ColorRemoveButton;
  ColorSchemeComboBox->OnChange = TNotifyEvent(this, &TfrmUVOExtOptionPage::ColorSchemeComboBoxChange);
  ElementList->OnDrawItem = TDrawItemEvent(this, &TfrmUVOExtOptionPage::ElementListDrawItem);
  ElementList->OnClick = TNotifyEvent(this, &TfrmUVOExtOptionPage::ElementListClick);
  SamplePaintBox->OnPaint = TNotifyEvent(this, &TfrmUVOExtOptionPage::SamplePaintBoxPaint);
  ColorSaveAction->OnExecute = TNotifyEvent(this, &TfrmUVOExtOptionPage::ColorSaveActionExecute);
  ColorRemoveAction->OnExecute = TNotifyEvent(this, &TfrmUVOExtOptionPage::ColorRemoveActionExecute);
  ColorRemoveAction->OnUpdate = TNotifyEvent(this, &TfrmUVOExtOptionPage::ColorRemoveActionUpdate);
}

void TfrmUVOExtOptionPage::BuildFontPage() {
  const TUVOFontOptionControls c = BuildFontOptions(this, FontPage);
  GridFontsGroup = c.GridFontsGroup;
  GridFontsGrid = c.GridFontsGrid;
  GridFontsSample = c.GridFontsSample;
  FontButton = c.FontButton;
  GridFontsGrid->OnSelectCell = TSelectCellEvent(this, &TfrmUVOExtOptionPage::GridFontsGridSelectCell);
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
  // A result of mrNone keeps the dialog open when Help is clicked, unlike the other two buttons.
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

// Fits the font grid to its font and its width. The row height follows the height of a text line,
// the three columns share the available width in their old proportions, and the grid's height is
// adjusted to whole rows.
void TfrmUVOExtOptionPage::InitFontGrid() {
  const Integer rowHeight = MeasureText(*GridFontsGrid->Font(), u"|").cy + PPI96(4, 96);
  GridFontsGrid->SetDefaultRowHeight(rowHeight);
  const Integer line = GridFontsGrid->GridLineWidth();
  // Room for a vertical scroll bar is set aside whether or not one is showing, so its appearance
  // does not push the columns out of view.
  const Integer room = GridFontsGrid->ClientWidth() - GetSystemMetrics(SM_CXVSCROLL) - 3 * line - 4;
  const Integer widths[3] = {GridFontsGrid->ColWidths(0), GridFontsGrid->ColWidths(1), GridFontsGrid->ColWidths(2)};
  const Integer total = widths[0] + widths[1] + widths[2];
  // Multiplying before dividing keeps the proportions in whole numbers: widths of 100, 100 and 200
  // in a room of 300 become 75, 75 and 150. The division rounds down, so the columns together
  // never exceed the room.
  for (Integer c = 0; c < 3; ++c) GridFontsGrid->SetColWidths(c, widths[c] * room / total);
  const Integer rowPitch = rowHeight + line;
  // With a row pitch of 20 and a line of 1, a height of 207 becomes 10 * 20 + 1 = 201, so no row
  // is cut off at the bottom.
  GridFontsGrid->SetHeight((GridFontsGrid->Height() / rowPitch) * rowPitch + line);
}

void TfrmUVOExtOptionPage::GridFontsGridSelectCell(TObject*, Integer, Integer ARow, bool&) {
  FFontEditor->UpdateSample(ARow);
}

void TfrmUVOExtOptionPage::FontButtonClick(TObject* Sender) {
  // A call whose sender is null or not a button is ignored.
  if (dynamic_cast<TButton*>(Sender)) FFontEditor->ChooseFont();
}

void TfrmUVOExtOptionPage::FontDialogShow(TObject*) {
  FFontEditor->FontDialogShow();
}

void TfrmUVOExtOptionPage::ColorSchemeComboBoxChange(TObject*) {
  FColorEditor->ColorSchemeComboBoxChange();
}

void TfrmUVOExtOptionPage::ColorPanelClick(TObject* Sender) {
  FColorEditor->PanelClick(Sender);
}

void TfrmUVOExtOptionPage::ElementListDrawItem(TWinControl*, Integer Index, const TRect& Rect, TOwnerDrawState) {
  FColorEditor->ElementListDrawItem(Index, Rect);
}

void TfrmUVOExtOptionPage::ElementListClick(TObject*) {
  SamplePaintBox->Repaint();
}

void TfrmUVOExtOptionPage::SamplePaintBoxPaint(TObject*) {
  FColorEditor->SamplePaintBoxPaint();
}

// Switching to the colour page puts the focus on the element list and makes sure an element is
// selected, as an index of -1 means none. The sample is then repainted. Other pages need no
// preparation.
void TfrmUVOExtOptionPage::PageControl1Change(TObject*) {
  if (PageControl1->ActivePage() != ColorPage) return;
  ElementList->SetFocus();
  if (ElementList->ItemIndex() == -1) ElementList->SetItemIndex(0);
  SamplePaintBox->Repaint();
}

// Entering the page control while the colour page is active goes to the scheme box instead of the
// element list. The change handler is called directly, so it runs even when a scheme was selected
// already.
void TfrmUVOExtOptionPage::PageControl1Enter(TObject*) {
  if (PageControl1->ActivePage() != ColorPage) return;
  ColorSchemeComboBox->SetFocus();
  if (ColorSchemeComboBox->ItemIndex() == -1) ColorSchemeComboBox->SetItemIndex(0);
  ColorSchemeComboBoxChange(ColorSchemeComboBox);
}

void TfrmUVOExtOptionPage::ColorSaveActionExecute(TObject*) {
  FColorEditor->ColorSaveActionExecute();
}

void TfrmUVOExtOptionPage::ColorRemoveActionUpdate(TObject*) {
  const bool enabled = FColorEditor->CanRemoveScheme();
  ColorRemoveAction->SetEnabled(enabled);
  // The button is switched together with the action, so both show the same state.
  ColorRemoveButton->SetEnabled(enabled);
}

void TfrmUVOExtOptionPage::ColorRemoveActionExecute(TObject*) {
  FColorEditor->ColorRemoveActionExecute();
}

// The dialog needs a real path, so the root macro is expanded first. The chosen file goes into the
// box as a full path, and ApplyRepositoryFile puts the macro back later. Cancelling leaves the box
// unchanged.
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

// Creates a form for each registered class and moves the pages of its first page control into this
// dialog. The form itself stays hidden and gives up only its pages.
void TfrmUVOExtOptionPage::TakeInOptionPages() {
  for (const TOptionPageClass pageClass : *OptionPages) {
    TForm* form = pageClass(this);
    form->Hide();
    // Moving a page takes it out of its old control, so the loop below keeps taking page 0 until
    // none is left; a rising index would skip every second page. The search ends at the first page
    // control found.
    for (Integer i = 0; i < form->ControlCount(); ++i) {
      auto* pages = dynamic_cast<TPageControl*>(form->Controls(i));
      if (!pages) continue;
      while (pages->PageCount() > 0) pages->Pages(0)->SetPageControl(PageControl1);
      break;
    }
  }
}

// Only mrOk applies the edits; any other result reloads the stored options. Each step runs under
// Guarded for two reasons: one failure must not keep the later steps from running, and an
// exception leaving a destructor would end the program.
TfrmUVOExtOptionPage::~TfrmUVOExtOptionPage() {
  // The forms owned by this one get the same modal result before anything is applied, so their own
  // code can tell OK from Cancel.
  for (Integer i = 0; i < ComponentCount(); ++i)
    if (auto* form = dynamic_cast<TCustomForm*>(Components(i))) form->SetModalResult(ModalResult());
  if (ModalResult() == mrOk) {
    // This step settles the text of the repository box and may change it back, so it has to come
    // before the options are saved.
    Guarded(this, [&] { ApplyRepositoryFile(); });
    Guarded(this, [&] { UVOINTOptionProps->SaveOptions(); });
    Guarded(this, [&] {
      TranslatedStatus = UVOINTOptionProps->UseNewlyTranslated->Value() ? rsNewlyTranslated : rsTranslated;
    });
    Guarded(this, [&] { FColorEditor->Apply(); });
    Guarded(this, [&] { FFontEditor->Apply(); });
  } else {
    Guarded(this, [&] { UVOINTOptionProps->LoadOptions(); });
  }
}

// Makes the repository named in the box the current one. An empty box falls back to the current
// repository, then to the option's default. The name is made absolute and gets an extension if it
// has none, so D:\tm\main becomes D:\tm\main.tmx. When it is already the current file, nothing is
// saved or opened.
void TfrmUVOExtOptionPage::ApplyRepositoryFile() {
  String name = UVOExpandRootMacro(RepositoryFilenameComboBox->Text());
  if (name.empty()) name = UVORepositoryGetFileName();
  if (name.empty()) name = UVOExpandRootMacro(UVOINTOptionProps->RepositoryFilename->Default());
  name = ExpandFileName(name);
  if (ExtractFileExt(name).empty()) name += u".tmx";
  if (!SameFileName(name, UVORepositoryGetFileName())) {
    // Unsaved changes are dealt with before another file is opened, and the switch goes ahead only
    // if they are saved or there were none.
    if (SaveCurrentRepository()) {
      // Read after the save, because the user may just have saved the repository under another
      // name.
      const String previous = UVORepositoryGetFileName();
      try {
        RepositoryOpen(name);
      } catch (...) {
        // A file that cannot be read leaves the repository saved just now
        // in place, under its name and named by the option.
        RepositoryFilenameComboBox->SetText(UVOCollapseRootMacro(previous));
        // The box is corrected before this call, so it names the previous file even if reopening
        // fails too. The rethrow then lets Guarded show the error, and the remaining steps of the
        // destructor still run.
        RepositoryOpen(previous);
        throw;
      }
    } else {
      // The user gave up saving, so the box returns to the repository that is still open.
      name = UVORepositoryGetFileName();
    }
  }
  RepositoryFilenameComboBox->SetText(UVOCollapseRootMacro(name));
}

namespace uvoextoptionpage {

// A repeated call keeps the list and the classes registered so far.
void Initialize() {
  if (!OptionPages) OptionPages = std::make_unique<std::vector<TOptionPageClass>>();
}

// Drops all registrations; Initialize must run again before the list is used.
void Finalize() {
  OptionPages.reset();
}

}  // namespace uvoextoptionpage

}  // namespace uvobase
