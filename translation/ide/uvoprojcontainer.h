// The localization of one source project as the language commands see it:
// its languages, each with its resource-DLL project and the files that
// project translates per file type. Built from the project's translation
// options and the marks in each language's library source; it reads the
// sources once and does not follow later changes. Building it never changes
// the project's options: the user's data changes only on a command.
#pragma once

#include <memory>
#include <vector>

#include "translation/ide/uvolangcontainer.h"
#include "translation/manager/uvocommon.h"

namespace uvohost {

class TProjContainer : public TObject {
 public:
  // Without translation options for AProjName the container is empty. When
  // the active project is itself a resource-DLL project, its one language is
  // that project. Otherwise one language per language of the options, in
  // their order; where a language's project is not found, the user may be
  // asked once for the source project's root directory.
  explicit TProjContainer(const String& AProjName);

  Integer GetCount() const { return static_cast<Integer>(FLangList.size()); }
  // None outside the range.
  TLangContainer* GetLang(Integer Index);
  // The first language whose name equals LangName ignoring case; -1 when none.
  Integer IndexOf(const String& LangName);

  // The source project's file name.
  String FProjName;

 private:
  // Where the resource-DLL project of Lang is: below the root directory,
  // else below the project's folder, else below a root directory the user
  // enters.
  String LangProjectFileName(const uvobase::TUVOLangRec& Lang);

  std::vector<std::unique_ptr<TLangContainer>> FLangList;
  // The root directory the names are first formed from: the stored one, or
  // the one the user entered that led to a project.
  String FRootDir;
  bool FAsked = false;
};

}  // namespace uvohost
