// Small doll scenes built in code for the screen's tests: every contract node of a variant with a
// small rect, clips with their frames, and a runtime to construct `Vanity` on. Never reads files.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dressup/rig.hpp"
#include "dressup/vanity.hpp"
#include "platform/ads/fake/fake_sdk.hpp"
#include "platform/node.hpp"
#include "platform/services.hpp"

namespace test {

struct RigOptions {
  std::string without;    // a contract path left out, with everything inside it
  std::string shortClip;  // a clip given shortFrames frames instead of its own
  int shortFrames = 0;
  int startFrame = 3;  // clips start away from frame 1, so the construction shows
  std::optional<std::string> variantText;  // what the root says instead of the variant's name
};

// The root of a doll scene of variant v (not yet constructed).
std::unique_ptr<platform::Node> makeRig(dressup::Variant v, const RigOptions& options = {});

// A runtime with the screen registered, and one scene at a time on its stage.
class DollRuntime {
 public:
  DollRuntime();

  // Validates and constructs a scene of variant v, replacing the one on show; null when refused.
  dressup::Vanity* load(dressup::Variant v, const RigOptions& options = {});
  std::vector<std::string> refusals(dressup::Variant v, const RigOptions& options = {}) const;

  platform::Node& root() const { return *root_; }
  dressup::Vanity& vanity() const { return *vanity_; }
  platform::Node& node(const std::string& path) const;
  // A click on the node at path as a player makes it: hidden in the tree, it takes nothing.
  // Returns whether the click was delivered.
  bool click(const std::string& path);
  const platform::Tint& cl() const { return *vanity_->tintField("cl"); }
  // Every draw from here on; the queue goes in front of the seeded source.
  void queueDraws(const std::vector<double>& draws);
  std::size_t queuedDraws() const { return random.queued(); }

 private:
  platform::Services services_;

 public:
  platform::EventLoop& loop;
  platform::Stage& stage;
  platform::MemoryFileSource& files;
  platform::NullMixer& mixer;
  platform::ScriptedRandom& random;
  platform::FakeSdk& ads;
  platform::RootClassRegistry& classes;
  platform::Runtime& runtime;

 private:
  platform::Node* root_ = nullptr;
  dressup::Vanity* vanity_ = nullptr;
};

// The numbers of the shown items of a run: shownItems(rt, "body/tops/dress_", 6).
std::vector<int> shownItems(const DollRuntime& rt, const std::string& prefix, int count);

// A draw that makes chooseIndex pick index i of a list of n entries, and one that gives offset o.
double drawFor(int index, int entries);
double drawForOffset(int offset);

}  // namespace test
