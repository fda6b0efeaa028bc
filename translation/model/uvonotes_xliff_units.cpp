// Reading earlier notes a run of units at a time: one pass tells where
// each unit lies, and the units of a run are read again from there when
// they are needed, so that a large file's items are never all held at once.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/scopeguard.h"
#include "platform/rtl/utf8.h"
#include "translation/model/uvonotes_file.h"
#include "translation/model/uvonotes_xliff.h"
#include "translation/model/uvonotes_xliff_pieces.h"
#include "translation/model/uvonotes_xliff_scan.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

using namespace xliff;

namespace {

// What a run of units is read in: the reader in pieces takes the children
// of the first body of the first file element, whatever the root is.
constexpr std::string_view kUnitsOpen = "<xliff><file><body>";
constexpr std::string_view kUnitsClose = "</body></file></xliff>";

using TUnitPlaceReceiver = std::function<void(const String& ID, Int64 Start, Int64 End)>;

// The identifiers and places of the units of a body as it is split: each
// element is offered to the scanner first; the places of those it leaves
// to a batch wait for the batch to be parsed.
class TUnitIndex {
 public:
  explicit TUnitIndex(const TUnitPlaceReceiver& OnUnit) : FOnUnit(OnUnit) {}

  // The element starting Bytes, as the scanner reads it (an element reader
  // of ReadInPieces).
  std::size_t Offer(std::string_view Bytes) {
    std::size_t Length = 0;
    if (const auto Unread = FScanner.ScanForReader(Bytes, FScanned, Length)) return *Unread;
    if (!FScanned.IsTransUnit) {
      FTaken = TTaken::Other;
      return Length;
    }
    // Without a source the document says what is wrong, as it does for
    // the items.
    if (!FScanned.Source.Present) return 0;
    FID.clear();
    if (FScanned.ID.Present) AppendUtf8(FID, FScanned.ID.Utf8);
    FTaken = TTaken::Unit;
    return Length;
  }
  // The element offered last, or left to a batch, lies from Start to End.
  void ChildSplit(std::size_t Start, std::size_t End) {
    switch (std::exchange(FTaken, TTaken::None)) {
      case TTaken::Unit:
        FOnUnit(FID, static_cast<Int64>(Start), static_cast<Int64>(End));
        break;
      case TTaken::Other:
        break;
      case TTaken::None:
        FDeferred.emplace_back(Start, End);
        break;
    }
  }
  // The elements left to Batch, parsed, told with their places.
  void ReadBatch(const xml::TXMLElement& Batch) {
    std::size_t Next = 0;
    for (xml::TXMLNode Node = Batch.FirstChild(); Node; Node = std::move(Node).NextSibling()) {
      const xml::TXMLElement Child = Node.AsElement();
      if (!Child) continue;
      const auto [Start, End] = FDeferred.at(Next++);
      if (Child.NodeName() != kTransUnit) continue;
      UnitParts(Child, FParts);
      if (!FParts.Source) throw Exception(sSourceTagMissing);
      FID.clear();
      Child.AppendAttribute(kIdAtom, FID);
      FOnUnit(FID, static_cast<Int64>(Start), static_cast<Int64>(End));
    }
    FDeferred.erase(FDeferred.begin(), FDeferred.begin() + static_cast<std::ptrdiff_t>(Next));
  }

 private:
  const TUnitPlaceReceiver& FOnUnit;
  xliff::TUnitScanner FScanner;
  xliff::TScannedUnit FScanned;
  xliff::TUnitParts FParts;
  // What the scanner read of the element offered last: a unit, whose
  // identifier is told once its place is known, or another element.
  enum class TTaken { None, Unit, Other } FTaken = TTaken::None;
  String FID;
  // The places of the elements left to a batch, told with their
  // identifiers when the batch is parsed.
  std::vector<std::pair<std::size_t, std::size_t>> FDeferred;
};

}  // namespace

bool TUVOCustomNotesFile::IndexUnits(const TUnitPlaceReceiver& OnUnit) {
  if (!FBodyNotLoaded || !FInPieces || !FXLIFF) return false;
  TFileStream Stream(FFileName, fmOpenRead | fmShareDenyWrite);
  TUnitIndex Index(OnUnit);
  xliff::TBodyPlaces Places;
  Places.OnChild = [&](std::size_t Start, std::size_t End) { Index.ChildSplit(Start, End); };
  const auto ReadBatch = [&](const xml::TXMLElement& Batch) { Index.ReadBatch(Batch); };
  const auto ReadUnit = [&](std::string_view Bytes) { return Index.Offer(Bytes); };
  if (!xliff::ReadInPieces(Stream, nullptr, ReadBatch, {}, ReadUnit, &Places)) {
    // As reading the items: the whole document says what is wrong.
    Stream.SetPosition(0);
    ParseWhole(Stream);
    throw Exception(sNotesXMLError, {FFileName, 0, 0, u""});
  }
  return Places.Bodies == 1;
}

ComPtr<IUVONotesItems> TUVOCustomNotesFile::ReadUnitsAt(Int64 Start, Int64 End) {
  std::string Text(kUnitsOpen);
  {
    TFileStream Stream(FFileName, fmOpenRead | fmShareDenyWrite);
    Stream.SetPosition(Start);
    Text.resize(kUnitsOpen.size() + static_cast<std::size_t>(End - Start));
    Stream.ReadBuffer(Text.data() + kUnitsOpen.size(), static_cast<Integer>(End - Start));
  }
  Text += kUnitsClose;
  xliff::TViewStream Input(Text);
  const ComPtr<TUVONotesItems> Kept = FItems;
  const rtl::TScopeExit restore([&] { FItems = Kept; });
  FItems = MakeInterfaced<TUVONotesItems>();
  const TUVOItemCreationTime CreatedNow;
  LoadNewNotes(Input);
  return FItems;
}

}  // namespace uvobase
