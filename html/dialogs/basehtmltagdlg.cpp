/*
 * Backs the dialogs that insert or edit one HTML element, keeping the page in step with the
 * controls as the user works. A control whose name begins with an underscore stands for the
 * attribute named by the rest, and loading, writing back and HTML output all walk the dialog's
 * components by that rule. SetWebBrowser comes first; then SetHTMLTag inserts a new element or
 * SetElement takes an existing one, either within an undo unit. Control events write straight to
 * the element through ControlChange and UpdateAttribute. Closing ends the unit, and a cancel
 * undoes it where the dialog recorded something.
 */
#include "html/dialogs/basehtmltagdlg.h"

#include <memory>

#include "html/dialogs/webcolordlg.h"
#include "html/dialogs/webcolors.h"
#include "platform/browser/elements.h"
#include "platform/browser/serialize.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace markpanels {

// None of the names given here begins with an underscore, so IsAttributeControl passes these
// components over; a control added for layout only must keep to that.
TBaseHTMLTagDialog::TBaseHTMLTagDialog(TComponent* AOwner) : pantil::TForm(AOwner) {
  SetCaption(u"HTML标记对话框");
  SetBorderStyle(pantil::bsDialog);
  SetPosition(pantil::poScreenCenter);
  OKButton = new pantil::TButton(this);
  OKButton->SetName(u"OKButton");
  OKButton->SetParent(this);
  OKButton->SetCaption(u"确定");
  OKButton->SetModalResult(pantil::mrOk);
  OKButton->SetDefault(true);
  CancelButton = new pantil::TButton(this);
  CancelButton->SetName(u"CancelButton");
  CancelButton->SetParent(this);
  CancelButton->SetCaption(u"取消");
  CancelButton->SetModalResult(pantil::mrCancel);
  CancelButton->SetCancel(true);
  HelpButton = new pantil::TButton(this);
  HelpButton->SetName(u"HelpButton");
  HelpButton->SetParent(this);
  HelpButton->SetCaption(u"帮助");
  HelpButton->OnClick = {this, &TBaseHTMLTagDialog::HelpButtonClick};
  AttrGroupBox = new pantil::TGroupBox(this);
  AttrGroupBox->SetName(u"AttrGroupBox");
  AttrGroupBox->SetParent(this);
  AttrGroupBox->SetCaption(u" 属性 ");
  PageControl1 = new pantil::TPageControl(this);
  PageControl1->SetName(u"PageControl1");
  PageControl1->SetParent(AttrGroupBox);
  FirstTab = new pantil::TTabSheet(this);
  FirstTab->SetName(u"FirstTab");
  FirstTab->SetPageControl(PageControl1);
  FirstTab->SetTabVisible(false);
  ImageList1 = new pantil::TImageList(this);
  ImageList1->SetName(u"ImageList1");
  AddWebColorSwatches(*ImageList1);
}

void TBaseHTMLTagDialog::SetWebBrowser(TWebBrowserEx* Value) {
  SetLinkedComponent(FWebBrowser, Value);
}

// Clearing the pointer when the browser goes away is what lets the null checks in SetHTMLTag and
// FormClose work; otherwise they would test a dangling pointer.
void TBaseHTMLTagDialog::Notification(TComponent* AComponent, TOperation Operation) {
  pantil::TForm::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FWebBrowser) FWebBrowser = nullptr;
}

// A control named _href stands for the attribute href. Hiding or disabling a control takes it out
// of loading, updating and GetHTML alike, so its attribute on the element is then left as it is.
bool TBaseHTMLTagDialog::IsAttributeControl(TComponent* Component) {
  auto* control = dynamic_cast<pantil::TControl*>(Component);
  return control != nullptr && control->Name().starts_with(u"_") && control->Visible() && control->Enabled();
}

void TBaseHTMLTagDialog::AddColor(const String&, Integer) {}

// Selects the new element through a control range, so this applies to control elements alone;
// others leave the selection untouched. FWebBrowser is used unchecked because SetHTMLTag calls
// this only after testing it.
void TBaseHTMLTagDialog::ElementCreated() {
  browser::Document* doc = FWebBrowser->GetActiveDocument();
  if (FElement == nullptr || doc == nullptr || doc->Body() == nullptr || !browser::IsControlElement(*FElement)) return;
  auto range = browser::HTMLControlRange::Create(*doc->Body());
  range->add(*FElement);
  range->select();
}

// A check box yields its attribute's name whatever its state, so _checked gives "checked"; callers
// must look at Checked() themselves. A list standing on the default item yields an empty string,
// which UpdateAttribute turns into a removal and GetHTML leaves out.
String TBaseHTMLTagDialog::GetAttribute(TComponent* Component) {
  if (dynamic_cast<pantil::TCheckBox*>(Component) != nullptr) return Component->Name().substr(1);
  if (auto* combo = dynamic_cast<pantil::TComboBox*>(Component)) {
    const Integer index = combo->ItemIndex();
    if (index >= 0 && SameText(combo->Items().Strings(index), sDefaultItem)) return String();
    return combo->Text();
  }
  auto* control = dynamic_cast<pantil::TControl*>(Component);
  return control != nullptr ? control->Text() : String();
}

String TBaseHTMLTagDialog::GetDefaultAttributes() {
  return String();
}
String TBaseHTMLTagDialog::GetInnerHTML() {
  return String();
}

// Setting a control here may raise its change event. FAttributesLoaded is still false then, so
// ControlChange ignores the event and nothing is written back to the element halfway through.
void TBaseHTMLTagDialog::LoadAttributes() {
  if (FElement == nullptr) return;
  for (Integer i = 0; i < ComponentCount(); ++i) {
    TComponent* component = Components(i);
    if (!IsAttributeControl(component)) continue;
    const String& name = component->Name();
    std::optional<String> value;
    if (name == u"_class") {
      value = FElement->className();
    } else if (name == u"_style") {
      value = browser::HTMLStyle(*FElement).cssText();
    } else {
      value = FElement->getAttribute(name.substr(1));
    }
    // An attribute the element lacks leaves the control with the value it was set up with.
    if (!value) continue;
    if (auto* box = dynamic_cast<pantil::TCheckBox*>(component)) {
      // Just the exact text "true" checks the box; another value that is present unchecks it.
      box->SetChecked(*value == u"true");
    } else {
      static_cast<pantil::TControl*>(component)->SetText(*value);
    }
  }
}

// With FPath C:\site, the value C:\site\img\a.gif becomes img\a.gif. The trailing delimiter keeps
// C:\sitemap\a.gif from matching, and the folder itself, being no longer than the prefix, comes
// back unchanged.
String TBaseHTMLTagDialog::RelativeToPath(const String& Value) const {
  if (FPath.empty()) return Value;
  const String folder = IncludeTrailingPathDelimiter(FPath);
  if (Value.size() <= folder.size() || !SameFileName(Value.substr(0, folder.size()), folder)) return Value;
  return ExtractRelativePath(folder, Value);
}

// Takes an existing element for editing, and throws if no browser was set before. The undo unit
// opens here, so FNeedsUndoUnit is cleared to keep SetHTMLTag from opening a second one that
// FormClose's single EndUndoUnit would not match.
void TBaseHTMLTagDialog::SetElement(Element* Value) {
  FElement = Value;
  FElementChanged = false;
  if (FWebBrowser == nullptr) throw browser::EWebBrowserNotAssigned(browser::sWebBrowserNotAssigned);
  FWebBrowser->GetMarkupServices().BeginUndoUnit(u"Quorvan_InsertHTMLTag");
  FNeedsUndoUnit = false;
  FLoadAttributes = true;
}

// Replaces the dialog's current element with a new one of the given tag. Without a browser the tag
// is merely remembered for GetHTML, and an empty tag removes the old element and inserts none.
void TBaseHTMLTagDialog::SetHTMLTag(const String& Tag) {
  FHTMLTag = Tag;
  if (FWebBrowser == nullptr) return;
  try {
    browser::MarkupServices& services = FWebBrowser->GetMarkupServices();
    if (FElement != nullptr) {
      services.RemoveElement(*FElement);
      FElement = nullptr;
    }
    if (Tag.empty()) return;
    const browser::TagId id = services.GetTagIDForName(Tag);
    // Choosing another tag while the dialog is open stays in the unit opened the first time, so
    // one undo takes back the whole series.
    if (FNeedsUndoUnit) services.BeginUndoUnit(u"Quorvan_SetHTMLTag");
    FNeedsUndoUnit = false;
    Element* created = services.CreateElement(id, GetDefaultAttributes());
    auto start = services.CreateMarkupPointer();
    auto finish = services.CreateMarkupPointer();
    bool handled = false;
    // A handler that sets handled has placed start itself; otherwise the insertion goes to the
    // caret.
    if (OnGetInsertionPoint) OnGetInsertionPoint(this, *start, handled);
    if (!handled) FWebBrowser->GetCaret().MoveMarkupPointerToCaret(*start);
    finish->MoveToPointer(*start);
    browser::ValidateInsertablePosition(*FWebBrowser, *start);
    // Finish is put on start again in case validation moved start, so the new element is inserted
    // around an empty range and encloses no page content.
    finish->MoveToPointer(*start);
    services.InsertElement(*created, *start, *finish);
    FElement = created;
    ElementCreated();
  } catch (const Exception& e) {
    // After the message the undo unit is closed, and Abort keeps the caller from going on, so
    // ExecHTMLDlg does not show a dialog that has no element.
    browser::ShowElementCreateError(Tag, e.Message);
    if (FWebBrowser->GetActiveDocument() != nullptr) FWebBrowser->GetMarkupServices().EndUndoUnit();
    Abort();
  }
}

void TBaseHTMLTagDialog::RemoveAttribute(const String& Name) {
  if (FElement != nullptr) FElement->removeAttribute(Name);
}

// Writes one control's trimmed value to the element. Class and style go through their own
// properties, the unchecked states of _checked and _readonly through the input element's, and the
// rest by attribute name, where an empty value means removal.
void TBaseHTMLTagDialog::UpdateAttribute(TComponent* Component, const String& Value) {
  if (FElement == nullptr || !IsAttributeControl(Component)) return;
  const String value = Trim(Value);
  const String& controlName = Component->Name();
  if (controlName == u"_class") {
    FElement->setClassName(value);
  } else if (controlName == u"_style") {
    browser::HTMLStyle(*FElement).setCssText(value);
  } else if (auto* box = dynamic_cast<pantil::TCheckBox*>(Component); box != nullptr && !box->Checked()) {
    auto input = browser::HTMLInputElement::From(FElement);
    if (!input) return;
    if (controlName == u"_checked") {
      input->setChecked(false);
    } else if (controlName == u"_readonly") {
      input->setReadOnly(false);
    } else {
      return;
    }
  } else {
    const String name = controlName.substr(1);
    if (value.empty()) {
      // Removal fails only when the attribute stays; it is emptied then.
      if (!FElement->removeAttribute(name) && FElement->RawAttribute(name)) FElement->setAttribute(name, String());
    } else {
      // A checked box arrives here with its own name as the value, so _checked sets checked to
      // "checked".
      FElement->setAttribute(name, value);
    }
  }
  // The early returns above skip this, so a call that wrote nothing does not count as a change.
  MarkChanged();
}

// Events are ignored only between SetElement and the end of LoadAttributes. For a newly inserted
// element FLoadAttributes is off, so each change is written at once; with no element nothing is
// written, but OnChange listeners are still told.
void TBaseHTMLTagDialog::ControlChange(TObject* Sender) {
  auto* control = dynamic_cast<pantil::TControl*>(Sender);
  if (control == nullptr) return;
  if (!FLoadAttributes || FElement == nullptr || FAttributesLoaded) {
    UpdateAttribute(control, GetAttribute(control));
    DoChange();
  }
}

void TBaseHTMLTagDialog::UpdateControl(pantil::TControl* Control, const String& Value) {
  Control->SetText(Value);
  ControlChange(Control);
}

// Lets through digits and backspace (8); setting Key to 0 swallows the rest, including a minus
// sign.
void TBaseHTMLTagDialog::CheckKeyPress(TObject*, Char& Key) {
  if ((Key < u'0' || Key > u'9') && Key != 8) Key = 0;
}

void TBaseHTMLTagDialog::HelpButtonClick(TObject*) {
  pantil::Application->HelpContext(HelpContext());
}

// Returns the edit and hands its up-down back through UpDown. If the edit's name begins with an
// underscore to make it an attribute, UpDownName must not, or the up-down would be taken for an
// attribute too.
pantil::TEdit* TBaseHTMLTagDialog::AddNumberEdit(pantil::TWinControl* Parent, const String& Name,
                                                 pantil::TUpDown*& UpDown, const String& UpDownName, Integer Min,
                                                 Integer Max, Integer Position) {
  auto* edit = AddControl<pantil::TEdit>(Parent, Name);
  edit->OnKeyPress = {this, &TBaseHTMLTagDialog::CheckKeyPress};
  UpDown = AddControl<pantil::TUpDown>(Parent, UpDownName);
  UpDown->SetMin(Min);
  UpDown->SetMax(Max);
  UpDown->SetPosition(Position);
  UpDown->SetAssociate(edit);
  UpDown->OnClick = {this, &TBaseHTMLTagDialog::UpDownClick};
  return edit;
}

void TBaseHTMLTagDialog::UpDownClick(TObject* Sender, pantil::TUDBtnType) {
  pantil::TWinControl* edit = static_cast<pantil::TUpDown*>(Sender)->Associate();
  if (edit != nullptr && edit->CanFocus()) edit->SetFocus();
}

// Selected is a zero-based index into Items. An item equal to sDefaultItem stands for leaving the
// attribute out, as GetAttribute reads it.
pantil::TComboBox* TBaseHTMLTagDialog::AddList(pantil::TWinControl* Parent, const String& Name,
                                               std::initializer_list<const char16_t*> Items, Integer Selected) {
  auto* combo = AddControl<pantil::TComboBox>(Parent, Name);
  combo->SetStyle(pantil::csDropDownList);
  for (const char16_t* item : Items) combo->Items().Add(item);
  combo->SetItemIndex(Selected);
  return combo;
}

// Fills the list on first use; a list that already has items is left alone, so entering again adds
// no duplicates. Cutting five characters drops the clWeb prefix: clWebRed is listed as Red.
void TBaseHTMLTagDialog::ColorComboEnter(TObject* Sender) {
  auto* combo = dynamic_cast<pantil::TComboBox*>(Sender);
  if (combo == nullptr || combo->Items().Count() > 0) return;
  combo->Items().BeginUpdate();
  for (const TWebColor& c : WebNamedColors()) combo->Items().Add(c.Name.substr(5));
  combo->Items().EndUpdate();
}

// Selects the listed name for the color in the combo's text. The list is filled first, since
// IndexOf would find nothing in an empty one. A text that resolves to clWebRed selects Red; one
// that is no color, or a color not in the list, stays as written.
void TBaseHTMLTagDialog::LoadColorValue(pantil::TComboBox* Combo) {
  const String text = Combo->Text();
  if (text.empty()) return;
  ColorComboEnter(Combo);
  const std::optional<TColor> color = WebColorStrToColor(text);
  if (!color) return;
  String name = ColorToWebColorName(*color);
  if (name.starts_with(u"clWeb")) name = name.substr(5);
  const Integer index = Combo->Items().IndexOf(name);
  if (index >= 0) Combo->SetItemIndex(index);
}

void TBaseHTMLTagDialog::AddLabel(pantil::TWinControl* Parent, const String& Caption, pantil::TWinControl* Control) {
  auto* label = new pantil::TLabel(this);
  label->SetParent(Parent);
  label->SetCaption(Caption);
  label->SetFocusControl(Control);
}

// An empty result means the user cancelled; BrowseImageActionExecute relies on this to skip the
// accept step.
String TBaseHTMLTagDialog::ChooseFile(const String& Title, const String& Filter, const String& Folder) {
  pantil::TOpenDialog dialog(this);
  dialog.SetTitle(Title);
  dialog.SetFilter(Filter);
  dialog.SetInitialDir(Folder);
  return dialog.Execute() ? dialog.FileName() : String();
}

void TBaseHTMLTagDialog::BrowseImageActionExecute(TObject*) {
  const String file = ChooseFile(
      u"Select Image",
      u"All Image Files (*.gif;*.jpg;*.jpeg;*.bmp;*.wmf;*.xbm;*.art;*.png)|*.gif;*.jpg;*.jpeg;*.bmp;*.wmf;*.xbm;*.art;"
      u"*.png|JPEG Files (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF Files (*.gif)|*.gif|PNG Files (*.png)|*.png|All Files "
      u"(*.*)|*.*",
      FPath);
  if (!file.empty()) BrowseImageActionAccept(file);
}

void TBaseHTMLTagDialog::BrowseImageActionAccept(const String&) {}

void TBaseHTMLTagDialog::DoChange() {
  if (OnChange) OnChange(this);
}

// Builds the markup from the controls, not from the element, using the tag that SetHTMLTag stored;
// SetElement does not set it. Empty values and unchecked boxes are left out, and the blank after
// the last attribute is trimmed off.
String TBaseHTMLTagDialog::GetHTML() {
  String attributes;
  for (Integer i = 0; i < ComponentCount(); ++i) {
    TComponent* component = Components(i);
    if (!IsAttributeControl(component)) continue;
    const String value = GetAttribute(component);
    if (value.empty()) continue;
    if (auto* box = dynamic_cast<pantil::TCheckBox*>(component); box != nullptr && !box->Checked()) continue;
    // Quoted, so that values with blanks or quotes stay one attribute.
    attributes += component->Name().substr(1) + u"=" + browser::QuoteAttributeValue(value) + u" ";
  }
  if (attributes.empty()) return Format(u"<%s>%s</%s>", {FHTMLTag, GetInnerHTML(), FHTMLTag});
  return Format(u"<%s %s>%s</%s>", {FHTMLTag, Trim(attributes), GetInnerHTML(), FHTMLTag});
}

// The flag is raised after loading, which opens the way for ControlChange. For an inserted element
// it stays false, and FormClose tells the two cases apart by that.
void TBaseHTMLTagDialog::FormShow(TObject*) {
  if (FLoadAttributes) {
    LoadAttributes();
    FAttributesLoaded = true;
  }
}

void TBaseHTMLTagDialog::FormClose(TObject*, pantil::TCloseAction&) {
  if (FWebBrowser == nullptr || FWebBrowser->GetActiveDocument() == nullptr) return;
  // Only the dialog's own unit is taken back: one that changed nothing never
  // entered the history, and undoing then would revert an earlier edit.
  const bool recorded = FWebBrowser->GetMarkupServices().EndUndoUnit();
  // Cancelling an insertion takes the new element back even if no control was touched, since
  // FAttributesLoaded is false then. Cancelling an edit undoes only when FElementChanged says the
  // element was altered.
  if (ModalResult() == pantil::mrCancel && recorded && (!FAttributesLoaded || FElementChanged)) FWebBrowser->Undo();
}

// Attributes are loaded before the base class runs its own show handling, so that code meets
// filled controls.
void TBaseHTMLTagDialog::DoShow() {
  FormShow(this);
  pantil::TForm::DoShow();
}

void TBaseHTMLTagDialog::DoClose(pantil::TCloseAction& Action) {
  FormClose(this, Action);
  pantil::TForm::DoClose(Action);
}

// The element is already in the page when the dialog appears, and a cancel removes it through
// FormClose. The browser has to be set before the tag, as SetHTMLTag inserts nothing without one.
// The dialog is destroyed on return, so callers get just the modal result.
Integer ExecHTMLDlg(TBaseHTMLTagDialogClass DialogClass, TComponent* Owner, TWebBrowserEx* WebBrowser,
                    const String& HTMLTag) {
  const std::unique_ptr<TBaseHTMLTagDialog> dialog(DialogClass(Owner));
  dialog->SetWebBrowser(WebBrowser);
  dialog->SetHTMLTag(HTMLTag);
  return dialog->ShowModal();
}

}  // namespace markpanels
