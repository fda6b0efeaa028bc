// The translation repository: reusable translations, one text per language
// in each record, kept as a TMX document with a sorted index per language.
// The unit creates the process's one repository at start-up; the rest of the
// system reaches it through the functions below.
#pragma once

#include "platform/win/windows.h"
#include "translation/model/uvonewrepositoryengine_intf.h"
#include "translation/model/uvonewrepositoryengine_model.h"
#include "translation/model/uvonewrepositoryengine_tmx.h"
#include "translation/model/uvoutils_lists.h"

namespace uvobase {

using win::LCID;

// Locales come in as locale identifiers; one without a language tag makes a
// function answer false (or none) and change nothing.

ComPtr<IUVORepository> UVORepositoryGetRepository();
bool UVORepositoryModified();
String UVORepositoryGetFileName();
// Names the repository after an existing file; any other name empties it and
// leaves it unnamed.
void UVORepositorySetFileName(const String& FileName);
// Reads the named file unless it was read already.
void UVORepositoryOpen();
void UVORepositorySave();
// Saves in the TMX form under FileName.
void UVORepositorySaveAs(const String& FileName);
// A setting of its own that nothing else reads; TMX at start-up.
Integer UVORepositoryGetDefaultVersion();
void UVORepositorySetDefaultVersion(Integer Value);

// Adds the pair unless a record of Orig already has Xlat (ASCII letter case
// ignored) and a fitting context; a record of Orig without a translation
// takes it.
bool UVORepositoryAddString(const String& Orig, LCID OrigLCID, const String& Xlat, LCID XlatLCID,
                            const String& Context);
// Stores Xlat in the first record of Orig, adding one when there is none.
bool UVORepositoryForceAddString(const String& Orig, LCID OrigLCID, const String& Xlat, LCID XlatLCID,
                                 const String& Context);
// Replaces OldXlat by NewXlat in the first record of Orig that has it.
bool UVORepositoryReplaceString(const String& Orig, LCID OrigLCID, const String& OldXlat, LCID XlatLCID,
                                const String& NewXlat, const String& Context);
// Clears List and fills it with the non-empty translations of the records of
// Orig in index order; true when Orig was found, even with nothing to list.
bool UVORepositoryGetString(const String& Orig, LCID OrigLCID, const ComPtr<IUVOWideStrings>& List, LCID XlatLCID,
                            const String& Context);
// The first record of Orig, none when its context is not Context.
ComPtr<IUVORepositoryRecord> SearchRecord(const String& Orig, LCID OrigLCID, const String& Context);

namespace uvonewrepositoryengine {
// Unit start-up creates the repository; shutdown releases it and resets the
// unit's settings.
void Initialize();
void Finalize();
}  // namespace uvonewrepositoryengine

}  // namespace uvobase
