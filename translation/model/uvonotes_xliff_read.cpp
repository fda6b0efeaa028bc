// Reading the XLIFF form of translation files: the header at Open, the
// items from the document in memory on first use, their units read a batch
// at a time (uvonotes_xliff_unitread.h reads each).
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/utf8.h"
#include "platform/rtl/workqueue.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes_file.h"
#include "translation/model/uvonotes_xliff.h"
#include "translation/model/uvonotes_xliff_pieces.h"
#include "translation/model/uvonotes_xliff_scan.h"
#include "translation/model/uvonotes_xliff_unitread.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {

using namespace xliff;
using xml::TXMLElement;
using xml::TXMLNode;

namespace {

// The document the field groups gathered are parsed in: each group in an
// element "g" of the root.
constexpr std::string_view kGroupsOpen = "<groups>";
constexpr std::string_view kGroupsClose = "</groups>";
inline const xml::TXMLAtom kGroupAtom{u"g"};
// Groups are handed over once this many bytes of them are gathered.
constexpr std::size_t kGroupsBatch = std::size_t(1) << 20;

}  // namespace

String ReadProp(const TXMLElement& Element, StringView Name, StringView Default) {
  const TXMLElement Prop = FindProp(Element, Name);
  return Prop ? GetTextFromNode(Prop) : String(Default);
}

namespace {

// The file elements of Doc, whose headers are read; none without a root.
std::vector<TXMLElement> FilesOf(const xml::TXMLDocument& Doc) {
  const TXMLElement Root = Doc.DocumentElement();
  return Root ? Root.ChildElements(kFile) : std::vector<TXMLElement>();
}

}  // namespace

xml::TXMLDocument TUVOCustomNotesFile::ParseWhole(TStream& Stream) const {
  const xml::TXMLDocument Doc = CreateNewDocument();
  if (!LoadFromStream(Doc, Stream)) {
    const xml::TXMLParseError& Error = Doc.ParseError();
    throw Exception(sNotesXMLError, {FFileName, Error.Line, Error.LinePos, Error.Reason});
  }
  return Doc;
}

void TUVOCustomNotesFile::LoadNewNotesHeader(TStream& Stream) {
  if (FItemsOnly && LoadNewNotesHeaderInPieces(Stream)) return;
  // The document in memory is replaced only by one whose header was read.
  const xml::TXMLDocument Doc = ParseWhole(Stream);
  // With several files the last one's header counts.
  const std::vector<TXMLElement> Files = FilesOf(Doc);
  if (Files.empty()) throw Exception(sHeaderMissing, {FFileName});
  TakeHeaderOf(Doc, Files, false);
}

void TUVOCustomNotesFile::TakeHeaderOf(const xml::TXMLDocument& Doc, const std::vector<TXMLElement>& Files,
                                       bool InPieces) {
  for (const TXMLElement& File : Files) ReadFileHeader(File);
  FDoc = Doc;
  FXLIFF = Doc.DocumentElement();
  FFormatted = false;
  FUnitsRead.reset();
  FBodyNotLoaded = true;
  FInPieces = InPieces;
}

bool TUVOCustomNotesFile::LoadNewNotesHeaderInPieces(TStream& Stream) {
  const Int64 Start = Stream.Position();
  // The body is only split here, not parsed: a reader that needs the header
  // alone (an update run over forms that did not change) reads no unit. A
  // unit that is not well-formed fails when the items are read; a file this
  // way cannot split is read whole, which says what is wrong with it.
  std::string Skeleton;
  const xml::TXMLDocument Doc = CreateNewDocument();
  const bool Split = xliff::ReadInPieces(Stream, &Skeleton, {});
  std::vector<TXMLElement> Files;
  if (Split) {
    xliff::TViewStream Text(Skeleton);
    if (LoadFromStream(Doc, Text)) Files = FilesOf(Doc);
  }
  if (Files.empty()) {
    Stream.SetPosition(Start);
    return false;
  }
  TakeHeaderOf(Doc, Files, true);
  return true;
}

void TUVOCustomNotesFile::ReadFileHeader(const TXMLElement& File) {
  FStats->SetOrigFileName(GetAttribute(File, kOriginal));
  const String SourceTag = GetAttribute(File, kSourceLanguage);
  LCID SourceLCID = 0;
  if (!TryLangTagToLCID(SourceTag, SourceLCID)) throw Exception(sSourceLanguageMissing, {SourceTag});
  const String TargetTag = GetAttribute(File, kTargetLanguage);
  LCID TargetLCID = 0;
  if (!TryLangTagToLCID(TargetTag, TargetLCID)) throw Exception(sTargetLanguageMissing, {TargetTag});
  FStats->SetOrigLCID(SourceLCID);
  FStats->SetXlatLCID(TargetLCID);

  const TXMLElement Header = FindChildElement(File, kHeader);
  const TXMLElement Group = Header ? FindPropGroup(Header, kHeaderProp) : TXMLElement();
  if (!Group) throw Exception(sHeaderMissing, {FFileName});
  // The first property of each type, found in one walk over the group; an
  // absent one reads as empty.
  TXMLElement Props[std::size(kHeaderProps)];
  Group.FirstChildElements(kPropAtom, kPropTypeAtom, kHeaderProps, Props);
  const auto Prop = [&](std::size_t Index) { return Props[Index] ? GetTextFromNode(Props[Index]) : String(); };
  FStats->SetVersion(Prop(0));
  FStats->SetSelfDateTime(UVOStrToFloat(Prop(1)));
  FStats->SetOrigDateTime(UVOStrToFloat(Prop(2)));
  FStats->SetXlatDateTime(UVOStrToFloat(Prop(3)));
  FStats->SetTranslated(StrToInt(Prop(4)));
  FStats->SetUnTranslated(StrToInt(Prop(5)));
}

void TUVOCustomNotesFile::LoadNewNotes(TStream& Stream) {
  // A header read in the old form left no document to read items from.
  if (!FXLIFF) throw Exception(sHeaderMissing, {FFileName});
  FReadCodePages = ItemCodePages();
  TUnitsRead Work;
  const TUVOItemMemory ItemMemory(Work.ItemBlocks);
  try {
    const auto ReadUnits = [&](const TXMLElement& Body) {
      // The units read before take their groups first.
      ReadFieldGroups(Work);
      ReadTransUnits({Body});
    };
    const auto ReadUnit = [&](std::string_view Bytes) { return ReadScannedUnit(Bytes, Work); };
    if (FInPieces) {
      // Split as at Open. A unit that does not parse fails here, with what
      // the whole document says is wrong, as it would have failed at Open
      // had the file been read whole; a file changed since so that it no
      // longer splits but parses says nothing more.
      const Int64 Start = Stream.Position();
      const bool Read = xliff::ReadInPieces(Stream, nullptr, ReadUnits, {}, ReadUnit);
      ReadFieldGroups(Work);
      if (!Read) {
        Stream.SetPosition(Start);
        ParseWhole(Stream);
        throw Exception(sNotesXMLError, {FFileName, 0, 0, u""});
      }
    } else {
      std::vector<TXMLElement> Bodies;
      for (const TXMLElement& File : FXLIFF.ChildElements(kFile))
        if (TXMLElement Body = FindChildElement(File, kBody)) Bodies.push_back(std::move(Body));
      ReadTransUnits(Bodies);
    }
  } catch (...) {
    // The units read before the one that failed take their groups; a group
    // that fails then is the first failure.
    std::exception_ptr Failure = std::current_exception();
    try {
      ReadFieldGroups(Work);
    } catch (...) {
      Failure = std::current_exception();
    }
    FReadCodePages.reset();
    // Each unit read, the one that failed too, is an item of the list.
    FUnitsRead.emplace();
    for (Integer i = 0, Count = FItems->GetCount(); i < Count; ++i) ++(*FUnitsRead)[FItems->GetI(i)->GetID()];
    std::rethrow_exception(Failure);
  }
  FReadCodePages.reset();
}

namespace {

// A unit read into its item, with its field group and what failed reading
// it (the item then keeps what was read); no item for an element that is
// not a unit, or one after a failure.
struct TUnitItem {
  ComPtr<IUVONotesItem> Item;
  xml::TXMLElementView FieldProps;
  std::exception_ptr Failure;
};

// Child elements of a body, next to each other, and the items of the units
// among them, those before ReadUpTo read; the failure of the batch when it
// could not be read at all.
struct TUnitBatch {
  std::vector<xml::TXMLElementView> Elements;
  std::vector<TUnitItem> Read;
  std::size_t ReadUpTo = 0;
  std::exception_ptr Failure;
};

// An item the list holds, lent as a reference that is not counted.
class TLentItem {
 public:
  explicit TLentItem(IUVONotesItem* Item) : FItem(ComPtr<IUVONotesItem>::Attach(Item)) {}
  ~TLentItem() { FItem.Detach(); }
  TLentItem(const TLentItem&) = delete;
  TLentItem& operator=(const TLentItem&) = delete;
  const ComPtr<IUVONotesItem>& Get() const { return FItem; }

 private:
  ComPtr<IUVONotesItem> FItem;
};

// Elements are walked and read this many at a time: enough for a task of
// its own, few enough that the helpers start soon after the walk does and
// that the elements walked are still in the cache when read on its thread.
constexpr std::size_t kBatchElements = 1024;
// A unit's memory is asked for this many units before it is read.
constexpr std::size_t kPrefetchAhead = 2;

// Reads the units of batches into items of File, dated Created, on the
// thread that made it, keeping its lists and conversions from one unit to
// the next. Touches nothing that a reader on another thread does: views
// read the document without handles (whose count of holds is shared), and
// items are made through CreateNotesItem, which makes a new item and
// touches nothing else.
class TBatchReader {
 public:
  TBatchReader(TUVOCustomNotesFile& File, TDateTime Created)
      : FFile(File), FCreatedNow(Created), FItemMemory(FWork.ItemBlocks) {}

  // The elements of Batch from its ReadUpTo up to To read. A batch is read
  // no further than its first unit that fails.
  void Read(TUnitBatch& Batch, std::size_t To) {
    try {
      Batch.Read.resize(Batch.Elements.size());
      for (std::size_t& i = Batch.ReadUpTo; i < To; ++i) {
        // The memory of a unit read after this one is asked for meanwhile.
        if (i + kPrefetchAhead < Batch.Elements.size()) Batch.Elements[i + kPrefetchAhead].Prefetch();
        const xml::TXMLElementView& Unit = Batch.Elements[i];
        if (!Unit.NameEquals(kTransUnitAtom)) continue;
        TUnitItem& Read = Batch.Read[i];
        try {
          Read.Item = FFile.CreateNotesItem();
          FieldsOf(Unit, FWork);
          Read.FieldProps = FWork.Parts.FieldProps;
          ReadFields(*Read.Item, FWork);
        } catch (...) {
          Read.Failure = std::current_exception();
          i = Batch.Elements.size();
          return;
        }
      }
    } catch (...) {
      Batch.Failure = std::current_exception();
      Batch.ReadUpTo = Batch.Elements.size();
    }
  }

 private:
  TUVOCustomNotesFile& FFile;
  const TUVOItemCreationTime FCreatedNow;
  TUnitsRead FWork;
  const TUVOItemMemory FItemMemory;
};

// The units of Batch read into items, on a thread of their own.
void ReadBatch(TUVOCustomNotesFile& File, TUnitBatch& Batch, TDateTime Created) {
  try {
    TBatchReader(File, Created).Read(Batch, Batch.Elements.size());
  } catch (...) {
    Batch.Failure = std::current_exception();
  }
}

// The child elements of Bodies walked into Batches, and the units among them
// read into items of File; answers how many were walked. Walking a long
// list of units takes a step to a new place in memory for each; on a large
// document, helper threads read the units found meanwhile, a batch at a
// time, with a helper more for every so many units walked. While there is
// no helper, this thread reads each unit a few steps after walking to it,
// while its memory is still in the cache.
std::size_t ReadUnitsOf(TUVOCustomNotesFile& File, const std::vector<TXMLElement>& Bodies,
                        std::deque<TUnitBatch>& Batches) {
  const TDateTime Created = TUVOItemCreationTime::Now();
  const std::size_t Processors = rtl::UsableProcessors();
  // Finishes the tasks before Batches go, also when the walk fails.
  rtl::TWorkQueue Readers;
  std::optional<TBatchReader> Here;
  const auto HandOver = [&] {
    if (Batches.empty()) return;
    TUnitBatch& Batch = Batches.back();
    if (Readers.Helpers() == 0)
      Here->Read(Batch, Batch.Elements.size());
    else
      Readers.Add([&File, &Batch, Created] { ReadBatch(File, Batch, Created); });
  };
  std::size_t Walked = 0;
  for (const TXMLElement& Body : Bodies)
    for (xml::TXMLElementView Element = xml::TXMLElementView(Body).FirstChildElement(); Element;
         Element = Element.NextSiblingElement()) {
      if (Batches.empty() || Batches.back().Elements.size() == kBatchElements) {
        HandOver();
        Readers.AddHelpers(xliff::ReadingThreads(Walked, Processors) - 1);
        if (Readers.Helpers() == 0 && !Here) Here.emplace(File, Created);
        TUnitBatch& Batch = Batches.emplace_back();
        Batch.Elements.reserve(kBatchElements);
        Batch.Read.reserve(kBatchElements);
      }
      TUnitBatch& Batch = Batches.back();
      Batch.Elements.push_back(Element);
      ++Walked;
      if (Readers.Helpers() == 0 && Batch.Elements.size() > kPrefetchAhead)
        Here->Read(Batch, Batch.Elements.size() - kPrefetchAhead);
    }
  HandOver();
  Readers.Finish();
  return Walked;
}

}  // namespace

void TUVOCustomNotesFile::ReadTransUnits(const std::vector<TXMLElement>& Bodies) {
  std::deque<TUnitBatch> Batches;
  const std::size_t Walked = ReadUnitsOf(*this, Bodies, Batches);
  // In document order, on this thread, as a reader of one unit after
  // another: the list takes each item, the one whose unit failed too, then
  // the derived class reads its field group, with the item whole so that
  // what it reads or changes stays; the first failure in the document ends
  // the reading. The list is held once for all of them, and its room made
  // once: a reader elsewhere sees the units added all at once, and adding
  // one costs no lock of its own.
  FItems->Lock();
  const rtl::TScopeExit Unlock([&] { FItems->Unlock(); });
  if (const Integer Room = FItems->GetCount() + static_cast<Integer>(Walked); FItems->GetCapacity() < Room)
    FItems->SetCapacity(Room);
  for (TUnitBatch& Batch : Batches) {
    if (Batch.Failure) std::rethrow_exception(Batch.Failure);
    for (TUnitItem& Read : Batch.Read) {
      // The list takes the batch's reference over, and the derived class
      // gets the item lent: an item made on another thread is not touched
      // here just to count references.
      IUVONotesItem* const Item = Read.Item.get();
      if (Item) FItems->Add(ComPtr<IInterface>(std::move(Read.Item)));
      if (Read.Failure) std::rethrow_exception(Read.Failure);
      if (Read.FieldProps) ReadCustomProp(Read.FieldProps.Element(), TLentItem(Item).Get());
    }
  }
}

std::size_t TUVOCustomNotesFile::ReadScannedUnit(std::string_view Bytes, TUnitsRead& Work) {
  xliff::TScannedUnit& Unit = Work.Scanned;
  std::size_t Length = 0;
  if (const auto Unread = Work.Scanner.ScanForReader(Bytes, Unit, Length)) return *Unread;
  if (!Unit.IsTransUnit) return Length;
  // Without a source the unit fails, as the document read says.
  if (!Unit.Source.Present) return 0;
  const ComPtr<IUVONotesItem> Item = CreateNotesItem();
  FItems->Add(ComPtr<IInterface>(Item));
  FieldsOf(Unit, Bytes, Work);
  ReadFields(*Item, Work);
  if (Unit.HasFieldProps) {
    // The group goes to the derived class later, in a document of groups:
    // parsed a batch at a time, they cost far less than a document each.
    if (Work.Groups.empty()) Work.Groups = kGroupsOpen;
    Work.Groups += Unit.FieldPropsKeepSpace ? "<g xml:space=\"preserve\">" : "<g>";
    Work.Groups += Unit.FieldProps;
    Work.Groups += "</g>";
    Work.GroupItems.emplace_back(FItems->GetCount() - 1, Item);
    if (Work.Groups.size() >= kGroupsBatch) ReadFieldGroups(Work);
  }
  return Length;
}

void TUVOCustomNotesFile::ReadFieldGroups(TUnitsRead& Work) {
  if (Work.GroupItems.empty()) return;
  Work.Groups += kGroupsClose;
  const xml::TXMLDocument Doc = CreateNewDocument();
  const bool Parsed = [&] {
    xliff::TViewStream Input(Work.Groups);
    return LoadFromStream(Doc, Input);
  }();
  Work.Groups.clear();
  const std::vector<std::pair<Integer, ComPtr<IUVONotesItem>>> Items = std::move(Work.GroupItems);
  Work.GroupItems.clear();
  // The scanner took only groups that parse.
  if (!Parsed) throw xml::EXMLDOMError(Doc.ParseError().Reason);
  std::size_t k = 0;
  try {
    for (TXMLElement Holder = Doc.DocumentElement().FirstChildElement(kGroupAtom); Holder && k < Items.size();
         Holder = Holder.NextSiblingElement(kGroupAtom), ++k)
      ReadCustomProp(Holder.FirstChildElement(kPropGroup), Items[k].second);
  } catch (...) {
    // Reading stops at the unit whose group failed: the units after it
    // are not read.
    FItems->SetCount(Items[k].first + 1);
    throw;
  }
}

}  // namespace uvobase
