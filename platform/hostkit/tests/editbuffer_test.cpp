// The edit buffer of an open document: the undoable writer, the edit view's
// conversions, the notifications a module's handlers and notifiers hear, and
// saving in the file's own encoding.
#include <gtest/gtest.h>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/idenotifiers.h"
#include "platform/hostkit/core/openhandlers.h"
#include "platform/hostkit/core/sourcemodule.h"
#include "platform/rtl/atomicfile.h"
#include "testing/answerer.h"
#include "testing/tempdir.h"

namespace hostkit {
namespace {

// Takes the module's first file editor and asks it for its source interface, so it suits modules
// that have at least one editor.
ComPtr<IWQESourceEditor> SourceEditorOf(const ComPtr<IWQEModule>& Module) {
  return Module->GetModuleFileEditor(0).Query<IWQESourceEditor>();
}

TEST(EditBuffer, AWriterChangesTheBufferWhenReleasedAsOneUndoStep) {
  THost host;
  const ComPtr<TDocument> doc = host.OpenDocument(u"a.txt", "one two three");
  const ComPtr<IWQESourceEditor> editor = SourceEditorOf(ComPtr<IWQEModule>(doc.get()));
  {
    const ComPtr<IWQEEditWriter> writer = editor->CreateUndoableWriter();
    // Writer positions count in the old text. Copying to 4 keeps "one ", deleting to 7 skips
    // "two", and the insertion does not move the position, so it stays at 7. On release the
    // untouched rest, " three", is added and the buffer changes.
    writer->CopyTo(4);
    writer->DeleteTo(7);
    writer->Insert("2");
    EXPECT_EQ(writer->CurrentPos(), 7);
    EXPECT_EQ(doc->Text(), "one two three");
  }
  EXPECT_EQ(doc->Text(), "one 2 three");
  EXPECT_TRUE(doc->Modified());
  {
    const ComPtr<IWQEEditWriter> writer = editor->CreateUndoableWriter();
    // A position far past the end is cut back to the end of the text, which is the way to replace
    // the whole buffer.
    writer->DeleteTo(2147483647);
    writer->Insert("all new");
  }
  EXPECT_EQ(doc->Text(), "all new");
  EXPECT_EQ(doc->UndoCount(), 2);
  EXPECT_TRUE(doc->Undo());
  EXPECT_EQ(doc->Text(), "one 2 three");
  doc->SetReadOnly(true);
  // The refusal comes when the writer is asked for, before a caller can prepare edits that could
  // not be applied.
  EXPECT_THROW(editor->CreateUndoableWriter(), EWQEReadOnlyBuffer);
}

// Each step of the undo gives back exactly the text before it, whatever the
// edit kept of the old text at its start and end.
TEST(EditBuffer, UndoGivesBackEachEarlierTextInTurn) {
  TDocument doc(u"a.txt", "aaa");
  // The texts are chosen so that shared starts and ends are awkward. From "aaa" to "aa" both the
  // common start and the common end are two long, more than the shorter text can hold together.
  // The last two differ inside one character: both have the byte C3, followed by A9 or A8.
  const std::vector<std::string> texts = {"aa",
                                          "aaaa",
                                          "abcabc",
                                          "abc",
                                          "",
                                          "xabcx",
                                          "xabcx!",
                                          "!xabcx!",
                                          "a\xC3\xA9"
                                          "b",
                                          "a\xC3\xA8"
                                          "b"};
  std::vector<std::string> before = {doc.Text()};
  for (const std::string& text : texts) {
    doc.ApplyEdit(text);
    before.push_back(text);
  }
  // The last entry is the current text and not one to go back to. Removing it leaves ten earlier
  // texts for the ten edits.
  before.pop_back();
  while (!before.empty()) {
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Text(), before.back());
    before.pop_back();
  }
  // With the steps used up, Undo reports false.
  EXPECT_FALSE(doc.Undo());
}

// Byte offsets of UTF-8 text, character positions and edit positions.
TEST(EditBuffer, TheEditViewConvertsBetweenBytesCharactersAndColumns) {
  THost host;
  const ComPtr<TDocument> doc = host.OpenDocument(u"a.txt", "ab\r\nGrüße 世界\n😀x");
  const ComPtr<IWQEEditView> view = SourceEditorOf(ComPtr<IWQEModule>(doc.get()))->GetEditView(0);
  struct TCase {
    Integer pos;
    TWQECharPos charPos;
  };
  // Character positions count UTF-16 units from 0, and lines count from 1. Offset 7 falls inside
  // the two-byte ü and maps to its start, as 6 does. The three-byte 世 at 12 moves the next offset
  // to 15 but the index by one. The emoji takes four bytes and two units, so x at offset 23 has
  // index 2.
  const TCase cases[] = {{0, {0, 1}},  {2, {2, 1}},  {4, {0, 2}},  {7, {2, 2}},  {6, {2, 2}},
                         {12, {6, 2}}, {15, {7, 2}}, {19, {0, 3}}, {23, {2, 3}}, {24, {3, 3}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.pos);
    EXPECT_EQ(view->PosToCharPos(c.pos), c.charPos);
  }
  EXPECT_EQ(view->CharPosToPos({7, 2}), 15);
  EXPECT_EQ(view->CharPosToPos({2, 3}), 23);
  TWQEEditPos edit;
  TWQECharPos charPos{6, 2};
  // With false the conversion runs from character position to edit position. Edit columns count
  // from 1, so index 6 becomes column 7.
  view->ConvertPos(false, edit, charPos);
  EXPECT_EQ(edit, (TWQEEditPos{7, 2}));
  // The last column is the one just after the text, without the line break: "ab" followed by a
  // carriage return gives 3, and the eight characters of line two give 9.
  EXPECT_EQ(view->GetLastColumn(1), 3);
  EXPECT_EQ(view->GetLastColumn(2), 9);
}

// Columns past 32,767 and 65,535 keep their places both ways.
TEST(EditBuffer, ColumnsOfLongLinesKeepTheirPlaces) {
  THost host;
  const ComPtr<TDocument> doc = host.OpenDocument(u"long.txt", "x\n" + std::string(70000, 'a') + "b");
  const ComPtr<IWQEEditView> view = SourceEditorOf(ComPtr<IWQEModule>(doc.get()))->GetEditView(0);
  for (const Integer index : {40000, 70000}) {
    SCOPED_TRACE(index);
    TWQEEditPos edit;
    TWQECharPos charPos{index, 2};
    view->ConvertPos(false, edit, charPos);
    EXPECT_EQ(edit, (TWQEEditPos{index + 1, 2}));
    TWQECharPos back;
    // With true the conversion runs the other way and must give back the starting index.
    view->ConvertPos(true, edit, back);
    EXPECT_EQ(back, charPos);
  }
  // Line two has 70000 letters a and one b, so the column after them is 70002.
  EXPECT_EQ(view->GetLastColumn(2), 70002);
}

class TRecordingNotifier : public rtl::TInterfaced<ide::IWQEModuleNotifier> {
 public:
  explicit TRecordingNotifier(std::vector<std::string>& Heard) : heard_(Heard) {}
  void AfterSave() override { heard_.push_back("after save"); }
  void BeforeSave() override { heard_.push_back("before save"); }
  void Destroyed() override { heard_.push_back("destroyed"); }
  void Modified() override { heard_.push_back("modified"); }
  bool CheckOverwrite() override { return true; }
  void ModuleRenamed(const String&) override {}

 private:
  // The list belongs to the test and must outlive the notifier's last call, which comes when the
  // module is closed.
  std::vector<std::string>& heard_;
};

// A handler that is also a module notifier hears each thing once; the file
// is written between before and after save, in the encoding it had.
TEST(EditBuffer, SavingAndClosingTellTheModulesListenersAndKeepTheFilesEncoding) {
  testing::ScopedTempDir dir;
  THost host;
  const String path = dir.File(u"wide.txt");
  // The bytes are a UTF-16 little-endian mark, then h and é. The length is given because the text
  // contains zero bytes, at which a plain literal would be cut off.
  rtl::WriteFileAtomically(path, std::string("\xFF\xFEh\0\xE9\0", 6));
  const ComPtr<IWQEModule> module = OpenFile(path);
  TDocModule& doc = *FindDocModule(path);
  EXPECT_EQ(doc.Text(), "h\xC3\xA9");
  std::vector<std::string> heard;
  const auto notifier = rtl::MakeInterfaced<TRecordingNotifier>(heard);
  doc.AddModuleHandler(ComPtr<rtl::IInterface>(notifier.get()));
  // The same object is now on both lists. The expected log has one entry per event, so telling the
  // listeners must skip the repeat.
  doc.AddModuleNotifier(ComPtr<rtl::IInterface>(notifier.get()));
  doc.ApplyEdit("h\xC3\xA9!");
  ASSERT_TRUE(doc.Save());
  // The mark and three characters of two bytes each make 8 bytes; writing the buffer's UTF-8 text
  // directly would lose the encoding.
  EXPECT_EQ(rtl::ReadFileBytes(path), std::string("\xFF\xFEh\0\xE9\0!\0", 8));
  host.Modules().CloseModule(path);
  EXPECT_EQ(heard, (std::vector<std::string>{"modified", "before save", "after save", "destroyed"}));
  // The module reference still held above keeps the document alive after closing, so doc can be
  // read here. Closing has let go of its handlers.
  EXPECT_TRUE(doc.ModuleHandlers().empty());
}

// Raises from BeforeSave while Raise holds an exception to raise.
class TRefusingNotifier : public rtl::TInterfaced<ide::IWQENotifier> {
 public:
  void AfterSave() override { ++afterSaves; }
  void BeforeSave() override {
    if (Raise) std::rethrow_exception(Raise);
  }
  void Destroyed() override {}
  void Modified() override {}
  // Null lets the save go on, so one listener can first refuse and then allow.
  std::exception_ptr Raise;
  int afterSaves = 0;
};

// A listener that cannot let a save go on raises from BeforeSave: the file
// is not written, the document stays modified and the failure is shown (an
// abort silently); the next save goes through.
TEST(EditBuffer, AnExceptionBeforeTheSaveStopsIt) {
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "abort" : "error");
    testing::ApplicationScope app;
    testing::ScopedTempDir dir;
    THost host;
    const String path = dir.File(u"a.txt");
    rtl::WriteFileAtomically(path, "old");
    const ComPtr<IWQEModule> module = OpenFile(path);
    TDocModule& doc = *FindDocModule(path);
    const auto notifier = rtl::MakeInterfaced<TRefusingNotifier>();
    doc.AddModuleHandler(ComPtr<rtl::IInterface>(notifier.get()));
    notifier->Raise =
        abort ? std::make_exception_ptr(rtl::EAbort(u"")) : std::make_exception_ptr(rtl::Exception(u"no"));
    doc.ApplyEdit("new");
    {
      // The answerer is prepared with one OK for the error message, or with no answers for an
      // abort, which must not open a dialog.
      testing::ModalAnswerer answerer(abort ? std::vector<pantil::TModalResult>{} : std::vector{pantil::mrOk});
      EXPECT_FALSE(doc.Save());
      EXPECT_EQ(answerer.Questions().size(), abort ? 0u : 1u);
    }
    EXPECT_EQ(rtl::ReadFileBytes(path), "old");
    EXPECT_TRUE(doc.Modified());
    // AfterSave must not be told of a save that did not happen, or a listener would take the old
    // file for the new one.
    EXPECT_EQ(notifier->afterSaves, 0);
    notifier->Raise = nullptr;
    EXPECT_TRUE(doc.Save());
    EXPECT_EQ(rtl::ReadFileBytes(path), "new");
    EXPECT_EQ(notifier->afterSaves, 1);
  }
}

class TTextOpenHandler : public TFileOpenHandler {
 public:
  bool CanOpen(const String&, const String& FileName) override { return FileName.ends_with(u".txt"); }
  ComPtr<IWQEModule> FileOpen(const String&, const String& FileName, const ComPtr<IWQEModule>&, bool) override {
    ++opened;
    return OpenSourceModule(FileName);
  }
  void GetFilters(rtl::TStrings&, bool) override {}
  int opened = 0;
};

TEST(EditBuffer, OpeningAFileAsksTheOpenHandlersFirst) {
  testing::ScopedTempDir dir;
  THost host;
  rtl::WriteFileAtomically(dir.File(u"a.txt"), "a");
  rtl::WriteFileAtomically(dir.File(u"b.pas"), "b");
  TTextOpenHandler handler;
  RegisterFileOpenHandler(&handler);
  EXPECT_TRUE(OpenFile(dir.File(u"a.txt")));
  EXPECT_TRUE(OpenFile(dir.File(u"b.pas")));
  EXPECT_TRUE(OpenFile(dir.File(u"a.txt")));
  UnregisterFileOpenHandler(&handler);
  // One call for three openings: CanOpen turns down the .pas file, and the second opening of a.txt
  // finds the module already open.
  EXPECT_EQ(handler.opened, 1);
  EXPECT_EQ(FileOpenHandlerCount(), 0);
}

}  // namespace
}  // namespace hostkit
