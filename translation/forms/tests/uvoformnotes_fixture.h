// What the tests of form translation files and of what builds on them share:
// the package started from its file, pinned settings, a temporary folder,
// and form notes made item by item.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"
#include "testing/pinnedsettings.h"
#include "testing/tempdir.h"
#include "translation/forms/uvoformnotes.h"
#include "translation/forms/uvoformtype.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvoutils_registry.h"

namespace mfm160 {

// A form type of a test: the extensions it is made with.
class TTestFormType : public uvobase::TUVOStubIDispatch<IUVOFormType> {
 public:
  TTestFormType(String FileExt, String NotesExt) : fileExt_(std::move(FileExt)), notesExt_(std::move(NotesExt)) {}
  ComPtr<IUVODesignerForm> CreateDesignerForm(bool) override { return nullptr; }
  String GetFileExt() override { return fileExt_; }
  String GetNotesExt() override { return notesExt_; }
  bool IsLocalizable(const String&, const String&, const String&) override { return false; }

 private:
  String fileExt_;
  String notesExt_;
};

// One form item's fields, in the order a test writes them.
struct TFormItemSpec {
  const char16_t* ID;
  const char16_t* Orig;
  const char16_t* Xlat;
  Integer Order;
  const char16_t* ClassType;
  const char16_t* Open = u"";
  const char16_t* Close = u"";
  bool Localize = true;
  uvobase::TResStatus Status = uvobase::rsTranslated;
};

// Unregisters every form type, the package's own included, so that a test
// works with the types it registers itself.
inline void UnregisterFormTypes() {
  while (UVOFormTypes->Count() > 0) UVOFormTypes->UnregisterFormType(UVOFormTypes->Get(0));
}

class FormNotesTest : public ::testing::Test {
 protected:
  FormNotesTest() = default;
  explicit FormNotesTest(const ::testing::PinnedSettings::Values& Settings) : pinned_(Settings) {}

  void SetUp() override {
    module_ = LoadPackage(Utf8ToString(MFM160_FILE));
    UnregisterFormTypes();
  }
  void TearDown() override {
    if (module_ != 0) UnloadPackage(std::exchange(module_, 0));
  }

  // English to German, as the updater leaves a new file.
  static ComPtr<TUVOFormNotesFile> NewNotes() {
    const auto Notes = MakeInterfaced<TUVOFormNotesFile>();
    const auto Stats = Notes->GetStats();
    Stats->SetOrigLCID(0x0409);
    Stats->SetXlatLCID(0x0407);
    Stats->SetOrigFileName(u"Unit1.mfm");
    Stats->SetVersion(u"9.0");
    return Notes;
  }

  static ComPtr<uvobase::IUVOFormNotesItem> Add(const ComPtr<TUVOFormNotesFile>& Notes, const TFormItemSpec& Spec) {
    const auto Item = Notes->CreateNotesItem().As<uvobase::IUVOFormNotesItem>();
    Item->SetID(Spec.ID);
    Item->SetOrigText(Spec.Orig);
    Item->SetXlatText(Spec.Xlat);
    Item->SetOrder(Spec.Order);
    Item->SetClassType(Spec.ClassType);
    Item->SetOpen(Spec.Open);
    Item->SetClose(Spec.Close);
    Item->SetLocalize(Spec.Localize);
    Item->SetStatus(Spec.Status);
    Notes->GetItems()->Add(Item);
    return Item;
  }

  static ComPtr<TUVOFormNotesFile> Reopen(const String& Path) {
    const auto Notes = MakeInterfaced<TUVOFormNotesFile>();
    Notes->Open(Path);
    return Notes;
  }

  static ComPtr<uvobase::IUVOFormNotesItem> FormItem(const ComPtr<TUVOFormNotesFile>& Notes, Integer Index) {
    return Notes->GetItems()->GetI(Index).As<uvobase::IUVOFormNotesItem>();
  }

  TPackageHandle module_ = 0;
  ::testing::PinnedSettings pinned_;
  ::testing::ScopedTempDir dir_;
};

}  // namespace mfm160
