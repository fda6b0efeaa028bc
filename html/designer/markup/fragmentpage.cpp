// The fragment test: the host's parser run over the page until a tag makes
// it whole.
#include "html/designer/markup/fragmentpage.h"

#include "html/designer/markup/mldombuilder_shared.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

namespace {

class TWholePageTag : public rtl::TInterfaced<markup::IWQEMLElementCallback> {
 public:
  explicit TWholePageTag(markup::TMLParser& Parser) : parser_(Parser) {}
  void OnElement(rtl::TObject*, rtl::IInterface*, markup::TTagType Kind, rtl::Integer, rtl::Integer, bool& Stop) override {
    // Only a start tag's name is worth asking for.
    found_ = Kind == markup::ttOpenTag && OpensWholePage(Kind, parser_.GetCurrentTagName());
    Stop = found_;
  }
  void InvalidateElements() override { found_ = false; }
  bool Found() const { return found_; }

 private:
  markup::TMLParser& parser_;
  bool found_ = false;
};

}  // namespace

bool OpensWholePage(markup::TTagType Kind, rtl::StringView Name) {
  // "<body/>" opens nothing to the host's parser, nor does a tag inside a
  // server block or a comment, which it reads as such.
  return Kind == markup::ttOpenTag &&
         (rtl::SameText(Name, u"html") || rtl::SameText(Name, u"body") || rtl::SameText(Name, u"frameset"));
}

bool IsHeadContent(rtl::StringView Name) {
  static constexpr std::u16string_view kNames[] = {u"base",     u"basefont", u"bgsound", u"link",     u"meta", u"noframes",
                                                   u"noscript", u"script",   u"style",   u"template", u"title"};
  return builder::IsNameIn(Name, kNames);
}

bool IsBodyText(rtl::StringView Text) { return !builder::IsWhiteSpaceOnly(Text); }

bool IsFragmentPage(const markup::TMLBufferProducer& Page, const markup::TMLSymbolManager& Settings) {
  markup::TMLSymbolManager manager;
  manager.SetIsASPEnabled(Settings.GetIsASPEnabled());
  manager.SetSchemaFile(Settings.GetSchemaFile());
  const auto tag = rtl::MakeInterfaced<TWholePageTag>(manager.Parser());
  manager.Parser().AddCallback(tag.get());
  manager.Parser().Parse(markup::kParseToEnd, Page);
  manager.Parser().RemoveCallback(tag.get());
  return !tag->Found();
}

}  // namespace markdesk
