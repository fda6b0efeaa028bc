// Plain types of the translation environment: item statuses and the sets that
// select by them, grid column kinds, the records of languages, statistics and
// list requests, and the search events. Enumerations are one byte numbered
// from 0 in the order written here; statuses are stored in files by these
// numbers, so the order never changes.
#pragma once

#include <cstdint>

#include "platform/rtl/events.h"
#include "platform/rtl/system.h"
#include "platform/rtl/tobject.h"
#include "platform/win/windows.h"

namespace uvobase {

using namespace rtl;

enum TResStatus : std::uint8_t {
  rsUnTranslated,
  rsTranslated,
  rsAutoTranslated,
  rsUnused,
  rsNewlyTranslated,
  rsHold,
  rsDoNotTranslate,
  rsEgged
};
// Files written by one build are read by another through these numbers.
static_assert(rsUnTranslated == 0 && rsEgged == 7 && sizeof(TResStatus) == 1);
using TResStatuses = Set<TResStatus>;
static_assert(sizeof(TResStatuses) == 1);
using PResStatuses = TResStatuses*;
// The statuses a user sets directly: rsUnTranslated..rsTranslated.
using TUserResStatus = TResStatus;

// Grid row filters, one per status in the order of TResStatus.
enum FilterIds : std::uint8_t {
  fiShowUntranslated,
  fiShowTranslated,
  fiShowAutoTranslated,
  fiShowUnused,
  fiShowNewlyTranslated,
  fiShowHold,
  fiShowDoNotTranslate,
  fiShowEgged
};
using TFilterIdSet = Set<FilterIds>;

// The item field a grid column shows; Curr is the current translation, Prev
// history entry 0.
enum TSyncIndex : std::uint8_t {
  SyncNull,
  SyncId,
  SyncOrigText,
  SyncCurrText,
  SyncPrevOrigText,
  SyncPrevCurrText,
  SyncStatus,
  SyncCreated,
  SyncModified,
  SyncComment
};

// The language of a grid column's text.
enum TLCIDType : std::uint8_t { LCIDDefault, LCIDOrig, LCIDXlat, LCIDCustom, LCIDComment };

enum TGridSelectionType : std::uint8_t { gstNone, gstNumeric, gstString, gstBoolean, gstEnum };

enum TNumericType : std::uint8_t { ntNone, ntInteger, ntFloat };

// The outcome of one repository transaction.
enum TTransactionResult : std::uint8_t { trNone, trAdd, trReplace, trSkip, trOK, trCancel };

// A target language of a project.
struct TUVOLangRec {
  String FName;
  Cardinal FLCID = 0;
  // The language's file extension.
  String FExt;
  String FPath;
  String FUpdateMode;
  bool FSelected = false;
};

// An extra file of a resource-DLL project.
struct TMiscFileRec {
  String Name;
  String Kind;
};

// A character-set lookup pair.
struct TUVOCharsetRec {
  Cardinal lpSrc = 0;
  win::CHARSETINFO lpCs;
};

// A grid cell.
struct TGlobalPoint {
  Integer Col = 0;
  Integer Row = 0;
};

// One grid column of a translator.
struct TColInfo {
  bool DisplayIt = false;
  String Caption;
  String Search;
  // The item field the column shows.
  TSyncIndex Sync = SyncNull;
  Integer XlatId = 0;
  // The column holds source-language text.
  bool IsOrig = false;
};

// The statistics header of a translation file.
struct TFileStats {
  String Version;
  TDateTime SelfDateTime = 0;
  TDateTime OrigDateTime = 0;
  TDateTime XlatDateTime = 0;
  Integer Translated = 0;
  Integer UnTranslated = 0;
  Cardinal OrigLCID = 0;
  Cardinal XlatLCID = 0;
  String OrigFileName;
};

// Counts of one update run.
struct TStats {
  Integer ProjCount = 0;
  Integer LangCount = 0;
  Integer NewCount = 0;
  Integer ChangedCount = 0;
  Integer UnchangedCount = 0;
  Integer UnusedCount = 0;
};

// Payload of a list request to a file type; Data points to one of the
// request records below.
struct TUVOListRequestData {
  Pointer Data = nullptr;
  Pointer UserData = nullptr;
};
using PUVOListRequestData = TUVOListRequestData*;

struct TUVOAddToRepositoryData {
  TResStatuses Status;
  bool IncludeContext = false;
  Integer ValueType = 0;
  bool Comment = false;
  bool CommentAction = false;
  String CommentString;
};
using PUVOAddToRepositoryData = TUVOAddToRepositoryData*;

// Changes the status of the items whose status is in CurrentStatus.
struct TUVOChangeStatusData {
  TResStatuses CurrentStatus;
  TResStatus NewStatus = rsUnTranslated;
  bool Revert = false;
  bool UseRepository = false;
  bool UseContext = false;
  bool Comment = false;
  bool CommentAction = false;
  String CommentString;
};
using PUVOChangeStatusData = TUVOChangeStatusData*;

struct TUVOGetFromRepositoryData {
  TResStatuses CurrentStatus;
  TResStatus NewStatus = rsUnTranslated;
  bool UseContext = false;
  bool Comment = false;
  bool CommentAction = false;
  String CommentString;
};
using PUVOGetFromRepositoryData = TUVOGetFromRepositoryData*;

// The status a translation entered by the user receives: rsTranslated, or
// rsNewlyTranslated while the option "UseNewlyTranslated" is on.
extern TResStatus TranslatedStatus;

// Search progress; a handler stops the search by clearing CanContinue.
using TSearchStartEvent = TEvent<void(TObject* Sender, const String& Pattern, const String& AName, bool& CanContinue)>;
using TSearchEndEvent =
    TEvent<void(TObject* Sender, const String& Pattern, const String& AName, Integer Count, bool& CanContinue)>;
using TSearchFoundEvent = TEvent<void(TObject* Sender, const String& Pattern, const String& Template,
                                      const String& AName, Integer ACol, Integer AMgrIndex, Integer ADisplayIndex,
                                      Integer APos, Cardinal AOrigLCID, Cardinal AXlatLCID, bool& CanContinue)>;

}  // namespace uvobase
