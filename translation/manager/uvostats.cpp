/*
 * Resets, adds up and shows the counters of an update run. Six of them live in TStats, while the
 * file counts are held by the file types in UVOFileTypes, so ClearStats resets both places and
 * SumStats touches only the six. ShowStats builds a TfrmStats, fills its labels, adds a row for
 * each file type, works out both totals and then shows the window modally.
 */
#include "translation/manager/uvostats.h"

#include <memory>

#include "platform/pantil/extctrls.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvowqe.h"

namespace uvobase {

using pantil::TLabel;
using pantil::TPanel;
using pantil::TWinControl;
using rtl::Integer;
using rtl::String;

TfrmStats* frmStats = nullptr;

namespace {

// The window's own caption, translated apart from the catalogue's text.
const String SStatsCaption = u"已处理";

// Framed rows: the top rows and the item rows share this size; item rows
// and file rows lie this far apart.
constexpr Integer kRowWidth = 138;
constexpr Integer kRowHeight = 20;
// One more than the row height, which leaves a gap of one pixel between rows.
constexpr Integer kRowStep = 21;
// Centres a row in its group: (176 - 138) / 2 = 19.
constexpr Integer kItemRowLeft = 19;
constexpr Integer kItemRowTop = 20;
constexpr Integer kScrollBoxLeft = 2;

// A framed row at Left, Top of Parent: a caption on the left and a number
// on the right; answers the number label.
TLabel* AddRow(TWinControl& Parent, Integer Left, Integer Top, const String& Caption, const String& NumberName) {
  // Each control is owned by the one around it, the frame by Parent and the labels by the inner
  // panel, so the whole row goes with Parent and nothing here is deleted by hand.
  auto* Frame = new TPanel(&Parent);
  Frame->SetParent(&Parent);
  Frame->SetBounds(Left, Top, kRowWidth, kRowHeight);
  // A raised frame inside a single border, no outer bevel.
  Frame->SetBevelInner(pantil::bvRaised);
  Frame->SetBevelOuter(pantil::bvNone);
  Frame->SetBorderStyle(pantil::bsSingle);
  Frame->SetTabStop(false);
  auto* Inner = new TPanel(Frame);
  Inner->SetParent(Frame);
  Inner->SetAlign(pantil::alClient);
  Inner->SetBevelOuter(pantil::bvNone);
  auto* Text = new TLabel(Inner);
  Text->SetParent(Inner);
  Text->SetAlign(pantil::alLeft);
  Text->SetCaption(Caption);
  auto* Number = new TLabel(Inner);
  Number->SetParent(Inner);
  Number->SetName(NumberName);
  Number->SetAlign(pantil::alRight);
  Number->SetCaption(u"0");
  return Number;
}

// Both groups share top and size and differ only in Left: one spans 16 to 192, the other 210 to
// 386, within a client width of 403.
pantil::TGroupBox* AddGroup(TWinControl& Parent, Integer Left, const String& Caption) {
  auto* Group = new pantil::TGroupBox(&Parent);
  Group->SetParent(&Parent);
  Group->SetBounds(Left, 58, 176, 132);
  Group->SetCaption(Caption);
  return Group;
}

}  // namespace

TfrmStats::TfrmStats(rtl::TComponent* AOwner) : pantil::TForm(AOwner) {
  SetName(u"frmStats");
  SetBorderStyle(pantil::bsDialog);
  SetPosition(pantil::poScreenCenter);
  SetClientWidth(403);
  SetClientHeight(234);
  SetCaption(SStatsCaption);

  lblProjCount = AddRow(*this, 132, 7, u"工程:", u"lblProjCount");
  lblLangCount = AddRow(*this, 132, 32, u"语言:", u"lblLangCount");

  gbFiles = AddGroup(*this, 16, u"文件");
  ScrollBox1 = new pantil::TScrollBox(gbFiles);
  ScrollBox1->SetParent(gbFiles);
  ScrollBox1->SetName(u"ScrollBox1");
  // The box is 2 in from each side of the 176 wide group and ends at 101, just above the total
  // row. It scrolls when there are more file types than fit.
  ScrollBox1->SetBounds(kScrollBoxLeft, 20, 172, 81);
  // 20 + 4 * 21 + 2 = 106, below four item rows. Both groups use it, so their totals stand on one
  // line, and a row ends at 126 within the group's height of 132.
  const Integer TotalTop = kItemRowTop + 4 * kRowStep + 2;
  lblFilesTotal = AddRow(*gbFiles, kItemRowLeft, TotalTop, u"总数:", u"lblFilesTotal");

  gbItems = AddGroup(*this, 210, u"项目");
  lblNewCount = AddRow(*gbItems, kItemRowLeft, kItemRowTop, u"新建:", u"lblNewCount");
  lblChangedCount = AddRow(*gbItems, kItemRowLeft, kItemRowTop + kRowStep, u"更改:", u"lblChangedCount");
  lblUnchangedCount = AddRow(*gbItems, kItemRowLeft, kItemRowTop + 2 * kRowStep, u"未改变:", u"lblUnchangedCount");
  lblUnusedCount = AddRow(*gbItems, kItemRowLeft, kItemRowTop + 3 * kRowStep, u"未使用:", u"lblUnusedCount");
  lblItemsTotal = AddRow(*gbItems, kItemRowLeft, TotalTop, u"总数:", u"lblItemsTotal");

  btnOK = new pantil::TButton(this);
  btnOK->SetParent(this);
  btnOK->SetName(u"btnOK");
  btnOK->SetBounds(164, 202, 75, 25);
  btnOK->SetCaption(u"确定");
  // Being both default and cancel button, it closes the window on Enter and on Esc.
  btnOK->SetDefault(true);
  btnOK->SetCancel(true);
  btnOK->SetModalResult(pantil::mrOk);
}

// FFileRows counts the rows so far and gives the next one its place: the first lies at 0, the
// third at 42. Left is relative to the scroll box, hence 19 - 2 = 17.
void TfrmStats::AddFileRow(const String& Desc, Integer Count) {
  // Lined up with the item rows of the other group.
  AddRow(*ScrollBox1, kItemRowLeft - kScrollBoxLeft, FFileRows * kRowStep, Desc, String())
      ->SetCaption(rtl::IntToStr(Count));
  ++FFileRows;
}

void ClearStats(TStats& Stats) {
  Stats = TStats{};
  // The file types may not exist; then the six counters are all there is to clear.
  if (!UVOFileTypes) return;
  for (Integer i = 0; i < UVOFileTypes->Count(); ++i) UVOFileTypes->GetUVOFileType(i)->SetTranslatorCount(0);
}

// File counts aren't part of the sum, as they stay with the file types.
void SumStats(TStats& Total, const TStats& Stats) {
  Total.ProjCount += Stats.ProjCount;
  Total.LangCount += Stats.LangCount;
  Total.NewCount += Stats.NewCount;
  Total.ChangedCount += Stats.ChangedCount;
  Total.UnchangedCount += Stats.UnchangedCount;
  Total.UnusedCount += Stats.UnusedCount;
}

void ShowStats(const TStats& Stats, const String& ACaption) {
  // The form has no owner, so the unique_ptr alone frees it, also when an exception leaves this
  // function.
  auto Form = std::make_unique<TfrmStats>(nullptr);
  Form->lblProjCount->SetCaption(rtl::IntToStr(Stats.ProjCount));
  Form->lblLangCount->SetCaption(rtl::IntToStr(Stats.LangCount));
  Integer FilesTotal = 0;
  // Without file types the window has no file rows and a file total of 0.
  const Integer TypeCount = UVOFileTypes ? UVOFileTypes->Count() : 0;
  for (Integer i = 0; i < TypeCount; ++i) {
    const auto FileType = UVOFileTypes->GetUVOFileType(i);
    const Integer Count = FileType->GetTranslatorCount();
    FilesTotal += Count;
    Form->AddFileRow(FileType->GetDesc(), Count);
  }
  Form->lblNewCount->SetCaption(rtl::IntToStr(Stats.NewCount));
  Form->lblChangedCount->SetCaption(rtl::IntToStr(Stats.ChangedCount));
  Form->lblUnchangedCount->SetCaption(rtl::IntToStr(Stats.UnchangedCount));
  Form->lblUnusedCount->SetCaption(rtl::IntToStr(Stats.UnusedCount));
  Form->lblFilesTotal->SetCaption(rtl::IntToStr(FilesTotal));
  // TStats holds no item total, so it is summed here: 2 new, 3 changed, 10 unchanged and 1 unused
  // give 16.
  Form->lblItemsTotal->SetCaption(
      rtl::IntToStr(Stats.NewCount + Stats.ChangedCount + Stats.UnchangedCount + Stats.UnusedCount));
  Form->SetCaption(ACaption.empty() ? SStatsCaption : sfrmStatsCaption + u" - [" + ACaption + u"]");
  frmStats = Form.get();
  // Resets the global even if ShowModal throws. Declared after Form, it is destroyed first, so
  // frmStats never points to a deleted window.
  struct TClear {
    ~TClear() { frmStats = nullptr; }
  } Clear;
  Form->ShowModal();
}

}  // namespace uvobase
