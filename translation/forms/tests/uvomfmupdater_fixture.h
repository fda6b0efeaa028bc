// What the updater's tests share: a form type for ".mfm" files, a builder
// that records what it is asked to build, forms written as form text, and
// the notes the updater leaves.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "translation/forms/tests/uvoformnotes_fixture.h"
#include "translation/forms/uvoformtype.h"
#include "translation/forms/uvomfmupdater.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoutils_registry.h"

namespace mfm160 {

// The ".mfm" form type: captions, lines, items, collections and tab orders
// are localizable, other properties are not, and asking about Boom fails.
class TLocalizingFormType : public TTestFormType {
 public:
  TLocalizingFormType() : TTestFormType(u".mfm", u".mqn") {}
  bool IsLocalizable(const String&, const String& PropName, const String&) override {
    if (PropName == u"Boom") throw Exception(u"no such property");
    for (const char16_t* name : {u"Caption", u"Lines", u"Items", u"Columns", u"TabOrder"})
      if (SameText(PropName, name)) return true;
    return false;
  }
};

// Records each build: the translated form and whether it came from notes in
// memory.
class TRecordingCreator : public TInterfaced<uvobase::IUVOTranslatorCreator> {
 public:
  bool Execute(const String&, const String& AXlatName, Cardinal, Pointer) override {
    Built.emplace_back(AXlatName, false);
    return true;
  }
  bool Execute(const ComPtr<uvobase::IUVONotesFile>&, const String& AXlatName, Cardinal, Pointer) override {
    Built.emplace_back(AXlatName, true);
    return true;
  }
  std::vector<std::pair<String, bool>> Built;
};

class UpdaterTest : public FormNotesTest {
 protected:
  void SetUp() override {
    FormNotesTest::SetUp();
    formType_ = MakeInterfaced<TLocalizingFormType>();
    UVOFormTypes->RegisterFormType(formType_);
    builder_ = Creator;
    creator_ = MakeInterfaced<TRecordingCreator>();
    Creator = creator_;
    updater_ = MakeInterfaced<TMFMUpdater>();
  }
  void TearDown() override {
    updater_ = nullptr;
    creator_ = nullptr;
    builder_ = nullptr;
    FormNotesTest::TearDown();
  }

  String Project() const { return dir_.Path() + u"proj/"; }
  String Lang() const { return dir_.Path() + u"de/"; }

  // Writes a form (text) into the project folder, dated Seconds after a
  // fixed date, so that every change of a form is a change of its date.
  String WriteForm(const String& Name, const std::string& Text, Integer Seconds = 0) {
    ForceDirectories(Project());
    const String path = Project() + Name;
    WriteFileAtomically(path, Text);
    uvobase::UVOSetFileDate(path, 45000.0 + Seconds / 86400.0);
    return path;
  }

  uvobase::TStats Run(const std::vector<String>& Forms, TStringList* Written = nullptr) {
    uvobase::TStats stats;
    TStringList files;
    TStringList& list = Written ? *Written : files;
    for (const String& form : Forms) list.Add(form);
    updater_->Execute(&list, String(), String(), Project(), Lang(), stats, false, 0x0409, 0x0407, nullptr, nullptr);
    return stats;
  }

  // Replaces From by To in a file and dates it Seconds after the fixed date.
  static void Edit(const String& Path, const std::string& From, const std::string& To, Integer Seconds) {
    std::string text = ReadFileBytes(Path);
    const auto at = text.find(From);
    ASSERT_NE(at, std::string::npos) << From;
    text.replace(at, From.size(), To);
    WriteFileAtomically(Path, text);
    uvobase::UVOSetFileDate(Path, 45000.0 + Seconds / 86400.0);
  }

  String Xlat(const String& Name) const { return Lang() + Name; }
  String Notes(const String& Name) const { return FileNameToNoteName(Xlat(Name)); }

  // The notes' items as "ID=translation" lines, in order.
  static std::vector<std::string> Lines(const ComPtr<TUVOFormNotesFile>& Notes) {
    std::vector<std::string> lines;
    const auto items = Notes->GetItems();
    for (Integer i = 0; i < items->GetCount(); ++i) {
      const auto item = items->GetI(i);
      lines.push_back(StringToUtf8(item->GetID() + u"=" + item->GetXlatText()));
    }
    return lines;
  }

  static ComPtr<uvobase::IUVOFormNotesItem> ItemOf(const ComPtr<TUVOFormNotesFile>& Notes, const String& ID) {
    const auto items = Notes->GetItems();
    for (Integer i = 0; i < items->GetCount(); ++i)
      if (items->GetI(i)->GetID() == ID) return items->GetI(i).As<uvobase::IUVOFormNotesItem>();
    ADD_FAILURE() << "no item " << StringToUtf8(ID);
    return nullptr;
  }

  ComPtr<IUVOFormType> formType_;
  ComPtr<TRecordingCreator> creator_;
  // The package's own builder.
  ComPtr<uvobase::IUVOTranslatorCreator> builder_;
  ComPtr<TMFMUpdater> updater_;
};

// Form text in the storage form a class library converter makes of it.
inline std::string ConvertedForm(void (*Converter)(TStream&, TStream&), const std::string& Text) {
  TStringStream In(Text), Out;
  Converter(In, Out);
  return Out.DataString();
}

// A form Name of class TName with the caption Title and two buttons.
inline std::string TitledFormText(const std::string& Name, const std::string& Title) {
  return "object " + Name + ": T" + Name +
         "\r\n"
         "  Caption = '" +
         Title +
         "'\r\n"
         "  object Button1: TButton\r\n"
         "    Caption = 'OK'\r\n"
         "  end\r\n"
         "  object Button2: TButton\r\n"
         "    Caption = 'Cancel'\r\n"
         "  end\r\n"
         "end\r\n";
}

inline const std::string kTwoButtonForm = TitledFormText("Form1", "Main");

// Every file of a folder tree with its bytes and its date.
using TSnapshot = std::map<std::string, std::pair<std::string, std::string>>;

// The updater with the package's own builder, over a form of two buttons;
// errors shown are kept.
class RealUpdaterTest : public UpdaterTest {
 protected:
  void SetUp() override {
    UpdaterTest::SetUp();
    Creator = builder_;
    Shown.clear();
    uvobase::ShowErrorFunc = [](const String& Msg) { Shown.push_back(Msg); };
    // Dated on an odd second, which no two-second step records.
    form_ = WriteForm(u"Unit1.mfm", kTwoButtonForm, 1);
  }
  void TearDown() override {
    uvobase::ShowErrorFunc = nullptr;
    UpdaterTest::TearDown();
  }

  // Another tool (or a second copy of the project) translates an item in
  // the notes file.
  void TranslateInNotes(const String& ID, const String& Text) {
    const auto notes = Reopen(Notes(u"Unit1.mfm"));
    ItemOf(notes, ID)->SetXlatText(Text);
    ItemOf(notes, ID)->SetStatus(uvobase::rsTranslated);
    notes->SaveAs(Notes(u"Unit1.mfm"));
  }

  String TranslationOf(const String& ID) { return ItemOf(Reopen(Notes(u"Unit1.mfm")), ID)->GetXlatText(); }

  TSnapshot Snapshot() const {
    TSnapshot files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(StringToUtf8(dir_.Path()))) {
      if (!entry.is_regular_file()) continue;
      const String name = Utf8ToString(entry.path().string());
      files[entry.path().string()] = {ReadFileBytes(name),
                                      StringToUtf8(uvobase::UVOFloatToStr(uvobase::UVOGetFileDate(name)))};
    }
    return files;
  }

  String form_;
  inline static std::vector<String> Shown;
};

}  // namespace mfm160
