// The to-do list window: a dockable tool window whose grid shows the list's
// items (check box and text, priority, module, owner, category), whose
// header sorts and whose check boxes tick items off in the source; its
// status bar counts the items. Other windows read the list through its
// request messages, answered with WM_COPYDATA replies.
#pragma once

#include <cstdint>

#include "platform/hostkit/desktop.h"
#include "platform/pantil/comctrls_statusbar.h"
#include "platform/pantil/grids_drawgrid.h"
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

  pantil::TDrawGrid* Grid;
  pantil::TStatusBar* Status;

  bool FShowHints = true;
  Integer FSelectedRow = -1;
  Integer FHeaderPressed = -1;

 protected:
  void WndProc(pantil::TMessage& Message) override;

 private:
  void FormCreate(rtl::TObject* Sender);
  void FormShow(rtl::TObject* Sender);
  void IDEMUpdate(Integer Count);
  void GridMouseDown(rtl::TObject* Sender, pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X,
                     Integer Y);
  void GridMouseUp(rtl::TObject* Sender, pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X, Integer Y);
  // The text of Field (0 text, 1 priority, 2 module, 3 owner, 4 category) of
  // item Index; the message of the error when the item cannot be read.
  String FieldText(Integer Field, Integer Index);
  // Sends a reply to Target: only to a live window, and not from within
  // another reply, so a requester that asks again on every reply cannot keep
  // the window answering forever.
  void Reply(pantil::HWND Target, pantil::UINT Request, const void* Data, std::uint32_t Size);

  bool replying_ = false;
};

// The columns' sort orders and widths.
inline constexpr Integer ColumnSortOrders[5] = {hostkit::tsoText, hostkit::tsoPriority, hostkit::tsoModule,
                                                hostkit::tsoOwner, hostkit::tsoCategory};

void InitializeIDEToDoForm();
void FinalizeIDEToDoForm();

}  // namespace tasknotes
