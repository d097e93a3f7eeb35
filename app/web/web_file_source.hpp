// Scene and sound bytes from the web server: fetch() of `scenes/PATH` beside the page. The
// answer always comes later, from the page's event loop, never inside fetch(). The last few
// scene files are kept, so that a launcher switch back to one needs no trip through the
// browser's cache (on a slow phone some 50 ms of the switch).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_source.hpp"

namespace app {

class WebFileSource : public platform::FileSource {
 public:
  explicit WebFileSource(std::size_t maxBytes = 8u << 20) : maxBytes_(maxBytes) {}
  // A scene file (`NAME.svg`, beside the page) kept in memory after its first answer: about half
  // a megabyte each.
  static constexpr std::size_t kKeptScenes = 4;

  void fetch(const std::string& path, Done done) override;
  // The page's answer to request `id`: the bytes, or nullopt when there is no such file.
  void arrived(int id, std::optional<std::string> bytes);
  // The answers of requests for kept files made since the last call, given now.
  void answerKept();
  // After a scene that would not load: its file, which may have come cut off, is fetched anew
  // on the next try.
  void dropKept() { kept_.clear(); }
  // For the page's tests: the paths asked for and not answered yet ("" when none), and how many
  // kept files wait to be answered.
  std::string waitingPaths() const;
  std::size_t keptAnswersDue() const { return keptAnswers_.size(); }

 private:
  struct Request {
    std::string path;
    Done done;
  };
  std::size_t maxBytes_;
  std::map<int, Request> waiting_;
  int nextId_ = 1;
  std::deque<std::pair<std::string, std::string>> kept_;  // path, bytes; the newest first
  std::vector<std::pair<Done, std::string>> keptAnswers_;
};

// A path the server may be asked for: relative, steps of letters, digits, `_`, `-` and `.`,
// none of them `.` or `..`.
bool isServablePath(const std::string& path);

}  // namespace app
