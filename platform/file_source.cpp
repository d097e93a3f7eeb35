// Reading scene and sound bytes. The paths come checked; the disk source still refuses anything
// that is not a plain relative path, resolves outside its folder, is no regular file or is
// larger than its limit.
#include "platform/file_source.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {
namespace {

bool plainRelative(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = path.find('/', start);
    const std::string step = path.substr(start, end == std::string::npos ? end : end - start);
    if (step.empty() || step == "." || step == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return path.find('\\') == std::string::npos && path.find('\0') == std::string::npos;
}

std::optional<std::string> resolved(const std::string& path) {
  char buffer[PATH_MAX];
  if (!::realpath(path.c_str(), buffer)) return std::nullopt;
  return std::string(buffer);
}

}  // namespace

FileRead readRegularFile(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
  struct stat info;
  FileRead result = FileRead::Ok;
  if (::fstat(fd, &info) != 0) {
    result = FileRead::Unreadable;
  } else if (!S_ISREG(info.st_mode)) {
    result = FileRead::NotRegular;
  } else {
    bytes.resize(std::min<std::size_t>(limit, static_cast<std::size_t>(info.st_size) + 1));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) result = FileRead::Unreadable;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  if (result != FileRead::Ok) bytes.clear();
  return result;
}

DiskFileSource::DiskFileSource(std::string folder, std::size_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

void DiskFileSource::fetch(const std::string& path, Done done) {
  if (!plainRelative(path)) return done(std::nullopt);
  const auto folder = resolved(folder_);
  const auto file = resolved(folder_ + "/" + path);
  if (!folder || !file || !file->starts_with(*folder + "/")) return done(std::nullopt);
  std::string bytes;
  if (readRegularFile(*file, maxBytes_ + 1, bytes) != FileRead::Ok || bytes.size() > maxBytes_) {
    return done(std::nullopt);
  }
  done(std::move(bytes));
}

void MemoryFileSource::fetch(const std::string& path, Done done) {
  auto it = files_.find(path);
  if (it == files_.end()) return done(std::nullopt);
  done(it->second);
}

}  // namespace platform
