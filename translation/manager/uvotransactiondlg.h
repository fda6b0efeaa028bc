// What the two dialogs the repository services show in the middle of a batch
// share: the OK, Skip and Cancel buttons run the transaction actions, Enter
// runs the action of the button last focused (OK when the dialog shows),
// Escape cancels, and a run closed with the window's close box answers
// cancel too.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/win/windows.h"
#include "translation/model/uvotypes.h"

namespace uvobase {

using pantil::TAction;
using pantil::TActionList;
using pantil::TButton;
using pantil::TForm;
using pantil::TWinControl;
using win::LCID;

inline const String sTransactionOK = u"确定";
inline const String sTransactionSkip = u"跳过(&S)";
inline const String sTransactionCancel = u"取消";
// A text box's label: the language of its text.
inline const String sTransactionLangLabel = u"%s:";

// Makes a button show its action's caption and enabled state.
class TUVOButtonActionLink : public pantil::TActionLink {
 public:
  TUVOButtonActionLink(TButton& Button, TAction& Action);

  TButton& Button() const { return button_; }

 protected:
  void SetCaption(const String& Value) override;
  void SetEnabled(bool Value) override;

 private:
  TButton& button_;
};

class TUVOTransactionDlg : public TForm {
 public:
  explicit TUVOTransactionDlg(TComponent* AOwner);
  ~TUVOTransactionDlg() override;

  TButton* btnOK = nullptr;
  TButton* btnSkip = nullptr;
  TButton* btnCancel = nullptr;
  TActionList* ActionList = nullptr;
  TAction* ActionOK = nullptr;
  TAction* ActionSkip = nullptr;
  TAction* ActionCancel = nullptr;

  TTransactionResult TransResult() const { return FTransResult; }

 protected:
  // The three buttons in Parent, in a row from Left at Top, then the action
  // list with the transaction actions; the derived form calls it where its
  // component order puts them.
  void CreateTransactionControls(TWinControl* Parent, Integer Left, Integer Top);
  // A button that shows Action and runs it when clicked; the link lives as
  // long as the form.
  void LinkButton(TButton& Button, TAction& Action);
  // "<language>:" for a text box of the locale's language.
  static String LangLabel(LCID ALCID);
  // The grid font of the locale, once the grid fonts exist.
  static void UseGridFont(pantil::TControl& Control, LCID ALCID);

  // Records btnOK as the button Enter runs.
  void DoShow() override;
  void DoHide() override;
  void KeyPress(Char& Key) override;

  virtual void ActionOKExecute(TObject* Sender);
  void ActionSkipExecute(TObject* Sender);
  void ActionCancelExecute(TObject* Sender);

  // The button whose action Enter runs; null for none.
  TButton* FButton = nullptr;
  TTransactionResult FTransResult = trNone;

 private:
  void ButtonEnter(TObject* Sender);
  void ButtonExit(TObject* Sender);

  std::vector<std::unique_ptr<TUVOButtonActionLink>> links_;
};

}  // namespace uvobase
