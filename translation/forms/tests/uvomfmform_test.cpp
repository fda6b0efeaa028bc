// The form translator as the environment meets it: the package loaded from
// its file registers the form file type, whose editor opens form
// translation files, follows the designer of the shown form, and leaves
// nothing registered when the package goes.
#include "translation/forms/uvomfmform.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/pantil/extctrls.h"
#include "platform/rtl/scopeguard.h"
#include "platform/win/registry.h"
#include "testing/answerer.h"
#include "translation/forms/tests/uvoformnotes_fixture.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/forms/uvomfmformtype.h"
#include "translation/forms/uvomfmmgr.h"
#include "translation/forms/uvomfmviewer.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvoshortcuts.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvowqe.h"

RTL_DECLARE_PACKAGE(uvobase)

namespace mfm160 {
namespace {

using namespace uvobase;

// Records what the editor pushes into the shown translated form.
class TRecordingDesigner : public TUVOStubIDispatch<IUVOFormDesigner> {
 public:
  // Constantly enabled, so the editor deals with a designer that is at work.
  bool GetEnabled() override { return true; }
  void SetEnabled(bool) override {}
  // Kept so that a test can play the designer's part and call the editor's notifier itself.
  void SetNotifier(const ComPtr<IUVOFormDesignerNotifier>& N) override { Notifier = N; }
  void SelectComponent(const String&) override {}
  // One string per value, for example "Button1.Top=30", so that a test can compare names, values
  // and their order at once.
  void SetPropertyValue(const String& Name, const String& PropName, const String& Value) override {
    Values.push_back(Name + u"." + PropName + u"=" + Value);
  }

  ComPtr<IUVOFormDesignerNotifier> Notifier;
  std::vector<String> Values;
};

// A viewer whose translated form has a recording designer.
class TDesignerViewer : public TMFMViewer {
 public:
  // Stands in for the designer of a real shown form, so tests using this viewer need no form built
  // from the files. The viewer lives on the test's stack, and TearDown takes it out of the global
  // setting again.
  ComPtr<IUVOFormDesigner> Designer() override { return designer; }
  ComPtr<TRecordingDesigner> designer = MakeInterfaced<TRecordingDesigner>();
};

// Button10 begins with the text of Button1, to catch matching by bare prefix. Inherited1 has the
// kind letter I, while the designer names it with O. Its Items[0] row belongs to the component but
// carries the class of a collection item, marked "C:".
const std::vector<TFormItemSpec> kItems = {
    {u"O:Form1.", u"", u"", 0, u"TForm1"},
    {u"O:Form1.O:Button1.Caption", u"'OK'", u"'Gut'", 1, u"TButton"},
    {u"O:Form1.O:Button1.Left", u"16", u"16", 2, u"TButton"},
    {u"O:Form1.O:Button1.Top", u"8", u"8", 3, u"TButton"},
    {u"O:Form1.O:Button10.Left", u"40", u"40", 4, u"TButton"},
    {u"O:Form1.I:Inherited1.Left", u"64", u"64", 5, u"TLabel"},
    {u"O:Form1.I:Inherited1.Items[0].Caption", u"'x'", u"'y'", 6, u"C:TListItem"},
};

// Runs the editor from the loaded package against notes and form files in a temporary directory. A
// test normally writes them with MakeFiles, opens the result through FileType and then reads the
// grid with RowOf and Xlat.
class FormEditorTest : public FormNotesTest {
 protected:
  void SetUp() override {
    // The core package stays loaded after the form translator goes, so that
    // its registries can be looked at.
    uvobase_PackageLoad();
    FormNotesTest::SetUp();
    // The plain test form type is enough for opening the files; the test that needs a real form
    // replaces it with TUVOFormType.
    UVOFormTypes->RegisterFormType(MakeInterfaced<TTestFormType>(u".mfm", u".mqn"));
    parent_ = new pantil::TForm(pantil::Application);
    // Owned by parent_, so deleting the form in TearDown deletes the panel too.
    panel_ = new pantil::TPanel(parent_);
    panel_->SetParent(parent_);
    SetGlobalParentPanel(panel_);
  }
  void TearDown() override {
    // Comes first, as a test's viewer was a local variable and must not be reached by the steps
    // that follow.
    SetMFMViewer(nullptr);
    FormNotesTest::TearDown();
    // Cleared before parent_ is deleted, so that the global does not keep pointing at a deleted
    // panel. The core package is unloaded last, matching its place at the start of SetUp.
    SetGlobalParentPanel(nullptr);
    delete parent_;
    uvobase_PackageUnload();
  }

  // The notes of the German translation of Unit1.mfm, and the original form.
  String MakeFiles(const std::vector<TFormItemSpec>& Items = kItems,
                   const std::string& FormText = "object Form1: TForm1\r\nend\r\n") {
    // The translated form and its notes go into the subdirectory "de", which must exist before the
    // streams open their files.
    std::filesystem::create_directories(StringToUtf8(dir_.File(u"de")));
    for (const String name : {u"Unit1.mfm", u"de/Unit1.mfm"})
      std::ofstream(StringToUtf8(dir_.File(name)), std::ios::binary) << FormText;
    const auto Notes = NewNotes();
    Notes->GetStats()->SetOrigFileName(dir_.File(u"Unit1.mfm"));
    // Both dates are read back from the files just written, so the notes agree with the files on
    // disk. The files must therefore be written before this point and not be touched afterwards.
    Notes->GetStats()->SetOrigDateTime(UVOGetFileDate(dir_.File(u"Unit1.mfm")));
    Notes->GetStats()->SetXlatDateTime(UVOGetFileDate(dir_.File(u"de/Unit1.mfm")));
    for (const auto& Spec : Items) Add(Notes, Spec);
    Notes->SaveAs(dir_.File(u"de/Unit1.mqn"));
    // The translated form is what the caller opens; the notes lie beside it under the same name
    // with the extension .mqn.
    return dir_.File(u"de/Unit1.mfm");
  }

  static ComPtr<IUVOFileType> FileType() {
    // The type is looked up afresh on each call and null is returned once it is unregistered,
    // which lets a test ask both before and after the package goes.
    const Integer index = UVOFileTypes->IndexOf(u"MFMFileType");
    return index < 0 ? nullptr : UVOFileTypes->GetUVOFileType(index);
  }
  // The type must still be registered. The cast holds because this file type's form is the form
  // editor.
  static TUVOMFMForm& Editor() { return *static_cast<TUVOMFMForm*>(FileType()->GetForm()); }
  // The grid row of item identifier Id; -1 when none.
  static Integer RowOf(const String& Id) {
    TUVOGrid& grid = *Editor().UVOGrid;
    // Starts below the fixed rows, so the header cannot match. The comparison is exact, including
    // case and kind letters, and the row found is valid until the grid is sorted again.
    for (Integer row = grid.FixedRows(); row < grid.RowCount(); ++row)
      if (grid.Cells(Editor().EnumToCol(idColId), row) == Id) return row;
    return -1;
  }
  // Finds the row anew each time, so the result does not depend on the current sort order. Id must
  // be one of the loaded items.
  static String Xlat(const String& Id) { return Editor().UVOGrid->Cells(Editor().EnumToCol(idColCurr), RowOf(Id)); }

  ::testing::ApplicationScope app_;
  pantil::TForm* parent_ = nullptr;
  pantil::TPanel* panel_ = nullptr;
};

TEST_F(FormEditorTest, ThePackageRegistersTheFormTypeWhoseEditorOpensFormTranslationsAndLeavesNothingBehind) {
  ComPtr<IUVOFileType> type = FileType();
  ASSERT_TRUE(type) << "registered at start-up";
  EXPECT_EQ(type->GetDesc(), u"窗体");
  EXPECT_EQ(type->GetSubKey(), u"\\Form");
  EXPECT_EQ(type->GetUpdater(), Updater);
  ASSERT_EQ(type->GetColumnCount(), 15);
  for (Integer id = 0; id < 15; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(type->GetColumnInfo(static_cast<TUVOAllColId>(id)).Search,
              UVOColInfo[static_cast<std::size_t>(id)].Search);
  }
  EXPECT_EQ(type->GetColumnInfo(idColInvalid).Caption, u"") << "past the table: an empty column";

  // Counted before the file is loaded, so that the difference is what the editor adds, and the
  // same number must be reached again after unloading.
  const std::size_t shortcutsBefore = UVOShortcuts.size();
  type->LoadFile(MakeFiles(), -1, -1);
  TUVOMFMForm& editor = Editor();
  EXPECT_EQ(editor.ColIds(), DefColIds);
  EXPECT_EQ(UVOShortcuts.size(), shortcutsBefore + 15) << "the base editor's eleven and the four form commands";
  EXPECT_EQ(Xlat(u"O:Form1.O:Button1.Caption"), u"'Gut'");
  // This row's class is recorded as "C:TListItem"; the mark tells a collection item from a
  // component and is not part of the class name.
  editor.UVOGrid->SetRow(RowOf(u"O:Form1.I:Inherited1.Items[0].Caption"));
  EXPECT_EQ(editor.GetCurrID(), u"TListItem") << "the collection mark dropped";
  EXPECT_FALSE(editor.EditOnTopMode->Hint().empty());

  // The reference is given up before the unload, because the object's code belongs to the package
  // and could not run its release afterwards.
  type = nullptr;
  // Exchanging the handle for 0 keeps the fixture from holding a handle to a package that is
  // already unloaded.
  UnloadPackage(std::exchange(module_, 0));
  EXPECT_EQ(UVOFileTypes->IndexOf(u"MFMFileType"), -1);
  EXPECT_EQ(UVOShortcuts.size(), shortcutsBefore);
  EXPECT_EQ(MFMTranslator(), nullptr);
}

TEST_F(FormEditorTest, WithoutAnEditorTheShutdownUnregistersTheTypeItself) {
  // FileType looks the type up without asking for its form, so no editor is made here, and
  // unregistering cannot depend on one being destroyed.
  ASSERT_TRUE(FileType());
  UnloadPackage(std::exchange(module_, 0));
  EXPECT_EQ(UVOFileTypes->IndexOf(u"MFMFileType"), -1);
}

TEST_F(FormEditorTest, DesignerMovesAndSelectionsReachTheRowsOfTheirComponentOnly) {
  TDesignerViewer viewer;
  SetMFMViewer(&viewer);
  FileType()->LoadFile(MakeFiles(), -1, -1);
  TUVOMFMForm& editor = Editor();
  // Executes the command as the user would; it is what makes the editor hand its notifier to the
  // viewer's designer.
  editor.EditShowXlatFormExecute(editor.EditShowXlatForm);
  ASSERT_TRUE(viewer.designer->Notifier) << "a notifier is handed over when the translated form shows";
  const auto notifier = viewer.designer->Notifier;

  // Left repeats the loaded 16 and Top changes from 8 to 24, so one of the two rows becomes dirty.
  notifier->ComponentMoved(u"O:Form1.O:Button1", 16, 24);
  EXPECT_EQ(Xlat(u"O:Form1.O:Button1.Top"), u"24");
  EXPECT_EQ(Xlat(u"O:Form1.O:Button1.Left"), u"16");
  EXPECT_EQ(Xlat(u"O:Form1.O:Button10.Left"), u"40") << "a name that merely begins the same";
  EXPECT_EQ(editor.DirtyList().size(), 1u) << "the unchanged Left is left alone";
  EXPECT_TRUE(viewer.designer->Values.empty()) << "values from the form do not go back";

  // Inherited components are named with "O:" by the designer.
  notifier->ComponentResized(u"O:Form1.O:Inherited1", 100, 20);
  // The path matches without regard to case, and the designer's O finds rows written with I.
  // Inherited1 has rows for neither Top, Width nor Height, so the resize above and the 0 here
  // change nothing, while Left goes from 64 to 72.
  notifier->ComponentMoved(u"o:form1.o:inherited1", 72, 0);
  EXPECT_EQ(Xlat(u"O:Form1.I:Inherited1.Left"), u"72");

  // The first row of the component in the grid's order.
  notifier->ComponentSelected(u"O:Form1.O:Button1");
  EXPECT_EQ(editor.UVOGrid->Row(), RowOf(u"O:Form1.O:Button1.Caption"));
  // Selecting also moves to the translation column, where the value can be edited at once.
  EXPECT_EQ(editor.UVOGrid->Col(), editor.EnumToCol(idColCurr));
  notifier->ComponentSelected(u"O:Form1.O:Inherited1");
  EXPECT_EQ(editor.UVOGrid->Row(), RowOf(u"O:Form1.I:Inherited1.Left"));
  // The form's path is the beginning of all the item identifiers here, so a prefix match alone
  // would not do; the form's own row is the one wanted.
  notifier->ComponentSelected(u"O:Form1");
  EXPECT_EQ(editor.UVOGrid->Row(), RowOf(u"O:Form1.")) << "never a row of a child component";
}

// A button named Font sits beside its form's Font property: the designer's
// changes of the button reach its rows, never the form's Font.Height.
TEST_F(FormEditorTest, AComponentNamedLikeAPropertyOfItsFormReachesOnlyItsOwnRows) {
  TDesignerViewer viewer;
  SetMFMViewer(&viewer);
  FileType()->LoadFile(MakeFiles({{u"O:Form1.", u"", u"", 0, u"TForm1"},
                                  {u"O:Form1.Font.Height", u"-11", u"-11", 1, u"TForm1"},
                                  {u"O:Form1.Font.Name", u"'Tahoma'", u"'Tahoma'", 2, u"TForm1"},
                                  {u"O:Form1.O:Font.Left", u"8", u"8", 3, u"TButton"},
                                  {u"O:Form1.O:Font.Height", u"25", u"25", 4, u"TButton"}}),
                       -1, -1);
  TUVOMFMForm& editor = Editor();
  editor.EditShowXlatFormExecute(editor.EditShowXlatForm);
  ASSERT_TRUE(viewer.designer->Notifier);
  // The paths O:Form1.O:Font.Height and O:Form1.Font.Height differ in the kind letter alone. The
  // resize takes the first from 25 to 30 and must leave the second at -11. The width of 75 has no
  // row and is dropped.
  viewer.designer->Notifier->ComponentResized(u"O:Form1.O:Font", 75, 30);
  EXPECT_EQ(Xlat(u"O:Form1.O:Font.Height"), u"30");
  EXPECT_EQ(Xlat(u"O:Form1.Font.Height"), u"-11");
  viewer.designer->Notifier->ComponentSelected(u"O:Form1.O:Font");
  EXPECT_EQ(editor.UVOGrid->Row(), RowOf(u"O:Form1.O:Font.Left"));
}

TEST_F(FormEditorTest, EditedTranslationsGoIntoTheShownFormAsTheirValues) {
  TDesignerViewer viewer;
  SetMFMViewer(&viewer);
  FileType()->LoadFile(MakeFiles(), -1, -1);
  TUVOMFMForm& editor = Editor();
  TUVOGrid& grid = *editor.UVOGrid;
  const Integer col = editor.EnumToCol(idColCurr);
  // Setting the cell changes the text alone; raising the event afterwards is what tells the editor
  // that the value was changed. The row is looked up for both steps, as handling could reorder
  // rows.
  const auto edit = [&](const String& Id, const String& Text) {
    grid.SetCells(col, RowOf(Id), Text);
    grid.OnCellValueChangedEvent(&grid, col, RowOf(Id));
  };
  // The literal is turned into its value: the quotes go and #13 becomes a carriage return. The
  // number and the set below have no quotes and are passed on as written. The name loses the
  // form's path, leaving "Button1".
  edit(u"O:Form1.O:Button1.Caption", u"'Grüße'#13'x'");
  edit(u"O:Form1.O:Button1.Top", u"30");
  edit(u"O:Form1.O:Button1.Left", u"[akLeft, akTop]");
  EXPECT_EQ(viewer.designer->Values,
            (std::vector<String>{u"Button1.Caption=Grüße\rx", u"Button1.Top=30", u"Button1.Left=[akLeft, akTop]"}));
}

TEST_F(FormEditorTest, MovesAndResizesInTheShownFormReachTheGridForInheritedAndInlineComponentsToo) {
  // The test form type of SetUp has to go first, so that TUVOFormType handles .mfm files here and
  // a real form can be built and shown.
  UnregisterFormTypes();
  UVOFormTypes->RegisterFormType(MakeInterfaced<TUVOFormType>());
  // The builder makes the form from the items, inherited and inline
  // components by their kind letters; the original form has them too.
  const String file =
      MakeFiles({{u"O:Form1.", u"", u"", 0, u"TForm1"},
                 {u"O:Form1.ClientHeight", u"200", u"200", 1, u"TForm1"},
                 {u"O:Form1.ClientWidth", u"400", u"400", 2, u"TForm1"},
                 {u"O:Form1.O:Button1.Left", u"16", u"16", 3, u"TButton"},
                 {u"O:Form1.O:Button1.Top", u"8", u"8", 4, u"TButton"},
                 {u"O:Form1.O:Button1.Width", u"75", u"75", 5, u"TButton"},
                 {u"O:Form1.O:Button1.Height", u"25", u"25", 6, u"TButton"},
                 {u"O:Form1.O:Button1.Caption", u"'OK'", u"'OK'", 7, u"TButton"},
                 {u"O:Form1.I:Inherited1.AutoSize", u"False", u"False", 8, u"TLabel"},
                 {u"O:Form1.I:Inherited1.Left", u"64", u"64", 9, u"TLabel"},
                 {u"O:Form1.I:Inherited1.Top", u"40", u"40", 10, u"TLabel"},
                 {u"O:Form1.I:Inherited1.Width", u"40", u"40", 11, u"TLabel"},
                 {u"O:Form1.I:Inherited1.Height", u"13", u"13", 12, u"TLabel"},
                 {u"O:Form1.L:Frame1.Left", u"100", u"100", 13, u"TPanel"},
                 {u"O:Form1.L:Frame1.Top", u"100", u"100", 14, u"TPanel"},
                 {u"O:Form1.L:Frame1.Width", u"200", u"200", 15, u"TPanel"},
                 {u"O:Form1.L:Frame1.Height", u"80", u"80", 16, u"TPanel"},
                 {u"O:Form1.L:Frame1.O:Button2.Left", u"8", u"8", 17, u"TButton"},
                 {u"O:Form1.L:Frame1.O:Button2.Top", u"8", u"8", 18, u"TButton"},
                 {u"O:Form1.L:Frame1.O:Button2.Width", u"75", u"75", 19, u"TButton"},
                 {u"O:Form1.L:Frame1.O:Button2.Height", u"25", u"25", 20, u"TButton"}},
                "object Form1: TForm1\r\n  ClientHeight = 200\r\n  ClientWidth = 400\r\n"
                "  object Button1: TButton\r\n    Left = 16\r\n    Top = 8\r\n    Width = 75\r\n    Height = 25\r\n"
                "    Caption = 'OK'\r\n  end\r\n"
                "  inherited Inherited1: TLabel\r\n    AutoSize = False\r\n    Left = 64\r\n    Top = 40\r\n"
                "    Width = 40\r\n    Height = 13\r\n  end\r\n"
                "  inline Frame1: TPanel\r\n    Left = 100\r\n    Top = 100\r\n    Width = 200\r\n    Height = 80\r\n"
                "    object Button2: TButton\r\n      Left = 8\r\n      Top = 8\r\n      Width = 75\r\n"
                "      Height = 25\r\n    end\r\n  end\r\nend\r\n");
  FileType()->LoadFile(file, -1, -1);
  TUVOMFMForm& editor = Editor();
  editor.EditShowXlatFormExecute(editor.EditShowXlatForm);
  const ComPtr<IUVODesignerForm> shown = MFMViewer().Form(false);
  ASSERT_TRUE(shown);
  // The real viewer is in use, so the shown form is a TUVODesignerForm; the input below goes to
  // the controls of the form inside it.
  pantil::TCustomForm& form = *static_cast<TUVODesignerForm*>(shown.get())->Form();
  const auto control = [&](const String& Name) { return static_cast<pantil::TControl*>(form.FindComponent(Name)); };
  // Checked before use, since the lambda returns null for a name the builder did not create.
  ASSERT_TRUE(control(u"Button1"));

  // A drag snaps to the grid of 8.
  control(u"Button1")->SimulateMouseDown(pantil::mbLeft, {}, 5, 5);
  control(u"Button1")->SimulateMouseMove({pantil::ssLeft}, 18, 5);
  control(u"Button1")->SimulateMouseUp(pantil::mbLeft, {}, 18, 5);
  // The button starts at 16 and is dragged by 13 to 29, which snaps to 32. The form text gives no
  // TextHeight, and the value arrives in the grid without scaling.
  EXPECT_EQ(Xlat(u"O:Form1.O:Button1.Left"), u"32");
  MFMViewer().Designer()->SelectComponent(u"Inherited1");
  form.SimulateKey(pantil::VK_DOWN, {pantil::ssCtrl});
  EXPECT_EQ(Xlat(u"O:Form1.I:Inherited1.Top"), u"41");
  MFMViewer().Designer()->SelectComponent(u"Button2");
  EXPECT_EQ(editor.UVOGrid->Row(), RowOf(u"O:Form1.L:Frame1.O:Button2.Left")) << "the selection went to the grid";
  // Shift with an arrow sizes by one: Width goes from 75 to 76. The row lies below an inline
  // frame, so the letter L in the middle of the path has to be matched as well.
  form.SimulateKey(pantil::VK_RIGHT, {pantil::ssShift});
  EXPECT_EQ(Xlat(u"O:Form1.L:Frame1.O:Button2.Width"), u"76");

  // And an edited translation goes into the form.
  TUVOGrid& grid = *editor.UVOGrid;
  // The way back: the edited text is unquoted and set on the live control, where the caption can
  // be read directly.
  grid.SetCells(editor.EnumToCol(idColCurr), RowOf(u"O:Form1.O:Button1.Caption"), u"'Gut'");
  grid.OnCellValueChangedEvent(&grid, editor.EnumToCol(idColCurr), RowOf(u"O:Form1.O:Button1.Caption"));
  EXPECT_EQ(control(u"Button1")->Caption(), u"Gut");
}

TEST_F(FormEditorTest, SelectedTranslationsAreOfOneTypeWhenAllAreNumbersOrAllStrings) {
  FileType()->LoadFile(MakeFiles(), -1, -1);
  TUVOMFMForm& editor = Editor();
  TUVOGrid& grid = *editor.UVOGrid;
  const auto select = [&](std::initializer_list<const char16_t*> Ids) {
    // Clearing first makes each call independent of the one before; the rows are then added one by
    // one and the translation column is judged.
    grid.ClearRangeSelection(true);
    for (const char16_t* id : Ids) grid.SetSelected(RowOf(id), true);
    return editor.IsSelectionOfOneType(editor.EnumToCol(idColCurr));
  };
  EXPECT_TRUE(select({u"O:Form1.O:Button1.Top", u"O:Form1.O:Button1.Left"}));
  EXPECT_TRUE(select({u"O:Form1.O:Button1.Caption", u"O:Form1.I:Inherited1.Items[0].Caption"}));
  // A number beside a quoted string has no common type. This mixed selection is still in place for
  // the next check, which is true all the same because the column is another one.
  EXPECT_FALSE(select({u"O:Form1.O:Button1.Top", u"O:Form1.O:Button1.Caption"}));
  EXPECT_TRUE(editor.IsSelectionOfOneType(editor.EnumToCol(idColId))) << "a column without editor";
}

TEST_F(FormEditorTest, TheFormFlagsAreKeptAndAHiddenEditorStoresThemCleared) {
  const String key = UVOBaseRegKey() + u"\\Form";
  {
    // The inner scope ends the registry object, and with it the open key, before the editor is
    // made.
    win::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteBool(u"ShowOrigForm", true);
    reg.WriteBool(u"StayOnTop", true);
  }
  // The first request for the form creates the editor, which takes its flags from the registry.
  // Writing them after this line would have no effect on the checks below.
  TUVOMFMForm& editor = Editor();
  EXPECT_TRUE(editor.ShowOrigForm());
  EXPECT_FALSE(editor.ShowXlatForm());
  EXPECT_TRUE(editor.tbShowOrigForm->Down());
  EXPECT_TRUE(editor.tbOnTopMode->Down());
  EXPECT_EQ(editor.EditOnTopMode->Hint(), u"取消窗体置顶");
  // The flag was read as on, so executing the command once switches it off and the icon changes
  // with it.
  editor.EditOnTopModeExecute(nullptr);
  EXPECT_EQ(editor.EditOnTopMode->ImageIndex(), 13);
  editor.Show();
  editor.Hide();
  // Unloading destroys the editor, so its flags are stored by the time the key is read.
  // ShowOrigForm was on until then and is stored as off, because the editor was hidden.
  UnloadPackage(std::exchange(module_, 0));
  win::TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(key));
  EXPECT_FALSE(reg.ReadBool(u"ShowOrigForm"));
  EXPECT_FALSE(reg.ReadBool(u"ShowXlatForm"));
  EXPECT_FALSE(reg.ReadBool(u"StayOnTop"));
}

TEST_F(FormEditorTest, TheProjectSourceLinksEachTranslatedFormInThePersonalitysSyntax) {
  // Carries an ancestor, which plain leaves empty; otherwise the two describe the same form, so
  // differences in the expected lines come from the ancestor.
  TFormInfo derived;
  derived.ObjectName = u"Form2";
  derived.DesignClass = u"TForm2";
  derived.Ancestor = u"TBaseForm";
  TFormInfo plain;
  plain.ObjectName = derived.ObjectName;
  plain.DesignClass = derived.DesignClass;
  struct Case {
    bool pascal;
    TObject* info;
    String line;
  };
  const Case cases[] = {
      {true, nullptr, u"{$R 'de/Unit1.mfm'}\r\n"},
      {true, &derived, u"{$R 'de/Unit1.mfm' Form2:TForm2(BaseForm)}\r\n"},
      {true, &plain, u"{$R 'de/Unit1.mfm' Form2:TForm2}\r\n"},
      {false, nullptr, u"USEFORMRES(\"de/Unit1.mfm\", TForm);\r\n#pragma resource \"de/Unit1.mfm\"\r\n"},
      {false, &derived,
       u"USEFORMRES(\"de/Unit1.mfm\", Form2, Form2); /* BaseForm: DesignClass */\r\n"
       u"#pragma resource \"de/Unit1.mfm\"\r\n"},
      {false, &plain,
       u"USEFORMRES(\"de/Unit1.mfm\", Form2, Form2); /* TForm2: DesignClass */\r\n"
       u"#pragma resource \"de/Unit1.mfm\"\r\n"},
  };
  // The flag is global and would affect later tests. The loop uses EXPECT and not ASSERT, so a
  // failing case still reaches the line that restores it.
  const bool saved = GlobalInMarosk;
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.line));
    GlobalInMarosk = c.pascal;
    EXPECT_EQ(FileType()->FormatItem(u"de/Unit1.mfm", c.info), c.line);
  }
  GlobalInMarosk = saved;
}

// The separator lines a paint of the grid drew in the translation column,
// by item identifier: "T" at the top edge (inside the grid line above), "B"
// at the bottom edge.
std::map<String, String> SeparatorLines(TUVOMFMForm& Editor) {
  TUVOGrid& grid = *Editor.UVOGrid;
  pantil::TCanvas& canvas = *grid.Canvas();
  const Integer xlatCol = Editor.EnumToCol(idColCurr);
  std::map<String, String> lines;
  // The form's handler is copied so that the wrapper can call it and it can be put back. The
  // wrapper refers to local variables of this function and must not stay installed after the
  // return.
  const pantil::TDrawCellEvent formHandler = grid.OnDrawCell;
  grid.OnDrawCell = [&](TObject* Sender, Integer ACol, Integer ARow, const pantil::TRect& Rect,
                        pantil::TGridDrawState State) {
    // The canvas goes on recording through the whole paint; remembering the count picks out what
    // the handler adds for this one cell.
    const std::size_t start = canvas.Records().size();
    const pantil::TColor pen = canvas.Pen().Color();
    formHandler(Sender, ACol, ARow, Rect, State);
    EXPECT_EQ(canvas.Pen().Color(), pen) << "the pen is given back";
    if (ACol != xlatCol) return;
    // The entry is made even when no line follows, so a row painted without a line appears with an
    // empty mark and a row not painted at all is missing. The header appears under its caption
    // "ID".
    String& marks = lines[grid.Cells(Editor.EnumToCol(idColId), ARow)];
    for (std::size_t i = start; i < canvas.Records().size(); ++i) {
      const pantil::TCanvasRecord& line = canvas.Records()[i];
      if (line.Call != pantil::ccLineTo) continue;
      EXPECT_EQ(line.Points.front().X, Rect.Left);
      EXPECT_EQ(line.Points.back().X, Rect.Right);
      EXPECT_EQ(line.Points.front().Y, line.Points.back().Y);
      const Integer y = line.Points.front().Y;
      marks += y == Rect.Bottom ? u"B" : y == Rect.Top - grid.GridLineWidth() ? u"T" : u"?";
    }
  };
  grid.Repaint();
  grid.OnDrawCell = formHandler;
  return lines;
}

TEST_F(FormEditorTest, InOriginalOrderALineSetsOffTheRowsOfEachComponent) {
  FileType()->LoadFile(MakeFiles(), -1, -1);
  TUVOMFMForm& editor = Editor();
  // Large enough for all rows and columns to be visible, since a repaint draws visible cells and
  // the map is compared as a whole.
  editor.SetBounds(0, 0, 2000, 2000);
  TUVOGrid& grid = *editor.UVOGrid;
  ASSERT_EQ(grid.ColDefs()->Items(0)->SortDirection(), sdUp) << "a loaded file shows in its notes' order";
  using Lines = std::map<String, String>;
  // The rows in the notes' order: the form's own row, Button1 Caption,
  // Left, Top, Button10, Inherited1 Left and its Items[0].
  // Both rows beside a border draw it, so that it shows whichever is painted
  // last; the first data row and the header draw none.
  EXPECT_EQ(SeparatorLines(editor), (Lines{{u"ID", u""},
                                           {u"O:Form1.", u""},
                                           {u"O:Form1.O:Button1.Caption", u"T"},
                                           {u"O:Form1.O:Button1.Left", u""},
                                           {u"O:Form1.O:Button1.Top", u"B"},
                                           {u"O:Form1.O:Button10.Left", u"T"},
                                           {u"O:Form1.I:Inherited1.Left", u"T"},
                                           {u"O:Form1.I:Inherited1.Items[0].Caption", u""}}));
  // Turned round, a row that starts a component has its line at the bottom.
  grid.SortCol(0, sdDown);
  // A row draws one line at most, and the border where its component starts comes first. Button10
  // both starts and ends its component, yet has a single mark in either direction. The form's row
  // is now last and, starting its component, draws at the bottom.
  EXPECT_EQ(SeparatorLines(editor), (Lines{{u"ID", u""},
                                           {u"O:Form1.", u"B"},
                                           {u"O:Form1.O:Button1.Caption", u"B"},
                                           {u"O:Form1.O:Button1.Left", u""},
                                           {u"O:Form1.O:Button1.Top", u"T"},
                                           {u"O:Form1.O:Button10.Left", u"B"},
                                           {u"O:Form1.I:Inherited1.Left", u"B"},
                                           {u"O:Form1.I:Inherited1.Items[0].Caption", u""}}));
  // Sorted by another column, the rows of a component need not be neighbours, so borders between
  // components mean nothing and no line may appear.
  grid.SortCol(editor.EnumToCol(idColOrig), sdUp);
  for (const auto& [id, marks] : SeparatorLines(editor)) EXPECT_EQ(marks, u"") << StringToUtf8(id);
}

TEST_F(FormEditorTest, TheSeparatorLineTakesAColourThatShowsOnTheScheme) {
  FileType()->LoadFile(MakeFiles(), -1, -1);
  TUVOMFMForm& editor = Editor();
  TUVOGrid& grid = *editor.UVOGrid;
  TUVOColorScheme& scheme = *SelectedColorsScheme();
  // The two text colours differ from each other, from black and from the light background, so the
  // colour of the line tells which choice was made.
  constexpr pantil::TColor kBlack = 0, kEditText = 0x111111, kReadOnlyText = 0x222222, kLight = 0xEEEEEE;
  struct Case {
    pantil::TColor editBack, readOnlyBack, selectionBack, expected;
  };
  // The text colour of editable cells stands in while one background is
  // black, unless it equals the selection or read-only background.
  const Case cases[] = {
      {kLight, kLight, kLight, pantil::clBlack},
      {kBlack, kLight, kLight, kEditText},
      {kLight, kBlack, kEditText, kReadOnlyText},
      {kLight, kEditText, kBlack, kReadOnlyText},
  };
  // The row starts Button1's rows in the notes' order, so a separator is due here and its colour
  // can be examined.
  const Integer row = RowOf(u"O:Form1.O:Button1.Caption");
  const pantil::TRect rect = grid.CellRect(1, row);
  pantil::TCanvas& canvas = *grid.Canvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    scheme.SetColor(iclEditBackgroundColor, c.editBack);
    scheme.SetColor(iclNon_EditBackgroundColor, c.readOnlyBack);
    scheme.SetColor(iclSelectionBackground, c.selectionBack);
    scheme.SetColor(iclEditForegroundColor, kEditText);
    scheme.SetColor(iclNon_EditForegroundColor, kReadOnlyText);
    // Red is none of the expected colours, so finding it again afterwards proves that the handler
    // restored the pen.
    canvas.Pen().SetColor(pantil::clRed);
    canvas.ClearRecords();
    // The handler is called directly for one cell, which keeps the records down to those of the
    // separator. The count is asserted first because the last record is read next.
    grid.OnDrawCell(&grid, 1, row, rect, {});
    ASSERT_EQ(canvas.Records().size(), 2u);
    EXPECT_EQ(canvas.Records().back().Pen.Color, c.expected);
    EXPECT_EQ(canvas.Pen().Color(), pantil::clRed);
  }
}

// A component class of the test with enumerated, Boolean and integer
// properties.
class TPickButton : public TComponent {
 public:
  using TComponent::TComponent;
};

TEST_F(FormEditorTest, EnumeratedPropertiesAreTranslatedFromAPickListOfTheirNames) {
  // Builds the description of one property; the integer property passes no names, as names belong
  // to enumerations.
  const auto prop = [](std::string Name, pantil::TTypeKind Kind, std::vector<std::string> Names) {
    pantil::TPropInfo info;
    info.Name = std::move(Name);
    info.Kind = Kind;
    info.EnumNames = std::move(Names);
    return info;
  };
  // Makes the class known by name with two enumerations, one of them Boolean, and an integer. The
  // order of the names is the order the pick list must show.
  pantil::RegisterClassInfo(
      typeid(TPickButton),
      {"TPickButton",
       nullptr,
       {prop("Alignment", pantil::tkEnumeration, {"taLeftJustify", "taRightJustify", "taCenter"}),
        prop("Visible", pantil::tkEnumeration, {"False", "True"}), prop("Left", pantil::tkInteger, {})},
       nullptr});
  // Runs however the test ends, so the global class registration does not reach later tests.
  const rtl::TScopeExit unregister([] { pantil::UnregisterClassInfo(typeid(TPickButton)); });
  // "TPickButton [2]" must be looked up without its position, while TUnknownButton has a property
  // of a familiar name but no registered class, so there is nothing to take names from.
  FileType()->LoadFile(MakeFiles({{u"O:Form1.", u"", u"", 0, u"TForm1"},
                                  {u"O:Form1.O:Pick1.Alignment", u"taCenter", u"taCenter", 1, u"TPickButton"},
                                  {u"O:Form1.O:Pick1.Visible", u"True", u"True", 2, u"TPickButton"},
                                  {u"O:Form1.O:Pick1.Left", u"8", u"8", 3, u"TPickButton"},
                                  {u"O:Form1.O:Pick2.Alignment", u"taCenter", u"taCenter", 4, u"TPickButton [2]"},
                                  {u"O:Form1.O:Other1.Alignment", u"taCenter", u"taCenter", 5, u"TUnknownButton"}}),
                       -1, -1);
  TUVOMFMForm& editor = Editor();
  TUVOGrid& grid = *editor.UVOGrid;
  const Integer xlat = editor.EnumToCol(idColCurr);
  const std::vector<String> alignments{u"taLeftJustify", u"taRightJustify", u"taCenter"};
  struct Case {
    const char16_t* id;
    Integer col;
    std::vector<String> names;
  };
  // A list is expected where three things come together: the translation column, a registered
  // class and an enumerated property. The last three cases each lack one of them.
  const Case cases[] = {
      {u"O:Form1.O:Pick1.Alignment", xlat, alignments},
      {u"O:Form1.O:Pick1.Visible", xlat, {u"False", u"True"}},
      {u"O:Form1.O:Pick2.Alignment", xlat, alignments},  // an inherited child's position recorded
      {u"O:Form1.O:Pick1.Left", xlat, {}},
      {u"O:Form1.O:Other1.Alignment", xlat, {}},
      {u"O:Form1.O:Pick1.Alignment", editor.EnumToCol(idColOrig), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.id));
    // The style a cell has is kept unless the pick list replaces it.
    pantil::TEditStyle style = pantil::esEllipsis;
    grid.OnGetEditStyle(&grid, c.col, RowOf(c.id), style);
    EXPECT_EQ(style, c.names.empty() ? pantil::esEllipsis : pantil::esPickList);
    TStringList items;
    // The leftover entry shows that the handler replaces the contents: a cell with names must not
    // keep it in front of them, and a cell without names must end with an empty list.
    items.Add(u"left over");
    grid.OnGetPickListItems(c.col, RowOf(c.id), &items);
    std::vector<String> names;
    for (Integer i = 0; i < items.Count(); ++i) names.push_back(items.Strings(i));
    EXPECT_EQ(names, c.names);
  }
}

}  // namespace
}  // namespace mfm160
