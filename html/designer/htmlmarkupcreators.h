// HTMLMarkupCreators: the gallery's "Web 文档" items, each making a new,
// unsaved module with an untitled name of its own from a template in the
// "Markup" folder below the host's programs, and the project tree's nodes
// of web files.
#pragma once

#include "platform/hostkit/core/containercreators.h"
#include "platform/hostkit/core/templates.h"
#include "platform/hostkit/ide/creators.h"
#include "platform/hostkit/ide/gallery.h"

namespace markdesk {

using rtl::ComPtr;
using rtl::Integer;
using rtl::String;

inline const String sMarkupCategoryID = u"Quorvan.Markup.New";
inline const String sMarkupCategoryCaption = u"Web 文档";
inline const String sUntitledPage = u"无标题%d";
inline const String sHTMLPageCaption = u"HTML 页";
inline const String sStyleSheetCaption = u"CSS 样式表";
inline const String sXMLCaption = u"XML 文件";
inline const String sSchemaCaption = u"XML 架构";
inline const String sXSLTCaption = u"XSLT";
inline const String sJavaScriptCaption = u"JavaScript";
inline const String sXSLCaption = u"XSL 样式表";
inline const String sWMLCaption = u"WML 文档";
inline const String sStyleSheetExt = u".css";
inline const String sXMLExt = u".xml";
inline const String sSchemaExt = u".xsd";
inline const String sXSLTExt = u".xslt";
inline const String sJavaScriptExt = u".js";
inline const String sXSLExt = u".xsl";
inline const String sWMLExt = u".wml";
inline const String sWebFilesFilter =
    u"Web文件(*.html;*.htm;*.css;*.js;*.xml;*.xslt)|*.html;*.htm;*.js;*.css;*.xml;*.xslt";
inline const String sMarkupFolder = u"Markup";
inline const String sMarkupTemplateNotFound = u"找不到模板文件 %s";
// What the HTML page template is given of this package.
inline const String sMarkdeskProductName = u"markdesk";
inline const String sMarkdeskProductVersion = u"16.0";

// A named value handed to the template engine.
struct TMarkupParameter {
  String Name;
  String Value;
};

// The source of a new module: the template expanded by the host's engine.
class TMarkupSourceCreator : public rtl::TInterfaced<hostkit::IWQEModuleCreator> {
 public:
  TMarkupSourceCreator(const String& AFileName, const ComPtr<hostkit::IWQEModule>& AProject, String ATemplate,
                       std::vector<TMarkupParameter> AParameters = {});

  String GetCreatorType() override { return String(); }
  String GetImplFileName() override { return FFileName; }
  ComPtr<hostkit::IWQEModule> GetOwner() override { return FProject; }
  ComPtr<hostkit::IWQEFile> NewImplSource(const String&, const String&, const String&) override;

 private:
  String FFileName;
  ComPtr<hostkit::IWQEModule> FProject;
  String FTemplate;
  std::vector<TMarkupParameter> FParameters;
};

// The HTML page: its template is told the product's name and version.
class THTMLPageSourceCreator : public TMarkupSourceCreator {
 public:
  THTMLPageSourceCreator(const String& AFileName, const ComPtr<hostkit::IWQEModule>& AProject);
};

// A file whose template is told nothing.
class TSimpleMarkupSourceCreator : public TMarkupSourceCreator {
 public:
  TSimpleMarkupSourceCreator(const String& AFileName, const ComPtr<hostkit::IWQEModule>& AProject,
                             const String& ATemplate)
      : TMarkupSourceCreator(AFileName, AProject, ATemplate) {}
};

// The XHTML page, named as the HTML page is.
class TXHTMLPageSourceCreator : public TSimpleMarkupSourceCreator {
 public:
  TXHTMLPageSourceCreator(const String& AFileName, const ComPtr<hostkit::IWQEModule>& AProject)
      : TSimpleMarkupSourceCreator(AFileName, AProject, u"XHTMLTemplate.htm") {}
};

// The template TemplateName of the "Markup" folder below the host's
// programs, expanded with Parameters. The engine is made once per process
// and remembers the folder of that moment; it is reset before every use.
// A template that cannot be read raises an exception naming it.
String ExpandMarkupTemplate(const String& TemplateName, const std::vector<TMarkupParameter>& Parameters);

// The active project of the host's main project group; none.
ComPtr<hostkit::IWQEModule> ActiveMarkupProject();
// The folder new files are named in: the active project's, else the host's
// start-up folder; with a trailing delimiter.
String NewFileFolder();
// The first name of Pattern (with "%d") in NewFileFolder from 1 on that is
// neither a file nor an open module.
String UniqueNewFileName(const String& Pattern);

class TMarkupTemplateItem : public hostkit::TNewTemplate {
 public:
  String FileName() { return UniqueNewFileName(BasePageName()); }
  virtual void Selected(bool BrowseOption);
  void Execute() override { Selected(false); }
  // The module current when the item was chosen.
  const ComPtr<hostkit::IWQEModule>& DocModule() const { return FDocModule; }

 protected:
  virtual String BasePageName() = 0;
  virtual ComPtr<hostkit::IWQEModuleCreator> GetCreator() = 0;

  ComPtr<hostkit::IWQEModule> FDocModule;
};

class TNewHTMLPage : public TMarkupTemplateItem {
 protected:
  String BasePageName() override { return sUntitledPage + u".htm"; }
  ComPtr<hostkit::IWQEModuleCreator> GetCreator() override;
};

// Not in the gallery.
class TNewXHTMLPage : public TNewHTMLPage {
 protected:
  ComPtr<hostkit::IWQEModuleCreator> GetCreator() override;
};

// An item of a file kind whose new module is shown in its default view.
class TNewSimpleMarkupPage : public hostkit::TNewTemplate {
 public:
  virtual void Selected(bool BrowseOption);
  void Execute() override { Selected(false); }

 protected:
  virtual ComPtr<hostkit::IWQEModuleCreator> GetCreator() = 0;
  // The new module before it is shown.
  virtual void Created(const ComPtr<hostkit::IWQEModule>&) {}
};

// An item whose new file is read and written as UTF-8.
class TNewUTF8MarkupPage : public TNewSimpleMarkupPage {
 protected:
  void Created(const ComPtr<hostkit::IWQEModule>& Module) override;
};

inline constexpr char16_t kCSSTemplate[] = u"CSSTemplate.css";
inline constexpr char16_t kXMLTemplate[] = u"XMLTemplate.xml";
inline constexpr char16_t kXSDTemplate[] = u"XSDTemplate.xsd";
inline constexpr char16_t kXSLTTemplate[] = u"XSLTTemplate.xslt";
inline constexpr char16_t kJSTemplate[] = u"JSTemplate.js";
inline constexpr char16_t kXSLTemplate[] = u"XSLTemplate.xsl";
inline constexpr char16_t kWMLTemplate[] = u"WMLTemplate.wml";

// The creator of a simple item's new file: an untitled name with Ext in
// NewFileFolder, for the active project, from the template Template.
template <const String* Ext, const char16_t* Template>
class TMarkupFileCreatorOf : public TSimpleMarkupSourceCreator {
 public:
  TMarkupFileCreatorOf()
      : TSimpleMarkupSourceCreator(UniqueNewFileName(sUntitledPage + *Ext), ActiveMarkupProject(), Template) {}
};

using TStyleSheetCreator = TMarkupFileCreatorOf<&sStyleSheetExt, kCSSTemplate>;
using TJavaScriptCreator = TMarkupFileCreatorOf<&sJavaScriptExt, kJSTemplate>;
using TSchemaCreator = TMarkupFileCreatorOf<&sSchemaExt, kXSDTemplate>;
using TWMLCreator = TMarkupFileCreatorOf<&sWMLExt, kWMLTemplate>;
using TXSLTCreator = TMarkupFileCreatorOf<&sXSLTExt, kXSLTTemplate>;
using TXMLCreator = TMarkupFileCreatorOf<&sXMLExt, kXMLTemplate>;
using TXSLCreator = TMarkupFileCreatorOf<&sXSLExt, kXSLTemplate>;

// A simple item: the new file of its creator.
template <class Base, class Creator>
class TNewMarkupFileOf : public Base {
 protected:
  ComPtr<hostkit::IWQEModuleCreator> GetCreator() override { return rtl::MakeInterfaced<Creator>(); }
};

using TNewStyleSheet = TNewMarkupFileOf<TNewSimpleMarkupPage, TStyleSheetCreator>;
using TNewJavaScript = TNewMarkupFileOf<TNewSimpleMarkupPage, TJavaScriptCreator>;
using TNewSchema = TNewMarkupFileOf<TNewSimpleMarkupPage, TSchemaCreator>;
using TNewWML = TNewMarkupFileOf<TNewSimpleMarkupPage, TWMLCreator>;
using TNewXSLT = TNewMarkupFileOf<TNewUTF8MarkupPage, TXSLTCreator>;
using TNewXML = TNewMarkupFileOf<TNewUTF8MarkupPage, TXMLCreator>;
using TNewXSL = TNewMarkupFileOf<TNewUTF8MarkupPage, TXSLCreator>;

class THTMLTool : public rtl::TInterfaced<hostkit::IContainerCreator> {
 public:
  bool CanHandle(const String& FileName) override;
  void DefaultFor(std::vector<String>& List) override;
  String GetContainerId() override { return u"HTMLTool"; }
  ComPtr<hostkit::IItemContainer> CreateContainer(const String& FileName, const String& SecondName,
                                                  const ComPtr<hostkit::IProjectItemCreator>& ItemCreator,
                                                  hostkit::TStdContainer* GraphLocation, bool& Flag) override;
};

// Declares the other web files' extensions and their file-dialog filter;
// makes no nodes.
class TWebFilesTool : public rtl::TInterfaced<hostkit::IContainerCreator> {
 public:
  bool CanHandle(const String&) override { return false; }
  void DefaultFor(std::vector<String>& List) override;
  String GetContainerId() override { return u"WebFile"; }
  ComPtr<hostkit::IItemContainer> CreateContainer(const String&, const String&,
                                                  const ComPtr<hostkit::IProjectItemCreator>&, hostkit::TStdContainer*,
                                                  bool&) override {
    return nullptr;
  }
  String GetFilters() { return sWebFilesFilter; }
};

void RegisterMarkupGalleryItems();
// Takes the items out of the gallery again: their code goes with the
// package.
void UnRegisterMarkupGalleryItems();
void RegisterMarkupContainers();
void UnRegisterMarkupContainers();

namespace htmlmarkupcreators {
// Frees the template engine.
void Finalize();
}  // namespace htmlmarkupcreators

}  // namespace markdesk
