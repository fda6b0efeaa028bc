// The code manager's side of a project's files: the file entry of a code
// project's file with the wrapper the object inspector edits it through, and
// the selection the object inspector shows for a project's node.
#pragma once

#include <memory>

#include "platform/hostkit/core/containers.h"

namespace hostkit {

// What the object inspector edits for a file entry; renaming the file
// through it renames the entry.
class TFileEntryWrapper : public rtl::TObject {
 public:
  explicit TFileEntryWrapper(TCustomFileEntry& Entry) : entry_(Entry) {}

  String GetFileName() const { return entry_.FileName(); }
  virtual void SetFileName(const String& Value) { entry_.SetFileName(Value); }

 protected:
  TCustomFileEntry& entry_;
};

// The entry of a file of a code project.
class TCodeManagerFileEntry : public TCustomFileEntry {
 public:
  TCodeManagerFileEntry(const String& FileName, const String& ContainerId, const ComPtr<ICustomProject>& Project)
      : TCustomFileEntry(FileName, ContainerId), project_(Project.get()) {}

  // The project the entry belongs to; not counted, as the project keeps its
  // entries.
  ICustomProject* Project() const { return project_; }
  virtual std::unique_ptr<TFileEntryWrapper> CreateWrapper() { return std::make_unique<TFileEntryWrapper>(*this); }

 private:
  ICustomProject* const project_;
};

// The object inspector's selection of a project's node; setting its file
// name renames the project's file.
class TProjectContainerSelection : public rtl::TObject {
 public:
  explicit TProjectContainerSelection(const ComPtr<ICustomProject>& Project) : project_(Project) {}

  String GetFileName() const { return fileName_.empty() && project_ ? project_->GetFileName() : fileName_; }
  virtual void SetFileName(const String& Value) { fileName_ = Value; }
  const ComPtr<ICustomProject>& Project() const { return project_; }

 private:
  const ComPtr<ICustomProject> project_;
  String fileName_;
};

// Gives the object inspector the selection of a project's node.
struct IProjectContainerSelectionSource : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{E4C94E4B-0F1F-40E8-8A22-24BE8F18F120}");
  using Inherited = rtl::IInterface;

  virtual std::unique_ptr<TProjectContainerSelection> GetContainerSelection() = 0;

 protected:
  ~IProjectContainerSelectionSource() = default;
};

}  // namespace hostkit
