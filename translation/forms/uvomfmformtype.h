// The package's built-in form type (form files ".mfm" with their notes
// ".mqn", registered at start-up and unregistered at shutdown) and the
// designer form that shows one form file as a live form.
#pragma once

#include "platform/pantil/menus.h"
#include "platform/pantil/stdctrls.h"
#include "platform/pantil/stdctrls_lists.h"
#include "translation/forms/uvoformtype.h"
#include "translation/forms/uvomfmdesigner.h"
#include "translation/model/uvoutils_registry.h"

namespace mfm160 {

class TUVOFormType : public uvobase::TUVOStubIDispatch<IUVOFormType> {
 public:
  ComPtr<IUVODesignerForm> CreateDesignerForm(bool DesignMode) override;
  String GetFileExt() override;
  String GetNotesExt() override;
  // Only the classes that a loaded design package registered are asked
  // about: whether the property (for an object property, the sub-property
  // PropPath ends with, in the property's class) is in the host's
  // localizable category. Every other property is localizable, and so is
  // any property whose test fails.
  bool IsLocalizable(const String& ClassName, const String& PropName, const String& PropPath) override;
};

// One form file as a live form: the original form, or the translated one
// with the designer attached.
class TUVODesignerForm : public uvobase::TUVOStubIDispatch<IUVODesignerForm> {
 public:
  explicit TUVODesignerForm(bool DesignMode);
  ~TUVODesignerForm() override;

  void AttachDesigner(const String& RootName) override;
  void FreeForm() override;
  // The root's "ParentFont" gives way to the grid font of ALCID, and an MDI
  // child is shown as a normal form. The translated form's tool-window
  // border becomes a sizeable one of the same client size.
  void LoadFormFile(const String& FileName, win::LCID ALCID, bool Original) override;
  ComPtr<IUVOFormDesigner> QueryDesigner() override;
  ComPtr<IUVOFormDesignerOptions> QueryDesignerOptions() override;
  Integer GetLeft() override { return FForm->Left(); }
  Integer GetTop() override { return FForm->Top(); }
  Integer GetWidth() override { return FForm->Width(); }
  Integer GetHeight() override { return FForm->Height(); }
  void SetLeft(Integer Value) override { FForm->SetLeft(Value); }
  void SetTop(Integer Value) override { FForm->SetTop(Value); }
  void SetWidth(Integer Value) override { FForm->SetWidth(Value); }
  void SetHeight(Integer Value) override { FForm->SetHeight(Value); }
  bool GetStayOnTop() override { return FForm->FormStyle() == pantil::fsStayOnTop; }
  bool GetVisible() override { return FForm->Visible(); }
  void SetStayOnTop(bool Value) override;
  void SetVisible(bool Value) override;
  void SetNotifier(const ComPtr<IUVODesignerFormNotifier>& Notifier) override;

  // The form held; nil once freed.
  THackForm* Form() const { return FForm; }

 private:
  void FormCloseHook(TObject* Sender, pantil::TCloseAction& Action);

  THackForm* FForm = nullptr;
  ComPtr<IUVODesignerFormNotifier> FNotifier;
};

// The adapters that take the place of standard controls while a form is
// read on a system whose default code page differs from the thread's. Text
// is held as 16-bit characters throughout, so they need no more than their
// class to show it.
class THackButton : public pantil::TButton {
 public:
  using TButton::TButton;
};
class THackCheckBox : public pantil::TCheckBox {
 public:
  using TCheckBox::TCheckBox;
};
class THackRadioButton : public pantil::TRadioButton {
 public:
  using TRadioButton::TRadioButton;
};
class THackComboBox : public pantil::TComboBox {
 public:
  using TComboBox::TComboBox;
};
class THackListBox : public pantil::TListBox {
 public:
  using TListBox::TListBox;
};
class THackRadioGroup : public pantil::TRadioGroup {
 public:
  using TRadioGroup::TRadioGroup;
};
class THackMainMenu : public pantil::TMainMenu {
 public:
  using TMainMenu::TMainMenu;
};
class THackMenuItem : public pantil::TMenuItem {
 public:
  using TMenuItem::TMenuItem;
};

// The class-lookup handler of a designer form's stream: the registered class
// of the name, or its adapter when the code pages differ.
void FindDesignerClass(pantil::TReader& Reader, const String& ClassName, const pantil::TClassInfo*& ComponentClass);

namespace uvomfmformtype {
void Initialize();
void Finalize();
}  // namespace uvomfmformtype

}  // namespace mfm160
