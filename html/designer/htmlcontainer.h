// The project tree's node of an .htm or .html file: the designer's pictures
// for it, its context menu (the page's markup, its Design view, and the
// project's browsers), and its opening through the project.
#pragma once

#include "platform/hostkit/core/containercreators.h"

namespace markdesk {

using rtl::ComPtr;
using rtl::Integer;
using rtl::String;

inline const String sShowMarkupCaption = u"显示标记(&M)";
inline const String sShowDesignerCaption = u"显示设计器(&D)";

class THTMLContainer : public rtl::TImplements<hostkit::TStdFileContainer, hostkit::IItemContainer> {
 public:
  using TImplements::TImplements;

  // The designer's page image; the missing-file mark while the file is
  // neither on disk nor open.
  Integer GetImageIndex() override;
  Integer GetStateIndex() override;
  void AddMenuItems(pantil::TPopupMenu& Menu, pantil::TMenuItem* Before) override;
  String GetItemFileName() override { return FileName(); }
  // The welcome page first; when it declines, the project opens the file
  // and its document module shows it.
  bool OpenItem() override;

 private:
  // The file opened by the project and shown in the editor on the view
  // ViewIdentifier (the code editor when empty).
  void ShowIn(const String& ViewIdentifier);
};

}  // namespace markdesk
