// The language font pop-up.
#include "translation/manager/uvoselectfontdlg.h"

#include "platform/pantil/controls_place.h"
#include "platform/pantil/messages.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/model/uvointlutils.h"

namespace uvobase {

using namespace pantil;

TfrmSelectFontDlg* frmSelectFontDlg = nullptr;

namespace {

constexpr Integer kSelectFontHelpContext = 7103;
// The system settings change that moved the desktop work area.
constexpr WPARAM kSpiSetWorkArea = 0x002F;
const String sOK = u"确定";
const String sCancel = u"取消";
const String sHelp = u"帮助(&H)";
const String sOther = u"其他(&O)...";

TButton* PlaceButton(TForm* Owner, TWinControl* Parent, const String& Name, const String& Caption, Integer Left) {
  return Place<TButton>(Owner, Parent, Name, Caption, Rect(Left, 6, Left + 75, 6 + 25));
}

}  // namespace

TfrmSelectFontDlg::TfrmSelectFontDlg(TComponent* AOwner) : TForm(AOwner), FFont(std::make_unique<TFont>()) {
  SetName(u"frmSelectFontDlg");
  SetCaption(sSelectFontCaption);
  SetBorderStyle(bsDialog);
  // Lets the form's FormKeyDown see Enter before the focused control handles it.
  SetKeyPreview(true);
  SetBounds(0, 0, 340, 260);
  LangFontListView = Place<TListView>(this, this, u"LangFontListView");
  LangFontListView->SetAlign(alClient);
  LangFontListView->SetViewStyle(vsReport);
  LangFontListView->SetReadOnly(true);
  LangFontListView->SetRowSelect(true);
  LangFontListView->SetHideSelection(false);
  // Sorting by caption means a row's position says nothing about its font, which is why FillList
  // stores an index in each item's data.
  LangFontListView->SetSortType(stText);
  LangFontListView->SetTabStop(true);
  for (const String& caption : {sUVOGridFontLabelLang, String(u"名称"), sUVOGridFontLabelSize}) {
    TListColumn* column = LangFontListView->Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(LVSCW_AUTOSIZE_USEHEADER);
  }
  LangFontListView->OnSelectItem = TLVSelectItemEvent(this, &TfrmSelectFontDlg::LangFontListViewSelectItem);
  LangFontListView->OnDblClick = TNotifyEvent(this, &TfrmSelectFontDlg::Choose);
  // Tracks whether the list has the focus, so that FormKeyDown takes over Enter only there and
  // leaves it to the buttons elsewhere.
  LangFontListView->OnEnter = [this](TObject*) { FInListView = true; };
  LangFontListView->OnExit = [this](TObject*) { FInListView = false; };
  pnlSample = Place<TPanel>(this, this, u"pnlSample");
  pnlSample->SetAlign(alBottom);
  pnlSample->SetCaption(sSelectFontSample);
  pnlBottom = Place<TPanel>(this, this, u"pnlBottom");
  pnlBottom->SetAlign(alBottom);
  pnlBottom->SetBevelOuter(bvNone);
  OtherButton = PlaceButton(this, pnlBottom, u"OtherButton", sOther, 6);
  OtherButton->SetVisible(false);
  btnOK = PlaceButton(this, pnlBottom, u"btnOK", sOK, 96);
  btnOK->SetDefault(true);
  // The button has no modal result of its own. Choose sets one only when a row is selected, so OK
  // without a selection leaves the dialog open.
  btnOK->OnClick = TNotifyEvent(this, &TfrmSelectFontDlg::Choose);
  btnCancel = PlaceButton(this, pnlBottom, u"btnCancel", sCancel, 176);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
  btnHelp = PlaceButton(this, pnlBottom, u"btnHelp", sHelp, 256);
  btnHelp->OnClick = TNotifyEvent(this, &TfrmSelectFontDlg::btnHelpClick);
  // Font() has a usable value before anything is chosen. The call is qualified because this
  // class's own Font() hides the form's.
  FFont->Assign(*TForm::Font());
  OnShow = TNotifyEvent(this, &TfrmSelectFontDlg::FormShow);
  OnKeyDown = TKeyEvent(this, &TfrmSelectFontDlg::FormKeyDown);
}

TfrmSelectFontDlg::~TfrmSelectFontDlg() {
  // Another instance may be the one the global points to, so it is cleared only when it is this
  // one.
  if (frmSelectFontDlg == this) frmSelectFontDlg = nullptr;
}

void TfrmSelectFontDlg::ShowUp(TPoint Pt, Integer W, Integer H, TFont*) {
  FWorkRect = Screen->WorkAreaRect();
  SetLeft(Pt.X);
  SetTop(Pt.Y + H);
  FillList();
  // Too wide to the right, the dialog lines up with the button's right edge instead. With a work
  // area ending at 1000, a width of 340 and a button at 900 that is 80 wide, Left becomes 640. A
  // button at 980 would give 720, still too far, so Left becomes 660.
  if (Left() + Width() > FWorkRect.Right) {
    SetLeft(Pt.X + W - Width());
    if (Left() + Width() > FWorkRect.Right) SetLeft(FWorkRect.Right - Width());
  }
  // Without room below, the dialog moves above the button, its bottom edge at the button's top:
  // Pt.Y 700 and a height of 260 give Top 440.
  if (Top() + Height() > FWorkRect.Bottom) SetTop(Pt.Y - Height());
  ShowModal();
}

void TfrmSelectFontDlg::FillList() {
  TListItems& items = LangFontListView->Items();
  items.BeginUpdate();
  items.Clear();
  // The row shows a font with the class library's default settings.
  const TFont defaults;
  TListItem* item = items.Add();
  item->SetCaption(sSelectFontDefault);
  // A value that stands for no index, so ItemLCID can tell this row from the fonts' rows.
  item->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(DefaultRowData)));
  item->SubItems().Add(defaults.Name());
  item->SubItems().Add(IntToStr(defaults.Size()));
  for (Integer i = 0; i < UVOGridFonts->Count(); ++i) {
    const TFont& font = *UVOGridFonts->GetFont(UVOGridFonts->GetLang(i));
    item = items.Add();
    item->SetCaption(LCIDToLangName(UVOGridFonts->GetLang(i)));
    item->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
    item->SubItems().Add(font.Name());
    item->SubItems().Add(IntToStr(font.Size()));
  }
  items.EndUpdate();
  // One sort after all rows are in; the data set above moves with each item.
  LangFontListView->AlphaSort();
}

TFont* TfrmSelectFontDlg::ItemFont(const TListItem& Item) const {
  const Cardinal lcid = ItemLCID(Item);
  // LCID 0 stands for the default font here and in the event that Choose raises.
  return lcid == 0 ? UVOGridDefaultFont.get() : UVOGridFonts->GetFont(lcid);
}

Cardinal TfrmSelectFontDlg::ItemLCID(const TListItem& Item) const {
  const auto data = static_cast<Integer>(reinterpret_cast<std::intptr_t>(Item.Data()));
  return data == DefaultRowData ? 0 : UVOGridFonts->GetLang(data);
}

void TfrmSelectFontDlg::FormShow(TObject*) {
  // Selecting a row leads to LangFontListViewSelectItem, so the sample shows a font from the start
  // and OK has something to choose.
  if (TListItem* first = LangFontListView->TopItem()) LangFontListView->SetSelected(first);
  if (LangFontListView->CanFocus()) SetActiveControl(LangFontListView);
}

void TfrmSelectFontDlg::LangFontListViewSelectItem(TObject*, TListItem* Item, bool Selected) {
  // Moving the selection also reports the row that loses it; only the newly selected one changes
  // the sample.
  if (!Item || !Selected) return;
  pnlSample->SetFont(*ItemFont(*Item));
  // The panel follows the height of the chosen font, so that a large font's sample isn't cut off.
  pnlSample->SetHeight(MeasureText(*pnlSample->Font(), u"|").cy + PPI96(4, 96));
}

// The modal result only marks the dialog for closing, so FOnSelectFont still runs while it is
// open. The handler gets FFont, a copy of the entry's font that the dialog owns and the next
// choice overwrites.
void TfrmSelectFontDlg::Choose(TObject*) {
  const TListItem* item = LangFontListView->Selected();
  if (!item) return;
  SetModalResult(mrOk);
  FFont->Assign(*ItemFont(*item));
  if (FOnSelectFont) FOnSelectFont(this, FFont.get(), ItemLCID(*item));
}

void TfrmSelectFontDlg::btnHelpClick(TObject*) {
  ShowHelp(kSelectFontHelpContext, String());
}

void TfrmSelectFontDlg::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_RETURN && FInListView) {
    // Zeroing the key marks Enter as handled, so it does nothing more after the choice.
    Key = 0;
    Choose(this);
  }
}

void TfrmSelectFontDlg::WndProc(TMessage& Message) {
  // ShowUp placed the dialog by the old work area, so its position no longer fits. The message
  // still goes on to the form.
  if (Message.Msg == WM_SETTINGCHANGE && Message.WParam == kSpiSetWorkArea) Close();
  TForm::WndProc(Message);
}

}  // namespace uvobase
