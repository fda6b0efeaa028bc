/*
 * Builds the form that edits an image element and adds to the shared tag dialog what an image
 * needs of its own. A change in a control goes to the base's ControlChange, while GetAttribute and
 * UpdateAttribute treat the source and the server map box specially. A source picked from the
 * list, the URL picker or the file dialog is written first and then handed to GetImageAttributes,
 * which takes the size from the picture file. FUpdate tells FormShow whether LoadAttributes has
 * run.
 */
#include "html/dialogs/htmlimagedlg.h"

#include "platform/browser/elements.h"
#include "platform/pantil/graphics_images.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace markpanels {

THTMLImageDialog* HTMLImageDialog = nullptr;

THTMLImageDialog::THTMLImageDialog(TComponent* AOwner) : TBaseHTMLTagDialog(AOwner) {
  SetCaption(u"插入图片");
  SetHelpContext(12466);
  AttrGroupBox->SetCaption(u" 图片属性 ");
  FSelectURLDlg = new TSelectURLDialog(this);
  // Filter indexes count from 1, so 3 is the image files entry of TSelectURLDialog's filter.
  FSelectURLDlg->SetFilterIndex(3);
  _src = AddControl<pantil::TComboBox>(this, u"_src");
  _src->OnSelect = {this, &THTMLImageDialog::_srcSelect};
  ImageBrowseButton = AddControl<pantil::TButton>(this, u"ImageBrowseButton");
  ImageBrowseButton->SetCaption(u"...");
  ImageBrowseButton->OnClick = {this, &THTMLImageDialog::BrowseImageAction1Execute};
  AddLabel(this, u"图片源(&I):", _src);
  pantil::TWinControl* group = AttrGroupBox;
  _width = AddNumberEdit(group, u"_width", WidthUpDown, u"WidthUpDown", 1, 2000, 30);
  _height = AddNumberEdit(group, u"_height", HeightUpDown, u"HeightUpDown", 1, 2000, 30);
  _border = AddNumberEdit(group, u"_border", BorderUpDown, u"BorderUpDown", 0, 100, 1);
  _hspace = AddNumberEdit(group, u"_hspace", HorzUpDown, u"HorzUpDown", 0, 999, 0);
  _vspace = AddNumberEdit(group, u"_vspace", VertUpDown, u"VertUpDown", 0, 999, 0);
  _align = AddList(group, u"_align", kImageAlignItems, 0);
  _alt = AddControl<pantil::TEdit>(group, u"_alt");
  _usemap = AddControl<pantil::TComboBox>(group, u"_usemap");
  ImageMapButton = AddControl<pantil::TButton>(group, u"ImageMapButton");
  ImageMapButton->SetCaption(u"浏览(&R)...");
  ImageMapButton->OnClick = {this, &THTMLImageDialog::ImageMapActionExecute};
  _ismap = AddControl<pantil::TCheckBox>(group, u"_ismap");
  _ismap->SetCaption(u"服务器上的图片映射信息(&E)");
  _ismap->OnClick = Handler(&TBaseHTMLTagDialog::ControlChange);
  _class = AddControl<pantil::TEdit>(group, u"_class");
  _style = AddControl<pantil::TEdit>(group, u"_style");
  // These handlers are attached only after the number edits have their starting positions, so
  // setting up the form does not run them.
  for (pantil::TEdit* e : {_width, _height, _border, _hspace, _vspace, _alt, _class, _style}) {
    e->OnChange = Handler(&TBaseHTMLTagDialog::ControlChange);
  }
  for (pantil::TComboBox* c : {_src, _align, _usemap}) c->OnChange = Handler(&TBaseHTMLTagDialog::ControlChange);
}

void THTMLImageDialog::FormShow(TObject* Sender) {
  TBaseHTMLTagDialog::FormShow(Sender);
  // FUpdate is still true only if LoadAttributes has not run. The starting numbers 1, 0 and 0 are
  // then emptied, so that a new image does not show them as if they had been chosen.
  if (FUpdate) {
    UpdateControl(_border, String());
    UpdateControl(_hspace, String());
    UpdateControl(_vspace, String());
  }
  // Comes last, so that filling the controls above does not count as a change by the user.
  FElementChanged = false;
}

void THTMLImageDialog::LoadAttributes() {
  TBaseHTMLTagDialog::LoadAttributes();
  SetCaption(u"图像属性");
  if (auto img = browser::HTMLImgElement::From(FElement)) {
    WidthUpDown->SetPosition(img->width());
    HeightUpDown->SetPosition(img->height());
    // An empty border leaves the control alone; text that is not a number counts as 0.
    if (!img->border().empty()) BorderUpDown->SetPosition(StrToIntDef(img->border(), 0));
    VertUpDown->SetPosition(img->vspace());
    HorzUpDown->SetPosition(img->hspace());
    _align->SetItemIndex(0);
    // IndexOf gives -1 for an alignment not in the list, and 0 is the default item, so both keep
    // the default. For example, "left" selects item 5.
    if (const Integer index = _align->Items().IndexOf(img->align()); index > 0) _align->SetItemIndex(index);
  }
  FUpdate = false;
}

String THTMLImageDialog::GetAttribute(TComponent* Component) {
  // A cleared box gives an empty value, which stands for no attribute.
  if (Component == _ismap) return _ismap->Checked() ? String(u"true") : String();
  if (Component == _src) return RelativeToPath(_src->Text());
  return TBaseHTMLTagDialog::GetAttribute(Component);
}

void THTMLImageDialog::UpdateAttribute(TComponent* Component, const String& Value) {
  if (Component != _ismap) {
    TBaseHTMLTagDialog::UpdateAttribute(Component, Value);
    return;
  }
  // The map flag is a yes/no property of the element, so it is set from the box itself and Value
  // is not used. This path bypasses the base, so it has to call MarkChanged on its own.
  if (auto img = browser::HTMLImgElement::From(FElement)) {
    img->setIsMap(_ismap->Checked());
    MarkChanged();
  }
}

void THTMLImageDialog::_srcSelect(TObject*) {
  ControlChange(_src);
  GetImageAttributes(_src->Text());
}

void THTMLImageDialog::BrowseImageAction1Execute(TObject*) {
  if (!FSelectURLDlg->Execute()) return;
  const String url = FSelectURLDlg->PreviewURL();
  UpdateControl(_src, url);
  GetImageAttributes(url);
}

void THTMLImageDialog::BrowseImageActionAccept(const String& FileName) {
  UpdateControl(_src, u"file:///" + FileName);
  // The size is read through the plain file name, because the file functions take a path and not
  // the file URL written to the source.
  GetImageAttributes(FileName);
}

void THTMLImageDialog::ImageMapActionExecute(TObject*) {
  const String file = ChooseFile(u"Select Image Map", u"Image map|*.map", Path());
  if (!file.empty()) ImageMapActionAccept(file);
}

void THTMLImageDialog::ImageMapActionAccept(const String& FileName) {
  UpdateControl(_usemap, FileName);
}

void THTMLImageDialog::GetImageAttributes(const String& FileName) {
  // A source that is not an existing file, such as a web address, leaves the width and height as
  // they are.
  if (!FileExists(FileName)) return;
  pantil::TBitmap picture;
  try {
    TFileStream stream(FileName, fmOpenRead);
    picture.LoadFromStream(stream);
  } catch (const Exception&) {
    // The file exists but cannot be opened or read as a picture. Both the edits and the attributes
    // are emptied, so that the size of the previous picture does not stay on the new one.
    _width->Clear();
    _height->Clear();
    RemoveAttribute(u"width");
    RemoveAttribute(u"height");
    return;
  }
  UpdateControl(_width, IntToStr(picture.Width()));
  UpdateControl(_height, IntToStr(picture.Height()));
}

}  // namespace markpanels
