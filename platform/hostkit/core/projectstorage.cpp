/*
 * Reaches a project's sections through ICustomProject alone. A project that does not answer that
 * interface counts as having no node: adding a section fails, looking one up yields an empty
 * element, and ProjectModified does nothing.
 */
#include "platform/hostkit/core/projectstorage.h"

namespace hostkit {

namespace {

// The project node of Project; an empty element for a project without one.
xml::TXMLElement ProjectNode(const ComPtr<IWQEProject>& Project) {
  const ComPtr<ICustomProject> project = Project.Query<ICustomProject>();
  return project ? project->GetProjectNode() : xml::TXMLElement();
}

}  // namespace

rtl::HResult TProjectFileStorage::AddNewSection(const ComPtr<IWQEProject>& Project, const String& Name,
                                                xml::TXMLElement& Section) {
  const xml::TXMLElement node = ProjectNode(Project);
  if (!node) return rtl::E_FAIL;
  // An element already there is reused, so repeated calls add no duplicates; on the failure above,
  // Section is left as the caller passed it.
  Section = node.FirstChildElement(Name);
  if (!Section) Section = node.AppendChild(node.OwnerDocument().CreateElement(Name)).AsElement();
  return rtl::S_OK;
}

rtl::HResult TProjectFileStorage::GetProjectStorageNode(const ComPtr<IWQEProject>& Project, const String& Name,
                                                        xml::TXMLElement& Section, Integer) {
  const xml::TXMLElement node = ProjectNode(Project);
  Section = node ? node.FirstChildElement(Name) : xml::TXMLElement();
  // S_OK even when nothing was found, so callers must test Section itself.
  return rtl::S_OK;
}

void TProjectFileStorage::ProjectModified(const ComPtr<IWQEProject>& Project) {
  if (const ComPtr<ICustomProject> project = Project.Query<ICustomProject>()) project->SaveProjectDocument();
}

}  // namespace hostkit
