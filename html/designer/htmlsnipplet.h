// HtmlPalette: the HTML snippets of "HtmlSnippets.xml" on the host's tool
// palette, one group with one item per snippet, each with its icon painter;
// an item is shown where it can be used (an HTML code editor, or a Design
// view that may be edited) and goes into the page of the Design view when
// executed or dragged there.
#pragma once

#include <memory>
#include <vector>

#include "html/designer/htmldragdrop.h"
#include "platform/hostkit/core/toolpalette.h"
#include "platform/hostkit/ide/codeeditor.h"
#include "platform/pantil/datamodule.h"
#include "platform/pantil/graphics_images.h"
#include "platform/pantil/imglist.h"
#include "platform/xml/xmldom.h"

namespace markdesk {

inline const String sHtmlSnippletsGroupCaption = u"HTML成员";
inline const String sHtmlSnippletsGroupID = u"HtmlSnippletsGroup";
inline const String sHtmlSnippletsFileName = u"HtmlSnippets.xml";
inline const String sHtmlEditOptions = u"Quorvan.EditOptions.HTML";
inline const String sSnippletsFileUnreadable = u"HTML 代码片段文件 %s 无法读取：%s";

// What the Design view asks of an HTML snippet on the tool palette: its
// markup, number and editor options.
struct ISnippletItem : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{78943C0C-724B-424F-9BFA-719D3D5AA6C3}");
  using Inherited = rtl::IInterface;
  virtual rtl::String GetSnippletText() = 0;
  virtual rtl::Integer GetSnippletID() = 0;
  virtual rtl::String GetEditorOpts() = 0;
  virtual void Reserved() = 0;

 protected:
  ~ISnippletItem() = default;
};

struct IHtmlSnippletItem : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{6713B2DF-09F6-43EF-A7A7-9A2AFED60FB6}");
  using Inherited = rtl::IInterface;
  // The free text of the snippet's "Action" attribute.
  virtual rtl::String GetSnippletAction() = 0;

 protected:
  ~IHtmlSnippletItem() = default;
};

// One snippet on the palette. Dragged, it carries its markup as the Design
// view's own drags do: "HTML Format" (UTF-8 behind its header), Unicode
// text and text in the ANSI code page. Dragged into a code editor, the
// editor's cursor follows the mouse, and the snippet goes in where it is let
// go, as when it is executed there.
class TSnippletItem : public rtl::TImplements<hostkit::TBasePaletteItem, ISnippletItem, IHtmlSnippletItem,
                                              hostkit::IWJEPalettePaintIcon, hostkit::IWJEPaletteOleDragItem,
                                              hostkit::IWJEPaletteEditorDragItem> {
 public:
  TSnippletItem(const String& AImage, const String& ATitle, const String& AHint, const String& AText,
                const String& AAction, const String& AEditorOpts, Integer ID);

  void Execute() override;
  bool GetVisible() override;
  String GetHelpName() override { return u"SnippletItem"; }
  bool GetCanDelete() override { return false; }
  void Delete() override {}

  String GetSnippletText() override { return FSnippletText; }
  Integer GetSnippletID() override { return FSnippletID; }
  String GetEditorOpts() override { return FEditorOpts; }
  void Reserved() override {}
  String GetSnippletAction() override { return FSnippletAction; }

  // Paints the icon of the item's painter; nothing when none has its name.
  void Paint(pantil::TCanvas& Canvas, Integer X, Integer Y, Integer SizeKind) override;

  win::FORMATETC GetFormatEtc() override { return FDragData->GetFormatEtc(); }
  bool IsFormatSupported(const win::FORMATETC& Format) override { return FDragData->IsFormatSupported(Format); }
  bool GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) override {
    return FDragData->GetData(Format, Medium);
  }

  // The cursor is kept as it was when the drag entered the editor, and put
  // back when the drag leaves it.
  bool EditorDragEnter(hostkit::TCustomEditControl& Editor) override;
  // The cursor goes to the line and column under the mouse, within those
  // the editor shows.
  bool EditorDragOver(hostkit::TCustomEditControl& Editor, Integer X, Integer Y) override;
  bool EditorDragLeave(hostkit::TCustomEditControl& Editor) override;
  void EditorDragDrop(hostkit::TCustomEditControl& Editor) override;

  const String& SnippletImage() const { return FSnippletImage; }

 private:
  Integer FOriginalX = 0;
  Integer FOriginalY = 0;
  String FSnippletText;
  String FSnippletImage;
  Integer FSnippletID;
  String FEditorOpts;
  String FSnippletAction;
  ComPtr<htmloledroptarget::TSnippletItem> FDragData;
};

// The snippets' icons: 16-pixel images of the module's list.
class TSnippletData : public pantil::TDataModule {
 public:
  explicit TSnippletData(rtl::TComponent* AOwner);
  pantil::TImageList* imglst16x16;
};

// Paints image ImageIndex of a 16-pixel list at 16, 24 or 32 pixels. The
// list is not owned: whoever frees it unregisters the painter first.
class TSnippletImageListIconPainter : public rtl::TInterfaced<hostkit::IWJEPalettePaintIcon> {
 public:
  TSnippletImageListIconPainter(pantil::TCustomImageList& A16x16ImageList, Integer AImageIndex);
  void Paint(pantil::TCanvas& Canvas, Integer X, Integer Y, Integer SizeKind) override;

 private:
  // The bitmap of the size kind, made on first use.
  const pantil::TBitmap& Image(Integer SizeKind);

  Integer FImageIndex;
  pantil::TCustomImageList& F16x16ImageList;
  std::unique_ptr<pantil::TBitmap> FSmallImg;
  std::unique_ptr<pantil::TBitmap> FMiddleImg;
  std::unique_ptr<pantil::TBitmap> FLargeImg;
};

// A painter registered under a name.
struct TSnippletIconPainterHolder {
  String Name;
  ComPtr<hostkit::IWJEPalettePaintIcon> Painter;
};
// The painters by name, compared ignoring case.
using TSnippletIconPainters = std::vector<TSnippletIconPainterHolder>;

// A painter under a name (compared ignoring case); a name already
// registered keeps its painter.
void RegisterSnippletIconPainter(const String& Name, const ComPtr<hostkit::IWJEPalettePaintIcon>& Painter);
void UnregisterSnippletIconPainter(const String& Name);
// The painter of the name; none.
ComPtr<hostkit::IWJEPalettePaintIcon> FindSnippletIconPainter(const String& Name);

// Loads the snippets onto the palette and keeps "HTMLEditorActive" in step
// with the editor in front, from its making (an editor already in front
// counts) to the host's main-form-destroyed event.
class TSnippletManager : public rtl::TInterfaced<hostkit::IWJEPaletteNotifier> {
 public:
  TSnippletManager();

  // Takes back everything the manager put into the host: its notifier, its
  // group and items, the selected tool when it is one of them, the event
  // hooks, and the painters of its image list.
  void Destroyed() override;

  Integer NotifierIndex() const { return FNotifierIndex; }
  // The running number: the ID the next snippet takes, past the last ID
  // there is once they are used up.
  rtl::Int64 LastSnippletID() const { return FLastSnippletID; }

 private:
  void LoadSnipplets();
  // Adds the snippet of a "Snipplet" element, unless it is to be skipped
  // or no ID is left for it (IDs never repeat).
  void AddSnipplet(const xml::TXMLElement& Snipplet, hostkit::IWQEToolPaletteServices& Palette);
  void RegisterBuiltInPainters();
  void EditorControlSetFocus(rtl::TObject* Sender);
  void EditorSwitchViews(const String& FileName);
  void UpdateHTMLEditorActive();

  // The palette the manager registered with, which it takes its notifier
  // and group off again, whichever host runs by then.
  ComPtr<hostkit::IWQEToolPaletteServices> FPalette;
  Integer FNotifierIndex = -1;
  rtl::Int64 FLastSnippletID = 0;
  hostkit::TPaletteGroup* FSnippletGroup = nullptr;
  std::unique_ptr<TSnippletData> FSnippletData;
};

// The file of snippets the host reads: the localized variant of
// "HtmlSnippets.xml" in the host's program folder, else that file.
String SnippletsFileName();

void RegisterHTMLCodeSnipplets();
void UnRegisterHTMLCodeSnipplets();
// The manager while the snippets are registered; none.
TSnippletManager* HTMLCodeSnipplets();

namespace htmlpalette {
// Frees the painters (the unit's finalization).
void Finalize();
}  // namespace htmlpalette

}  // namespace markdesk
