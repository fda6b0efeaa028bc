/*
 * Fills code templates from values and collections that the caller sets beforehand. The expander
 * gathers them in one top-level scope, which lasts across expansions until it is reset. Expanding
 * reads the template file as UTF-8 and passes its text with that scope to a recursive function,
 * which copies plain text and calls itself on a block's body once per entry.
 */
#include "platform/hostkit/core/templates.h"

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf8.h"

namespace hostkit {

namespace {

using rtl::String;

// Inside a block the entry replaces the outer scope, so its body sees no value set outside that
// entry. Names match by exact case.
String ExpandText(const String& Text, const TPropertyValues& Scope) {
  String out;
  std::size_t at = 0;
  while (at < Text.size()) {
    const std::size_t value = Text.find(u"$(", at);
    const std::size_t block = Text.find(u"<#", at);
    // npos is the largest size, so min yields it only when neither marker is left; substr then
    // copies the rest.
    const std::size_t next = std::min(value, block);
    out += Text.substr(at, next - at);
    if (next == String::npos) break;
    if (next == value) {
      const std::size_t end = Text.find(u')', value);
      if (end == String::npos) return out + Text.substr(value);
      const auto found = Scope.Values.find(Text.substr(value + 2, end - value - 2));
      // The inserted value is not scanned again: in "a$(X)b" the marker spans 1 to 4, and scanning
      // resumes at 5.
      if (found != Scope.Values.end()) out += found->second;
      at = end + 1;
      continue;
    }
    const std::size_t nameEnd = Text.find(u'>', block);
    if (nameEnd == String::npos) return out + Text.substr(block);
    const String name = Text.substr(block + 2, nameEnd - block - 2);
    const String close = u"</#" + name + u">";
    const std::size_t end = Text.find(close, nameEnd);
    // A block without its closing tag is copied unexpanded, with all text after it.
    if (end == String::npos) return out + Text.substr(block);
    const String body = Text.substr(nameEnd + 1, end - nameEnd - 1);
    if (const auto entries = Scope.Collections.find(name); entries != Scope.Collections.end())
      for (const TPropertyValues& entry : entries->second) out += ExpandText(body, entry);
    at = end + close.size();
  }
  return out;
}

class TTemplateExpander : public rtl::TInterfaced<IWQETemplateExpander> {
 public:
  rtl::HResult SetValue(const String& Name, const String& Value) override {
    values_.Values[Name] = Value;
    return rtl::S_OK;
  }
  rtl::HResult SetCollection(const String& Name, const THostCollection& Collection) override {
    values_.Collections[Name] = Collection;
    return rtl::S_OK;
  }
  rtl::HResult Reset() override {
    values_ = {};
    return rtl::S_OK;
  }
  rtl::HResult Expand(const String& Folder, const String& TemplateName, String& Text) override {
    Text.clear();
    const String file = MapHostPath(rtl::IncludeTrailingPathDelimiter(Folder) + TemplateName);
    if (!rtl::FileExists(file)) return rtl::E_FAIL;
    rtl::TFileStream stream(file, rtl::fmOpenRead);
    std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<rtl::Integer>(bytes.size()));
    Text = ExpandText(rtl::Utf8ToString(bytes), values_);
    return rtl::S_OK;
  }

 private:
  TPropertyValues values_;
};

}  // namespace

rtl::ComPtr<IWQETemplateExpander> CreateTemplateExpander() {
  return rtl::MakeInterfaced<TTemplateExpander>();
}

}  // namespace hostkit
