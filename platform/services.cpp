#include "platform/services.hpp"

#include <stdexcept>

namespace platform {

namespace {

std::unique_ptr<FileSource> makeFiles(const ServiceParts& parts, EventLoop& loop) {
  if (parts.files) return parts.files(loop);
  return std::make_unique<MemoryFileSource>();
}

std::unique_ptr<Mixer> makeMixer(const ServiceParts& parts, EventLoop& loop, FileSource& files) {
  if (parts.mixer) return parts.mixer(loop, files);
  return std::make_unique<NullMixer>(loop, files);
}

RootClassRegistry registered(const ServiceParts& parts) {
  RootClassRegistry classes;
  if (parts.classes) parts.classes(classes);
  return classes;
}

std::unique_ptr<InterstitialSdk> makeAds(const ServiceParts& parts, Services& services) {
  std::unique_ptr<InterstitialSdk> ads = parts.ads ? parts.ads(services) : nullptr;
  if (!ads) throw std::invalid_argument("services without an advert SDK");
  return ads;
}

}  // namespace

Services::Services(const ServiceParts& parts)
    : files_(makeFiles(parts, loop)),
      mixer_(makeMixer(parts, loop, *files_)),
      seeded_(parts.seed),
      random_(seeded_),
      classes_(registered(parts)),
      ads_(makeAds(parts, *this)),
      runtime_{loop, stage, *mixer_, random_, *ads_, *files_, classes_, parts.adSettings} {}

Services::~Services() {
  // The advert on show leaves first, from a whole stage; then the scenes go, before the services
  // their root classes point at.
  ads_.reset();
  while (!stage.children().empty()) stage.removeChild(*stage.children().back());
}

}  // namespace platform
