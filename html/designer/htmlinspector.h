// The property inspector's rows for the attributes of an element in the
// Design view: each reads its attribute the way the user wrote it and writes
// the new value into the page as one undoable step.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "html/designer/htmldispatchstub.h"
#include "platform/browser/webbrowser.h"
#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/ide/propinspservices.h"
#include "platform/markup/mlschema.h"

namespace markdesk {

using rtl::ComPtr;
using rtl::Integer;
using rtl::String;
using rtl::StringView;

inline const String sSetValueUndoTitle = u"SetValue";
inline const String sEditUndoTitle = u"Edit";
inline const String sDocumentItemName = u"DOCUMENT";
inline const String sPageLayoutName = u"PageLayout";
inline const String sInvalidPropertyValue = u"属性值无效";

// The edit buffer in front (the code editor the user works in); none when
// there is no code editor.
using TEditBufferSource = std::function<hostkit::TDocModule*()>;

class THTMLProperty : public rtl::TImplements<TStubIDispatch, hostkit::IProperty, hostkit::IPropertyDescription> {
 public:
  // Changed runs after every value written (the tag editor follows it).
  // Definition is the schema's entry for the attribute: its allowed values.
  THTMLProperty(browser::TWebBrowserEx& Browser, browser::Element& Element, const String& Name,
                std::function<void()> Changed = nullptr, ComPtr<markup::IWQEMLTagAttribute> Definition = nullptr);
  // In the code editor: the attribute of the tag the code-completion
  // manager's cursor stands in, in the buffer in front.
  THTMLProperty(TEditBufferSource TopEditBuffer, const String& Name, std::function<void()> Changed,
                ComPtr<markup::IWQEMLTagAttribute> Definition);

  String GetName() override { return name_; }
  hostkit::TPropertyAttributes GetAttributes() override;
  String GetValue() override;
  void SetValue(const String& Value) override;
  std::vector<String> GetValues() override;
  // The host's dialog for the attribute, as one undoable step.
  void Edit(bool DblClick) override;
  String GetDescription() override { return {}; }

 protected:
  virtual void SetAttributeValue(const String& Value);

 private:
  bool IsReadOnly();
  String TagName() const;
  // Writes what NewValue makes of the current value (when it answers true)
  // into the buffer in front, and hands the selection on again.
  void WriteInCodeEditor(const std::function<bool(String&)>& NewValue);

  // None in the code editor.
  browser::TWebBrowserEx* browser_ = nullptr;
  browser::Element* element_ = nullptr;
  String name_;
  std::function<void()> changed_;
  ComPtr<markup::IWQEMLTagAttribute> definition_;
  TEditBufferSource topEditBuffer_;
};

// The body's page layout: flow or grid positioning.
class THTMLLayoutProperty : public rtl::TImplements<TStubIDispatch, hostkit::IProperty, hostkit::IPropertyDescription> {
 public:
  THTMLLayoutProperty(browser::TWebBrowserEx& Browser, browser::Element& Body) : browser_(Browser), body_(Body) {}

  String GetName() override { return sPageLayoutName; }
  hostkit::TPropertyAttributes GetAttributes() override { return hostkit::paValueList; }
  String GetValue() override { return body_.getAttribute(u"ms_positioning").value_or(String()); }
  void SetValue(const String& Value) override;
  std::vector<String> GetValues() override { return {u"FlowLayout", u"GridLayout"}; }
  // The layout has no dialog: the code editor on top reads its current tag
  // again, and nothing changes.
  void Edit(bool) override;
  String GetDescription() override { return {}; }

 private:
  browser::TWebBrowserEx& browser_;
  browser::Element& body_;
};

// The rows for the element the user works on: the attributes its tag may
// have, with the page layout instead of the title for the body, by name;
// above them the choice between the document and the element, one page of
// rows, no hot commands, and the arrangement the host's option holds.
class THTMLSelection
    : public rtl::TImplements<TStubIDispatch, hostkit::IPropInspSelection, hostkit::IPropInspArrangement,
                              hostkit::IPropInspInstanceList, hostkit::IPropInspPages, hostkit::IPropInspHotCommands> {
 public:
  using TElementSource = std::function<browser::Element*()>;
  // SelectDocument: the user chose the document above the rows.
  THTMLSelection(browser::TWebBrowserEx& Browser, TElementSource Element, std::function<void()> Changed = nullptr,
                 std::function<void()> SelectDocument = nullptr);
  // Without a browser: the rows of the tag the code editor's cursor stands
  // in (the code-completion manager's current tag).
  THTMLSelection(TEditBufferSource TopEditBuffer, std::function<void()> Changed);
  ~THTMLSelection() override;

  Integer GetCount() override;
  ComPtr<hostkit::IProperty> GetItem(Integer Index) override { return rows_.at(static_cast<std::size_t>(Index)); }
  String GetActiveItemName() override;
  String GetActiveItemValue() override;
  bool ShowDescriptionPane() override { return true; }
  bool ShowHotCommands() override { return false; }
  bool ExpandAll() override { return true; }
  // The body is selected: the inspector shows the document.
  bool IsDocumentSelected();
  // The Design view's browser whose elements the rows stand on; none in the
  // code editor.
  const browser::TWebBrowserEx* Browser() const { return browser_; }

  hostkit::TPropInspArrangeMode GetArrangeMode() override { return arrangeMode_; }
  void SetArrangeMode(hostkit::TPropInspArrangeMode Mode) override;
  String GetActiveItem() override { return activeItem_; }
  void SetActiveItem(const String& Name) override { activeItem_ = Name; }

  Integer GetInstanceCount() override;
  String GetInstance(Integer Index) override;
  Integer GetItemIndex() override { return 0; }
  void SetItemIndex(Integer Index) override;

  Integer GetPageCount() override { return 1; }
  String GetPageName(Integer) override { return hostkit::sInspectorPropertiesPage; }
  Integer GetPageIndex() override { return 0; }
  void SetPageIndex(Integer) override {}

  Integer GetHotCommandCount() override { return 0; }
  String GetHotCommand(Integer) override { return {}; }
  bool GetHotCommandEnabled(Integer) override { return false; }
  void ExecuteHotCommand(Integer) override {}

 private:
  void InspectorOptionsChanged(rtl::TObject* Sender);
  Integer CodeEditorCount();
  void SortRows();

  // None in the code editor.
  browser::TWebBrowserEx* browser_ = nullptr;
  TElementSource element_;
  std::function<void()> changed_;
  std::function<void()> selectDocument_;
  TEditBufferSource topEditBuffer_;
  std::vector<ComPtr<hostkit::IProperty>> rows_;
  hostkit::TPropInspArrangeMode arrangeMode_;
  String activeItem_;
};

// The attribute's value as written in the element's start tag, in either
// quotes or none, its character references decoded; none when the tag has
// no such attribute.
std::optional<String> AttributeAsWritten(const browser::Element& Element, StringView Name);

}  // namespace markdesk
