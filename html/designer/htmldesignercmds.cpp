// The command form: its making, the designer options it starts from, and
// what binding a designer frame's browser changes.
#include "html/designer/htmldesignercmds.h"

#include "html/designer/htmlcurrentmodule.h"
#include "html/designer/htmldesignermodule.h"
#include "html/designer/htmlelementregions.h"
#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "platform/browser/glyphpictures.h"
#include "platform/browser/positioning.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/projectimages.h"
#include "platform/hostkit/core/toolpalette.h"
#include "platform/win/modules.h"

namespace markdesk {

// Set only once the constructor has returned, so code that runs while the form is being made still
// finds null here. The destructor clears it again, and users test it first.
THTMLDesignerCommands* HTMLDesignerCommands = nullptr;

namespace {

// The package's file, whose "GIFS" resources the glyph table names.
const String sDesignerPackageFile = u"markdesk.qpl";

// One picture of a tag. Tags with a begin and an end picture have two rows, told apart by TagType:
// 0 for the begin picture, 1 for the end one.
struct TGlyphRow {
  const char16_t* Tag;
  const char16_t* Image;
  Integer TagType;
  Integer Width;
};
constexpr TGlyphRow kGlyphs[] = {
    {u"a", u"anchor", 0, 20},        {u"br", u"br", 0, 20},           {u"script", u"script", 0, 20},
    {u"comment", u"comment", 1, 20}, {u"div", u"divbgn", 0, 43},      {u"div", u"divend", 1, 43},
    {u"form", u"formbgn", 0, 43},    {u"form", u"formend", 1, 43},    {u"p", u"pbgn", 0, 20},
    {u"p", u"pend", 1, 20},          {u"span", u"spanbgn", 0, 43},    {u"span", u"spanend", 1, 43},
    {u"style", u"style", 0, 20},     {u"unknown", u"unknown", 0, 23},
};

// The four small images of HTMLImageList: a font that is not TrueType, a
// TrueType font, an HTML file, an HTML file that is neither on disk nor
// open.
void FillHTMLImageList(pantil::TImageList& Images) {
  // The order is the contract: each image's place here is added to the image offset elsewhere.
  // Blue lands at 2, the page image, and red at 3, the missing-file mark, so a new colour may only
  // go at the end.
  for (pantil::TColor colour : {pantil::clGray, pantil::clNavy, pantil::clBlue, pantil::clRed}) {
    pantil::TBitmap image;
    image.SetSize(16, 16);
    image.Canvas().Brush().SetColor(colour);
    image.Canvas().FillRect(pantil::Rect(0, 0, 16, 16));
    Images.Add(image, nullptr);
  }
}

}  // namespace

// Makes the components first, then the actions, toolbars and menus, and runs FormCreate near the
// end because that works on all of them. The components are owned by the form, so the destructor
// deletes none of them itself.
THTMLDesignerCommands::THTMLDesignerCommands(rtl::TComponent* AOwner) : hostkit::TIDEToolbarForm(AOwner) {
  ImageList1 = new pantil::TImageList(this);
  ImageList1->SetName(u"ImageList1");
  ActionList->SetImages(ImageList1);
  HTMLImageList = new pantil::TImageList(this);
  HTMLImageList->SetName(u"HTMLImageList");
  FillHTMLImageList(*HTMLImageList);
  CommandUpdater = new browser::TWebBrowserCommandUpdater(this);
  CommandUpdater->SetName(u"CommandUpdater");
  CommandUpdater->AfterCommand =
      browser::TWebBrowserCommandUpdater::TAfterCommandEvent(this, &THTMLDesignerCommands::CommandUpdaterAfterCommand);
  CommandUpdater->OnBrowserChanged = rtl::TNotifyEvent(this, &THTMLDesignerCommands::CommandUpdaterBrowserChanged);
  // What the four behaviour wrappers have in common; the class each one makes and its events are
  // set by the lines that follow each call.
  const auto wrapper = [this](const char16_t* Name, const char16_t* GUID, const char16_t* URL) {
    auto* w = new browser::TBehaviorWrapper(this);
    w->SetName(Name);
    w->GUID = GUID;
    w->Namespace = u"HTML";
    w->URL = URL;
    return w;
  };
  GridBehaviorWrapper = wrapper(u"GridBehaviorWrapper", u"{4BBFE5C3-8F0D-4A45-929B-026D3949929A}", u"grid");
  GridBehaviorWrapper->BehaviorClass = [] { return std::make_unique<browser::TBodyGridBehavior>(); };
  // The grid has three handlers of its own, one of which can supply the behaviour. The other
  // wrappers are each passed to KeepBehavior with the field that belongs to them.
  GridBehaviorWrapper->OnCreateBehavior =
      browser::TBehaviorWrapper::TCreateBehaviorEvent(this, &THTMLDesignerCommands::GridBehaviorCreate);
  GridBehaviorWrapper->OnBehaviorCreated =
      browser::TBehaviorWrapper::TBehaviorEvent(this, &THTMLDesignerCommands::GridBehaviorCreated);
  GridBehaviorWrapper->OnBehaviorDestroyed =
      browser::TBehaviorWrapper::TBehaviorEvent(this, &THTMLDesignerCommands::GridBehaviorDestroyed);
  FocusBehaviorWrapper = wrapper(u"FocusBehaviorWrapper", u"{F71D12EF-5CA9-44BA-8B6E-4B3980B44486}", u"Focus");
  FocusBehaviorWrapper->BehaviorClass = [] { return std::make_unique<browser::TFocusBehavior>(); };
  KeepBehavior(*FocusBehaviorWrapper, FFocusBehavior);
  EditFocusBehaviorWrapper =
      wrapper(u"EditFocusBehaviorWrapper", u"{DB6B2CB3-CA44-47E8-8305-06DB7C0D1189}", u"EditFocus");
  EditFocusBehaviorWrapper->BehaviorClass = [] { return std::make_unique<browser::TEditFocusBehavior>(); };
  KeepBehavior(*EditFocusBehaviorWrapper, FEditFocusBehavior);
  RegionBehaviorWrapper =
      wrapper(u"RegionBehaviorWrapper", u"{B2CED90C-BB32-4422-9AC6-722F98470B30}", u"ControlRegion");
  RegionBehaviorWrapper->BehaviorClass = [] { return std::make_unique<TRegionBehavior>(); };
  KeepBehavior(*RegionBehaviorWrapper, FRegionBehavior);
  HTMLEditHost = new browser::THTMLEditHost(this);
  HTMLEditHost->SetName(u"HTMLEditHost");
  // The grid size stays 0 by 0 until FormCreate reads the designer options, and keeps that value
  // when there are none.
  HTMLEditHost->SetGridSizeX(0);
  HTMLEditHost->SetGridSizeY(0);
  HTMLTableDesigner = new browser::THTMLTableDesigner(this);
  HTMLDragDropDesigner = new browser::THTMLDragDropDesigner(this);
  HTMLRegionDesigner = new browser::THTMLRegionDesigner(this);
  SelectionDesigner1 = new browser::TSelectionDesigner(this);
  DisplayServices1 = new browser::TDisplayServices(this);
  WebColorDlg1 = new markpanels::TWebColorDlg(this);
  WebColorDlg1->SetName(u"WebColorDlg1");
  WebColorDlg1->AllowColorNames = false;
  WebColorDlg1->OnAccept = rtl::TNotifyEvent(this, &THTMLDesignerCommands::WebColorDlg1Accept);
  // Both timers start disabled, so neither handler can run while the form is still being made.
  const auto timer = [this](const char16_t* Name, void (THTMLDesignerCommands::*Handler)(rtl::TObject*)) {
    auto* t = new pantil::TTimer(this);
    t->SetName(Name);
    t->SetEnabled(false);
    t->SetInterval(kSelectionTimerInterval);
    t->OnTimer = rtl::TNotifyEvent(this, Handler);
    return t;
  };
  SelectionTimer = timer(u"SelectionTimer", &THTMLDesignerCommands::SelectionTimerTimer);
  CaretPosChangeTimer = timer(u"CaretPosChangeTimer", &THTMLDesignerCommands::CaretPosChangeTimerTimer);
  // These three calls must come before FormCreate, which takes its category from WebBrowserBold1
  // and attaches actions to the three combo boxes.
  MakeActions();
  MakeToolbars();
  MakeMenus();
  FInsertCommands.Owner = this;

  SetupGlyphTable();
  // The options object may be absent; the table designer then keeps its own highlight colours.
  if (HTMLDesignerAddInOptions) {
    const String highlight = HTMLDesignerAddInOptions->DesignerHighlightColor->Value();
    HTMLTableDesigner->TableHighlightColor = highlight;
    HTMLTableDesigner->CellHighlightColor = highlight;
  }
  FormCreate();
  // Subscribed last: a save cannot reach a half-made form, and a constructor that throws earlier
  // leaves no handler behind, which matters because the destructor would not run to remove it.
  EvHTMLDesignerOptionsSaved.Add(rtl::TNotifyEvent(this, &THTMLDesignerCommands::DesignerOptionsSaved));
}

THTMLDesignerCommands::~THTMLDesignerCommands() {
  // The event is built afresh from the same object and method as in the constructor, which is what
  // identifies the handler to take out.
  EvHTMLDesignerOptionsSaved.Remove(rtl::TNotifyEvent(this, &THTMLDesignerCommands::DesignerOptionsSaved));
  // Tested because a form that was never published, or is no longer the current one, must not
  // clear another form's pointer.
  if (HTMLDesignerCommands == this) HTMLDesignerCommands = nullptr;
  // Nothing the updater and the wrappers do while the form goes reaches the
  // form.
  CommandUpdater->OnBrowserChanged = nullptr;
  CommandUpdater->AfterCommand = nullptr;
  for (browser::TBehaviorWrapper* wrapper :
       {GridBehaviorWrapper, FocusBehaviorWrapper, EditFocusBehaviorWrapper, RegionBehaviorWrapper}) {
    wrapper->OnCreateBehavior = nullptr;
    wrapper->OnBehaviorCreated = nullptr;
    wrapper->OnBehaviorDestroyed = nullptr;
  }
  FormDestroy();
  FPropInspServices = nullptr;
}

void THTMLDesignerCommands::SetupGlyphTable() {
  // The pictures are the package's resources while it is loaded.
  if (const win::HMODULE module = win::GetModuleHandle(sDesignerPackageFile)) browser::RegisterGlyphPictures(module);
  // Each address is this base followed by the row's image name, so the end picture of div comes
  // from the entry divend. The table is filled even when the package module was not found; only
  // the registration of the pictures is skipped then.
  const String base = u"res://" + sDesignerPackageFile + u"/GIFS/";
  for (const TGlyphRow& row : kGlyphs)
    FGlyphTable.Add({row.Tag, base + row.Image, row.TagType, 3, 3, 0, row.Width, 15});
}

// Runs once, from the constructor: finishes the combo actions, applies the saved options to the
// edit host and the actions, and registers commands and images with the updater and the host.
void THTMLDesignerCommands::FormCreate() {
  // Takes the action as auto* and returns it as the same type, so each field keeps its exact
  // class, which CreateButton relies on to choose the box. The category is copied from the bold
  // action, so the combo actions are listed with it.
  const auto comboAction = [this](auto* Action, const char16_t* Name, const String& Caption,
                                  pantil::TComboBoxEx* Combo) {
    Action->SetName(Name);
    Action->SetCaption(Caption);
    Action->SetCategory(WebBrowserBold1->Category());
    Action->OnUpdate = rtl::TNotifyEvent(this, &THTMLDesignerCommands::ComboActionUpdate);
    Action->SetActionList(ActionList);
    Combo->SetAction(Action);
    return Action;
  };
  FontNameAction = comboAction(new TFontNameAction(this), u"FontNameAction", sFontNameActionCaption, FontNameCombo);
  FontSizeAction = comboAction(new TFontSizeAction(this), u"FontSizeAction", sFontSizeActionCaption, FontSizeCombo);
  BlockFormatsAction =
      comboAction(new TBlockFormatsAction(this), u"BlockFormatsAction", sBlockFormatsActionCaption, BlockFmtsCombo);

  TIDEToolbarForm::FormCreate();
  // IndexOf gives a negative number for a category that is not in the list, and nothing is deleted
  // then.
  if (const Integer align = Categories().IndexOf(sHTMLAlignCategory); align >= 0) Categories().Delete(align);
  if (HTMLDesignerAddInOptions) {
    browser::SetDefaultPositioning(HTMLDesignerAddInOptions->GetDefaultPositioning() ? 1 : 0);
    // The snap setting is held twice, by the edit host that acts on it and by the action that
    // shows it, so both are set from one value.
    const bool snap = HTMLDesignerAddInOptions->DesignerOptSnapToGrid->Value();
    HTMLEditHost->SetSnapToGrid(snap);
    HTMLSnapToGridActn->SetChecked(snap);
    // This only sets the check mark; no grid is drawn here, as no browser is bound yet.
    HTMLGridActn->SetChecked(HTMLDesignerAddInOptions->DesignerOptShowGrid->Value());
    HTMLEditHost->SetGridSizeX(HTMLDesignerAddInOptions->DesignerOptGridSizeX->Value());
    HTMLEditHost->SetGridSizeY(HTMLDesignerAddInOptions->DesignerOptGridSizeY->Value());
  }
  // Without this service the pointer stays null, so users of PropInspServices must test it.
  rtl::Supports(hostkit::QuorvanIDEServices, &FPropInspServices);
  HTMLBackColor->SetEnabled(true);
  HTMLForeColor->SetEnabled(true);
  // The two colour actions are plain actions rather than browser-library ones, and their command
  // ids are registered with the updater here, along with the overwrite command.
  for (Cardinal command : {browser::IDM_BACKCOLOR, browser::IDM_FORECOLOR, browser::IDM_OVERWRITE})
    CommandUpdater->RegisterCommand(command);
  ComPtr<hostkit::IWQEImageListServices> images;
  if (rtl::Supports(hostkit::QuorvanIDEServices, &images)) {
    // The offset is where the four images begin in the host's list. If it is 40, both page
    // extensions get image 42, the same one the project tree's node answers.
    FImageOffset = images->AddImages(HTMLImageList);
    for (const char16_t* extension : {u".html", u".htm"})
      hostkit::RegisterDefaultImageIndex(extension, FImageOffset + 2);
  }
}

// Brings the running form in line with options just saved. A sender of another class, or null,
// fails the cast and changes nothing.
void THTMLDesignerCommands::DesignerOptionsSaved(rtl::TObject* Sender) {
  const auto* options = dynamic_cast<THTMLDesignerAddInOptions*>(Sender);
  if (!options) return;
  HTMLEditHost->SetGridSizeX(options->DesignerOptGridSizeX->Value());
  HTMLEditHost->SetGridSizeY(options->DesignerOptGridSizeY->Value());
  HTMLGridActn->SetChecked(options->DesignerOptShowGrid->Value());
  HTMLTableDesigner->TableHighlightColor = options->DesignerHighlightColor->Value();
  HTMLTableDesigner->CellHighlightColor = options->DesignerHighlightColor->Value();
  // Reads the check mark set just above, so it must come after it. There may be no grid behaviour
  // at the moment, and then the check mark alone carries the setting.
  if (browser::TBodyGridBehavior* grid = HTMLEditHost->GetGridBehavior()) grid->SetShowGrid(HTMLGridActn->Checked());
}

// Runs when a frame's browser is bound and also when it is unbound, in which case browser is null
// and every component below is detached by the same calls.
void THTMLDesignerCommands::CommandUpdaterBrowserChanged(rtl::TObject*) {
  browser::TWebBrowserEx* browser = BoundBrowser();
  // Written directly, not through SetAllowTagEditing, so no view is told: each newly bound browser
  // simply starts with tag editing allowed.
  FAllowTagEditing = true;
  HTMLTableDesigner->SetBrowser(browser);
  HTMLDragDropDesigner->SetBrowser(browser);
  HTMLRegionDesigner->SetBrowser(browser);
  HTMLEditHost->SetBrowser(browser);
  DisplayServices1->SetBrowser(browser);
  SelectionDesigner1->SetBrowser(browser);
  FInsertCommands.BoundBrowser = browser;
  FDocumentCommands.BoundBrowser = browser;
  // The selection designer is switched on here only if the page has already finished loading; for
  // a page still loading this step does nothing.
  if (SelectionDesigner1->Browser() && SelectionDesigner1->Browser()->ReadyState() == READYSTATE_COMPLETE)
    SelectionDesigner1->SetActive(true);
  ShowGrid(false);
  // The handler is dropped only when no browser is left, not when one browser replaces another.
  if (!browser) HTMLInsertUserControlAction->OnExecute = nullptr;
  UpdateHTMLPalette();
}

// Whatever the command was, the selection may now look different, so the inspector and tag editor
// are left to catch up through the timer instead of being refreshed inside the command.
void THTMLDesignerCommands::CommandUpdaterAfterCommand(rtl::TObject*, Cardinal) {
  StartSelectionTimer();
}

// Read-only here means that no browser is bound: the context is added then and removed once one
// is. Call it after the binding has changed, since it reads BoundBrowser afresh.
void THTMLDesignerCommands::UpdateHTMLPalette() {
  ComPtr<hostkit::IWQEToolPaletteServices> palette;
  if (!rtl::Supports(hostkit::QuorvanIDEServices, &palette)) return;
  if (BoundBrowser())
    palette->RemoveToolPaletteContext(sHTMLDesignerReadOnlyContext);
  else
    palette->AddToolPaletteContext(sHTMLDesignerReadOnlyContext);
}

// The flag is stored before the view is told, so a view that asks the form gets the new value. The
// current module, its designer frame or the view may each be absent; the value is kept all the
// same.
void THTMLDesignerCommands::SetAllowTagEditing(bool Value) {
  if (Value == FAllowTagEditing) return;
  FAllowTagEditing = Value;
  const ComPtr<IHTMLDesignerModule> module = CurrentModuleAs<IHTMLDesignerModule>();
  THTMLBaseFrameWindow* frame = module ? module->GetDesignerFrame() : nullptr;
  if (THTMLViewFrame* view = frame ? FindViewFrame(frame) : nullptr) view->UpdateAllowTagEditing();
}

namespace {

// Searches depth first, testing each item before its children, and returns the first match or
// null. It compares component names, not captions, so translated menus do not matter. The name of
// Parent itself is not tested.
pantil::TMenuItem* FindMenuItemNamed(pantil::TMenuItem& Parent, const String& Name) {
  for (Integer i = 0; i < Parent.Count(); ++i) {
    pantil::TMenuItem* item = Parent.Items(i);
    if (item->Name() == Name) return item;
    if (pantil::TMenuItem* found = FindMenuItemNamed(*item, Name)) return found;
  }
  return nullptr;
}

}  // namespace

void RegisterHTMLDesignerCommands() {
  ComPtr<hostkit::IWJEServices> services;
  // The result is not tested here: without the services the form is still made, and only the menu
  // item is left out.
  rtl::Supports(hostkit::QuorvanIDEServices, &services);
  HTMLDesignerCommands = new THTMLDesignerCommands(pantil::Application);
  try {
    HTMLDesignerCommands->SetName(sHTMLDesignerCommandsName);
    pantil::TMenuItem* edit = services && services->GetMainMenu()
                                  ? FindMenuItemNamed(*services->GetMainMenu()->Items(), sHostEditMenuName)
                                  : nullptr;
    // The last item is found by count, so with 12 items it is Items(11); an empty menu is skipped
    // because the index would be -1.
    if (edit && edit->Count() > 0)
      services->InsertMenuItem(edit->Items(edit->Count() - 1)->Name(), nullptr,
                               HTMLDesignerCommands->FormatDocumentMenuItem, true, false);
  } catch (...) {
    // The form is removed before the exception goes on, so the caller sees the failure and no
    // half-registered form remains published.
    delete HTMLDesignerCommands;
    HTMLDesignerCommands = nullptr;
    throw;
  }
}

// Gives other code the form through its interface only. The result is null before registration and
// after the form has been destroyed.
IHTMLCommandForm* HTMLCommandForm() {
  return HTMLDesignerCommands;
}

}  // namespace markdesk
