/*
 * Exercises the options of a resource DLL project on three levels: the bare options object, the
 * interfaces a project hands out for it, and the dialogs that edit it. The early tests fill fields
 * directly and check the generated option string, the ini round trip and the extension. The later
 * ones open a project through the fixture and reach its options by interface queries and casts.
 * Dialog tests run without a user: a ModalAnswerer callback inspects the form and returns the
 * modal result, so it has to exist before the call that opens the dialog.
 */
#include "translation/ide/native/uvow32projectoptions.h"

#include <gtest/gtest.h>

#include "translation/ide/native/tests/native_fixture.h"

namespace uvonative {
namespace {

using OptionsTest = NativeTest;

TEST_F(OptionsTest, OptionsStringQuotesEachValueSoThatAProgramReadsItBack) {
  struct Case {
    const char16_t* Target;
    // Lets a row pick the one field it fills; null leaves all fields but the target name
    // untouched.
    String TUVOW32Options::*Field;
    const char16_t* Value;
    const char16_t* Expected;
  };
  // Backslashes are doubled only where a quote follows them: a\"b becomes a\\\"b (two for the
  // backslash, one more to escape the quote), while a\b stays as it is. Of the target path only
  // the file name reaches /out, and a file version on its own adds nothing.
  const Case cases[] = {
      {u"", nullptr, u"", u"/target:lib"},
      {u"C:\\P\\de\\App_DEU.dll", nullptr, u"", u"/target:lib /out:\"App_DEU.dll\""},
      {u"", &TUVOW32Options::FCompany, u"Acme \"Best\" Ltd", u"/target:lib /company:\"Acme \\\"Best\\\" Ltd\""},
      // A trailing backslash would otherwise escape the closing quote.
      {u"", &TUVOW32Options::FKeyFile, u"C:\\keys\\", u"/target:lib /keyfile:\"C:\\keys\\\\\""},
      {u"", &TUVOW32Options::FTitle, u"a\\\"b", u"/target:lib /title:\"a\\\\\\\"b\""},
      {u"", &TUVOW32Options::FTitle, u"a\\b", u"/target:lib /title:\"a\\b\""},
      {u"", &TUVOW32Options::FFileVersion, u"1.0.0.0", u"/target:lib"},
  };
  for (const Case& c : cases) {
    TUVOW32Options options;
    options.FTargetName = c.Target;
    if (c.Field) options.*c.Field = c.Value;
    EXPECT_EQ(options.GetOptionsString(), c.Expected) << StringToUtf8(c.Value);
  }
}

TEST_F(OptionsTest, OptionsStringListsTheValuesInItsOwnOrder) {
  TUVOW32Options options;
  options.FTargetName = u"x.dll";
  options.FKeyName = u"k";
  options.FCompany = u"c";
  // Assigned before nothing else but expected ahead of the key name, which was set earlier: the
  // order of assignment has no influence on the string.
  options.FProductVersion = u"2";
  EXPECT_EQ(options.GetOptionsStringW(),
            u"/target:lib /out:\"x.dll\" /company:\"c\" /productversion:\"2\" /keyname:\"k\"");
}

TEST_F(OptionsTest, ValuesTravelThroughTheOptionsSection) {
  TMemIniFile ini(u"");
  TUVOW32Options written;
  written.FBaseLang = 0x0407;
  written.FCompany = u"Acme";
  written.FFileVersion = u"1.2";
  written.FKeyName = u"key";
  written.WriteOptions(ini);
  EXPECT_FALSE(written.Modified);
  // Reads the key directly, because a round trip alone would also pass if writer and reader agreed
  // on a wrong name.
  EXPECT_EQ(ini.ReadString(u"Options", u"FileVersion", u""), u"1.2");

  TUVOW32Options read;
  read.ReadOptions(ini);
  EXPECT_FALSE(read.Modified);
  EXPECT_EQ(read.FBaseLang, 0x0407);
  EXPECT_EQ(read.FCompany, u"Acme");
  EXPECT_EQ(read.FFileVersion, u"1.2");
  EXPECT_EQ(read.FKeyName, u"key");

  // A file without the section leaves every value empty.
  TMemIniFile empty(u"");
  // Reuses the object that still holds the values from above, so the empty results prove that
  // absent keys overwrite old values.
  read.ReadOptions(empty);
  EXPECT_EQ(read.FCompany, u"");
  EXPECT_EQ(read.FKeyName, u"");
  EXPECT_EQ(read.FFileVersion, u"");
}

TEST_F(OptionsTest, ExtensionIsTheTargetNames) {
  TUVOW32Options options;
  options.FTargetName = u"C:\\P\\App_DEU.dll";
  EXPECT_EQ(options.GetExt(), u".dll");
  // The extension is stored only as the tail of the target name, so setting it keeps the directory
  // and base name, and the case as given.
  options.SetExt(u".DEU");
  EXPECT_EQ(options.FTargetName, u"C:\\P\\App_DEU.DEU");
}

TEST_F(OptionsTest, InterfaceNamesTheLibraryAfterTheProjectAndAnswersByName) {
  const ComPtr<TUVOW32Project> project = Open(u"C:\\P\\de\\App_DEU.kvwproj");
  const ComPtr<hostkit::ICustomProjectOptions> options = project->GetOptions();
  EXPECT_EQ(options->GetTargetName(), u"C:\\P\\de\\App_DEU.dll");
  EXPECT_EQ(options.Query<IUVOOptionsStringW>()->GetOptionsStringW(), u"/target:lib /out:\"App_DEU.dll\"");
  // The shared options' properties are the native options' too.
  options->SetOption(u"QRCCIncludePath", Variant(String(u"inc")));
  EXPECT_EQ(options->GetOption(u"QRCCIncludePath").AsString(), u"inc");

  const auto local = options.Query<uvohost::IUVOBaseResDLLLocalOptions>();
  local->SetLocalOption(u"C:\\P\\de\\main.rc", u"IsPrivate", Variant(true));
  local->SetLocalOption(u"C:\\P\\de\\main.rc", u"Target", Variant(String(u"main.res")));
  // Differs from the stored path only in case, so the lookup has to ignore case in file names.
  EXPECT_EQ(local->GetLocalOption(u"c:\\p\\de\\MAIN.rc", u"IsPrivate").AsBoolean(), true);
  EXPECT_EQ(local->GetLocalOption(u"C:\\P\\de\\main.rc", u"Target").AsString(), u"main.res");
  // This option was never set for the file; reading it must yield false.
  EXPECT_EQ(local->GetLocalOption(u"C:\\P\\de\\main.rc", u"Compile").AsBoolean(), false);
}

// What a dialog's first page had received when the dialog showed.
std::vector<std::pair<Integer, TObject*>> ReceivedOnShow(pantil::TCustomForm& Form) {
  const auto& pages = dynamic_cast<hostkit::TBaseEnvironmentDialog&>(Form).PropertySheets().Pages();
  // With no pages the result is an empty list, so the caller's comparison fails instead of front()
  // being called on an empty container.
  return pages.empty() ? std::vector<std::pair<Integer, TObject*>>{} : pages.front()->Received();
}

TEST_F(OptionsTest, ProjectOptionsDialogShowsTheVersionPageAndMarksTheOptionsOnOK) {
  const ComPtr<TUVOW32Project> project = Open(u"C:\\P\\de\\App_DEU.kvwproj");
  const auto options = project->GetOptions();
  TObject* const versionInfo = dynamic_cast<TUVOW32OptionsInterface&>(*options).Options().VerInfOptions.get();
  for (const pantil::TModalResult result : {pantil::mrCancel, pantil::mrOk}) {
    // Resets the flag on each pass, so that the final check reflects this dialog's result alone.
    options->SetModified(false);
    std::vector<String> pages;
    std::vector<std::pair<Integer, TObject*>> received;
    // This and the provider count start at values the checks reject, so a callback that never ran
    // cannot pass unnoticed.
    bool defaultShown = true;
    Integer providers = -1;
    // Captures the locals above by reference and copies the findings into them, since the checks
    // run only after the dialog has returned.
    const ::testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
      auto& dialog = dynamic_cast<hostkit::TProjectOptionsDialog&>(Form);
      for (const auto& page : dialog.PropertySheets().Pages()) pages.push_back(page->PageClassName());
      received = ReceivedOnShow(Form);
      defaultShown = dialog.DefaultCheckBox->Visible();
      providers = dialog.FPageProviders->GetCount();
      return result;
    });
    options->Edit(u"", u"");
    EXPECT_EQ(pages, std::vector<String>{u"TVersionInfoPage"});
    EXPECT_EQ(received, (std::vector<std::pair<Integer, TObject*>>{{104, versionInfo}}));
    EXPECT_FALSE(defaultShown);
    EXPECT_EQ(providers, 0);
    EXPECT_EQ(options->GetModified(), result == pantil::mrOk);
  }
}

TEST_F(OptionsTest, FileOptionsDialogHandsItsPageTheFilesLocalOptions) {
  const ComPtr<TUVOW32Project> project = Open(u"C:\\P\\de\\App_DEU.kvwproj");
  auto& options = dynamic_cast<TUVOW32OptionsInterface&>(*project->GetOptions());
  std::vector<String> pages;
  std::vector<std::pair<Integer, TObject*>> received;
  const ::testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    for (const auto& page : dynamic_cast<hostkit::TBaseEnvironmentDialog&>(Form).PropertySheets().Pages())
      pages.push_back(page->PageClassName());
    received = ReceivedOnShow(Form);
    return pantil::mrOk;
  });
  project->EditLocalOptions(u"C:\\P\\de\\main.rc");
  EXPECT_EQ(pages, std::vector<String>{u"TUVOW32ResourceOptionPage"});
  // Compared by pointer below: the page must have been given the very object that the options
  // return for this file, not an equal copy.
  TObject* const local = options.GetLocalOptionObject(u"C:\\P\\de\\main.rc");
  ASSERT_NE(dynamic_cast<TUVOW32LocalOptions*>(local), nullptr);
  EXPECT_EQ(received, (std::vector<std::pair<Integer, TObject*>>{{100, local}}));
}

}  // namespace
}  // namespace uvonative
