// Fetching over the network for the loader, the advert and the outer scene. The paths arrive
// checked; they are checked again here because they become part of a URL.
#include "app/web/web_file_source.hpp"

// From web/glue.js: starts fetch() of scenes/PATH; answers through dressup_fetched.
extern "C" void dressup_fetch(int id, const char* path, std::size_t maxBytes);

namespace app {

bool isServablePath(const std::string& path) {
  if (path.empty() || path.size() > 200) return false;
  std::size_t stepStart = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string step = path.substr(stepStart, i - stepStart);
      if (step.empty() || step == "." || step == "..") return false;
      stepStart = i + 1;
      continue;
    }
    const char c = path[i];
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

void WebFileSource::fetch(const std::string& path, Done done) {
  if (!isServablePath(path)) return done(std::nullopt);
  const int id = nextId_++;
  waiting_.emplace(id, std::move(done));
  dressup_fetch(id, path.c_str(), maxBytes_);
}

void WebFileSource::arrived(int id, std::optional<std::string> bytes) {
  auto it = waiting_.find(id);
  if (it == waiting_.end()) return;
  Done done = std::move(it->second);
  waiting_.erase(it);
  if (bytes && bytes->size() > maxBytes_) bytes.reset();
  done(std::move(bytes));
}

}  // namespace app
