// The multi-line editor: edits the translation of one grid row at a time in
// two large text boxes (the source above, read-only, the translation below)
// with the row's other shown columns underneath, and steps from row to row,
// writing each translation back through the grid so that it is validated
// and announced as an in-place edit is.
#pragma once

#include <memory>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/appevnts.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/dialogs_font.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/menus.h"
#include "platform/pantil/stdctrls.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvocontrols_small.h"
#include "translation/manager/uvorichedit.h"

namespace uvobase {

inline const String sMultiLineCaption = u"多行编辑器";
inline const String sMultiLineIdCaption = u"%s - %s";
inline const String sMultiLineReadOnly = u"只读";
inline const String sMultiLineEmpty = u"<空>";
inline const String sMultiLineStatus = u"%d/%d";

// ttDown: the source box above the translation box; ttAccross: left of it.
enum TTileType { ttDown, ttAccross };

class TfrmUVOMultiLineDlg : public pantil::TForm {
 public:
  explicit TfrmUVOMultiLineDlg(TComponent* AOwner);

  pantil::TToolBar* ToolBar1;
  pantil::TToolButton* btnPrev;
  pantil::TToolButton* btnNext;
  pantil::TToolButton* btnTileVertical;
  pantil::TToolButton* btnTileHorizontal;
  pantil::TToolButton* btnOK;
  pantil::TToolButton* btnCancel;
  pantil::TToolButton* btnFont;
  pantil::TToolButton* tbWordWrap;
  pantil::TPanel* pnlC;
  pantil::TPanel* pnlOrig;
  pantil::TLabel* lblOrig;
  TUVORichEdit* reOrig;
  pantil::TSplitter* Splitter1;
  pantil::TPanel* pnlXlat;
  pantil::TLabel* lblXlat;
  TUVORichEdit* reXlat;
  pantil::TLabel* Label1;
  TUVOListView* UVOListView1;
  pantil::TStatusBar* StatusBar;
  pantil::TFontDialog* FontDialog;
  pantil::TApplicationEvents* ApplicationEvents1;
  pantil::TActionList* ToolBarActionList;
  pantil::TAction* Previous;
  pantil::TAction* Next;
  pantil::TAction* TileAcross;
  pantil::TAction* TileDown;
  pantil::TAction* Save;
  pantil::TAction* Close;
  pantil::TAction* ShowFontDlg;
  pantil::TAction* FontWordWrap;
  pantil::TAction* ToggleTextLabels;
  pantil::TImageList* ImageList1;
  pantil::TPopupMenu* popTextLabels;
  pantil::TMenuItem* TextLabelsItem;

  void SetOrigCol(Integer ACol);
  void SetXlatCol(Integer ACol);
  void SetIdCol(Integer ACol);
  // Writes the translation back; whether the grid accepted it.
  bool DumpToGrid();
  // Loads the current row.
  void FillUpRichEdits();
  // Moves the current row by Delta within the data rows; whether it moved.
  bool Navigate(Integer Delta);
  void GridFontToMemoFont(Integer ACol, pantil::TMemo* Memo);
  void MemoFontToGridFont(pantil::TMemo* Memo, Integer ACol);
  void UpdateStatusBar();
  void AdjustListViewHeight();
  void SetAdditionalInfo();

  TUVOGrid* Grid() const { return FUVOGrid; }
  TTileType TileType() const { return FTileType; }
  bool InOrig() const { return FInOrig; }

  // The dialog's own focus-change handler.
  void ActiveControlChange(TObject* Sender);
  // The idle step: list height and the caret panels.
  void ApplicationEvents1Idle(TObject* Sender, bool& Done);
  void UVOListView1DrawItem(pantil::TListView* Sender, pantil::TListItem* Item, const pantil::TRect& Rect,
                            pantil::TOwnerDrawState State);

 private:
  friend void ShowMultilineDlg(const String& Caption, TUVOGrid* Grid, Integer OrigCol, Integer XlatCol, Integer IdCol,
                               const pantil::TIdleEvent& Event);

  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, pantil::TShiftState Shift);
  void FormKeyPress(TObject* Sender, Char& Key);
  void PreviousExecute(TObject* Sender);
  void NextExecute(TObject* Sender);
  void NavigateUpdate(TObject* Sender);
  void TileAcrossExecute(TObject* Sender);
  void TileDownExecute(TObject* Sender);
  void SaveExecute(TObject* Sender);
  void SaveUpdate(TObject* Sender);
  void CloseExecute(TObject* Sender);
  void ShowFontDlgExecute(TObject* Sender);
  void FontWordWrapExecute(TObject* Sender);
  void ToggleTextLabelsExecute(TObject* Sender);
  // Previous and Next: write back, and only when accepted move and reload.
  void Step(Integer Delta);
  // Puts the boxes in Type's arrangement.
  void Tile(TTileType Type);
  void ApplyWordWrap();
  // "label line:column[ : length]" of a box's caret.
  String CaretText(TUVORichEdit& Box, const pantil::TLabel& Label) const;
  // The grid column a list cell came from: the item's data, a sub-item's
  // object.
  pantil::TFont* ColumnFont(Integer ACol) const;
  bool ListedColumn(Integer ACol) const;

  Integer FScrollBarHeight = 0;
  Integer FButtonHeightHold = 0;
  pantil::TIdleEvent FIdleEvent;
  bool FInOrig = false;
  TUVOGrid* FUVOGrid = nullptr;
  TNotifyEvent FHoldActiveControlChange;
  Integer FXlatCol = -1;
  Integer FOrigCol = -1;
  TTileType FTileType = ttDown;
  Integer FIdCol = -1;
  bool FWordWrap = true;
  Integer FAddlInfoHeightDiff = 0;
};

// Edits Grid's translation column XlatCol with the source of OrigCol and the
// identifier of IdCol (-1: none); Event runs after every write-back.
void ShowMultilineDlg(const String& Caption, TUVOGrid* Grid, Integer OrigCol, Integer XlatCol, Integer IdCol,
                      const pantil::TIdleEvent& Event);

// The one dialog, made on first use.
extern std::unique_ptr<TfrmUVOMultiLineDlg> frmUVOMultiLineDlg;

namespace uvomultilinedlg {
// Shutdown frees the dialog.
void Finalize();
}  // namespace uvomultilinedlg

}  // namespace uvobase
