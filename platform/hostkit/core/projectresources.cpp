/*
 * Keeps an optional copy of a project's version information in memory and turns it into the text
 * of the resource file when saved.
 */
#include "platform/hostkit/core/projectresources.h"

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

void TProjectResourceFile::WriteVersionInfo(const TVersionInfoOptions& Info) {
  // Starts from a fresh object, so nothing of an earlier version resource remains, such as keys
  // that Info lacks.
  versionInfo_.emplace();
  versionInfo_->IncludeVersionInfo = Info.IncludeVersionInfo;
  versionInfo_->Keys = Info.Keys;
  versionInfo_->AssignVersion(Info);
  versionInfo_->Locale = Info.Locale;
}

void TProjectResourceFile::Save() const {
  String text;
  // Without version information the text stays empty, and the file is still written, replacing
  // earlier contents.
  if (versionInfo_) {
    const TVersionInfoOptions& info = *versionInfo_;
    text = u"[VersionInfo]\r\n";
    text += rtl::Format(u"FileVersion=%d.%d.%d.%d\r\nLocale=%u\r\nCodePage=%u\r\n",
                        {info.MajorVersion, info.MinorVersion, info.Release, info.Build, info.Locale, info.CodePage});
    for (const auto& [key, value] : info.Keys) text += key + u"=" + value + u"\r\n";
  }
  rtl::WriteFileAtomically(MapHostPath(fileName_), rtl::StringToUtf8(text));
}

}  // namespace hostkit
