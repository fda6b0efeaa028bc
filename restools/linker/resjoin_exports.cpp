// The library's exports. No exception leaves them: every failure becomes a
// message to the host and the answer the contract gives for it.
#include <new>
#include <vector>

#include "restools/linker/resjoin.h"
#include "restools/linker/resjoin_bind.h"
#include "restools/linker/resjoin_errors.h"
#include "restools/linker/resjoin_listing.h"
#include "restools/linker/resjoin_merge.h"
#include "restools/linker/resjoin_resfile.h"
#include "restools/linker/resjoin_section.h"

namespace resjoin {

namespace {

constexpr std::uint32_t kVersion = 0x20001;

// The host functions the library calls.
bool Complete(const TResjoinHostTable& table) {
  // Create is the one slot not asked for, so a host may leave it null.
  return table.NameOfHandle && table.Open && table.Close && table.Read && table.Write && table.TimeAndSize &&
         table.Seek && table.CreateTemporary && table.Message;
}

// Runs Work(host, link, params) for one export call; an unexpected failure is
// reported as out of memory or as an internal error and releases the link.
template <class Work>
std::int32_t Call(const TResjoinHostTable* table, TResjoinParams* params, Work work) {
  // Without a full table there may be no way to send a message, so the refusal is silent. It also
  // leaves the link as it was.
  if (table == nullptr || params == nullptr || !Complete(*table)) return 0;
  TLink& link = CurrentLink();
  // The pending error is kept in the link and not in this object, which ends with the call.
  TMessages messages(*table, link.Pending, (params->Flags & RESJOIN_VERBOSE) != 0);
  const THost host(*table, messages);
  // The inner try turns a failure into a recorded message. The outer one covers the recording and
  // reporting themselves, which can throw as well, and then the host just gets 0.
  try {
    try {
      return work(host, link, *params);
    } catch (const std::bad_alloc&) {
      messages.Record(mOutOfMemory);
    } catch (...) {
      messages.Record(mInternal);
    }
    messages.ReportPending();
  } catch (...) {
  }
  // Reached after an exception alone; on a normal return the work function has decided whether the
  // link is kept.
  link.Release();
  return 0;
}

std::int32_t SizeResources(const THost& host, TLink& link, TResjoinParams& params) {
  TMessages& messages = host.Messages();
  // A host may size twice without writing in between. The list must start empty, because its size
  // numbers the inputs and marks the first one.
  link.Release();
  link.Close = host.Table().Close;
  const bool checkOnly = (params.Flags & RESJOIN_CHECK_ONLY) != 0;
  // Rounding up divides by the alignment, so 0 is refused. A check-only run lays nothing out and
  // needs neither value.
  if (!checkOnly && (params.SectionAlignment == 0 || params.FileAlignment == 0)) {
    messages.Report(mInternal);
    return 0;
  }
  messages.Plain(mBanner);
  if (params.Inputs == nullptr) {
    messages.Report(mNoResources);
    return 0;
  }
  try {
    for (const TResjoinInputNode* node = params.Inputs; node != nullptr; node = node->Next) {
      if (node->Name == nullptr) messages.Fail(mInternal);
      link.Files.push_back({node->Name});
      // Tested after the push, so a size of 1 means the first input.
      link.Files.back().Quiet = link.Files.size() == 1 && (params.Flags & RESJOIN_QUIET_FIRST) != 0;
      messages.Plain(mInputFile, {static_cast<int>(link.Files.size()), ShortFileName(node->Name)});
    }
    messages.Plain(mReading);
    ReadInputs(host, link, (params.Flags & RESJOIN_ACCEPT_16BIT) != 0);
    SortItems(link.Items);
    // A single input has no other file to merge with. Dropped items go before the listing and the
    // layout, so they are neither listed nor given room in the section.
    if (link.Files.size() >= 2) {
      MergeResources(host, link);
      std::erase_if(link.Items, [](const TResItem& item) { return item.Dropped; });
    }
    ListResources(messages, link);
    if (!checkOnly) {
      params.SectionSize = SectionSize(messages, LayOut(link.Items), params.FileAlignment);
      // Set last, so a layout that failed halfway is never taken for a finished one by
      // WriteSection or the binder.
      link.Sized = true;
    }
  } catch (const EAbort&) {
  }
  // Read before the pending error is reported and the link released, so the answer does not depend
  // on what those do to it. On success the link is kept for WriteResObj or BindToExe.
  const bool failed = messages.Failed();
  if (failed || checkOnly) {
    messages.ReportPending();
    link.Release();
  }
  return failed ? 0 : 1;
}

std::int32_t WriteSection(const THost& host, TLink& link, TResjoinParams& params) {
  TMessages& messages = host.Messages();
  // Refused before the link is released, so the host can correct the values and call again without
  // sizing anew.
  if (params.SectionAlignment == 0 || params.FileAlignment == 0 || params.SectionAddress == 0) {
    messages.Report(mInternal);
    return 0;
  }
  // Stays 0 when there is nothing to write, as with a SectionSize of 0 or a check-only run.
  std::int32_t written = 0;
  if (params.SectionSize != 0 && (params.Flags & RESJOIN_CHECK_ONLY) == 0) {
    try {
      if (!link.Sized) messages.Fail(mInternal);
      // The section is built completely before the output is touched, so a failure while building
      // leaves the host's file as it was.
      const std::vector<rtl::Byte> section = BuildSection(host, link, params.SectionAddress, params.FileAlignment);
      host.Seek(params.OutputHandle, params.SectionFileOffset);
      host.Write(params.OutputHandle, section);
      written = 1;
    } catch (const EAbort&) {
    }
    messages.ReportPending();
  }
  link.Release();
  messages.Plain(mLinked);
  return written;
}

std::int32_t Bind(const THost& host, TLink& link, TResjoinParams& params, bool bind) {
  const std::int32_t answer = BindImage(host, link, params, bind);
  // BindImage leaves its later errors pending in the link, so they must be sent before the
  // release.
  host.Messages().ReportPending();
  link.Release();
  return answer;
}

}  // namespace

}  // namespace resjoin

extern "C" {

RESJOIN_API uint32_t GetResjoinVersion(void) {
  return resjoin::kVersion;
}

RESJOIN_API int32_t GetResObjSize(const TResjoinHostTable* table, TResjoinParams* params) {
  return resjoin::Call(table, params, resjoin::SizeResources);
}

RESJOIN_API int32_t WriteResObj(const TResjoinHostTable* table, TResjoinParams* params) {
  return resjoin::Call(table, params, resjoin::WriteSection);
}

RESJOIN_API int32_t BindToExe(const TResjoinHostTable* table, TResjoinParams* params) {
  return resjoin::Call(table, params, [](const resjoin::THost& host, resjoin::TLink& link, TResjoinParams& p) {
    return resjoin::Bind(host, link, p, true);
  });
}

RESJOIN_API int32_t RemoveFromExe(const TResjoinHostTable* table, TResjoinParams* params) {
  // Removal uses no laid-out section, so unlike binding it needs no GetResObjSize call first.
  return resjoin::Call(table, params, [](const resjoin::THost& host, resjoin::TLink& link, TResjoinParams& p) {
    return resjoin::Bind(host, link, p, false);
  });
}

}  // extern "C"
