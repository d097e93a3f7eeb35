// `dressup render` as a program: exit statuses, the design size, `--size`, and a scene drawn the
// way the player first sees it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "render_fixture.hpp"

namespace {

using render_test::fixturePath;
using render_test::rgb;

// Runs the built program through the shell and judges it by its exit status and the image it
// writes. One test goes through good and bad command lines, the other reads the written image back
// and checks its size and a few pixels. Both write to the temporary folder and remove their file
// at the end.
std::string tempPng(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("render_cmd_" + name + ".png")).string();
}

// Arguments reach the shell unquoted, so paths in them must hold no spaces. A program ended by a
// signal gives -1, which matches no expected status.
int renderStatus(const std::string& args) {
  const std::string command = std::string(DRESSUP_BIN) + " render " + args + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RenderCommand, ExitStatuses) {
  const std::string out = tempPng("status");
  const std::string fit = fixturePath("fit.svg");
  struct Case {
    std::string args;
    int status;
  };
  // Status 2 is for a command line that cannot be used, 1 for a scene that cannot be read or an
  // image that cannot be written.
  const Case cases[] = {
      {fit + " -o " + out, 0},
      {fit + " -o " + out + " --size 30x20", 0},
      {"", 2},
      {fit, 2},
      {"-o " + out, 2},
      {fit + " -o " + out + " --size 30", 2},
      {fit + " -o " + out + " --size 0x10", 2},
      {fit + " -o " + out + " --bogus", 2},
      {fit + " " + fit + " -o " + out, 2},
      {fixturePath("no-such-file.svg") + " -o " + out, 1},
      {fixturePath("broken.svg") + " -o " + out, 1},
      {fit + " -o /nonexistent-folder/out.png", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(renderStatus(c.args), c.status) << c.args;
  std::remove(out.c_str());
}

TEST(RenderCommand, DrawsAtTheDesignSizeOrStretchedToTheGivenOne) {
  const std::string out = tempPng("size");
  std::string error;
  ASSERT_EQ(renderStatus(fixturePath("fit.svg") + " -o " + out), 0);
  auto image = platform::CairoCanvas::readPng(out, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width(), 100);
  EXPECT_EQ(image->height(), 100);

  ASSERT_EQ(renderStatus(fixturePath("fit.svg") + " -o " + out + " --size 80x20"), 0);
  image = platform::CairoCanvas::readPng(out, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width(), 80);
  EXPECT_EQ(image->height(), 20);
  // The 100x100 design is squeezed to 80x20, so its middle falls at 40,10. The three pixels lie on
  // either side of it: 38,8 comes from about 47,40 in the design.
  EXPECT_EQ(image->pixel(38, 8), rgb(255, 0, 0));
  EXPECT_EQ(image->pixel(42, 8), rgb(255, 255, 255));
  EXPECT_EQ(image->pixel(38, 12), rgb(255, 255, 255));
  std::remove(out.c_str());
}

}  // namespace
