/*
 * Keeps the rows of the current selection and runs typing, dialogs and drop-downs on them.
 * SetSelection rebuilds the rows at once, while InvalidateRows posts a message so that the rebuild
 * waits until its caller has returned. FindItem resolves a dotted path, SelectItem makes that row
 * the edit row, and TypeText holds text that EndEdit hands to it. A rebuild drops the edit row and
 * pending text, so a row must be selected again before typing.
 */
#include "platform/hostkit/ide/propinspservices.h"

#include "platform/hostkit/ide/envoptions.h"
#include "platform/pantil/consts.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

constexpr pantil::UINT WM_REBUILDROWS = pantil::WM_USER + 1;
const String kArrangeOption = u"PropInspArrangement";
const String kByName = u"ByName";

}  // namespace

THostEvent<void(rtl::TObject*)> EvInspectorOptionsChanged;

// Lent to a row while its drop-down may show.
class TPropertyInspector::TDropDownHost : public rtl::TInterfaced<IPropertyHost> {
 public:
  explicit TDropDownHost(TPropertyInspector& Inspector) : inspector_(Inspector) {}
  void DropDownControl(pantil::TControl* Control) override { inspector_.droppedDown_ = Control; }
  void CloseDropDown() override { inspector_.droppedDown_ = nullptr; }

 private:
  TPropertyInspector& inspector_;
};

TPropertyInspector::TPropertyInspector() = default;

TPropertyInspector::~TPropertyInspector() {
  if (handle_ && pantil::Application) pantil::Application->UnregisterWindow(handle_);
}

void TPropertyInspector::SetSelection(const rtl::ComPtr<IPropInspSelection>& Selection) {
  selection_ = Selection;
  RebuildRows();
}

void TPropertyInspector::InvalidateRows() {
  if (rebuildPosted_) return;
  if (!handle_) {
    if (!pantil::Application) throw rtl::EInvalidOperation(pantil::SNotStarted);
    handle_ = pantil::Application->RegisterWindow([this](pantil::TMessage& Message) { WndProc(Message); });
  }
  // The flag merges calls made before the message arrives into one rebuild. It takes the result of
  // the post, so after a failed one the next call tries again.
  rebuildPosted_ = pantil::Application->PostMessage(handle_, WM_REBUILDROWS, 0, 0);
}

void TPropertyInspector::WndProc(pantil::TMessage& Message) {
  if (Message.Msg != WM_REBUILDROWS) return;
  // Cleared first, so an InvalidateRows call made during the rebuild posts another one.
  rebuildPosted_ = false;
  RebuildRows();
}

void TPropertyInspector::RebuildRows() {
  ++rowBuilds_;
  // The drop-down belongs to a row about to go.
  droppedDown_ = nullptr;
  editing_ = false;
  editRow_ = nullptr;
  // The new rows are complete before the old ones are let go: a row freed
  // here may take what it edits with it, and the selection must not meet it.
  std::vector<rtl::ComPtr<IProperty>> rows;
  String name;
  String value;
  if (selection_) {
    // Asked once, before the loop: the selection rebuilds its rows at each GetCount.
    const Integer count = selection_->GetCount();
    for (Integer i = 0; i < count; ++i) {
      rows.push_back(selection_->GetItem(i));
      rows.back()->Initialize();
    }
    name = selection_->GetActiveItemName();
    value = selection_->GetActiveItemValue();
  }
  std::swap(rows_, rows);
  subRows_.clear();
  headerName_ = name;
  headerValue_ = value;
}

rtl::ComPtr<IProperty> TPropertyInspector::FindItem(const String& Path) {
  const std::vector<rtl::ComPtr<IProperty>>* level = &rows_;
  String opened;
  rtl::ComPtr<IProperty> found;
  std::size_t from = 0;
  // "Font.Style" takes two passes: the first matches Font in rows_ and opens its sub-rows under
  // the key "font", the second finds Style among them and returns it.
  while (from <= Path.size()) {
    const std::size_t dot = std::min(Path.find(u'.', from), Path.size());
    const rtl::StringView name = rtl::StringView(Path).substr(from, dot - from);
    found = nullptr;
    for (const auto& row : *level) {
      if (rtl::SameText(row->GetName(), name)) {
        found = row;
        break;
      }
    }
    if (!found || dot == Path.size()) return found;
    opened += (opened.empty() ? String() : String(u".")) + rtl::LowerCase(name);
    // Sub-rows are asked for once per path and kept until the next rebuild. A row without
    // paSubProperties gets an empty list, so a longer path through it finds nothing.
    auto [sub, fresh] = subRows_.try_emplace(opened);
    if (fresh && (found->GetAttributes() & paSubProperties) != 0) {
      found->GetProperties([&sub = sub->second](const rtl::ComPtr<IProperty>& Row) {
        sub.push_back(Row);
        Row->Initialize();
      });
    }
    level = &sub->second;
    from = dot + 1;
  }
  return found;
}

bool TPropertyInspector::SelectItem(const String& Path) {
  const rtl::ComPtr<IProperty> row = FindItem(Path);
  if (!row) return false;
  // Pending text goes to the row being left, before editRow_ moves on; selecting the same row
  // again keeps it pending.
  if (row != editRow_) EndEdit();
  activeItem_ = Path;
  editRow_ = row;
  row->Activate();
  return true;
}

bool TPropertyInspector::EditDialog(const String& Path) {
  if (!SelectItem(Path) || (editRow_->GetAttributes() & paDialog) == 0) return false;
  editRow_->Edit(false);
  return true;
}

bool TPropertyInspector::DropDown(const String& Path) {
  if (!SelectItem(Path)) return false;
  rtl::ComPtr<IProperty80> hosted;
  if ((editRow_->GetAttributes() & paCustomDropDown) == 0 || !rtl::Supports<IProperty80>(editRow_, &hosted))
    return false;
  // Reset so that the result tells whether this Edit left a control showing.
  droppedDown_ = nullptr;
  hosted->Edit(rtl::MakeInterfaced<TDropDownHost>(*this), false);
  return droppedDown_ != nullptr;
}

void TPropertyInspector::TypeText(const String& Text) {
  if (!editRow_) return;
  editText_ = Text;
  editing_ = true;
}

void TPropertyInspector::EndEdit() {
  if (!editing_) return;
  // Cleared before SetValue, so a nested EndEdit does nothing. The local reference keeps the row
  // alive if SetValue leads to a rebuild.
  editing_ = false;
  const rtl::ComPtr<IProperty> row = editRow_;
  if ((row->GetAttributes() & paReadOnly) == 0) row->SetValue(editText_);
}

TPropInspArrangeMode InspectorArrangeMode() {
  // Stored text other than "ByName", compared without regard to case, means by category.
  return rtl::SameText(EnvironmentOptionValue(kArrangeOption), kByName) ? TPropInspArrangeMode::ByName
                                                                        : TPropInspArrangeMode::ByCategory;
}

void SetInspectorArrangeMode(TPropInspArrangeMode Mode) {
  if (Mode == InspectorArrangeMode()) return;
  SetEnvironmentOptionValue(kArrangeOption, Mode == TPropInspArrangeMode::ByName ? kByName : u"ByCategory");
  // Fired after the option is stored, so that handlers can read the new mode.
  EvInspectorOptionsChanged.Fire(nullptr);
}

}  // namespace hostkit
