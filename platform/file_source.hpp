// Where scene and sound bytes come from: a folder on disk, memory (tests), or the web server.
// Paths are relative, already checked, with slashes (`reel3f.svg`, `sounds/press.wav`).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

class FileSource {
 public:
  using Done = std::function<void(std::optional<std::string> bytes)>;
  virtual ~FileSource() = default;
  // Calls done with the bytes, or nullopt when there is no such file (or it is too large).
  // It may call back at once or later; the caller posts to the loop itself.
  virtual void fetch(const std::string& path, Done done) = 0;
};

// Only regular files inside the folder: a path that resolves outside it (through a symlink)
// is no file, and a FIFO or a device is never waited on.
class DiskFileSource : public FileSource {
 public:
  explicit DiskFileSource(std::string folder, std::size_t maxBytes = 8u << 20);
  void fetch(const std::string& path, Done done) override;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::size_t maxBytes_;
};

enum class FileRead { Ok, Missing, NotRegular, Unreadable };
// At most `limit` bytes of a regular file (a caller that must know a file is larger asks for one
// byte more). The file is opened without waiting and its type checked before anything is read,
// so a FIFO, a socket or a device answers NotRegular at once.
FileRead readRegularFile(const std::string& path, std::size_t limit, std::string& bytes);

class MemoryFileSource : public FileSource {
 public:
  void put(std::string path, std::string bytes) { files_[std::move(path)] = std::move(bytes); }
  void fetch(const std::string& path, Done done) override;

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace platform
