/*
 * Tests the statistics window and the two helpers that clear and add up its counts. The numbers
 * have two sources: items, projects and languages come from the TStats passed in, while the file
 * rows and their total come from the translator counts of the registered file types. Register
 * therefore sets up the second source before Show opens the window, and Show hands the open form
 * to the test's checks.
 */
#include "translation/manager/uvostats.h"

#include <gtest/gtest.h>

#include "platform/pantil/extctrls.h"
#include "testing/answerer.h"
#include "translation/manager/tests/uvofiletypedouble.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvowqe.h"

namespace uvobase {
namespace {

class UvostatsTest : public ::testing::Test {
 protected:
  // Started and shut down around each test, so file types registered by one test are gone in the
  // next; the test without file types relies on it.
  TStartedUnits units{"Uvowqe"};

  static ComPtr<IUVOFileType> Register(const String& Name, const String& Desc, Integer Count) {
    ComPtr<IUVOFileType> type(new TUVOTestFileType(Name, u".x" + Name, Desc, pantil::clBlue, false));
    type->SetTranslatorCount(Count);
    RegisterUVOFileType(type);
    return type;
  }

  // Shows the window and hands it to Inspect while it is up.
  static void Show(const TStats& Stats, const String& Caption, const std::function<void(TfrmStats&)>& Inspect) {
    testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
      // The global form exists only while the window is up: it is checked here, and ShowStats must
      // have reset it to null on return.
      EXPECT_EQ(&Form, frmStats);
      Inspect(*frmStats);
      return pantil::mrOk;
    });
    ShowStats(Stats, Caption);
    EXPECT_EQ(frmStats, nullptr);
  }

  // The caption of the number label of each row in the scroll box.
  static std::vector<std::pair<String, String>> FileRows(const TfrmStats& Form) {
    std::vector<std::pair<String, String>> rows;
    for (Integer i = 0; i < Form.ScrollBox1->ControlCount(); ++i) {
      // Each row is a frame around an inner panel with the description first and the number
      // second. The casts are to references, so another nesting throws instead of giving wrong
      // rows.
      const auto& frame = dynamic_cast<pantil::TWinControl&>(*Form.ScrollBox1->Controls(i));
      const auto& inner = dynamic_cast<pantil::TWinControl&>(*frame.Controls(0));
      rows.emplace_back(inner.Controls(0)->Caption(), inner.Controls(1)->Caption());
    }
    return rows;
  }

  testing::ApplicationScope app_;
};

TEST_F(UvostatsTest, ClearAndSum) {
  const auto type = Register(u"mfm", u"Forms", 7);
  TStats stats{1, 2, 3, 4, 5, 6};
  // The same record serves as both arguments, so each count doubles, 1 to 2 up to 6 to 12.
  // SumStats must cope with its target also being its source.
  SumStats(stats, stats);
  EXPECT_EQ(stats.ProjCount, 2);
  EXPECT_EQ(stats.LangCount, 4);
  EXPECT_EQ(stats.NewCount, 6);
  EXPECT_EQ(stats.ChangedCount, 8);
  EXPECT_EQ(stats.UnchangedCount, 10);
  EXPECT_EQ(stats.UnusedCount, 12);

  ClearStats(stats);
  EXPECT_EQ(stats.ProjCount + stats.LangCount + stats.NewCount + stats.ChangedCount + stats.UnchangedCount +
                stats.UnusedCount,
            0);
  // Clearing reaches beyond the record: the count of the registered file type goes from 7 back to
  // 0 as well.
  EXPECT_EQ(type->GetTranslatorCount(), 0);
}

TEST_F(UvostatsTest, ShowsCountsPerFileType) {
  Register(u"rc", u"Resource scripts", 2);
  Register(u"mfm", u"Forms", 5);
  // The item total adds the last four counts, 10 + 4 + 20 + 6 = 40, without projects and
  // languages. The file total is 2 + 5 = 7 from the types above.
  const TStats stats{1, 3, 10, 4, 20, 6};
  Show(stats, u"Demo", [](TfrmStats& form) {
    EXPECT_EQ(form.Caption(), sfrmStatsCaption + u" - [Demo]");
    EXPECT_EQ(form.lblProjCount->Caption(), u"1");
    EXPECT_EQ(form.lblLangCount->Caption(), u"3");
    EXPECT_EQ(form.lblNewCount->Caption(), u"10");
    EXPECT_EQ(form.lblChangedCount->Caption(), u"4");
    EXPECT_EQ(form.lblUnchangedCount->Caption(), u"20");
    EXPECT_EQ(form.lblUnusedCount->Caption(), u"6");
    EXPECT_EQ(form.lblItemsTotal->Caption(), u"40");
    EXPECT_EQ(form.lblFilesTotal->Caption(), u"7");
    // Registry order: by description.
    const std::vector<std::pair<String, String>> rows = {{u"Forms", u"5"}, {u"Resource scripts", u"2"}};
    EXPECT_EQ(FileRows(form), rows);
    EXPECT_FALSE(form.ScrollBox1->VertScrollBarVisible());
    // Top, item and file rows are framed alike: raised inside a single border.
    const std::vector<const pantil::TControl*> frames = {
        form.lblProjCount->Parent()->Parent(), form.lblNewCount->Parent()->Parent(), form.ScrollBox1->Controls(0)};
    for (const pantil::TControl* frame : frames) {
      const auto& panel = dynamic_cast<const pantil::TPanel&>(*frame);
      EXPECT_EQ(panel.BevelInner(), pantil::bvRaised);
      EXPECT_EQ(panel.BevelOuter(), pantil::bvNone);
      EXPECT_EQ(panel.BorderStyle(), pantil::bsSingle);
    }
    // File rows and item rows have the same spacing from one top to the next.
    EXPECT_EQ(form.ScrollBox1->Controls(1)->Top() - form.ScrollBox1->Controls(0)->Top(),
              form.lblChangedCount->Parent()->Parent()->Top() - form.lblNewCount->Parent()->Parent()->Top());
  });
}

TEST_F(UvostatsTest, WithoutFileTypesOnlyTheTotal) {
  Show(TStats{}, u"", [](TfrmStats& form) {
    // An empty caption adds no bracketed part to the title.
    EXPECT_EQ(form.Caption(), u"已处理");
    EXPECT_EQ(form.ScrollBox1->ControlCount(), 0);
    EXPECT_EQ(form.lblFilesTotal->Caption(), u"0");
    EXPECT_EQ(form.lblItemsTotal->Caption(), u"0");
  });
}

TEST_F(UvostatsTest, ManyFileTypesScroll) {
  // Six rows no longer fit the scroll box and bring up its scroll bar, which two rows do not. One
  // file each makes the total 6.
  for (Integer i = 0; i < 6; ++i) Register(u"t" + rtl::IntToStr(i), u"Type " + rtl::IntToStr(i), 1);
  Show(TStats{}, u"", [](TfrmStats& form) {
    EXPECT_EQ(form.ScrollBox1->ControlCount(), 6);
    EXPECT_TRUE(form.ScrollBox1->VertScrollBarVisible());
    EXPECT_EQ(form.lblFilesTotal->Caption(), u"6");
  });
}

}  // namespace
}  // namespace uvobase
