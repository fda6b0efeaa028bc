/*
 * Checks the registry of file types, the bitmaps it places in an image list, and the global list
 * of shortcuts. The fixture starts the units for each test, so registry and shortcuts begin empty
 * and expected positions count from there. The image tests depend on order: the list must hold the
 * globe at index 0 before SetImageList, which appends the bitmaps of the types registered so far,
 * then the marked globes. Types added later are appended behind those.
 */
#include "translation/model/uvowqe.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/answerer.h"
#include "translation/manager/tests/uvofiletypedouble.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvoshortcuts.h"

namespace uvobase {
namespace {

using namespace pantil;

// The returned pointer holds a reference of its own, so a test can still question a type after the
// registry has let it go.
ComPtr<TUVOTestFileType> NewType(const String& name, const String& ext, const String& desc, TColor face = clBlue) {
  return MakeInterfaced<TUVOTestFileType>(name, ext, desc, face);
}

std::vector<String> Descriptions() {
  std::vector<String> descs;
  for (Integer i = 0; i < UVOFileTypes->Count(); ++i) descs.push_back(UVOFileTypes->GetUVOFileType(i)->GetDesc());
  return descs;
}

// Gives the file bitmaps of variants 0 to 2 first, then the kind bitmaps, which is the order they
// take in the image list. An index of -1 means the bitmap is in no list.
std::vector<Integer> Indexes(IUVOFileType& type) {
  std::vector<Integer> indexes;
  for (Integer v = 0; v < 3; ++v) indexes.push_back(type.GetFileBitmap(v)->Index);
  for (Integer v = 0; v < 3; ++v) indexes.push_back(type.GetKindBitmap(v)->Index);
  return indexes;
}

// The image Index of the list as drawn on a black bitmap: transparent pixels
// stay black.
TColor PixelOfImage(const TCustomImageList& list, Integer index, Integer x, Integer y) {
  TBitmap drawn;
  FillBitmap(drawn, list.Width(), list.Height(), clBlack);
  list.GetBitmap(index, drawn);
  return drawn.Canvas().Pixels(x, y);
}

// The registry and the colour schemes it marks bitmaps with, started on the
// test's own registry with the units before them.
class UvowqeTest : public ::testing::Test {
 protected:
  TStartedUnits units_{"Uvoshortcuts"};

  // Reads the scheme at the time of the call, so the result follows a change of colours.
  static TColor Untranslated() { return SelectedColorsScheme()->GetColor(iclUntranslatedItemColor); }
  static TColor AutoTranslated() { return SelectedColorsScheme()->GetColor(iclAuto_TranslatedItemColor); }
};

TEST_F(UvowqeTest, TypesKeepTheOrderOfTheirDescriptionsAndTiesTheOrderOfRegistration) {
  // Add returns the position taken. The scripts get 0 and are pushed back by "Forms"; "forms"
  // counts as equal to that, ignoring case, and so goes behind it to 1. "Dialog fonts" then moves
  // to the front.
  EXPECT_EQ(UVOFileTypes->Add(NewType(u"RC", u".RC", u"Resource scripts")), 0);
  EXPECT_EQ(UVOFileTypes->Add(NewType(u"MFM", u".MFM", u"Forms")), 0);
  EXPECT_EQ(UVOFileTypes->Add(NewType(u"YFM", u".YFM", u"forms")), 1);
  RegisterUVOFileType(NewType(u"DFN", u".DFN", u"Dialog fonts"));
  EXPECT_EQ(Descriptions(), (std::vector<String>{u"Dialog fonts", u"Forms", u"forms", u"Resource scripts"}));
}

TEST_F(UvowqeTest, TypesAreFoundByNameObjectAndExtension) {
  const auto forms = NewType(u"MFM", u".mfm;.yfm;.MFM", u"Forms");
  const auto scripts = NewType(u"RC", u".rc;.mfm", u"Resource scripts");
  // Registered first, yet it ends at index 1, because "Forms" sorts before "Resource scripts".
  RegisterUVOFileType(scripts);
  RegisterUVOFileType(forms);

  EXPECT_EQ(UVOFileTypes->IndexOf(u"RC"), 1);
  // Names are matched with their case, while extensions further down are not: ".Rc" finds ".rc".
  EXPECT_EQ(UVOFileTypes->IndexOf(u"rc"), -1);
  EXPECT_EQ(UVOFileTypes->IndexOf(ComPtr<IUVOFileType>(forms)), 0);
  // The search by object goes by identity: another object with the same name and description is
  // not found.
  EXPECT_EQ(UVOFileTypes->IndexOf(ComPtr<IUVOFileType>(NewType(u"MFM", u".mfm", u"Forms"))), -1);
  // A shared extension belongs to the first type in registry order.
  EXPECT_EQ(UVOFileTypes->ExtIndexOf(u".mfm"), 0);
  EXPECT_EQ(UVOFileTypes->ExtIndexOf(u".Rc"), 1);
  // The dot belongs to the extension, so a bare "rc" matches nothing.
  EXPECT_EQ(UVOFileTypes->ExtIndexOf(u"rc"), -1);
  EXPECT_EQ(UVOFileTypes->ExtIndexOf(u".txt"), -1);
  EXPECT_EQ(UVOFileTypes->GetUVOFileType(1)->GetName(), u"RC");
}

TEST_F(UvowqeTest, FilterListsTheExtensionsInLowerCase) {
  RegisterUVOFileType(NewType(u"MFM", u".mfm;.YFM", u"Forms"));
  RegisterUVOFileType(NewType(u"NONE", u"", u"Nothing"));
  EXPECT_EQ(UVOFileTypes->GetFilter(0), u"Forms (*.mfm;*.yfm)|*.mfm;*.yfm");
  // Without extensions the brackets and the pattern stay empty, but the bar between the two halves
  // of the filter is kept.
  EXPECT_EQ(UVOFileTypes->GetFilter(1), u"Nothing ()|");
}

TEST_F(UvowqeTest, LatestAddedIsClearedOnlyWhenThatTypeGoes) {
  const auto first = NewType(u"A", u".A", u"A");
  const auto last = NewType(u"B", u".B", u"B");
  RegisterUVOFileType(first);
  RegisterUVOFileType(last);
  EXPECT_EQ(UVOFileTypes->LatestAdded(), ComPtr<IUVOFileType>(last));
  // Removing an older type must not touch the latest one. Only when that one goes does the pointer
  // become null, so the registry does not hold on to a type it no longer lists.
  UnRegisterUVOFileType(first);
  EXPECT_EQ(UVOFileTypes->LatestAdded(), ComPtr<IUVOFileType>(last));
  UnRegisterUVOFileType(last);
  EXPECT_EQ(UVOFileTypes->LatestAdded(), nullptr);
  EXPECT_EQ(UVOFileTypes->Count(), 0);
}

TEST_F(UvowqeTest, BadIndexesAndStrangersRaiseTheListIndexError) {
  RegisterUVOFileType(NewType(u"A", u".A", u"A"));
  // Compares the whole message, because the index in it is part of what is checked.
  const auto expectIndexError = [](auto call, const char16_t* message) {
    try {
      call();
      ADD_FAILURE() << "no EListError";
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message, message);
    }
  };
  // The type is not in the registry, so the lookup gives -1, and that is the index the error
  // reports.
  expectIndexError([] { UnRegisterUVOFileType(NewType(u"B", u".B", u"B")); }, u"List index out of bounds (-1)");
  expectIndexError([] { UVOFileTypes->Delete(1); }, u"List index out of bounds (1)");
  expectIndexError([] { UVOFileTypes->GetUVOFileType(-1); }, u"List index out of bounds (-1)");
  // A null type is refused with another exception than a bad index. The count below shows that
  // none of the failed calls changed the registry.
  EXPECT_THROW(UVOFileTypes->Add(nullptr), EInvalidOperation);
  EXPECT_EQ(UVOFileTypes->Count(), 1);
}

TEST_F(UvowqeTest, ShutdownReleasesTheTypesAndForgetsTheShortcuts) {
  const auto type = NewType(u"A", u".A", u"A");
  RegisterUVOFileType(type);
  RegisterUVOShortcut(MakeUVOShortcut(nullptr, keDown, VK_F3, {}, nullptr));
  // The registry holds a reference besides the test's own. After the shutdown the count must be
  // back at 1, the test's pointer alone.
  EXPECT_GT(type->RefCount(), 1);
  uvowqe::Finalize();
  uvoshortcuts::Finalize();
  EXPECT_EQ(type->RefCount(), 1);
  EXPECT_TRUE(UVOShortcuts.empty());
  // Starts the registry again before the fixture's units_ is destroyed.
  uvowqe::Initialize();
}

TEST_F(UvowqeTest, ColorBitmapBordersTheBitmapButLeavesTheCorners) {
  struct Case {
    Integer Width, Height, Changed;
  };
  // The changed pixels are the edges without their corners: 16x16 gives 4 * 14 = 56 and 3x3 gives
  // 4 * 1 = 4. A 2x2 bitmap is all corners, so 0. In a 1x4 column the end pixels count as corners
  // and the 2 between them change.
  for (const Case c : {Case{16, 16, 56}, Case{3, 3, 4}, Case{2, 2, 0}, Case{1, 4, 2}}) {
    TBitmap bitmap;
    bitmap.SetSize(c.Width, c.Height);
    ColorBitmap(bitmap, clRed);
    Integer changed = 0;
    for (Integer y = 0; y < c.Height; ++y) {
      for (Integer x = 0; x < c.Width; ++x) {
        const bool edge = x == 0 || y == 0 || x == c.Width - 1 || y == c.Height - 1;
        const bool corner = (x == 0 || x == c.Width - 1) && (y == 0 || y == c.Height - 1);
        const TColor pixel = bitmap.Canvas().Pixels(x, y);
        if (pixel == clRed) ++changed;
        if (!edge || corner) {
          EXPECT_EQ(pixel, clWhite) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(changed, c.Changed) << c.Width << "x" << c.Height;
  }
}

TEST_F(UvowqeTest, ImageListGetsEachTypesBitmapsOnceAndTheMarkedGlobes) {
  TImageList images(nullptr);
  TBitmap globe;
  FillBitmap(globe, 16, 16, clGreen);
  // Yellow is the mask colour of AddMasked, so this corner of the globe is transparent. The marked
  // globes must keep it so, which the check of image 20 at the same place shows.
  globe.Canvas().SetPixels(0, 15, clYellow);
  images.AddMasked(globe, clYellow);

  std::vector<ComPtr<TUVOTestFileType>> types;
  for (const char16_t* name : {u"A", u"B", u"C"}) {
    types.push_back(NewType(name, u".X", name));
    RegisterUVOFileType(types.back());
  }
  // The last argument makes a type without bitmaps. It takes no places in the list and its indexes
  // stay -1.
  const auto bare = MakeInterfaced<TUVOTestFileType>(u"D", u".D", u"D", clBlue, false);
  RegisterUVOFileType(bare);
  UVOFileTypes->SetImageList(&images);
  // One globe at 0, three types with six bitmaps each at 1 to 18, and the two marked globes at 19
  // and 20: 21 images.
  ASSERT_EQ(images.Count(), 1 + 3 * 6 + 2);
  EXPECT_EQ(Indexes(*types[0]), (std::vector<Integer>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Indexes(*types[2]), (std::vector<Integer>{13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(Indexes(*bare), (std::vector<Integer>(6, -1)));
  EXPECT_EQ(UVOFileTypes->GlobeBitmap(0)->Index, 0);
  EXPECT_EQ(UVOFileTypes->GlobeBitmap(1)->Index, 19);
  EXPECT_EQ(UVOFileTypes->GlobeBitmap(2)->Index, 20);

  // The bottom-left pixel of variant 0 is what the list leaves transparent,
  // in every variant.
  EXPECT_EQ(PixelOfImage(images, 1, 0, 15), clBlack);
  EXPECT_EQ(PixelOfImage(images, 2, 0, 15), clBlack);
  EXPECT_EQ(PixelOfImage(images, 1, 5, 5), clBlue);
  // Image 2 is variant 1 of the first type and image 3 is variant 2. Both are probed on an edge,
  // where the marking colour lies, while image 1 is unmarked.
  EXPECT_EQ(PixelOfImage(images, 2, 5, 0), Untranslated());
  EXPECT_EQ(PixelOfImage(images, 3, 0, 5), AutoTranslated());
  // The globe's marked variants are its image bordered in the marking colours.
  EXPECT_EQ(PixelOfImage(images, 19, 7, 7), clGreen);
  EXPECT_EQ(PixelOfImage(images, 19, 7, 0), Untranslated());
  EXPECT_EQ(PixelOfImage(images, 20, 15, 7), AutoTranslated());
  EXPECT_EQ(PixelOfImage(images, 20, 0, 15), clBlack);

  // With the image list already set, Add puts the new bitmaps at the end, 21 to 26. The indexes
  // handed out before must stay valid, so those of the first type are read again.
  const auto fourth = NewType(u"E", u".E", u"E");
  EXPECT_EQ(UVOFileTypes->Add(fourth), 4);
  EXPECT_EQ(images.Count(), 27);
  EXPECT_EQ(Indexes(*fourth), (std::vector<Integer>{21, 22, 23, 24, 25, 26}));
  EXPECT_EQ(Indexes(*types[0]), (std::vector<Integer>{1, 2, 3, 4, 5, 6}));
}

TEST_F(UvowqeTest, UpdateBitmapsRedrawsTheMarkedVariantsInTheNewColours) {
  TImageList images(nullptr);
  TBitmap globe;
  globe.SetSize(16, 16);
  images.AddMasked(globe, clNone);
  const auto type = NewType(u"A", u".A", u"A");
  RegisterUVOFileType(type);
  UVOFileTypes->SetImageList(&images);

  // The colours change after the list was filled, so its images still show the old ones until
  // UpdateBitmaps runs.
  SelectedColorsScheme()->SetColor(iclUntranslatedItemColor, clLime);
  SelectedColorsScheme()->SetColor(iclAuto_TranslatedItemColor, clPurple);
  UVOFileTypes->UpdateBitmaps();
  // Both the type's own bitmap and its copy in the list have to be redrawn. The probes lie on all
  // four edges, some right beside a corner, and one in the middle must keep the type's blue.
  EXPECT_EQ(type->GetKindBitmap(1)->Bitmap->Canvas().Pixels(3, 15), clLime);
  EXPECT_EQ(PixelOfImage(images, type->GetKindBitmap(1)->Index, 3, 15), clLime);
  EXPECT_EQ(PixelOfImage(images, type->GetFileBitmap(2)->Index, 15, 3), clPurple);
  EXPECT_EQ(PixelOfImage(images, type->GetFileBitmap(2)->Index, 8, 8), clBlue);
  EXPECT_EQ(PixelOfImage(images, type->GetFileBitmap(2)->Index, 0, 15), clBlack);
  EXPECT_EQ(PixelOfImage(images, UVOFileTypes->GlobeBitmap(1)->Index, 0, 1), clLime);
  EXPECT_EQ(PixelOfImage(images, UVOFileTypes->GlobeBitmap(2)->Index, 1, 0), clPurple);
  // The images are replaced in place: still 1 + 6 + 2 = 9, with none appended.
  EXPECT_EQ(images.Count(), 1 + 6 + 2);
}

TEST_F(UvowqeTest, ShortcutFromActionTakesItsKeyShiftStateAndHandler) {
  TAction action(nullptr);
  action.SetShortCut(ShortCut(u'F', {ssShift, ssCtrl}));
  int runs = 0;
  action.OnExecute = [&runs](TObject*) { ++runs; };
  const TUVOShortcut shortcut = MakeUVOShortcutFromAction(nullptr, keDown, action);
  EXPECT_EQ(shortcut.FKeyEvent, keDown);
  EXPECT_EQ(shortcut.FKey, u'F');
  EXPECT_EQ(shortcut.FShift, (TShiftState{ssShift, ssCtrl}));
  // The handler is taken over as an equal value, and calling it through the shortcut runs the
  // action's code once.
  EXPECT_TRUE(shortcut.FEvent == action.OnExecute);
  shortcut.FEvent(nullptr);
  EXPECT_EQ(runs, 1);
}

// Handlers bound to an object and a method, as an editor form's are.
struct THandlers {
  void FindNext(TObject*) {}
  void FindPrevious(TObject*) {}
};

TEST_F(UvowqeTest, UnregisteringRemovesTheFirstEqualShortcutOnly) {
  THandlers handlers;
  // Bound to an object and a method, so that two separately made handlers can be compared.
  const TNotifyEvent findNext(&handlers, &THandlers::FindNext);
  const TUVOShortcut find = MakeUVOShortcut(nullptr, keDown, u'F', {ssCtrl}, findNext);
  const TUVOShortcut next = MakeUVOShortcut(nullptr, keDown, VK_F3, {}, findNext);
  // Equal shortcuts are not merged: the list keeps all three, in the order given.
  RegisterUVOShortcuts({find, next, find});
  ASSERT_EQ(UVOShortcuts.size(), 3u);

  // Differing in any compared field is another shortcut.
  TForm* form = nullptr;
  testing::ApplicationScope app;
  Application->CreateForm(form);
  // Each entry differs from find in one field: form, key event, key, shift state or handler.
  // Unregistering an unknown shortcut is silently ignored, unlike an unknown file type, which
  // raises an error.
  const TUVOShortcut strangers[] = {
      MakeUVOShortcut(form, keDown, u'F', {ssCtrl}, findNext), MakeUVOShortcut(nullptr, keUp, u'F', {ssCtrl}, findNext),
      MakeUVOShortcut(nullptr, keDown, u'G', {ssCtrl}, findNext),
      MakeUVOShortcut(nullptr, keDown, u'F', {ssAlt}, findNext),
      MakeUVOShortcut(nullptr, keDown, u'F', {ssCtrl}, TNotifyEvent(&handlers, &THandlers::FindPrevious))};
  for (const TUVOShortcut& stranger : strangers) UnRegisterUVOShortcut(stranger);
  ASSERT_EQ(UVOShortcuts.size(), 3u);

  UnRegisterUVOShortcut(find);
  ASSERT_EQ(UVOShortcuts.size(), 2u);
  // The first of the two equal entries went, leaving F3 before F. Had the last one gone, F would
  // still lead.
  EXPECT_EQ(UVOShortcuts[0].FKey, VK_F3);
  EXPECT_EQ(UVOShortcuts[1].FKey, u'F');
  UnRegisterUVOShortcuts({next, find});
  EXPECT_TRUE(UVOShortcuts.empty());
}

}  // namespace
}  // namespace uvobase
