/*
 * Keeps the pointer to the running program's version table and finds strings in a table by path. A
 * query splits the path into block and key, then compares the block with each table's language and
 * code page written as hexadecimal.
 */
#include "platform/pantil/versioninfo.h"

#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace pantil {

namespace {

const TVersionInfo* programVersionInfo = nullptr;

String BlockName(const TVersionTranslation& Translation) {
  // Language 0x0409 with code page 0x04B0 gives "040904B0".
  return rtl::IntToHex(Translation.Language, 4) + rtl::IntToHex(Translation.CodePage, 4);
}

}  // namespace

const TVersionInfo* ProgramVersionInfo() {
  return programVersionInfo;
}

const TVersionInfo* SetProgramVersionInfo(const TVersionInfo* Info) {
  const TVersionInfo* previous = programVersionInfo;
  programVersionInfo = Info;
  return previous;
}

bool VerQueryString(const TVersionInfo& Info, const String& SubBlock, String& Value) {
  static const String kPrefix = u"\\StringFileInfo\\";
  // A path shorter than the prefix is no error: substr just yields what there is, and the
  // comparison fails.
  if (!rtl::SameText(SubBlock.substr(0, kPrefix.size()), kPrefix)) return false;
  const String rest = SubBlock.substr(kPrefix.size());
  const auto slash = rest.find(u'\\');
  if (slash == String::npos) return false;
  const String block = rest.substr(0, slash);
  const String key = rest.substr(slash + 1);
  for (const TVersionStringTable& table : Info.StringTables) {
    // The search goes on after a matching block that lacks the key, so a later table of the same
    // translation can still supply it.
    if (!rtl::SameText(BlockName(table.Translation), block)) continue;
    for (const auto& [name, text] : table.Strings)
      if (rtl::SameText(name, key)) {
        Value = text;
        return true;
      }
  }
  return false;
}

}  // namespace pantil
