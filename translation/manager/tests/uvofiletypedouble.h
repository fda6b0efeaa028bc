// A translator's file type for tests, made as the translator framework's
// file-type base makes one: the extensions split at ";" and upper-cased, a
// 16 x 16 file and kind bitmap whose bottom-left pixel is the transparent
// colour, variants 1 and 2 bordered in the selected colour scheme's marking
// colours, none of them in an image list yet, and search settings of its own.
// The framework's other services answer nothing.
#pragma once

#include <array>
#include <memory>

#include "platform/pantil/graphics.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvosearchsettings.h"
#include "translation/model/uvowqe.h"

namespace uvobase {

// Sizes the bitmap and paints every pixel in Color.
inline void FillBitmap(pantil::TBitmap& Bitmap, Integer Width, Integer Height, pantil::TColor Color) {
  Bitmap.SetSize(Width, Height);
  for (Integer y = 0; y < Height; ++y) {
    for (Integer x = 0; x < Width; ++x) Bitmap.Canvas().SetPixels(x, y, Color);
  }
}

class TUVOTestFileType : public TImplements<TInterfacedObject, IUVOFileType> {
 public:
  // Without bitmaps (WithBitmaps false) every variant's bitmap is null.
  TUVOTestFileType(const String& AName, const String& AExt, const String& AText, pantil::TColor Face = pantil::clBlue,
                   bool WithBitmaps = true)
      : FName(AName), FDesc(AText) {
    String rest = AExt;
    while (!rest.empty()) {
      const std::size_t semicolon = rest.find(u';');
      FExts.Add(AnsiUpperCase(rest.substr(0, semicolon)));
      rest = semicolon == String::npos ? String() : rest.substr(semicolon + 1);
    }
    if (!WithBitmaps) return;
    const TUVOColorScheme& scheme = *SelectedColorsScheme();
    const pantil::TColor marks[] = {scheme.GetColor(iclUntranslatedItemColor),
                                    scheme.GetColor(iclAuto_TranslatedItemColor)};
    for (std::size_t i = 0; i < FBitmaps.size(); ++i) {
      FBitmaps[i] = std::make_unique<pantil::TBitmap>();
      FVariants[i].Bitmap = FBitmaps[i].get();
    }
    for (std::size_t first : {std::size_t{0}, std::size_t{3}}) {
      pantil::TBitmap& own = *FBitmaps[first];
      FillBitmap(own, 16, 16, Face);
      own.Canvas().SetPixels(0, 15, kTransparent);
      for (std::size_t v = 1; v <= 2; ++v) {
        FBitmaps[first + v]->Assign(own);
        ColorBitmap(*FBitmaps[first + v], marks[v - 1]);
      }
    }
  }

  static constexpr pantil::TColor kTransparent = pantil::clFuchsia;

  String GetName() override { return FName; }
  TStrings* GetExts() override { return &FExts; }
  String GetDesc() override { return FDesc; }
  TUVOTranslatorForm* GetForm() override { return nullptr; }
  String GetSubKey() override { return String(); }
  PUVOBitmap GetFileBitmap(Integer Index) override { return &FVariants.at(Index); }
  PUVOBitmap GetKindBitmap(Integer Index) override { return &FVariants.at(3 + Index); }
  Integer GetColumnCount() override { return 0; }
  TColInfo GetColumnInfo(TUVOAllColId) override { return {}; }
  TSearchSettings* GetSearchSettings() override { return &FSearchSettings; }
  ComPtr<IUVOTranslatorUpdater> GetUpdater() override { return nullptr; }
  Integer GetTranslatorCount() override { return FTranslatorCount; }
  void SetTranslatorCount(Integer Value) override { FTranslatorCount = Value; }
  void ChangeSize(TObject*) override {}
  void Edit(const String&) override {}
  String FormatItem(const String& S, TObject*) override { return S; }
  TFileStats GetStats(const String&, bool) override { return {}; }
  void Idle(TObject*, bool&) override {}
  void List(TListEventType, TStrings*, PUVOListRequestData, const TCallBackFunc&) override {}
  void LoadFile(const String&, Integer, Integer) override {}
  void Search(const TSearchInfo&, const String&, bool, bool, bool, const TSearchFoundEvent&) override {}

 private:
  String FName;
  TStringList FExts;
  String FDesc;
  // File variants 0 to 2, then kind variants 0 to 2.
  std::array<TUVOBitmap, 6> FVariants;
  std::array<std::unique_ptr<pantil::TBitmap>, 6> FBitmaps;
  TSearchSettings FSearchSettings;
  Integer FTranslatorCount = 0;
};

}  // namespace uvobase
