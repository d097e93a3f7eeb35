// Names from outside (scene requests, sound attributes) are checked here and nowhere else.
#include "platform/scene_name.hpp"

namespace platform {

bool isSafeName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool isSafeSoundFile(std::string_view file) {
  const auto dot = file.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ext = file.substr(dot);
  return (ext == ".wav" || ext == ".mp3") && isSafeName(file.substr(0, dot));
}

std::string sceneFile(std::string_view name) {
  return std::string(name) + ".svg";
}

}  // namespace platform
