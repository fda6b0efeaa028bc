// Driving the class library's modal runs from tests.
//
// ApplicationScope starts the class library for its lifetime (a fresh
// Application and Screen, freed with every form Application owns at the
// end) and collects what the library logs (unanswered questions, shown
// exceptions) instead of writing it to standard error.
//
// ModalAnswerer installs an answerer for its lifetime: either a function that
// acts on each form and returns the modal result, or a list of results to
// give in turn. It records every question asked.
#pragma once

#include <vector>

#include "platform/pantil/forms.h"
#include "platform/rtl/system.h"

namespace testing {

class ApplicationScope {
 public:
  ApplicationScope();
  ~ApplicationScope();
  ApplicationScope(const ApplicationScope&) = delete;
  ApplicationScope& operator=(const ApplicationScope&) = delete;

  // The lines logged since the scope started.
  const std::vector<rtl::String>& Log() const { return log_; }

 private:
  std::vector<rtl::String> log_;
  pantil::TLogSink previousSink_;
};

class ModalAnswerer {
 public:
  explicit ModalAnswerer(pantil::TModalAnswerer answerer);
  // Answers the runs with Results in turn; a run beyond them fails the test
  // and is cancelled.
  explicit ModalAnswerer(std::vector<pantil::TModalResult> results);
  ~ModalAnswerer();
  ModalAnswerer(const ModalAnswerer&) = delete;
  ModalAnswerer& operator=(const ModalAnswerer&) = delete;

  // The question of every run answered (the form's ModalQuestion), in order.
  const std::vector<rtl::String>& Questions() const { return questions_; }

 private:
  pantil::TModalAnswerer answerer_;
  pantil::TModalAnswerer previous_;
  std::vector<rtl::String> questions_;
};

}  // namespace testing
