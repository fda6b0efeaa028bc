// The host's message view: tools write a title line with the lines under it,
// or lines into a named group. The in-memory host keeps every line it was
// given, in order, so that tests read what a user would see.
#pragma once

#include <vector>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/system.h"

namespace hostkit {

using rtl::String;

struct IWQEMessageServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{29E893DB-DD9A-4CEA-B2EE-57532E01A9B9}");
  using Inherited = rtl::IInterface;

  // A title line, and a line shown under the last title.
  virtual void AddTitleMessage(const String& Text) = 0;
  virtual void AddToolMessage(const String& Text) = 0;
  // A new group named GroupName; its number takes the group's lines.
  virtual rtl::Integer AddMessageGroup(const String& GroupName) = 0;
  virtual void AddGroupMessage(rtl::Integer Group, const String& Text) = 0;

 protected:
  ~IWQEMessageServices() = default;
};

// Told when a message group comes or goes.
struct IWQEMessageNotifier : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{C6A1F3E8-4B27-4D90-8E5C-2F7B19D0A634}");
  using Inherited = rtl::IInterface;

  virtual void MessageGroupAdded(rtl::Integer Group) = 0;
  // The user closed the group's tab: its number is void.
  virtual void MessageGroupDeleted(rtl::Integer Group) = 0;

 protected:
  ~IWQEMessageNotifier() = default;
};

// Messages of a tool about a place in a file, in a group with a tab of its
// own.
struct IWQEMessageGroupServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{7E0B52C4-93D1-4A6F-B8E2-5C14A07F9D21}");
  using Inherited = rtl::IInterface;

  virtual void AddToolMessage(const String& FileName, const String& MessageStr, const String& PrefixStr,
                              rtl::Integer LineNumber, rtl::Integer ColumnNumber, rtl::Integer Group) = 0;
  // Shows the message view with Group's tab in front.
  virtual void ShowMessageView(rtl::Integer Group) = 0;
  // Empties the group; its tab stays.
  virtual void ClearMessageGroup(rtl::Integer Group) = 0;
  // Takes the group and its tab away; the notifiers hear of it.
  virtual void RemoveMessageGroup(rtl::Integer Group) = 0;
  // The index removes the notifier again.
  virtual rtl::Integer AddMessageNotifier(const rtl::ComPtr<IWQEMessageNotifier>& Notifier) = 0;
  virtual void RemoveMessageNotifier(rtl::Integer Index) = 0;

 protected:
  ~IWQEMessageGroupServices() = default;
};

class TMessageServices : public rtl::TInterfaced<IWQEMessageServices, IWQEMessageGroupServices> {
 public:
  // One line of the view: the group or title it is under (empty for a
  // title line itself) and its text.
  struct TLine {
    String Group;
    String Text;
    bool operator==(const TLine&) const = default;
  };

  void AddTitleMessage(const String& Text) override;
  void AddToolMessage(const String& Text) override;
  rtl::Integer AddMessageGroup(const String& GroupName) override;
  void AddGroupMessage(rtl::Integer Group, const String& Text) override;

  // A message about a place in a file.
  struct TFileMessage {
    rtl::Integer Group = -1;
    String FileName;
    String Prefix;
    String Text;
    rtl::Integer Line = 0;
    rtl::Integer Column = 0;
    bool operator==(const TFileMessage&) const = default;
  };
  void AddToolMessage(const String& FileName, const String& MessageStr, const String& PrefixStr,
                      rtl::Integer LineNumber, rtl::Integer ColumnNumber, rtl::Integer Group) override;
  void ShowMessageView(rtl::Integer Group) override { shownGroup_ = Group; }
  void ClearMessageGroup(rtl::Integer Group) override;
  void RemoveMessageGroup(rtl::Integer Group) override;
  rtl::Integer AddMessageNotifier(const rtl::ComPtr<IWQEMessageNotifier>& Notifier) override;
  void RemoveMessageNotifier(rtl::Integer Index) override;

  const std::vector<TFileMessage>& FileMessages() const { return fileMessages_; }
  // The groups whose tabs are there, by number.
  bool HasMessageGroup(rtl::Integer Group) const;
  rtl::Integer ShownGroup() const { return shownGroup_; }
  rtl::Integer MessageNotifierCount() const;

  const std::vector<TLine>& Lines() const { return lines_; }
  // The texts of the lines under Group (a group's or a title's name), in
  // order, over every group of that name.
  std::vector<String> LinesOf(const String& Group) const;
  void Clear();

 private:
  std::vector<TLine> lines_;
  std::vector<String> groups_;
  std::vector<bool> removed_;
  String title_;
  std::vector<TFileMessage> fileMessages_;
  std::vector<rtl::ComPtr<IWQEMessageNotifier>> notifiers_;
  rtl::Integer shownGroup_ = -1;
};

}  // namespace hostkit
