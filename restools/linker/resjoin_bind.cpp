#include "restools/linker/resjoin_bind.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "restools/linker/resjoin_errors.h"
#include "restools/linker/resjoin_peimage.h"
#include "restools/linker/resjoin_rewrite.h"
#include "restools/linker/resjoin_section.h"

namespace resjoin {

namespace {

// The folder of a file name with its separator; the current folder for a bare name.
std::string FolderOf(const std::string& fileName) {
  const std::size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? std::string("./") : fileName.substr(0, slash + 1);
}

// Puts the finished file on disk before it replaces its target.
void Flush(const std::string& fileName) {
  const int file = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (file == -1) return;
  ::fsync(file);
  ::close(file);
}

class TBinder {
 public:
  TBinder(const THost& host, TLink& link, TResjoinParams& params, bool bind)
      : host_(host), messages_(host.Messages()), link_(link), params_(params), bind_(bind) {}

  std::int32_t Run() {
    if (params_.ImageName == nullptr) return Internal();
    imageName_ = params_.ImageName;
    target_ = imageName_;
    if ((params_.Flags & RESJOIN_SEPARATE_OUTPUT) != 0) {
      if (params_.OutputName == nullptr) return Internal();
      target_ = params_.OutputName;
    }
    for (const std::string* name : {&imageName_, &target_}) {
      if (name->size() >= RESJOIN_NAME_BUFFER) return messages_.Report(mNameTooLong, *name);
    }
    if (bind_ && (!link_.Sized || (params_.Flags & RESJOIN_CHECK_ONLY) != 0)) return Internal();
    image_ = host_.Open(imageName_);
    if (image_ == -1) return messages_.Report(mOpenError, imageName_);
    std::int32_t answer = 0;
    try {
      answer = Rewrite();
    } catch (const EAbort&) {
    } catch (const ECannotMove&) {
      messages_.Record(mCannotMove, imageName_);
    }
    host_.Close(image_);
    host_.Close(output_);
    if (!temporary_.empty()) Discard();
    return answer;
  }

 private:
  std::int32_t Internal() {
    messages_.Report(mInternal);
    return 0;
  }

  std::int32_t Rewrite() {
    std::optional<TPEImage> image;
    try {
      image.emplace(ReadImage());
    } catch (const EBadImage&) {
      return messages_.Report(mNotExecutable, imageName_);
    }
    if (image->Signed()) return messages_.Report(mSignedImage, imageName_);
    params_.FileAlignment = image->FileAlignment();
    params_.SectionAlignment = image->SectionAlignment();
    // Laid out again: the host sized the section for its own file alignment.
    const std::uint32_t size = bind_ ? SectionSize(messages_, LayOut(link_.Items), image->FileAlignment()) : 0;
    const TRewrite rewrite(*image, size);
    if (bind_) params_.SectionSize = size;
    params_.SectionAddress = rewrite.SectionAddress();
    params_.SectionFileOffset = rewrite.SectionFileOffset();
    const std::vector<rtl::Byte> section =
        bind_ ? BuildSection(host_, link_, rewrite.SectionAddress(), image->FileAlignment()) : std::vector<rtl::Byte>();
    const std::vector<rtl::Byte> bytes = rewrite.Build(section);
    CreateTemporary();
    host_.Write(output_, bytes);
    host_.Close(image_);
    host_.Close(output_);
    Replace();
    return 0;
  }

  std::vector<rtl::Byte> ReadImage() {
    std::uint32_t timeStamp = 0, size = 0;
    host_.TimeAndSize(image_, timeStamp, size);
    std::vector<rtl::Byte> bytes(size);
    host_.Read(image_, bytes);
    return bytes;
  }

  void CreateTemporary() {
    destination_ = Destination();
    TNameBuffer buffer{};
    const std::string folder = FolderOf(destination_);
    if (folder.size() >= buffer.size()) messages_.Fail(mNameTooLong, destination_);
    std::ranges::copy(folder, buffer.begin());
    output_ = host_.CreateTemporary(buffer);
    if (output_ == -1) messages_.Fail(mOpenError, folder);
    temporary_ = buffer.data();
    params_.OutputHandle = output_;
  }

  // The finished file takes the target's place in one step, with the image's
  // permissions.
  void Replace() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::perms permissions = fs::status(imageName_, error).permissions();
    if (!error) fs::permissions(temporary_, permissions, error);
    Flush(temporary_);
    fs::rename(temporary_, destination_, error);
    if (error) messages_.Fail(mRenameError, target_);
    temporary_.clear();
  }

  // The file the target names: through a symbolic link, the file it points
  // to, which is replaced in its own folder while the link stays. A link that
  // leads nowhere is replaced itself.
  std::string Destination() const {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_symlink(target_, error)) return target_;
    const fs::path resolved = fs::canonical(target_, error);
    return error ? target_ : resolved.string();
  }

  void Discard() {
    std::error_code error;
    std::filesystem::remove(temporary_, error);
    if (error) messages_.Record(mDeleteError, temporary_);
  }

  const THost& host_;
  TMessages& messages_;
  TLink& link_;
  TResjoinParams& params_;
  bool bind_;
  std::string imageName_;
  std::string target_;       // the image, or the separate output
  std::string destination_;  // the file that takes the new image
  std::int32_t image_ = -1;
  std::int32_t output_ = -1;
  std::string temporary_;  // while it exists
};

}  // namespace

std::int32_t BindImage(const THost& host, TLink& link, TResjoinParams& params, bool bind) {
  return TBinder(host, link, params, bind).Run();
}

}  // namespace resjoin
