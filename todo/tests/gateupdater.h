// An updater in front of a module's own updater that the test can close: a
// parse that reaches a closed gate waits there, before it reads the module's
// text, until the test opens it. A shared log records the end of every parse
// and every edit as the module's text changes, so a test sees whether an
// edit landed while a parse was reading.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/hostkit/addins/todointf.h"

namespace tasknotes::testing_todo {

using rtl::Integer;
using rtl::String;

class TEventLog {
 public:
  void Add(std::string Event) {
    const std::lock_guard guard(lock_);
    events_.push_back(std::move(Event));
  }
  std::vector<std::string> Take() {
    const std::lock_guard guard(lock_);
    return std::exchange(events_, {});
  }

 private:
  std::mutex lock_;
  std::vector<std::string> events_;
};

class TGateUpdater : public rtl::TInterfaced<hostkit::IToDoUpdater> {
 public:
  // Without Inner the module holds the one comment "{ TODO: blocked }".
  explicit TGateUpdater(TEventLog& Log, hostkit::ComPtr<hostkit::IToDoUpdater> Inner = nullptr)
      : log_(Log), inner_(std::move(Inner)) {}

  void ParseItems(const hostkit::TToDoCommentProc& Callback) override {
    {
      std::unique_lock guard(lock_);
      entered_ = true;
      changed_.notify_all();
      changed_.wait_for(guard, std::chrono::seconds(10), [this] { return !closed_; });
    }
    if (inner_)
      inner_->ParseItems(Callback);
    else
      Callback("{ TODO: blocked }", 0);
    log_.Add("parsed");
  }
  void AddText(Integer Position, const String& Text, Integer Section) override {
    log_.Add("edited");
    if (inner_) inner_->AddText(Position, Text, Section);
  }
  void DeleteText(Integer Start, Integer End, Integer Section) override {
    log_.Add("edited");
    if (inner_) inner_->DeleteText(Start, End, Section);
  }
  void UpdateText(Integer Start, Integer End, const String& Text, Integer Section) override {
    log_.Add("edited");
    if (inner_) inner_->UpdateText(Start, End, Text, Section);
  }
  void MakeComment(String& Text) override {
    if (inner_) inner_->MakeComment(Text);
  }

  // The next parse waits at the gate.
  void Close() {
    const std::lock_guard guard(lock_);
    closed_ = true;
    entered_ = false;
  }
  void Open() {
    const std::lock_guard guard(lock_);
    closed_ = false;
    changed_.notify_all();
  }
  // Whether a parse reached the gate since it was closed.
  bool WaitEntered() {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::seconds(10), [this] { return entered_; });
  }

 private:
  TEventLog& log_;
  const hostkit::ComPtr<hostkit::IToDoUpdater> inner_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool closed_ = false;
  bool entered_ = false;
};

}  // namespace tasknotes::testing_todo
