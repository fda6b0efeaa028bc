// A form's values for a merge that takes them in the form's order. The form
// is read and walked whole when it is loaded, so that a form that cannot be
// read fails then, before anything is merged or written; its values are
// extracted again as the merge asks for them, an object at a time, and
// those it has passed go. A large form's values are never all held: what
// is held is the form's component stream and the values of an object or
// two.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/rtl/streams.h"
#include "platform/win/windows.h"
#include "translation/forms/uvoformvalues.h"

namespace mfm160 {

class TUVOFormExtraction;
class TUVOFormStream;

class TUVOFormValueSource {
 public:
  TUVOFormValueSource();
  ~TUVOFormValueSource();

  // Reads the form under the locale and hands Each the path of every value
  // in order. A form that cannot be read, or whose values cannot be
  // extracted, raises and leaves no values.
  void Load(const String& FileName, win::LCID ALCID, const std::function<void(StringView Path)>& Each);
  // Hands Each every value's path again, in order.
  void EachPath(const std::function<void(StringView Path)>& Each);
  // The values of the form.
  Integer Count() const { return FCount; }
  // Value Index, extracted if it was not; it lasts until it is released.
  // A value released or past the last raises.
  StringView Path(Integer Index) { return Extracted(Index).Path(Index); }
  StringView Text(Integer Index) { return Extracted(Index).Text(Index); }
  const TUVOClassName& ObjClass(Integer Index) { return Extracted(Index).ObjClass(Index); }
  String Open(Integer Index) { return Extracted(Index).Open(Index); }
  String Close(Integer Index) { return Extracted(Index).Close(Index); }
  // The values before Index go.
  void ReleaseBefore(Integer Index);
  // No form and no values.
  void Clear();

 private:
  TUVOFormValues& Extracted(Integer Index);

  std::unique_ptr<TUVOFormStream> FForm;
  // The component stream within the form's working content.
  std::string_view FComponents;
  // The walk that extracts the values, over a stream of its own.
  std::unique_ptr<rtl::TViewStream> FInput;
  std::unique_ptr<TUVOFormExtraction> FExtraction;
  TUVOFormValues FValues;
  Integer FCount = 0;
  Integer FReleased = 0;
};

}  // namespace mfm160
