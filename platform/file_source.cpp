// Reading scene and sound bytes. The paths come checked; the disk source still refuses anything
// that is not a plain relative path, and anything larger than its limit.
#include "platform/file_source.hpp"

#include <fstream>
#include <sstream>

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

}  // namespace

DiskFileSource::DiskFileSource(std::string folder, std::size_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

void DiskFileSource::fetch(const std::string& path, Done done) {
  if (!plainRelative(path)) return done(std::nullopt);
  std::ifstream in(folder_ + "/" + path, std::ios::binary);
  if (!in) return done(std::nullopt);
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size < 0 || static_cast<std::size_t>(size) > maxBytes_) return done(std::nullopt);
  in.seekg(0);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) return done(std::nullopt);
  done(std::move(bytes));
}

void MemoryFileSource::fetch(const std::string& path, Done done) {
  auto it = files_.find(path);
  if (it == files_.end()) return done(std::nullopt);
  done(it->second);
}

}  // namespace platform
