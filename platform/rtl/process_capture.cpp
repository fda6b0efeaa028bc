#include "platform/rtl/process_capture.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/process.h"
#include "platform/rtl/scopeguard.h"

extern char** environ;

namespace rtl {

namespace {

constexpr int kIdleMilliseconds = 50;

// Appends what the pipe holds now; false once it reached its end (every
// writer closed it) or failed.
bool ReadAvailable(int fd, std::string& output) {
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
      output.append(buffer, static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

TCaptureResult CaptureProcess(const std::vector<String>& Args, const std::function<void()>& Idle) {
  TCaptureResult result;
  if (Args.empty()) {
    result.Status = TCaptureStatus::csStartFailed;
    return result;
  }
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    result.Status = TCaptureStatus::csPipeFailed;
    return result;
  }
  const int readEnd = pipeEnds[0];
  TScopeExit closeRead([readEnd] { close(readEnd); });
  pid_t pid = 0;
  {
    // The child holds its own copy of the write end; ours is closed once it
    // started, so the pipe ends when the child's copies are gone.
    TScopeExit closeWrite([&pipeEnds] { close(pipeEnds[1]); });
    TArgumentVector argv(Args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    TScopeExit destroyActions([&actions] { posix_spawn_file_actions_destroy(&actions); });
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    if (posix_spawnp(&pid, argv.Argv()[0], &actions, nullptr, argv.Argv(), environ) != 0) {
      result.Status = TCaptureStatus::csStartFailed;
      return result;
    }
  }
  fcntl(readEnd, F_SETFL, fcntl(readEnd, F_GETFL) | O_NONBLOCK);
  bool open = true;
  bool ended = false;
  int status = 0;
  // The idle calls go on after the pipe's end too: a program may close its
  // output and keep running.
  for (;;) {
    if (Idle) Idle();
    if (open) {
      pollfd ready{readEnd, POLLIN, 0};
      if (poll(&ready, 1, kIdleMilliseconds) > 0) open = ReadAvailable(readEnd, result.Output);
    } else {
      poll(nullptr, 0, kIdleMilliseconds);
    }
    const pid_t waited = waitpid(pid, &status, WNOHANG);
    ended = waited == pid;
    if (ended || (waited < 0 && errno != EINTR)) break;
  }
  // Whatever the program wrote before it ended is in the pipe now; a program
  // it left running in the background may keep the pipe open, so take what
  // is there rather than wait for the pipe's end.
  if (open) ReadAvailable(readEnd, result.Output);
  if (ended) result.ExitCode = ExitCodeOf(status);
  return result;
}

}  // namespace rtl
