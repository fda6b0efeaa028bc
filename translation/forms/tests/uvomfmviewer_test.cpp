// The viewer: the original and translated forms of a form translation built
// into a temporary file of the process's own, read into live forms and shown
// side by side, the translated one with its designer.
#include "translation/forms/uvomfmviewer.h"

#include <filesystem>
#include <fstream>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/tempfolder.h"
#include "testing/answerer.h"
#include "translation/forms/tests/uvoformnotes_fixture.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/forms/uvomfmformtype.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvoutils_files.h"

namespace mfm160 {
namespace {

using uvobase::GetTempDir;
using uvobase::UVOINTOptionProps;

// Passes each build on to the package's builder and notes the target as
// the builder finds it.
class TWatchedCreator : public TInterfaced<uvobase::IUVOTranslatorCreator> {
 public:
  explicit TWatchedCreator(ComPtr<uvobase::IUVOTranslatorCreator> Builder) : builder_(std::move(Builder)) {}
  bool Execute(const String& ANotesName, const String& AXlatName, Cardinal ALCID, Pointer Data) override {
    Targets.push_back({AXlatName, FileExists(AXlatName)});
    return builder_->Execute(ANotesName, AXlatName, ALCID, Data);
  }
  bool Execute(const ComPtr<uvobase::IUVONotesFile>& ANotesFile, const String& AXlatName, Cardinal ALCID,
               Pointer Data) override {
    return builder_->Execute(ANotesFile, AXlatName, ALCID, Data);
  }

  // Each target's name and whether it existed.
  std::vector<std::pair<String, bool>> Targets;

 private:
  ComPtr<uvobase::IUVOTranslatorCreator> builder_;
};

class ViewerTest : public FormNotesTest {
 protected:
  void SetUp() override {
    FormNotesTest::SetUp();
    UVOFormTypes->RegisterFormType(MakeInterfaced<TUVOFormType>());
  }
  void TearDown() override {
    viewer_.reset();
    FormNotesTest::TearDown();
  }

  // The German translation of Unit1.mfm, a form 600 pixels wide with a
  // button; the name of its translated form.
  String MakeFiles() {
    std::filesystem::create_directories(StringToUtf8(dir_.File(u"de")));
    const auto Notes = NewNotes();
    Notes->GetStats()->SetOrigFileName(dir_.File(u"Unit1.mfm"));
    Add(Notes, {u"O:Form1.", u"", u"", 0, u"TForm1"});
    Add(Notes, {u"O:Form1.ClientHeight", u"300", u"300", 1, u"TForm1"});
    Add(Notes, {u"O:Form1.ClientWidth", u"600", u"600", 2, u"TForm1"});
    Add(Notes, {u"O:Form1.O:Button1.Caption", u"'OK'", u"'Gut'", 3, u"TButton"});
    Notes->SaveAs(dir_.File(u"de/Unit1.mqn"));
    return dir_.File(u"de/Unit1.mfm");
  }
  static THackForm& FormOf(const ComPtr<IUVODesignerForm>& Form) {
    return *static_cast<TUVODesignerForm*>(Form.get())->Form();
  }
  static String ButtonCaption(const ComPtr<IUVODesignerForm>& Form) {
    return static_cast<pantil::TControl*>(FormOf(Form).FindComponent(u"Button1"))->Caption();
  }

  ::testing::ApplicationScope app_;
  std::unique_ptr<TMFMViewer> viewer_ = std::make_unique<TMFMViewer>();
};

TEST(FormLeftTest, FormsAreCentredInTheirHalfOfTheScreenAndKeptOnIt) {
  struct Case {
    Integer Width;
    bool Orig;
    Integer Left;
  };
  const Case cases[] = {{400, true, 200}, {400, false, 1000}, {2000, true, 0}, {2000, false, 0}, {1000, false, 600}};
  for (const Case& c : cases) EXPECT_EQ(FormLeft(c.Width, 1600, c.Orig), c.Left) << c.Width << " " << c.Orig;
}

TEST_F(ViewerTest, BothFormsAreBuiltShownAndOnlyTheTranslatedOneIsDesigned) {
  const String file = MakeFiles();
  bool closed = true;
  viewer_->OnClose = [&](bool Original) { closed = Original; };

  viewer_->ShowForm(file, false, true);
  const ComPtr<IUVODesignerForm> xlat = viewer_->Form(false);
  ASSERT_TRUE(xlat);
  EXPECT_EQ(ButtonCaption(xlat), u"Gut");
  EXPECT_TRUE(xlat->GetVisible());
  EXPECT_TRUE(xlat->GetStayOnTop());
  EXPECT_EQ(xlat->GetTop(), 5);
  EXPECT_EQ(xlat->GetLeft(), FormLeft(600, 1920, false));
  ASSERT_TRUE(viewer_->Designer());
  EXPECT_TRUE(FormOf(xlat).ComponentState().Contains(rtl::csDesigning)) << "designing once shown";

  viewer_->ShowForm(file, true, false);
  const ComPtr<IUVODesignerForm> orig = viewer_->Form(true);
  ASSERT_TRUE(orig);
  EXPECT_EQ(ButtonCaption(orig), u"OK");
  EXPECT_EQ(orig->GetLeft(), FormLeft(600, 1920, true));
  EXPECT_FALSE(orig->QueryDesigner());

  viewer_->CreateForm(file, false);
  EXPECT_EQ(viewer_->Form(false), xlat) << "an existing form is kept";

  UVOINTOptionProps->GridSizeX->SetValue(16);
  UVOINTOptionProps->SnapToGrid->SetValue(false);
  viewer_->UpdateDesignerOptions();
  EXPECT_EQ(viewer_->DesignerOptions()->GetGridSize(), pantil::Point(16, 8));
  EXPECT_FALSE(viewer_->DesignerOptions()->GetSnapToGrid());

  FormOf(xlat).Close();
  EXPECT_FALSE(closed) << "the translated form";
  EXPECT_EQ(viewer_->Form(false), xlat) << "the viewer keeps a closed form";
  viewer_->ShowForm(file, false, false);
  viewer_->HideForm(false);
  EXPECT_FALSE(xlat->GetVisible());
  EXPECT_FALSE(FormOf(xlat).ComponentState().Contains(rtl::csDesigning));

  viewer_->DestroyForm(false);
  EXPECT_FALSE(viewer_->Form(false));
  EXPECT_FALSE(viewer_->Designer());
  EXPECT_FALSE(viewer_->DesignerOptions());
}

TEST_F(ViewerTest, WithoutAFormTypeOrWhenTheBuilderFailsThereIsNoFormAndNothingToShow) {
  MakeFiles();
  // Form text the builder cannot convert.
  const auto Notes = NewNotes();
  Add(Notes, {u"O:Form1.", u"", u"", 0, u"TForm1"});
  Add(Notes, {u"O:Form1.Caption", u"'x'", u"'broken", 1, u"TForm1"});
  Notes->SaveAs(dir_.File(u"de/Unit2.mqn"));
  for (const String& file : {dir_.File(u"de/Unit1.txt"), dir_.File(u"de/Unit2.mfm")}) {
    viewer_->ShowForm(file, false, true);
    viewer_->UpdateFormStyle(false, true);
    viewer_->HideForm(false);
    viewer_->UpdateDesignerOptions();
    EXPECT_FALSE(viewer_->Form(false)) << StringToUtf8(file);
    EXPECT_FALSE(viewer_->Designer());
  }
  // Without the form translator's creator nothing is built either.
  const auto creator = std::exchange(Creator, nullptr);
  viewer_->ShowForm(MakeFiles(), false, true);
  Creator = creator;
  EXPECT_FALSE(viewer_->Form(false));
}

TEST_F(ViewerTest, TheTemporaryFormIsMadeAfreshInTheProcesssOwnFolderAndRemoved) {
  const String file = MakeFiles();
  // A file of that name in the shared temporary folder is none of ours.
  const String shared = GetTempDir() + u"Unit1.mfm";
  const bool sharedExisted = FileExists(shared);
  // Nor is one that somebody left in the private folder.
  const String stray = PrivateTempDir() + u"Unit1.mfm";
  WriteNewFile(stray, "left here");
  const auto watched = MakeInterfaced<TWatchedCreator>(Creator);
  Creator = watched;

  viewer_->CreateForm(file, false);
  // The name was claimed before the builder wrote to it, in the private folder.
  ASSERT_EQ(watched->Targets.size(), 1u);
  EXPECT_EQ(watched->Targets[0], std::make_pair(stray + u".$UVOMFM$", true));
  ASSERT_TRUE(viewer_->Form(false)) << "built under the other name";
  EXPECT_EQ(ButtonCaption(viewer_->Form(false)), u"Gut");
  EXPECT_FALSE(FileExists(stray + u".$UVOMFM$")) << "removed once read";
  std::ifstream left(StringToUtf8(stray), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), "left here");
  EXPECT_EQ(FileExists(shared), sharedExisted);
  DeleteFile(stray);

  viewer_->CreateForm(file, true);
  EXPECT_TRUE(viewer_->Form(true));
  EXPECT_FALSE(FileExists(stray));
}

}  // namespace
}  // namespace mfm160
