// The found-topics dialog: its fill, its sorting and the choice.
#include "addins/help/topicsfound.h"

#include "addins/help/tests/helpfakes.h"

namespace helpbridge_test {
namespace {

using topicsfound::TFormTopicsFound;

// Captions are read in row order, so comparing the result with a list of titles checks the current
// sort.
std::vector<String> Titles(TFormTopicsFound& Form) {
  std::vector<String> titles;
  for (rtl::Integer i = 0; i < Form.ListViewTopics->Items().Count(); ++i)
    titles.push_back(Form.ListViewTopics->Items()[i]->Caption());
  return titles;
}

// RankOf gives these rows 0, 1 and 1, because it ignores case when it looks for the product's name
// in the location. The titles mix upper and lower case so that a case-sensitive sort would show
// up.
const THelp2TopicList kTopics = {
    {u"beta", u"u1", u"MSDN Library", 9},
    {u"Alpha", u"u2", u"Corvel RTL", 9},
    {u"gamma", u"u3", u"corvel VCL", 9},
};

TEST(TopicsFoundTest, OpensWithTheProductsTopicsFirstAndSortsByClickedColumns) {
  testing::ApplicationScope app;
  std::vector<std::vector<String>> orders;
  String panel;
  testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    auto& topics = dynamic_cast<TFormTopicsFound&>(Form);
    panel = topics.PanelResults->Caption();
    // Row 1 is gamma after the opening sort, so its rank of 1 also proves that the lower-case
    // "corvel VCL" was recognised.
    EXPECT_EQ(topics.ListViewTopics->Items()[1]->SubItems().Strings(1), u"1");
    EXPECT_EQ(topics.ListViewTopics->Selected(), topics.ListViewTopics->Items()[0]);
    orders.push_back(Titles(topics));
    // The opening rank sort leaves the direction ascending, so the first title click gives A to Z
    // and the second the reverse.
    for (int click = 0; click < 2; ++click) {
      topics.ListViewTopicsColumnClick(&topics, topics.ListViewTopics->Columns().Items(0));
      orders.push_back(Titles(topics));
    }
    rtl::Word escape = pantil::VK_ESCAPE;
    topics.ListViewTopicsKeyDown(&topics, escape, {});
    return pantil::mrNone;
  });
  String url = u"unchanged";
  EXPECT_FALSE(topicsfound::ChooseTopic(u"TList", kTopics, url));
  EXPECT_EQ(url, u"unchanged");
  EXPECT_EQ(panel, u"  索引返回 TList - 3 个找到的主题s");
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders[0], (std::vector<String>{u"Alpha", u"gamma", u"beta"}));
  EXPECT_EQ(orders[1], (std::vector<String>{u"Alpha", u"beta", u"gamma"}));
  EXPECT_EQ(orders[2], (std::vector<String>{u"gamma", u"beta", u"Alpha"}));
}

TEST(TopicsFoundTest, ADoubleClickChoosesTheSelectedTopic) {
  testing::ApplicationScope app;
  String panel;
  testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    auto& topics = dynamic_cast<TFormTopicsFound&>(Form);
    panel = topics.PanelResults->Caption();
    // The rank sort puts gamma (1) above beta (0), so row 1 is beta and the URL expected below is
    // u1, although beta was passed in first.
    topics.ListViewTopics->Items()[1]->SetSelected(true);
    topics.ListViewTopicsDblClick(&topics);
    return pantil::mrNone;
  });
  String url;
  EXPECT_TRUE(topicsfound::ChooseTopic(u"Move", {kTopics[0], kTopics[2]}, url));
  EXPECT_EQ(url, u"u1");
  EXPECT_EQ(panel, u"  索引返回 Move - 2 个找到的主题s");
}

TEST(TopicsFoundTest, OneTopicHasNoPluralAndRanksThatAreNoNumbersCountZero) {
  testing::ApplicationScope app;
  std::unique_ptr<TFormTopicsFound> form(pantil::CreateForm<TFormTopicsFound>(nullptr));
  form->SetKeyWord(u"X");
  form->AddTopic(u"a", u"ua", 0, u"");
  form->AddTopic(u"b", u"ub", 1, u"");
  // The text "high" replaces a rank of 1. A first click on the rank column sorts downwards, so b
  // would move above a if the old 1 still counted; read as 0 it ties with a and the order stays.
  form->ListViewTopics->Items()[1]->SubItems().Put(1, u"high");
  form->ListViewTopicsColumnClick(form.get(), form->ListViewTopics->Columns().Items(2));
  EXPECT_EQ(Titles(*form), (std::vector<String>{u"a", u"b"}));
  form->ClearTopics();
  form->AddTopic(u"only", u"u", 0, u"");
  form->FormShow(form.get());
  EXPECT_EQ(form->PanelResults->Caption(), u"  索引返回 X - 1 个找到的主题");
}

}  // namespace
}  // namespace helpbridge_test
