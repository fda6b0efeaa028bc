/*
 * Ties the package to the life of the host's main window. IDERegister only subscribes to two
 * events; the gallery items and the module handler are made when the window reports its creation.
 * The window's end takes away the module handler alone, while the gallery items stay until
 * Finalize, which also drops the subscriptions.
 */
#include "unittest/unittestreg.h"

#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/ide/gallery.h"
#include "unittest/testcasewizardform.h"
#include "unittest/testprojectwizardform.h"
#include "unittest/unittestconsts.h"
#include "unittest/unittestmodule.h"

namespace probewiz {

void TNewTestCase::Execute() {
  TestCaseWizardExecute();
}

void TNewTestProject::Execute() {
  TestProjectWizardExecute();
}

namespace {

using THandler = rtl::TEvent<void(rtl::TObject*)>;

// Made once and kept, so that the same handlers are taken away again.
const THandler& CreatedHandler() {
  static const THandler handler(&IDE_EventHandlers::MainFormCreated);
  return handler;
}

const THandler& DestroyedHandler() {
  static const THandler handler(&IDE_EventHandlers::MainFormDestroyed);
  return handler;
}

}  // namespace

void IDERegister() {
  hostkit::MainFormCreated.Add(CreatedHandler());
  hostkit::MainFormDestroyed.Add(DestroyedHandler());
}

namespace IDE_EventHandlers {

void MainFormCreated(rtl::TObject*) {
  hostkit::TGalleryCategory* category =
      hostkit::GalleryCategoryManager()->AddCategory(u"UnitTest.Test", sGalleryCategoryUnitTest, nullptr);
  // Finalize takes the items out again by the names "TestCase" and "TestProject", so a name
  // changed here must change there too.
  hostkit::RegisterNewHandler(category, sNewTestCase, sNewTestCaseIcon, u"TestCase",
                              hostkit::NewTemplateClass<TNewTestCase>(), false);
  hostkit::RegisterNewHandler(category, sNewTestProject, sNewTestProjectIcon, u"TestProject",
                              hostkit::NewTemplateClass<TNewTestProject>(), true);
  RegisterModuleGauntletHandler();
}

void MainFormDestroyed(rtl::TObject*) {
  UnregisterModuleGauntletHandler();
}

}  // namespace IDE_EventHandlers

namespace unittestreg {
void Finalize() {
  hostkit::MainFormCreated.Remove(CreatedHandler());
  hostkit::MainFormDestroyed.Remove(DestroyedHandler());
  // Needed when the package leaves while the main window still stands; after MainFormDestroyed has
  // run it finds nothing left to do.
  UnregisterModuleGauntletHandler();
  // The gallery's items would run the wizards of code that leaves with the
  // package.
  hostkit::UnregisterNewHandler(u"TestCase");
  hostkit::UnregisterNewHandler(u"TestProject");
}
}  // namespace unittestreg

}  // namespace probewiz
