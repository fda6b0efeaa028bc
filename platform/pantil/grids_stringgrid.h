// Grids: the string grid, a text and an object per cell, and its columns
// and rows as lists of strings.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/grids_drawgrid.h"
#include "platform/rtl/stringlist.h"

namespace pantil {

// A column or a row of a string grid as a list of strings: its strings and
// objects are the cells'. The list has as many items as the grid has rows
// (columns); items cannot be inserted or deleted (EInvalidGridOperation
// "Cannot insert or delete rows from grid"); Add fills the first empty cell
// (" " for an empty string) and answers -1 when there is none; Clear empties
// every cell; Assign copies as many strings and objects as fit. While a list
// is in update mode its changes request no repaint; the grid is repainted
// when the last update ends.
class TStringGridStrings : public rtl::TStrings {
 public:
  TStringGridStrings(TStringGrid& Grid, bool IsColumn, Integer Index);

  void Put(Integer Index, const String& S) override;
  void PutObject(Integer Index, TObject* AObject) override;
  Integer Add(const String& S) override;
  void Insert(Integer Index, const String& S) override;
  void Delete(Integer Index) override;
  void Clear() override;
  void Assign(const rtl::TPersistent& Source) override;

 protected:
  String Get(Integer Index) const override;
  Integer GetCount() const override;
  TObject* GetObject(Integer Index) const override;
  void SetUpdateState(bool Updating) override;

 private:
  // The cell of item Index.
  TGridCoord CellOf(Integer Index) const;

  TStringGrid& grid_;
  bool isColumn_;
  Integer index_;
};

// A grid that stores a text and an object (not owned) per cell. Cells keep
// their column and row when columns and rows move, are deleted or the
// counts change; cells that leave the grid are dropped.
class TStringGrid : public TDrawGrid {
 public:
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;

  // Reading outside the grid gives "" (null); writing outside raises
  // EInvalidGridOperation "Grid index out of range". Writing a cell requests
  // its repaint and, when the editor is open on it, fills the editor again.
  String Cells(Integer ACol, Integer ARow) const;
  void SetCells(Integer ACol, Integer ARow, const String& Value);
  TObject* Objects(Integer ACol, Integer ARow) const;
  void SetObjects(Integer ACol, Integer ARow, TObject* Value);
  // Column (row) Index as a list of strings, owned by the grid and valid as
  // long as it. Index outside the grid raises EInvalidGridOperation "Grid
  // index out of range". SetCols/SetRows assign Value to it.
  rtl::TStrings* Cols(Integer Index);
  void SetCols(Integer Index, const rtl::TStrings& Value);
  rtl::TStrings* Rows(Integer Index);
  void SetRows(Integer Index, const rtl::TStrings& Value);

  void DeleteColumn(Integer ACol) override;
  void DeleteRow(Integer ARow) override;

 protected:
  // With DefaultDrawing the cell's text at (Left + 2, Top + 2), clipped to
  // ARect; then OnDrawCell.
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  // The cell's text, then OnGetEditText.
  String GetEditText(Integer ACol, Integer ARow) override;
  // The cell takes Value (the editor is not filled again), then
  // OnSetEditText.
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  // The cells move with their column (row), then the events.
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void RowMoved(Integer FromIndex, Integer ToIndex) override;
  // Drops the cells outside the new counts.
  void SizeChanged(Integer OldColCount, Integer OldRowCount) override;

 private:
  friend class TStringGridStrings;
  struct TCellData {
    String Text;
    TObject* Object = nullptr;
  };
  // The cell's slot, created on demand.
  TCellData& Slot(Integer ACol, Integer ARow);
  const TCellData* Find(Integer ACol, Integer ARow) const;
  void CheckCell(Integer ACol, Integer ARow) const;
  // A cell changed: repaint it unless a list is updating, and refill the
  // editor on it unless the editor itself wrote it.
  void CellChanged(Integer ACol, Integer ARow);
  // A list entered (left) update mode.
  void ListUpdating(bool Updating);
  rtl::TStrings* Lines(std::vector<std::unique_ptr<TStringGridStrings>>& Lists, bool IsColumn, Integer Index);

  // Per row, the cells up to the last one written.
  std::vector<std::vector<TCellData>> data_;
  std::vector<std::unique_ptr<TStringGridStrings>> colLists_;
  std::vector<std::unique_ptr<TStringGridStrings>> rowLists_;
  // Lists in update mode.
  Integer listUpdates_ = 0;
  // The editor is writing its text.
  Integer editUpdate_ = 0;
};

}  // namespace pantil
