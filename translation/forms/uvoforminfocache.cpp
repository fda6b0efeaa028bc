/*
 * Keeps what was read of each form in a map keyed by the form's file name. A lookup stamps the
 * form and its source through stat and compares both stamps and the source name with the kept
 * entry. Only a mismatch calls the reader, and the answer is then copied out of the entry either
 * way.
 */
#include "translation/forms/uvoforminfocache.h"

#include <sys/stat.h>

#include "platform/rtl/utf8.h"

namespace mfm160 {

namespace {

bool SameTime(const timespec& A, const timespec& B) {
  return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
}

}  // namespace

TFileStamp TFileStamp::Of(const String& FileName) {
  struct stat info {};
  TFileStamp stamp;
  // A stat that fails for whatever reason gives the stamp of no file.
  if (::stat(StringToUtf8(FileName).c_str(), &info) != 0) return stamp;
  stamp.Exists = true;
  stamp.Device = info.st_dev;
  stamp.Inode = info.st_ino;
  stamp.Size = info.st_size;
  stamp.Modified = info.st_mtim;
  stamp.Changed = info.st_ctim;
  return stamp;
}

bool TFileStamp::operator==(const TFileStamp& Other) const {
  if (Exists != Other.Exists) return false;
  // Two absent files count as equal, so a form without a source stays cached until that source
  // appears.
  return !Exists || (Device == Other.Device && Inode == Other.Inode && Size == Other.Size &&
                     SameTime(Modified, Other.Modified) && SameTime(Changed, Other.Changed));
}

void TFormInfoCache::Get(const String& FileName, const String& Source, TFormInfo& Info,
                         const std::function<void(TFormInfo&, bool SourceExists)>& Read) {
  // Stamped before the files are read: a change made while they are read
  // leaves an entry the next question does not take.
  const TFileStamp formStamp = TFileStamp::Of(FileName);
  const TFileStamp sourceStamp = TFileStamp::Of(Source);
  auto found = FEntries.find(FileName);
  if (found == FEntries.end() || found->second.Source != Source || found->second.FormStamp != formStamp ||
      found->second.SourceStamp != sourceStamp) {
    // Read fills a fresh record, so nothing the caller left in Info gets into the cache; if Read
    // throws, the old entry stays as it was.
    TFormInfo read;
    Read(read, sourceStamp.Exists);
    // One entry per form: asking for the same form with another source replaces it.
    found = FEntries
                .insert_or_assign(FileName, TEntry{Source, formStamp, sourceStamp, read.ObjectName, read.FormClass,
                                                   read.Ancestor, read.DesignClass})
                .first;
  }
  const TEntry& entry = found->second;
  Info.ObjectName = entry.ObjectName;
  Info.FormClass = entry.FormClass;
  Info.Ancestor = entry.Ancestor;
  Info.DesignClass = entry.DesignClass;
}

}  // namespace mfm160
