/*
 * Keeps the registered file types ordered by description and places their bitmaps, and those of
 * the globe, in an image list. Types may be registered before or after that list is set: Add
 * places bitmaps at once when there is a list, and SetImageList catches up on the types already
 * present. A bitmap's Index of -1 marks it as not yet placed. UpdateBitmaps later recolours the
 * marked variants and replaces their images under the same indices. Initialize has to run before
 * types are registered, because the registration functions use UVOFileTypes directly.
 */
#include "translation/model/uvowqe.h"

#include <algorithm>
#include <optional>

#include "platform/pantil/graphics.h"
#include "platform/pantil/imglist.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvouihooks.h"

namespace uvobase {

std::unique_ptr<TUVOFileTypes> UVOFileTypes;

namespace {

using pantil::TBitmap;
using pantil::TColor;

// The colour image lists take as transparent for a bitmap: its bottom-left
// pixel.
TColor BottomLeft(const TUVOBitmap* Variant) {
  if (!Variant || !Variant->Bitmap || Variant->Bitmap->Empty()) return pantil::clNone;
  return Variant->Bitmap->Canvas().Pixels(0, Variant->Bitmap->Height() - 1);
}

// The marking colours of variants 1 and 2; none without a user interface.
std::optional<std::array<TColor, 2>> MarkColors() {
  // Callers then leave the bitmaps in the colours they have.
  if (!MarkColorsFunc) return std::nullopt;
  return MarkColorsFunc();
}

}  // namespace

TUVOFileTypes::TUVOFileTypes() : FList(MakeInterfaced<TInterfaceList>()) {
  for (std::size_t i = 0; i < FGlobeBitmap.size(); ++i) {
    FGlobeBitmaps[i] = std::make_unique<TBitmap>();
    // FGlobeBitmaps owns the bitmap; FGlobeBitmap holds a plain pointer to it, valid as long as
    // this object lives.
    FGlobeBitmap[i].Bitmap = FGlobeBitmaps[i].get();
  }
}

TUVOFileTypes::~TUVOFileTypes() = default;

Integer TUVOFileTypes::Add(const ComPtr<IUVOFileType>& AUVOFileType) {
  if (!AUVOFileType) throw EInvalidOperation(u"A file type to register is nil");
  const String desc = AUVOFileType->GetDesc();
  // Finds the place after the last entry that sorts before or equal to the new one, so types with
  // equal descriptions stay in the order they were registered.
  Integer position = 0;
  while (position < Count() && AnsiCompareText(GetUVOFileType(position)->GetDesc(), desc) <= 0) ++position;
  FList->Insert(position, AUVOFileType);
  if (FImageList) AddBitmaps(*AUVOFileType);
  FLatestAdded = AUVOFileType;
  return position;
}

Integer TUVOFileTypes::Count() const {
  return FList->GetCount();
}

void TUVOFileTypes::Delete(Integer Index) {
  // Compared before the deletion, after which Index would name another entry or none. The type's
  // images stay in the image list.
  const bool latest = GetUVOFileType(Index) == FLatestAdded;
  FList->Delete(Index);
  if (latest) FLatestAdded = nullptr;
}

ComPtr<IUVOFileType> TUVOFileTypes::GetUVOFileType(Integer Index) const {
  return FList->Get(Index).As<IUVOFileType>();
}

Integer TUVOFileTypes::IndexOf(const String& AName) const {
  for (Integer i = 0; i < Count(); ++i) {
    if (GetUVOFileType(i)->GetName() == AName) return i;
  }
  return -1;
}

Integer TUVOFileTypes::IndexOf(const ComPtr<IUVOFileType>& AUVOFileType) const {
  return FList->IndexOf(AUVOFileType);
}

Integer TUVOFileTypes::ExtIndexOf(const String& Ext) const {
  // Only the argument is converted, so a type is found only if its own extensions are in upper
  // case.
  const String ext = AnsiUpperCase(Ext);
  for (Integer i = 0; i < Count(); ++i) {
    const TStrings& exts = *GetUVOFileType(i)->GetExts();
    for (Integer e = 0; e < exts.Count(); ++e) {
      if (exts.Strings(e) == ext) return i;
    }
  }
  return -1;
}

String TUVOFileTypes::GetFilter(Integer Index) const {
  const ComPtr<IUVOFileType> type = GetUVOFileType(Index);
  const TStrings& exts = *type->GetExts();
  String patterns;
  for (Integer e = 0; e < exts.Count(); ++e) {
    if (e > 0) patterns += u';';
    // The star is put directly before the extension, which must therefore bring its own dot: .RC
    // and .RES give *.rc;*.res, written once in the brackets and once after the bar.
    patterns += u'*' + AnsiLowerCase(exts.Strings(e));
  }
  return type->GetDesc() + u" (" + patterns + u")|" + patterns;
}

void TUVOFileTypes::SetImageList(pantil::TCustomImageList* AImageList) {
  FImageList = AImageList;
  if (!FImageList) return;
  for (Integer i = 0; i < Count(); ++i) AddBitmaps(*GetUVOFileType(i));

  TBitmap& globe = *FGlobeBitmap[0].Bitmap;
  // The globe is read from the list, not added to it: the list must arrive with the globe as image
  // 0.
  FImageList->GetBitmap(0, globe);
  FGlobeBitmap[0].Index = 0;
  const TColor transparent = BottomLeft(&FGlobeBitmap[0]);
  const auto colors = MarkColors();
  for (std::size_t v = 1; v < FGlobeBitmap.size(); ++v) {
    TBitmap& marked = *FGlobeBitmap[v].Bitmap;
    marked.Assign(globe);
    // Variant 0 stays unmarked, so the two colours are shifted by one: variant 1 takes colour 0
    // and variant 2 colour 1.
    if (colors) ColorBitmap(marked, (*colors)[v - 1]);
    FGlobeBitmap[v].Index = FImageList->AddMasked(marked, transparent);
  }
}

void TUVOFileTypes::UpdateBitmaps() {
  for (Integer i = 0; i < Count(); ++i) {
    // The reference stays valid after the temporary pointer is gone, because FList still holds the
    // type.
    IUVOFileType& type = *GetUVOFileType(i);
    RedrawBitmaps({type.GetFileBitmap(0), type.GetFileBitmap(1), type.GetFileBitmap(2)});
    RedrawBitmaps({type.GetKindBitmap(0), type.GetKindBitmap(1), type.GetKindBitmap(2)});
  }
  RedrawBitmaps(Globe());
}

PUVOBitmap TUVOFileTypes::GlobeBitmap(Integer Index) {
  if (Index < 0 || Index >= static_cast<Integer>(FGlobeBitmap.size()))
    throw EListError(u"List index out of bounds (%d)", {Index});
  return &FGlobeBitmap[Index];
}

TUVOFileTypes::TVariants TUVOFileTypes::Globe() {
  return {&FGlobeBitmap[0], &FGlobeBitmap[1], &FGlobeBitmap[2]};
}

void TUVOFileTypes::AddBitmaps(IUVOFileType& AUVOFileType) {
  AddBitmaps({AUVOFileType.GetFileBitmap(0), AUVOFileType.GetFileBitmap(1), AUVOFileType.GetFileBitmap(2)});
  AddBitmaps({AUVOFileType.GetKindBitmap(0), AUVOFileType.GetKindBitmap(1), AUVOFileType.GetKindBitmap(2)});
}

void TUVOFileTypes::AddBitmaps(const TVariants& Variants) {
  // Variant 0 supplies the transparent colour for all three, so they are masked alike.
  const TColor transparent = BottomLeft(Variants[0]);
  for (TUVOBitmap* variant : Variants) {
    if (variant && variant->Index == -1 && variant->Bitmap)
      variant->Index = FImageList->AddMasked(*variant->Bitmap, transparent);
  }
}

void TUVOFileTypes::RedrawBitmaps(const TVariants& Variants) {
  const TColor transparent = BottomLeft(Variants[0]);
  const auto colors = MarkColors();
  for (std::size_t v = 1; v < Variants.size(); ++v) {
    TUVOBitmap* variant = Variants[v];
    if (!variant || !variant->Bitmap) continue;
    if (colors) ColorBitmap(*variant->Bitmap, (*colors)[v - 1]);
    // Replacing keeps the index, so whoever stored it sees the new picture. Variants not yet in
    // the list are only recoloured.
    if (FImageList && variant->Index >= 0) FImageList->ReplaceMasked(variant->Index, *variant->Bitmap, transparent);
  }
}

void RegisterUVOFileType(const ComPtr<IUVOFileType>& AUVOFileType) {
  UVOFileTypes->Add(AUVOFileType);
}

void UnRegisterUVOFileType(const ComPtr<IUVOFileType>& AUVOFileType) {
  // The type must be registered at this point, as the index found goes straight to Delete.
  UVOFileTypes->Delete(UVOFileTypes->IndexOf(AUVOFileType));
}

// Draws a one-pixel frame but leaves out the four corners: x runs from 1 to width - 2 and y from 1
// to height - 2. The bottom-left pixel, which BottomLeft reads as the transparent colour, thus
// survives the marking.
void ColorBitmap(TBitmap& Bitmap, TColor Color) {
  pantil::TCanvas& canvas = Bitmap.Canvas();
  const Integer width = Bitmap.Width();
  const Integer height = Bitmap.Height();
  for (Integer x = 1; x <= width - 2; ++x) {
    canvas.SetPixels(x, 0, Color);
    canvas.SetPixels(x, height - 1, Color);
  }
  for (Integer y = 1; y <= height - 2; ++y) {
    canvas.SetPixels(0, y, Color);
    canvas.SetPixels(width - 1, y, Color);
  }
}

namespace uvowqe {

void Initialize() {
  UVOFileTypes = std::make_unique<TUVOFileTypes>();
}

void Finalize() {
  // UVOFileTypes is null from here on, so types have to be unregistered earlier.
  UVOFileTypes.reset();
}

}  // namespace uvowqe

}  // namespace uvobase
