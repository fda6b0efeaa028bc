// The designer's page in the options dialog: bound to the designer's
// settings, and handing them to the shown translated form only after OK.
#include "translation/forms/uvoformdesigneroptionpage.h"

#include "testing/answerer.h"
#include "translation/forms/tests/uvoformnotes_fixture.h"
#include "translation/forms/uvomfmviewer.h"
#include "translation/manager/uvoextoptionpage.h"
#include "translation/model/uvointoptionprop.h"

namespace mfm160 {
namespace {

using pantil::TModalResult;
using uvobase::UVOINTOptionProps;

// Records the grid the viewer is told to take, as the settings then hold it.
class TRecordingViewer : public TMFMViewer {
 public:
  void UpdateDesignerOptions() override { GridSizes.push_back(UVOINTOptionProps->GridSizeX->Value()); }
  std::vector<Integer> GridSizes;
};

class FormDesignerOptionPageTest : public FormNotesTest {
 protected:
  void TearDown() override {
    SetMFMViewer(nullptr);
    FormNotesTest::TearDown();
  }

  // Runs the options dialog; Edit acts on the designer's page and answers.
  void Run(const std::function<TModalResult(TfrmUVOFormDesignerOptionPage&)>& Edit) {
    ::testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
      auto& dialog = dynamic_cast<uvobase::TfrmUVOExtOptionPage&>(Form);
      for (Integer i = 0; i < dialog.ComponentCount(); ++i)
        if (auto* page = dynamic_cast<TfrmUVOFormDesignerOptionPage*>(dialog.Components(i))) {
          EXPECT_EQ(page->tsFormDesigner->PageControl(), dialog.PageControl1) << "the page joins the dialog";
          return Edit(*page);
        }
      ADD_FAILURE() << "the designer's page is not in the dialog";
      return pantil::mrCancel;
    });
    std::unique_ptr<uvobase::TfrmUVOExtOptionPage> dialog(new uvobase::TfrmUVOExtOptionPage(pantil::Application));
    dialog->ShowModal();
  }

  ::testing::ApplicationScope app_;
  TRecordingViewer viewer_;
};

TEST_F(FormDesignerOptionPageTest, TheShownFormTakesTheEditedGridOnlyAfterOK) {
  SetMFMViewer(&viewer_);
  const auto edit = [](TModalResult Result) {
    return [Result](TfrmUVOFormDesignerOptionPage& page) {
      EXPECT_TRUE(page.pcbDisplayGrid->Checked());
      EXPECT_EQ(page.ebGridSizeX->Text(), u"8");
      page.ebGridSizeX->SetText(u"16");
      page.pcbSnapToGrid->SetChecked(false);
      EXPECT_EQ(UVOINTOptionProps->GridSizeX->Value(), 16) << "bound to the setting";
      EXPECT_FALSE(UVOINTOptionProps->SnapToGrid->Value());
      return Result;
    };
  };
  Run(edit(pantil::mrCancel));
  EXPECT_EQ(viewer_.GridSizes, std::vector<Integer>{});
  EXPECT_EQ(UVOINTOptionProps->GridSizeX->Value(), 8);

  Run(edit(pantil::mrOk));
  EXPECT_EQ(viewer_.GridSizes, std::vector<Integer>{16});
  EXPECT_FALSE(UVOINTOptionProps->SnapToGrid->Value());
}

}  // namespace
}  // namespace mfm160
