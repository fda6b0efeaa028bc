#include "translation/model/uvonotes_itemdata.h"

#include <functional>
#include <iterator>
#include <utility>

namespace uvobase {

void TUVOStringPair::ReadFrom(IUVONotesItem& Item, Integer Index) {
  FOrigText = Item.GetPrevOrigText(Index);
  FXlatText = Item.GetPrevXlatText(Index);
  FTagName = Item.GetPrevTagName(Index);
  FModified = Item.GetPrevModified(Index);
}

void TUVOHistory::Insert(TUVOStringPair&& Entry) {
  if (FHasLatest) FOlder.insert(FOlder.begin(), std::move(FLatest));
  FLatest = std::move(Entry);
  FHasLatest = true;
}

void TUVOHistory::Delete(std::size_t Index) {
  if (Index > 0) {
    FOlder.erase(FOlder.begin() + static_cast<std::ptrdiff_t>(Index - 1));
  } else if (FOlder.empty()) {
    FLatest = {};
    FHasLatest = false;
  } else {
    FLatest = std::move(FOlder.front());
    FOlder.erase(FOlder.begin());
  }
}

void TUVOHistory::Assign(std::vector<TUVOStringPair>&& Entries) {
  FOlder.clear();
  FHasLatest = !Entries.empty();
  FLatest = FHasLatest ? std::move(Entries.front()) : TUVOStringPair();
  if (FHasLatest) FOlder.assign(std::make_move_iterator(Entries.begin() + 1), std::make_move_iterator(Entries.end()));
}

void TUVOItemTexts::Set(TText Which, StringView S) {
  const std::less<const Char*> Before;
  if (!Before(S.data(), FBlock.data()) && Before(S.data(), FBlock.data() + FBlock.size())) {
    Set(Which, String(S));
    return;
  }
  const std::size_t From = Begin(Which);
  const std::size_t Length = FEnds[Which] - From;
  FBlock.replace(From, Length, S);
  for (std::size_t k = Which; k < Count; ++k) FEnds[k] = FEnds[k] - Length + S.size();
}

void TUVOItemTexts::Assign(String&& Block, const TEnds& Ends) {
  FBlock = std::move(Block);
  FEnds = Ends;
}

}  // namespace uvobase
