/*
 * Renames a to-do file, falling back to a journaled copy and delete, and settles an interrupted
 * fallback later. MoveToDoFile writes the old name to the journal before it copies, and
 * CompleteToDoFileMove reads that name back to decide whether the old file can go.
 */
#include "todo/idetodomove.h"

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"

namespace tasknotes {

namespace {

bool SameBytes(const String& A, const String& B) {
  try {
    return rtl::ReadFileBytes(A) == rtl::ReadFileBytes(B);
  } catch (const rtl::Exception&) {
    // A file that cannot be read counts as different, so the old file is kept.
    return false;
  }
}

}  // namespace

String MoveJournalName(const String& To) {
  return To + u"~move";
}

bool MoveToDoFile(const String& From, const String& To) {
  if (rtl::RenameFile(From, To)) return true;
  const String journal = MoveJournalName(To);
  try {
    rtl::WriteFileAtomically(journal, rtl::StringToUtf8(From));
  } catch (const rtl::Exception&) {
    return false;
  }
  // The copy is written whole or not at all and never replaces a file.
  bool moved = rtl::CopyFile(From, To, true);
  // An old file that cannot be deleted stays the valid one, so the copy is removed again.
  if (moved && !rtl::DeleteFile(From)) {
    rtl::DeleteFile(To);
    moved = false;
  }
  rtl::DeleteFile(journal);
  return moved;
}

String CompleteToDoFileMove(const String& To) {
  const String journal = MoveJournalName(To);
  if (!rtl::FileExists(journal)) return {};
  String from;
  try {
    from = rtl::Utf8ToString(rtl::ReadFileBytes(journal));
  } catch (const rtl::Exception&) {
    return {};
  }
  // The delete comes last in the chain, so it runs only once both files exist with equal bytes.
  const bool finished = rtl::FileExists(To) && rtl::FileExists(from) && SameBytes(from, To) && rtl::DeleteFile(from);
  rtl::DeleteFile(journal);
  return finished ? from : String();
}

}  // namespace tasknotes
