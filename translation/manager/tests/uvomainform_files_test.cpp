// Adding and removing the project's source files, and opening them in the
// outside editor.
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/pantil/classes_convert.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/dialogs_folder.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf8.h"
#include "translation/manager/tests/uvomainform_fixture.h"
#include "translation/manager/uvomainform_literals.h"

namespace uvobase::testmain {
namespace {

using namespace pantil;

// Drives the main window's file list through its own handlers, with an answerer playing the
// dialogs they open, and reads the outcome back as the rows' names. FillProject must come first,
// because it sets the root folder to which the names are relative. The editor tests put a shell
// script in place of the configured editor and compare the argument it received. The last test
// needs no window and checks the rewriting of form text on its own.
std::vector<String> Rows(TUVOfrmMain& main) {
  std::vector<String> rows;
  for (Integer i = 0; i < main.lvFiles->Items().Count(); ++i) rows.push_back(main.GetFullName(i));
  return rows;
}

TEST_F(MainFormTest, AddsEachChosenFileOnce) {
  TUVOfrmMain& main = Main();
  FillProject({u"a.src"});
  // The first file is already in the list and the second is chosen twice, so three choices add
  // just one row. A file directly in the root is shown with a leading ".\", one in a subfolder
  // without it.
  const std::vector<String> chosen = {Touch(u"a.src"), Touch(u"sub/b.src"), Touch(u"sub/b.src")};
  testing::ModalAnswerer answers([&](TCustomForm& form) {
    auto& dialog = static_cast<TOpenDialogForm&>(form);
    EXPECT_EQ(dialog.Dialog().Filter(), u"Test files (*.src;*.alt)|*.src;*.alt|所有文件(*.*)|*.*");
    dialog.SetFileName(chosen[0]);
    dialog.SetFiles(chosen);
    return mrOk;
  });
  main.ProjectAddFileExecute(nullptr);
  EXPECT_EQ(Rows(main), (std::vector<String>{u".\\a.src", u"sub/b.src"}));
}

TEST_F(MainFormTest, AddsTheKnownFilesOfADirectoryTreeSorted) {
  TUVOfrmMain& main = Main();
  FillProject({u"m.src"});
  for (const char16_t* name : {u"z.src", u"notes.txt", u"deep/er/y.alt", u"deep/x.src"}) Touch(name);
  // Filling the project may have set the flag already; clearing it lets the last check show that
  // adding the folder sets it.
  main.SetModified(false);
  testing::ModalAnswerer answers([&](TCustomForm& form) {
    static_cast<TFolderDialogForm&>(form).SetDirectory(dir_.Path());
    return mrOk;
  });
  main.ProjectAddFromDirectoryExecute(nullptr);
  // The order follows the bare file names, m, x, y, z, and not the folders. notes.txt is left out
  // because its extension belongs to no registered file type, and m.src, found again in the tree,
  // keeps its single row.
  EXPECT_EQ(Rows(main), (std::vector<String>{u".\\m.src", u"deep/x.src", u"deep/er/y.alt", u".\\z.src"}));
  EXPECT_EQ(main.LastColumnClick(), 0);
  EXPECT_TRUE(main.GetModified());
}

TEST_F(MainFormTest, AddingManyFilesKeepsOneRowPerFile) {
  TUVOfrmMain& main = Main();
  FillProject({});
  TStringList list;
  // i % 10000 makes every name occur twice, so duplicates within one list are tested here, and
  // duplicates of existing rows by the second call below.
  for (Integer i = 0; i < 20000; ++i) list.Add(Format(u".\\f%d.src", {i % 10000}));
  main.AddFileListToListView(list);
  EXPECT_EQ(main.lvFiles->Items().Count(), 10000);
  main.AddFileListToListView(list);
  EXPECT_EQ(main.lvFiles->Items().Count(), 10000);
}

TEST_F(MainFormTest, RemovesTheSelectedFilesAfterAsking) {
  TUVOfrmMain& main = Main();
  FillProject({u"a.src", u"b.src", u"c.src"});
  main.SetModified(false);
  {
    // With no row selected there is nothing to confirm, only a message box to close. This answerer
    // lives in its own block so that it is gone before the next one is set up.
    testing::ModalAnswerer answers({mrOk});
    main.ProjectRemoveFileExecute(nullptr);
    EXPECT_NE(answers.Questions()[0].find(u"没有选定要删除的文件。"), String::npos);
  }
  main.lvFiles->Items().Item(0)->SetSelected(true);
  main.lvFiles->Items().Item(2)->SetSelected(true);
  testing::ModalAnswerer answers({mrYes});
  main.ProjectRemoveFileExecute(nullptr);
  EXPECT_EQ(Rows(main), (std::vector<String>{u".\\b.src"}));
  EXPECT_FALSE(main.GetModified());
}

// An outside editor that writes the argument it got into a file beside it.
class OutsideEditor {
 public:
  // The script writes to a temporary name and then renames it, so the output file appears only
  // when complete and Argument cannot read half of it. printf '%s' adds no line end, which allows
  // an exact comparison. Mode 0700 is needed for the script to be executable.
  explicit OutsideEditor(const testing::ScopedTempDir& Dir)
      : script_(Dir.File(u"editor.sh")), out_(Dir.File(u"editor.out")) {
    WriteFileAtomically(script_,
                        "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" '" + StringToUtf8(out_) + "'\n");
    chmod(StringToUtf8(script_).c_str(), 0700);
    UVOINTOptionProps->EditorFilename->SetValue(script_);
  }
  // The argument, once the editor has written it.
  std::string Argument() const {
    // The editor runs as a process of its own, so its output is polled for, 500 times 10 ms or
    // about five seconds at most. If it never appears, the text returned makes the comparison fail
    // readably.
    for (int i = 0; i < 500 && !FileExists(out_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return FileExists(out_) ? ReadFileBytes(out_) : "(editor did not run)";
  }

 private:
  String script_;
  String out_;
};

TEST_F(MainFormTest, TheOutsideEditorGetsExactlyTheFileNameWhateverItHolds) {
  TUVOfrmMain& main = Main();
  FillProject({u"my file; $(touch x) 'q'.src"});
  const OutsideEditor editor(dir_);
  main.lvFiles->Items().Item(0)->SetSelected(true);
  Char enter = u'\r';
  main.lvFilesKeyPress(main.lvFiles, enter);
  // The handler gets the key by reference and sets it to zero to mark it as used.
  EXPECT_EQ(enter, 0);
  EXPECT_EQ(editor.Argument(), StringToUtf8(dir_.File(u"my file; $(touch x) 'q'.src")));
  // Had a shell expanded the name, its $(touch x) would have left a file "x" in the current
  // folder.
  EXPECT_FALSE(FileExists(u"x"));
}

TEST_F(MainFormTest, ABinaryFormFileOpensAsAReadOnlyTextCopyInAPrivateFolder) {
  TUVOfrmMain& main = Main();
  FillProject({});
  // A bare binary form stream: "TPF0", not the resource header's FF 0A.
  TStringStream text("object Form1: TForm1\r\n  Caption = 'Caf'#233#13#10'x'\r\nend\r\n");
  TMemoryStream binary;
  // The list gets a real binary form, made from the text above, so opening it needs the conversion
  // back to text.
  ObjectTextToBinary(text, binary);
  const String form = dir_.File(u"Unit1.mfm");
  WriteFileAtomically(form, std::string(static_cast<const char*>(binary.Memory()), binary.Size()));
  main.AddItemToListView(form, false);
  const OutsideEditor editor(dir_);
  main.lvFiles->Items().Item(0)->SetSelected(true);
  main.lvFilesDblClick(main.lvFiles);
  const String copy = Utf8ToString(editor.Argument());
  EXPECT_EQ(ExtractFileName(copy), u"Unit1.mfm");
  EXPECT_NE(ExtractFilePath(copy), ExtractFilePath(form));
  // The copy must lie in a folder below the temporary directory, not directly in it. The mode
  // check that follows requires that folder to be open to its owner only.
  EXPECT_NE(IncludeTrailingPathDelimiter(ExtractFileDir(copy)), TempDirectory());
  struct stat folder {};
  ASSERT_EQ(stat(StringToUtf8(ExtractFileDir(copy)).c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  struct stat file {};
  ASSERT_EQ(stat(StringToUtf8(copy).c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 0222, 0u) << "read-only";
  // Character 233 comes back as the single byte E9 inside the quotes, while the line break stays
  // as #13#10.
  EXPECT_EQ(ReadFileBytes(copy), "object Form1: TForm1\r\n  Caption = 'Caf\xE9'#13#10'x'\r\nend\r\n");

  // Opening it again replaces the copy made by this run.
  main.lvFilesDblClick(main.lvFiles);
}

TEST(FormLiteralsTest, RewritesStringRunsInTheCodePage) {
  struct Case {
    std::string In;
    std::string Out;
  };
  // Printable codes move into the quotes as code page bytes, so #72#233'llo' becomes 'H\xE9llo'
  // and #8364, the euro sign, becomes byte 80 in code page 1252. Control codes such as #9 stay
  // numeric, doubled quotes stay doubled, an open literal is closed, and text outside literals is
  // unchanged.
  const Case cases[] = {
      {"Caption = 'abc'", "Caption = 'abc'"},
      {"Caption = 'a'#13#10'b'", "Caption = 'a'#13#10'b'"},
      {"Caption = #72#233'llo'", "Caption = 'H\xE9llo'"},
      {"Caption = 'it''s'", "Caption = 'it''s'"},
      {"Caption = ''", "Caption = ''"},
      {"Caption = #9", "Caption = #9"},
      {"Caption = #8364", "Caption = '\x80'"},
      {"Caption = 'open", "Caption = 'open'"},
      {"object A: TB\r\nend", "object A: TB\r\nend"},
  };
  for (const Case& c : cases) EXPECT_EQ(RewriteFormLiterals(c.In, 1252), c.Out) << c.In;
}

}  // namespace
}  // namespace uvobase::testmain
