// The translation grid as the user works it: on a shown form, with the focus,
// showing a loaded file whose translations the in-place editor reads and
// writes through the owner's events, on a timer clock only the test moves.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/pantil/forms.h"
#include "testing/pinnedclock.h"
#include "translation/manager/tests/uvocontrols_grid_fixture.h"
#include "translation/manager/uvocontrols_grid.h"

namespace uvobase::testgrid {

// A cell the owner was told about.
struct TCellReport {
  Integer Col = 0;
  Integer Row = 0;
  String Text;
  friend bool operator==(const TCellReport&, const TCellReport&) = default;
};

class InputGridTest : public GridTest {
 protected:
  explicit InputGridTest(const char* LastUnit = "Uvogridfonts") : GridTest(LastUnit) {
    ReopenEditorFlag = true;
    ComboKeyForwarding = false;
    RowSelecting = false;
    // The owner keeps what the editor and the grid write into its items.
    grid_->OnSetCellValue = [this](TObject*, Integer col, Integer row, const String& value) { Store(col, row, value); };
    grid_->OnGetEditText = [this](TObject*, Integer col, Integer row, String& value) {
      value = grid_->Cells(col, row);
    };
    grid_->OnSetEditText = [this](TObject*, Integer col, Integer row, const String& value) { Store(col, row, value); };
    grid_->OnCellValueChangedEvent = [this](TObject*, Integer col, Integer row) {
      changes_.push_back({col, row, grid_->Cells(col, row)});
    };
    FillTexts({u"alpha", u"beta", u"gamma", u"delta", u"epsilon", u"zeta", u"eta", u"theta"});
    grid_->SetHasData(true);
    form_->Show();
    form_->SetActiveControl(grid_);
  }

  // The editor timer's armed interval has passed.
  void Tick() { pantil::Application->AdvanceTime(10); }
  // The middle of a cell, in the grid's client coordinates.
  pantil::TPoint Middle(Integer col, Integer row) const {
    const pantil::TRect r = grid_->CellRect(col, row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Click(Integer col, Integer row, pantil::TShiftState shift = {}, pantil::TMouseButton button = pantil::mbLeft) {
    const pantil::TPoint at = Middle(col, row);
    grid_->SimulateMouseDown(button, shift, at.X, at.Y);
    grid_->SimulateMouseUp(button, shift, at.X, at.Y);
  }
  // Moves to the cell and lets the timer open its editor.
  void Edit(Integer col, Integer row) {
    Click(col, row);
    Tick();
  }
  bool EditorOpen() const { return grid_->InplaceEditor() != nullptr && grid_->InplaceEditor()->Visible(); }
  // The selection marks of the data rows, top down.
  std::vector<bool> Marks() const {
    std::vector<bool> marks;
    for (Integer row = 1; row < grid_->RowCount(); ++row) marks.push_back(grid_->Selected(row));
    return marks;
  }
  // Marks with the given data rows (1-based) set.
  std::vector<bool> MarksOf(std::initializer_list<Integer> rows) const {
    std::vector<bool> marks(static_cast<size_t>(grid_->RowCount() - 1), false);
    for (Integer row : rows) marks[static_cast<size_t>(row - 1)] = true;
    return marks;
  }

  void Store(Integer col, Integer row, const String& value) {
    const Integer index = grid_->MgrIndex(row);
    if (col == kTextCol && index >= 0) items_[static_cast<size_t>(index)].Text = value;
    if (col == kStatusCol && index >= 0) items_[static_cast<size_t>(index)].Status = value;
  }

  testing::PinnedClock clock_{0.0};
  std::vector<TCellReport> changes_;
};

}  // namespace uvobase::testgrid
