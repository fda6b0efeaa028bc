// The host's options dialogs that packages fill with pages: the base
// environment dialog (a property sheet of pages named by class, OK, Cancel
// and Help, and the messages it sends every page) and the project options
// dialog built on it, whose version page edits a project's version
// information (versioninfo.h). The in-memory host's pages show nothing: they
// keep the messages they were sent, so tests see what a page was given.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/hostkit/core/versioninfo.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/intflist.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;

// A page of an options dialog, made by its class name.
class TOptionsPage : public rtl::TObject {
 public:
  explicit TOptionsPage(const String& ClassName) : className_(ClassName) {}

  const String& PageClassName() const { return className_; }
  // Takes a message the dialog sends its pages.
  virtual void Receive(Integer Msg, rtl::TObject* Data) { received_.emplace_back(Msg, Data); }
  const std::vector<std::pair<Integer, rtl::TObject*>>& Received() const { return received_; }

 private:
  const String className_;
  std::vector<std::pair<Integer, rtl::TObject*>> received_;
};

// The pages of a dialog; adding pages belongs between BeginUpdate and
// EndUpdate.
class TPropertySheets {
 public:
  void BeginUpdate() { ++updating_; }
  void EndUpdate() { --updating_; }
  // Raises EInvalidOperation outside an update.
  void AddPageItem(const String& PageClassName);
  const std::vector<std::unique_ptr<TOptionsPage>>& Pages() const { return pages_; }
  // The page shown; none before the page-change handler ran.
  TOptionsPage* ActivePage() const { return active_; }
  void SetActivePage(TOptionsPage* Page) { active_ = Page; }

 private:
  std::vector<std::unique_ptr<TOptionsPage>> pages_;
  TOptionsPage* active_ = nullptr;
  Integer updating_ = 0;
};

class TBaseEnvironmentDialog : public pantil::TForm {
 public:
  explicit TBaseEnvironmentDialog(rtl::TComponent* AOwner);

  TPropertySheets& PropertySheets() { return sheets_; }
  // Shows the first page when none is shown.
  void PageChange(rtl::TObject* Sender);
  // Sends Msg with Data to every page, in order.
  void Broadcast(Integer Msg, rtl::TObject* Data);

  // The control the pages sit in, and the buttons under it: OK, Cancel,
  // Help.
  pantil::TPanel* PropSheetControl;
  pantil::TButton* OKButton;
  pantil::TButton* CancelButton;
  pantil::TButton* HelpButton;

 private:
  TPropertySheets sheets_;
};

// The project options dialog: its own pages come from the first list of
// page providers the constructor fills; the second list keeps what the
// pages hand back.
class TProjectOptionsDialog : public TBaseEnvironmentDialog {
 public:
  // CreateMe: the dialog of the project named ProjectName.
  TProjectOptionsDialog(rtl::TComponent* AOwner, const String& ProjectName);

  const String& ProjectName() const { return projectName_; }

  rtl::ComPtr<rtl::IInterfaceList> FPageProviders;
  rtl::ComPtr<rtl::IInterfaceList> FPageResults;
  // "Default": makes the options the default of new projects.
  pantil::TCheckBox* DefaultCheckBox;

 private:
  const String projectName_;
};

// Scales Control's size by Numerator over Denominator, as a form scales
// for another screen resolution.
void ScaleControl(pantil::TControl& Control, Integer Numerator, Integer Denominator);

}  // namespace hostkit
