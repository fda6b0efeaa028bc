// The selection manager: hands the property inspector the selection object
// of the designer (the rows of the element in hand, or of the tag under the
// code editor's caret), the same object for the manager's whole life, and
// lets the property rows switch the updates off while they write.
#pragma once

#include <functional>

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmlinspector.h"
#include "platform/hostkit/ide/propinspector.h"

namespace markdesk {

class THTMLSelectionManager final : public rtl::TInterfaced<IHTMLSelectionManager> {
 public:
  using TSelectionFactory = std::function<ComPtr<THTMLSelection>()>;
  // Factory makes the selection object on the first update.
  explicit THTMLSelectionManager(TSelectionFactory Factory) : factory_(std::move(Factory)) {}

  bool GetAllowUpdates() override { return FAllowUpdates; }
  void SetAllowUpdates(bool Value) override { FAllowUpdates = Value; }
  void UpdatePropertyInspector(const ComPtr<hostkit::IWQEPropInspServices>& Services) override;
  void ClearPropertyInspector(const ComPtr<hostkit::IWQEPropInspServices>& Services) override;

 private:
  bool FAllowUpdates = true;
  ComPtr<THTMLSelection> FHTMLSelection;
  TSelectionFactory factory_;
};

}  // namespace markdesk
