// The property inspector's rows for the attributes of an element in the
// Design view: each reads its attribute the way the user wrote it and writes
// the new value into the page as one undoable step.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/browser/webbrowser.h"
#include "platform/hostkit/ide/propinspector.h"

namespace markdesk {

using namespace rtl;

inline const String sSetValueUndoTitle = u"SetValue";
inline const String sEditUndoTitle = u"Edit";
inline const String sDocumentItemName = u"DOCUMENT";
inline const String sPageLayoutName = u"PageLayout";

class THTMLProperty : public rtl::TImplements<rtl::TInterfacedObject, hostkit::IProperty> {
 public:
  // Changed runs after every value written (the tag editor follows it).
  THTMLProperty(browser::TWebBrowserEx& Browser, browser::Element& Element, const String& Name,
                std::function<void()> Changed = nullptr);

  String GetName() override { return name_; }
  hostkit::TPropertyAttributes GetAttributes() override;
  String GetValue() override;
  void SetValue(const String& Value) override;
  std::vector<String> GetValues() override { return {}; }
  void Edit(bool) override {}

 protected:
  virtual void SetAttributeValue(const String& Value);

 private:
  browser::TWebBrowserEx& browser_;
  browser::Element& element_;
  String name_;
  std::function<void()> changed_;
};

// The body's page layout: flow or grid positioning.
class THTMLLayoutProperty : public rtl::TImplements<rtl::TInterfacedObject, hostkit::IProperty> {
 public:
  THTMLLayoutProperty(browser::TWebBrowserEx& Browser, browser::Element& Body) : browser_(Browser), body_(Body) {}

  String GetName() override { return sPageLayoutName; }
  hostkit::TPropertyAttributes GetAttributes() override { return hostkit::paValueList; }
  String GetValue() override { return body_.getAttribute(u"ms_positioning").value_or(String()); }
  void SetValue(const String& Value) override;
  std::vector<String> GetValues() override { return {u"FlowLayout", u"GridLayout"}; }
  void Edit(bool) override {}

 private:
  browser::TWebBrowserEx& browser_;
  browser::Element& body_;
};

// The rows for the element the user works on: the attributes its tag may
// have, with the page layout instead of the title for the body, by name.
class THTMLSelection : public rtl::TImplements<rtl::TInterfacedObject, hostkit::IPropInspSelection> {
 public:
  using TElementSource = std::function<browser::Element*()>;
  THTMLSelection(browser::TWebBrowserEx& Browser, TElementSource Element, std::function<void()> Changed = nullptr)
      : browser_(Browser), element_(std::move(Element)), changed_(std::move(Changed)) {}

  Integer GetCount() override;
  ComPtr<hostkit::IProperty> GetItem(Integer Index) override { return rows_.at(static_cast<std::size_t>(Index)); }
  String GetActiveItemName() override;
  String GetActiveItemValue() override;
  // The body is selected: the inspector shows the document.
  bool IsDocumentSelected();

 private:
  browser::TWebBrowserEx& browser_;
  TElementSource element_;
  std::function<void()> changed_;
  std::vector<ComPtr<hostkit::IProperty>> rows_;
};

// The attribute's value as written in the element's markup, its character
// references decoded; none when the markup has no double-quoted value.
std::optional<String> AttributeAsWritten(const browser::Element& Element, StringView Name);

}  // namespace markdesk
