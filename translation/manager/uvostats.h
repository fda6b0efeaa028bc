// Counting an update run over projects and languages and showing its result:
// projects, languages, files of each registered file type (each type counts
// its own through its updater) and new, changed, unchanged and unused items.
#pragma once

#include "platform/pantil/forms.h"
#include "platform/pantil/forms_scrollbox.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/system.h"
#include "translation/model/uvotypes.h"

namespace uvobase {

// All six counters 0, and every registered file type's translator count 0.
void ClearStats(TStats& Stats);
// Adds each counter of Stats to Total's.
void SumStats(TStats& Total, const TStats& Stats);
// Shows the statistics window modally and frees it; with ACaption the
// caption is "已处理 - [ACaption]".
void ShowStats(const TStats& Stats, const rtl::String& ACaption);

// The statistics window; every number starts as "0".
class TfrmStats : public pantil::TForm {
 public:
  explicit TfrmStats(rtl::TComponent* AOwner);

  // A row of ScrollBox1 for a file type, below the rows there are.
  void AddFileRow(const rtl::String& Desc, rtl::Integer Count);

  pantil::TLabel* lblProjCount;
  pantil::TLabel* lblLangCount;
  pantil::TGroupBox* gbFiles;
  pantil::TScrollBox* ScrollBox1;
  pantil::TLabel* lblFilesTotal;
  pantil::TGroupBox* gbItems;
  pantil::TLabel* lblNewCount;
  pantil::TLabel* lblChangedCount;
  pantil::TLabel* lblUnchangedCount;
  pantil::TLabel* lblUnusedCount;
  pantil::TLabel* lblItemsTotal;
  pantil::TButton* btnOK;

 private:
  rtl::Integer FFileRows = 0;
};

// The window while ShowStats shows it; null otherwise.
extern TfrmStats* frmStats;

}  // namespace uvobase
