// Pointer presses on the stage, delivered on the loop like every other event. The pressed node is
// found again by its identity at each event, never kept by address.
#include "app/pointer_input.hpp"

#include "app/app.hpp"
#include "platform/click_dispatch.hpp"
#include "platform/node.hpp"

namespace app {

namespace {

// Buttons, and clips drawn with a down state (the menu's clip launchers), show a press.
bool showsPress(const platform::Node& node) {
  if (node.kind() == platform::NodeKind::Button) return true;
  for (const auto& child : node.children()) {
    if (child->role() == platform::Role::State &&
        child->roleState() == platform::ButtonState::Down) {
      return true;
    }
  }
  return false;
}

}  // namespace

platform::Node* PointerInput::pressedNode() {
  return downTarget_ ? app_.stage().findId(downTarget_) : nullptr;
}

void PointerInput::showPressed(platform::Node* node, bool pressed) {
  shownDown_ = pressed;
  if (node && showsPress(*node)) node->setPressed(pressed);
}

void PointerInput::down(platform::Point windowPixel) {
  if (active_) return;  // one pointer at a time
  active_ = true;
  app_.loop().deliver([&] {
    platform::Node* target = app_.stage().targetAt(windowPixel);
    downTarget_ = target ? target->id() : 0;
    showPressed(target, true);
  });
}

void PointerInput::move(platform::Point windowPixel) {
  if (!active_ || !downTarget_) return;
  // A button dragged off shows up again, and down once the pointer is back over it. Moves that
  // change neither look nothing up: a drag sends many.
  app_.loop().deliver([&] {
    platform::Node* over = app_.stage().targetAt(windowPixel);
    const bool on = over && over->id() == downTarget_;
    if (on != shownDown_) showPressed(on ? over : pressedNode(), on);
  });
}

void PointerInput::up(platform::Point windowPixel) {
  if (!active_) return;
  active_ = false;
  app_.loop().deliver([&] {
    platform::Node* pressed = pressedNode();
    showPressed(pressed, false);
    downTarget_ = 0;
    if (pressed && app_.stage().targetAt(windowPixel) == pressed) {
      platform::dispatchClick(app_.loop(), *pressed, &app_.mixer());
    }
  });
}

void PointerInput::cancel() {
  if (!active_) return;
  active_ = false;
  app_.loop().deliver([&] { showPressed(pressedNode(), false); });
  downTarget_ = 0;
}

}  // namespace app
