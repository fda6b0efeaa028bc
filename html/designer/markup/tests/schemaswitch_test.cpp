// A page's document type picks the schema the page is built and checked
// with, for that page only, and the page is built once.
#include <gtest/gtest.h>

#include <string>

#include "html/designer/markup/mldombuilder.h"

namespace markdesk {
namespace {

TEST(BuilderSchema, ADocumentTypeOfAnotherSchemaHoldsForItsPageAndBuildsItOnce) {
  const String strict = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">";
  struct TCase {
    const char* name;
    String before;
  };
  const TCase cases[] = {{"a comment before the document type", u"<!-- c -->\n"},
                         {"a tag before the document type", u"<span>x</span>"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    markup::TMLSymbolManager manager;
    TMLDOMBuilder builder;
    builder.SetMLSymbolManager(&manager);
    builder.SetGenerateWarnings(true);
    int documentTypes = 0;
    builder.OnElementCallback = [&](rtl::TObject*, rtl::IInterface*, TTagType Kind, Integer, Integer, bool&) {
      documentTypes += Kind == ttDocType;
    };
    builder.BuildDOM(c.before + strict + u"<center>x</center>", u"strict.html");
    EXPECT_EQ(documentTypes, 1);
    // The strict schema has no center element.
    EXPECT_EQ(builder.Errors() & mlwUnknownElement, mlwUnknownElement);
    builder.BuildDOM(u"<center>x</center>", u"plain.html");
    EXPECT_EQ(builder.Errors(), 0);
  }
}

}  // namespace
}  // namespace markdesk
