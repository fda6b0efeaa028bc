// The process's repository and the functions through which the rest of the
// system reaches it.
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonewrepositoryengine.h"

namespace uvobase {

namespace {

// Holds one shared repository behind plain functions that open and save it and look up, add or
// replace translations. The string functions turn locale identifiers into language tags, let
// FindInsertPos give the first record with the original text, and may walk on through the source
// language's index while the text stays equal. Initialize must run before any function that calls
// into GRepository, and Finalize drops the reference.
ComPtr<IUVORepository> GRepository;
Integer GDefaultVersion = UVORepositoryTMXVersion;

// The tags of both locales; false when either has none.
bool TryLangTags(LCID OrigLCID, LCID XlatLCID, String& SL, String& TL) {
  return TryLCIDToLangTag(OrigLCID, SL) && TryLCIDToLangTag(XlatLCID, TL);
}

// The language must be known: for IndexOf's -1, GetIndex throws EStringListError. Callers get here
// only after FindInsertPos returned true, which an unknown language cannot give.
ComPtr<IUVORepositoryIndex> IndexOfLang(const ComPtr<IUVORepository>& Repository, const String& Lang) {
  return Repository->GetIndex(Repository->GetLangList()->IndexOf(Lang));
}

}  // namespace

ComPtr<IUVORepository> UVORepositoryGetRepository() {
  return GRepository;
}

bool UVORepositoryModified() {
  return GRepository->GetModified();
}

String UVORepositoryGetFileName() {
  return GRepository->GetFileName();
}

// An existing file is only named here and read later, by UVORepositoryOpen or by Save. A missing
// one leaves an empty repository without a name, so saving then needs a name from SaveAs.
void UVORepositorySetFileName(const String& FileName) {
  if (FileExists(FileName))
    GRepository->SetFileName(FileName);
  else
    GRepository->New();
}

void UVORepositoryOpen() {
  const String fileName = GRepository->GetFileName();
  if (!GRepository->GetLoaded() && !fileName.empty()) GRepository->LoadFromFile(fileName);
}

void UVORepositorySave() {
  GRepository->Save();
}

// With the TMX version set, Save skips the legacy rename for records already loaded, and the
// caller's file name stands.
void UVORepositorySaveAs(const String& FileName) {
  GRepository->SetVersion(UVORepositoryTMXVersion);
  GRepository->SaveAs(FileName);
}

Integer UVORepositoryGetDefaultVersion() {
  return GDefaultVersion;
}

void UVORepositorySetDefaultVersion(Integer Value) {
  GDefaultVersion = Value;
}

// An original may have several records, one per translation or context. A record that already
// holds the translation counts as success; otherwise the first untranslated one is filled if its
// context fits, and failing that a record is added. With "Open" stored untranslated and no
// Context, adding "Ouvrir" fills that record instead of making a second.
bool UVORepositoryAddString(const String& Orig, LCID OrigLCID, const String& Xlat, LCID XlatLCID,
                            const String& Context) {
  String SL, TL;
  if (!TryLangTags(OrigLCID, XlatLCID, SL, TL)) return false;
  Integer pos = 0;
  if (GRepository->FindInsertPos(Orig, SL, pos)) {
    const ComPtr<IUVORepositoryIndex> index = IndexOfLang(GRepository, SL);
    ComPtr<IUVORepositoryRecord> untranslated;
    for (; pos < index->GetCount(); ++pos) {
      const ComPtr<IUVORepositoryRecord> rec = index->GetR(pos);
      if (!UVOWideSameText(OrigLCID, rec->Get(SL), Orig)) break;
      const String xlat = rec->Get(TL);
      if (SameText(xlat, Xlat) && (Context.empty() || Context == rec->GetContext())) return true;
      if (!untranslated && xlat.empty()) untranslated = rec;
    }
    if (untranslated && (Context.empty() || Context == untranslated->GetContext())) {
      untranslated->Put(TL, Xlat);
      return true;
    }
  }
  // In a repository without languages this makes the source language the first, whose index
  // numbers the records.
  GRepository->AddLanguage(SL);
  const ComPtr<IUVORepositoryRecord> rec = GRepository->AddRecord();
  if (!Context.empty()) rec->SetContext(Context);
  rec->Put(SL, Orig);
  rec->Put(TL, Xlat);
  return true;
}

bool UVORepositoryForceAddString(const String& Orig, LCID OrigLCID, const String& Xlat, LCID XlatLCID,
                                 const String& Context) {
  String SL, TL;
  if (!TryLangTags(OrigLCID, XlatLCID, SL, TL)) return false;
  GRepository->AddLanguage(SL);
  // The empty context accepts whichever record comes first for the text, and its translation is
  // overwritten. An empty Orig finds none, so a record is added.
  ComPtr<IUVORepositoryRecord> rec = SearchRecord(Orig, OrigLCID, String());
  if (!rec) {
    rec = GRepository->AddRecord();
    rec->Put(SL, Orig);
  }
  if (!Context.empty()) rec->SetContext(Context);
  rec->Put(TL, Xlat);
  return true;
}

bool UVORepositoryReplaceString(const String& Orig, LCID OrigLCID, const String& OldXlat, LCID XlatLCID,
                                const String& NewXlat, const String& Context) {
  String SL, TL;
  Integer pos = 0;
  if (!TryLangTags(OrigLCID, XlatLCID, SL, TL) || !GRepository->FindInsertPos(Orig, SL, pos)) return false;
  const ComPtr<IUVORepositoryIndex> index = IndexOfLang(GRepository, SL);
  for (ComPtr<IUVORepositoryRecord> rec = index->GetR(pos);;) {
    if (UVOWideSameText(XlatLCID, rec->Get(TL), OldXlat) && (Context.empty() || Context == rec->GetContext())) {
      rec->Put(TL, NewXlat);
      return true;
    }
    rec = index->GetR(++pos);
    if (!rec || !UVOWideSameText(OrigLCID, rec->Get(SL), Orig)) return false;
  }
}

// True means that the original was found, even if List stays empty because the translations are
// empty or belong to another context.
bool UVORepositoryGetString(const String& Orig, LCID OrigLCID, const ComPtr<IUVOWideStrings>& List, LCID XlatLCID,
                            const String& Context) {
  List->Clear();
  String SL, TL;
  Integer pos = 0;
  if (Orig.empty() || !TryLangTags(OrigLCID, XlatLCID, SL, TL) || GRepository->GetLangList()->IndexOf(TL) < 0 ||
      !GRepository->FindInsertPos(Orig, SL, pos))
    return false;
  const ComPtr<IUVORepositoryIndex> index = IndexOfLang(GRepository, SL);
  for (; pos < index->GetCount(); ++pos) {
    const ComPtr<IUVORepositoryRecord> rec = index->GetR(pos);
    if (!UVOWideSameText(OrigLCID, CRLFtoLF(rec->Get(SL)), Orig)) break;
    if (!Context.empty() && Context != rec->GetContext()) continue;
    if (const String xlat = rec->Get(TL); !xlat.empty()) List->Add(xlat);
  }
  return true;
}

ComPtr<IUVORepositoryRecord> SearchRecord(const String& Orig, LCID OrigLCID, const String& Context) {
  String SL;
  Integer pos = 0;
  if (Orig.empty() || !TryLCIDToLangTag(OrigLCID, SL) || !GRepository->FindInsertPos(Orig, SL, pos)) return nullptr;
  ComPtr<IUVORepositoryRecord> rec = IndexOfLang(GRepository, SL)->GetR(pos);
  if (!Context.empty() && Context != rec->GetContext()) return nullptr;
  return rec;
}

namespace uvonewrepositoryengine {

void Initialize() {
  GDefaultVersion = UVORepositoryTMXVersion;
  GRepository = MakeInterfaced<TUVORepository>();
}

void Finalize() {
  // Other holders of a reference keep the repository alive; otherwise its destructor stores the
  // upgrade preference here.
  GRepository.Reset();
  GDefaultVersion = UVORepositoryTMXVersion;
  UVORepositoryFormattedXML = false;
}

}  // namespace uvonewrepositoryengine

}  // namespace uvobase
