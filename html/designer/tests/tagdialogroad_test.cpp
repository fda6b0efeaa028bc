// The designer's tag dialogs as the user reaches them: the Insert menu of a
// page shown in the Design view, the dialog answered as a user answers it.
#include <gtest/gtest.h>

#include "html/designer/htmlviewframe.h"
#include "html/dialogs/htmltabledlg.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"

namespace markdesk {
namespace {

// A dialog whose run fails leaves nothing open behind it: the table it had
// put into the page is taken back, and the next edit in the Design view is
// the module's, to be saved.
TEST(TagDialogRoad, AFailedDialogRunLeavesTheNextEditToBeSaved) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", "<html><body><p id=p>text</p></body></html>");
  editor.ShowTab(sDesignViewCaption);
  {
    // The table dialog's modal run fails; the error shown is taken note of.
    testing::ModalAnswerer failing([](pantil::TCustomForm& Form) {
      if (dynamic_cast<markpanels::THTMLTableDialog*>(&Form)) throw rtl::Exception(u"the dialog cannot run");
      return pantil::mrOk;
    });
    testing::ClickCaption(editor.Window(), u"表(T)...");
  }
  ASSERT_EQ(driver.App().Log().size(), 1U);
  EXPECT_NE(driver.App().Log()[0].find(u"the dialog cannot run"), String::npos);
  EXPECT_TRUE(editor.Edit(u"Select All"));
  EXPECT_TRUE(editor.Edit(u"Delete"));
  EXPECT_TRUE(driver.BufferModified(u"page.html"));
  EXPECT_TRUE(editor.Save());
  const std::string saved = driver.FileBytes(u"page.html");
  EXPECT_EQ(saved.find("text"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("<table"), std::string::npos) << saved;
}

}  // namespace
}  // namespace markdesk
