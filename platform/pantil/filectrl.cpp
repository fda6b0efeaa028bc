#include "platform/pantil/filectrl.h"

#include "platform/rtl/fileutils.h"

namespace pantil {

using rtl::Char;
using rtl::Integer;
using rtl::String;

namespace {

const String kEllipsis = u"...";

// Takes the first real folder off Dir, standing "..." in for everything cut
// so far; a root delimiter stays in front. Empty once no folder is left.
String CutFirstDirectory(String Dir, Char Delim) {
  const bool root = !Dir.empty() && Dir[0] == Delim;
  if (root) Dir.erase(0, 1);
  if (Dir.compare(0, kEllipsis.size() + 1, kEllipsis + Delim) == 0) Dir.erase(0, kEllipsis.size() + 1);
  const auto at = Dir.find(Delim);
  Dir = at == String::npos ? String() : kEllipsis + Delim + Dir.substr(at + 1);
  return root && !Dir.empty() ? Delim + Dir : Dir;
}

}  // namespace

String MinimizeName(const String& FileName, const TCanvas& Canvas, Integer MaxLen) {
  String dir = rtl::ExtractFilePath(FileName);
  const String name = rtl::ExtractFileName(FileName);
  const Char delim = dir.find(u'\\') != String::npos ? u'\\' : u'/';
  String drive;
  if (dir.size() >= 2 && dir[1] == u':') {
    drive = dir.substr(0, 2);
    dir.erase(0, 2);
  }
  String result = FileName;
  while ((!dir.empty() || !drive.empty()) && Canvas.TextWidth(result) > MaxLen) {
    if (dir.empty() || dir == String(1, delim) + kEllipsis + delim) {
      drive.clear();
      if (!dir.empty()) dir = kEllipsis + delim;
    } else {
      dir = CutFirstDirectory(dir, delim);
    }
    result = drive + dir + name;
  }
  return result;
}

}  // namespace pantil
