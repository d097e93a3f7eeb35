// What must hold on a doll scene after every tap, whatever came before: one option group open,
// one item per garment slot, one sound button, a zoom on its ladder, tints in range and a done
// view that is all in or all out. Written from the rig's node names alone, never from the screen's
// own tables, so a fault in those tables shows here.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "dressup/rig.hpp"
#include "platform/node.hpp"
#include "platform/scene/scene_reader.hpp"
#include "tests/reliability/game_harness.hpp"

namespace rel {

inline std::vector<std::string> numbered(const std::string& prefix, int count, bool pad = false) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) {
    out.push_back(prefix + (pad && i < 10 ? "0" : "") + std::to_string(i));
  }
  return out;
}

// The thirteen option groups, members under `brder`, the first member first.
inline std::vector<std::vector<std::string>> optionGroups(dressup::Variant v) {
  std::vector<std::string> hair = numbered("hair", 6, true);
  const std::vector<std::string> bangs = numbered("bang", 6, true);
  if (v == dressup::Variant::B) hair.clear();
  hair.insert(hair.end(), bangs.begin(), bangs.end());
  return {hair,
          {"hair_2_ok", "hair_2_del"},
          {"eye_1"},
          {"eye_2_ok", "eye_2_del"},
          numbered("lips", 5, true),
          numbered("dress_1_", 6),
          numbered("dress_2_", 6),
          numbered("dress_3_", 6),
          numbered("shoes_", 6),
          numbered("socks_", 4),
          numbered("accs_", 6),
          {"body"},
          {"bg"}};
}

// The five garment slots: the items on the doll.
inline std::vector<std::vector<std::string>> garmentSlots() {
  return {numbered("body/tops/dress_", 6), numbered("body/bottoms/dress_", 6),
          numbered("body/dress_3/dress_", 6), numbered("body/shoes/shoes_", 6),
          numbered("body/socks/socks_", 4)};
}

// The bar buttons that the done view hides.
inline const std::vector<std::string>& doneViewButtons() {
  static const std::vector<std::string> names = {
      "btns/hair_1",  "btns/hair_2",  "btns/eye_1", "btns/eye_2",   "btns/lips", "btns/dress_1",
      "btns/dress_2", "btns/dress_3", "btns/shoes", "btns/socks",   "btns/accs", "btns/skins",
      "btns/backs",   "btns/minus",   "btns/plus",  "btns/shuffle", "btns/ok",   "btns/del"};
  return names;
}

// The 31 scales that 0 … 30 successive additions of 0.1 to 1 give, as 64-bit reals.
inline const std::vector<double>& zoomLadder() {
  static const std::vector<double> ladder = [] {
    std::vector<double> out;
    double s = 1.0;
    for (int k = 0; k <= 30; ++k, s += 0.1) out.push_back(s);
    return out;
  }();
  return ladder;
}

// The design size of a shipped scene, from its root element; 0 by 0 for any other.
inline std::pair<double, double> sceneSize(const std::string& sceneName) {
  static std::map<std::string, std::pair<double, double>> cache;
  if (auto it = cache.find(sceneName); it != cache.end()) return it->second;
  std::pair<double, double> size{0, 0};
  const auto& files = shippedFiles();
  if (auto it = files.find(sceneName + ".svg"); it != files.end()) {
    const std::string head = it->second.substr(0, it->second.find('>', it->second.find("<svg")));
    auto number = [&](const std::string& attr) {
      const auto at = head.find(" " + attr + "=\"");
      return at == std::string::npos ? 0.0 : std::atof(head.c_str() + at + attr.size() + 3);
    };
    size = {number("width"), number("height")};
  }
  return cache[sceneName] = size;
}

// The first node whose Tint leaves the range any operation gives, or nullptr.
inline const platform::Node* tintOutOfRange(const platform::Node& n) {
  const platform::Tint& t = n.tint();
  for (int c : {t.r, t.g, t.b}) {
    if (c < -180 || c > 255) return &n;
  }
  for (const auto& c : n.children()) {
    if (const platform::Node* bad = tintOutOfRange(*c)) return bad;
  }
  return nullptr;
}

// The nodes the rules read, found once per loaded scene.
struct BoundScene {
  long game = 0, load = -1;
  platform::Node* root = nullptr;
  std::vector<std::vector<platform::Node*>> groups, slots;
  std::vector<platform::Node*> doneButtons;
  platform::Node *on = nullptr, *stop = nullptr, *body = nullptr, *brder = nullptr, *btns = nullptr,
                 *forBack = nullptr;
};

inline const BoundScene& bound(const Game& game) {
  static BoundScene b;
  if (b.game == game.id && b.load == game.loadsCompleted && b.root == game.scene()) return b;
  b = BoundScene{};
  b.game = game.id;
  b.load = game.loadsCompleted;
  b.root = game.scene();
  auto at = [&](const std::string& path) {
    platform::Node* n = b.root->find(path);
    if (!n) throw std::runtime_error("no node " + path);
    return n;
  };
  for (const auto& group : optionGroups(game.vanity()->variant())) {
    b.groups.emplace_back();
    for (const auto& m : group) b.groups.back().push_back(at("brder/" + m));
  }
  for (const auto& slot : garmentSlots()) {
    b.slots.emplace_back();
    for (const auto& item : slot) b.slots.back().push_back(at(item));
  }
  for (const auto& name : doneViewButtons()) b.doneButtons.push_back(at(name));
  b.on = at("_on");
  b.stop = at("_stop");
  b.body = at("body");
  b.brder = at("brder");
  b.btns = at("btns");
  b.forBack = at("btns/for_back");
  return b;
}

// The first broken rule on the scene on show, or "" when all hold.
inline std::string brokenInvariant(const Game& game) {
  if (!game.vanity()) return "";  // no scene on show (loading, or after a failed load)
  const BoundScene& b = bound(game);
  auto shown = [](const platform::Node* n) { return n->visible(); };

  int open = 0;
  for (const auto& group : b.groups) {
    const bool first = group.front()->visible();
    open += first ? 1 : 0;
    for (const platform::Node* member : group) {
      if (member->visible() != first) return "group of " + group.front()->name() + " half open";
    }
  }
  if (open != 1) return std::to_string(open) + " option groups open";

  for (const auto& slot : b.slots) {
    const auto worn = std::count_if(slot.begin(), slot.end(), shown);
    if (worn > 1)
      return std::to_string(worn) + " items worn in the slot of " + slot.front()->name();
  }

  if (b.on->visible() == b.stop->visible()) return "_on and _stop both shown or both hidden";

  const platform::Node& body = *b.body;
  const LaidOut& start = game.laidOut;
  const auto& ladder = zoomLadder();
  if (start.scaleX == 1 && start.scaleY == 1) {
    for (double s : {body.scaleX(), body.scaleY()}) {
      if (std::find(ladder.begin(), ladder.end(), s) == ladder.end()) {
        return "zoom scale " + std::to_string(s) + " off the ladder";
      }
    }
  }
  if (body.scaleX() - start.scaleX != body.scaleY() - start.scaleY) {
    return "zoom scales apart";
  }

  if (const platform::Node* bad = tintOutOfRange(*b.root)) {
    const platform::Tint& t = bad->tint();
    return platform::pathFrom(*b.root, *bad) + " tint " + std::to_string(t.r) + "," +
           std::to_string(t.g) + "," + std::to_string(t.b);
  }

  const bool editing = b.brder->visible();
  if (!b.btns->visible()) return "btns hidden";
  if (b.forBack->visible() == editing) return "brder and btns/for_back disagree";
  for (const platform::Node* n : b.doneButtons) {
    if (n->visible() != editing) return "btns/" + n->name() + " disagrees with brder";
  }
  const double wantX = editing ? start.x : start.x + 210;
  if (body.x() != wantX) {
    return "body x " + std::to_string(body.x()) + " in the " + (editing ? "editing" : "done") +
           " view, want " + std::to_string(wantX);
  }
  return "";
}

}  // namespace rel
