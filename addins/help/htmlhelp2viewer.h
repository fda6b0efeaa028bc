// The Help 2 viewer: the help manager's viewer that answers the host's help
// requests from the Help 2 collections of the help namespace, shown in
// Document Explorer, and the Help 2 routines it is built on.
#pragma once

#include <memory>

#include "platform/hostkit/addins/help2.h"
#include "platform/hostkit/addins/helpsystem.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stringlist.h"

namespace htmlhelp2viewer {

using rtl::Integer;
using rtl::String;

using rtl::Exception;
RTL_DECLARE_EXCEPTION(EHelpSystemException, Exception);
RTL_DECLARE_EXCEPTION(EKeyWordNotFoundException, EHelpSystemException);

enum THtmlHelp2Index { hiFIndex, hiAIndex, hiKIndex };

inline const String sViewerName = u"KVW HTML 帮助 2 系统";
inline const String sKeywordNotDefined = u"关键字没定义。";
inline const String sNamespaceNotDefined = u"Corvel的帮助命名空间没定义。请重新安装Corvel的文档。";
inline const String sTopicNotDefined = u"主题为定义。";
inline const String sNoHelpForKeyword = u"没有关键字\"%s\"的帮助在\"%s\"集合中。";
inline const String sDocExplorerNotInstalled = u"Microsoft Document Explorer未安装。";
inline const String sDocExplorerMissing =
    u"未安装Microsoft Document Explorer,帮助系统将不起作用。请重新安装我们的文档。";
inline const String sDefaultKeyword = u"主体未找到";

// Document Explorer's class identifiers, in the order they are tried.
inline constexpr rtl::TGUID kDocExplorerClasses[] = {
    rtl::GUID("{1F69F884-285E-418E-9715-B9EEE402DD5F}"),
    rtl::GUID("{639F725F-1B2D-4831-A9FD-874847682010}"),
    rtl::GUID("{4A79114D-19E4-11D3-B86B-00C04F79F802}"),
};

String IndexName(THtmlHelp2Index Index);

// Whether the help namespace is registered; otherwise an error box says so.
bool IsHelpInstalled();
bool NameSpaceExists(const String& Name);
bool FindNameSpace(const String& Part, String& Name);
String ExtractNameSpace(const String& Url);
String ExtractCollection(const String& Url);
String NameSpaceToCollection(const String& Name);
String GetDefaultKeyword();
bool CanShowALinkEx(const String& Link, const String& NameSpace, THtmlHelp2Index Index);
bool CanShowContextEx(Integer ContextID, const String& NameSpace, const String& Product, THtmlHelp2Index Index);
// The URLs of the keyword's topics; none for the product namespace without
// installed help.
std::unique_ptr<rtl::TStringList> GetHelpStringsEx(const String& Keyword, const String& NameSpace,
                                                   THtmlHelp2Index Index);

class THTMLHelp2Viewer : public hostkit::ICustomHelpViewer,
                         public hostkit::IExtendedHelpViewer,
                         public hostkit::ISpecialWinHelpViewer,
                         public hostkit::IHostHelpViewer,
                         public hostkit::IInternalHelpViewerHelper,
                         public hostkit::IVsHelpOwner {
 public:
  THTMLHelp2Viewer();

  String GetViewerName() override { return sViewerName; }
  bool UnderstandsKeyword(const String& HelpString) override;
  std::unique_ptr<rtl::TStringList> GetHelpStrings(const String& HelpString) override;
  bool CanShowTableOfContents() override { return true; }
  void ShowTableOfContents() override;
  void ShowHelp(const String& HelpString) override;
  void NotifyID(Integer ViewerID) override;
  void SoftShutDown() override;
  void ShutDown() override;

  bool UnderstandsTopic(const String&) override { return true; }
  void DisplayTopic(const String& Topic) override;
  bool UnderstandsContext(Integer ContextID, const String& HelpFileName) override;
  void DisplayHelpByContext(Integer ContextID, const String& HelpFileName) override;

  bool CallWinHelp(std::intptr_t Handle, const String& HelpFile, rtl::Word Command, std::intptr_t Data) override;

  void ShowIndex(const String& Keyword) override;
  void ShowSearch(const String& Text) override;
  String GetFilter() override;
  void SetFilter(const String& Value) override;

  void SetHelpManager(hostkit::IHelpManager* Manager) override { FHelpManager = Manager; }
  void Release() override;

  // Document Explorer raises its own windows here; a headless host has none.
  void BringHelpToForeground(std::intptr_t) override {}
  hostkit::IVsHelp* GetCurrentHelpObject() override { return FDocExplorer.get(); }

  THtmlHelp2Index HelpIndex() const { return FHelpIndex; }
  Integer ViewerID() const { return FViewerID; }
  const rtl::TGUID& DocExplorerGuid() const { return FDocExplorerGuid; }
  // Whether a class identifier with an existing server was found.
  bool DocExplorerInstalled() const { return docExplorerInstalled_; }

 private:
  bool IsDocExplorerInstalled();
  const String& DefaultNamespace();
  // Document Explorer on the namespace's collection, started or reused;
  // none (after an error box) when it cannot be had.
  hostkit::IVsHelp* GetDocExplorer();
  void CreateDocExplorer(const String& Collection);
  void CloseDocExplorer();
  void ShowHelpInternal(const String& HelpString, THtmlHelp2Index Index);

  std::shared_ptr<hostkit::IVsHelp> FDocExplorer;
  rtl::TGUID FDocExplorerGuid;
  hostkit::IHelpManager* FHelpManager = nullptr;
  THtmlHelp2Index FHelpIndex = hiFIndex;
  Integer FViewerID = -1;
  String FDefaultNamespace;
  bool docExplorerInstalled_ = false;
};

// Made and registered with the help manager when the host's main window
// exists; released when it goes.
void RegisterHelpViewer();
void UnregisterHelpViewer();
THTMLHelp2Viewer* HelpViewer();

}  // namespace htmlhelp2viewer
