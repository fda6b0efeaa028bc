/*
 * Counts, searches and edits the items of one open translation file and exchanges their texts with
 * the shared UVORepositoryServices object. The batch requests start with InitRepository, walk the
 * items by index and go through GetItemFromRepository or AddItemToRepository, then read the
 * outcome from flags left on that object. Texts cross this boundary in raw form, converted by the
 * functions in FClass. Live managers are also kept in a list, through which FindMgr lets other
 * code work on a file that is already open. Initialize has to fill XStatusString before status
 * names are searched or looked up.
 */
#include "translation/model/uvotranslatormgr.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/collation.h"
#include "translation/model/uvocommon_env.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvorepositoryservice.h"
#include "translation/model/uvouihooks.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

std::array<String, 8> XStatusString;

namespace {

// Not owning; in creation order, so that FindMgr prefers the oldest.
std::unique_ptr<std::vector<TUVOTranslatorMgr*>> LiveManagers;

// Empties the repository context however the call it guards ends.
class TContextScope {
 public:
  // With Use false no context is set, yet the destructor still empties the field, so either way
  // the next call starts without one.
  TContextScope(bool Use, const String& Context) {
    if (Use) UVORepositoryServices->FContextID = Context;
  }
  ~TContextScope() { UVORepositoryServices->FContextID.clear(); }
  // The destructor of a copy would empty the context while the call guarded by the original is
  // still running.
  TContextScope(const TContextScope&) = delete;
  TContextScope& operator=(const TContextScope&) = delete;
};

}  // namespace

// FNotesFile is declared before FClass and so is initialised first; that is why it is made from
// the parameter and not from FClass.
TUVOTranslatorMgr::TUVOTranslatorMgr(const TUVOTranslatorMgrClass& AClass)
    : FNotesFile(AClass.GetNotesClass().Create()), FClass(AClass) {
  if (!LiveManagers) LiveManagers = std::make_unique<std::vector<TUVOTranslatorMgr*>>();
  // Appending keeps the list in order of creation, on which the choice in FindMgr depends.
  LiveManagers->push_back(this);
}

TUVOTranslatorMgr::~TUVOTranslatorMgr() {
  if (!LiveManagers) return;
  std::erase(*LiveManagers, this);
  // The last manager to go takes the list with it; the next constructor makes a new one.
  if (LiveManagers->empty()) LiveManagers.reset();
}

// AbstractError raises, so no value has to be returned. A derived class that lacks an override
// compiles all the same and fails only when the operation is called.
TColInfo TUVOTranslatorMgr::GetColInfo(Integer) {
  AbstractError();
}
void TUVOTranslatorMgr::CheckStats() {
  AbstractError();
}
void TUVOTranslatorMgr::EggBuild() {
  AbstractError();
}
void TUVOTranslatorMgr::MakeDictionary(TStrings&) {
  AbstractError();
}
void TUVOTranslatorMgr::Purge() {
  AbstractError();
}
// GetFromRepository and ChangeStatus end here when they changed something, so a derived class
// needs its own Save before it can offer these requests.
void TUVOTranslatorMgr::Save(bool, Cardinal, Cardinal, bool) {
  AbstractError();
}
void TUVOTranslatorMgr::RecreateXlat() {}
// Search asks this only when it walks the whole file. Hidden lines are skipped there and take no
// display number.
bool TUVOTranslatorMgr::IsLineVisible(Integer) {
  return true;
}
// A derived class returns false to keep an item out of both directions of the repository exchange:
// Selected and GetItem ask here.
bool TUVOTranslatorMgr::IsStorable(Integer) {
  return true;
}
bool TUVOTranslatorMgr::IsStringType(Integer) {
  return true;
}

// Asks the current file on each call, because SetNotesFile can replace it; a list kept from before
// would then belong to the old file.
ComPtr<IUVONotesItems> TUVOTranslatorMgr::GetItems() {
  return FNotesFile->GetItems();
}
ComPtr<IUVONotesStats> TUVOTranslatorMgr::GetStats() {
  return FNotesFile->GetStats();
}
Integer TUVOTranslatorMgr::GetCount() {
  return GetItems()->GetCount();
}

Integer TUVOTranslatorMgr::GetItemCount(TResStatuses Statuses) {
  const auto items = GetItems();
  Integer count = 0;
  for (Integer i = 0; i < items->GetCount(); ++i)
    if (Statuses.Contains(items->GetI(i)->GetStatus())) ++count;
  return count;
}

// An item with status rsUnused falls in neither group, so the two numbers need not add up to
// GetCount().
void TUVOTranslatorMgr::CalcStats(Integer& Translated, Integer& Untranslated) {
  Translated = GetItemCount(TResStatuses{rsTranslated, rsAutoTranslated, rsNewlyTranslated, rsDoNotTranslate});
  Untranslated = GetItemCount(TResStatuses{rsUnTranslated, rsHold});
}

// Statuses are corrected before the count, so the new numbers include them. The change is made in
// the items only; nothing is saved here.
void TUVOTranslatorMgr::ReCalcStats(Integer& Translated, Integer& Untranslated) {
  const auto items = GetItems();
  for (Integer i = 0; i < items->GetCount(); ++i) {
    const auto item = items->GetI(i);
    if (item->GetStatus() == rsUnTranslated && AnsiCompareStr(item->GetXlatText(), item->GetOrigText()) != 0)
      item->SetStatus(TranslatedStatus);
  }
  CalcStats(Translated, Untranslated);
}

// --- Search ---

void TUVOTranslatorMgr::DoSearchStart(const String& Pattern, const String& AName, bool& CanContinue) {
  // Without a handler CanContinue keeps the caller's value, so an unset event does not stop the
  // search.
  if (OnSearchStart) OnSearchStart(this, Pattern, AName, CanContinue);
}

void TUVOTranslatorMgr::DoSearchFound(const String& Pattern, const String& Template, const String& AName, Integer ACol,
                                      Integer AMgrIndex, Integer ADisplayIndex, Integer APos, Cardinal AOrigLCID,
                                      Cardinal AXlatLCID, bool& CanContinue) {
  // Counted before the handler runs: the hit at which the user stops the search is part of the
  // total given to DoSearchEnd.
  ++FSearchCount;
  if (OnSearchFound)
    OnSearchFound(this, Pattern, Template, AName, ACol, AMgrIndex, ADisplayIndex, APos, AOrigLCID, AXlatLCID,
                  CanContinue);
}

void TUVOTranslatorMgr::DoSearchEnd(const String& Pattern, const String& AName, Integer Count, bool& CanContinue) {
  if (OnSearchEnd) OnSearchEnd(this, Pattern, AName, Count, CanContinue);
}

// Search does not call this itself, so a caller that wants these locales runs it first.
// SearchLCIDFunc gets the language in question, then both languages of the file; without it the
// file's own LCIDs are used.
void TUVOTranslatorMgr::InitSearchLocale() {
  const auto stats = GetStats();
  const Cardinal orig = stats->GetOrigLCID();
  const Cardinal xlat = stats->GetXlatLCID();
  FSearchSettings.OrigLCID = SearchLCIDFunc ? SearchLCIDFunc(orig, orig, xlat) : orig;
  FSearchSettings.XlatLCID = SearchLCIDFunc ? SearchLCIDFunc(xlat, orig, xlat) : xlat;
}

void TUVOTranslatorMgr::Search() {
  TUVOSearchSettings& settings = FSearchSettings;
  FSearchCount = 0;
  bool canContinue = true;
  // A start handler may refuse the search. DoSearchEnd is still called, with a count of 0, so
  // start and end come in pairs.
  DoSearchStart(settings.Pattern, settings.Name, canContinue);
  if (canContinue) {
    if (settings.Lines.Count() == 0) {
      Integer display = 1;
      for (Integer i = 0; i < GetCount() && canContinue; ++i) {
        if (!IsLineVisible(i)) continue;
        SearchItem(i, display, canContinue);
        ++display;
      }
    } else {
      // Listed items are searched without asking IsLineVisible, and -1 tells the handler that no
      // display line was worked out.
      for (Integer n = 0; n < settings.Lines.Count() && canContinue; ++n)
        SearchItem(settings.Lines.GetInteger(n), -1, canContinue);
    }
  }
  DoSearchEnd(settings.Pattern, settings.Name, FSearchCount, canContinue);
}

namespace {

// The text of Item's column Id as a search reads it, and in Locale the
// locale it is compared in when not the default.
String ColumnText(IUVONotesItem& Item, TUVOAllColId Id, const TUVOSearchSettings& Settings, Cardinal& Locale) {
  String Text;
  switch (Id) {
    case idColId:
      Text = Item.GetID();
      break;
    case idColOrig:
      Text = Item.GetOrigText();
      Locale = Settings.OrigLCID;
      break;
    case idColStatus:
      Text = XStatusString[Item.GetStatus()];
      break;
    case idColCurr:
      Text = Item.GetXlatText();
      Locale = Settings.XlatLCID;
      break;
    case idColCreated:
      Text = DateTimeToStr(Item.GetCreated());
      break;
    case idColModified:
      Text = DateTimeToStr(Item.GetModified());
      break;
    case idColPrevOrig:
      // Only the newest kept entry, number 0, is read. An item without history leaves the text
      // empty instead of asking for an entry it lacks.
      if (Item.GetPrevCount() > 0) Text = Item.GetPrevOrigText(0);
      Locale = Settings.OrigLCID;
      break;
    case idColPrevCurr:
      if (Item.GetPrevCount() > 0) Text = Item.GetPrevXlatText(0);
      Locale = Settings.XlatLCID;
      break;
    case idColComment:
      Text = Item.GetComment();
      break;
    // Reached for idColIndex, which the loop in SearchItem also visits. Its text stays empty, so
    // no pattern of one character or more can match it.
    default:
      break;
  }
  return Text;
}

}  // namespace

void TUVOTranslatorMgr::SearchItem(Integer Index, Integer DisplayIndex, bool& CanContinue) {
  const TUVOSearchSettings& settings = FSearchSettings;
  const auto item = GetItems()->GetI(Index);
  const auto stats = GetStats();
  const String& pattern = settings.Pattern;
  const Cardinal defaultLCID = UVODefaultLCID();
  for (Integer col = idColIndex; col <= idColComment && CanContinue; ++col) {
    const auto id = static_cast<TUVOAllColId>(col);
    if (!settings.Columns.Empty() && !settings.Columns.Contains(id)) continue;
    Cardinal locale = defaultLCID;
    String text = ColumnText(*item, id, settings, locale);
    // Only the text is trimmed, not the pattern. The handler receives this trimmed text, and the
    // reported positions refer to it.
    if (settings.IgnorePickLetters) text = TrimPickLetter(text);
    // Signed lengths matter in the loop bound: a text of 3 and a pattern of 5 give -2 and no pass,
    // where unsigned sizes would wrap to a huge number.
    const auto textLen = static_cast<Integer>(text.size());
    const auto patLen = static_cast<Integer>(pattern.size());
    const win::DWORD flags = settings.CaseSensitive ? 0 : win::NORM_IGNORECASE;
    // Overlapping matches count: the window advances by one after a hit.
    for (Integer p = 0; p <= textLen - patLen && CanContinue; ++p) {
      // Both sides are patLen units long, so a spelling that the locale treats as equal but that
      // has another length is not found.
      if (UVOCompareStringW(locale, flags, pattern.data(), patLen, text.data() + p, patLen) != win::CSTR_EQUAL)
        continue;
      // The two numbers are the one-based positions just outside the match. For "cat" in "a cat
      // b", p is 2 and they are 2 and 6, the two spaces.
      if (settings.WholeWordsOnly && !IsWholeWordW(text, p, p + patLen + 1)) continue;
      DoSearchFound(pattern, text, settings.Name, col, Index, DisplayIndex, p + 1, stats->GetOrigLCID(),
                    stats->GetXlatLCID(), CanContinue);
    }
  }
}

// --- Repository ---

String EditComment(const String& Comment, const String& Text, bool Add) {
  // Pos counts from 1 and gives 0 when Text is absent. Cutting "[x]" from "ab[x]c" finds p = 3 and
  // joins substr(0, 2) with substr(5), which gives "abc".
  const Integer p = Pos(Text, Comment);
  if (Add && p == 0) return Comment + Text;
  if (!Add && p > 0) return Comment.substr(0, p - 1) + Comment.substr(p - 1 + Text.size());
  return Comment;
}

void TUVOTranslatorMgr::InitRepository() {
  UVORepositoryServices->Init();
  const auto stats = GetStats();
  // Set after Init, so that whatever Init does to these fields, the batch runs in this file's
  // languages.
  UVORepositoryServices->FOrigLCID = stats->GetOrigLCID();
  UVORepositoryServices->FXlatLCID = stats->GetXlatLCID();
}

void TUVOTranslatorMgr::AddItemToRepository(Integer Index) {
  const auto item = GetItems()->GetI(Index);
  // The static conversions are not virtual, so calling them directly would run the base versions;
  // FClass holds those of the derived class.
  UVORepositoryServices->SetTranslation(FClass.ConvertToRawString(item->GetOrigText()),
                                        FClass.ConvertToRawString(item->GetXlatText()));
}

String TUVOTranslatorMgr::GetItemFromRepository(Integer Index) {
  const auto item = GetItems()->GetI(Index);
  // An empty translation seeds nothing, so the source text is the answer
  // also for a translator whose raw form of an empty text is not empty.
  const String xlat = item->GetXlatText();
  // The seed has to be in place before GetTranslation is called, and it is renewed for each item
  // so that none inherits the previous one's.
  UVORepositoryServices->FSeed = xlat.empty() ? String() : FClass.ConvertToRawString(xlat);
  return FClass.ConvertFromRawString(
      UVORepositoryServices->GetTranslation(FClass.ConvertToRawString(item->GetOrigText())));
}

bool TUVOTranslatorMgr::Selected(Integer Index, const TUVOAddToRepositoryData& Data) {
  if (!IsStorable(Index)) return false;
  const auto item = GetItems()->GetI(Index);
  if (!Data.Status.Contains(item->GetStatus())) return false;
  const bool same = item->GetXlatText() == item->GetOrigText();
  // 0 takes only items whose translation differs from the source, 1 only those where both are
  // equal; other values do not filter.
  if ((Data.ValueType == 0 && same) || (Data.ValueType == 1 && !same)) return false;
  // With CommentAction true the comment must contain the string, with false it must lack it. An
  // empty string switches this filter off.
  if (Data.Comment && !Data.CommentString.empty())
    return (Pos(Data.CommentString, item->GetComment()) > 0) == Data.CommentAction;
  return true;
}

bool TUVOTranslatorMgr::AddItem(Integer Index, const TUVOAddToRepositoryData& Data) {
  // False means that the user cancelled the batch. An item that is filtered out answers true, so
  // the loop moves on to the next.
  if (!Selected(Index, Data)) return true;
  UVORepositoryServices->FSkipEnabled = true;
  {
    const TContextScope context(Data.IncludeContext, FFileName + u":" + GetItems()->GetI(Index)->GetID());
    AddItemToRepository(Index);
  }
  return !UVORepositoryServices->FUserCanceled;
}

void TUVOTranslatorMgr::AddToRepository(const TUVOAddToRepositoryData& Data) {
  InitRepository();
  // The work is done in the loop condition, which ends the batch at the first false from AddItem.
  for (Integer i = 0; i < GetCount() && AddItem(i, Data); ++i) {
  }
}

bool TUVOTranslatorMgr::GetItem(Integer Index, const TUVOGetFromRepositoryData& Data, bool& Changed) {
  const auto item = GetItems()->GetI(Index);
  if (!IsStorable(Index) || !Data.CurrentStatus.Contains(item->GetStatus())) return true;
  TUVORepositoryServices& services = *UVORepositoryServices;
  services.FSkipEnabled = true;
  // The services may alter this comment during the call; it is copied back below unless the user
  // skipped or cancelled.
  services.FComment = item->GetComment();
  services.FCommentEnabled = true;
  {
    const TContextScope context(Data.UseContext, FFileName + u":" + item->GetID());
    item->SetXlatText(GetItemFromRepository(Index));
  }
  if (!services.FUserSkipped && !services.FUserCanceled) item->SetComment(services.FComment);
  // Status, time and Changed depend on a translation really pulled from the repository, not on the
  // fallback text. The comment is edited after the copy back, so that the edit applies to the
  // final comment.
  if (services.FFromRepository) {
    item->SetStatus(Data.NewStatus);
    item->SetModified(NowUTC());
    if (Data.Comment) item->SetComment(EditComment(item->GetComment(), Data.CommentString, Data.CommentAction));
    Changed = true;
  }
  return !services.FUserCanceled;
}

void TUVOTranslatorMgr::GetFromRepository(const TUVOGetFromRepositoryData& Data) {
  InitRepository();
  bool changed = false;
  for (Integer i = 0; i < GetCount() && GetItem(i, Data, changed); ++i) {
  }
  if (changed) Save(true, 0, 0, false);
}

void TUVOTranslatorMgr::ChangeStatus(const TUVOChangeStatusData& Data) {
  InitRepository();
  TUVORepositoryServices& services = *UVORepositoryServices;
  if (Data.UseRepository) services.FMultipleFind = mfaUseFirst;
  bool changed = false;
  const auto items = GetItems();
  for (Integer i = 0; i < items->GetCount(); ++i) {
    const auto item = items->GetI(i);
    if (!Data.CurrentStatus.Contains(item->GetStatus())) continue;
    if (Data.UseRepository) {
      const TContextScope context(Data.UseContext, FFileName + u":" + item->GetID());
      // Called for the flag it leaves behind; the returned text is dropped, so this request never
      // takes over a translation.
      GetItemFromRepository(i);
      // Whether the repository holds the text, not whether it pulled a
      // translation: a translation already equal to the repository's is
      // pulled from it no more.
      if (!services.FFoundInRepository) continue;
    }
    item->SetStatus(Data.NewStatus);
    if (Data.Revert) {
      item->SetXlatText(item->GetOrigText());
      item->SetModified(NowUTC());
    }
    if (Data.Comment) item->SetComment(EditComment(item->GetComment(), Data.CommentString, Data.CommentAction));
    changed = true;
  }
  if (changed) Save(true, 0, 0, false);
}

// --- Unit functions ---

TUVOTranslatorMgr* FindMgr(const String& FileName) {
  if (!LiveManagers) return nullptr;
  const std::vector<TUVOTranslatorMgr*>& mgrs = *LiveManagers;
  // The second function tests for the translation file, whose name is derived from the manager's
  // file name by its own class.
  const Integer index = IndexOfFileName(
      static_cast<Integer>(mgrs.size()), FileName, [&](Integer i) -> StringView { return mgrs[i]->FFileName; },
      [&](Integer i) { return FileExists(mgrs[i]->FClass.FileNameToNoteName(mgrs[i]->FFileName)); });
  return index < 0 ? nullptr : mgrs[index];
}

Integer StrToStatusOrd(const String& S) {
  for (Integer i = 0; i < static_cast<Integer>(XStatusString.size()); ++i)
    if (AnsiSameText(S, XStatusString[i])) return i;
  return -1;
}

namespace uvotranslatormgr {

void Initialize() {
  // The order has to be that of TResStatus: ColumnText uses a status as index, and StrToStatusOrd
  // returns the position found as its ordinal.
  XStatusString = {SStatusUntranslated,    SStatusTranslated, SStatusAutoTranslated, SStatusUnused,
                   SStatusNewlyTranslated, SStatusHold,       SStatusDoNotTranslate, SStatusEgged};
}

void Finalize() {
  XStatusString.fill(String());
}

}  // namespace uvotranslatormgr

}  // namespace uvobase
