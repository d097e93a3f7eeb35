// libFuzzer target: any bytes as a scene file, read, constructed and clicked around. It must
// never crash, hang or leak; a refused file is a fine outcome.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/scene_exercise.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The clicks follow from the input, so every finding replays exactly.
  std::uint64_t seed = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; i += 97) seed = (seed ^ data[i]) * 1099511628211ull;
  fuzzing::exerciseScene(bytes, seed ^ size, 300);
  return 0;
}
