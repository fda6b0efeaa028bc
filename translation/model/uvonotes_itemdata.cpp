#include "translation/model/uvonotes_itemdata.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>

#include "platform/rtl/exceptions.h"

namespace uvobase {

void TUVOStringPair::ReadFrom(IUVONotesItem& Item, Integer Index) {
  FOrigText = Item.GetPrevOrigText(Index);
  FXlatText = Item.GetPrevXlatText(Index);
  FTagName = Item.GetPrevTagName(Index);
  FModified = Item.GetPrevModified(Index);
}

std::uint32_t TUVOItemData::EndAt(std::size_t At) {
  if (At > UINT32_MAX) throw EOutOfMemory(u"Out of memory");
  return static_cast<std::uint32_t>(At);
}

TUVOItemData::TEnds TUVOItemData::TPackedEnds::Get() const {
  TEnds Ends;
  for (std::size_t K = 0; K < Count; ++K) Ends[K] = static_cast<std::uint32_t>((*this)[K]);
  return Ends;
}

void TUVOItemData::TPackedEnds::Set(const TEnds& Ends) {
  std::uint32_t* Wide = Long();
  if (Ends[Count - 1] < kLong) {
    delete[] Wide;
    std::copy(Ends.begin(), Ends.end(), FShort.begin());
    return;
  }
  if (!Wide) {
    Wide = new std::uint32_t[Count];
    std::memcpy(FShort.data(), &Wide, sizeof Wide);
    FShort[Count - 1] = kLong;
  }
  std::copy(Ends.begin(), Ends.end(), Wide);
}

std::uint32_t* TUVOItemData::TPackedEnds::Long() const {
  if (FShort[Count - 1] != kLong) return nullptr;
  std::uint32_t* Wide = nullptr;
  std::memcpy(&Wide, FShort.data(), sizeof Wide);
  return Wide;
}

void TUVOItemData::Replace(std::size_t From, std::size_t Length, StringView S) {
  const std::size_t Size = FEnds[Count - 1];
  const std::size_t NewSize = EndAt(Size - Length + S.size());
  std::unique_ptr<Char[]> Texts = NewSize == 0 ? nullptr : std::make_unique_for_overwrite<Char[]>(NewSize);
  const Char* const Old = Block();
  std::copy_n(Old, From, Texts.get());
  std::copy_n(S.data(), S.size(), Texts.get() + From);
  std::copy(Old + From + Length, Old + Size, Texts.get() + From + S.size());
  FBlock = std::move(Texts);
}

void TUVOItemData::Store(TText Which, StringView S) {
  const std::size_t From = Begin(Which);
  const std::size_t Length = FEnds[Which] - From;
  if (Length == 0 && S.empty()) return;
  Replace(From, Length, S);
  TEnds Ends = FEnds.Get();
  for (std::size_t k = Which; k < Count; ++k) Ends[k] = static_cast<std::uint32_t>(Ends[k] - Length + S.size());
  FEnds.Set(Ends);
}

void TUVOItemData::Set(TText Which, StringView S) {
  const std::less<const Char*> Before;
  if (!Before(S.data(), Block()) && Before(S.data(), Block() + FEnds[Count - 1])) {
    Set(Which, String(S));
    return;
  }
  if (Which == XlatText) {
    // The translation set to the source text gives its copy up.
    FXlatIsOrig = !S.empty() && S == Stored(OrigText);
    Store(XlatText, FXlatIsOrig ? StringView() : S);
    return;
  }
  if (Which == OrigText && FXlatIsOrig) {
    if (S == Stored(OrigText)) return;
    // The translation keeps the source text it was.
    Store(XlatText, String(Stored(OrigText)));
    FXlatIsOrig = false;
  }
  Store(Which, S);
  // The source text set to the translation takes the translation's place.
  if (Which == OrigText && !S.empty() && S == Stored(XlatText)) {
    Store(XlatText, {});
    FXlatIsOrig = true;
  }
}

void TUVOItemData::Assign(StringView Texts, const TEnds& Ends) {
  EndAt(Texts.size());
  const std::size_t OrigFrom = Ends[OrigText - 1];
  const std::size_t XlatFrom = Ends[XlatText - 1];
  const StringView Xlat = Texts.substr(XlatFrom, Ends[XlatText] - XlatFrom);
  const bool XlatIsOrig = !Xlat.empty() && Xlat == Texts.substr(OrigFrom, Ends[OrigText] - OrigFrom);
  const std::size_t Size = XlatIsOrig ? Texts.size() - Xlat.size() : Texts.size();
  std::unique_ptr<Char[]> Block = Size == 0 ? nullptr : std::make_unique_for_overwrite<Char[]>(Size);
  TEnds Kept = Ends;
  if (!XlatIsOrig) {
    std::copy(Texts.begin(), Texts.end(), Block.get());
  } else {
    std::copy_n(Texts.data(), XlatFrom, Block.get());
    std::copy(Texts.begin() + static_cast<std::ptrdiff_t>(Ends[XlatText]), Texts.end(), Block.get() + XlatFrom);
    for (std::size_t k = XlatText; k < Count; ++k) Kept[k] = static_cast<std::uint32_t>(Kept[k] - Xlat.size());
  }
  FEnds.Set(Kept);
  FBlock = std::move(Block);
  FXlatIsOrig = XlatIsOrig;
}

TUVOPrevEntry TUVOItemData::Prev(std::size_t Index) const {
  if (Index > 0) return TUVOPrevEntry::Of((*FOlder)[Index - 1]);
  return {Get(PrevOrigText), Get(PrevXlatText), Get(PrevTagName), FLatestModified};
}

void TUVOItemData::SetPrev(std::size_t Index, TText Which, StringView S) {
  if (Index == 0) {
    Set(Which, S);
    return;
  }
  TUVOStringPair& Entry = (*FOlder)[Index - 1];
  (Which == PrevOrigText ? Entry.FOrigText : Which == PrevXlatText ? Entry.FXlatText : Entry.FTagName) = S;
}

void TUVOItemData::SetPrevModified(std::size_t Index, TDateTime Modified) {
  (Index == 0 ? FLatestModified : (*FOlder)[Index - 1].FModified) = Modified;
}

void TUVOItemData::SetLatest(StringView Orig, StringView Xlat, StringView Tag) {
  // Joined before the block changes, which the views may be of.
  String Latest;
  Latest.reserve(Orig.size() + Xlat.size() + Tag.size());
  Latest.append(Orig).append(Xlat).append(Tag);
  const std::size_t From = Begin(PrevOrigText);
  Replace(From, FEnds[Count - 1] - From, Latest);
  TEnds Ends = FEnds.Get();
  Ends[PrevOrigText] = static_cast<std::uint32_t>(From + Orig.size());
  Ends[PrevXlatText] = static_cast<std::uint32_t>(Ends[PrevOrigText] + Xlat.size());
  Ends[PrevTagName] = static_cast<std::uint32_t>(Ends[PrevXlatText] + Tag.size());
  FEnds.Set(Ends);
}

void TUVOItemData::InsertPrev(StringView Orig, StringView Xlat, StringView Tag, TDateTime Modified) {
  if (FHasLatest) {
    const TUVOPrevEntry Latest = Prev(0);
    if (!FOlder) FOlder = std::make_unique<std::vector<TUVOStringPair>>();
    FOlder->insert(FOlder->begin(), TUVOStringPair{String(Latest.OrigText), String(Latest.XlatText),
                                                   String(Latest.TagName), Latest.Modified});
  }
  SetLatest(Orig, Xlat, Tag);
  FLatestModified = Modified;
  FHasLatest = true;
}

void TUVOItemData::DeletePrev(std::size_t Index) {
  if (Index > 0) {
    FOlder->erase(FOlder->begin() + static_cast<std::ptrdiff_t>(Index - 1));
    if (FOlder->empty()) FOlder.reset();
    return;
  }
  // Entry 1, if any, becomes entry 0.
  std::vector<TUVOStringPair> Rest;
  if (FOlder) Rest = std::move(*std::exchange(FOlder, nullptr));
  AssignHistory(std::move(Rest));
}

void TUVOItemData::AssignHistory(std::vector<TUVOStringPair>&& Entries) {
  if (Entries.empty()) {
    FOlder.reset();
    SetLatest({}, {}, {});
    FLatestModified = 0;
    FHasLatest = false;
    return;
  }
  SetLatest(Entries.front().FOrigText, Entries.front().FXlatText, Entries.front().FTagName);
  FOlder.reset();
  if (Entries.size() > 1)
    FOlder = std::make_unique<std::vector<TUVOStringPair>>(std::make_move_iterator(Entries.begin() + 1),
                                                           std::make_move_iterator(Entries.end()));
  FLatestModified = Entries.front().FModified;
  FHasLatest = true;
}

void TUVOItemData::AssignHistory(TDateTime Modified, std::vector<TUVOStringPair>&& Older) {
  FOlder = Older.empty() ? nullptr : std::make_unique<std::vector<TUVOStringPair>>(std::move(Older));
  FLatestModified = Modified;
  FHasLatest = true;
}

}  // namespace uvobase
