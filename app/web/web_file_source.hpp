// Scene and sound bytes from the web server: fetch() of `scenes/PATH` beside the page. The
// answer always comes later, from the page's event loop, never inside fetch().
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/file_source.hpp"

namespace app {

class WebFileSource : public platform::FileSource {
 public:
  explicit WebFileSource(std::size_t maxBytes = 8u << 20) : maxBytes_(maxBytes) {}
  void fetch(const std::string& path, Done done) override;
  // The page's answer to request `id`: the bytes, or nullopt when there is no such file.
  void arrived(int id, std::optional<std::string> bytes);

 private:
  std::size_t maxBytes_;
  std::map<int, Done> waiting_;
  int nextId_ = 1;
};

// A path the server may be asked for: relative, steps of letters, digits, `_`, `-` and `.`,
// none of them `.` or `..`.
bool isServablePath(const std::string& path);

}  // namespace app
