// The host's property inspector: it shows the rows of the selection a
// package hands it, expands rows into their sub-rows where the user (or a
// designer selecting a row by its path) opens them, and keeps every row it
// shows until it asks for the rows again. A package that says the rows are
// out of date is usually running inside one of them, so the new rows are
// asked for once that call has returned, from the message loop. The
// arrangement of the rows (by category or by name) is an environment option
// with its own changed event. A row with a drop-down of its own shows it
// below the row through the inspector's drop-down host, until the row
// closes it or the rows are asked for again.
#pragma once

#include <map>
#include <vector>

#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/ide/propinspector.h"
#include "platform/pantil/messages.h"

namespace hostkit {

// The name of the inspector's page of properties.
inline const rtl::String sInspectorPropertiesPage = u"属性";

class TPropertyInspector : public rtl::TInterfaced<IWQEPropInspServices> {
 public:
  TPropertyInspector();
  ~TPropertyInspector() override;
  TPropertyInspector(const TPropertyInspector&) = delete;
  TPropertyInspector& operator=(const TPropertyInspector&) = delete;

  void SetSelection(const rtl::ComPtr<IPropInspSelection>& Selection) override;
  rtl::ComPtr<IPropInspSelection> GetSelection() override { return selection_; }
  void ClearSelection() override { SetSelection(nullptr); }
  void InvalidateRows() override;
  void EndEdit() override;

  // The top rows shown, in the selection's order.
  const std::vector<rtl::ComPtr<IProperty>>& Rows() const { return rows_; }
  // The header: the selection's active item name and value.
  rtl::String HeaderName() const { return headerName_; }
  rtl::String HeaderValue() const { return headerValue_; }
  // The row at Path (row names from the top, joined by "."; letter case
  // ignored), expanding the rows on the way; none when there is no such row.
  rtl::ComPtr<IProperty> FindItem(const rtl::String& Path);
  // Makes the row at Path the active one; false (and nothing changes) when
  // there is none.
  bool SelectItem(const rtl::String& Path);
  rtl::String ActiveItem() const { return activeItem_; }
  // The user types Text into the active row; it is written when the edit
  // ends (EndEdit, or another row becomes active).
  void TypeText(const rtl::String& Text);
  // How often the rows were asked for.
  rtl::Integer RowBuilds() const { return rowBuilds_; }
  // The user clicks the ellipsis button of the row at Path, which becomes
  // the active row; false when the row has none.
  bool EditDialog(const rtl::String& Path);
  // The user opens the drop-down of the row at Path, which becomes the
  // active row; false when the row has no drop-down of its own.
  bool DropDown(const rtl::String& Path);
  // The drop-down shown; none.
  pantil::TControl* DroppedDown() const { return droppedDown_; }

 private:
  class TDropDownHost;
  void RebuildRows();
  void WndProc(pantil::TMessage& Message);

  pantil::HWND handle_ = 0;
  bool rebuildPosted_ = false;
  rtl::ComPtr<IPropInspSelection> selection_;
  std::vector<rtl::ComPtr<IProperty>> rows_;
  // Sub-rows of the rows opened so far, by the opened row's path in lower case.
  std::map<rtl::String, std::vector<rtl::ComPtr<IProperty>>> subRows_;
  rtl::String headerName_;
  rtl::String headerValue_;
  rtl::String activeItem_;
  rtl::ComPtr<IProperty> editRow_;
  rtl::String editText_;
  bool editing_ = false;
  rtl::Integer rowBuilds_ = 0;
  pantil::TControl* droppedDown_ = nullptr;
};

// The inspector's arrangement option; by category until set.
TPropInspArrangeMode InspectorArrangeMode();
// Writes the option when it changes and fires EvInspectorOptionsChanged.
void SetInspectorArrangeMode(TPropInspArrangeMode Mode);
extern THostEvent<void(rtl::TObject*)> EvInspectorOptionsChanged;

}  // namespace hostkit
