// What the repository tests share: the units the repository starts on, en-US
// settings in UTC, a temporary folder, and small helpers that build records
// and read an index's order.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "testing/pinnedsettings.h"
#include "testing/tempdir.h"
#include "translation/model/tests/uvoengineunits.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonewrepositoryengine.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {

class RepositoryTest : public ::testing::Test {
 protected:
  // The engine's units started through the one named: by default what the
  // repository's own types need, without the global repository.
  explicit RepositoryTest(const char* LastUnit = "Uvoxmlutils") : RepositoryTest(EngineUnits(), LastUnit) {}
  // The units of a package's table that also holds the engine's, started
  // through the one named.
  RepositoryTest(std::span<const rtl::TUnitInfo> Units, const char* LastUnit) : units_(Units, LastUnit) {}

  // A record with these texts, put in this order.
  static ComPtr<IUVORepositoryRecord> AddTexts(const ComPtr<TUVORepository>& Rep,
                                               std::initializer_list<std::pair<String, String>> Texts,
                                               const String& Context = String()) {
    const ComPtr<IUVORepositoryRecord> rec = Rep->AddRecord();
    if (!Context.empty()) rec->SetContext(Context);
    for (const auto& [lang, text] : Texts) rec->Put(lang, text);
    return rec;
  }

  // The texts in Lang of the records of Index, in the index's order.
  static std::vector<String> TextsOf(const ComPtr<IUVORepositoryIndex>& Index, const String& Lang) {
    std::vector<String> texts;
    for (Integer i = 0; i < Index->GetCount(); ++i) texts.push_back(Index->GetR(i)->Get(Lang));
    return texts;
  }

  testing::PinnedSettings settings_;
  testing::ScopedTempDir dir_;
  testing::TStartedUnits units_;
};

}  // namespace uvobase
