// Docking controls into dock sites, application events and the focus-change
// notice.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pantil/appevnts.h"
#include "platform/pantil/controls_dockdrag.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "testing/answerer.h"

namespace {

using namespace pantil;
using rtl::Integer;
using rtl::String;

// The events log holds what the sites were told, targets what the control was told, so comparing
// the two separates moves that were merely asked about from moves that took place.
TEST(DockTest, ControlsDockIntoSitesAndFloatOut) {
  testing::ApplicationScope app;
  auto* host = new TForm(Application);
  auto* site = new TPanel(host);
  site->SetParent(host);
  auto* other = new TPanel(host);
  other->SetParent(host);
  other->SetDockSite(true);
  auto* dockable = new TForm(Application);
  dockable->SetDragKind(dkDock);
  std::vector<String> events;
  std::vector<TObject*> targets;
  site->OnDockDrop = [&](TObject*, TControl* Source, Integer, Integer) {
    EXPECT_EQ(Source, dockable);
    events.push_back(u"drop");
  };
  bool allow = true;
  // The current host is asked before the control leaves it. NewTarget is null when the control is
  // going to float, and clearing Allow keeps it docked.
  site->OnUnDock = [&](TObject*, TControl*, TWinControl* NewTarget, bool& Allow) {
    events.push_back(NewTarget ? u"undock to site" : u"undock to float");
    Allow = allow;
  };
  dockable->OnEndDock = [&](TObject*, TObject* Target, Integer, Integer) { targets.push_back(Target); };

  // Not a dock site yet.
  EXPECT_FALSE(dockable->ManualDock(site));
  // Making the panel a dock site is the one change since the refused call, so it alone lets the
  // same panel take the control.
  site->SetDockSite(true);
  ASSERT_TRUE(dockable->ManualDock(site, nullptr, alClient));
  EXPECT_EQ(dockable->HostDockSite(), site);
  EXPECT_EQ(dockable->Parent(), site);
  EXPECT_EQ(dockable->Align(), alClient);

  // The other panel has been a dock site from the start, so only the veto can make this move fail.
  // The control must then still sit in its old host.
  allow = false;
  EXPECT_FALSE(dockable->ManualDock(other));
  EXPECT_EQ(dockable->HostDockSite(), site);
  allow = true;
  // The rectangle gives screen edges, not a size: 10..210 by 20..120 is a window of 200 by 100.
  ASSERT_TRUE(dockable->ManualFloat(Rect(10, 20, 210, 120)));
  EXPECT_EQ(dockable->HostDockSite(), nullptr);
  EXPECT_EQ(dockable->Parent(), nullptr);
  EXPECT_EQ(dockable->BoundsRect(), Rect(10, 20, 210, 120));
  // The vetoed move leaves an undock entry but no drop or end-dock entry. That is why there are
  // three events but two targets, the null one standing for the float.
  EXPECT_EQ(events, (std::vector<String>{u"drop", u"undock to site", u"undock to float"}));
  EXPECT_EQ(targets, (std::vector<TObject*>{site, nullptr}));
}

// A dragged control docks into the site that takes it where the button
// comes up, floats there without one, or stays where it was when the drag is
// given up; a drag object made at the start travels and is freed after.
TEST(DockTest, ADraggedControlDocksWhereASiteTakesIt) {
  testing::ApplicationScope app;
  auto* host = new TForm(Application);
  host->SetBounds(100, 50, 400, 300);
  auto* site = new TPanel(host);
  site->SetParent(host);
  site->SetBounds(10, 20, 100, 100);
  site->SetDockSite(true);
  auto* dockable = new TForm(Application);
  dockable->SetBounds(0, 0, 60, 40);
  dockable->SetDragKind(dkDock);
  // Counts its own destruction, so the test can tell that the drag frees an object supplied by the
  // handler. Freed must be set before the object dies, because the destructor writes through it.
  struct TOwnObject : TDragDockObject {
    using TDragDockObject::TDragDockObject;
    ~TOwnObject() override { ++*Freed; }
    int* Freed = nullptr;
  };
  int freed = 0;
  // The object is handed over through the reference parameter, and this handler keeps no pointer
  // to it. Each drag asks again and so gets a fresh object.
  dockable->OnStartDock = [&](TObject*, TDragDockObject*& Object) {
    auto* own = new TOwnObject(dockable);
    own->Freed = &freed;
    Object = own;
  };
  std::vector<TPoint> overAt;
  bool take = false;
  std::vector<TDragState> states;
  site->OnDockOver = [&](TObject*, TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
    EXPECT_EQ(Source->Control(), dockable);
    overAt.push_back({X, Y});
    states.push_back(State);
    Accept = take;
  };

  {
    TDockDrag drag(*dockable);
    // MoveTo takes a screen point, while the site sees its own coordinates: 115,75 less the form's
    // 100,50 and the site's 10,20 gives 5,5.
    drag.MoveTo(site, {115, 75});
    EXPECT_EQ(drag.DragObject().DragTarget(), nullptr);
    take = true;
    drag.MoveTo(site, {116, 76});
    EXPECT_EQ(drag.DragObject().DragTarget(), site);
    drag.Release();
    EXPECT_TRUE(drag.DragObject().Dropped());
  }
  EXPECT_EQ(overAt, (std::vector<TPoint>{{5, 5}, {6, 6}}));
  // The second call is a move, not an enter, although the first was refused. The state follows the
  // pointer's presence over the site, not the answer.
  EXPECT_EQ(states, (std::vector<TDragState>{dsDragEnter, dsDragMove}));
  EXPECT_EQ(dockable->HostDockSite(), site);
  EXPECT_EQ(freed, 1);

  {
    TDockDrag drag(*dockable);
    // With no site under the pointer the release floats the control, its top left corner at
    // 700,500 and its size 60 by 40.
    drag.MoveTo(nullptr, {700, 500});
    drag.Release();
  }
  EXPECT_EQ(dockable->HostDockSite(), nullptr);
  EXPECT_EQ(dockable->BoundsRect(), Bounds(700, 500, 60, 40));

  {
    // The site would accept here, since take is still true. Only the missing Release keeps the
    // control out of it when the drag ends.
    TDockDrag drag(*dockable);
    drag.MoveTo(site, {120, 80});
  }
  EXPECT_EQ(dockable->HostDockSite(), nullptr);
  // One object for each of the three drags, the abandoned one included.
  EXPECT_EQ(freed, 3);
}

// Each handled message gives one idle round, in which the application's own handler runs before
// those of the components.
TEST(ApplicationEventsTest, IdleReachesEveryComponentAlive) {
  testing::ApplicationScope app;
  std::vector<Integer> idles;
  auto* first = new TApplicationEvents(Application);
  auto* second = new TApplicationEvents(Application);
  first->OnIdle = [&](TObject*, bool&) {
    idles.push_back(1);
    // Freeing a later component spares it this round.
    delete second;
    // The first handler runs again in the second round, where deleting a null pointer does
    // nothing. Without the reset it would free the same component twice.
    second = nullptr;
  };
  second->OnIdle = [&](TObject*, bool&) { idles.push_back(2); };
  Application->OnIdle = [&](TObject*, bool&) { idles.push_back(0); };
  Application->HandleMessage();
  Application->HandleMessage();
  EXPECT_EQ(idles, (std::vector<Integer>{0, 1, 0, 1}));
}

// Showing the form focuses the first edit, and hiding it reports a null control. Setting the
// control that is already active adds no entry.
TEST(ActiveControlChangeTest, ScreenReportsEachNewFocus) {
  testing::ApplicationScope app;
  auto* form = new TForm(Application);
  auto* first = new TEdit(form);
  first->SetParent(form);
  first->SetTabStop(true);
  auto* second = new TEdit(form);
  second->SetParent(form);
  std::vector<TWinControl*> seen;
  Screen->OnActiveControlChange = [&](TObject*) { seen.push_back(Screen->ActiveControl()); };
  form->Show();
  form->SetActiveControl(second);
  form->SetActiveControl(second);
  form->Hide();
  EXPECT_EQ(seen, (std::vector<TWinControl*>{first, second, nullptr}));
  // The handler writes into a local vector that is destroyed before the application scope, so it
  // must not stay attached to the global screen during teardown.
  Screen->OnActiveControlChange = nullptr;
}

}  // namespace
