// The dialog that lets the user choose among several topics found for a
// keyword: title, location and rank in columns, the product's own topics
// first.
#pragma once

#include "platform/hostkit/addins/help2.h"
#include "platform/pantil/comctrls_listview.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/forms.h"

namespace topicsfound {

using rtl::Integer;
using rtl::String;

inline const String sTopicsFoundCaption = u"找到主题";
inline const String sTopicsFoundPanel = u"  索引返回 %s - %d 个找到的主题%s";

class TFormTopicsFound : public pantil::TForm {
 public:
  explicit TFormTopicsFound(rtl::TComponent* AOwner);

  void AddTopic(const String& Title, const String& URL, Integer Rank, const String& Location);
  void ClearTopics();
  void SetKeyWord(const String& Value) { FKeyWord = Value; }

  void FormCreate(rtl::TObject* Sender);
  void FormShow(rtl::TObject* Sender);
  void ListViewTopicsColumnClick(rtl::TObject* Sender, pantil::TListColumn* Column);
  void ListViewTopicsCompare(rtl::TObject* Sender, pantil::TListItem* Item1, pantil::TListItem* Item2, Integer Data,
                             Integer& Compare);
  void ListViewTopicsDblClick(rtl::TObject* Sender);
  void ListViewTopicsKeyDown(rtl::TObject* Sender, rtl::Word& Key, pantil::TShiftState Shift);

  bool UrlSelected() const { return FUrlSelected; }
  const String& URL() const { return FURL; }

  pantil::TPanel* PanelResults;
  pantil::TListView* ListViewTopics;

 private:
  void SortByColumn(Integer Column);
  void ChooseSelected();

  String FURL;
  bool FAscending = true;
  bool FUrlSelected = false;
  Integer FColumnToSort = 0;
  Integer FFirstColumnClicked = -1;
  String FKeyWord;
};

// Fills the dialog with Topics, shows it and answers whether the user chose
// one; its URL then goes to URL.
bool ChooseTopic(const String& Keyword, const hostkit::THelp2TopicList& Topics, String& URL);

}  // namespace topicsfound
