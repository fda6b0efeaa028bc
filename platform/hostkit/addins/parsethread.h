// The host's background parse thread: the one place code runs off the
// user-interface thread. Clients added to it are asked to parse each time
// something tells the thread that a source changed (Modified); changes that
// arrive while a parse runs are served by one more round. While a
// TParseThread lives it is the host's (ParseThread()); destroying it stops
// and joins the thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/rtl/interfaces.h"

namespace hostkit {

struct IParseThreadParser : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{6B0A9C34-1D27-4E58-9F31-C2E8A7D50B46}");
  using Inherited = rtl::IInterface;

  virtual void Parse() = 0;

 protected:
  ~IParseThreadParser() = default;
};

class TParseThread {
 public:
  TParseThread();
  ~TParseThread();
  TParseThread(const TParseThread&) = delete;
  TParseThread& operator=(const TParseThread&) = delete;

  void Add(const rtl::ComPtr<IParseThreadParser>& Client);
  // Takes the client out; when called from another thread while a round is
  // running, returns only after that round, so the client is never called
  // again once Remove returns.
  void Remove(const rtl::ComPtr<IParseThreadParser>& Client);
  // Asks for a parse round.
  void Modified();

  // Waits until no round runs or is asked for, at most Timeout; false when
  // the time ran out.
  bool WaitIdle(std::chrono::milliseconds Timeout);
  // Rounds finished so far.
  rtl::Integer RoundCount();

 private:
  void Run();

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<rtl::ComPtr<IParseThreadParser>> clients_;
  bool modified_ = false;
  bool running_ = false;
  bool stopping_ = false;
  rtl::Integer rounds_ = 0;
  // The host's parse thread when this one started, again the host's when
  // this one ends.
  TParseThread* const outer_;
  std::thread thread_;
};

// The host's parse thread; null when the host has none.
TParseThread* ParseThread();

}  // namespace hostkit
