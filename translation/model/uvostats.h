// Counting an update run over projects and languages and showing its result:
// projects, languages, files of each registered file type (each type counts
// its own through its updater) and new, changed, unchanged and unused items.
#pragma once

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

}  // namespace uvobase
