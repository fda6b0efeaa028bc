/*
 * Replaces the class library's log sink and modal answerer with ones that record into a test's
 * object, and puts the former ones back on destruction, so nested objects must end in reverse
 * order of creation.
 */
#include "testing/answerer.h"

#include <gtest/gtest.h>

#include "platform/rtl/packages.h"

RTL_DECLARE_PACKAGE(pantil)

namespace testing {

ApplicationScope::ApplicationScope() {
  pantil_PackageLoad();
  previousSink_ = pantil::SetLogSink([this](const rtl::String& line) { log_.push_back(line); });
}

ApplicationScope::~ApplicationScope() {
  // Unloading comes before the sink is put back, so lines logged meanwhile still go to log_.
  pantil_PackageUnload();
  pantil::SetLogSink(std::move(previousSink_));
}

ModalAnswerer::ModalAnswerer(pantil::TModalAnswerer answerer) : answerer_(std::move(answerer)) {
  previous_ = pantil::SetModalAnswerer([this](pantil::TCustomForm& form) {
    questions_.push_back(form.ModalQuestion());
    return answerer_(form);
  });
}

ModalAnswerer::ModalAnswerer(std::vector<pantil::TModalResult> results)
    : ModalAnswerer([results = std::move(results), next = size_t{0}](pantil::TCustomForm& form) mutable {
        // next is kept in the lambda between calls, which is why the lambda is mutable.
        if (next < results.size()) return results[next++];
        ADD_FAILURE() << "Unexpected question: " << rtl::StringToUtf8(form.ModalQuestion());
        return pantil::mrCancel;
      }) {}

ModalAnswerer::~ModalAnswerer() {
  pantil::SetModalAnswerer(std::move(previous_));
}

}  // namespace testing
