/*
 * Drives the bindings list editor window the way a user would, through actions, mouse, keys and
 * drags, and checks what ends up in the list, the rows and the designer's selection. The fixture
 * owns a form holding one bindings list, and a test fills it, opens the window on it, picks rows
 * and executes an action. A selection made in the rows reaches the designer one turn of the
 * message loop later, so tests pump messages before they read it. Windows free themselves when
 * closed, so the pointer kept by the fixture must not be used after that.
 */
#include "bindings/bindlisteditor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bindings/bindclipboard.h"
#include "bindings/bindcompdesign.h"
#include "bindings/bindnewdialog.h"
#include "bindings/wirebench.h"
#include "platform/hostkit/ide/designeditors.h"
#include "platform/pantil/classes_components.h"
#include "platform/pantil/classes_registry.h"
#include "platform/pantil/dialogs.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/binddb.h"
#include "platform/skarrow/bindhooks.h"
#include "platform/win/registry.h"
#include "testing/answerer.h"
#include "testing/startedunits.h"

namespace wirebench {
namespace {

using skarrow::BindClassOf;
using skarrow::TBindExpression;
using skarrow::TBindingsList;
using skarrow::TBindLink;
using skarrow::TBindList;

// Root key handed to the designer. The settings test reads the editor's stored values from a
// subkey of it.
const String kBaseKey = u"Software\\Kvw\\Designer";

// A form with a bindings list, its designer, the binding classes registered
// by category as the package registers them, and the list editor open on it.
class BindListEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pantil::RegisterNoIconProc = [](pantil::TComponentClasses) {};
    units_.emplace(PackageUnits(), "BindCompEdit");
    skarrow::RegisterBindComponents(u"Links", {BindClassOf<TBindLink>()});
    skarrow::RegisterBindComponents(u"Expressions", {BindClassOf<TBindExpression>()});
    skarrow::RegisterBindComponents(u"Lists", {BindClassOf<TBindList>()});
    form_ = std::make_unique<TComponent>(nullptr);
    form_->SetName(u"Form1");
    // The form owns the list, so destroying the form frees it and the raw pointer needs no delete.
    list_ = new TBindingsList(form_.get());
    list_->SetName(u"BindingsList1");
    // The raw pointer is kept beside the interface pointer for calls such as SetAncestorComponent,
    // ModifiedCount and ModalEdits. It does not own the designer.
    formDesigner_ = new hostkit::TFormDesigner(form_.get(), kBaseKey);
    designer_ = ComPtr<IDesigner>(formDesigner_);
  }
  void TearDown() override {
    // Works on a copy of the list, because windows leave DesignersList when they go and would
    // otherwise change it under the loop. The windows go first, while the form and list they show
    // still exist.
    for (TDataBindingListDesigner* open : std::vector(DesignersList())) delete open;
    form_.reset();
    units_.reset();
    // Registering made them known to the class library as well.
    pantil::UnRegisterClasses({BindClassOf<TBindLink>(), BindClassOf<TBindExpression>(), BindClassOf<TBindList>()});
    pantil::RegisterNoIconProc = nullptr;
  }

  // Creates a binding of the given class owned by the form and joins it to the list, where it
  // lands at the end. The result has the base type, so callers cast it to the class they passed.
  TContainedBindComponent* Add(const pantil::TClassInfo* AClass, const String& Name, const String& Category = u"") {
    TContainedBindComponent* binding = skarrow::CreateBindComponent(form_.get(), AClass);
    binding->SetName(Name);
    binding->SetCategory(Category);
    binding->SetBindingsList(list_);
    return binding;
  }
  // Four expressions A to D, without a category.
  void AddABCD() {
    for (const char16_t* name : {u"A", u"B", u"C", u"D"}) Add(BindClassOf<TBindExpression>(), name);
  }
  // Opens the editor on the fixture's list and remembers the window for the helpers below, which
  // all go through window_. Call it before Pick or Rows.
  TDataBindingListDesigner& Open() {
    window_ = ShowBindCompListDesigner(designer_, list_);
    return *window_;
  }
  // The user picks the rows: the selection reaches the designer a turn of
  // the message loop later.
  void Pick(std::initializer_list<Integer> Rows) {
    // Starts from no selection, so each call replaces the previous pick.
    window_->ListView1->ClearSelection();
    for (const Integer row : Rows) window_->ListView1->Items()[row]->SetSelected(true);
    // The first row listed gets the focus, whatever its position: Pick({2, 1}) selects both rows
    // and focuses row 2. The list must not be empty, since its first element is read.
    window_->ListView1->Items()[*Rows.begin()]->SetFocused(true);
    pantil::Application->ProcessMessages();
  }
  // Joins the names in list order with single spaces, giving an empty string for an empty list.
  std::string Bindings(const TCustomBindingsList& List) const {
    std::string names;
    for (Integer i = 0; i < List.BindCompCount(); ++i)
      names += (names.empty() ? "" : " ") + StringToUtf8(List.BindComps(i)->Name());
    return names;
  }
  std::string Bindings() const { return Bindings(*list_); }
  std::string Rows() const {
    std::string rows;
    for (Integer i = 0; i < window_->ListView1->Items().Count(); ++i)
      rows += (rows.empty() ? "" : " ") + StringToUtf8(window_->ListView1->Items()[i]->Caption());
    return rows;
  }
  // Reads the selection from the designer, not from the rows, so it shows what was really pushed.
  // With no row selected, the designer holds the list itself and the result is "BindingsList1".
  std::string Selected() const {
    TDesignerSelections selection;
    designer_->GetSelections(selection);
    std::string names;
    for (TPersistent* item : selection)
      names += (names.empty() ? "" : " ") + StringToUtf8(static_cast<TComponent*>(item)->Name());
    return names;
  }

  ::testing::ApplicationScope app_;
  // Optional so that SetUp can start the units and TearDown can stop them at a chosen point, after
  // the form is gone.
  std::optional<::testing::TStartedUnits> units_;
  hostkit::TFormDesigner* formDesigner_ = nullptr;
  ComPtr<IDesigner> designer_;
  std::unique_ptr<TComponent> form_;
  TBindingsList* list_ = nullptr;
  // Not owned. It dangles once the window has closed and the message loop has run.
  TDataBindingListDesigner* window_ = nullptr;
};

// Follows one selection from the rows to the designer, through a rebuild of the rows and back,
// then checks how the window's life is tied to its list.
TEST_F(BindListEditorTest, TheSelectionTravelsToTheDesignerAndBackAfterAChange) {
  AddABCD();
  TDataBindingListDesigner& window = Open();
  EXPECT_EQ(window.Caption(), u"编辑 Form1.BindingsList1");
  EXPECT_EQ(Rows(), "A B C D");
  // Sets the rows directly instead of through Pick, which would pump messages and hide the delay
  // checked next.
  window.ListView1->Items()[0]->SetSelected(true);
  window.ListView1->Items()[2]->SetSelected(true);
  EXPECT_EQ(Selected(), "BindingsList1") << "pushed a turn later";
  pantil::Application->ProcessMessages();
  EXPECT_EQ(Selected(), "A C");

  // Another editor changed the design: the rows are rebuilt and the
  // designer's selection comes back into them.
  formDesigner_->Modified();
  // A and C were selected before the rebuild, so two rows must be selected again, among them row
  // 2.
  EXPECT_EQ(window.ListView1->SelCount(), 2);
  EXPECT_TRUE(window.ListView1->Items()[2]->Selected());

  // An empty pick does not leave the designer empty: the list itself becomes the selection.
  window.ListView1->ClearSelection();
  pantil::Application->ProcessMessages();
  EXPECT_EQ(Selected(), "BindingsList1");

  // Reopening shows the same window; deleting the list closes it.
  EXPECT_EQ(ShowBindCompListDesigner(designer_, list_), &window);
  // The window is still open on the list here. The following turn of the message loop lets it
  // close, and the pointer is nulled because its object is gone.
  delete list_;
  list_ = nullptr;
  pantil::Application->ProcessMessages();
  EXPECT_TRUE(DesignersList().empty());
}

TEST_F(BindListEditorTest, DeletingAsksFromTheBottomRowUpAndOneRefusalKeepsEverything) {
  AddABCD();
  Open();
  Pick({1, 2});
  {
    ::testing::ModalAnswerer answers({pantil::mrYes, pantil::mrNo});
    window_->RemoveBindComp->Execute();
    // Rows 1 and 2 are B and C, so going upwards C is asked about first. It gets the Yes and B the
    // No.
    EXPECT_EQ(answers.Questions(), (std::vector<String>{u"Confirm \"删除 C 吗?\" (Yes, No, Cancel)",
                                                        u"Confirm \"删除 B 吗?\" (Yes, No, Cancel)"}));
  }
  // C stays although it was confirmed: deletion starts after all answers are in, so a refusal
  // leaves the list and the modified count untouched.
  EXPECT_EQ(Bindings(), "A B C D");
  EXPECT_EQ(formDesigner_->ModifiedCount(), 0);
  {
    ::testing::ModalAnswerer answers({pantil::mrYes, pantil::mrYes});
    window_->RemoveBindComp->Execute();
  }
  EXPECT_EQ(Bindings(), "A D");
  EXPECT_EQ(Rows(), "A D");
  // B and C stood in rows 1 and 2, and D, the row below them, takes over the selection.
  EXPECT_EQ(Selected(), "D") << "the next row not deleted is picked";
  // Two bindings went in one action, which counts as one modification.
  EXPECT_EQ(formDesigner_->ModifiedCount(), 1);

  // With everything selected nothing is asked.
  window_->SelectAllAction->Execute();
  EXPECT_EQ(Selected(), "A D");
  ::testing::ModalAnswerer none(std::vector<pantil::TModalResult>{});
  // The answerer holds no answers, and the check below that it recorded no question shows that
  // this path skips confirmation.
  window_->RemoveBindComp->Execute();
  EXPECT_EQ(Bindings(), "");
  EXPECT_EQ(Selected(), "BindingsList1");
  EXPECT_TRUE(none.Questions().empty());
}

// Marks B as belonging to the ancestor form and tries both ways of deletion, the one for a full
// selection and the one that asks for each row.
TEST_F(BindListEditorTest, ABindingOfTheAncestorFormIsNeverDeleted) {
  AddABCD();
  formDesigner_->SetAncestorComponent(list_->BindComps(1));
  Open();
  struct Case {
    std::initializer_list<Integer> rows;
    std::vector<pantil::TModalResult> answers;
  };
  // Focused on an own binding, so only a check of every chosen binding
  // finds B: with all of them selected too.
  for (const Case& c : {Case{{0, 1, 2, 3}, {}}, Case{{2, 1}, {pantil::mrYes, pantil::mrYes}}}) {
    // The second case focuses C and also selects B. Looking at the focused binding alone would let
    // the deletion through.
    Pick(c.rows);
    ::testing::ModalAnswerer answers(c.answers);
    // Caught by hand because the message matters too: another exception would mean the deletion
    // failed for a different reason.
    try {
      window_->RemoveBindComp->Execute();
      ADD_FAILURE() << c.rows.size() << " rows deleted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, hostkit::SCantDeleteAncestor);
    }
    // The bindings that could be deleted stay as well, since one ancestor binding stops the whole
    // action.
    EXPECT_EQ(Bindings(), "A B C D") << c.rows.size() << " rows";
  }
}

// A move gathers the selected bindings into one block. Up, the block starts one place above the
// topmost selected row: with B and D selected in A B C D E it starts at row 0, giving B D A C E. A
// single binding already at the edge stays where it is.
TEST_F(BindListEditorTest, MovingKeepsTheSelectedBindingsTogetherAndInOrder) {
  struct Case {
    std::initializer_list<Integer> rows;
    bool up;
    std::string order;
  };
  const Case cases[] = {
      {{2, 3}, true, "A C D B E"}, {{0, 1}, false, "C A B D E"}, {{0}, true, "A B C D E"},
      {{1, 3}, true, "B D A C E"}, {{4}, false, "A B C D E"},
  };
  // Each case rebuilds A to E from nothing, so no case depends on the order left by the one
  // before. Every delete shrinks the list, which is why index 0 is taken until it is empty.
  for (const Case& c : cases) {
    while (list_->BindCompCount() > 0) delete list_->BindComps(0);
    AddABCD();
    Add(BindClassOf<TBindExpression>(), u"E");
    // One window serves all cases: it opens in the first pass and is reused in the others.
    if (!window_) Open();
    // The bindings were replaced without the window's doing, so its rows must be rebuilt before
    // Pick addresses them by index.
    window_->UpdateView(false);
    Pick(c.rows);
    (c.up ? window_->MoveUp : window_->MoveDown)->Execute();
    EXPECT_EQ(Bindings(), c.order) << c.rows.size() << (c.up ? " up" : " down");
    EXPECT_EQ(Rows(), c.order);
    EXPECT_EQ(static_cast<std::size_t>(window_->ListView1->SelCount()), c.rows.size()) << "still selected";
  }
}

// Drags C and D, first onto a selected row, which is refused, and then onto B.
TEST_F(BindListEditorTest, DraggedBindingsLandOnTheRowTheyAreDroppedOn) {
  AddABCD();
  Open();
  Pick({2, 3});
  pantil::TListView& view = *window_->ListView1;
  const pantil::TRect onB = view.Items()[1]->DisplayRect(pantil::drBounds);
  const pantil::TRect onD = view.Items()[3]->DisplayRect(pantil::drBounds);
  bool fromTheEditor = false;
  // Keeps the window's own handler and calls it from the replacement, so acceptance is still
  // decided by the editor while the test notes the type of the drag source.
  const auto accept = view.OnDragOver;
  view.OnDragOver = [&](TObject* Sender, TObject* Source, Integer X, Integer Y, pantil::TDragState State,
                        bool& Accept) {
    fromTheEditor = dynamic_cast<TDataBindingDragObject*>(Source) != nullptr;
    accept(Sender, Source, X, Y, State, Accept);
  };
  // D belongs to the dragged selection, so it is no target. This refused drag must not add to the
  // modified count checked at the end.
  EXPECT_FALSE(pantil::SimulateDrag(view, view, onD.Left + 5, onD.Top + 2)) << "not onto a selected row";
  ASSERT_TRUE(pantil::SimulateDrag(view, view, onB.Left + 5, onB.Top + 2));
  EXPECT_TRUE(fromTheEditor);
  // The window no longer holds a drag object once the drop is over.
  EXPECT_EQ(window_->FDragObject, nullptr);
  // C and D take row 1, where B was, and B slides below them.
  EXPECT_EQ(Bindings(), "A C D B");
  EXPECT_EQ(Selected(), "C D");
  EXPECT_EQ(formDesigner_->ModifiedCount(), 1);
}

// Copies two bindings of different classes and pastes them before a third, then loads the same
// clipboard content into a second form.
TEST_F(BindListEditorTest, PastedBindingsComeBackWholeJustBeforeTheSelectedRow) {
  auto* first = static_cast<TBindExpression*>(Add(BindClassOf<TBindExpression>(), u"First", u"Expressions"));
  first->SetControlExpression(u"Text");
  first->SetSourceExpression(u"Value + 1");
  Add(BindClassOf<TBindLink>(), u"Second", u"Links");
  Add(BindClassOf<TBindExpression>(), u"Third", u"Expressions");
  Open();
  Pick({0, 1});
  window_->EditCopy1->Execute();
  EXPECT_TRUE(window_->GetEditState().Contains(hostkit::esCanPaste));

  // The row of Third is gone once the paste rebuilds the rows; the
  // bindings go before Third all the same.
  Pick({2});
  window_->EditPaste1->Execute();
  // The copies are named after their class with a number, not First and Second. They keep the
  // order they were copied in.
  EXPECT_EQ(Bindings(), "First Second BindExpression1 BindLink1 Third");
  // Index 2 is the copy of First and index 3 that of Second.
  auto* copy = static_cast<TBindExpression*>(list_->BindComps(2));
  EXPECT_EQ(copy->Owner(), form_.get());
  EXPECT_EQ(copy->Category(), u"Expressions");
  EXPECT_EQ(copy->ControlExpression(), u"Text");
  EXPECT_EQ(copy->SourceExpression(), u"Value + 1");
  EXPECT_EQ(list_->BindComps(3)->Category(), u"Links");
  EXPECT_EQ(form_->ComponentCount(), 7) << "the list, the designer's watch, five bindings";

  // The clipboard reads back whole into another form, names kept unique
  // there, for the other editors that paste components.
  TComponent other(nullptr);
  // Declared after its owner, so it is destroyed first and has left the owner by the time that one
  // destroys its components.
  TBindingsList otherList(&other);
  const ComPtr<IDesigner> otherDesigner(new hostkit::TFormDesigner(&other, kBaseKey));
  TDataBindingClipboardLoader loader(otherDesigner);
  std::vector<TComponent*> read;
  loader.LoadFromClipboard(&other, &otherList, read);
  ASSERT_EQ(read.size(), 2u);
  // First and Second would be free names here, yet the class-based names are used in this form
  // too. Numbering starts at 1 again, as uniqueness is per form.
  EXPECT_EQ(Bindings(otherList), "BindExpression1 BindLink1");
  EXPECT_TRUE(loader.FFixups.empty());
}

// Cut and pasted, bindings keep what they are linked to: their control and
// source, a database link's scope and its columns as they were made.
TEST_F(BindListEditorTest, CutAndPastedBindingsKeepEveryLink) {
  // Link and Grid are the bindings to be cut. The components they refer to stay on the form, so
  // the pasted links can be compared by pointer.
  skarrow::PublishBindDBClasses();
  auto* edit = new TComponent(form_.get());
  edit->SetName(u"Edit1");
  auto* scope = new skarrow::TBindScope(form_.get());
  scope->SetName(u"BindScope1");
  auto* scopeDB = new skarrow::TBindScopeDB(form_.get());
  scopeDB->SetName(u"BindScopeDB1");
  auto* link = static_cast<TBindLink*>(Add(BindClassOf<TBindLink>(), u"Link"));
  link->SetControlComponent(edit);
  link->SetSourceComponent(scope);
  // Built directly with the form as owner, so the name and the list that Add would set are set by
  // hand.
  auto* grid = new skarrow::TBindDBGridLink(form_.get());
  grid->SetName(u"Grid");
  grid->SetBindingsList(list_);
  grid->SetControlComponent(edit);
  grid->SetDataSource(scopeDB);
  skarrow::TBaseDBGridLinkColumn* column = grid->Columns().AddColumn();
  column->FieldName = u"ID";
  column->Width = 40;
  Add(BindClassOf<TBindExpression>(), u"Kept");
  Open();
  Pick({0, 1});
  window_->EditCut1->Execute();
  EXPECT_EQ(Bindings(), "Kept");

  // After the cut Kept is row 0, so the paste goes before it and the pasted bindings get indexes 0
  // and 1.
  Pick({0});
  window_->EditPaste1->Execute();
  ASSERT_EQ(list_->BindCompCount(), 3);
  // Casting to a reference throws when the class did not survive, so the checks below never run on
  // a wrong type.
  auto& pastedLink = dynamic_cast<TBindLink&>(*list_->BindComps(0));
  // The same object as before, not a copy of it: the link was found again on the form.
  EXPECT_EQ(pastedLink.ControlComponent(), edit);
  EXPECT_EQ(pastedLink.SourceComponent(), scope);
  auto& pastedGrid = dynamic_cast<skarrow::TBindDBGridLink&>(*list_->BindComps(1));
  EXPECT_EQ(pastedGrid.ControlComponent(), edit);
  EXPECT_EQ(pastedGrid.DataSource(), scopeDB);
  ASSERT_EQ(pastedGrid.Columns().Count(), 1);
  // The width set by hand and the customized state show that the columns came back as made, not as
  // defaults.
  EXPECT_EQ(pastedGrid.Columns().Items(0)->Width, 40);
  EXPECT_EQ(pastedGrid.Columns().State(), skarrow::TDBGridLinkColumnsState::Customized);
}

TEST_F(BindListEditorTest, TheNewBindingDialogAddsThePickedClassAndRemembersItAsTheCommonOne) {
  Add(BindClassOf<TBindExpression>(), u"A", u"Expressions");
  Open();
  // The command for the common class stays hidden until a class has been picked once.
  EXPECT_FALSE(window_->NewCommonDataBinding->Visible());
  std::vector<std::string> tree;
  ::testing::ModalAnswerer answer([&tree](pantil::TCustomForm& Form) {
    // Runs while the dialog is modal and returns the result that closes it.
    auto& dialog = dynamic_cast<TNewStdDataBindingDlg&>(Form);
    pantil::TTreeNodes& nodes = dialog.ActionTree->Items();
    // The nodes are walked as one flat sequence, categories and classes alike, and each level adds
    // one leading space to the text.
    for (Integer i = 0; i < nodes.Count(); ++i)
      tree.push_back(std::string(static_cast<std::size_t>(nodes.Item(i)->Level()), ' ') +
                     StringToUtf8(nodes.Item(i)->Text()));
    EXPECT_EQ(dialog.ActionTree->Selected(), nodes.Item(1)) << "the first class";
    dialog.ActionTree->SetSelected(nodes.Item(0));
    EXPECT_FALSE(dialog.OKBtn->Enabled()) << "a category is no class";
    dialog.ActionTree->SetSelected(nodes.Item(1));
    EXPECT_TRUE(dialog.OKBtn->Enabled());
    return pantil::mrOk;
  });
  window_->NewBindCompDialog->Execute();
  EXPECT_EQ(tree, (std::vector<std::string>{"Links", " TBindLink", "Expressions", " TBindExpression", "Lists",
                                            " TBindList"}));
  EXPECT_EQ(Bindings(), "A BindLink1");
  EXPECT_EQ(list_->BindComps(1)->Category(), u"Links");
  EXPECT_EQ(Selected(), "BindLink1");
  EXPECT_TRUE(window_->NewCommonDataBinding->Visible());
  EXPECT_EQ(window_->NewCommonDataBinding->Caption(), u"新建 BindLink");
  EXPECT_EQ(window_->NewCommonDataBinding->Hint(), u"新建 BindLink|创建新的 BindLink");

  // Under the filter of one category, the common class goes there.
  window_->FCategoryKind = ckCategory;
  window_->FCategory = u"Expressions";
  window_->NewCommonDataBinding->Execute();
  EXPECT_EQ(Bindings(), "A BindLink1 BindLink2");
  // The filter's category wins over "Links", under which the class is registered.
  EXPECT_EQ(list_->BindComps(2)->Category(), u"Expressions");
  // BindLink1 is in the list but in another category, so the filter hides its row.
  EXPECT_EQ(Rows(), "A BindLink2");

  // Nothing is added to a list of the ancestor form.
  formDesigner_->SetAncestorComponent(list_);
  EXPECT_THROW(window_->NewBindCompDialog->Execute(), Exception);
  EXPECT_THROW(window_->NewCommonDataBinding->Execute(), Exception);
  EXPECT_EQ(list_->BindCompCount(), 3);
}

TEST_F(BindListEditorTest, WindowSettingsAreKeptPerUserForEachClassOfList) {
  Open();
  window_->SetWidth(600);
  window_->ListView1->Columns().Items(1)->SetWidth(321);
  // Switches the descriptions off, as the second window shows below with its unchecked action and
  // hidden panel.
  window_->DescriptionsAction->Execute();
  window_->SetCommonDataBindingClass(BindClassOf<TBindLink>());
  // From here window_ must not be used: the next turn of the message loop frees the window.
  window_->Close();
  pantil::Application->ProcessMessages();
  EXPECT_TRUE(DesignersList().empty());
  EXPECT_EQ(Selected(), "BindingsList1");

  win::TRegistryIniFile settings(kBaseKey + u"\\Property Editors\\DataBindings Editor");
  // The section is named after the list's class, which is why a second list of that class finds
  // the same values.
  EXPECT_EQ(settings.ReadInteger(u"TBindingsList1", u"Width", 0), 600);
  EXPECT_EQ(settings.ReadString(u"TBindingsList1", u"DataBindingClass", u""), u"TBindLink");

  // Another list of the same class opens as this one closed.
  auto* second = new TBindingsList(form_.get());
  second->SetName(u"BindingsList2");
  // A local pointer, since window_ still refers to the closed window. TearDown finds this one
  // through DesignersList.
  TDataBindingListDesigner* window = ShowBindCompListDesigner(designer_, second);
  EXPECT_EQ(window->Width(), 600);
  EXPECT_EQ(window->ListView1->Columns().Items(1)->Width(), 321);
  EXPECT_FALSE(window->DescriptionsAction->Checked());
  EXPECT_FALSE(window->Panel4->Visible());
  // Stored as the name "TBindLink" and turned back into the class on opening.
  EXPECT_EQ(window->FCommonDataBindingClass, BindClassOf<TBindLink>());
  EXPECT_EQ(window->Caption(), u"编辑 Form1.BindingsList2");
}

TEST_F(BindListEditorTest, CategoriesFilterTheRowsAndAFilterOfNothingFallsBackToAll) {
  Add(BindClassOf<TBindLink>(), u"L1", u"links");
  Add(BindClassOf<TBindExpression>(), u"E1", u"Expressions");
  Add(BindClassOf<TBindLink>(), u"L2", u"Links");
  Add(BindClassOf<TBindExpression>(), u"N1");
  Open();
  const auto entries = [this] {
    std::string text;
    for (Integer i = 0; i < window_->ListBox1->Items().Count(); ++i)
      text += (text.empty() ? "" : "|") + StringToUtf8(window_->ListBox1->Items().Strings(i));
    return text;
  };
  // Categories are sorted, not in order of appearance, and "links" and "Links" share one entry
  // with the spelling met first. The entry for bindings without a category comes last.
  EXPECT_EQ(entries(), "(全部 Skarrow)|Expressions|links|(无分类)");
  // Clicks with the mouse, so the list box's own handling runs. Entry 0 shows everything.
  const auto choose = [this](Integer Entry) {
    const pantil::TRect rect = window_->ListBox1->ItemRect(Entry);
    window_->ListBox1->SimulateMouseDown(pantil::mbLeft, {}, rect.Left + 2, rect.Top + 1);
    window_->ListBox1->SimulateMouseUp(pantil::mbLeft, {}, rect.Left + 2, rect.Top + 1);
  };
  choose(2);
  EXPECT_EQ(Rows(), "L1 L2") << "letter case ignored";
  choose(3);
  EXPECT_EQ(Rows(), "N1");

  // Focusing a binding of another category follows it there.
  window_->FocusDataBinding(list_->BindComps(1));
  EXPECT_EQ(Rows(), "E1");
  choose(3);
  // N1 was the last binding without a category. Its entry disappears while it is the chosen
  // filter, so the window falls back to all rows.
  delete list_->BindComps(3);
  formDesigner_->Modified();
  EXPECT_EQ(entries(), "(全部 Skarrow)|Expressions|links");
  EXPECT_EQ(window_->FCategoryKind, ckAll);
  EXPECT_EQ(Rows(), "L1 E1 L2");
}

// The tool bar keeps its buttons in the order made, each following its
// action once the application is idle.
TEST_F(BindListEditorTest, TheToolBarHoldsItsButtonsInOrderFollowingTheirActions) {
  AddABCD();
  Open();
  pantil::TToolBar& bar = *window_->ToolBar1;
  ASSERT_EQ(bar.ButtonCount(), 5);
  EXPECT_EQ(bar.Buttons(0), window_->ToolButton1);
  EXPECT_EQ(bar.Buttons(1), window_->ToolButton2);
  EXPECT_EQ(bar.Buttons(3), window_->ToolButton3);
  EXPECT_EQ(bar.Buttons(4), window_->ToolButton4);
  // Unlike ProcessMessages, this lets the application go idle on an empty queue, and that is when
  // actions update their buttons.
  pantil::Application->HandleMessage();
  EXPECT_FALSE(window_->ToolButton2->Enabled()) << "nothing chosen to delete";
  Pick({1});
  pantil::Application->HandleMessage();
  EXPECT_TRUE(window_->ToolButton2->Enabled());
}

TEST_F(BindListEditorTest, KeysGoToTheObjectInspectorAndADoubleClickToTheComponentEditor) {
  AddABCD();
  Open();
  std::vector<String> edited;
  // Stands in for a real component editor and notes which component it was asked to edit.
  class TRecordingEditor : public hostkit::TComponentEditor {
   public:
    TRecordingEditor(TComponent* Component, const ComPtr<IDesigner>& Designer, std::vector<String>& Edited)
        : TComponentEditor(Component, Designer), edited_(Edited) {}
    void Edit() override { edited_.push_back(Component()->Name()); }

   private:
    // Refers to the test's own vector, which must outlive every editor made by the factory below.
    std::vector<String>& edited_;
  };
  Pick({2});
  window_->ListView1->SimulateDblClick();  // no editor registered: nothing to do
  hostkit::RegisterComponentEditor(
      BindClassOf<TBindExpression>(),
      {&typeid(TRecordingEditor), [&edited](TComponent* Component, const ComPtr<IDesigner>& Designer) {
         return std::make_unique<TRecordingEditor>(Component, Designer, edited);
       }});
  Pick({2});
  window_->ListView1->SimulateDblClick();
  // Registration is global and the factory refers to a local variable, so it has to go before the
  // test ends.
  hostkit::UnregisterDesignEditors();
  // One entry: the double click made before the registration left no trace.
  EXPECT_EQ(edited, std::vector<String>{u"C"});

  window_->ListView1->SimulateKeyPress(u'x');
  window_->ListView1->SimulateKeyPress(u' ');
  window_->ListView1->SimulateKey(229);
  window_->ListView1->SimulateKeyPress(u'\r');
  // Four key inputs lead to three calls. The x arrives as typed, the other two calls carry 0.
  EXPECT_EQ(formDesigner_->ModalEdits(), (std::vector<Char>{u'x', 0, 0}));
}

// A designer that cannot take a selection.
class TRefusingDesigner : public hostkit::TFormDesigner {
 public:
  using TFormDesigner::TFormDesigner;
  // Throws for every selection, the empty one included, so merely opening the window runs into it.
  void SetSelections(const TDesignerSelections&) override { throw Exception(u"selection refused"); }
};

TEST_F(BindListEditorTest, ASelectionTheDesignerRefusesIsShownOnceAndClosesTheWindow) {
  AddABCD();
  // Replaces the fixture's designer before the window opens. formDesigner_ still refers to the
  // earlier one, so this test leaves it alone.
  designer_ = ComPtr<IDesigner>(new TRefusingDesigner(form_.get(), kBaseKey));
  // Showing the window pushes its (empty) selection.
  Open();
  EXPECT_TRUE(window_->FSelectionError);
  // A second push after the failed one. Now the window closes instead of reporting the error
  // again.
  window_->ListView1->Items()[1]->SetSelected(true);
  pantil::Application->ProcessMessages();
  EXPECT_TRUE(DesignersList().empty()) << "closed and freed";
  int shown = 0;
  // Adds 1 for each log line that matches exactly, so a repeated message would give 2.
  for (const String& line : app_.Log()) shown += line == u"Exception: selection refused.";
  EXPECT_EQ(shown, 1) << ::testing::PrintToString(app_.Log());
}

}  // namespace
}  // namespace wirebench
