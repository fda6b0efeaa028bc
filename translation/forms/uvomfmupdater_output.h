// What a project run's merge keeps while it writes its new notes and its
// translated form as it goes (see TMFMUpdater::FStreamed).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/streams.h"
#include "translation/forms/uvomfmcreator.h"
#include "translation/forms/uvomfmupdater.h"
#include "translation/model/uvoxliff_spool.h"

namespace mfm160 {

struct TMFMUpdater::TStreamedOutput {
  ComPtr<TUVOFormNotesFile> Notes;
  // The units of the unused items, each ending where FrontEnds says, and
  // those of the rest in their order.
  uvobase::TUnitSpool Front;
  std::vector<Int64> FrontEnds;
  uvobase::TUnitSpool Body;
  // The order the next item in use gets.
  Integer NextOrder = 0;
  // The translated form's text: on disk while the merge takes its memory.
  uvobase::TUnitSpool FormText;
  uvobase::TSpoolStream FormTextStream{FormText};
  std::unique_ptr<TFormTextOutput> Text = NewFormTextOutput(false, FormTextStream);
  // The unit made last.
  std::string Unit;
  // A unit that could not be written fails the save of the notes, as it
  // fails a save of the whole list: the first one the list would hold.
  std::optional<String> BodyFailure;
  std::optional<String> FrontFailure;
};

}  // namespace mfm160
