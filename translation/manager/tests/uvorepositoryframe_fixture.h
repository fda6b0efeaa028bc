// The repository editor on a form, as the stand-alone window sets it up: the
// units it works with started on the test's own registry and a temporary
// folder for the program's, the process's repository, a temporary folder
// for repository files and the frame made and created (the grid attached to
// the repository).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/pantil/forms.h"
#include "testing/answerer.h"
#include "testing/languages.h"
#include "testing/tempdir.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/manager/uvorepositoryframe.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvonewrepositoryengine.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase::testrepository {

using ::testing::kEnglish;
using ::testing::kGerman;

class RepositoryFrameTest : public ::testing::Test {
 protected:
  // The package's units started through LastUnit.
  explicit RepositoryFrameTest(const char* LastUnit = "Uvonewrepositoryengine") : units(LastUnit) {
    // The default repository file lies in the test's folder, apart from
    // the program's, so that its name is written out in full.
    UVOINTOptionProps->RepositoryFilename->SetDefault(dir.File(u"default.tmx"));
    UVOINTOptionProps->RepositoryFilename->SetValue(String());
  }

  // The frame on a shown form, created.
  TRepositoryFrame& MakeFrame() {
    form_ = std::make_unique<pantil::TForm>(pantil::Application);
    form_->SetBounds(0, 0, 800, 600);
    frame_ = new TRepositoryFrame(form_.get());
    frame_->SetAlign(pantil::alClient);
    form_->Show();
    // As the stand-alone window's start-up does: the notifier refreshes
    // this frame's status bar.
    RepositoryFrame = frame_;
    frame_->FrameCreate(frame_);
    return *frame_;
  }
  TUVORepositoryGrid& Grid() const { return *frame_->UVORepositoryGrid; }
  static ComPtr<IUVORepository> Repository() { return UVORepositoryGetRepository(); }
  static void Add(const String& English, const String& German) {
    ASSERT_TRUE(UVORepositoryAddString(English, kEnglish, German, kGerman, String()));
  }

  testing::ApplicationScope app;
  testing::ScopedTempDir dir;
  // What the units take for the program's folder while they start: a
  // repository file the repository window's unit opens lies there.
  testing::ScopedTempDir programDir;
  TProgramFolder programFolder{programDir.Path()};
  TStartedUnits units;
  // Freed before the units stop.
  std::unique_ptr<pantil::TForm> form_;
  TRepositoryFrame* frame_ = nullptr;
};

}  // namespace uvobase::testrepository
