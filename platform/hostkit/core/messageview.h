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

class TMessageServices : public rtl::TInterfaced<IWQEMessageServices> {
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

  const std::vector<TLine>& Lines() const { return lines_; }
  // The texts of the lines under Group (a group's or a title's name), in
  // order, over every group of that name.
  std::vector<String> LinesOf(const String& Group) const;
  void Clear();

 private:
  std::vector<TLine> lines_;
  std::vector<String> groups_;
  String title_;
};

}  // namespace hostkit
