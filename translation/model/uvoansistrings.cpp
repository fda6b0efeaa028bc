/*
 * The 8-bit lists take their shared behaviour from the core templates, which are instantiated
 * here; the rest adds locale comparison, conversion to and from UTF-16 lists, the adapter link and
 * the growth of capacity.
 */
#include "translation/model/uvoansistrings.h"

#include "platform/rtl/stringlist_core_impl.h"
#include "platform/win/codepages.h"
#include "platform/win/collation.h"
#include "platform/win/nls.h"

// These match the extern template declarations in the header, so code including it relies on the
// instantiations made here.
template class rtl::TStringsCore<uvobase::TAnsiStringTraits, uvobase::TAnsiStrings>;
template class rtl::TStringListCore<uvobase::TAnsiStringList, uvobase::TAnsiStrings>;

namespace uvobase {

Integer TAnsiStringTraits::Compare(const AnsiString& s1, const AnsiString& s2, bool caseSensitive) {
  // CompareStringA answers 1, 2 or 3; subtracting CSTR_EQUAL, which is 2, gives -1, 0 or 1.
  return win::CompareStringA(win::LOCALE_USER_DEFAULT, caseSensitive ? 0 : win::NORM_IGNORECASE, s1.data(),
                             static_cast<int>(s1.size()), s2.data(), static_cast<int>(s2.size())) -
         win::CSTR_EQUAL;
}

// --- TAnsiStrings: adapter and enumerator ---

TAnsiStrings::~TAnsiStrings() {
  SetStringsAdapter(nullptr);
}

void TAnsiStrings::SetStringsAdapter(const ComPtr<IAnsiStringsAdapter>& Value) {
  // The old adapter is released before the new one is told, so setting the same adapter again
  // detaches and reattaches it.
  if (FAdapter) FAdapter->ReleaseStrings();
  FAdapter = Value;
  if (FAdapter) FAdapter->ReferenceStrings(this);
}

bool TAnsiStringsEnumerator::MoveNext() {
  // FIndex starts at -1, so an empty list stops at once (-1 >= -1). At the end it stays on the
  // last string.
  if (FIndex >= FStrings->Count() - 1) return false;
  ++FIndex;
  return true;
}

AnsiString TAnsiStringsEnumerator::Current() const {
  return FStrings->Strings(FIndex);
}

// --- TAnsiStrings: conversions to and from UTF-16 lists, capacity ---

void TAnsiStrings::DoSetCapacity(Integer) {}

Integer TAnsiStrings::Add(StringView S) {
  return Add(win::StringToAnsi(S));
}

void TAnsiStrings::AddStrings(const TStrings& Strings) {
  WithUpdate([&] {
    for (Integer i = 0; i < Strings.Count(); ++i) AddObject(win::StringToAnsi(Strings.Strings(i)), Strings.Objects(i));
  });
}

void TAnsiStrings::Assign(const TPersistent& Source) {
  const auto* wide = dynamic_cast<const TStrings*>(&Source);
  if (!wide) return TStringsCore::Assign(Source);
  WithUpdate([&] {
    Clear();
    AddStrings(*wide);
  });
}

void TAnsiStrings::AssignTo(TPersistent& Dest) const {
  auto* wide = dynamic_cast<TStrings*>(&Dest);
  if (!wide) return TStringsCore::AssignTo(Dest);
  // The update brackets the destination, since that is the list being changed.
  wide->WithUpdate([&] {
    wide->Clear();
    for (Integer i = 0; i < GetCount(); ++i) wide->AddObject(win::AnsiToString(Get(i)), GetObject(i));
  });
}

// --- TAnsiStringList: capacity ---

void TAnsiStringList::DoSetCapacity(Integer NewCapacity) {
  if (NewCapacity < GetCount()) throw EStringListError(u"List capacity out of bounds (%d)", {NewCapacity});
  ReserveItems(NewCapacity);
  capacity_ = NewCapacity;
}

void TAnsiStringList::BeforeInsertItem() {
  if (GetCount() != capacity_) return;
  // Starting from nothing, the capacity runs 4, 8, 12, 28, 44, 60, 76, 95.
  const Integer delta = capacity_ > 64 ? capacity_ / 4 : capacity_ > 8 ? 16 : 4;
  DoSetCapacity(capacity_ + delta);
}

}  // namespace uvobase
