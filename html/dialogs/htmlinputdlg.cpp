/*
 * Runs the form for an input element, whose type decides which page of settings is shown. Picking
 * another type makes a new element in the old one's place through SetHTMLTag, switches the page
 * and then copies the visible values over. SetHTMLTag also sets two markup pointers behind the new
 * element, and CaptionEditChange keeps the caption text between them. The caption therefore works
 * only once an element has been made that way, and LoadAttributes hides its edit for an existing
 * input.
 */
#include "html/dialogs/htmlinputdlg.h"

#include "html/dialogs/htmlimagedlg.h"
#include "platform/browser/elements.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"

namespace markpanels {

THTMLInputDialog* HTMLInputDialog = nullptr;

THTMLInputDialog::THTMLInputDialog(TComponent* AOwner) : TBaseHTMLTagDialog(AOwner) {
  SetCaption(u"插入输入");
  SetHelpContext(12465);
  FSelectImageURLDlg = new TSelectURLDialog(this);
  FSelectImageMapURLDlg = new TSelectURLDialog(this);
  _type = AddList(
      this, u"_type",
      {u"text", u"password", u"checkbox", u"radio", u"submit", u"reset", u"file", u"hidden", u"image", u"button"}, 0);
  _type->OnSelect = {this, &THTMLInputDialog::_typeSelect};
  pantil::TWinControl* group = AttrGroupBox;
  _name = AddControl<pantil::TEdit>(group, u"_name");
  _value = AddControl<pantil::TEdit>(group, u"_value");
  _tabindex = AddNumberEdit(group, u"_tabindex", TabIndexUpDown, u"TabIndexUpDown", 0, 32767, 1);
  _alt = AddControl<pantil::TEdit>(group, u"_alt");
  _class = AddControl<pantil::TEdit>(group, u"_class");
  _style = AddControl<pantil::TEdit>(group, u"_style");

  _maxlength = AddNumberEdit(FirstTab, u"_maxlength", MaxLengthUpDown, u"MaxLengthUpDown", 1, 2000, 1);
  _readonly = AddControl<pantil::TCheckBox>(FirstTab, u"_readonly");
  _readonly->SetCaption(u"只读(&R)");
  // The pages are created without a parent and join the form through SetPageControl.
  CheckInputTab = AddControl<pantil::TTabSheet>(nullptr, u"CheckInputTab");
  CheckInputTab->SetPageControl(PageControl1);
  _checked = AddControl<pantil::TCheckBox>(CheckInputTab, u"_checked");
  _checked->SetCaption(u"选中");
  CaptionEdit = AddControl<pantil::TEdit>(CheckInputTab, u"CaptionEdit");
  CaptionEdit->OnChange = {this, &THTMLInputDialog::CaptionEditChange};
  ImageInputTab = AddControl<pantil::TTabSheet>(nullptr, u"ImageInputTab");
  ImageInputTab->SetPageControl(PageControl1);
  _src = AddControl<pantil::TEdit>(ImageInputTab, u"_src");
  _usemap = AddControl<pantil::TEdit>(ImageInputTab, u"_usemap");
  _ismap = AddControl<pantil::TCheckBox>(ImageInputTab, u"_ismap");
  _ismap->SetCaption(u"服务器上的图片映射信息(&E)");
  _align = AddList(ImageInputTab, u"_align", kImageAlignItems, -1);
  // The alignment has a handler of its own, because its default item is not a value that can be
  // written as it stands.
  _align->OnChange = {this, &THTMLInputDialog::_alignChange};
  BlankTab = AddControl<pantil::TTabSheet>(nullptr, u"BlankTab");
  BlankTab->SetPageControl(PageControl1);
  // The tabs stay hidden because the type picks the page in UpdatePageControl, not the user.
  for (pantil::TTabSheet* page : {CheckInputTab, ImageInputTab, BlankTab}) page->SetTabVisible(false);
  SelectImageURLButton = AddControl<pantil::TButton>(ImageInputTab, u"SelectImageURLButton");
  SelectImageURLButton->SetCaption(u"浏览(&B)...");
  SelectImageURLButton->OnClick = {this, &THTMLInputDialog::SelectImageURLActionExecute};
  SelectImageMapURLButton = AddControl<pantil::TButton>(ImageInputTab, u"SelectImageMapURLButton");
  SelectImageMapURLButton->SetCaption(u"浏览(&W)...");
  SelectImageMapURLButton->OnClick = {this, &THTMLInputDialog::SelectImageMapURLActionExecute};
  AddLabel(this, u"输入类型(&I):", _type);
  AddLabel(group, u"名称(&N):", _name);
  AddLabel(group, u"值(&V):", _value);
  AddLabel(group, u"Tab索引(&T):", _tabindex);
  AddLabel(group, u"Alt文本(&A):", _alt);
  AddLabel(FirstTab, u"最大长度(&M):", _maxlength);
  AddLabel(CheckInputTab, u"标题:", CaptionEdit);
  AddLabel(ImageInputTab, u"图片源(&S):", _src);
  AddLabel(ImageInputTab, u"图片映射(&M):", _usemap);
  PageControl1->SetActivePage(FirstTab);

  for (pantil::TEdit* e : {_name, _value, _tabindex, _alt, _class, _style, _maxlength, _src, _usemap}) {
    e->OnChange = Handler(&TBaseHTMLTagDialog::ControlChange);
  }
  for (pantil::TCheckBox* b : {_readonly, _checked}) b->OnClick = Handler(&TBaseHTMLTagDialog::ControlChange);
}

String THTMLInputDialog::GetDefaultAttributes() {
  // With the list's first item this gives type=text. The value needs no quotes, as each type in
  // the list is a single word.
  return u"type=" + _type->Text();
}

void THTMLInputDialog::SetHTMLTag(const String& Tag) {
  TBaseHTMLTagDialog::SetHTMLTag(Tag);
  // Without an element there is nothing to stand behind, and the pointers stay as they were.
  if (FElement == nullptr) return;
  browser::MarkupServices& services = FWebBrowser->GetMarkupServices();
  FStartPos = services.CreateMarkupPointer();
  FEndPos = services.CreateMarkupPointer();
  FStartPos->MoveAdjacentToElement(*FElement, browser::Adjacency::AfterEnd);
  // Left gravity keeps the end pointer in front of text inserted at its place, so
  // CaptionEditChange has to move it past the caption itself.
  FEndPos->SetGravity(browser::Gravity::Left);
  // A caption written for the input before stays where it is; the next one
  // is new text behind the new input.
  FEndPos->MoveToPointer(*FStartPos);
  FUndoCaption = false;
}

void THTMLInputDialog::CaptionEditChange(TObject*) {
  // FStartPos is null until SetHTMLTag has made an element, and a caption typed before that is not
  // written.
  if (FWebBrowser == nullptr || FStartPos == nullptr) return;
  browser::MarkupServices& services = FWebBrowser->GetMarkupServices();
  // Only a caption written earlier for this same input is removed. Going from "A" to "AB" deletes
  // the "A" between the pointers and then inserts "AB" anew.
  if (FUndoCaption) services.Remove(*FStartPos, *FEndPos);
  FUndoCaption = true;
  const String text = CaptionEdit->Text();
  services.InsertText(text, *FStartPos);
  FEndPos->MoveToPointer(*FStartPos);
  // The end pointer starts again at the caption's beginning and steps once for each character,
  // twice for "AB". Empty text leaves both pointers together, so the next removal takes nothing.
  for (std::size_t i = 0; i < text.size(); ++i) FEndPos->MoveUnit(browser::MoveUnitAction::NextChar);
}

void THTMLInputDialog::_typeSelect(TObject*) {
  // The input made with the new type takes the old one's place, not the
  // caret's or wherever the caller would put a new element.
  std::unique_ptr<MarkupPointer> place;
  if (FElement != nullptr && FWebBrowser != nullptr) {
    place = FWebBrowser->GetMarkupServices().CreateMarkupPointer();
    // The place is marked while the old element is still in the page, since SetHTMLTag replaces
    // FElement.
    place->MoveAdjacentToElement(*FElement, browser::Adjacency::BeforeBegin);
  }
  const TGetInsertionPointEvent insertionPoint = OnGetInsertionPoint;
  // The temporary handler below refers to local variables, so the caller's handler must be back
  // before this method ends, also when SetHTMLTag throws.
  const rtl::TScopeExit restore([&] { OnGetInsertionPoint = insertionPoint; });
  if (place) {
    OnGetInsertionPoint = [&](TObject*, MarkupPointer& StartPos, bool& Handled) {
      StartPos.MoveToPointer(*place);
      Handled = true;
    };
  }
  SetHTMLTag(u"INPUT");
  // Must come before the loop, which asks Showing: only the controls on the new type's page count
  // as shown. After a change from text to checkbox, the maximum length is not copied to the new
  // element.
  UpdatePageControl();
  MarkChanged();
  for (Integer i = 0; i < ComponentCount(); ++i) {
    TComponent* component = Components(i);
    auto* control = dynamic_cast<pantil::TWinControl*>(component);
    if (control == nullptr || !control->Name().starts_with(u"_") || !control->Showing()) continue;
    // Empty values are skipped, so the new element gets no attributes that nobody filled in.
    if (!GetAttribute(control).empty()) ControlChange(control);
  }
}

void THTMLInputDialog::UpdatePageControl() {
  const String type = _type->Text();
  pantil::TTabSheet* page = nullptr;
  if (type == u"text" || type == u"password") {
    page = FirstTab;
  } else if (type == u"image") {
    page = ImageInputTab;
  } else if (type == u"checkbox" || type == u"radio") {
    page = CheckInputTab;
  } else if (type == u"button" || type == u"submit" || type == u"reset") {
    page = BlankTab;
  } else if (type == u"file" || type == u"hidden") {
    // These two types have no settings of their own, so the whole page control goes away rather
    // than showing an empty page.
    PageControl1->SetVisible(false);
    return;
  }
  // A type that matches none of the cases keeps the page that was active.
  if (page != nullptr) PageControl1->SetActivePage(page);
  PageControl1->SetVisible(true);
}

void THTMLInputDialog::_alignChange(TObject*) {
  auto input = browser::HTMLInputElement::From(FElement);
  if (!input) return;
  const Integer index = _align->ItemIndex();
  // Both the default item (0) and no selection (-1) write "left"; any other item writes its own
  // text.
  input->setAlign(index <= 0 ? String(u"left") : _align->Items().Strings(index));
  MarkChanged();
}

void THTMLInputDialog::FormShow(TObject* Sender) {
  // The up-downs start these edits at 1, which would look like a chosen value. They are emptied
  // before the base's part, so that whatever that puts into them is kept.
  _tabindex->Clear();
  _maxlength->Clear();
  TBaseHTMLTagDialog::FormShow(Sender);
  // Reset at the end, so that setting up the form does not count as a change.
  FElementChanged = false;
}

void THTMLInputDialog::LoadAttributes() {
  TBaseHTMLTagDialog::LoadAttributes();
  SetCaption(u"输入属性");
  CaptionEdit->SetVisible(false);
  // The check box moves up into the space left by the hidden caption edit.
  _checked->SetTop(CaptionEdit->Top());
  auto input = browser::HTMLInputElement::From(FElement);
  if (!input) return;
  // A tab index of 0 is treated as not set and shown as an empty edit.
  if (const Integer tabIndex = browser::TabIndex(*FElement); tabIndex != 0) {
    TabIndexUpDown->SetPosition(tabIndex);
  } else {
    _tabindex->Clear();
  }
  // Brings the up-down in line with the number already in the edit; without this its next step
  // would start from the old position.
  if (!_maxlength->Text().empty()) MaxLengthUpDown->SetPosition(StrToIntDef(_maxlength->Text(), 0));
  // A type missing from the list gives -1, which selects no item.
  _type->SetItemIndex(_type->Items().IndexOf(input->type()));
  _readonly->SetChecked(input->readOnly());
  _align->SetItemIndex(0);
  // Only an index above 0 replaces the default item: "top" selects item 9, while an unknown
  // alignment (-1) keeps item 0.
  if (const Integer index = _align->Items().IndexOf(input->align()); index > 0) _align->SetItemIndex(index);
  // Reads the type list, so it has to follow the selection of the type above.
  UpdatePageControl();
  // This value is shown as an empty edit. The check comes after the up-down was positioned,
  // because that can put a number back into the edit.
  if (FElement->getAttribute(u"maxlength") == u"2147483647") _maxlength->Clear();
}

void THTMLInputDialog::SelectImageURLActionExecute(TObject*) {
  if (FSelectImageURLDlg->Execute()) UpdateControl(_src, FSelectImageURLDlg->FileName());
}

void THTMLInputDialog::SelectImageMapURLActionExecute(TObject*) {
  if (FSelectImageMapURLDlg->Execute()) UpdateControl(_usemap, FSelectImageMapURLDlg->FileName());
}

}  // namespace markpanels
