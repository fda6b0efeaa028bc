/*
 * Checks what the about box shows and how it closes. Each test opens an application scope, sets up
 * the version table or icon it needs and only then creates the form, whose captions are read
 * without showing it. Only the last test runs the form modally.
 */
#include "translation/manager/uvoabout.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/pantil/versioninfo.h"
#include "testing/answerer.h"

namespace uvobase {
namespace {

using namespace pantil;

// Installs a program version table for the test's lifetime.
class ScopedVersionInfo {
 public:
  // Keeps the table that was installed before, so the destructor can put it back even when a test
  // ends early.
  explicit ScopedVersionInfo(const TVersionInfo* Info) : previous_(SetProgramVersionInfo(Info)) {}
  ~ScopedVersionInfo() { SetProgramVersionInfo(previous_); }

 private:
  const TVersionInfo* previous_;
};

TEST(UvoaboutTest, VersionAndCopyrightComeFromTheFirstTranslation) {
  testing::ApplicationScope app;
  // The first listed translation is 0x0804, but its strings stand second in the table. Taking the
  // first strings instead would show 9.9.
  const TVersionInfo info{{{0x0804, 0x03A8}, {0x0409, 0x04B0}},
                          {{{0x0409, 0x04B0}, {{u"ProductVersion", u"9.9"}}},
                           {{0x0804, 0x03A8}, {{u"ProductVersion", u"16.0.1"}, {u"LegalCopyright", u"© Ondrelle"}}}}};
  // Declared after info, so the table is uninstalled before it is destroyed.
  ScopedVersionInfo scoped(&info);
  const std::unique_ptr<TfrmUVOAbout> about(CreateForm<TfrmUVOAbout>(nullptr));
  EXPECT_EQ(about->Caption(), u"关于 RQV");
  EXPECT_EQ(about->ProductName->Caption(), u"外部翻译管理器");
  EXPECT_EQ(about->Version->Caption(), u"版本 16.0.1");
  EXPECT_EQ(about->Copyright->Caption(), u"© Ondrelle");
  EXPECT_EQ(GetVersionInfoString(u"CompanyName"), u"");
}

TEST(UvoaboutTest, ShowsTheApplicationsIconStretchedOverItsPlace) {
  testing::ApplicationScope app;
  // An icon file of one 32 x 32 image of one byte.
  const Byte file[] = {0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0, 1, 0, 0, 0, 22, 0, 0, 0, 0xAB};
  TMemoryStream stream;
  stream.WriteBuffer(file, sizeof file);
  stream.SetPosition(0);
  TIcon icon;
  icon.LoadFromStream(stream);
  Application->SetIcon(icon);
  const std::unique_ptr<TfrmUVOAbout> about(CreateForm<TfrmUVOAbout>(nullptr));
  const auto* shown = dynamic_cast<const TIcon*>(about->ProgramIcon->Picture()->Graphic());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Handle(), icon.Handle());
  about->ProgramIcon->Repaint();
  const auto& drawn = about->ProgramIcon->Canvas()->Records();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].Call, ccStretchDraw);
  EXPECT_EQ(drawn[0].GraphicClass, u"TIcon");
  // The icon measures 32 by 32, so a target of 33 by 33 shows that it is stretched to the
  // control's size.
  EXPECT_EQ(drawn[0].Rect, Rect(0, 0, 33, 33));
}

TEST(UvoaboutTest, WithoutVersionInformationTheLinesAreEmptyAndEscapeCloses) {
  testing::ApplicationScope app;
  ScopedVersionInfo scoped(nullptr);
  const std::unique_ptr<TfrmUVOAbout> about(CreateForm<TfrmUVOAbout>(nullptr));
  EXPECT_EQ(about->Version->Caption(), u"版本 ");
  EXPECT_EQ(about->Copyright->Caption(), u"");
  testing::ModalAnswerer answerer([](TCustomForm& form) {
    EXPECT_EQ(form.ModalResult(), mrNone);
    dynamic_cast<TfrmUVOAbout&>(form).OKBtn->SimulateKey(VK_ESCAPE);
    EXPECT_EQ(form.ModalResult(), mrCancel);
    // Returns no result of its own, so the mrCancel from ShowModal can come only from the Escape
    // key.
    return mrNone;
  });
  EXPECT_EQ(about->ShowModal(), mrCancel);
}

}  // namespace
}  // namespace uvobase
