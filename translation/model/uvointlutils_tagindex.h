// The list the language table is kept in: it finds an entry by its tag
// through an index of the tags, not by walking the list, as each notes file
// read asks for the tags of its two languages.
#pragma once

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "translation/model/uvointlutils.h"

namespace uvobase {

// An owning list of TUVOLanguage entries. Its index is made at the first
// lookup after an entry entered or left the list (its notifications say
// when) or its count changed: an entry's tag is read as it is then, and the
// list keeps the order of its identifiers, which the lookups by identifier
// rely on too.
class TLanguageList : public TObjectList {
 public:
  TLanguageList() : TObjectList(true) {}

  // The first entry whose tag is Tag, ignoring letter case; null for none.
  const TUVOLanguage* FindTag(StringView Tag) const;
  // The first entry whose tag, read without its script, is Key, ignoring
  // letter case; null for none.
  const TUVOLanguage* FindTagWithoutScript(StringView Key) const;

 protected:
  void Notify(Pointer Ptr, TListNotification Action) override;

 private:
  // A hash and the position of an entry with it, in order of hash and then
  // of position, so that the first entry of a hash comes first.
  using TPlaces = std::vector<std::pair<std::uint32_t, Integer>>;
  template <typename Matches>
  const TUVOLanguage* First(const TPlaces& Places, StringView Key, const Matches& MatchesKey) const;
  void MakeIndex() const;

  mutable std::mutex FLock;
  // The count the index was made for; -1 when it is to be made again.
  mutable Integer FIndexedCount = -1;
  // Under the hash of the whole tag, and under that of its language alone,
  // which a tag keeps when read without its script.
  mutable TPlaces FByTag;
  mutable TPlaces FByLanguage;
};

}  // namespace uvobase
