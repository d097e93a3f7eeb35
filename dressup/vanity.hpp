// `Vanity`, the root class of every doll scene: binds the scene's nodes, sets the start state and
// wires every button once. Its state is the scene's nodes plus `cl` and `myTransform`; it must
// never keep a model of its own beside them (no open category, no worn list, no zoom level).
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "dressup/groups.hpp"
#include "dressup/rig.hpp"
#include "dressup/wardrobe.hpp"
#include "platform/root_class.hpp"
#include "platform/tint.hpp"

namespace platform {
class Mixer;
class Random;
struct Runtime;
}  // namespace platform

namespace dressup {

struct Strategy;

// A view as the values it gives some nodes: their shown flags, then one node's x. A front end
// may draw such a view ahead of the tap that brings it.
struct ViewValues {
  std::vector<std::pair<platform::Node*, bool>> shown;
  platform::Node* moved = nullptr;
  double x = 0;
  friend bool operator==(const ViewValues&, const ViewValues&) = default;
};

class Vanity : public platform::RootClass {
 public:
  // The scene must have passed checkRig for this variant.
  Vanity(platform::Node& root, Variant variant, platform::Runtime& runtime);
  Vanity(const Vanity&) = delete;
  Vanity& operator=(const Vanity&) = delete;

  // The seven node fields (`_on`, `_stop`, `backs`, `body`, `brder`, `btns`, `play1`).
  platform::Node* field(std::string_view name) const override;
  // `cl`, the working Tint.
  const platform::Tint* tintField(std::string_view name) const override;

  Variant variant() const { return variant_; }

  // The operations the buttons run. Where a handler family is numbered (`dress_1_3`, `c_22`,
  // `h10`), n is the number at the end of the handler's name.

  // Category bar: `hair1` … `bgd`.
  void category(Group g);
  // Garment picks `dress_1_N` … `socks_N` and take-offs `dress_1_N_vis` … `socks_N_vis`.
  void pickGarment(Slot slot, int n);
  void takeOffGarment(Slot slot, int n);
  // `accs_N`, `accs_N_vis`.
  void pickAccessory(int n);
  void takeOffAccessory(int n);
  // `h1` … `h6` bangs (B: the hairstyle), `h7` … `h12` back hair.
  void pickHairstyle(int n);
  // `lips_1` … `lips_5`.
  void pickLips(int n);
  // `hair_2_ok` / `hair_2_del`, `eye_2_ok` / `eye_2_del`.
  void setHighlightsShown(bool shown);
  void setEyeShadowShown(bool shown);
  // The outfit reset, run by `main_del`.
  void del_1();

  // `c_1` … `c_48`, and the routing to the open category.
  void swatch(int n);
  void game();

  void shuffle_();

  void minus();
  void plus();
  void forward();
  void back();
  // What forward() sets, from the state now, and whether the done view shows.
  ViewValues doneView() const;
  bool doneViewShown() const;
  void _on_();
  void _stop_();

 private:
  // Shuffle parts.
  void del_2();
  void main_shuffle(const Strategy& strategy);
  void rando(int randomiser);
  int random(int entries);
  int randomOffset();
  void randomColour(platform::Node& a, platform::Node* b = nullptr);

  void construct();
  void wire();

  struct VolumeRecord {
    double volume = 1;
  };

  Variant variant_;
  BoundRig rig_;
  platform::Tint cl;
  VolumeRecord myTransform;
  platform::Random& random_;
  platform::Mixer& mixer_;
};

}  // namespace dressup
