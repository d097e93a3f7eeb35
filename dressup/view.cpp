// Zoom, the done view and the sound buttons. They change how the doll is seen and heard, never
// what it wears; the master volume is the mixer's and only the two sound buttons set it.
#include "dressup/vanity.hpp"
#include "platform/mixer.hpp"
#include "platform/node.hpp"

namespace dressup {

namespace {

using F = Family;

constexpr double kZoomStep = 0.1;
constexpr double kMinScale = 1;
constexpr double kMaxScale = 4;
constexpr double kDoneShift = 210;

// The bar buttons the done view hides and `back` shows again, in that order.
constexpr Family kEditingButtons[] = {
    F::BarHair1,  F::BarHair2,  F::BarEye1,  F::BarEye2,    F::BarLips, F::BarDress1,
    F::BarDress2, F::BarDress3, F::BarShoes, F::BarSocks,   F::BarAccs, F::BarSkins,
    F::BarBacks,  F::BarMinus,  F::BarPlus,  F::BarShuffle, F::BarOk,   F::BarDel,
};

}  // namespace

// Both scales step by the same 0.1 in double arithmetic; only the horizontal one is tested, so
// a doll laid out with unequal scales keeps their difference.
void Vanity::minus() {
  platform::Node& body = rig_(F::Body);
  if (!(body.scaleX() > kMinScale)) return;
  body.setScaleX(body.scaleX() - kZoomStep);
  body.setScaleY(body.scaleY() - kZoomStep);
}

void Vanity::plus() {
  platform::Node& body = rig_(F::Body);
  if (!(body.scaleX() < kMaxScale)) return;
  body.setScaleX(body.scaleX() + kZoomStep);
  body.setScaleY(body.scaleY() + kZoomStep);
}

ViewValues Vanity::doneView() const {
  ViewValues view;
  view.shown.emplace_back(&rig_(F::Brder), false);
  for (Family f : kEditingButtons) view.shown.emplace_back(&rig_(f), false);
  view.shown.emplace_back(&rig_(F::BarForBack), true);
  view.moved = &rig_(F::Body);
  view.x = view.moved->x() + kDoneShift;
  return view;
}

bool Vanity::doneViewShown() const {
  return rig_(F::BarForBack).visible();
}

void Vanity::forward() {
  const ViewValues view = doneView();
  for (const auto& [node, shown] : view.shown) node->setVisible(shown);
  view.moved->setX(view.x);
}

void Vanity::back() {
  rig_(F::Brder).setVisible(true);
  for (Family f : kEditingButtons) rig_(f).setVisible(true);
  rig_(F::BarForBack).setVisible(false);
  platform::Node& body = rig_(F::Body);
  body.setX(body.x() - kDoneShift);
}

void Vanity::_on_() {
  myTransform.volume = 0;
  mixer_.setMasterVolume(myTransform.volume);
  rig_(F::Stop).setVisible(true);
  rig_(F::On).setVisible(false);
}

void Vanity::_stop_() {
  myTransform.volume = 1;
  mixer_.setMasterVolume(myTransform.volume);
  rig_(F::Stop).setVisible(false);
  rig_(F::On).setVisible(true);
}

}  // namespace dressup
