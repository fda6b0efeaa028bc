// What the tests of the repository services' two transaction dialogs share:
// the services of the engine's fixture, the class library and the dialogs
// started, and answerers that act on the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "testing/answerer.h"
#include "translation/manager/uvoaddtranslationdlg.h"
#include "translation/manager/uvobase.h"
#include "translation/manager/uvogettranslationdlg.h"
#include "translation/model/tests/uvorepositoryservice_fixture.h"

namespace uvobase {

class TransactionDialogsTest : public RepositoryServicesTest {
 protected:
  // The package's units started through the one named: by default the
  // dialogs and what they stand on.
  explicit TransactionDialogsTest(const char* LastUnit = "Uvoaddtranslationdlg")
      : RepositoryServicesTest(PackageUnits(), LastUnit) {}

  // An answerer acting on whichever transaction dialog shows; a dialog of
  // another kind fails the test.
  template <class Dialog>
  static pantil::TModalAnswerer On(std::function<pantil::TModalResult(Dialog&)> Act) {
    return [Act](pantil::TCustomForm& Form) {
      auto* dialog = dynamic_cast<Dialog*>(&Form);
      if (!dialog) {
        ADD_FAILURE() << "unexpected dialog " << rtl::StringToUtf8(Form.Caption());
        return pantil::mrCancel;
      }
      return Act(*dialog);
    };
  }

  testing::ApplicationScope app_;
};

}  // namespace uvobase
