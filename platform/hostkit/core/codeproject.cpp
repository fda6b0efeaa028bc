/*
 * Joins a project's own file name with those its group interface lists, and gives an empty string
 * for a null project.
 */
#include "platform/hostkit/core/codeproject.h"

namespace hostkit {

String CreateCheckinList(const ComPtr<ICustomProject>& Project) {
  if (!Project) return String();
  String list = Project->GetFileName();
  if (const auto group = Project.Query<ICustomProjectGroupProject>())
    for (Integer i = 0; i < group->GetModuleCount(); ++i) list += u";" + group->GetFileName(i);
  return list;
}

}  // namespace hostkit
