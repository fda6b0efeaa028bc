// What the tag dialog tests share: the class library started, a browser with
// a page, and the page's body read back as text.
#pragma once

#include <gtest/gtest.h>

#include "platform/browser/serialize.h"
#include "platform/browser/webbrowser.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"

namespace markpanels::testing {

class DialogTest : public ::testing::Test {
 protected:
  void Load(rtl::StringView Html) { browser_->LoadFromString(Html); }
  browser::Document& Doc() { return *browser_->GetActiveDocument(); }
  browser::Element* BodyChild(std::size_t I) { return Doc().Body()->Child(I)->AsElement(); }
  std::string Body() { return rtl::StringToUtf8(browser::InnerHTML(*Doc().Body())); }
  // Drives the dialog's modal run: Act runs on the shown form, then Result.
  template <class Dialog, class F>
  pantil::TModalResult Run(Dialog& D, pantil::TModalResult Result, F Act) {
    ::testing::ModalAnswerer answer([&](pantil::TCustomForm&) {
      Act();
      return Result;
    });
    return D.ShowModal();
  }

  ::testing::ApplicationScope app_;
  std::unique_ptr<browser::TWebBrowserEx> browser_ = std::make_unique<browser::TWebBrowserEx>(nullptr);
};

inline std::string Utf8(const rtl::String& S) {
  return rtl::StringToUtf8(S);
}

}  // namespace markpanels::testing
