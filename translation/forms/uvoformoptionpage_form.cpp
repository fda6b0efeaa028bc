// The design-package page of the options dialog.
#include "platform/pantil/controls_place.h"
#include "platform/pantil/graphics_colors.h"
#include "translation/forms/uvoformoptionpage.h"
#include "translation/model/uvostrs.h"

namespace mfm160 {

using namespace pantil;

// The order of creation matters: the page control must exist before the sheets join it, and
// tsPackage before the list, edit and buttons are placed on it.
TfrmUVOFormOptionPage::TfrmUVOFormOptionPage(TComponent* AOwner) : TForm(AOwner) {
  SetClientWidth(505);
  SetClientHeight(317);
  PageControl1 = Place<TPageControl>(this, this, u"PageControl1", Bounds(0, 0, 505, 317));
  tsForm = Place<TTabSheet>(this, nullptr, u"tsForm", sUVOFormPageForms);
  tsForm->SetPageControl(PageControl1);
  tsForm->SetTabVisible(false);
  tsPackage = Place<TTabSheet>(this, nullptr, u"tsPackage", sUVOFormPagePackages);
  tsPackage->SetPageControl(PageControl1);
  tsPackage->SetHelpContext(7314);
  tsPackage->OnEnter = TNotifyEvent(this, &TfrmUVOFormOptionPage::tsPackageEnter);

  lvPackages = Place<TListView>(this, tsPackage, u"lvPackages", Bounds(8, 8, 401, 249));
  lvPackages->SetViewStyle(vsReport);
  TListColumn* column = lvPackages->Columns().Add();
  column->SetCaption(sUVOFormPagePackages);
  column->SetWidth(340);
  lvPackages->SetColumnClick(false);
  // Keeps the selected rows marked while the focus is elsewhere, such as on the remove button that
  // acts on them.
  lvPackages->SetHideSelection(false);
  lvPackages->SetMultiSelect(true);
  lvPackages->SetReadOnly(true);
  // The list's selection changes are the changes the page follows.
  lvPackages->OnSelectItem = [this](TObject* Sender, TListItem* Item, bool) { lvPackagesChange(Sender, Item); };
  // Only displays the selected package's file name, so it is coloured like the dialog and left out
  // of the tab order.
  PackagesFileName = Place<TEdit>(this, tsPackage, u"PackagesFileName", Bounds(8, 264, 401, 21));
  PackagesFileName->SetReadOnly(true);
  PackagesFileName->SetColor(clBtnFace);
  PackagesFileName->SetTabStop(false);
  PackagesAddButton = Place<TButton>(this, tsPackage, u"PackagesAddButton", sUVOFormPageAdd, Bounds(416, 8, 75, 25));
  PackagesAddButton->OnClick = TNotifyEvent(this, &TfrmUVOFormOptionPage::PackagesAddButtonClick);
  PackagesRemoveButton =
      Place<TButton>(this, tsPackage, u"PackagesRemoveButton", sUVOFormPageRemove, Bounds(416, 40, 75, 25));
  PackagesRemoveButton->OnClick = TNotifyEvent(this, &TfrmUVOFormOptionPage::PackagesRemoveButtonClick);

  PackageOpenDialog = new TOpenDialog(this);
  PackageOpenDialog->SetName(u"PackageOpenDialog");
  PackageOpenDialog->SetDefaultExt(u"qpl");
  PackageOpenDialog->SetFilter(sUVOFormPageFilter);
  PackageOpenDialog->SetOptions(
      TOpenOptions{ofHideReadOnly, ofAllowMultiSelect, ofPathMustExist, ofFileMustExist, ofEnableSizing});
  OnCreate = TNotifyEvent(this, &TfrmUVOFormOptionPage::FormCreate);
}

void TfrmUVOFormOptionPage::FormCreate(TObject*) {
  // Inside the host the sheet leaves the page control, and the list and button stay as the
  // constructor built them.
  if (uvobase::InIDE) {
    tsPackage->SetPageControl(nullptr);
    return;
  }
  LoadPackageList();
  // An empty list has no row to select, so no selection change would come to disable the button.
  if (lvPackages->Items().Count() == 0) PackagesRemoveButton->SetEnabled(false);
  PackageOpenDialog->SetInitialDir(uvobase::UVOBinDir());
}

// A list row holds just its caption, so the description is the link from a row back to its
// PackageList entry.
Integer TfrmUVOFormOptionPage::GetIndex(const String& Desc) const {
  for (Integer i = 0; i < PackageList->Count(); ++i)
    if (SameText(static_cast<const TUVOPkgData*>(PackageList->Objects(i))->Desc(), Desc)) return i;
  return -1;
}

void TfrmUVOFormOptionPage::LoadPackageList() {
  lvPackages->Items().BeginUpdate();
  // Cleared first, so that loading again does not double the rows.
  lvPackages->Items().Clear();
  for (Integer i = 0; i < PackageList->Count(); ++i)
    lvPackages->Items().Add()->SetCaption(static_cast<const TUVOPkgData*>(PackageList->Objects(i))->Desc());
  lvPackages->Items().EndUpdate();
}

void TfrmUVOFormOptionPage::lvPackagesChange(TObject*, TListItem* Item) {
  // No item, or a caption no package has, gives -1, which empties the file name and disables
  // removal.
  const Integer index = Item ? GetIndex(Item->Caption()) : -1;
  PackagesFileName->SetText(index >= 0 ? PackageList->Strings(index) : String());
  PackagesRemoveButton->SetEnabled(index >= 0);
}

void TfrmUVOFormOptionPage::PackagesAddButtonClick(TObject*) {
  PackageOpenDialog->SetFileName(String());
  // InstallDesignPackages adds a row for each package it loads and shows its own errors, so the
  // list needs no reloading here.
  if (PackageOpenDialog->Execute()) InstallDesignPackages(lvPackages, PackageOpenDialog->Files());
}

void TfrmUVOFormOptionPage::PackagesRemoveButtonClick(TObject*) {
  if (lvPackages->SelCount() == 0) return;
  // Runs backwards because deleting a row moves the later ones up: with rows 1 and 2 of three
  // selected, 2 goes first and 1 keeps its index.
  for (Integer i = lvPackages->Items().Count() - 1; i >= 0; --i) {
    TListItem* item = lvPackages->Items()[i];
    if (!item->Selected()) continue;
    const Integer index = GetIndex(item->Caption());
    if (index >= 0) {
      // Unloading needs the file name and handle held by the entry, so the entry is deleted only
      // afterwards.
      UnloadDesignPackage(PackageList->Strings(index),
                          static_cast<const TUVOPkgData*>(PackageList->Objects(index))->Handle());
      PackageList->Delete(index);
    }
    // The row goes even when no package matched its caption.
    lvPackages->Items().Delete(i);
    lvPackages->Invalidate();
  }
}

void TfrmUVOFormOptionPage::tsPackageEnter(TObject*) {
  lvPackages->SetFocus();
  // An existing selection is kept; otherwise the first row is selected, so that the page has a
  // package to act on. The count check guards the access to row 0.
  if (!lvPackages->Selected() && lvPackages->Items().Count() > 0) {
    lvPackages->Items()[0]->SetFocused(true);
    lvPackages->Items()[0]->SetSelected(true);
  }
}

}  // namespace mfm160
