// What the translation grid knows about its columns and rows. A column
// definition says what the column shows, how its cells are edited, in which
// font they are painted, how they are validated and how the grid is sorted by
// it; a row definition ties a grid row to an item of the translator manager.
// The grid works through the abstract column layer, so that other grids can
// bring their own definitions.
#pragma once

#include <memory>

#include "platform/pantil/graphics.h"
#include "platform/rtl/events.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/lists.h"
#include "platform/rtl/system.h"
#include "platform/rtl/tobject.h"
#include "platform/win/windows.h"
#include "translation/model/uvotypes.h"

namespace uvobase {

using namespace rtl;

class TUVOGrid;
class TColDefs;

// How a column's cells are edited: not at all, in an in-place text editor or
// in an in-place combo box.
enum TEditType { etNone, etEditor, etComboBox };

// The kind of value a column holds, for the owner's comparison handler.
enum TUVOSortType { stInteger, stFloat, stString, stDate };

enum TSortDirection { sdNone, sdUp, sdDown };

// True when the cell's text is acceptable.
using TValidateEvent = TEvent<bool(TUVOGrid* AUVOGrid, Integer ACol, Integer ARow)>;

class TBaseColDef : public TObject {
 public:
  explicit TBaseColDef(TUVOGrid* AGrid) : FGrid(AGrid) {}

  String Caption() const { return GetCaption(); }
  TEditType EditType() const { return GetEditType(); }
  Integer EnumOrd() const { return GetEnumOrd(); }
  // Shared with every column that resolves to the same font; never owned by
  // the column.
  pantil::TFont* Font() const { return GetFont(); }
  TLCIDType LCIDType() const { return GetLCIDType(); }
  win::LCID LocaleID() const { return GetLocaleID(); }
  TSortDirection SortDirection() const { return GetSortDirection(); }
  TValidateEvent Validate() const { return GetValidate(); }
  // The width remembered while the column is hidden; 0 until it is first
  // hidden.
  Integer Width() const { return GetWidth(); }

  virtual String GetCaption() const { return FCaption; }
  virtual TEditType GetEditType() const { return FEditType; }
  virtual Integer GetEnumOrd() const { return FEnumOrd; }
  virtual pantil::TFont* GetFont() const = 0;
  virtual TLCIDType GetLCIDType() const { return FLCIDType; }
  virtual win::LCID GetLocaleID() const { return FLocaleID; }
  virtual TSortDirection GetSortDirection() const { return FSortDirection; }
  virtual TValidateEvent GetValidate() const { return FValidate; }
  virtual Integer GetWidth() const { return FWidth; }
  virtual void SetCaption(const String& Value) { FCaption = Value; }
  virtual void SetEditType(TEditType Value) { FEditType = Value; }
  virtual void SetEnumOrd(Integer Value) { FEnumOrd = Value; }
  virtual void SetFont(const pantil::TFont& Value) = 0;
  virtual void SetLCIDType(TLCIDType Value) { FLCIDType = Value; }
  virtual void SetLocaleID(win::LCID Value) { FLocaleID = Value; }
  virtual void SetSortDirection(TSortDirection Value) { FSortDirection = Value; }
  virtual void SetValidate(const TValidateEvent& Value) { FValidate = Value; }
  virtual void SetWidth(Integer Value) { FWidth = Value; }

 protected:
  // The grid the definition belongs to; not owned.
  TUVOGrid* Grid() const { return FGrid; }

 private:
  String FCaption;
  TEditType FEditType = etNone;
  Integer FEnumOrd = 0;
  TUVOGrid* FGrid;
  TLCIDType FLCIDType = LCIDDefault;
  win::LCID FLocaleID = 0;
  TSortDirection FSortDirection = sdNone;
  TValidateEvent FValidate;
  Integer FWidth = 0;
};

// The column definition of the translation editors.
class TColDef : public TBaseColDef {
 public:
  explicit TColDef(TUVOGrid* AGrid) : TBaseColDef(AGrid) {}

  // The shared font of the column's locale kind: the grid's source or target
  // locale, the definition's own locale, the comment font, else the default
  // font.
  pantil::TFont* GetFont() const override;
  // Copies Value into that shared font, so every column and grid resolving
  // to it changes too.
  void SetFont(const pantil::TFont& Value) override;

  // ActionCaption when it is not empty, else Caption.
  String GetMenuCaption() const;

  const String& ID() const { return FID; }
  void SetID(const String& Value) { FID = Value; }
  const String& ActionCaption() const { return FActionCaption; }
  void SetActionCaption(const String& Value) { FActionCaption = Value; }
  TUVOSortType SortType() const { return FSortType; }
  void SetSortType(TUVOSortType Value) { FSortType = Value; }
  TSyncIndex Sync() const { return FSync; }
  void SetSync(TSyncIndex Value) { FSync = Value; }
  // The list that holds the definition; not owned.
  TColDefs* ColDefs() const { return FColDefs; }

 private:
  friend class TColDefs;

  // The font the table resolves to for this column.
  pantil::TFont& ResolveFont() const;

  String FID;
  String FActionCaption;
  TColDefs* FColDefs = nullptr;
  TUVOSortType FSortType = stInteger;
  TSyncIndex FSync = SyncNull;
};

// The column definitions of a grid, definition i describing column i. The
// list owns them: a definition deleted or replaced is freed. Indexes out of
// range raise EListError.
class TBaseColDefs : public TObject {
 public:
  explicit TBaseColDefs(TUVOGrid* AGrid) : FGrid(AGrid) {}

  TBaseColDef* Items(Integer Index) const { return GetColDef(Index); }
  // Takes Value; frees the definition held at Index before.
  void SetItems(Integer Index, std::unique_ptr<TBaseColDef> Value) { SetColDef(Index, std::move(Value)); }

  virtual TBaseColDef* GetColDef(Integer Index) const = 0;
  virtual void SetColDef(Integer Index, std::unique_ptr<TBaseColDef> ColDef) = 0;
  virtual TUVOGrid* GetGrid() const { return FGrid; }
  virtual TObjectList& GetList() { return FList; }
  virtual void Clear() { FList.Clear(); }
  virtual Integer Count() const { return FList.Count(); }
  virtual void Delete(Integer Index) { FList.Delete(Index); }
  virtual void MoveDef(Integer FromIndex, Integer ToIndex) { FList.Move(FromIndex, ToIndex); }

 protected:
  const TObjectList& List() const { return FList; }

 private:
  TObjectList FList;
  TUVOGrid* FGrid;
};

class TColDefs : public TBaseColDefs {
 public:
  explicit TColDefs(TUVOGrid* AGrid) : TBaseColDefs(AGrid) {}

  TColDef* Items(Integer Index) const { return GetColDef(Index); }
  TColDef* GetColDef(Integer Index) const override;
  // Raises EInvalidCast for a definition that is not a TColDef.
  void SetColDef(Integer Index, std::unique_ptr<TBaseColDef> ColDef) override;

  // A new definition for the list's grid with every field from the
  // arguments (LocaleID and Width 0), appended.
  TColDef* Add(const String& ID, const String& Caption, const String& ActionCaption, TUVOSortType SortType,
               const TValidateEvent& Validate, Integer EnumOrd, TSortDirection SortDirection, TEditType EditType,
               TSyncIndex Sync, TLCIDType LCIDType);
};

// Ties a grid row to an item of the translator manager.
class TRowDef : public TObject {
 public:
  TRowDef(Integer MgrIndex, Integer DisplayIndex, Integer ObjDel, ComPtr<IInterface> Intf)
      : FMgrIndex(MgrIndex), FDisplayIndex(DisplayIndex), FObjDel(ObjDel), FIntf(std::move(Intf)) {}

  // The item's index in the translator manager; -1 when the row shows none.
  Integer MgrIndex() const { return FMgrIndex; }
  void SetMgrIndex(Integer Value) { FMgrIndex = Value; }
  // The row's position in the owner's display order; -1 when unset.
  Integer DisplayIndex() const { return FDisplayIndex; }
  void SetDisplayIndex(Integer Value) { FDisplayIndex = Value; }
  // The owner's object-delimiter mark; the grid only stores it.
  Integer ObjDel() const { return FObjDel; }
  void SetObjDel(Integer Value) { FObjDel = Value; }
  // The row belongs to the user's row selection.
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value) { FSelected = Value; }
  // What the owner attached to the row; held for the row's lifetime.
  const ComPtr<IInterface>& Intf() const { return FIntf; }
  void SetIntf(ComPtr<IInterface> Value) { FIntf = std::move(Value); }

 private:
  Integer FMgrIndex;
  Integer FDisplayIndex;
  Integer FObjDel;
  bool FSelected = false;
  ComPtr<IInterface> FIntf;
};

}  // namespace uvobase
