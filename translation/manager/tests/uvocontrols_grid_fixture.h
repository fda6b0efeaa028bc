// A translation grid on a form, as a translation editor sets one up: the
// units it paints with started on the test's own registry, four columns
// (the fixed column, the identifier, the status and the translation), and
// items whose texts reach the grid only through the owner's events.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/pantil/forms.h"
#include "platform/rtl/system.h"
#include "platform/rtl/sysutils.h"
#include "testing/answerer.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"

namespace uvobase::testgrid {

// The columns of the fixture's grid.
inline constexpr Integer kIdCol = 1;
inline constexpr Integer kStatusCol = 2;
inline constexpr Integer kTextCol = 3;

struct TItem {
  String Id;
  String Status;
  String Text;
};

class GridTest : public ::testing::Test {
 protected:
  // The package's units started through the one named: by default the grid
  // fonts and what they stand on.
  explicit GridTest(const char* LastUnit = "Uvogridfonts") : units_(LastUnit) {
    form_ = new pantil::TForm(pantil::Application);
    grid_ = new TUVOGrid(form_);
    grid_->SetBounds(0, 0, 2000, 2000);
    auto& defs = dynamic_cast<TColDefs&>(*grid_->ColDefs());
    defs.Add(u"", u"", u"", stInteger, nullptr, 0, sdNone, etNone, SyncNull, LCIDDefault);
    defs.Add(u"Id", u"Identifier", u"", stString, nullptr, 1, sdNone, etNone, SyncId, LCIDDefault);
    defs.Add(u"Status", u"Status", u"", stString, nullptr, 2, sdNone, etNone, SyncStatus, LCIDDefault);
    defs.Add(u"Xlat", u"Translation", u"", stString, nullptr, 3, sdNone, etEditor, SyncCurrText, LCIDXlat);
    grid_->SetColCount(4);
    grid_->SetStatusCol(kStatusCol);
    grid_->OnGetCellValue = [this](TObject*, Integer col, Integer row, String& value) {
      if (row == 0) {
        value = grid_->ColDefs()->Items(col)->Caption();
        return;
      }
      if (col == 0) {
        value = IntToStr(row);
        return;
      }
      const Integer index = grid_->MgrIndex(row);
      if (index < 0) return;
      const TItem& item = items_[static_cast<size_t>(index)];
      value = col == kIdCol ? item.Id : col == kStatusCol ? item.Status : item.Text;
    };
    grid_->OnCompareCellValues = [this](TObject*, Integer col, Integer row1, Integer row2, Integer& result) {
      const String a = grid_->Cells(col, row1);
      const String b = grid_->Cells(col, row2);
      result = a < b ? -1 : a > b ? 1 : 0;
    };
  }
  ~GridTest() override { delete form_; }

  // One data row per item, row i + 1 showing item i.
  void Fill(std::vector<TItem> items) {
    items_ = std::move(items);
    grid_->SetRowCount(static_cast<Integer>(items_.size()) + 1);
    for (Integer i = 0; i < static_cast<Integer>(items_.size()); ++i) grid_->AddRowDef(i, i, 0, i + 1, nullptr);
  }
  // Items with the given translations, identifiers "id0", "id1"...
  void FillTexts(const std::vector<String>& texts) {
    std::vector<TItem> items;
    for (size_t i = 0; i < texts.size(); ++i)
      items.push_back({u"id" + IntToStr(static_cast<Integer>(i)), SStatusTranslated, texts[i]});
    Fill(std::move(items));
  }

  // The manager index of every data row, top down.
  std::vector<Integer> RowOrder() const {
    std::vector<Integer> order;
    for (Integer row = 1; row < grid_->RowCount(); ++row) order.push_back(grid_->MgrIndex(row));
    return order;
  }

  testing::ApplicationScope app_;
  TStartedUnits units_;
  pantil::TForm* form_ = nullptr;
  TUVOGrid* grid_ = nullptr;
  std::vector<TItem> items_;
};

}  // namespace uvobase::testgrid
