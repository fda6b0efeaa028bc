// The merge of a form's values into its notes: each value finds the item of
// the previous notes with its path within the group of its object, decides
// whether it is new, changed or unchanged, and what is left of the previous
// items becomes unused (or, when a merge back made it, stays).
#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "translation/forms/uvoformmarks.h"
#include "translation/forms/uvoformnotes.h"
#include "translation/forms/uvoformutils.h"
#include "translation/forms/uvomfmmgr.h"
#include "translation/forms/uvomfmupdater.h"
#include "translation/forms/uvomfmupdater_output.h"
#include "translation/model/uvocommon_env.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils_files.h"

namespace mfm160 {

using namespace uvobase;

namespace {

using TBody = std::list<ComPtr<IUVONotesItem>>;

ComPtr<IUVOFormNotesItem> FormItem(const ComPtr<IUVONotesItem>& Item) {
  return Item.As<IUVOFormNotesItem>();
}

// The class of Item, shared with Item where it is a form item.
TUVOClassName ClassOf(const ComPtr<IUVONotesItem>& Item) {
  if (const auto* own = TUVOFormNotesItem::Of(*Item)) return own->SharedClassType();
  const String name = FormItem(Item)->GetClassType();
  return name.empty() ? nullptr : std::make_shared<const String>(name);
}

bool IsLocalizableItem(const ComPtr<IUVONotesItem>& Item) {
  ComPtr<IUVONotesItemWithLocalize> item;
  return Supports(Item, &item) && item->GetLocalize();
}

// The kind letter of the last segment of an object path ("I" for an object
// of an inherited form part).
bool IsInheritedObject(const String& ObjPath) {
  const auto colon = ObjPath.rfind(u':');
  return colon != String::npos && colon > 0 && ObjPath[colon - 1] == u'I';
}

// The first item of the entries [Begin, End) from From to To; -1 when there
// is none.
template <class TEntry>
Integer FirstIn(const TEntry* Begin, const TEntry* End, Integer From, Integer To) {
  const auto at = std::lower_bound(Begin, End, From, [](const TEntry& E, Integer I) { return E.Item < I; });
  return at != End && at->Item <= To ? at->Item : -1;
}

// The last item of the entries [Begin, End) from From to To; -1 when there
// is none.
template <class TEntry>
Integer LastIn(const TEntry* Begin, const TEntry* End, Integer From, Integer To) {
  auto at = std::upper_bound(Begin, End, To, [](Integer I, const TEntry& E) { return I < E.Item; });
  if (at == Begin) return -1;
  --at;
  return at->Item >= From ? at->Item : -1;
}

bool StartsWithText(StringView S, const String& Prefix) {
  return S.size() >= Prefix.size() && SameText(S.substr(0, Prefix.size()), Prefix);
}

// The place of one item of a run among the lists and collections of one
// property: its levels, upper case, and whether it stands at its last level
// itself (an element, or an item's index value or empty entry) rather than
// as a property of a collection item.
struct TRunPlace {
  std::vector<TPathLevel> Levels;
  bool Element = false;
};

// One level open behind an item: an element of a list or an item of a
// collection. An item begun by its index value goes on at the next index,
// where its properties are.
struct TOpenLevel {
  String Key;
  Integer Index;
  bool Collection;
};

// Where each item of a run stands, and which levels are collections. Which
// level is a list and which a collection the items' own marks tell: the
// item that opened a level carries its "(" or "item".
struct TRunShape {
  std::vector<TRunPlace> Places;
  std::unordered_map<String, bool> Collection;

  bool IsCollection(const TPathLevel& Level) const {
    const auto at = Collection.find(Level.Key);
    return at != Collection.end() && at->second;
  }
};

TRunShape ShapeOfRun(const std::vector<ComPtr<IUVOFormNotesItem>>& Run, std::size_t ObjPathLength) {
  TRunShape shape;
  for (const auto& item : Run) {
    const String id = UpperCase(item->GetID());
    TPathLevels path = PathLevels(StringView(id).substr(std::min(ObjPathLength, id.size())));
    const std::vector<String> tokens = MarkTokens(item->GetOpen());
    auto level = static_cast<Integer>(path.Levels.size()) - LevelsOpened(tokens);
    for (const String& token : tokens)
      if ((token == u"(" || token == u"item") && level++ >= 0)
        shape.Collection.try_emplace(path.Levels[static_cast<std::size_t>(level - 1)].Key, token == u"item");
    shape.Places.push_back({std::move(path.Levels), path.Tail.empty()});
  }
  return shape;
}

// How many of the open levels an item stays in. An item's own entry (its
// index value, or the empty value of an item without one) always begins
// the item.
std::size_t LevelsKept(const std::vector<TOpenLevel>& Open, const std::vector<TPathLevel>& Levels, bool ItemEntry) {
  const std::size_t shared = ItemEntry ? Levels.size() - 1 : Levels.size();
  std::size_t same = 0;
  while (same < Open.size() && same < shared && Open[same].Key == Levels[same].Key &&
         Open[same].Index == Levels[same].Index)
    ++same;
  return same;
}

// Closes the open levels from Kept on. When the same list or collection goes
// on at level Kept, its bracket stays open.
void CloseLevels(std::vector<TOpenLevel>& Open, std::size_t Kept, bool GoesOn, String& Close) {
  for (std::size_t l = Open.size(); l-- > Kept;) {
    if (Open[l].Collection) Close += u"end";
    if (l > Kept || !GoesOn) Close += Open[l].Collection ? u">" : u")";
  }
  Open.resize(Kept);
}

// Opens Levels from Kept on; a list or collection that goes on at level
// Kept has its bracket open already.
void OpenLevels(std::vector<TOpenLevel>& Open, const std::vector<TPathLevel>& Levels, std::size_t Kept, bool GoesOn,
                const TRunShape& Shape, String& Opens) {
  for (std::size_t l = Kept; l < Levels.size(); ++l) {
    const bool isColl = Shape.IsCollection(Levels[l]);
    if (l > Kept || !GoesOn) Opens += isColl ? u"<" : u"(";
    if (isColl) Opens += u"item";
    Open.push_back({Levels[l].Key, Levels[l].Index, isColl});
  }
}

// What each item of a run opens, and what closes before it (the last entry
// of Closes closes behind the run): each follows from where the item's path
// leaves the path before it.
struct TRunMarks {
  std::vector<String> Opens, Closes;
};

TRunMarks MarksOfRun(const std::vector<ComPtr<IUVOFormNotesItem>>& Run, const TRunShape& Shape) {
  TRunMarks marks{std::vector<String>(Run.size()), std::vector<String>(Run.size() + 1)};
  std::vector<TOpenLevel> open;
  const std::vector<TPathLevel> none;
  for (std::size_t i = 0; i <= Run.size(); ++i) {
    const std::vector<TPathLevel>& levels = i < Run.size() ? Shape.Places[i].Levels : none;
    const bool itemEntry =
        i < Run.size() && Shape.Places[i].Element && !levels.empty() && Shape.IsCollection(levels.back());
    const std::size_t same = LevelsKept(open, levels, itemEntry);
    // The same list or collection goes on at the first level left.
    const bool goesOn = same < open.size() && same < levels.size() && open[same].Key == levels[same].Key;
    CloseLevels(open, same, goesOn, marks.Closes[i]);
    if (i == Run.size()) break;
    OpenLevels(open, levels, same, goesOn, Shape, marks.Opens[i]);
    // An index value stands at its item's index, the item's properties at
    // the next.
    if (itemEntry && !(Run[i]->GetOrigText().empty() && Run[i]->GetXlatText().empty())) ++open.back().Index;
  }
  return marks;
}

// Sets the marks of a run of items, one property's lists and collections in
// the order of the form, as the extraction sets them. Binary data keeps its
// braces.
void SetMarksOfRun(const std::vector<ComPtr<IUVOFormNotesItem>>& Run, std::size_t ObjPathLength) {
  const TRunMarks marks = MarksOfRun(Run, ShapeOfRun(Run, ObjPathLength));
  for (std::size_t i = 0; i < Run.size(); ++i) {
    const bool binary = Run[i]->GetOpen().ends_with(u'{');
    Run[i]->SetOpen(binary ? marks.Opens[i] + u"{" : marks.Opens[i]);
    Run[i]->SetClose(binary ? u"}" + marks.Closes[i + 1] : marks.Closes[i + 1]);
  }
}

}  // namespace

void TMFMUpdater::AddString(const ComPtr<IUVONotesItem>& Item) {
  if (!FMergingItems) {
    TUVOTranslatorUpdater::AddString(Item);
    return;
  }
  const auto at = FBody.insert(FBody.end(), Item);
  FAddedForObject.try_emplace(UpperCase(Item->GetID()), at);
}

void TMFMUpdater::AddUnusedString(const ComPtr<IUVONotesItem>& Item) {
  FormItem(Item)->SetOrder(-1);
  if (FMergingItems && FStreamed)
    StreamItem(Item, true);
  else if (FMergingItems)
    FFront.push_back(Item);
  else
    FNewNotesFile->GetItems()->Insert(0, Item);
}

bool TMFMUpdater::UpdateFile(TStats& AStats) {
  const ComPtr<IUVONotesFile> previous = FNewNotesFile;
  const rtl::TScopeExit release([this] { ReleaseMergeState(); });
  try {
    const ComPtr<IUVONotesFile> source = previous ? previous : MakeInterfaced<TUVOFormNotesFile>();
    const auto made = MakeInterfaced<TUVOFormNotesFile>();
    FNewNotesFile = made;
    if (FStreamNext) BeginStreamedOutput(made);
    // A merge back within a run goes on to the project's merge from the
    // previous notes when it fails, so it copies; the project's merge of
    // notes no one else holds may take their items, since the notes are
    // dropped whole when it fails.
    FTakeItems = FPreviousOwned && !FInExecute && FUpdateFromOrig;
    BeginMerge(source);
    // A merge that writes as it goes may also fail at its end (a spool that
    // cannot be written): told as any merge that failed.
    try {
      MergeValues(AStats);
      EndMerge();
    } catch (const Exception&) {
      if (!FInExecute && !FPreviousFailure) ShowError(Format(SNotesFileProblem, {FCurrNotesName}));
      throw;
    }
    NewStats(previous);
  } catch (...) {
    FMergingItems = false;
    FFront.clear();
    FBodyMerged.clear();
    FBody.clear();
    FAddedForObject.clear();
    FCurrValues.Clear();
    FStreamed.reset();
    // Nothing half merged is kept: the previous notes stay the notes.
    FNewNotesFile = previous;
    if (FPreviousFailure) std::rethrow_exception(std::exchange(FPreviousFailure, nullptr));
    return false;
  }
  FNotesChanged = true;
  return true;
}

void TMFMUpdater::BeginMerge(const ComPtr<IUVONotesFile>& Previous) {
  ResetMerge(Previous);
  KeepFrontItems();
  IndexGroups();
  FFormType = UVOFormTypes->IndexOfExt(ExtractFileExt(FCurrName));
}

void TMFMUpdater::ResetMerge(const ComPtr<IUVONotesFile>& Previous) {
  // Notes indexed from disk are read a run of groups at a time; any others
  // are in memory.
  const bool indexed = FTakeItems && FIndexedNotes && FIndexedNotes.get() == Previous.get();
  FXlatStrings = nullptr;
  if (!indexed) {
    FIndexedNotes = nullptr;
    FTagList.clear();
    FXlatStrings = Previous->GetItems();
    for (Integer i = 0, count = FXlatStrings->GetCount(); i < count; ++i)
      AddPrevious(i, FXlatStrings->GetI(i)->GetID(), 0, 0);
  }
  FTagIndex.clear();
  FOutOfOrder.clear();
  FFront.clear();
  FBodyMerged.clear();
  FBody.clear();
  FAddedForObject.clear();
  FRunItems = nullptr;
  FRunFirst = 0;
  FRunTagBegin = 0;
  FRunTagEnd = 0;
  CloseGroup();
  FCurrIndex = 0;
  FMergingItems = true;
}

void TMFMUpdater::KeepFrontItems() {
  // Unused items kept from earlier runs stay in front; the groups start
  // behind them.
  FFrontCount = 0;
  FLastFrontID.clear();
  FComingBack.clear();
  FComingBackIndex.clear();
  // The hashes of the values' upper-case paths, sorted: made from a walk
  // over the form at the first item kept in front whose object the form
  // still has, which most notes have none of.
  std::vector<std::size_t> valueHashes;
  const auto amongValues = [&](const String& UpperID) {
    if (!FValuesLeft.contains(GetFullObjectName(UpperID))) return false;
    if (valueHashes.empty()) {
      valueHashes.reserve(static_cast<std::size_t>(FCurrValues.Count()));
      FCurrValues.EachPath([&](StringView Path) { valueHashes.push_back(std::hash<String>{}(UpperCase(Path))); });
      std::sort(valueHashes.begin(), valueHashes.end());
    }
    return std::binary_search(valueHashes.begin(), valueHashes.end(), std::hash<String>{}(UpperID));
  };
  for (std::size_t t = 0; t < FTagList.size() && FTagList[t].First == FFrontCount; ++t) {
    ReadGroupItems(t);
    for (; FFrontCount <= FTagList[t].Last; ++FFrontCount) {
      const ComPtr<IUVONotesItem> item = PreviousItem(FFrontCount);
      if (FormItem(item)->GetOrder() != -1) break;
      FLastFrontID = item->GetID();
      String upperID = UpperCase(FLastFrontID);
      if (FCurrValues.Count() > 0 && amongValues(upperID) &&
          FComingBackIndex.try_emplace(std::move(upperID), FComingBack.size()).second)
        FComingBack.push_back(CopyOf(item));
      else
        AddString(CopyOf(item));
    }
  }
}

void TMFMUpdater::IndexGroups() {
  const auto kept =
      std::find_if(FTagList.begin(), FTagList.end(), [this](const TTag& T) { return T.Last >= FFrontCount; });
  const auto dropped = static_cast<std::size_t>(kept - FTagList.begin());
  FTagList.erase(FTagList.begin(), kept);
  FRunTagBegin = FRunTagBegin > dropped ? FRunTagBegin - dropped : 0;
  FRunTagEnd = FRunTagEnd > dropped ? FRunTagEnd - dropped : 0;
  if (!FTagList.empty() && FTagList.front().First < FFrontCount) {
    FTagList.front().First = FFrontCount;
    FTagList.front().Inherited = IsInheritedObject(GetFullObjectName(PreviousItem(FFrontCount)->GetID()));
  }
  FTagIndex.resize(FTagList.size());
  for (std::size_t t = 0; t < FTagIndex.size(); ++t) FTagIndex[t] = static_cast<Integer>(t);
  std::sort(FTagIndex.begin(), FTagIndex.end(), [this](Integer A, Integer B) {
    const String& keyA = FTagList[static_cast<std::size_t>(A)].Key;
    const String& keyB = FTagList[static_cast<std::size_t>(B)].Key;
    return keyA != keyB ? keyA < keyB : A < B;
  });
  FAddedForObject.clear();
  FAddedForObject.reserve(64);
}

void TMFMUpdater::AddPrevious(Integer I, const String& ID, Int64 Start, Int64 End) {
  const String path = GetFullObjectName(ID);
  String key = UpperCase(path);
  if (FTagList.empty() || FTagList.back().Key != key || FTagList.back().Last != I - 1) {
    FTagList.push_back(TTag{std::move(key), I, I, IsInheritedObject(path), false, I, Start, End});
  } else {
    FTagList.back().Last = I;
    FTagList.back().End = End;
  }
}

void TMFMUpdater::IndexPrevious() {
  FIndexedNotes = nullptr;
  FTagList = decltype(FTagList)();
  if (!FPreviousOwned) return;
  rtl::TScopeFail forget([this] { FTagList = decltype(FTagList)(); });
  auto* notes = dynamic_cast<TUVOCustomNotesFile*>(FNewNotesFile.get());
  Integer count = 0;
  const auto add = [&](const String& ID, Int64 Start, Int64 End) { AddPrevious(count++, ID, Start, End); };
  if (notes && notes->IndexUnits(add)) {
    FIndexedNotes = FNewNotesFile;
    return;
  }
  FTagList = decltype(FTagList)();
  FNewNotesFile->GetItems();
}

void TMFMUpdater::MergeValues(TStats& AStats) {
  const Integer values = FCurrValues.Count();
  // Groups before G that are not removed belong to objects met further on.
  Integer G = 0;
  while (FCurrIndex < values) {
    const String& key = ValueKey(FCurrIndex)->first;
    Integer I = -1;
    if (const auto [begin, end] = TagsOf(key); begin != end) {
      const Integer from = FOutOfOrder.contains(key) ? 0 : G;
      for (auto at = std::lower_bound(begin, end, from); at != end && I < 0; ++at)
        if (!FTagList[static_cast<std::size_t>(*at)].Removed) I = *at;
    }
    if (I > G) {
      for (Integer J = G; J < I; ++J) {
        TTag& tag = FTagList[static_cast<std::size_t>(J)];
        if (tag.Removed) continue;
        FAddedForObject.clear();
        const auto left = FValuesLeft.find(tag.Key);
        if (left == FValuesLeft.end() || left->second == 0) {
          OpenGroup(J);
          HandleLeftovers(tag.First, tag.Last + 1, true, tag.Inherited, AStats);
          CloseGroup();
          tag.Removed = true;
        } else {
          FOutOfOrder.insert(tag.Key);
        }
      }
      G = I;
    }
    MergeObject(I, AStats);
  }
  for (std::size_t t = 0; t < FTagList.size(); ++t) {
    TTag& tag = FTagList[t];
    if (tag.Removed) continue;
    FAddedForObject.clear();
    OpenGroup(static_cast<Integer>(t));
    HandleLeftovers(tag.First, tag.Last + 1, true, tag.Inherited, AStats);
    CloseGroup();
    tag.Removed = true;
  }
  // Kept items no value took up stay unused, in front, in their order (the
  // front is written the last one first).
  for (auto it = FComingBack.rbegin(); it != FComingBack.rend(); ++it)
    if (*it) AddUnusedString(*it);
  FComingBack = decltype(FComingBack)();
  FComingBackIndex = decltype(FComingBackIndex)();
}

ComPtr<IUVONotesItem> TMFMUpdater::TakeComingBack(const String& Path) {
  if (FComingBackIndex.empty()) return nullptr;
  const auto at = FComingBackIndex.find(UpperCase(Path));
  if (at == FComingBackIndex.end()) return nullptr;
  ComPtr<IUVONotesItem> item = std::move(FComingBack[at->second]);
  FComingBackIndex.erase(at);
  return item;
}

void TMFMUpdater::MergeObject(Integer TagIndex, TStats& AStats) {
  const auto* const object = ValueKey(FCurrIndex);
  const String& key = object->first;
  const String objPath = GetFullObjectName(String(FCurrValues.Path(FCurrIndex)));
  const bool asNew = TagIndex < 0;
  const Integer S = asNew ? 0 : FTagList[static_cast<std::size_t>(TagIndex)].First;
  const Integer E = asNew ? -1 : FTagList[static_cast<std::size_t>(TagIndex)].Last;
  FAddedForObject.clear();
  FlushBody();
  if (!asNew) OpenGroup(TagIndex);
  bool hadElements = false;
  const Integer values = FCurrValues.Count();
  while (FCurrIndex < values && ValueKey(FCurrIndex) == object) {
    const String path(FCurrValues.Path(FCurrIndex));
    hadElements = hadElements || path.find(u'[', objPath.size()) != String::npos;
    if (!asNew && path.size() > objPath.size() && path.back() == u']') {
      MergeElement(path, S, E, AStats);
    } else {
      MergeValue(S, E, asNew, AStats);
    }
  }
  FOutOfOrder.erase(key);
  if (asNew) return;
  HandleLeftovers(S, E + 1, false, false, AStats);
  CloseGroup();
  FTagList[static_cast<std::size_t>(TagIndex)].Removed = true;
  if (hadElements) RepairMarks(objPath.size());
}

void TMFMUpdater::MergeElement(const String& Path, Integer S, Integer E, TStats& AStats) {
  const auto open = Path.rfind(u'[');
  const Integer number = open == String::npos ? 0 : StrToIntDef(Path.substr(open + 1, Path.size() - open - 2), 0);
  const auto [begin, end] = KeyRange(FElementIndex, Path);
  const Integer first = FirstIn(begin, end, S, E);
  if (first >= 0 || number == 0) HandleLeftovers(S, first >= 0 ? first : E + 1, false, false, AStats);
  const Integer last = first >= 0 ? LastIn(begin, end, first, E) : -1;
  const Integer values = FCurrValues.Count();
  do {
    MergeValue(first, last, false, AStats);
  } while (FCurrIndex < values && ValueKey(FCurrIndex) == ValueKey(FCurrIndex - 1) &&
           StartsWithText(FCurrValues.Path(FCurrIndex), Path));
  if (first >= 0) HandleLeftovers(first, last + 1, false, false, AStats);
}

void TMFMUpdater::MergeValue(Integer S, Integer E, bool AsNew, TStats& AStats) {
  const String path(FCurrValues.Path(FCurrIndex));
  FNewText = FCurrValues.Text(FCurrIndex);
  FCurrOrder = -2;
  FCurrClassType = FCurrValues.ObjClass(FCurrIndex);
  FCurrOpen = FCurrValues.Open(FCurrIndex);
  FCurrClose = FCurrValues.Close(FCurrIndex);
  const Integer previous = AsNew || S < 0 ? -1 : FindNotTaken(path, S, E);
  if (previous >= 0) {
    const ComPtr<IUVONotesItem> item = CopyOfPrevious(previous);
    Take(previous);
    const String old = FUpdateFromOrig ? item->GetOrigText() : item->GetXlatText();
    if (old == FNewText) {
      Count(item, AStats.UnchangedCount);
      AddString(item);
    } else {
      Count(item, AStats.ChangedCount);
      UpdateString(item);
    }
    Adjust(item);
  } else if (const ComPtr<IUVONotesItem> back = TakeComingBack(path)) {
    // An unused item is brought up to date whatever its text.
    Count(back, AStats.ChangedCount);
    UpdateString(back);
    Adjust(back);
  } else {
    const ComPtr<IUVONotesItem> item = FNewNotesFile->CreateNotesItem();
    item->SetID(path);
    item->SetXlatText(FNewText);
    if (FUpdateFromOrig) {
      item->SetOrigText(FNewText);
      item->SetStatus(rsUnTranslated);
      QueryRepository(item);
    } else {
      item->SetOrigText(String());
      item->SetStatus(rsTranslated);
    }
    Adjust(item);
    FormItem(item)->SetLocalize(IsLocalizable(item));
    NewString(item);
    Count(item, AStats.NewCount);
  }
  --ValueKey(FCurrIndex)->second;
  ++FCurrIndex;
  // The values merged go block by block, not with the rest of the form's
  // values at the end: the new items take their place.
  FCurrValues.ReleaseBefore(FCurrIndex);
}

void TMFMUpdater::HandleLeftovers(Integer From, Integer To, bool ObjectRemoved, bool InheritedObject, TStats& AStats) {
  for (Integer i = NextNotTaken(From); i < To; i = NextNotTaken(i + 1))
    HandleLeftover(i, ObjectRemoved, InheritedObject, AStats);
}

void TMFMUpdater::HandleLeftover(Integer Index, bool ObjectRemoved, bool InheritedObject, TStats& AStats) {
  const ComPtr<IUVONotesItem> item = CopyOfPrevious(Index);
  Take(Index);
  const auto formItem = FormItem(item);
  FNewText = item->GetXlatText();
  FCurrOrder = -2;
  FCurrClassType = ClassOf(item);
  FCurrOpen = formItem->GetOpen();
  FCurrClose = formItem->GetClose();
  // An item that a merge back made has no original text: a project run keeps
  // it where it stood.
  const bool keep = FUpdateFromOrig && item->GetOrigText().empty();
  if ((ObjectRemoved && !InheritedObject) || !keep) {
    Count(item, AStats.UnusedCount);
    UnusedString(item);
    return;
  }
  TBody::iterator behind = FBody.end();
  // Before a group's first item stands the last item kept in front, or an
  // item of another object, which none added for this object can be.
  const std::optional<StringView> before = Index > FWinFirst                   ? std::optional(PrevID(Index - 1))
                                           : Index == FFrontCount && Index > 0 ? std::optional(StringView(FLastFrontID))
                                                                               : std::nullopt;
  if (before) {
    const auto neighbour = FAddedForObject.find(UpperCase(*before));
    if (neighbour != FAddedForObject.end()) behind = std::next(neighbour->second);
  }
  const auto at = FBody.insert(behind, item);
  FAddedForObject.try_emplace(UpperCase(PrevID(Index)), at);
  Count(item, AStats.UnchangedCount);
  Adjust(item);
}

void TMFMUpdater::RepairMarks(std::size_t ObjPathLength) {
  // The first level of an item's path behind its object: the property whose
  // lists or collections hold it, empty for none.
  const auto property = [ObjPathLength](const ComPtr<IUVONotesItem>& Item) {
    const String id = UpperCase(Item->GetID());
    const auto bracket = id.find(u'[', std::min(ObjPathLength, id.size()));
    return bracket == String::npos ? String() : id.substr(0, bracket + 1);
  };
  // The items of one property are brought together where its first one
  // stands: an item a merge back made, kept where its neighbour went, may
  // have gone behind other properties when its neighbour did not stay.
  struct TGroup {
    TBody::iterator First, Last;
  };
  std::unordered_map<String, TGroup> groups;
  std::vector<TBody::iterator> firsts;
  for (auto it = FBody.begin(); it != FBody.end();) {
    const auto next = std::next(it);
    if (const String key = property(*it); !key.empty()) {
      const auto [at, isNew] = groups.try_emplace(key, TGroup{it, it});
      if (isNew) {
        firsts.push_back(it);
      } else {
        if (std::next(at->second.Last) != it) FBody.splice(std::next(at->second.Last), FBody, it);
        at->second.Last = it;
      }
    }
    it = next;
  }
  for (const auto& first : firsts) {
    const auto end = std::next(groups.at(property(*first)).Last);
    std::vector<ComPtr<IUVOFormNotesItem>> run;
    for (auto it = first; it != end; ++it) run.push_back(FormItem(*it));
    SetMarksOfRun(run, ObjPathLength);
  }
}

void TMFMUpdater::EndMerge() {
  FMergingItems = false;
  // The values and the maps over the previous items are done with: they go
  // before the new notes' list is made, not beside it. The form read for
  // its values goes with them, which for a large form is megabytes that
  // the translated form's build can use.
  FCurrValues.Clear();
  ReleaseMergeState();
  FlushBody();
  if (FStreamed) {
    FStreamed->Text->Finish();
    FFront = decltype(FFront)();
    FBodyMerged = decltype(FBodyMerged)();
    FAddedForObject = decltype(FAddedForObject)();
    return;
  }
  const auto items = FNewNotesFile->GetItems();
  items->SetCapacity(static_cast<Integer>(FFront.size() + FBodyMerged.size()));
  for (auto it = FFront.rbegin(); it != FFront.rend(); ++it) items->Add(*it);
  Integer order = 0;
  for (const auto& item : FBodyMerged) {
    const auto formItem = FormItem(item);
    if (formItem->GetOrder() != -1) formItem->SetOrder(order++);
    items->Add(item);
  }
  FFront = decltype(FFront)();
  FBodyMerged = decltype(FBodyMerged)();
  FAddedForObject = decltype(FAddedForObject)();
}

void TMFMUpdater::FlushBody() {
  if (FStreamed) {
    for (const auto& item : FBody) StreamItem(item, false);
    FBody.clear();
    return;
  }
  for (auto& item : FBody) FBodyMerged.push_back(std::move(item));
  FBody.clear();
}

void TMFMUpdater::ReleaseMergeState() {
  FTakeItems = false;
  FComingBack = decltype(FComingBack)();
  FComingBackIndex = decltype(FComingBackIndex)();
  FXlatStrings = nullptr;
  FIndexedNotes = nullptr;
  FRunItems = nullptr;
  FRunFirst = 0;
  FRunTagBegin = 0;
  FRunTagEnd = 0;
  FWinTag = -1;
  FWinItems = decltype(FWinItems)();
  FLastFrontID = String();
  // Each goes with its room: "= {}" would empty them and keep it.
  FTagList = decltype(FTagList)();
  FKeyRuns = decltype(FKeyRuns)();
  FKeyRun = 0;
  FKeyRunFirst = 0;
  FValuesLeft = decltype(FValuesLeft)();
  FOutOfOrder = decltype(FOutOfOrder)();
  FTagIndex = decltype(FTagIndex)();
  FIdIndex = decltype(FIdIndex)();
  FElementIndex = decltype(FElementIndex)();
  FPrevFields = decltype(FPrevFields)();
  FPrevIdCopies = decltype(FPrevIdCopies)();
  FNextFree = decltype(FNextFree)();
}

void TMFMUpdater::NewStats(const ComPtr<IUVONotesFile>& Previous) {
  const auto stats = FNewNotesFile->GetStats();
  const auto old = Previous ? Previous->GetStats() : nullptr;
  const String version = old ? old->GetVersion() : String();
  stats->SetVersion(version.empty() ? UVODefaultNotesVersion : version);
  stats->SetOrigDateTime(!FUpdateFromOrig ? (old ? old->GetOrigDateTime() : 0) : UVOGetFileDate(FCurrName));
  if (FileExists(FCurrXlatName))
    stats->SetXlatDateTime(UVOGetFileDate(FCurrXlatName));
  else
    stats->SetXlatDateTime(FUpdateFromOrig ? UVOGetFileDate(FCurrName) : 0);
  stats->SetOrigLCID(FOrigLCID);
  stats->SetXlatLCID(FXlatLCID);
  // A merge back started on its own knows no original: the one recorded
  // stays.
  stats->SetOrigFileName(FUpdateFromOrig || FInExecute || !old ? FCurrName : old->GetOrigFileName());
}

ComPtr<IUVONotesItem> TMFMUpdater::CopyOf(const ComPtr<IUVONotesItem>& Item) {
  if (FTakeItems) return Item;
  const ComPtr<IUVONotesItem> copy = FNewNotesFile->CreateNotesItem();
  copy->Assign(Item);
  return copy;
}

void TMFMUpdater::Adjust(const ComPtr<IUVONotesItem>& Item) {
  const auto item = FormItem(Item);
  item->SetOrder(FCurrOrder);
  // A form item shares the class name of the value or item it stands for.
  if (auto* own = TUVOFormNotesItem::Of(*Item)) {
    if (ClassNameView(own->SharedClassType()) != ClassNameView(FCurrClassType)) own->ShareClassType(FCurrClassType);
  } else if (item->GetClassType() != ClassNameView(FCurrClassType)) {
    item->SetClassType(ClassNameText(FCurrClassType));
  }
  if (item->GetOpen() != FCurrOpen) item->SetOpen(FCurrOpen);
  if (item->GetClose() != FCurrClose) item->SetClose(FCurrClose);
}

bool TMFMUpdater::IsLocalizable(const ComPtr<IUVONotesItem>& Item) {
  const String id = Item->GetID();
  if (id.ends_with(u".")) return false;
  const auto item = FormItem(Item);
  String className = GetClassName(item->GetClassType(), true, FCurrFormInfo);
  const String propName = GetPropName(id);
  if (SameText(className, u"TFrame")) className = u"TForm";
  bool localizable = true;
  if (SameText(className, u"TForm") && (SameText(propName, u"TabStop") || SameText(propName, u"TabOrder"))) {
    localizable = false;
  } else if (FFormType) {
    try {
      localizable = FFormType->IsLocalizable(className, propName, id);
    } catch (const Exception&) {
      localizable = true;
    }
  }
  if (Item->GetOrigText().size() >= 20001 || (id.ends_with(u"]") && item->GetClassType().starts_with(u"C:")))
    localizable = false;
  return localizable;
}

void TMFMUpdater::Count(const ComPtr<IUVONotesItem>& Item, Integer& Counter) {
  if (IsLocalizableItem(Item)) ++Counter;
}

}  // namespace mfm160
