// Reading earlier notes a run of units at a time: one pass tells where
// each unit lies, and the units of a run are read again from there when
// they are needed, so that a large file's items are never all held at once.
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

namespace {

// What a run of units is read in: the reader in pieces takes the children
// of the first body of the first file element, whatever the root is.
constexpr std::string_view kUnitsOpen = "<xliff><file><body>";
constexpr std::string_view kUnitsClose = "</body></file></xliff>";

}  // namespace

bool TUVOCustomNotesFile::IndexUnits(const std::function<void(const String& ID, Int64 Start, Int64 End)>& OnUnit) {
  if (!FBodyNotLoaded || !FInPieces || !FXLIFF) return false;
  TFileStream Stream(FFileName, fmOpenRead | fmShareDenyWrite);
  xliff::TUnitScanner Scanner;
  xliff::TScannedUnit Scanned;
  xliff::TUnitParts Parts;
  // What the scanner read of the element offered last: a unit, whose
  // identifier is told once its place is known, or another element; the
  // places of the elements left to a batch, told with their identifiers
  // when the batch is parsed.
  enum class TTaken { None, Unit, Other } Taken = TTaken::None;
  String ID;
  std::vector<std::pair<std::size_t, std::size_t>> Deferred;
  const auto ReadUnit = [&](std::string_view Bytes) -> std::size_t {
    std::size_t Length = 0;
    if (const auto Unread = Scanner.ScanForReader(Bytes, Scanned, Length)) return *Unread;
    if (!Scanned.IsTransUnit) {
      Taken = TTaken::Other;
      return Length;
    }
    // Without a source the document says what is wrong, as it does for
    // the items.
    if (!Scanned.Source.Present) return 0;
    ID.clear();
    if (Scanned.ID.Present) AppendUtf8(ID, Scanned.ID.Utf8);
    Taken = TTaken::Unit;
    return Length;
  };
  xliff::TBodyPlaces Places;
  Places.OnChild = [&](std::size_t Start, std::size_t End) {
    switch (std::exchange(Taken, TTaken::None)) {
      case TTaken::Unit:
        OnUnit(ID, static_cast<Int64>(Start), static_cast<Int64>(End));
        break;
      case TTaken::Other:
        break;
      case TTaken::None:
        Deferred.emplace_back(Start, End);
        break;
    }
  };
  std::size_t Next = 0;
  const auto ReadBatch = [&](const xml::TXMLElement& Batch) {
    for (xml::TXMLNode Node = Batch.FirstChild(); Node; Node = std::move(Node).NextSibling()) {
      const xml::TXMLElement Child = Node.AsElement();
      if (!Child) continue;
      const auto [Start, End] = Deferred.at(Next++);
      if (Child.NodeName() != kTransUnit) continue;
      UnitParts(Child, Parts);
      if (!Parts.Source) throw Exception(sSourceTagMissing);
      ID.clear();
      Child.AppendAttribute(kIdAtom, ID);
      OnUnit(ID, static_cast<Int64>(Start), static_cast<Int64>(End));
    }
    Deferred.erase(Deferred.begin(), Deferred.begin() + static_cast<std::ptrdiff_t>(Next));
    Next = 0;
  };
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
