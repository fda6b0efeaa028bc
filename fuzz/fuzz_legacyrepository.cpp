// Feeds arbitrary bytes to the legacy repository reader: every input must
// either read or fail with an exception, never crash, hang or allocate
// beyond what the input can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "translation/model/tests/uvoengineunits.h"
#include "translation/model/uvonewrepositoryengine.h"

using namespace uvobase;

namespace {
// One repository for the whole run: a new one per input would store its
// upgrade setting in the registry every time.
TUVORepository* Repository = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The registry goes to a file of the run's own, never the user's.
  setenv("KVW_REGISTRY", "/tmp/fuzz_legacyrepository.reg", 1);
  static const uvobase::TStartedEngineUnits units("Uvoxmlutils");
  static const ComPtr<TUVORepository> repository = MakeInterfaced<TUVORepository>();
  Repository = repository.get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TMemoryStream stream;
  stream.WriteBuffer(Data, static_cast<rtl::Integer>(Size));
  stream.SetPosition(0);
  TUVORepository* rep = Repository;
  rep->New();
  try {
    rep->LoadLegacyRepository(stream);
  } catch (const rtl::Exception&) {
    return 0;
  }
  // What was read must be readable.
  for (Integer i = 0; i < rep->GetRecCount(); ++i)
    for (Integer l = 0; l < rep->GetLangCount(); ++l) rep->GetRecord(i)->Get(rep->GetLangList()->GetLang(l));
  return 0;
}
