/*
 * Reads a host description line by line and carries out each line on the host at once, so the
 * effects of earlier lines remain when a later one fails. A line is a keyword, a blank and the
 * rest. Targets, modules and options go to the project opened last, so they must follow a project
 * line.
 */
#include "platform/hostkit/core/hostloader.h"

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

class TLoader {
 public:
  TLoader(THost& Host, const String& FileName) : host_(Host), fileName_(FileName) {}

  void Run() {
    rtl::TStringList lines;
    lines.SetText(rtl::Utf8ToString(rtl::ReadFileBytes(fileName_)));
    for (Integer i = 0; i < lines.Count(); ++i) {
      line_ = i + 1;
      const String line = rtl::Trim(lines.Strings(i));
      if (!line.empty() && line[0] != u'#') Apply(line);
    }
  }

 private:
  void Apply(const String& Line) {
    const std::size_t blank = Line.find(u' ');
    const String keyword = Line.substr(0, blank);
    const String rest = blank == String::npos ? String() : rtl::Trim(Line.substr(blank + 1));
    // Only the first bar splits: "a|b|c" gives "a" and "b|c". Without a bar, first is the whole
    // rest and second is empty.
    const String first = rest.substr(0, rest.find(u'|'));
    const String second = rest.find(u'|') == String::npos ? String() : rest.substr(rest.find(u'|') + 1);
    if (rest.empty()) Fail(u"\"" + keyword + u"\" names nothing");
    if (keyword == u"project") {
      if (second.empty()) Fail(u"a project needs a personality: project <file>|<personality>");
      project_ = host_.OpenProject(first, second);
    } else if (keyword == u"document") {
      const String path = MapHostPath(rest);
      // The document keeps the name as written; the mapped path serves only for reading. A file
      // that does not exist opens as an empty document.
      host_.OpenDocument(rest, rtl::FileExists(path) ? rtl::ReadFileBytes(path) : std::string());
    } else if (keyword == u"active") {
      const auto project = host_.Group().FindProject(rest);
      if (!project) Fail(u"no project \"" + rest + u"\" is open");
      // This leaves project_ alone, so later target, module and option lines still go to the
      // project opened last.
      host_.Group().SetActiveProject(project);
    } else {
      ApplyToProject(keyword, rest, first, second);
    }
  }

  void ApplyToProject(const String& Keyword, const String& Rest, const String& First, const String& Second) {
    // Tested before project_, so that a misspelt keyword is reported as unknown even when no
    // project is open.
    if (Keyword != u"target" && Keyword != u"module" && Keyword != u"option")
      Fail(u"unknown line \"" + Keyword + u"\"");
    if (!project_) Fail(u"\"" + Keyword + u"\" before any project");
    if (Keyword == u"target") {
      project_->SetTargetName(Rest);
    } else if (Keyword == u"module") {
      project_->AddModule(First, Second);
    } else {
      const std::size_t equals = Rest.find(u'=');
      // The first equals sign splits: "a=b=c" sets a to "b=c", and "a=" sets an empty value, but
      // "=b" fails.
      if (equals == String::npos || equals == 0) Fail(u"an option is written <name>=<value>");
      project_->GetProjectOptions()->SetOptionValue(Rest.substr(0, equals), rtl::Variant(Rest.substr(equals + 1)));
    }
  }

  [[noreturn]] void Fail(const String& What) const {
    throw EHostDescriptionError(fileName_ + u"(" + rtl::IntToStr(line_) + u"): " + What);
  }

  THost& host_;
  const String fileName_;
  Integer line_ = 0;
  rtl::ComPtr<TCustomProject> project_;
};

}  // namespace

void LoadHostDescription(THost& Host, const String& FileName) {
  TLoader(Host, FileName).Run();
}

}  // namespace hostkit
