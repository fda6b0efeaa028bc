// Help: the class library's help manager with the viewer interfaces it
// talks to, and the host's side of help (its current help personality,
// the intro page, its help service and the personalities' help traits).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/stringlist.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;

// --- The class library's help viewers ---

class ICustomHelpViewer {
 public:
  virtual ~ICustomHelpViewer() = default;
  virtual String GetViewerName() = 0;
  virtual bool UnderstandsKeyword(const String& HelpString) = 0;
  // The caller owns the list.
  virtual std::unique_ptr<rtl::TStringList> GetHelpStrings(const String& HelpString) = 0;
  virtual bool CanShowTableOfContents() = 0;
  virtual void ShowTableOfContents() = 0;
  virtual void ShowHelp(const String& HelpString) = 0;
  virtual void NotifyID(Integer ViewerID) = 0;
  virtual void SoftShutDown() = 0;
  virtual void ShutDown() = 0;
};

class IExtendedHelpViewer {
 public:
  virtual ~IExtendedHelpViewer() = default;
  virtual bool UnderstandsTopic(const String& Topic) = 0;
  virtual void DisplayTopic(const String& Topic) = 0;
  virtual bool UnderstandsContext(Integer ContextID, const String& HelpFileName) = 0;
  virtual void DisplayHelpByContext(Integer ContextID, const String& HelpFileName) = 0;
};

class ISpecialWinHelpViewer {
 public:
  virtual ~ISpecialWinHelpViewer() = default;
  virtual bool CallWinHelp(std::intptr_t Handle, const String& HelpFile, rtl::Word Command, std::intptr_t Data) = 0;
};

// The host's further viewer operations: index, search and filter.
class IHostHelpViewer {
 public:
  virtual ~IHostHelpViewer() = default;
  virtual void ShowIndex(const String& Keyword) = 0;
  virtual void ShowSearch(const String& Text) = 0;
  virtual String GetFilter() = 0;
  virtual void SetFilter(const String& Value) = 0;
};

class IHelpManager {
 public:
  virtual ~IHelpManager() = default;
  // The viewer of ViewerID leaves the manager.
  virtual void Release(Integer ViewerID) = 0;
};

// How a viewer learns its help manager, and lets go of it.
class IInternalHelpViewerHelper {
 public:
  virtual ~IInternalHelpViewerHelper() = default;
  virtual void SetHelpManager(IHelpManager* Manager) = 0;
  virtual void Release() = 0;
};

// The help system as commands use it; it turns to the registered viewers.
class IHelpSystem3 {
 public:
  virtual ~IHelpSystem3() = default;
  virtual void ShowTableOfContents() = 0;
  virtual void ShowSearch(const String& Text) = 0;
  virtual void ShowIndex(const String& Keyword, const String& Text) = 0;
};

// The help manager: viewers register and get their identifier.
class THelpManager : public IHelpManager, public IHelpSystem3 {
 public:
  // Registers Viewer; answers the manager, which has told the viewer its
  // identifier (NotifyID).
  IHelpManager* RegisterViewer(const std::shared_ptr<ICustomHelpViewer>& Viewer);
  void Release(Integer ViewerID) override;
  Integer ViewerCount() const { return static_cast<Integer>(viewers_.size()); }

  void ShowTableOfContents() override;
  void ShowSearch(const String& Text) override;
  void ShowIndex(const String& Keyword, const String& Text) override;

 private:
  struct TEntry {
    Integer ID;
    std::shared_ptr<ICustomHelpViewer> Viewer;
  };
  std::vector<TEntry> viewers_;
  Integer nextID_ = 0;
};

// The class library's help manager; made on first use.
THelpManager& HelpManager();
// The help system; none until the help manager exists or after
// ClearHelpManager.
IHelpSystem3* GetHelpSystem();
void ClearHelpManager();

// --- The host's side ---

// The personality whose help the host shows now.
String GetHelpPersonality();
void SetHelpPersonality(const String& Value);

// The host's function for the page its welcome view shows first.
using THelpIntroPageFunc = String (*)();
void SetHelpIntroPageFunc(THelpIntroPageFunc Func);
THelpIntroPageFunc GetHelpIntroPageFuncPtr();

// The host's help service: keyword help through the help system.
struct IWQEHelpServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{25F4CC12-EA93-4AEC-BC4A-DFDF427053B0}");
  using Inherited = rtl::IInterface;

  virtual void ShowKeywordHelp(const String& Keyword) = 0;
  virtual bool UnderstandsKeyword(const String& Keyword) = 0;

 protected:
  ~IWQEHelpServices() = default;
};

// What a personality tells about its help.
class IHelpTraits {
 public:
  virtual ~IHelpTraits() = default;
  virtual bool IsHelpInstalled() = 0;
  // The token under the editor's caret.
  virtual rtl::HResult ShowEditorHelp(const String& Token) = 0;
  virtual rtl::HResult ShowKeywordHelp(const String& Keyword) = 0;
  virtual rtl::HResult UnderstandsKeyword(const String& Keyword, bool& Answer) = 0;
};

// One trait a personality registered with the host's personality services;
// Extra is an identifier that comes with it (empty when none).
struct TPersonalityTrait {
  String Personality;
  rtl::TGUID TraitID;
  String Extra;
  std::shared_ptr<IHelpTraits> Trait;
};

void AddPersonalityTrait(const TPersonalityTrait& Trait);
void RemovePersonalityTraits(const String& Personality);
const std::vector<TPersonalityTrait>& PersonalityTraits();

}  // namespace hostkit
