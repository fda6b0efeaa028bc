// The walk over a form's component stream that extracts its property values
// as text under their item paths, an object at a time: an object's values
// (its properties with their lists and collections) are whole once the walk
// has read the object, so that a merge takes them while the objects behind
// them are still unread, and a large form's values are never all held.
#pragma once

#include <functional>
#include <memory>

#include "platform/rtl/streams.h"
#include "translation/forms/uvoformvalues.h"

namespace mfm160 {

class TUVOFormExtraction {
 public:
  // Over the component stream that starts (with its signature) at Stream's
  // position. Nothing else may move Stream while the walk goes on.
  TUVOFormExtraction(TStream& Stream, TUVOFormValues& Values);
  ~TUVOFormExtraction();
  // The values of the next object join Values (in the form's order, an
  // object before the objects it owns); false once the root object and all
  // it owns are read. A damaged stream raises.
  bool Next();

 private:
  struct TWalk;
  std::unique_ptr<TWalk> FWalk;
};

// The item path of every value of the component stream at Stream's
// position, in the form's order: the extraction's walk, reading every value
// as it does and raising where it raises, without making the values' texts.
void UVOFormValuePaths(TStream& Stream, const std::function<void(StringView Path)>& Each);

}  // namespace mfm160
