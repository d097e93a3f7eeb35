// Fetching over the network for the loader, the advert and the outer scene. The paths arrive
// checked; they are checked again here because they become part of a URL.
#include "app/web/web_file_source.hpp"

// From web/glue.js: starts fetch() of scenes/PATH; answers through dressup_fetched.
extern "C" void dressup_fetch(int id, const char* path, std::size_t maxBytes);

namespace app {

bool isServablePath(const std::string& path) {
  if (path.empty() || path.size() > 200) return false;
  std::size_t stepStart = 0;
  // Runs one past the end so that the last step is checked like the others: for "a/", i = 2 gives
  // an empty step and the path is refused, as are a leading or doubled slash.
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

namespace {

bool isSceneFile(const std::string& path) {
  return path.find('/') == std::string::npos && path.ends_with(".svg");
}

}  // namespace

void WebFileSource::fetch(const std::string& path, Done done) {
  if (!isServablePath(path)) return done(std::nullopt);
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->first != path) continue;
    // The bytes are copied now, so the answer holds even if the file leaves kept_ before
    // answerKept() gives it.
    keptAnswers_.emplace_back(std::move(done), it->second);
    // Moving a used file to the front makes the one dropped from the back the least recently used.
    if (it != kept_.begin()) {
      auto file = std::move(*it);
      kept_.erase(it);
      kept_.push_front(std::move(file));
    }
    return;
  }
  const int id = nextId_++;
  // Entered before the page is asked, since arrived() ignores an id it cannot find here.
  waiting_.emplace(id, Request{path, std::move(done)});
  dressup_fetch(id, path.c_str(), maxBytes_);
}

void WebFileSource::arrived(int id, std::optional<std::string> bytes) {
  auto it = waiting_.find(id);
  if (it == waiting_.end()) return;
  // Taken out of the map before done runs, so a callback that fetches again can change waiting_
  // freely.
  Request request = std::move(it->second);
  waiting_.erase(it);
  if (bytes && bytes->size() > maxBytes_) bytes.reset();
  if (bytes && isSceneFile(request.path)) {
    // Two requests for one path can be under way together; the earlier copy goes, so kept_ holds a
    // path once.
    std::erase_if(kept_, [&](const auto& file) { return file.first == request.path; });
    kept_.emplace_front(request.path, *bytes);
    if (kept_.size() > kKeptScenes) kept_.pop_back();
  }
  request.done(std::move(bytes));
}

std::string WebFileSource::waitingPaths() const {
  std::string paths;
  for (const auto& [id, request] : waiting_) paths += (paths.empty() ? "" : " ") + request.path;
  return paths;
}

void WebFileSource::answerKept() {
  // Swapped out first: a callback that fetches a kept file adds to keptAnswers_, not to the list
  // being walked, and is answered on the next call.
  std::vector<std::pair<Done, std::string>> now;
  now.swap(keptAnswers_);
  for (auto& [done, bytes] : now) done(std::move(bytes));
}

}  // namespace app
