#include "platform/browser/urls.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/sysutils.h"

namespace browser {

namespace {

// An address in parts.
struct TUrlParts {
  String Scheme;  // lower case
  String Host;
  String Path;  // from its first "/"; without one, the address names no place in a tree ("mailto:")
  String Rest;  // the query and the fragment, from "?" or "#"

  bool Hierarchical() const { return !Path.empty() && Path[0] == u'/'; }
  String DisplayName() const { return Scheme + u":" + (Hierarchical() ? u"//" + Host : String()) + Path + Rest; }
};

bool IsAsciiLetter(char16_t C) {
  return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z');
}

bool IsDrive(StringView S) {
  return S.size() == 2 && IsAsciiLetter(S[0]) && S[1] == u':';
}

void SplitRest(StringView Text, String& Path, String& Rest) {
  const std::size_t at = Text.find_first_of(u"?#");
  Path = String(Text.substr(0, at));
  Rest = at == StringView::npos ? String() : String(Text.substr(at));
}

std::optional<TUrlParts> ParseAbsolute(StringView Url) {
  String s(Url);
  const bool share = s.starts_with(u"\\\\");
  for (char16_t& c : s) {
    if (c == u'\\') c = u'/';
  }
  TUrlParts parts;
  if (IsDrive(StringView(s).substr(0, 2)) && (s.size() == 2 || s[2] == u'/')) {
    parts.Scheme = u"file";
    // A bare drive names its root.
    parts.Path = u"/" + s + (s.size() == 2 ? u"/" : u"");
    return parts;
  }
  StringView rest = s;
  if (share) {
    parts.Scheme = u"file";
    rest.remove_prefix(2);
  } else {
    const std::size_t colon = s.find(u':');
    if (colon == String::npos || colon < 2 || !IsAsciiLetter(s[0])) return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
      const char16_t c = s[i];
      if (!(IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')) return std::nullopt;
    }
    parts.Scheme = rtl::LowerCase(s.substr(0, colon));
    rest = StringView(s).substr(colon + 1);
    if (!rest.starts_with(u"//")) {
      SplitRest(rest, parts.Path, parts.Rest);
      return parts;
    }
    rest.remove_prefix(2);
  }
  const std::size_t end = std::min(rest.find(u'/'), rest.find_first_of(u"?#"));
  parts.Host = String(rest.substr(0, end));
  SplitRest(end == StringView::npos ? StringView() : rest.substr(end), parts.Path, parts.Rest);
  // "file://c:/dir" names a drive, not a server.
  if (parts.Scheme == u"file" && IsDrive(parts.Host)) {
    parts.Path = u"/" + parts.Host + parts.Path;
    parts.Host.clear();
  }
  return parts;
}

std::vector<String> Segments(StringView Path) {
  std::vector<String> out;
  std::size_t from = Path.starts_with(u'/') ? 1 : 0;
  while (from <= Path.size()) {
    std::size_t end = Path.find(u'/', from);
    if (end == StringView::npos) end = Path.size();
    out.emplace_back(Path.substr(from, end - from));
    from = end + 1;
  }
  return out;
}

// The folder a page's address stands in, as its segments ("/c:/site/a.htm"
// gives c:, site). A bare drive is its root.
std::vector<String> FolderOf(const TUrlParts& Page) {
  std::vector<String> folder = Segments(Page.Path);
  if (!(folder.size() == 1 && IsDrive(folder[0]))) folder.pop_back();
  return folder;
}

// The path of Relative in the folder, with "." and ".." taken out; ".."
// never leaves a drive.
String Merge(std::vector<String> Folder, StringView Relative) {
  const std::vector<String> segments = Segments(Relative);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const String& s = segments[i];
    const bool last = i + 1 == segments.size();
    if (s == u"..") {
      if (!Folder.empty() && !(Folder.size() == 1 && IsDrive(Folder[0]))) Folder.pop_back();
      if (last) Folder.emplace_back();
    } else if (s == u".") {
      if (last) Folder.emplace_back();
    } else {
      Folder.push_back(s);
    }
  }
  String path;
  for (const String& s : Folder) path += u"/" + s;
  return path.empty() ? String(u"/") : path;
}

// The address as the browser takes it on the page at Base.
TUrlParts Resolve(const TUrlParts& Base, StringView Url) {
  if (const std::optional<TUrlParts> absolute = ParseAbsolute(Url)) return *absolute;
  if (Url.starts_with(u"//")) return *ParseAbsolute(Base.Scheme + u":" + String(Url));
  TUrlParts parts = Base;
  String path;
  SplitRest(Url, path, parts.Rest);
  if (path.starts_with(u'/')) {
    parts.Path = path;
  } else if (!path.empty()) {
    parts.Path = Merge(FolderOf(Base), path);
  }
  return parts;
}

std::optional<String> RelativePathTo(const TUrlParts& Base, const TUrlParts& Target) {
  if (Base.Scheme != Target.Scheme || !rtl::SameText(Base.Host, Target.Host) || !Base.Hierarchical() ||
      !Target.Hierarchical()) {
    return std::nullopt;
  }
  // File names ignore case, as on the platform the pages come from.
  const bool ignoreCase = Base.Scheme == u"file";
  const auto same = [&](const String& A, const String& B) { return ignoreCase ? rtl::SameText(A, B) : A == B; };
  const std::vector<String> folder = FolderOf(Base);
  const std::vector<String> target = Segments(Target.Path);
  if (!folder.empty() && IsDrive(folder[0]) && !same(folder[0], target[0])) return std::nullopt;
  std::size_t common = 0;
  while (common < folder.size() && common + 1 < target.size() && same(folder[common], target[common])) ++common;
  String relative;
  for (std::size_t i = common; i < folder.size(); ++i) relative += u"../";
  for (std::size_t i = common; i < target.size(); ++i) relative += (i > common ? u"/" : u"") + target[i];
  return relative + Target.Rest;
}

// A base that is a path of the host's file system is a file address; one
// without scheme or drive stands on drive C:.
TUrlParts BaseParts(StringView BaseUrl) {
  if (BaseUrl.empty()) return *ParseAbsolute(u"c:");
  if (const std::optional<TUrlParts> parts = ParseAbsolute(BaseUrl)) return *parts;
  if (BaseUrl.starts_with(u'/') && !BaseUrl.starts_with(u"//")) {
    TUrlParts parts;
    parts.Scheme = u"file";
    SplitRest(BaseUrl, parts.Path, parts.Rest);
    return parts;
  }
  return *ParseAbsolute(u"c:/" + String(BaseUrl));
}

}  // namespace

bool IsAbsoluteURL(StringView Url) {
  return ParseAbsolute(Url).has_value();
}

String ResolveURL(StringView Base, StringView Url) {
  return Resolve(BaseParts(Base), Url).DisplayName();
}

std::optional<String> RelativeURLPath(StringView Base, StringView Url) {
  const TUrlParts base = BaseParts(Base);
  return RelativePathTo(base, Resolve(base, Url));
}

}  // namespace browser
