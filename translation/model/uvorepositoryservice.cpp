// Lookups and stores of the repository services, and the policies applied
// when the repository answers more than one translation.
#include "translation/model/uvorepositoryservice.h"

#include "platform/rtl/sysutils.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvouihooks.h"

namespace uvobase {

std::unique_ptr<TUVORepositoryServices> UVORepositoryServices;

namespace {

// The repository compares source texts with every line end as one LF. Its
// lookups by list take the text in that form; the add and replace walks
// compare the text as records give it back, with CR LF line ends.
String LookupForm(const String& S) {
  return CRLFtoLF(S);
}
String RecordForm(const String& S) {
  return AdjustLineBreaks(S);
}

// Empties the working list and the seed when a lookup ends, also by an
// exception.
class TLookupEnd {
 public:
  explicit TLookupEnd(TUVORepositoryServices& Services) : services_(Services) {}
  ~TLookupEnd() {
    services_.FTargetStrings->Clear();
    services_.FSeed.clear();
  }
  TLookupEnd(const TLookupEnd&) = delete;
  TLookupEnd& operator=(const TLookupEnd&) = delete;

 private:
  TUVORepositoryServices& services_;
};

}  // namespace

TUVORepositoryServices::TUVORepositoryServices() : FTargetStrings(MakeInterfaced<TUVOWideStringList>()) {}

void TUVORepositoryServices::Init() {
  UVORepositoryOpen();
  FUserCanceled = false;
  FSkipEnabled = true;
  FAddedCount = 0;
  FExistedCount = 0;
  FPulledCount = 0;
  FReplacedCount = 0;
  FSkippedCount = 0;
  FMultipleFind = static_cast<TMultipleFindAction>(UVOINTOptionProps->GetFromRepositoryMultipleFindAction->Value());
  FDuplicate = static_cast<TDuplicateAction>(UVOINTOptionProps->AddToRepositoryDuplicateAction->Value());
}

String TUVORepositoryServices::GetTranslation(const String& AOrigStr) {
  FOrigStr = AOrigStr;
  FFromRepository = false;
  FFoundInRepository = false;
  String result = FSeed.empty() ? FOrigStr : FSeed;
  if (FUserCanceled) return result;

  const TLookupEnd end(*this);
  FUserSkipped = false;
  UVORepositoryGetString(LookupForm(FOrigStr), FOrigLCID, FTargetStrings, FXlatLCID, FContextID);
  const Integer count = FTargetStrings->GetCount();
  FFoundInRepository = count > 0;
  auto take = [&](const String& Xlat) {
    result = LFtoCRLF(Xlat);
    ++FPulledCount;
    FFromRepository = true;
  };
  if (count == 1) {
    if (const String xlat = LFtoCRLF(FTargetStrings->Get(0)); !UVOWideSameText(FXlatLCID, xlat, result)) take(xlat);
  } else if (count > 1) {
    switch (FMultipleFind) {
      case mfaSkip:
        ++FSkippedCount;
        break;
      case mfaUseFirst:
        take(FTargetStrings->Get(0));
        break;
      case mfaDisplayList:
        switch (GetTranslationDlgFunc ? GetTranslationDlgFunc() : trNone) {
          case trOK:
            take(FXlatStr);
            break;
          case trSkip:
            FUserSkipped = true;
            break;
          case trCancel:
            FUserCanceled = true;
            break;
          default:
            break;
        }
        break;
    }
  }
  return result;
}

void TUVORepositoryServices::SetTranslation(const String& AOrigStr, const String& XlatStr) {
  if (FUserCanceled) return;
  FOrigStr = AOrigStr;
  FUserSkipped = false;
  if (FOrigStr.empty() && XlatStr.empty()) return;

  const String orig = RecordForm(FOrigStr);
  switch (FDuplicate) {
    case daAdd: {
      // A call that creates no record either found the pair present or put
      // the translation into a record of the text that had none; the
      // translations listed before the call tell the two apart.
      UVORepositoryGetString(LookupForm(FOrigStr), FOrigLCID, FTargetStrings, FXlatLCID, FContextID);
      const bool listed = ListHolds(XlatStr, [](const String& A, const String& B) { return SameText(A, B); });
      const Integer before = UVORepositoryGetRepository()->GetRecCount();
      if (!AddString(orig, XlatStr)) break;
      if (UVORepositoryGetRepository()->GetRecCount() > before || (!XlatStr.empty() && !listed))
        ++FAddedCount;
      else
        ++FExistedCount;
      break;
    }
    case daForceAdd:
      if (UVORepositoryForceAddString(orig, FOrigLCID, XlatStr, FXlatLCID, FContextID)) ++FAddedCount;
      break;
    case daSkip:
    case daReplace:
    case daDisplayList: {
      UVORepositoryGetString(LookupForm(FOrigStr), FOrigLCID, FTargetStrings, FXlatLCID, FContextID);
      // Nothing stored for the text (in this context): the pair gets a
      // record of its own; forcing it would overwrite another record of the
      // same text.
      if (FTargetStrings->GetCount() == 0) {
        if (AddString(orig, XlatStr)) ++FAddedCount;
        break;
      }
      if (ListHolds(XlatStr, [this](const String& A, const String& B) { return UVOWideSameText(FXlatLCID, A, B); }))
        ++FExistedCount;
      else
        ResolveDuplicate(orig, XlatStr);
      break;
    }
  }
}

bool TUVORepositoryServices::ListHolds(const String& XlatStr,
                                       const std::function<bool(const String&, const String&)>& Same) const {
  for (Integer i = 0; i < FTargetStrings->GetCount(); ++i)
    if (Same(FTargetStrings->Get(i), XlatStr)) return true;
  return false;
}

bool TUVORepositoryServices::AddString(const String& Orig, const String& XlatStr) {
  return UVORepositoryAddString(Orig, FOrigLCID, XlatStr, FXlatLCID, FContextID);
}

void TUVORepositoryServices::ReplaceString(const String& Orig, const String& OldXlat, const String& XlatStr) {
  if (UVORepositoryReplaceString(Orig, FOrigLCID, OldXlat, FXlatLCID, XlatStr, FContextID)) ++FReplacedCount;
}

void TUVORepositoryServices::ResolveDuplicate(const String& Orig, const String& XlatStr) {
  switch (FDuplicate) {
    case daSkip:
      ++FSkippedCount;
      break;
    case daReplace:
      ReplaceString(Orig, FTargetStrings->Get(0), XlatStr);
      break;
    default: {  // daDisplayList: the user decides
      TAddDlgButtons buttons{adbOK, adbCancel};
      if (FSkipEnabled) buttons.Include(adbSkip);
      String toReplace;
      const TTransactionResult answer =
          AddTranslationDlgFunc
              ? AddTranslationDlgFunc(FOrigStr, FOrigLCID, FTargetStrings, XlatStr, toReplace, FXlatLCID, buttons)
              : trNone;
      switch (answer) {
        case trAdd:
          if (AddString(Orig, XlatStr)) ++FAddedCount;
          break;
        case trReplace:
          ReplaceString(Orig, toReplace, XlatStr);
          break;
        case trSkip:
          FUserSkipped = true;
          ++FSkippedCount;
          break;
        case trCancel:
          FUserCanceled = true;
          break;
        default:
          break;
      }
      break;
    }
  }
}

namespace uvorepositoryservice {

void Initialize() {
  UVORepositoryServices = std::make_unique<TUVORepositoryServices>();
}

void Finalize() {
  UVORepositoryServices.reset();
}

}  // namespace uvorepositoryservice

}  // namespace uvobase
