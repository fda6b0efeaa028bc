#include "platform/pantil/dialogs_file.h"

#include <gtest/gtest.h>

#include "testing/answerer.h"

namespace pantil {
namespace {

TEST(DialogsFileTest, OkTakesTheChosenNameWithTheDefaultExtension) {
  testing::ApplicationScope app;
  TSaveDialog dialog(nullptr);
  dialog.SetFileName(u"/old.tmx");
  dialog.SetDefaultExt(u"tmx");
  String shown;
  testing::ModalAnswerer answerer([&](TCustomForm& form) {
    auto& window = dynamic_cast<TFileDialogForm&>(form);
    shown = window.Caption() + u" " + window.FileName();
    window.SetFileName(u"/new");
    return mrOk;
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(shown, u"Save As /old.tmx");
  EXPECT_EQ(dialog.FileName(), u"/new.tmx");
}

TEST(DialogsFileTest, CancelOrNoNameLeavesTheNameAlone) {
  testing::ApplicationScope app;
  TOpenDialog dialog(nullptr);
  dialog.SetTitle(u"Pick");
  dialog.SetFileName(u"/kept.exe");
  testing::ModalAnswerer answerer({mrCancel, mrOk});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), u"/kept.exe");
  dialog.SetFileName(String());
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(answerer.Questions(), (std::vector<String>{u"File dialog \"Pick\": /kept.exe", u"File dialog \"Pick\": "}));
}

}  // namespace
}  // namespace pantil
