/*
 * Hosts the shared colour scheme editor on an options page and forwards the controls' events to
 * it. The constructor builds the controls and connects their handlers, but the editor behind them
 * exists only once PropertySheetCreate has run. From then on the user's changes stay in the editor
 * until the OK command makes UpdateOption apply them.
 */
#include "translation/ide/uvooptioncolorpage.h"

#include "translation/manager/uvooptioncontrols.h"

namespace uvohost {

using namespace pantil;

namespace {
const String kColorPageClassName = u"TUVOColorOptionPage";
}  // namespace

TUVOColorOptionPage::TUVOColorOptionPage(TComponent* AOwner)
    : TUVOOptionPage(AOwner, u"翻译工具选项.颜色", 7312, 419, 360) {
  // The builder returns the controls in one structure, and the page keeps plain pointers to them
  // for its handlers and for the editor.
  const uvobase::TUVOColorOptionControls c = uvobase::BuildColorOptions(this, this, u"保存新的配色方案");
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
  ColorSchemeComboBox->OnChange = TNotifyEvent(this, &TUVOColorOptionPage::ColorSchemeComboBoxChange);
  ElementList->OnDrawItem = TDrawItemEvent(this, &TUVOColorOptionPage::ElementListDrawItem);
  ElementList->OnClick = TNotifyEvent(this, &TUVOColorOptionPage::ElementListClick);
  SamplePaintBox->OnPaint = TNotifyEvent(this, &TUVOColorOptionPage::SamplePaintBoxPaint);
  ColorSaveAction->OnExecute = TNotifyEvent(this, &TUVOColorOptionPage::ColorSaveActionExecute);
  ColorRemoveAction->OnExecute = TNotifyEvent(this, &TUVOColorOptionPage::ColorRemoveActionExecute);
  ColorRemoveAction->OnUpdate = TNotifyEvent(this, &TUVOColorOptionPage::ColorRemoveActionUpdate);
}

TUVOColorOptionPage::~TUVOColorOptionPage() = default;

void TUVOColorOptionPage::PropertySheetCreate(TObject*) {
  // The structure is filled by position, so this order must follow the order of its members.
  FEditor = std::make_unique<uvobase::TUVOColorSchemeEditor>(uvobase::TUVOColorControls{
      ColorSchemeComboBox, ElementList, ColorGrid, SamplePaintBox, SampleBevel, cbUseColors});
  // The handler is handed over here, so that clicks on the colour panels come back through
  // PanelClick to the editor.
  FEditor->LoadColors(this, TNotifyEvent(this, &TUVOColorOptionPage::PanelClick));
}

void TUVOColorOptionPage::PropertySheetBroadcast(TObject*, TMessage& Msg) {
  // WParam 1 is IDOK, so Cancel, which sends 2, applies nothing. The whole value is compared, so a
  // notification code in its high word would also prevent a match.
  if (Msg.Msg == WM_COMMAND && Msg.WParam == 1) UpdateOption();
}

void TUVOColorOptionPage::PropertySheetShow(TObject*) {
  // Only a missing selection is replaced, so showing the page again keeps the element the user
  // chose.
  if (ElementList->ItemIndex() == -1) ElementList->SetItemIndex(0);
}

void TUVOColorOptionPage::UpdateOption() {
  FEditor->Apply();
}

void TUVOColorOptionPage::ColorSchemeComboBoxChange(TObject*) {
  FEditor->ColorSchemeComboBoxChange();
}

void TUVOColorOptionPage::PanelClick(TObject* Sender) {
  FEditor->PanelClick(Sender);
}

void TUVOColorOptionPage::ElementListDrawItem(TWinControl*, Integer Index, const TRect& Rect, TOwnerDrawState) {
  FEditor->ElementListDrawItem(Index, Rect);
}

void TUVOColorOptionPage::ElementListClick(TObject*) {
  // Selecting an element changes only what the sample shows, so a repaint is enough.
  SamplePaintBox->Repaint();
}

void TUVOColorOptionPage::SamplePaintBoxPaint(TObject*) {
  // A paint request can arrive before PropertySheetCreate has made the editor, hence the test.
  if (FEditor) FEditor->SamplePaintBoxPaint();
}

void TUVOColorOptionPage::ColorSaveActionExecute(TObject*) {
  FEditor->ColorSaveActionExecute();
}

void TUVOColorOptionPage::ColorRemoveActionExecute(TObject*) {
  FEditor->ColorRemoveActionExecute();
}

void TUVOColorOptionPage::ColorRemoveActionUpdate(TObject*) {
  // One answer sets both the action and its button, so the two cannot disagree.
  const bool enabled = FEditor->CanRemoveScheme();
  ColorRemoveAction->SetEnabled(enabled);
  ColorRemoveButton->SetEnabled(enabled);
}

namespace uvooptioncolorpage {

void Initialize() {
  RegisterOptionPage<TUVOColorOptionPage>(kColorPageClassName);
}

void Finalize() {
  UnregisterOptionPage(kColorPageClassName);
}

}  // namespace uvooptioncolorpage

}  // namespace uvohost
