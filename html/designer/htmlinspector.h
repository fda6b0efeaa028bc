// The property inspector's rows for the attributes of an element in the
// Design view: each reads its attribute the way the user wrote it and writes
// the new value into the page as one undoable step.
#pragma once

#include <functional>

#include "platform/browser/webbrowser.h"
#include "platform/hostkit/ide/propinspector.h"

namespace markdesk {

inline const String sSetValueUndoTitle = u"SetValue";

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

// The attribute's value as written in the element's markup, its character
// references decoded; none when the markup has no double-quoted value.
std::optional<String> AttributeAsWritten(const browser::Element& Element, StringView Name);

}  // namespace markdesk
