// What a project run learns of each form: its root class and object, read
// from the form, and the ancestor of its class, from the source beside it.
// Every language of a run asks for every form; the answer is kept while
// neither file changes, so that each is read and tokenized once a run.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <unordered_map>

#include "translation/forms/uvomfmcommon.h"

namespace mfm160 {

// Which file a name leads to, and which version of it: a file written or
// replaced since (even within the clock's resolution: its change time moves,
// a replaced file has another identity) bears another stamp. A name that
// leads to no file bears the stamp of none.
struct TFileStamp {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  timespec Changed{};

  static TFileStamp Of(const String& FileName);
  bool operator==(const TFileStamp& Other) const;
};

class TFormInfoCache {
 public:
  // Fills Info with what is known of the form FileName and its source
  // Source (IsPantil is left alone): as kept, when both files bear the
  // stamps they had when it was read; otherwise as Read fills it in, which
  // is kept from then on. Read is told whether Source existed when stamped,
  // which it need not ask again.
  void Get(const String& FileName, const String& Source, TFormInfo& Info,
           const std::function<void(TFormInfo&, bool SourceExists)>& Read);

 private:
  struct TEntry {
    String Source;
    TFileStamp FormStamp;
    TFileStamp SourceStamp;
    String ObjectName;
    String FormClass;
    String Ancestor;
    String DesignClass;
  };
  std::unordered_map<String, TEntry> FEntries;
};

}  // namespace mfm160
