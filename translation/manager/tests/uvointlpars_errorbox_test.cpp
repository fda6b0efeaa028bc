// The tokenizer's errors in the manager's error box.
#include <gtest/gtest.h>

#include "platform/pantil/dialogs.h"
#include "testing/answerer.h"
#include "testing/tempdir.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/model/tests/uvointlpars_fixture.h"
#include "translation/model/uvointlpars.h"

namespace uvobase {
namespace {

TEST_F(IntlParserTest, AMissingFileIsReportedOnlyWhenErrorsAreShown) {
  ::testing::ScopedTempDir dir;
  const String missing = dir.File(u"missing.pas");
  {
    // A new parser discards errors.
    TIntlParser quiet(missing, false, nullptr);
    EXPECT_EQ(quiet.TokenLoc(), nullptr);
    EXPECT_EQ(quiet.FindSingleToken("x", nullptr, false, false, false), nullptr);
  }
  ::testing::ApplicationScope app;
  // The error box is the manager's.
  const TStartedUnits units{"Uvocommon"};
  ::testing::ModalAnswerer answerer({pantil::mrOk});
  parser_.SetShowErrors(true);
  EXPECT_EQ(parser_.InitParser(missing, false, nullptr), nullptr);
  ASSERT_EQ(answerer.Questions().size(), 1u);
  EXPECT_NE(answerer.Questions()[0].find(u"文件没找到: " + missing), String::npos);
  // Not loaded: searching is an error now that errors are raised.
  EXPECT_THROW(parser_.FindSingleToken("x", nullptr, false, false, false), EInitNotCalled);
}

}  // namespace
}  // namespace uvobase
