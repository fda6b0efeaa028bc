// The page's base address and the addresses a save writes: the page's own
// links come back as their author wrote them, and an address the browser
// made absolute goes back relative to the page.
#include <gtest/gtest.h>

#include "html/designer/tests/designertesting.h"
#include "platform/browser/commandtarget.h"
#include "platform/browser/elements.h"
#include "platform/browser/markupservices.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;

// A project the host serves at an address.
class TWebProject final : public rtl::TImplements<hostkit::TCustomProject, hostkit::IWQEWebProject> {
 public:
  TWebProject(const String& FileName, String URLRoot)
      : TImplements(FileName, u"Marosk.Personality"), root_(std::move(URLRoot)) {}
  String GetURLRoot() override { return root_; }

 private:
  const String root_;
};

// Opens the page Name (a path under the host's folder), listed in the
// project ProjectName when there is one, served at Root when there is one.
hostkit::TDocModule& OpenPageOf(TDesignerHost& Host, const String& Name, std::string_view Bytes,
                                const char16_t* ProjectName, const char16_t* Root) {
  const String path = Host.dir.File(Name);
  rtl::ForceDirectories(rtl::ExtractFilePath(path));
  rtl::WriteFileAtomically(path, Bytes);
  if (ProjectName) {
    const String projectPath = Host.dir.File(ProjectName);
    const ComPtr<hostkit::TCustomProject> project =
        Root ? ComPtr<hostkit::TCustomProject>(rtl::MakeInterfaced<TWebProject>(projectPath, Root))
             : Host.host.OpenProject(projectPath, u"Marosk.Personality");
    if (Root) Host.host.AddProject(project);
    project->AddModule(path, String());
  }
  EXPECT_TRUE(hostkit::OpenFile(path));
  return *hostkit::FindDocModule(path);
}

TEST(DesignerBaseURL, TheBaseIsTheFilesFolderOrTheAddressItsProjectIsServedAt) {
  struct TCase {
    const char* what;
    const char16_t* page;
    const char16_t* project;  // none: the page has no project
    const char16_t* root;     // none: the project is not served
    const char16_t* base;     // relative to the host's folder, unless it has a scheme
  } cases[] = {
      {"no project", u"a/page.html", nullptr, nullptr, u"a/"},
      {"a project not served", u"b/page.html", u"b/site.kvwproj", nullptr, u"b/"},
      {"a served project, its folder", u"c/page.html", u"c/site.kvwproj", u"http://localhost/site/",
       u"http://localhost/site/"},
      {"a served project, a folder in it", u"d/pages/old/page.html", u"D/site.kvwproj", u"http://localhost/site/",
       u"http://localhost/site/pages/old/"},
      {"a served project without an address", u"e/page.html", u"e/site.kvwproj", u"", u"e/"},
  };
  TDesignerHost host;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    hostkit::TDocModule& doc = OpenPageOf(host, c.page, "<p>x</p>", c.project, c.root);
    const THTMLEditorFrame& frame = TDesignerHost::Design(doc);
    const String base = String(c.base).starts_with(u"http:") ? String(c.base) : host.dir.File(c.base);
    EXPECT_EQ(frame.WebBrowserEx1->BaseURL(), base);
  }
}

// Every link and image keeps the address its author wrote, whatever its
// kind, also where it lies under the page's base and where it was moved
// (a drag-move parses the element's markup anew); a link made in the Design
// view with an address typed relative, which the browser makes absolute, is
// saved as typed. On a page in the file system and on one its project
// serves.
TEST(DesignerBaseURL, ThePagesAddressesComeBackAsWrittenAndTypedOnes) {
  const char* const written[] = {
      "/images/a.gif", "../up.htm",       "http://elsewhere.example/x.htm",    "#top",    "mailto:a@example.org",
      "images/a.gif",  "sub/b.htm?q=1#f", "http://localhost/site/pages/c.htm", "./d.htm",
  };
  const char16_t* const typed[] = {u"sub/page.htm?q=1#f", u"../up2.htm", u"#sec", u"pics/b.gif", u"e.htm"};
  std::string page = "<html><head><title>t</title></head><body>\n";
  for (const char* address : written)
    page += std::string("<p><a href=\"") + address + "\">x</a><img src=\"" + address + "\"></p>\n";
  for (std::size_t i = 0; i < std::size(typed); ++i) page += "<p><img id=\"t" + std::to_string(i) + "\"></p>\n";
  page += "</body></html>\n";

  TDesignerHost host;
  for (const bool served : {false, true}) {
    SCOPED_TRACE(served ? "served" : "in the file system");
    const String folder = served ? u"site/" : u"files/";
    hostkit::TDocModule& doc = OpenPageOf(host, folder + u"pages/page.html", page,
                                          served ? u"site/site.kvwproj" : nullptr, u"http://localhost/site/");
    THTMLEditorFrame& frame = TDesignerHost::Design(doc);
    browser::TWebBrowserEx& browser = *frame.WebBrowserEx1;
    browser::Document& document = TDesignerHost::Page(frame);
    for (browser::Element* a : document.getElementsByTagName(u"a")) {
      if (a->RawAttribute(u"href") != u"http://localhost/site/pages/c.htm") continue;
      browser::Element& paragraph = *a->Parent()->AsElement();
      const String moved = paragraph.outerHTML();
      browser::TMarkupServices services(browser);
      services.BeginUndoUnit(u"Drop");
      browser.GetMarkupServices().RemoveElement(paragraph);
      services.InsertPointer().MoveAdjacentToElement(*document.Body(), browser::Adjacency::BeforeEnd);
      services.ParseStringMove(moved);
      services.EndUndoUnit();
      break;
    }
    browser::Element* image = nullptr;
    for (std::size_t i = 0; i < std::size(typed); ++i) {
      const auto range = browser::HTMLControlRange::Create(*document.Body());
      for (browser::Element* e : document.getElementsByTagName(u"img"))
        if (e->RawAttribute(u"id") == u"t" + rtl::IntToStr(static_cast<Integer>(i))) image = e;
      range->add(*image);
      range->select();
      browser.CommandTarget().Exec(browser::IDM_HYPERLINK, browser::OLECMDEXECOPT_DONTPROMPTUSER, typed[i]);
    }
    // The browser holds the typed addresses absolute, against the base.
    EXPECT_EQ(image->Parent()->AsElement()->RawAttribute(u"href"),
              (served ? u"http://localhost/site/pages/" : u"file://" + host.dir.File(folder + u"pages/")) + u"e.htm");

    ASSERT_TRUE(doc.Save());
    const std::string saved = host.FileBytes(doc);
    for (const char* address : written) {
      SCOPED_TRACE(address);
      EXPECT_NE(saved.find(std::string("<a href=\"") + address + "\">x</a><img src=\"" + address + "\">"),
                std::string::npos);
    }
    for (const char16_t* address : typed) {
      SCOPED_TRACE(rtl::StringToUtf8(address));
      EXPECT_NE(saved.find("<a href=\"" + rtl::StringToUtf8(address) + "\"><img id="), std::string::npos);
    }
    EXPECT_EQ(saved.find("file:"), std::string::npos);
  }
  EXPECT_EQ(host.app.Log(), std::vector<rtl::String>());
}

}  // namespace
}  // namespace markdesk
