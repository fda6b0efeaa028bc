// The default signal list of the macOS debugger.
#include "addins/macdebug/macosxdebug.h"

namespace macosxdebug {

namespace {

// An entry carries no signal number: its position in the table supplies it. Inserting, removing or
// moving a row therefore renumbers the rows that follow.
struct TSignal {
  const char16_t* Name;
  // Becomes the range's Stop, which TMacOSXThread::DoCheckSignal consults. The signals marked
  // false, such as SIGCHLD, let the program run on.
  bool Stop;
  const char16_t* Description;
};

// In signal order, from 1.
constexpr TSignal kSignals[] = {
    {u"SIGHUP", true, u"挂起（SIGHUP)"},
    {u"SIGINT", true, u"中断 (SIGINT)"},
    {u"SIGQUIT", true, u"退出 (SIGQUIT)"},
    {u"SIGILL", true, u"非法指令 （SIGILL）"},
    {u"SIGTRAP", true, u"跟踪/断点陷阱 （SIGTRAP）"},
    {u"SIGABRT", true, u"已中止 (SIGABRT)"},
    {u"SIGEMT", true, u"EMT 指令 （SIGEMT）"},
    {u"SIGFPE", true, u"算术异常 (SIGFPE)"},
    {u"SIGKILL", true, u"杀死 (SIGKILL)"},
    {u"SIGBUS", true, u"总线错误 (SIGBUS)"},
    {u"SIGSEGV", true, u"分割故障 （SIGSEGV)"},
    {u"SIGSYS", true, u"坏的系统调用 （SIGSYS）"},
    {u"SIGPIPE", true, u"断开的管道 （SIGPIPE）"},
    {u"SIGALRM", true, u"闹钟 (SIGALRM)"},
    {u"SIGTERM", true, u"已终止 （SIGTERM）"},
    {u"SIGURG", false, u"紧急 I/O 条件 (SIGURG)"},
    {u"SIGSTOP", true, u"已停止 （信号） （SIGSTOP）"},
    {u"SIGTSTP", true, u"已停止 （用户） (SIGTSTP)"},
    {u"SIGCONT", false, u"继续 (SIGCONT)"},
    {u"SIGCHLD", false, u"子状态改变 (SIGCHLD)"},
    {u"SIGTTIN", true, u"已停止 (tty 输入) (SIGTTIN)"},
    {u"SIGTTOU", true, u"停止 （tty 输出） （SIGTTOU）"},
    {u"SIGIO", false, u"I/O 可能 (SIGIO)"},
    {u"SIGXCPU", true, u"超过 CPU 时间限制 （SIGXCPU）"},
    {u"SIGXFSZ", true, u"超出文件大小限制 (SIGXFSZ)"},
    {u"SIGVTALRM", true, u"虚拟计时器过期 （SIGVTALRM）"},
    {u"SIGPROF", true, u"性能分析计时器过期 （SIGPROF）"},
    {u"SIGWINCH", false, u"更改窗口的大小 （SIGWINCH）"},
    {u"SIGINFO", false, u"信息请求 （SIGINFO）"},
    {u"SIGUSR1", true, u"用户定义的信号1 (SIGUSR1)"},
    {u"SIGUSR2", true, u"用户定义的信号2 (SIGUSR2)"},
};

// The signal the debugger sets its breakpoints with: the kernel handles it.
constexpr Integer kSIGTRAP = 5;

}  // namespace

// Walks the table with a counter that starts at 1, so SIGHUP becomes 1, SIGSEGV in the eleventh
// row 11 and SIGUSR2 in the last row 31. The caller receives its own list.
std::vector<hostkit::TExceptionRange> DefaultSignals() {
  std::vector<hostkit::TExceptionRange> ranges;
  Integer number = 1;
  for (const TSignal& signal : kSignals) {
    // This reference holds only until the next emplace_back, which may move the entries, so it is
    // used within one pass.
    hostkit::TExceptionRange& range = ranges.emplace_back();
    range.Name = signal.Name;
    range.Description = signal.Description;
    // Low and High are equal, so each range matches exactly one signal.
    range.Low = range.High = number;
    range.Stop = signal.Stop;
    // For signal 5 DoCheckSignal also sends the kernel its handling request. The confirmation text
    // goes with the same entry, and its %s is still unfilled here.
    range.KernelHandles = number == kSIGTRAP;
    if (number == kSIGTRAP) range.Confirmation = sSIGTRAPConfirmation;
    ++number;
  }
  return ranges;
}

}  // namespace macosxdebug
