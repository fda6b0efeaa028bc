#include "translation/model/uvointlutils_tagindex.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/win/localetable.h"

namespace uvobase {

namespace {

// A hash of Text with its ASCII letters in lower case, as tags compare.
std::uint32_t FoldedHash(StringView Text) {
  std::uint32_t Hash = 2166136261u;
  for (Char C : Text) {
    if (C >= u'A' && C <= u'Z') C = static_cast<Char>(C + (u'a' - u'A'));
    Hash = (Hash ^ C) * 16777619u;
  }
  return Hash;
}

// The language subtag: what the tag holds before its first "-".
StringView Language(StringView Tag) {
  return Tag.substr(0, Tag.find(u'-'));
}

}  // namespace

const TUVOLanguage* TLanguageList::FindTag(StringView Tag) const {
  return First(FByTag, Tag,
               [&](const String& EntryTag) { return EntryTag.size() == Tag.size() && SameText(EntryTag, Tag); });
}

const TUVOLanguage* TLanguageList::FindTagWithoutScript(StringView Key) const {
  return First(FByLanguage, Language(Key),
               [&](const String& EntryTag) { return SameText(win::LangTagWithoutScript(StringView(EntryTag)), Key); });
}

// The list is changed by one thread while none reads it, as any list is:
// the lock is for lookups from several threads at once.
void TLanguageList::Notify(Pointer Ptr, TListNotification Action) {
  TObjectList::Notify(Ptr, Action);
  FIndexedCount = -1;
}

// The entries under the hash of Key, in list order, are asked whether they
// match: equal hashes are most often equal keys.
template <typename Matches>
const TUVOLanguage* TLanguageList::First(const TPlaces& Places, StringView Key, const Matches& MatchesKey) const {
  const std::lock_guard Lock(FLock);
  if (FIndexedCount != Count()) MakeIndex();
  const std::uint32_t Hash = FoldedHash(Key);
  for (auto It = std::ranges::lower_bound(Places, std::pair{Hash, Integer{0}}); It != Places.end() && It->first == Hash;
       ++It) {
    const auto& Entry = static_cast<const TUVOLanguage&>(*Items(It->second));
    if (MatchesKey(Entry.LangTag)) return &Entry;
  }
  return nullptr;
}

void TLanguageList::MakeIndex() const {
  FByTag.clear();
  FByLanguage.clear();
  for (Integer I = 0; I < Count(); ++I) {
    const String& Tag = static_cast<const TUVOLanguage&>(*Items(I)).LangTag;
    FByTag.emplace_back(FoldedHash(Tag), I);
    FByLanguage.emplace_back(FoldedHash(Language(Tag)), I);
  }
  std::ranges::sort(FByTag);
  std::ranges::sort(FByLanguage);
  FIndexedCount = Count();
}

}  // namespace uvobase
