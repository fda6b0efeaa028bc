#include "html/designer/htmlutil.h"
#include "platform/browser/urls.h"

namespace markdesk {

// Only what names its place from a root (a scheme, a drive, a share, or the
// server's root) is made relative; a relative address stays as it is.
String RelativeUrlPath(const String& BaseUrl, const String& Url) {
  if (!browser::IsAbsoluteURL(Url) && !Url.starts_with(u'/') && !Url.starts_with(u'\\')) return String();
  if (browser::ResolveURL(BaseUrl, Url).find(u'/') == String::npos) return String();
  return browser::RelativeURLPath(BaseUrl, Url).value_or(String());
}

bool TFixAbsoluteUrlPaths::FixAbsoluteUrlPaths(const String& ABaseUrl, browser::Document& ADocument,
                                               const TFixAbsoluteUrlPathsFilterProc& AFilterProc) {
  Element* body = ADocument.Body();
  return body != nullptr && FixAbsoluteUrlPaths(ABaseUrl, *body, AFilterProc);
}

// The browser here keeps addresses as they were written, where the one the
// designer was made for made them absolute on load: an attribute that is
// relative already is left as it is.
bool TFixAbsoluteUrlPaths::FixAbsoluteUrlPaths(const String& ABaseUrl, Element& ARootElement,
                                               const TFixAbsoluteUrlPathsFilterProc& AFilterProc) {
  bool changed = false;
  const std::pair<const char16_t*, const char16_t*> attributes[] = {{u"A", u"href"}, {u"IMG", u"src"}};
  for (const auto& [tag, name] : attributes) {
    for (Element* e : ARootElement.getElementsByTagName(tag)) {
      const String value = e->RawAttribute(name).value_or(String());
      if (value.empty() || (AFilterProc && !AFilterProc(e))) continue;
      const String relative = RelativeUrlPath(ABaseUrl, value);
      if (relative.empty() || relative == value) continue;
      e->setAttribute(name, relative);
      changed = true;
    }
  }
  return changed;
}

}  // namespace markdesk
