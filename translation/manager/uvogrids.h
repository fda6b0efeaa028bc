// The string grid the translation grids build on: its owner may choose each
// cell's edit style and keeps the events of the drop-down and ellipsis
// editors; and the in-place editor that remembers which locale its font
// suits.
#pragma once

#include "platform/pantil/grids_stringgrid.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/events.h"
#include "platform/rtl/system.h"
#include "platform/win/windows.h"

namespace uvobase {

using namespace rtl;

// May change Value, the style the grid chose for cell (ACol, ARow).
using TGetEditStyleEvent = TEvent<void(TObject* Sender, Integer ACol, Integer ARow, pantil::TEditStyle& Value)>;

class TUVOCustomGrid : public pantil::TStringGrid {
 public:
  using pantil::TStringGrid::TStringGrid;

  TGetEditStyleEvent OnGetEditStyle;
  // Kept for the owner; the grid raises none of these.
  TNotifyEvent OnGridDropDown;
  TNotifyEvent OnGridEditClick;
  // Raised by the in-place editor of a grid that wires it (TUVOGrid).
  pantil::TOnGetPickListItems OnGetPickListItems;

 protected:
  // The string grid's style, then OnGetEditStyle's say.
  pantil::TEditStyle GetEditStyle(Integer ACol, Integer ARow) override;
};

// The grid that forms built from resources use.
class TUVOGridW : public TUVOCustomGrid {
 public:
  using TUVOCustomGrid::TUVOCustomGrid;
};

class TUVOCustomInplaceEdit : public pantil::TInplaceEditList {
 public:
  using pantil::TInplaceEditList::TInplaceEditList;

  // The locale the editor's font suits.
  win::LCID LCID() const { return FLCID; }
  void SetLCID(win::LCID Value) { FLCID = Value; }

 private:
  win::LCID FLCID = 0;
};

}  // namespace uvobase
