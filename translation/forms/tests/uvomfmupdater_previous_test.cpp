// Earlier notes that a project run reads from disk are read an object at a
// time; notes an open editor holds are merged from memory. Both must give
// the same new notes and translated form, and damaged notes must fail the
// form before anything is written, wherever the damage lies.
#include <algorithm>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "translation/forms/tests/uvomfmupdater_fixture.h"
#include "translation/forms/uvoformnotes.h"
#include "translation/forms/uvomfmmgr.h"

namespace mfm160 {
namespace {

// One component of a generated form: a button, a memo with a list of
// lines, a grid with a collection of columns, or an inherited frame.
struct TGenComponent {
  enum TKind { Button, Memo, Grid, Frame } Kind;
  int Number;
  int Elements;
  bool Renamed = false;
  std::string Text = "t";
};

std::string GenName(const TGenComponent& C) {
  static const char* const kinds[] = {"Button", "Memo", "Grid", "Frame"};
  return kinds[C.Kind] + std::to_string(C.Number) + (C.Renamed ? "x" : "");
}

std::string GenComponentText(const TGenComponent& C) {
  const std::string name = GenName(C);
  const std::string n = std::to_string(C.Number);
  if (C.Kind == TGenComponent::Frame)
    return "  inherited " + name + ": TFrame" + n + "\r\n    Caption = 'Frame " + n + C.Text + "'\r\n  end\r\n";
  std::string text = "  object " + name + (C.Kind == TGenComponent::Button ? ": TButton\r\n" : ": TMemo\r\n");
  text += "    Caption = '" + name + " " + C.Text + "'\r\n    Hint = 'Hint " + n + "'\r\n    TabOrder = " + n + "\r\n";
  if (C.Kind == TGenComponent::Memo) {
    text += "    Lines.Strings = (";
    for (int e = 0; e < C.Elements; ++e) text += "\r\n      'line " + std::to_string(e) + C.Text + "'";
    text += ")\r\n";
  } else if (C.Kind == TGenComponent::Grid) {
    text += "    Columns = <";
    for (int e = 0; e < C.Elements; ++e)
      text += std::string(e ? "\r\n" : "") + "\r\n      item\r\n        Caption = 'col " + std::to_string(e) + C.Text +
              "'\r\n      end";
    text += ">\r\n";
  }
  return text + "  end\r\n";
}

std::string GenFormText(const std::vector<TGenComponent>& Components) {
  std::string text = "object Form1: TForm1\r\n  Caption = 'Main'\r\n";
  for (const TGenComponent& c : Components) text += GenComponentText(c);
  return text + "end\r\n";
}

// The notes' text without what a run stamps with its time.
std::string WithoutTimes(const std::string& Notes) {
  static const std::regex stamps(R"re((prop-type="(SelfDateTime|Created|Modified)">)[^<]*)re");
  return std::regex_replace(Notes, stamps, "$1");
}

// Where two texts part, with a little of each from there on; empty when
// they are the same.
std::string WhereTheyPart(const std::string& A, const std::string& B) {
  if (A == B) return std::string();
  const auto at = std::mismatch(A.begin(), A.end(), B.begin(), B.end()).first - A.begin();
  const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, at - 200));
  return "at byte " + std::to_string(at) + ":\n" + A.substr(from, 400) + "\n---\n" + B.substr(from, 400);
}

class PreviousNotesTest : public RealUpdaterTest {
 protected:
  // Enough components that their notes are read in several runs of units.
  std::vector<TGenComponent> Generate(unsigned Seed) {
    std::mt19937 random(Seed);
    std::vector<TGenComponent> components;
    for (int i = 0; i < 600; ++i) {
      const auto kind = i % 97 == 5 ? TGenComponent::Frame : static_cast<TGenComponent::TKind>(random() % 3);
      components.push_back({kind, i, static_cast<int>(random() % 4) + 1});
    }
    return components;
  }
  // Adds items to the notes as a merge back adds them: each behind the
  // last item of its object, with a translation and no original.
  void AddMergedBackItems(const std::vector<String>& ObjectPaths) {
    const auto notes = Reopen(Notes(u"Unit1.mfm"));
    const auto items = notes->GetItems();
    for (const String& path : ObjectPaths) {
      Integer last = -1;
      for (Integer i = 0; i < items->GetCount(); ++i)
        if (items->GetI(i)->GetID().starts_with(path)) last = i;
      ASSERT_GE(last, 0) << StringToUtf8(path);
      const auto item = notes->CreateNotesItem();
      item->Assign(items->GetI(last));
      item->SetID(path + u"Extra");
      item->SetOrigText(String());
      item->SetXlatText(u"'merged back'");
      items->Insert(last + 1, item);
    }
    notes->SaveAs(Notes(u"Unit1.mfm"));
  }
  // The translated form and its notes with their dates, to be put back.
  struct TSaved {
    std::string Notes, Xlat;
    TDateTime NotesDate, XlatDate;
  };
  TSaved Save() {
    return {ReadFileBytes(Notes(u"Unit1.mfm")), ReadFileBytes(Xlat(u"Unit1.mfm")),
            uvobase::UVOGetFileDate(Notes(u"Unit1.mfm")), uvobase::UVOGetFileDate(Xlat(u"Unit1.mfm"))};
  }
  void PutBack(const TSaved& Saved) {
    WriteFileAtomically(Notes(u"Unit1.mfm"), Saved.Notes);
    WriteFileAtomically(Xlat(u"Unit1.mfm"), Saved.Xlat);
    uvobase::UVOSetFileDate(Notes(u"Unit1.mfm"), Saved.NotesDate);
    uvobase::UVOSetFileDate(Xlat(u"Unit1.mfm"), Saved.XlatDate);
  }
};

TEST_F(PreviousNotesTest, NotesReadFromDiskAnObjectAtATimeMergeAsNotesHeldInMemory) {
  for (const unsigned seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    for (const String& name : {Xlat(u"Unit1.mfm"), Notes(u"Unit1.mfm")}) DeleteFile(name);
    std::vector<TGenComponent> form = Generate(seed);
    std::mt19937 random(seed + 100);
    WriteFileAtomically(form_, GenFormText(form));
    uvobase::UVOSetFileDate(form_, 45000.0);
    Run({form_});

    // A run without some components leaves their items unused, in front of
    // the notes; items that merges back made stand among the others.
    std::vector<TGenComponent> fewer;
    for (const TGenComponent& c : form)
      if (c.Number % 37 != 3) fewer.push_back(c);
    WriteFileAtomically(form_, GenFormText(fewer));
    uvobase::UVOSetFileDate(form_, 45000.0 + 60 / 86400.0);
    Run({form_});
    std::vector<String> mergedBack;
    for (const std::size_t n : {std::size_t(0), std::size_t(250), std::size_t(251), std::size_t(440), form.size() - 1})
      if (form[n].Kind != TGenComponent::Frame && form[n].Number % 37 != 3)
        mergedBack.push_back(u"O:Form1.O:" + Utf8ToString(GenName(form[n])) + u".");
    AddMergedBackItems(mergedBack);

    // The form changes: components renamed, removed, swapped with their
    // neighbours, moved from the front to the end and from the end to the
    // front (met out of order), lists and collections longer and shorter,
    // texts changed; a removed component comes back.
    std::vector<TGenComponent> changed;
    for (TGenComponent c : form) {
      const unsigned what = random() % 20;
      if (what == 0) continue;
      if (what == 1) c.Renamed = true;
      if (what == 2) c.Elements = c.Elements > 1 ? c.Elements - 1 : 3;
      if (what == 3) c.Elements += 2;
      if (what == 4) c.Text = "u";
      changed.push_back(c);
    }
    for (std::size_t i = 10; i + 1 < changed.size(); i += 53) std::swap(changed[i], changed[i + 1]);
    std::rotate(changed.begin(), changed.begin() + 2, changed.begin() + 40);
    changed.push_back(changed[1]);
    changed.erase(changed.begin() + 1);
    changed.insert(changed.begin(), changed[changed.size() - 3]);
    changed.erase(changed.end() - 3);
    WriteFileAtomically(form_, GenFormText(changed));
    uvobase::UVOSetFileDate(form_, 45000.0 + 120 / 86400.0);

    const TSaved before = Save();
    Shown.clear();
    const uvobase::TStats fromDisk = Run({form_});
    const TSaved disk = Save();
    PutBack(before);
    uvobase::TStats fromMemory;
    {
      TMFMMgr editor(Xlat(u"Unit1.mfm"), true);
      fromMemory = Run({form_});
    }
    const TSaved memory = Save();
    EXPECT_TRUE(Shown.empty()) << StringToUtf8(Shown.front());
    EXPECT_NE(disk.Notes, before.Notes);
    EXPECT_EQ(WhereTheyPart(WithoutTimes(disk.Notes), WithoutTimes(memory.Notes)), "");
    EXPECT_EQ(WhereTheyPart(disk.Xlat, memory.Xlat), "");
    EXPECT_EQ(fromDisk.NewCount, fromMemory.NewCount);
    EXPECT_EQ(fromDisk.ChangedCount, fromMemory.ChangedCount);
    EXPECT_EQ(fromDisk.UnchangedCount, fromMemory.UnchangedCount);
    EXPECT_EQ(fromDisk.UnusedCount, fromMemory.UnusedCount);
  }
}

TEST_F(PreviousNotesTest, ADamagedUnitLateInTheNotesFailsTheFormAsNotesReadWholeDoAndChangesNothing) {
  const std::vector<TGenComponent> form = Generate(3);
  WriteFileAtomically(form_, GenFormText(form));
  uvobase::UVOSetFileDate(form_, 45000.0);
  Run({form_});
  const std::string notes = ReadFileBytes(Notes(u"Unit1.mfm"));
  const struct {
    const char* Name;
    std::string From, To;
    // A damage of the first unit besides.
    std::string EarlyFrom = {}, EarlyTo = {};
  } damages[] = {
      {"not well-formed", "</source>", "</target>"},
      {"no source", "<source>", "<sourcex>"},
      // Well-formed, with a status that is none: found when its run of
      // units is read during the merge, and reported as a whole read does.
      {"no status", "<prop prop-type=\"Status\">0</prop>", "<prop prop-type=\"Status\">99</prop>"},
      // The pass over every unit finds the unit that is not well formed
      // before the merge meets the status, as a whole read does.
      {"no status early, not well-formed late", "</source>", "</target>", "<prop prop-type=\"Status\">0</prop>",
       "<prop prop-type=\"Status\">99</prop>"},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.Name);
    std::string text = notes;
    const auto at = text.rfind(damage.From);
    ASSERT_GT(at, text.size() * 9 / 10);
    text.replace(at, damage.From.size(), damage.To);
    if (!damage.EarlyFrom.empty()) {
      const auto early = text.find(damage.EarlyFrom);
      ASSERT_LT(early, text.size() / 10);
      text.replace(early, damage.EarlyFrom.size(), damage.EarlyTo);
    }
    if (damage.From == "<source>") text.replace(text.find("</source>", at), 9, "</sourcex>");
    WriteFileAtomically(Notes(u"Unit1.mfm"), text);
    String whole;
    try {
      const auto read = MakeInterfaced<TUVOFormNotesFile>();
      read->Open(Notes(u"Unit1.mfm"));
      read->GetItems();
    } catch (const Exception& E) {
      whole = E.Message;
    }
    ASSERT_FALSE(whole.empty());
    Edit(form_, "'Main'", "'Main window'", 60 + static_cast<Integer>(&damage - damages));
    const TSnapshot before = Snapshot();
    Shown.clear();
    Run({form_});
    EXPECT_EQ(Shown, std::vector<String>{Format(SFormNotUpdated, {form_, whole})});
    EXPECT_EQ(Snapshot(), before) << "neither the translated form nor the notes change";
    Edit(form_, "'Main window'", "'Main'", 0);
  }
}

}  // namespace
}  // namespace mfm160
