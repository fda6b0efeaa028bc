/*
 * Tests the registry of form types, the mapping of extensions and file names built on it, and the
 * check for root class names. The registry tests share a fixture that loads the package before
 * each test and unloads it afterwards, so globals such as UVOFormTypes and UVOColInfo are filled
 * when a test starts and emptied when it ends. Tests that want full control take out the package's
 * own type with UnregisterFormTypes and register fakes in its place. The root class check uses no
 * package state and runs without the fixture.
 */
#include "translation/forms/uvoformtype.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "translation/forms/tests/uvoformnotes_fixture.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/forms/uvomfmmgr.h"
#include "translation/model/uvoutils_registry.h"

namespace mfm160 {
namespace {

// A builder that tells when its last reference goes.
class TTestCreator : public TInterfaced<uvobase::IUVOTranslatorCreator> {
 public:
  explicit TTestCreator(bool& Freed) : freed_(Freed) {}
  ~TTestCreator() override { freed_ = true; }
  bool Execute(const String&, const String&, Cardinal, Pointer) override { return true; }
  bool Execute(const ComPtr<uvobase::IUVONotesFile>&, const String&, Cardinal, Pointer) override { return true; }

 private:
  // Refers to a variable of the test, which has to outlive the last reference to this object
  // because the destructor writes to it.
  bool& freed_;
};

// Starts the package from its file and shuts it down after the test.
class FormTypesTest : public ::testing::Test {
 protected:
  void SetUp() override { module_ = LoadPackage(Utf8ToString(MFM160_FILE)); }
  void TearDown() override { Stop(); }
  void Stop() {
    // The handle is cleared before the unload, so a test that calls Stop itself does not unload a
    // second time when TearDown runs.
    if (module_ != 0) UnloadPackage(std::exchange(module_, 0));
  }

  TPackageHandle module_ = 0;
};

TEST_F(FormTypesTest, ThePackageRegistersItsOwnFormTypeUntilItGoes) {
  ASSERT_EQ(UVOFormTypes->Count(), 1);
  const ComPtr<IUVOFormType> own = UVOFormTypes->Get(0);
  EXPECT_EQ(own->GetFileExt(), u".mfm");
  EXPECT_EQ(own->GetNotesExt(), u".mqn");
  EXPECT_EQ(FileNameToNoteName(u"/src/Unit1.mfm"), u"/src/Unit1.mqn");
  EXPECT_TRUE(own->IsLocalizable(u"TButton", u"Left", u"O:Form1.O:Button1.Left"));
  const ::testing::ApplicationScope app;
  EXPECT_TRUE(own->CreateDesignerForm(false)) << "a live form to read a form file into";
}

TEST_F(FormTypesTest, RegistryKeepsRegistrationOrderAndFindsExtensionsIgnoringCase) {
  ASSERT_NE(UVOFormTypes, nullptr);
  // Takes out the package's own .mfm type, so that the counts and matches below depend on the
  // fakes alone.
  UnregisterFormTypes();
  EXPECT_EQ(UVOFormTypes->GetExts(), u"");
  EXPECT_EQ(UVOFormTypes->IndexOfExt(u".mfm"), nullptr);

  const ComPtr<IUVOFormType> mfm = MakeInterfaced<TTestFormType>(u".mfm", u".mqn");
  // Differs from the first type's extension only in case, while the next type repeats its notes
  // extension in capitals. Both duplicates are accepted, and order decides which one a lookup
  // finds.
  const ComPtr<IUVOFormType> upper = MakeInterfaced<TTestFormType>(u".MFM", u".xqn");
  const ComPtr<IUVOFormType> other = MakeInterfaced<TTestFormType>(u".xfm", u".MQN");
  UVOFormTypes->RegisterFormType(mfm);
  // A null type is ignored, which is why four calls give a count of three.
  UVOFormTypes->RegisterFormType(nullptr);
  UVOFormTypes->RegisterFormType(upper);
  UVOFormTypes->RegisterFormType(other);
  EXPECT_EQ(UVOFormTypes->Count(), 3);
  EXPECT_EQ(UVOFormTypes->Get(1), upper);
  EXPECT_EQ(UVOFormTypes->GetExts(), u".mfm;.MFM;.xfm");
  EXPECT_EQ(UVOFormTypes->IndexOfExt(u".Mfm"), mfm) << "the first match wins";
  EXPECT_EQ(UVOFormTypes->IndexOfNotesExt(u".mqn"), mfm);
  EXPECT_EQ(UVOFormTypes->IndexOfNotesExt(u".none"), nullptr);

  // With the first match gone, a lookup moves on to the next in order: ".mfm" now finds the .MFM
  // type, and ".mqn" finds the .xfm type through its ".MQN".
  UVOFormTypes->UnregisterFormType(mfm);
  EXPECT_EQ(UVOFormTypes->IndexOfExt(u".mfm"), upper);
  EXPECT_EQ(UVOFormTypes->IndexOfNotesExt(u".mqn"), other);
  EXPECT_EQ(UVOFormTypes->GetExts(), u".MFM;.xfm");
}

TEST_F(FormTypesTest, ExtensionsAndNamesMapThroughTheRegisteredTypes) {
  struct Case {
    const char* what;
    String (*map)(const String&);
    String in;
    // Expected while no type is registered: the extension is put in lower case but not exchanged.
    String without;
    String with;
  };
  // The directory Src.v2 holds a dot of its own, so the mapping has to look for the extension in
  // the last part of the path.
  const Case cases[] = {
      {"form to notes extension", &FileExtToNoteExt, u".MFM", u".mfm", u".mqn"},
      {"notes to form extension", &NoteExtToFileExt, u".MQN", u".mqn", u".mfm"},
      {"unknown extension", &FileExtToNoteExt, u".PAS", u".pas", u".pas"},
      {"file name", &FileNameToNoteName, u"/src/Unit1.MFM", u"/src/Unit1.mfm", u"/src/Unit1.mqn"},
      {"name without extension", &FileNameToNoteName, u"/src/Unit1", u"/src/Unit1", u"/src/Unit1"},
      {"windows path", &FileNameToNoteName, u"C:\\Src.v2\\Main.mfm", u"C:\\Src.v2\\Main.mfm", u"C:\\Src.v2\\Main.mqn"},
  };
  UnregisterFormTypes();
  const ComPtr<IUVOFormType> mfm = MakeInterfaced<TTestFormType>(u".mfm", u".mqn");
  // The unregistered round has to come first, since the loop does not take the type out again.
  for (bool registered : {false, true}) {
    if (registered) UVOFormTypes->RegisterFormType(mfm);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (registered ? ", registered" : ", none registered"));
      EXPECT_EQ(c.map(c.in), registered ? c.with : c.without);
    }
  }
}

TEST_F(FormTypesTest, ShutdownReleasesTheSingletonsAndStartUpFillsTheColumnCaptions) {
  EXPECT_EQ(UVOColInfo[uvobase::idColOrig].Caption, u"原始值");
  EXPECT_EQ(UVOColInfo[uvobase::idColOrig].Search, u"\x04Orig:");
  EXPECT_EQ(UVOColInfo[uvobase::idColComment].Sync, uvobase::SyncComment);
  EXPECT_FALSE(UVOColInfo[uvobase::idColClose].DisplayIt);
  // The literal is split because a hex escape takes in every hex digit that follows: "\x04C" would
  // be the single character 0x4C, the letter L. "Orig:" above needs no split, as O is no hex
  // digit.
  EXPECT_EQ(UVOColInfo[uvobase::idColClose].Search,
            u"\x04"
            u"Close:");
  EXPECT_TRUE(bFormAsText);
  EXPECT_FALSE(bShowAllProperties);

  // Stop is called within this test, so the flag still exists when the builder goes. Left to
  // TearDown, the destructor would write to a local that is gone.
  bool freed = false;
  Creator = MakeInterfaced<TTestCreator>(freed);
  // Loads the same package a second time. The first unload only balances this load, and the
  // singletons go with the second one, in Stop.
  const TPackageHandle again = LoadPackage(Utf8ToString(MFM160_FILE));
  UnloadPackage(again);
  EXPECT_NE(UVOFormTypes, nullptr) << "still loaded once";
  EXPECT_FALSE(freed);

  Stop();
  EXPECT_TRUE(freed);
  EXPECT_EQ(UVOFormTypes, nullptr);
  EXPECT_EQ(UVOColInfo[uvobase::idColOrig].Caption, u"");
  EXPECT_EQ(Updater, nullptr);
}

TEST(UVOIsRootBaseClass, NamesTheRootClassesOrTheFormsOwnClass) {
  TFormInfo info;
  info.FormClass = u"TMainForm";
  struct Case {
    String className;
    const TFormInfo* info;
    bool root;
  };
  // Without info the name is compared with fixed root classes, ignoring case. With info the form's
  // own class decides: "TForm" is no root then, while "tmainform" matches TMainForm.
  const Case cases[] = {
      {u"tform", nullptr, true},      {u"TWINCONTROL", nullptr, true}, {u"TCorbaDataModule", nullptr, true},
      {u"TMainForm", nullptr, false}, {u"TForm1", nullptr, false},     {u"", nullptr, false},
      {u"TForm", &info, false},       {u"tmainform", &info, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.className) + (c.info ? " with info" : ""));
    EXPECT_EQ(UVOIsRootBaseClass(c.className, c.info), c.root);
  }
}

}  // namespace
}  // namespace mfm160
