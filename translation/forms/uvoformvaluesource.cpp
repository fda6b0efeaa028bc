/*
 * Serves a form's values by index from two walks over the same component bytes. Load's walk counts
 * the values and hands out their paths; a second, begun by the first access, extracts them into
 * FValues. Both number the values from 0, so Count bounds the indexes Extracted takes.
 */
#include "translation/forms/uvoformvaluesource.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "translation/forms/uvoformextraction.h"
#include "translation/forms/uvoformutils.h"

namespace mfm160 {

TUVOFormValueSource::TUVOFormValueSource() = default;

TUVOFormValueSource::~TUVOFormValueSource() = default;

void TUVOFormValueSource::Load(const String& FileName, win::LCID ALCID,
                               const std::function<void(StringView Path)>& Each) {
  Clear();
  rtl::TScopeFail clear([this] { Clear(); });
  FForm = std::make_unique<TUVOFormStream>(ALCID);
  FForm->LoadFromFile(FileName);
  TMemoryStream& content = FForm->Stream();
  content.SetPosition(0);
  content.ReadResHeader();
  const auto start = static_cast<std::size_t>(content.Position());
  // A view into the bytes FForm holds, not a copy: it is good only while FForm lives.
  FComponents = content.Bytes().substr(start);
  EachPath([&](StringView Path) {
    ++FCount;
    Each(Path);
  });
}

void TUVOFormValueSource::EachPath(const std::function<void(StringView Path)>& Each) {
  TViewStream input(FComponents);
  UVOFormValuePaths(input, Each);
}

TUVOFormValues& TUVOFormValueSource::Extracted(Integer Index) {
  // A value released is gone and none lies past the last: asking for one
  // is the caller's fault, never a read of texts let go.
  const auto outOfBounds = [Index] { return EListError(Format(u"List index out of bounds (%d)", {Index})); };
  if (Index < FReleased || Index >= FCount) throw outOfBounds();
  if (!FExtraction) {
    FInput = std::make_unique<TViewStream>(FComponents);
    FExtraction = std::make_unique<TUVOFormExtraction>(*FInput, FValues);
  }
  // Resumes where the last call stopped: with 6 values extracted, asking for 8 runs Next until
  // Count is at least 9.
  while (FValues.Count() <= Index && FExtraction->Next()) {
  }
  if (FValues.Count() <= Index) throw outOfBounds();
  return FValues;
}

void TUVOFormValueSource::ReleaseBefore(Integer Index) {
  // Never moves back nor past what is extracted: with 6 extracted, Index 10 releases 0 to 5.
  FReleased = std::max(FReleased, std::min(Index, FValues.Count()));
  FValues.ReleaseBefore(FReleased);
}

void TUVOFormValueSource::Clear() {
  // Users go before what they use: extraction, its input, then the form.
  FExtraction = nullptr;
  FInput = nullptr;
  FValues.Clear();
  FComponents = {};
  FForm = nullptr;
  FCount = 0;
  FReleased = 0;
}

}  // namespace mfm160
