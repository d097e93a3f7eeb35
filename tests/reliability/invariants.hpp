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

// The doll as its file lays it out, before any click: where the done view moves it from.
struct LaidOut {
  double x = 0, scaleX = 1, scaleY = 1;
  double width = 0, height = 0;  // the scene's design size
};

inline LaidOut laidOut(const std::string& sceneName) {
  static std::map<std::string, LaidOut> cache;
  if (auto it = cache.find(sceneName); it != cache.end()) return it->second;
  LaidOut out;
  const auto& files = shippedFiles();
  if (auto it = files.find(sceneName + ".svg"); it != files.end()) {
    platform::SceneDocument doc = platform::readScene(it->second);
    if (platform::Node* body = doc.root ? doc.root->find("body") : nullptr) {
      out = {body->x(), body->scaleX(), body->scaleY(), doc.info.width, doc.info.height};
    }
  }
  return cache[sceneName] = out;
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

// The first broken rule on the scene on show, or "" when all hold.
inline std::string brokenInvariant(const Game& game) {
  const dressup::Vanity* vanity = game.vanity();
  if (!vanity) return "";  // no scene on show (loading, or after a failed load)
  platform::Node& root = *game.scene();
  auto shown = [&](const std::string& path) {
    platform::Node* n = root.find(path);
    if (!n) throw std::runtime_error("no node " + path);
    return n->visible();
  };

  int open = 0;
  for (const auto& group : optionGroups(vanity->variant())) {
    const bool first = shown("brder/" + group.front());
    open += first ? 1 : 0;
    for (const auto& member : group) {
      if (shown("brder/" + member) != first) return "group of " + group.front() + " half open";
    }
  }
  if (open != 1) return std::to_string(open) + " option groups open";

  for (const auto& slot : garmentSlots()) {
    const auto worn = std::count_if(slot.begin(), slot.end(), shown);
    if (worn > 1) return std::to_string(worn) + " items worn in the slot of " + slot.front();
  }

  if (shown("_on") == shown("_stop")) return "_on and _stop both shown or both hidden";

  const platform::Node& body = *root.find("body");
  const LaidOut start = laidOut(game.loader().contentName());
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

  if (const platform::Node* bad = tintOutOfRange(root)) {
    const platform::Tint& t = bad->tint();
    return platform::pathFrom(root, *bad) + " tint " + std::to_string(t.r) + "," +
           std::to_string(t.g) + "," + std::to_string(t.b);
  }

  const bool editing = shown("brder");
  if (!shown("btns")) return "btns hidden";
  if (shown("btns/for_back") == editing) return "brder and btns/for_back disagree";
  for (const auto& b : doneViewButtons()) {
    if (shown(b) != editing) return b + " disagrees with brder";
  }
  const double wantX = editing ? start.x : start.x + 210;
  if (body.x() != wantX) {
    return "body x " + std::to_string(body.x()) + " in the " + (editing ? "editing" : "done") +
           " view, want " + std::to_string(wantX);
  }
  return "";
}

}  // namespace rel
