// The search results window: one line per search hit (where it is, then the
// text the pattern was found in, the match highlighted and the text in the
// font of its language), opened by a double click and saved as a text file.
// One window per process, normally docked below the editor.
#pragma once

#include <memory>

#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/graphics.h"
#include "platform/pantil/menus.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/lists.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/model/uvowqe.h"

namespace uvobase {

inline const String sSearchResultsCaption = u"搜索结果";
inline const String sClearMessages = u"清除消息";
inline const String sSaveMessages = u"保存消息...";
inline const String sSaveResultsTitle = u"另存为";
inline const String sSaveResultsFilter = u"文本文件(*.txt)|*.txt|所有文件(*.*)|*.*";

// The attributes of one hit line.
class TSearchResultAttr : public TObject {
 public:
  Cardinal AOrigLCID = 0;
  Cardinal AXlatLCID = 0;
  String AFileName;
  ComPtr<IUVOFileType> AFileType;
  Integer AColAsEnum = 0;
  TColInfo AColInfo;
  Integer AMgrLine = 0;
  Integer ADisplayLine = 0;
  // 1-based position and length of the match in AText.
  Integer ASelStart = 0;
  Integer ASelLen = 0;
  String AHeader;
  String AText;
};

// The hit list: owner-drawn lines of varying height, each with its
// attribute or none.
class TUVOListBox : public pantil::TListBox {
 public:
  explicit TUVOListBox(TComponent* AOwner);

  pantil::TBitmap* EditBitmap() const { return FEditBitmap.get(); }
  void SetEditBitmap(const pantil::TBitmap& Value);
  pantil::TBitmap* NonEditBitmap() const { return FNonEditBitmap.get(); }
  void SetNonEditBitmap(const pantil::TBitmap& Value);

  // A line without attribute.
  void LBAdd(const String& S);
  // A line with its attribute, which the list owns from then on.
  void LBAddObject(const String& S, std::unique_ptr<TSearchResultAttr> Attr);
  // Null for a line without attribute.
  TSearchResultAttr* GetObjects(Integer Index) const;
  // Frees the attributes; with Redraw also removes the lines.
  void ClearAll(bool Redraw);
  void LBInvalidate();
  // The height of "|" in the canvas's font, plus 1 pixel at 96 dots per
  // inch.
  Integer TextHeight();

 private:
  void ListMeasureItem(pantil::TWinControl* Control, Integer Index, Integer& Height);
  void ListDrawItem(pantil::TWinControl* Control, Integer Index, const pantil::TRect& Rect,
                    pantil::TOwnerDrawState State);
  void DrawHit(const TSearchResultAttr& Attr, const pantil::TRect& Rect, bool Selected);

  std::unique_ptr<pantil::TBitmap> FEditBitmap;
  std::unique_ptr<pantil::TBitmap> FNonEditBitmap;
  // Line i's attribute or null, in line order.
  TObjectList FTheObjects;
};

class TfrmUVOSearchResults : public pantil::TForm {
 public:
  // Docked and to be docked again, results not persistent; registers with
  // the grid fonts.
  explicit TfrmUVOSearchResults(TComponent* AOwner);
  // Clears frmUVOSearchResults and leaves the grid fonts.
  ~TfrmUVOSearchResults() override;

  TUVOListBox* ilboxResults;
  pantil::TSaveDialog* SaveDialog;
  pantil::TPopupMenu* MessagePopupMenu;
  pantil::TMenuItem* ClearMessagesItem;
  pantil::TMenuItem* SaveMessagesItem;

  // No behaviour here: kept for the manager window.
  bool CloseFromTransMgr = false;
  bool WasVisible = false;

  void AddSearchResult(const TSearchLineRec& Rec);
  void AddItem(const String& S);
  // With Force: clears and ends the persistence; without: clears only
  // results that are not persistent.
  void RequestToClear(bool Force);
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  bool GetHasResults() const;
  bool HasResults() const { return GetHasResults(); }

  bool Docked() const { return FDocked; }
  // The grid of the editor shown last; forgotten when that grid is freed.
  TUVOGrid* Grid() const { return FGrid; }
  void SetGrid(TUVOGrid* Value);
  bool PersistentResults() const { return FPersistentResults; }
  void SetPersistentResults(bool Value) { FPersistentResults = Value; }
  bool NeedsToBeDocked() const { return FNeedsToBeDocked; }
  void SetNeedsToBeDocked(bool Value) { FNeedsToBeDocked = Value; }

  // Repaints the list when the grid fonts changed.
  void DoFontChanged(TObject* Sender);
  // Opens the selected hit.
  void ilboxResultsDblClick(TObject* Sender);
  void MessagePopupMenuPopup(TObject* Sender);
  void ClearMessagesItemClick(TObject* Sender);
  void SaveMessagesItemClick(TObject* Sender);
  // Writes the lines as shown, each ended by CR LF.
  void SaveResults(const String& FileName) const;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DoHide() override;

 private:
  void FormEndDock(TObject* Sender, TObject* Target, Integer X, Integer Y);
  void FormClose(TObject* Sender, pantil::TCloseAction& Action);
  // Opens the hit through the project tree; false when the tree does not
  // hold the hit's file or its file is the one selected.
  bool OpenInTree(const TSearchResultAttr& Attr);

  TUVOGrid* FGrid = nullptr;
  bool FDocked = true;
  bool FNeedsToBeDocked = true;
  bool FPersistentResults = false;
  bool FInDblClick = false;
};

// The one window; created and freed by the search unit's start-up and
// shutdown, cleared when the window is freed.
extern TfrmUVOSearchResults* frmUVOSearchResults;

}  // namespace uvobase
