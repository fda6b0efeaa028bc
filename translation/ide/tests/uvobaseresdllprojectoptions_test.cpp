/*
 * Tests how options are read and written by name, both those of the whole project and those kept
 * for one file. Names are resolved through class information that SetUp registers for the two test
 * classes, whose Get and Set functions reach the C++ fields. Project options are followed along
 * their whole path: into the project node, into the saved file and back out of it in a new host.
 * The other tests pass a null project, because they need only the options object itself.
 */
#include "translation/ide/uvobaseresdllprojectoptions.h"

#include <gtest/gtest.h>

#include "platform/pantil/classes_published.h"
#include "translation/ide/tests/uvohost_fixture.h"
#include "translation/model/tests/uvoxmlutils_xmllint.h"
#include "translation/model/uvoprojectfile_xmlini.h"

namespace uvohost {
namespace {

class TTestOptions : public TUVOBaseResDLLOptions {
 public:
  // Exposes FBaseLang as text, so that a reload can be checked: 0x0407 is 1031 and gives -l1031.
  String GetOptionsString() override { return u"-l" + IntToStr(FBaseLang); }
};

// A file's own options: one Boolean, one number, one character and one
// wide string.
class TTestLocalOptions : public TPersistent {
 public:
  bool Excluded = false;
  Integer Order = 0;
  char16_t Separator = u';';
  String Title;
};

class TTestOptionsInterface : public TUVOBaseResDLLOptionsInterface {
 public:
  explicit TTestOptionsInterface(const ComPtr<ICustomProject>& AProject)
      : TUVOBaseResDLLOptionsInterface(AProject, std::make_unique<TTestOptions>()) {}
  void EditLocalOptions(const String&) override {}
  void Edit(const String&, const String&) override {}
  // Counts the objects made, which tells sharing one per file from making a new one per call.
  Integer Created = 0;

 protected:
  std::unique_ptr<TPersistent> CreateLocalOption() override {
    ++Created;
    return std::make_unique<TTestLocalOptions>();
  }
};

class ResDLLOptionsTest : public UVOHostTest {
 protected:
  void SetUp() override {
    UVOHostTest::SetUp();
    pantil::TClassInfo options;
    options.ClassName = "TTestOptions";
    // TTestOptions adds no properties; BaseLang and TargetName are found through the parent's
    // information.
    options.Parent = pantil::FindClassInfo("TUVOBaseResDLLOptions");
    pantil::RegisterClassInfo(typeid(TTestOptions), options);
    pantil::TClassInfo local;
    local.ClassName = "TTestLocalOptions";
    pantil::TPropInfo excluded;
    excluded.Name = "Excluded";
    excluded.Kind = pantil::tkEnumeration;
    excluded.EnumNames = {"False", "True"};
    excluded.Get = [](TPersistent& O) { return Variant(static_cast<TTestLocalOptions&>(O).Excluded); };
    // The cast is valid because this information is registered for TTestLocalOptions alone.
    excluded.Set = [](TPersistent& O, const Variant& V) {
      static_cast<TTestLocalOptions&>(O).Excluded = V.AsBoolean();
    };
    pantil::TPropInfo order;
    order.Name = "Order";
    order.Get = [](TPersistent& O) { return Variant(static_cast<TTestLocalOptions&>(O).Order); };
    order.Set = [](TPersistent& O, const Variant& V) {
      static_cast<TTestLocalOptions&>(O).Order = static_cast<Integer>(V.AsInt64());
    };
    pantil::TPropInfo separator;
    separator.Name = "Separator";
    separator.Kind = pantil::tkChar;
    separator.Get = [](TPersistent& O) {
      // Passes the character as its number; the Kind set above is what tells the reader to turn it
      // into a one-character string.
      return Variant(static_cast<Integer>(static_cast<TTestLocalOptions&>(O).Separator));
    };
    separator.Set = [](TPersistent& O, const Variant& V) {
      static_cast<TTestLocalOptions&>(O).Separator = static_cast<char16_t>(V.AsInt64());
    };
    pantil::TPropInfo title;
    title.Name = "Title";
    title.Kind = pantil::tkWString;
    title.Get = [](TPersistent& O) { return Variant(static_cast<TTestLocalOptions&>(O).Title); };
    title.Set = [](TPersistent& O, const Variant& V) { static_cast<TTestLocalOptions&>(O).Title = V.AsString(); };
    local.Props = {excluded, order, separator, title};
    pantil::RegisterClassInfo(typeid(TTestLocalOptions), local);
  }
  void TearDown() override {
    // Taken off before the base TearDown unloads the package, and so that the next test's SetUp
    // registers afresh.
    pantil::UnregisterClassInfo(typeid(TTestLocalOptions));
    pantil::UnregisterClassInfo(typeid(TTestOptions));
    UVOHostTest::TearDown();
  }

  ComPtr<hostkit::TCustomProject> OpenResProject() {
    // The name is fixed, so a second call after a save opens the same file.
    return Host().OpenProject(dir_.File(u"Res.kvwproj"), u"W32ResourceDLL.Personality");
  }
};

TEST_F(ResDLLOptionsTest, OptionsByNameWriteTheProjectNodeAtOnceAndReadBackFromTheSavedFile) {
  const auto project = OpenResProject();
  const auto options = MakeInterfaced<TTestOptionsInterface>(project.get());
  ComPtr<hostkit::ICustomProjectOptions> custom = options.get();
  // Written as baselang and read below as BaseLang: option names ignore letter case.
  custom->SetOption(u"baselang", Variant(0x0407));
  // Cleared so that the check below shows the second SetOption setting the flag itself.
  custom->SetModified(false);
  custom->SetOption(u"TargetName", Variant(u"C:\\P\\Res.DEU"));
  EXPECT_TRUE(custom->GetModified());
  EXPECT_EQ(custom->GetOption(u"BaseLang"), Variant(0x0407));
  EXPECT_EQ(custom->GetTargetName(), u"C:\\P\\Res.DEU");
  // Save has not been called yet, so these values show that SetOption itself updates the node.
  // QRCC_IncludePath was never set here, so the write covers more than the option that changed.
  uvobase::TXmlIniFile node(project->GetProjectNode());
  EXPECT_EQ(node.ReadInteger(u"Options", u"BaseLang", 0), 0x0407);
  EXPECT_EQ(node.ReadString(u"Options", u"TargetName", u""), u"C:\\P\\Res.DEU");
  EXPECT_TRUE(node.ValueExists(u"Options", u"QRCC_IncludePath"));
  custom->Save();
  // The saved project file as an independent XML reader reads it.
  if (uvobase::xmllint::Installed()) {
    EXPECT_EQ(uvobase::xmllint::Text("//*[local-name()=\"Options\"][@Name=\"TargetName\"]", dir_.File(u"Res.kvwproj")),
              u"C:\\P\\Res.DEU");
  }

  // Host() makes a new host after this, so the project is read from its file again.
  host_.reset();
  const auto reopened = OpenResProject();
  const auto again = MakeInterfaced<TTestOptionsInterface>(reopened.get());
  again->ReloadIDEOptions();
  EXPECT_FALSE(again->GetModified());
  EXPECT_EQ(again->GetOption(u"BaseLang"), Variant(0x0407));
  EXPECT_EQ(again->GetOptionsString(), u"-l1031");
  EXPECT_EQ(ComPtr<hostkit::IWQEProjectOptions>(again.get())->GetTargetName(), u"C:\\P\\Res.DEU");
}

TEST_F(ResDLLOptionsTest, UnknownNamesReadAsZeroAndWriteNothing) {
  const auto options = MakeInterfaced<TTestOptionsInterface>(nullptr);
  options->SetModified(false);
  options->SetOption(u"NoSuchOption", Variant(u"x"));
  EXPECT_FALSE(options->GetModified());
  EXPECT_EQ(options->GetOption(u"NoSuchOption"), Variant(0));
  EXPECT_EQ(options->GetLocalOption(u"a.rc", u"NoSuchOption"), Variant(0));

  // Through this interface even BaseLang, a known option, reads as an empty string, and no names
  // are listed.
  const ComPtr<hostkit::IWQEProjectOptions> open = options.get();
  EXPECT_TRUE(open->GetOptionNames().empty());
  EXPECT_EQ(open->GetOptionValue(u"BaseLang"), Variant(u""));
  EXPECT_FALSE(open->GetModifiedState());
}

TEST_F(ResDLLOptionsTest, EachFileHasOneLocalOptionObjectWhateverTheLetterCase) {
  const auto options = MakeInterfaced<TTestOptionsInterface>(nullptr);
  EXPECT_EQ(options->GetLocalOption(u"/p/a.rc", u"Excluded"), Variant(false));
  // Three spellings of one path reach one object, so the value set here is read back under the
  // first spelling. Reading b.rc makes a second object with its own defaults, hence Created is 2.
  options->SetLocalOption(u"/P/A.RC", u"Excluded", Variant(true));
  options->SetLocalOption(u"/p/A.rc", u"Order", Variant(3));
  EXPECT_EQ(options->GetLocalOption(u"/p/a.rc", u"Excluded"), Variant(true));
  EXPECT_EQ(options->GetLocalOption(u"/p/a.rc", u"Order"), Variant(3));
  EXPECT_EQ(options->GetLocalOption(u"/p/b.rc", u"Order"), Variant(0));
  EXPECT_EQ(options->Created, 2);
  EXPECT_TRUE(options->GetModified());
}

// A character option reads as the string of its one character and is set
// from its ordinal; a wide string reads and writes as text.
TEST_F(ResDLLOptionsTest, CharacterAndWideStringOptionsReadAndWrite) {
  const auto options = MakeInterfaced<TTestOptionsInterface>(nullptr);
  EXPECT_EQ(options->GetLocalOption(u"a.rc", u"Separator"), Variant(u";"));
  // Goes in as the number 124 and comes back as a one-character string.
  options->SetLocalOption(u"a.rc", u"Separator", Variant(static_cast<Integer>(u'|')));
  EXPECT_EQ(options->GetLocalOption(u"a.rc", u"Separator"), Variant(u"|"));
  options->SetLocalOption(u"a.rc", u"Title", Variant(u"Überschrift 标题"));
  EXPECT_EQ(options->GetLocalOption(u"a.rc", u"Title"), Variant(u"Überschrift 标题"));
}

}  // namespace
}  // namespace uvohost
