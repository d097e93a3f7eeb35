// The stage's arriving node: the changes inside it are counted while it waits off the stage and
// once it is on it; its own arrival and the rest of the game are not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/node.hpp"
#include "platform/stage.hpp"

namespace platform {
namespace {

struct Arrival {
  Stage stage;
  Node* game = nullptr;
  std::unique_ptr<Node> advert = std::make_unique<Node>(NodeKind::Clip, "advert");
  Node* part = nullptr;

  Arrival() {
    stage.setDesignSize(100, 100);
    game = &stage.addChild(std::make_unique<Node>(NodeKind::Clip, "game"));
    part = &advert->addChild(std::make_unique<Node>(NodeKind::Clip, "part"));
    stage.setArriving(advert.get());
  }
  ~Arrival() { stage.setArriving(nullptr); }
  Node& show() { return stage.addChild(std::move(advert)); }
};

TEST(ArrivingNode, CountsWhatChangesInsideItOnAndOffTheStage) {
  struct Case {
    const char* what;
    std::function<void(Arrival&)> change;
    bool counted;
  };
  const Case cases[] = {
      {"a part tinted while it waits",
       [](Arrival& a) {
         a.part->setTint({10, 0, 0});
       },
       true},
      {"itself moved while it waits", [](Arrival& a) { a.advert->setX(5); }, true},
      {"a part added while it waits",
       [](Arrival& a) { a.part->addChild(std::make_unique<Node>(NodeKind::Clip)); }, true},
      {"a part taken out while it waits", [](Arrival& a) { (void)a.advert->removeChild(*a.part); },
       true},
      {"the game changed while it waits",
       [](Arrival& a) {
         a.game->setTint({5, 5, 5});
       },
       false},
      {"shown", [](Arrival& a) { a.show(); }, false},
      {"a part tinted after its showing",
       [](Arrival& a) {
         a.show();
         a.part->setTint({10, 0, 0});
       },
       true},
      {"itself hidden after its showing", [](Arrival& a) { a.show().setVisible(false); }, true},
      {"the game changed after its showing",
       [](Arrival& a) {
         a.show();
         a.game->setX(3);
       },
       false},
  };
  for (const Case& c : cases) {
    Arrival a;
    const Node* advert = a.advert.get();
    c.change(a);
    EXPECT_EQ(a.stage.arriving().node(), advert) << c.what;
    EXPECT_EQ(a.stage.arriving().changes() > 0, c.counted) << c.what;
  }
}

// Another node set starts a new count, and the one before is heard no more.
TEST(ArrivingNode, ANewNodeStartsAfresh) {
  auto next = std::make_unique<Node>(NodeKind::Clip, "next");  // outlives the stage's name of it
  Arrival a;
  a.part->setTint({10, 0, 0});
  a.stage.setArriving(next.get());
  EXPECT_EQ(a.stage.arriving().changes(), 0u);
  a.part->setTint({20, 0, 0});
  EXPECT_EQ(a.stage.arriving().changes(), 0u);
  next->setY(4);
  EXPECT_GT(a.stage.arriving().changes(), 0u);
}

}  // namespace
}  // namespace platform
