#include "app/options.hpp"

#include <charconv>
#include <filesystem>

namespace app {

std::string defaultScenesFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists("scenes/menu.svg", ec)) return "scenes";
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = exe.parent_path().parent_path().parent_path() / "scenes";
    if (fs::exists(beside / "menu.svg", ec)) return beside.string();
  }
  return "scenes";
}

std::string playArguments() {
  return "[--scenes DIR] [--ads " + platform::adSdkNames(platform::kAdsInWindow) +
         "] [--window WxH] [--script FILE]";
}

std::string scriptArguments() {
  return "[--scenes DIR] [--ads " + platform::adSdkNames(platform::kAdsInScript) +
         "] [--seed N] [FILE|-]";
}

bool parseSize(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  auto whole = [](std::string_view t, int& out) {
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc{} && end == t.data() + t.size() && out >= 1 && out <= 16384;
  };
  return whole(text.substr(0, x), width) && whole(text.substr(x + 1), height);
}

bool parseUint64(std::string_view text, std::uint64_t& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

}  // namespace app
