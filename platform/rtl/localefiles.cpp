/*
 * Finds a file's localized variant by trying ever shorter forms of the locale tag, taken from a
 * process-wide name or, while that is empty, from LANG anew at each call.
 */
#include "platform/rtl/localefiles.h"

#include <cstdlib>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace rtl {

namespace {

String GUILocaleName;

String EnvironmentLocaleName() {
  const char* lang = std::getenv("LANG");
  if (lang == nullptr) return String();
  std::string tag(lang);
  // Without either mark substr keeps the whole text; "de_DE@euro" becomes "de_DE".
  tag = tag.substr(0, tag.find_first_of(".@"));
  if (tag.empty() || tag == "C" || tag == "POSIX") return String();
  for (char& c : tag)
    if (c == '_') c = '-';
  return Utf8ToString(tag);
}

}  // namespace

String UILocaleName() {
  return GUILocaleName.empty() ? EnvironmentLocaleName() : GUILocaleName;
}

void SetUILocaleName(const String& Name) {
  GUILocaleName = Name;
}

String GetLocaleFile(const String& FileName) {
  String tag = UILocaleName();
  const String ext = ExtractFileExt(FileName);
  while (!tag.empty()) {
    const String variant = ChangeFileExt(FileName, u"." + tag + ext);
    if (FileExists(variant)) return variant;
    // Drops the last subtag: "zh-Hans-CN" goes on to "zh-Hans", then "zh", then empty, which ends
    // the loop.
    const std::size_t dash = tag.rfind(u'-');
    tag = dash == String::npos ? String() : tag.substr(0, dash);
  }
  return String();
}

}  // namespace rtl
