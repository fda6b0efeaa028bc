// The base of the tag dialogs: a modal form whose controls named "_" + an
// attribute name edit that attribute of one element of the page in an
// editable browser. Each change is written to the element at once, inside
// one undo unit, so that Cancel takes the whole run back.
#pragma once

#include "platform/browser/webbrowser.h"
#include "platform/pantil/comctrls_pages.h"
#include "platform/pantil/comctrls_updown.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/stdctrls.h"

namespace markpanels {

using namespace rtl;
using browser::Element;
using browser::MarkupPointer;
using browser::TWebBrowserEx;

inline const String sDefaultItem = u"<默认>";

// Asked where a new element goes: a handler that places StartPos sets Handled.
using TGetInsertionPointEvent = TEvent<void(TObject* Sender, MarkupPointer& StartPos, bool& Handled)>;

class TBaseHTMLTagDialog : public pantil::TForm {
 public:
  explicit TBaseHTMLTagDialog(TComponent* AOwner);

  bool AttributesLoaded() const { return FAttributesLoaded; }
  Element* GetElement() const { return FElement; }
  const String& HTMLTag() const { return FHTMLTag; }
  const String& Path() const { return FPath; }
  void SetPath(const String& Value) { FPath = Value; }
  // Value relative to Path when it names a file below Path; any other text
  // (a relative name, a URL, a file elsewhere) as it is.
  String RelativeToPath(const String& Value) const;
  TWebBrowserEx* WebBrowser() const { return FWebBrowser; }
  void SetWebBrowser(TWebBrowserEx* Value);
  // The element as HTML text, from the attribute controls.
  String HTML() { return GetHTML(); }

  TNotifyEvent OnChange;
  TGetInsertionPointEvent OnGetInsertionPoint;

  // The overridable operations, in the order the dialogs rely on.
  virtual void AddColor(const String& Name, Integer ImageIndex);
  virtual void ElementCreated();
  virtual String GetAttribute(TComponent* Component);
  virtual String GetDefaultAttributes();
  virtual String GetInnerHTML();
  virtual void LoadAttributes();
  virtual void SetElement(Element* Value);
  virtual void SetHTMLTag(const String& Tag);
  virtual void RemoveAttribute(const String& Name);
  virtual void UpdateAttribute(TComponent* Component, const String& Value);

  // Handlers the derived dialogs share.
  void ControlChange(TObject* Sender);
  void UpdateControl(pantil::TControl* Control, const String& Value);
  void CheckKeyPress(TObject* Sender, Char& Key);
  // Puts the focus into the edit whose number the up-down stepped.
  void UpDownClick(TObject* Sender, pantil::TUDBtnType Button);
  void HelpButtonClick(TObject* Sender);
  // Fills an empty colour combo box with the named web colours.
  void ColorComboEnter(TObject* Sender);
  // Shows the colour a combo's text names as the item of its name, when it has one.
  void LoadColorValue(pantil::TComboBox* Combo);
  void DoChange();
  // The image file dialog (BrowseImageAction): starts in Path; a chosen
  // file goes to BrowseImageActionAccept.
  void BrowseImageActionExecute(TObject* Sender);
  virtual void BrowseImageActionAccept(const String& FileName);

  pantil::TButton* OKButton;
  pantil::TButton* CancelButton;
  pantil::TButton* HelpButton;
  pantil::TGroupBox* AttrGroupBox;
  pantil::TPageControl* PageControl1;
  pantil::TTabSheet* FirstTab;
  // One swatch per named web colour, in table order.
  pantil::TImageList* ImageList1;

 protected:
  virtual void FormShow(TObject* Sender);
  virtual void FormClose(TObject* Sender, pantil::TCloseAction& Action);
  void DoShow() override;
  void DoClose(pantil::TCloseAction& Action) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // One of the base's handlers, for a control of a derived form.
  TNotifyEvent Handler(void (TBaseHTMLTagDialog::*Method)(TObject*)) { return TNotifyEvent(this, Method); }

  // A control of this form named Name, placed in Parent.
  template <class C>
  C* AddControl(pantil::TWinControl* Parent, const String& Name) {
    C* control = new C(this);
    control->SetName(Name);
    control->SetParent(Parent);
    return control;
  }
  // An edit for whole numbers with its up-down (Min..Max at Position).
  pantil::TEdit* AddNumberEdit(pantil::TWinControl* Parent, const String& Name, pantil::TUpDown*& UpDown,
                               const String& UpDownName, Integer Min, Integer Max, Integer Position);
  // A caption for Control; its accelerator focuses the control.
  void AddLabel(pantil::TWinControl* Parent, const String& Caption, pantil::TWinControl* Control);
  // Runs an open dialog titled Title over Filter starting in Folder; the
  // chosen file, or empty when cancelled.
  String ChooseFile(const String& Title, const String& Filter, const String& Folder);
  // A drop-down list of Items with the item at Selected chosen (-1: none).
  pantil::TComboBox* AddList(pantil::TWinControl* Parent, const String& Name,
                             std::initializer_list<const char16_t*> Items, Integer Selected);

  // The attribute controls that take part now: named "_…", visible and enabled.
  static bool IsAttributeControl(TComponent* Component);
  String GetHTML();
  void MarkChanged() { FElementChanged = true; }

  bool FLoadAttributes = false;
  bool FAttributesLoaded = false;
  String FHTMLTag;
  TWebBrowserEx* FWebBrowser = nullptr;
  Element* FElement = nullptr;
  String FPath;
  bool FNeedsUndoUnit = true;
  bool FElementChanged = false;
};

// Makes a tag dialog of one kind (NewTagDialog<THTMLImageDialog>, ...).
using TBaseHTMLTagDialogClass = TBaseHTMLTagDialog* (*)(TComponent* Owner);
template <class Dialog>
TBaseHTMLTagDialog* NewTagDialog(TComponent* Owner) {
  return new Dialog(Owner);
}

// Creates a dialog of DialogClass for a new HTMLTag element at the caret of
// WebBrowser, shows it modally and frees it (also when it fails); the modal
// result.
Integer ExecHTMLDlg(TBaseHTMLTagDialogClass DialogClass, TComponent* Owner, TWebBrowserEx* WebBrowser,
                    const String& HTMLTag);

}  // namespace markpanels
