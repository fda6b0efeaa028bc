// A run's progress shown as the wait window's bar with its stop button: a
// step per file, stopped by the button.
#pragma once

#include <cstdint>

#include "translation/manager/uvobatchprogress.h"
#include "translation/manager/uvowaitcursor.h"

namespace uvobase {

class TBatchProgressBar : public IBatchProgress {
 public:
  // The bar from 0 to Total under Title, with the wait window only when
  // ShowWindow; finished, it waits for the button only when WaitAtEnd.
  TBatchProgressBar(const String& Title, Integer Total, bool ShowWindow, bool WaitAtEnd)
      : FCursor(ShowWindow), FWaitAtEnd(WaitAtEnd) {
    FCursor.ProgressBar(0, Total, 0, true, true, Title, kInterval);
  }
  bool Step(const String&) override {
    FCursor.SetProgress(++FDone);
    return !FCursor.Cancelled();
  }
  bool Stopped() const override { return FCursor.Cancelled(); }
  void Finished() override { FCursor.ProgressDone(FWaitAtEnd); }

 private:
  // The bar moves at most this often (milliseconds).
  static constexpr std::int64_t kInterval = 333;

  TWaitCursor FCursor;
  Integer FDone = 0;
  bool FWaitAtEnd;
};

}  // namespace uvobase
