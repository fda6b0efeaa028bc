/*
 * Ties each control to a field through a TPropFieldLink that carries values both ways: the
 * control's change handlers call Write, and the field's change notice comes back through
 * FieldChanged to the control's show function. Two flags keep this from looping. While showing_ is
 * set, Write does nothing; while writing_ is set, FieldChanged does not redisplay, so text being
 * typed is left alone. The controls must pass their Notification on to the link, which then drops
 * its pointers to a freed set or field.
 */
#include "platform/hostkit/core/propctrls.h"

#include <utility>

#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

// --- TPropFieldLink ---

TPropFieldLink::TPropFieldLink(TComponent& Control, std::function<void(TPropField& Field)> ShowValue)
    : control_(Control), showValue_(std::move(ShowValue)) {}

// Without this the field would keep the destroyed link among its observers.
TPropFieldLink::~TPropFieldLink() {
  if (field_) field_->RemoveObserver(this);
}

void TPropFieldLink::SetPropSet(TRegistryPropSet* Value) {
  if (propSet_ == Value) return;
  Unbind();
  if (propSet_) control_.RemoveFreeNotification(propSet_);
  propSet_ = Value;
  if (propSet_) control_.FreeNotification(propSet_);
  Bind();
}

void TPropFieldLink::SetPropName(const String& Value) {
  if (propName_ == Value) return;
  Unbind();
  propName_ = Value;
  Bind();
}

// Waits until both set and name are given, so the two setters may be called in either order.
void TPropFieldLink::Bind() {
  if (!propSet_ || propName_.empty()) return;
  field_ = propSet_->FieldByName(propName_);
  control_.FreeNotification(field_);
  field_->AddObserver(this);
  // ShowField can throw, as EnumValueIndex does for a field of another kind. The guard then undoes
  // the binding but keeps the set and the name. The static_casts in the enumeration controls rest
  // on this: a field that stays bound has passed the check.
  rtl::TScopeFail cleanUp([&] { Unbind(); });
  ShowField();
}

void TPropFieldLink::Unbind() {
  if (!field_) return;
  field_->RemoveObserver(this);
  control_.RemoveFreeNotification(field_);
  field_ = nullptr;
}

void TPropFieldLink::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  if (Operation != rtl::opRemove) return;
  // A field going away has already dropped its observers.
  if (AComponent == field_) field_ = nullptr;
  // If the set goes first, field_ is still bound and Unbind takes the observer off it; if the
  // field went first, field_ is already null and Unbind returns at once.
  if (AComponent == propSet_) {
    Unbind();
    propSet_ = nullptr;
  }
}

void TPropFieldLink::Write(const std::function<void(TPropField& Field)>& Write) {
  if (!field_ || showing_) return;
  // The old value is restored, not plain false, so a nested call leaves the outer one's flag set;
  // the guard does so even when Write throws.
  const bool writing = std::exchange(writing_, true);
  rtl::TScopeExit cleanUp([&] { writing_ = writing; });
  Write(*field_);
}

void TPropFieldLink::WhileShowing(const std::function<void()>& Action) {
  const bool showing = std::exchange(showing_, true);
  rtl::TScopeExit cleanUp([&] { showing_ = showing; });
  Action();
}

void TPropFieldLink::ShowField() {
  if (TPropField* field = field_) WhileShowing([this, field] { showValue_(*field); });
}

void TPropFieldLink::FieldChanged(TPropField& Field) {
  if (!writing_) WhileShowing([this, &Field] { showValue_(Field); });
}

namespace {

// The first of the ";"-separated texts.
String FirstText(const String& Texts) {
  // Without a ";" find gives npos and the whole text is taken; "True;Yes;1" gives "True".
  return Texts.substr(0, Texts.find(u';'));
}

// Whether Text is one of the ";"-separated texts, letter case ignored.
bool AmongTexts(const String& Texts, const String& Text) {
  // For "True;Yes;1" and "yes", the first piece is 0 to 4, "True"; start becomes 5, stop 8, and
  // "Yes" matches. In the last piece stop is npos, and substr cuts the oversized count at the end
  // of the text.
  size_t start = 0;
  for (;;) {
    const size_t stop = Texts.find(u';', start);
    if (rtl::SameText(rtl::StringView(Texts).substr(start, stop - start), Text)) return true;
    if (stop == String::npos) return false;
    start = stop + 1;
  }
}

// Takes Text into the field when it is a valid value; other text stays in
// the control only.
void WriteText(TPropField& Field, const String& Text) {
  // Only EPropertyError is swallowed; other exceptions reach the caller.
  try {
    Field.SetAsString(Text);
  } catch (const EPropertyError&) {
    // Not a value (yet): the user may still be typing it.
  }
}

// The position of an enumeration field's value; EPropertyError for a field
// of another kind.
Integer EnumValueIndex(TPropField& Field) {
  auto* field = dynamic_cast<TEnumPropField*>(&Field);
  if (!field) throw EPropertyError(SNotAnEnumField, {Field.ValueName()});
  return field->ValueIndex();
}

}  // namespace

// --- TPropCheckBox ---

TPropCheckBox::TPropCheckBox(TComponent* AOwner)
    : TCheckBox(AOwner), link_(*this, [this](TPropField& Field) { ShowValue(Field); }) {}

void TPropCheckBox::SetValueChecked(const String& Value) {
  valueChecked_ = Value;
  link_.ShowField();
}

void TPropCheckBox::SetValueUnchecked(const String& Value) {
  valueUnchecked_ = Value;
  link_.ShowField();
}

void TPropCheckBox::ShowValue(TPropField& Field) {
  // A text in neither list shows as unticked; valueUnchecked_ matters only when writing.
  SetChecked(AmongTexts(valueChecked_, Field.AsString()));
}

void TPropCheckBox::Click() {
  link_.Write([this](TPropField& Field) {
    // The grayed state stands for neither value, so the field keeps what it has.
    if (State() != pantil::cbGrayed) Field.SetAsString(FirstText(Checked() ? valueChecked_ : valueUnchecked_));
  });
  TCheckBox::Click();
}

void TPropCheckBox::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TCheckBox::Notification(AComponent, Operation);
  link_.Notification(AComponent, Operation);
}

// --- TPropRadioGroup ---

TPropRadioGroup::TPropRadioGroup(TComponent* AOwner)
    : TRadioGroup(AOwner), link_(*this, [this](TPropField& Field) { ShowValue(Field); }) {}

void TPropRadioGroup::ShowValue(TPropField& Field) {
  SetItemIndex(EnumValueIndex(Field));
}

void TPropRadioGroup::Click() {
  link_.Write([this](TPropField& Field) {
    // A negative index means no item is chosen, and nothing is written.
    if (ItemIndex() >= 0) static_cast<TEnumPropField&>(Field).SetValueIndex(ItemIndex());
  });
  TRadioGroup::Click();
}

void TPropRadioGroup::ItemsChanged() {
  TRadioGroup::ItemsChanged();
  // The field has not changed, only the items, so its position is selected again without being
  // written back.
  link_.ShowField();
}

void TPropRadioGroup::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TRadioGroup::Notification(AComponent, Operation);
  link_.Notification(AComponent, Operation);
}

// --- TPropEnumComboBox ---

TPropEnumComboBox::TPropEnumComboBox(TComponent* AOwner)
    : TComboBox(AOwner), link_(*this, [this](TPropField& Field) { SetItemIndex(EnumValueIndex(Field)); }) {
  // A pure list leaves no free text, so the item index alone tells the choice.
  SetStyle(pantil::csDropDownList);
}

void TPropEnumComboBox::Change() {
  link_.Write([this](TPropField& Field) {
    if (ItemIndex() >= 0) static_cast<TEnumPropField&>(Field).SetValueIndex(ItemIndex());
  });
  TComboBox::Change();
}

void TPropEnumComboBox::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TComboBox::Notification(AComponent, Operation);
  link_.Notification(AComponent, Operation);
}

// --- TPropEdit ---

TPropEdit::TPropEdit(TComponent* AOwner)
    : TEdit(AOwner), link_(*this, [this](TPropField& Field) { SetText(Field.AsString()); }) {}

void TPropEdit::Change() {
  // Runs at each change: typing "12" writes "1" and then "12" if the field accepts both.
  link_.Write([this](TPropField& Field) { WriteText(Field, Text()); });
  TEdit::Change();
}

void TPropEdit::DoExit() {
  // Also brings in the field's own form of an accepted text, since FieldChanged was skipped during
  // the write.
  link_.ShowField();
  TEdit::DoExit();
}

void TPropEdit::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TEdit::Notification(AComponent, Operation);
  link_.Notification(AComponent, Operation);
}

// --- TPropHistoryComboBox ---

TPropHistoryComboBox::TPropHistoryComboBox(TComponent* AOwner)
    : TComboBox(AOwner), link_(*this, [this](TPropField& Field) { SetText(Field.AsString()); }) {}

void TPropHistoryComboBox::SetHistoryManager(TCustomHistoryManager* Value) {
  if (historyManager_ == Value) return;
  if (historyManager_) RemoveFreeNotification(historyManager_);
  historyManager_ = Value;
  if (historyManager_) FreeNotification(historyManager_);
  RefreshHistory();
}

void TPropHistoryComboBox::SetHistoryName(const String& Value) {
  historyName_ = Value;
  RefreshHistory();
}

void TPropHistoryComboBox::RefreshHistory() {
  // Without a manager or a name the present items stay; they are not cleared.
  if (!historyManager_ || historyName_.empty()) return;
  // Refilling the items may disturb the text, so it is put back afterwards, and inside
  // WhileShowing neither step reaches the field.
  const String text = Text();
  link_.WhileShowing([&] {
    Items().Assign(historyManager_->GetHistoryList(historyName_));
    SetText(text);
  });
}

void TPropHistoryComboBox::UpdateHistory() {
  if (!historyManager_ || historyName_.empty()) return;
  historyManager_->UpdateHistoryList(historyName_, Text());
  RefreshHistory();
}

void TPropHistoryComboBox::TextChanged() {
  TComboBox::TextChanged();
  link_.Write([this](TPropField& Field) { WriteText(Field, Text()); });
}

void TPropHistoryComboBox::DoExit() {
  link_.ShowField();
  TComboBox::DoExit();
}

void TPropHistoryComboBox::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TComboBox::Notification(AComponent, Operation);
  link_.Notification(AComponent, Operation);
  // The link knows only the set and the field, so the control clears its own manager pointer.
  if (Operation == rtl::opRemove && AComponent == historyManager_) historyManager_ = nullptr;
}

}  // namespace hostkit
