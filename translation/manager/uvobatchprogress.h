// What a run over many translation files reports as it goes. The updaters
// and the file types' batch operations call back after each file with the
// data they were handed: the run hands them its progress through
// ProgressData and ProgressCallBack, and the callback reaches the progress
// as such, whoever shows it.
#pragma once

#include "platform/rtl/system.h"
#include "translation/model/uvointf.h"

namespace uvobase {

class IBatchProgress {
 public:
  virtual ~IBatchProgress() = default;
  // A file was done; Text names it. False when the run is to stop.
  virtual bool Step(const String& Text) = 0;
  // Whoever watches the run asked it to stop.
  virtual bool Stopped() const { return false; }
  // The run went through to its end.
  virtual void Finished() {}
};

// An update run's progress: besides its files, it moves through a list of
// steps (each project, then each of its languages) and reports what it
// cannot do without stopping.
class IUpdateProgress : public IBatchProgress {
 public:
  // The run begins a project or has done one of its languages.
  virtual void NextStep() = 0;
  virtual void Error(const String& Message) = 0;
};

inline Pointer ProgressData(IBatchProgress& Progress) {
  return &Progress;
}

// The callback for data made by ProgressData: a step of that progress.
inline TCallBackFunc ProgressCallBack() {
  return TCallBackFunc([](const String& Text, Pointer Data) { return static_cast<IBatchProgress*>(Data)->Step(Text); });
}

}  // namespace uvobase
