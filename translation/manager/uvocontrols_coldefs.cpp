/*
 * Resolves a column's font from its locale kind and fills the grid's list of column definitions.
 * Reading and setting a font both go through ResolveFont, so a column holds no font of its own and
 * a new value is copied into the shared object. Add and SetColDef record the list in the
 * definition and then hand its ownership to that list.
 */
#include "translation/manager/uvocontrols_coldefs.h"

#include "platform/rtl/exceptions.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvogridfonts.h"

namespace uvobase {

pantil::TFont& TColDef::ResolveFont() const {
  // This applies to every locale kind, including those whose font does not come from UVOGridFonts.
  if (!UVOGridFonts) throw EInvalidOperation(u"The grid fonts are not loaded");
  switch (LCIDType()) {
    case LCIDOrig:
      return *UVOGridFonts->GetFont(Grid()->OrigLCID());
    case LCIDXlat:
      return *UVOGridFonts->GetFont(Grid()->XlatLCID());
    case LCIDCustom:
      return *UVOGridFonts->GetFont(LocaleID());
    case LCIDComment:
      return *UVOGridCommentFont;
    default:
      return *UVOGridDefaultFont;
  }
}

pantil::TFont* TColDef::GetFont() const {
  return &ResolveFont();
}

void TColDef::SetFont(const pantil::TFont& Value) {
  ResolveFont().Assign(Value);
}

String TColDef::GetMenuCaption() const {
  return FActionCaption.empty() ? Caption() : FActionCaption;
}

TColDef* TColDefs::GetColDef(Integer Index) const {
  // The unchecked cast relies on the list holding TColDef objects: Add creates them and SetColDef
  // refuses other types.
  return static_cast<TColDef*>(List().Items(Index));
}

void TColDefs::SetColDef(Integer Index, std::unique_ptr<TBaseColDef> ColDef) {
  // A bad index raises before the list takes the definition, which then
  // goes with ColDef.
  List().Items(Index);
  // The type is tested while ColDef still owns the object, so a refused definition is freed and
  // the old one stays at Index.
  auto* def = dynamic_cast<TColDef*>(ColDef.get());
  if (def == nullptr) throw EInvalidCast(u"Invalid class typecast");
  def->FColDefs = this;
  GetList().Put(Index, ColDef.release());
}

TColDef* TColDefs::Add(const String& ID, const String& Caption, const String& ActionCaption, TUVOSortType SortType,
                       const TValidateEvent& Validate, Integer EnumOrd, TSortDirection SortDirection,
                       TEditType EditType, TSyncIndex Sync, TLCIDType LCIDType) {
  auto def = std::make_unique<TColDef>(GetGrid());
  def->FID = ID;
  def->SetCaption(Caption);
  def->FActionCaption = ActionCaption;
  def->FSortType = SortType;
  def->SetValidate(Validate);
  def->SetEnumOrd(EnumOrd);
  def->SetSortDirection(SortDirection);
  def->SetEditType(EditType);
  def->FSync = Sync;
  def->SetLCIDType(LCIDType);
  def->FColDefs = this;
  GetList().Add(def.get());
  return def.release();
}

}  // namespace uvobase
