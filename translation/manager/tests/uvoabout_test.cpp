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
  explicit ScopedVersionInfo(const TVersionInfo* Info) : previous_(SetProgramVersionInfo(Info)) {}
  ~ScopedVersionInfo() { SetProgramVersionInfo(previous_); }

 private:
  const TVersionInfo* previous_;
};

TEST(UvoaboutTest, VersionAndCopyrightComeFromTheFirstTranslation) {
  testing::ApplicationScope app;
  const TVersionInfo info{{{0x0804, 0x03A8}, {0x0409, 0x04B0}},
                          {{{0x0409, 0x04B0}, {{u"ProductVersion", u"9.9"}}},
                           {{0x0804, 0x03A8}, {{u"ProductVersion", u"16.0.1"}, {u"LegalCopyright", u"© Ondrelle"}}}}};
  ScopedVersionInfo scoped(&info);
  const std::unique_ptr<TfrmUVOAbout> about(CreateForm<TfrmUVOAbout>(nullptr));
  EXPECT_EQ(about->Caption(), u"关于 RQV");
  EXPECT_EQ(about->ProductName->Caption(), u"外部翻译管理器");
  EXPECT_EQ(about->Version->Caption(), u"版本 16.0.1");
  EXPECT_EQ(about->Copyright->Caption(), u"© Ondrelle");
  EXPECT_EQ(GetVersionInfoString(u"CompanyName"), u"");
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
    return mrNone;
  });
  EXPECT_EQ(about->ShowModal(), mrCancel);
}

}  // namespace
}  // namespace uvobase
