// What the tests of the repository services share: the options, an empty
// repository and the services started on the test's own registry with en-US
// settings, English to German; helpers that store pairs and read back what
// the repository holds. The services' dialogs are the manager's
// (translation/manager/tests/uvotransactiondlgs_fixture.h).
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "testing/languages.h"
#include "testing/pinnedsettings.h"
#include "translation/model/tests/uvoengineunits.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvorepositoryservice.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {

using ::testing::kEnglish;
using ::testing::kGerman;

class RepositoryServicesTest : public ::testing::Test {
 protected:
  // The engine's units started through the one named: by default the
  // services and what they stand on.
  explicit RepositoryServicesTest(const char* LastUnit = "Uvorepositoryservice")
      : RepositoryServicesTest(EngineUnits(), LastUnit) {}
  // The units of a package's table that also holds the engine's, started
  // through the one named.
  RepositoryServicesTest(std::span<const rtl::TUnitInfo> Units, const char* LastUnit) : units_(Units, LastUnit) {
    SetLanguages();
  }

  // An empty repository and new services, English to German.
  void StartAgain() {
    units_.Restart();
    SetLanguages();
  }

  static TUVORepositoryServices& Services() { return *UVORepositoryServices; }

  // Starts a batch under the two policies.
  static void Init(TDuplicateAction Duplicate, TMultipleFindAction MultipleFind = mfaUseFirst) {
    UVOINTOptionProps->AddToRepositoryDuplicateAction->SetValue(Duplicate);
    UVOINTOptionProps->GetFromRepositoryMultipleFindAction->SetValue(MultipleFind);
    Services().Init();
  }

  // Stores each translation of Orig in a record of its own (unless present).
  static void Store(const String& Orig, std::initializer_list<String> Xlats, const String& Context = String()) {
    for (const String& xlat : Xlats) ASSERT_TRUE(UVORepositoryAddString(Orig, kEnglish, xlat, kGerman, Context));
  }
  // The German translations of Orig, in the repository's order.
  static std::vector<String> Stored(const String& Orig, const String& Context = String()) {
    const auto list = MakeInterfaced<TUVOWideStringList>();
    UVORepositoryGetString(CRLFtoLF(Orig), kEnglish, list, kGerman, Context);
    std::vector<String> texts;
    for (Integer i = 0; i < list->Count(); ++i) texts.push_back(list->Get(i));
    return texts;
  }
  static Integer RecCount() { return UVORepositoryGetRepository()->GetRecCount(); }

  static void SetLanguages() {
    Services().FOrigLCID = kEnglish;
    Services().FXlatLCID = kGerman;
  }

  testing::PinnedSettings settings_;
  testing::TStartedUnits units_;
};

}  // namespace uvobase
