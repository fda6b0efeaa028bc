// The to-do list window: a dockable tool window whose owner-drawn grid shows
// the list's items (check box and text, priority, module, owner, category),
// whose header sorts and whose check boxes tick items off in the source; its
// status bar counts the items and its popup menu holds the item commands,
// the sort orders, the filters and the copy commands. Other windows read the
// list through its request messages, answered with WM_COPYDATA replies.
#pragma once

#include <cstdint>

#include "platform/hostkit/ide/desktop.h"
#include "platform/pantil/comctrls_statusbar.h"
#include "platform/pantil/menus.h"
#include "todo/idetodogrid.h"
#include "todo/idetodolist.h"

namespace tasknotes {

inline constexpr pantil::UINT TDM_GETITEMCOUNT = 1125;
inline constexpr pantil::UINT TDM_GETSELROW = 1126;
inline constexpr pantil::UINT TDM_GETSELCOL = 1127;
inline constexpr pantil::UINT TDM_GETCELLRECT = 1128;
inline constexpr pantil::UINT TDM_GETTEXTLEN = 1129;
inline constexpr pantil::UINT TDM_GETTEXT = 1130;
inline constexpr pantil::UINT TDM_GETCHECKED = 1131;

// The record of a WM_COPYDATA reply: the request number, the payload's size
// in bytes and the payload.
struct TCopyDataStruct {
  std::uintptr_t dwData = 0;
  std::uint32_t cbData = 0;
  const void* lpData = nullptr;
};

class TToDoListWindow : public hostkit::TDockableForm {
 public:
  explicit TToDoListWindow(rtl::TComponent* AOwner);
  ~TToDoListWindow() override;

  void LoadWindowState(rtl::TCustomIniFile& Desktop) override;
  void SaveWindowState(rtl::TCustomIniFile& Desktop, bool IsProject) override;

  TTDStringGrid* Grid;
  pantil::TStatusBar* Status;
  pantil::TActionList* ActionList;
  pantil::TAction* DeleteAction;
  pantil::TAction* EditAction;
  pantil::TAction* OpenAction;
  pantil::TAction* AddAction;
  pantil::TAction* ShowHintsAction;
  pantil::TAction* ShowCheckedAction;
  pantil::TAction* FilterCategoryAction;
  pantil::TAction* FilterOwnersAction;
  pantil::TAction* FilterKindsAction;
  pantil::TAction* CopyAsTextAction;
  pantil::TAction* CopyAsTableAction;
  pantil::TAction* TableOptionsAction;
  pantil::TPopupMenu* GridPopup;
  pantil::TMenuItem* Open1;
  pantil::TMenuItem* AddToDoItem;
  pantil::TMenuItem* EditToDoItem;
  pantil::TMenuItem* DeleteToDoItem;
  pantil::TMenuItem* SortActionItem;
  pantil::TMenuItem* SortChecked;
  pantil::TMenuItem* SortKind;
  pantil::TMenuItem* SortPriority;
  pantil::TMenuItem* SortModule;
  pantil::TMenuItem* SortOwner;
  pantil::TMenuItem* SortCategory;
  pantil::TImageList* ImageList;

  bool FShowHints = true;
  Integer FSelectedRow = -1;
  Integer FHeaderPressed = -1;

 protected:
  void WndProc(pantil::TMessage& Message) override;

 private:
  void CreateActions();
  void CreatePopup();
  void FormCreate(rtl::TObject* Sender);
  void FormShow(rtl::TObject* Sender);
  void IDEMUpdate(Integer Count);
  void GridMouseDown(rtl::TObject* Sender, pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X,
                     Integer Y);
  void GridMouseUp(rtl::TObject* Sender, pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X, Integer Y);
  void GridMouseMove(rtl::TObject* Sender, pantil::TShiftState Shift, Integer X, Integer Y);
  void GridSelectCell(rtl::TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  void GridDblClick(rtl::TObject* Sender);
  void GridKeyPress(rtl::TObject* Sender, rtl::Char& Key);
  void GridHint(rtl::TObject* Sender, pantil::THintInfo& Info);
  void GridDrawCell(rtl::TObject* Sender, Integer ACol, Integer ARow, const pantil::TRect& Rect,
                    pantil::TGridDrawState State);
  void DrawHeader(Integer Column, const pantil::TRect& Rect);
  void DrawItemCell(Integer ACol, Integer ARow, const pantil::TRect& Rect);

  // The item of the selection's top row; null for the header or past the list.
  ComPtr<hostkit::IWJEToDoItem> CurrentItem();
  void ToDoItemsUpdate(rtl::TObject* Sender);
  void DeleteActionExecute(rtl::TObject* Sender);
  void EditActionExecute(rtl::TObject* Sender);
  void OpenActionExecute(rtl::TObject* Sender);
  void AddActionExecute(rtl::TObject* Sender);
  void ShowHintsActionExecute(rtl::TObject* Sender);
  void ShowCheckedActionExecute(rtl::TObject* Sender);
  void FilterCategoryActionExecute(rtl::TObject* Sender);
  void CopyAsTextActionExecute(rtl::TObject* Sender);
  void CopyAsTableActionExecute(rtl::TObject* Sender);
  void TableOptionsActionExecute(rtl::TObject* Sender);
  void SortCategoryClick(rtl::TObject* Sender);
  // The list's flag and the action's check mark together.
  void SetShowChecked(bool Value);
  // The text of Field (0 text, 1 priority, 2 module, 3 owner, 4 category) of
  // item Index; the message of the error when the item cannot be read.
  String FieldText(Integer Field, Integer Index);
  // Sends a reply to Target: only to a live window, and not from within
  // another reply, so a requester that asks again on every reply cannot keep
  // the window answering forever.
  void Reply(pantil::HWND Target, pantil::UINT Request, const void* Data, std::uint32_t Size);

  // Whether the item's module is being parsed.
  static bool IsParsing(const ComPtr<hostkit::IWJEToDoItem>& Item);
  // Checks the sort menu's item of the list's order.
  void CheckSortItem();

  bool replying_ = false;
  // The row the mouse was last pressed on: a double click on the header
  // does not open the selected item.
  Integer mouseRow_ = -1;
};

// The columns' sort orders and widths.
inline constexpr Integer ColumnSortOrders[5] = {hostkit::tsoText, hostkit::tsoPriority, hostkit::tsoModule,
                                                hostkit::tsoOwner, hostkit::tsoCategory};

void InitializeIDEToDoForm();
void FinalizeIDEToDoForm();

}  // namespace tasknotes
