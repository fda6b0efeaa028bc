#include "translation/forms/uvomfmcommon.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "translation/forms/uvoformtype.h"

namespace mfm160 {

using namespace uvobase;

ComPtr<IUVOTranslatorCreator> Creator;
ComPtr<IUVOTranslatorUpdater> Updater;
bool bFormAsText = true;
bool bKeepFormTimeStamp = true;
bool bShowAllProperties = false;
std::unique_ptr<TStringList> RegisteredComponents;
std::array<TColInfo, idColClose + 1> UVOColInfo;
const std::array<TUVOAllColId, 10> DefColIds = {idColIndex,    idColId,       idColOrig,     idColStatus,
                                                idColCurr,     idColPrevOrig, idColPrevCurr, idColCreated,
                                                idColModified, idColComment};

String FileExtToNoteExt(const String& Ext) {
  const ComPtr<IUVOFormType> formType = UVOFormTypes->IndexOfExt(Ext);
  return formType ? formType->GetNotesExt() : AnsiLowerCase(Ext);
}

String NoteExtToFileExt(const String& NotesExt) {
  const ComPtr<IUVOFormType> formType = UVOFormTypes->IndexOfNotesExt(NotesExt);
  return formType ? formType->GetFileExt() : AnsiLowerCase(NotesExt);
}

String FileNameToNoteName(const String& FileName) {
  return ChangeFileExt(FileName, FileExtToNoteExt(ExtractFileExt(FileName)));
}

bool IsSourceForm(const String& XlatName, const String& OrigName) {
  // The names as the disk has them, "." and ".." resolved: the host's
  // names may be written in its own style.
  const String xlat = ExpandFileName(hostkit::MapHostPath(XlatName));
  const String orig = ExpandFileName(hostkit::MapHostPath(OrigName));
  if (SameFileName(xlat, orig)) return true;
  // Another name of the same file (a link) is the same file too.
  std::error_code error;
  return std::filesystem::equivalent(StringToUtf8(xlat), StringToUtf8(orig), error);
}

void QuickSortReOrder(uvobase::IUVONotesItems& Items, Integer L, Integer R) {
  if (R <= L) return;
  // The orders are read once and sorted apart from the list (the library's
  // sort bounds both time and stack for every input); the list then follows
  // the permutation, cycle by cycle, through its exchange operation.
  std::vector<std::pair<Integer, Integer>> orders;
  orders.reserve(static_cast<std::size_t>(R - L + 1));
  for (Integer i = L; i <= R; ++i) {
    ComPtr<uvobase::IUVOFormNotesItem> item;
    Supports(Items.GetI(i), &item);
    orders.emplace_back(item ? item->GetOrder() : 0, i);
  }
  std::sort(orders.begin(), orders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Slot k is to receive the item now at orders[k].second; where[] tracks
  // where each original item sits while the exchanges move them.
  const auto n = orders.size();
  std::vector<Integer> at(n), where(n);
  for (std::size_t k = 0; k < n; ++k) at[k] = where[k] = static_cast<Integer>(k);
  for (std::size_t k = 0; k < n; ++k) {
    const auto source = static_cast<std::size_t>(orders[k].second - L);
    const Integer from = where[source];
    if (from == static_cast<Integer>(k)) continue;
    Items.Exchange(L + static_cast<Integer>(k), L + from);
    const auto displaced = static_cast<std::size_t>(at[k]);
    where[displaced] = from;
    at[static_cast<std::size_t>(from)] = at[k];
    where[source] = static_cast<Integer>(k);
    at[k] = static_cast<Integer>(source);
  }
}

namespace uvomfmcommon {

void Initialize() {
  const String sep = u"\x04";
  // DisplayIt, Caption, Search, Sync; the rest of every row stays 0 and False.
  UVOColInfo = {{
      {true, SColIndex, String(), SyncNull},
      {true, SColId, u"ID:", SyncId},
      {true, SColOrig, sep + u"Orig:", SyncOrigText},
      {true, SColStatus, sep + u"Status:", SyncStatus},
      {true, SColCurr, sep + u"Curr:", SyncCurrText},
      {true, SColCreated, sep + u"Created:", SyncCreated},
      {true, SColModified, sep + u"Modified:", SyncModified},
      {true, SColPrevOrig, sep + u"PrevOrig:", SyncPrevOrigText},
      {true, SColPrevCurr, sep + u"PrevCurr:", SyncPrevCurrText},
      {true, SColComment, sep + u"Comment:", SyncComment},
      {false, String(), sep + u"Localize:", SyncNull},
      {false, String(), sep + u"Order:", SyncNull},
      {false, String(), sep + u"Type:", SyncNull},
      {false, String(), sep + u"Open:", SyncNull},
      {false, String(), sep + u"Close:", SyncNull},
  }};
}

void Finalize() {
  UVOColInfo = {};
  Creator = nullptr;
  Updater = nullptr;
}

}  // namespace uvomfmcommon
}  // namespace mfm160
