// The image dialog: creates an image or edits one; a picture file chosen for
// its source gives the image its width and height.
#pragma once

#include <memory>

#include "html/dialogs/basehtmltagdlg.h"
#include "html/dialogs/htmlselecturldlg.h"

namespace markpanels {

class THTMLImageDialog : public TBaseHTMLTagDialog {
 public:
  explicit THTMLImageDialog(TComponent* AOwner);

  String GetAttribute(TComponent* Component) override;
  void LoadAttributes() override;
  void UpdateAttribute(TComponent* Component, const String& Value) override;

  // An item chosen from the source list.
  void _srcSelect(TObject* Sender);
  // The browse button: the URL picker's URL becomes the source.
  void BrowseImageAction1Execute(TObject* Sender);
  // A file chosen in the image file dialog, as a file URL.
  void BrowseImageActionAccept(const String& FileName) override;
  // The image map button: a map file chosen in its file dialog.
  void ImageMapActionExecute(TObject* Sender);
  void ImageMapActionAccept(const String& FileName);
  // The width and height of the picture in FileName, when it is a file.
  void GetImageAttributes(const String& FileName);

  TSelectURLDialog* SelectURLDialog() const { return FSelectURLDlg; }

  pantil::TComboBox* _src;
  pantil::TButton* ImageBrowseButton;
  pantil::TEdit* _width;
  pantil::TUpDown* WidthUpDown;
  pantil::TEdit* _height;
  pantil::TUpDown* HeightUpDown;
  pantil::TEdit* _border;
  pantil::TUpDown* BorderUpDown;
  pantil::TEdit* _hspace;
  pantil::TUpDown* HorzUpDown;
  pantil::TEdit* _vspace;
  pantil::TUpDown* VertUpDown;
  pantil::TComboBox* _align;
  pantil::TEdit* _alt;
  pantil::TComboBox* _usemap;
  pantil::TButton* ImageMapButton;
  pantil::TCheckBox* _ismap;
  pantil::TEdit* _class;
  pantil::TEdit* _style;

 protected:
  void FormShow(TObject* Sender) override;

 private:
  bool FUpdate = true;
  TSelectURLDialog* FSelectURLDlg;
};

// The dialog the HTML designer creates and frees; this unit never does.
extern THTMLImageDialog* HTMLImageDialog;

// The items of an image's alignment list, after the default item.
inline constexpr std::initializer_list<const char16_t*> kImageAlignItems = {
    u"<默认>", u"absbottom", u"absmiddle", u"baseline", u"bottom", u"left", u"middle", u"right", u"texttop", u"top"};

}  // namespace markpanels
