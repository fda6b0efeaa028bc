// The one gate through which translation files exchange strings with the
// translation repository: looking up the translation of a source text and
// storing a pair, with the user's policy for a text the repository holds
// several translations of and for a pair whose source text is stored already.
// It counts what happened so the caller can report it, and remembers a skip
// or cancel chosen in one of the two transaction dialogs.
//
// A batch (one manager request, one editor command, one one-call lookup)
// starts with Init. From the first cancel to the next Init every call passes
// through without dialogs: lookups answer their default and nothing is
// stored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "translation/model/uvonewrepositoryengine.h"
#include "translation/model/uvoutils_lists.h"

namespace uvobase {

// Stored as their numbers in the option sets.
enum TMultipleFindAction : std::uint8_t { mfaSkip, mfaUseFirst, mfaDisplayList };
enum TDuplicateAction : std::uint8_t { daSkip, daAdd, daForceAdd, daReplace, daDisplayList };

class TUVORepositoryServices : public TObject {
 public:
  TUVORepositoryServices();

  // Opens the repository (loading it when needed), clears the cancel, offers
  // skipping again, zeroes the counters and reads both policies from the
  // options. Locales, context, comment and seed stay as they are.
  void Init();
  // The translation to use for AOrigStr: the repository's when it has one to
  // offer under the policy, else the seed, else AOrigStr itself. Empties the
  // seed and the working list however it ends.
  String GetTranslation(const String& AOrigStr);
  // Stores the pair under the duplicate policy; nothing when both texts are
  // empty.
  void SetTranslation(const String& AOrigStr, const String& XlatStr);

  // The caller sets the locales, context, seed, comment and the dialog
  // switches before its calls and reads the results after them; the
  // dialogs read the current call's values and write FXlatStr and FComment.
  Integer FAddedCount = 0;
  String FComment;
  bool FCommentEnabled = false;
  // Carried for the callers; no operation here reads it.
  LCID FCommentLCID = 0;
  // Empty: no context.
  String FContextID;
  Integer FExistedCount = 0;
  // The repository's translations of the current source text.
  ComPtr<IUVOWideStrings> FTargetStrings;
  LCID FOrigLCID = 0;
  String FOrigStr;
  bool FFoundInRepository = false;
  bool FFromRepository = false;
  bool FUserCanceled = false;
  bool FUserSkipped = false;
  Integer FPulledCount = 0;
  Integer FReplacedCount = 0;
  // The default answer of the next lookup.
  String FSeed;
  Integer FSkippedCount = 0;
  bool FSkipEnabled = false;
  LCID FXlatLCID = 0;
  String FXlatStr;
  TMultipleFindAction FMultipleFind = mfaSkip;
  TDuplicateAction FDuplicate = daSkip;

 private:
  // Whether the working list holds XlatStr under Same.
  bool ListHolds(const String& XlatStr, const std::function<bool(const String&, const String&)>& Same) const;
  // The pair added unless present; true on success.
  bool AddString(const String& Orig, const String& XlatStr);
  // OldXlat of Orig replaced by XlatStr; counted when it succeeds.
  void ReplaceString(const String& Orig, const String& OldXlat, const String& XlatStr);
  // Under the policies that look the text up first: the repository holds
  // translations of Orig, none of them XlatStr.
  void ResolveDuplicate(const String& Orig, const String& XlatStr);
};

// Exists while the unit is started.
extern std::unique_ptr<TUVORepositoryServices> UVORepositoryServices;

namespace uvorepositoryservice {
void Initialize();
void Finalize();
}  // namespace uvorepositoryservice

}  // namespace uvobase
