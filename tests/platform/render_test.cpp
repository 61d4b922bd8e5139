// Drawing the display tree through the Cairo backend, checked on the pixels it produces.
#include <gtest/gtest.h>
#include <cairo.h>

#include <filesystem>
#include <string>

#include "platform/cairo/stage_pictures.h"
#include "platform/canvas.h"
#include "inline_stage.h"

namespace plat {
namespace {

using test::inlineStage;

// One clip "c" holding the given shapes, placed at (100, 50) on an otherwise empty stage.
std::string oneClip(const std::string& shapes, const std::string& extra = "") {
  return R"({ "classes": { "Main": { "layers": [ [ { "name": "c", "x": 100, "y": 50, "shapes": [)" + shapes +
         "] } ]" + extra + " ] } } }";
}

const char* kRedRect = R"({ "type": "rect", "x": 10, "y": 20, "w": 20, "h": 20, "fill": "#ff0000" })";

struct Picture {
  std::unique_ptr<Stage> stage;
  RgbaImage img;
  void draw(double scale = 1) {
    std::string error;
    ASSERT_TRUE(renderStage(*stage, scale, img, error)) << error;
  }
};

Picture started(const std::string& json) {
  Picture p;
  p.stage = inlineStage(json);
  EXPECT_TRUE(p.stage->start());
  return p;
}

// Pixels of the box [x0, x1) x [y0, y1) that are not fully transparent.
int inked(const RgbaImage& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += img.at(x, y).a > 0;
  return n;
}

TEST(Render, RectLandsOnItsPixelsAtEachScale) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    Picture p = started(oneClip(kRedRect));
    p.draw(scale);
    ASSERT_EQ(p.img.width, 800 * scale);
    ASSERT_EQ(p.img.height, 480 * scale);
    auto px = [&](double x, double y) { return p.img.at(int(x * scale), int(y * scale)); };
    // The rect covers stage x 110..130, y 70..90.
    for (auto [x, y] : {std::pair{110.2, 70.2}, {120.0, 80.0}, {129.6, 89.6}}) {
      RgbaImage::Px c = px(x, y);
      EXPECT_EQ(c.r, 255); EXPECT_EQ(c.g, 0); EXPECT_EQ(c.a, 255);
    }
    for (auto [x, y] : {std::pair{109.4, 80.0}, {130.5, 80.0}, {120.0, 69.4}, {120.0, 90.5}})
      EXPECT_EQ(px(x, y).a, 0) << x << "," << y;
    EXPECT_EQ(inked(p.img, 0, 0, p.img.width, p.img.height), int(400 * scale * scale));
  }
}

// A backend treats a rectangle of one colour as covering what lies beneath it, so only a true
// axis-aligned rectangle may pass for one.
TEST(Render, OnlyAnAxisAlignedRectanglePassesForOne) {
  auto poly = [](std::initializer_list<Point> pts, bool close = true) {
    Path p;
    bool first = true;
    for (Point q : pts) {
      if (first) p.moveTo(q.x, q.y);
      else p.lineTo(q.x, q.y);
      first = false;
    }
    if (close) p.close();
    return p;
  };
  Path curved = poly({{0, 0}, {10, 0}, {10, 5}}, false);
  curved.cubicTo(8, 6, 2, 6, 0, 5);
  curved.close();
  const struct { const char* what; Path path; bool rect; Rect r; } cases[] = {
      {"clockwise", poly({{2, 3}, {12, 3}, {12, 8}, {2, 8}}), true, {2, 3, 10, 5}},
      {"the other way round", poly({{12, 8}, {12, 3}, {2, 3}, {2, 8}}), true, {2, 3, 10, 5}},
      {"a tilted square", poly({{5, 0}, {10, 5}, {5, 10}, {0, 5}}), false, {}},
      {"a trapezium", poly({{0, 0}, {10, 0}, {8, 5}, {2, 5}}), false, {}},
      {"corners out of order", poly({{0, 0}, {10, 5}, {10, 0}, {0, 5}}), false, {}},
      {"flat", poly({{0, 0}, {10, 0}, {10, 0}, {0, 0}}), false, {}},
      {"left open", poly({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, false), false, {}},
      {"a curve for a side", curved, false, {}},
      {"a triangle", poly({{0, 0}, {10, 0}, {0, 5}}), false, {}},
  };
  for (const auto& c : cases) {
    Rect r;
    EXPECT_EQ(pathIsRect(c.path, r), c.rect) << c.what;
    if (c.rect) {
      EXPECT_TRUE(r.x == c.r.x && r.y == c.r.y && r.w == c.r.w && r.h == c.r.h) << c.what;
    }
  }
}

TEST(Render, GradientsRunFromTheirFirstColourToTheLast) {
  // Gradient coordinates are the shape's own: the clip's position moves them along.
  Picture p = started(oneClip(
      R"({ "type": "rect", "x": 0, "y": 0, "w": 200, "h": 20,
           "fill": { "linear": [0, 0, 200, 0], "stops": [[0, "#ff0000"], [1, "#0000ff"]] } },
         { "type": "circle", "cx": 300, "cy": 100, "r": 50,
           "fill": { "radial": [300, 100, 0, 300, 100, 50], "stops": [[0, "#ffffff"], [1, "#000000"]] } })"));
  p.draw();
  RgbaImage::Px left = p.img.at(101, 60), mid = p.img.at(200, 60), right = p.img.at(298, 60);
  EXPECT_GT(left.r, 240); EXPECT_LT(left.b, 15);
  EXPECT_LT(right.r, 15); EXPECT_GT(right.b, 240);
  EXPECT_NEAR(mid.r, 128, 8); EXPECT_NEAR(mid.b, 128, 8);
  RgbaImage::Px centre = p.img.at(400, 150), rim = p.img.at(400, 198), half = p.img.at(425, 150);
  EXPECT_GT(centre.g, 245);
  EXPECT_LT(rim.g, 20);
  EXPECT_NEAR(half.g, 128, 10);
}

TEST(Render, FillRuleDecidesWhetherAnInnerLoopIsAHole) {
  // Two squares drawn the same way round: even-odd leaves the inner one empty, non-zero fills it.
  const std::string d = R"("d": "M 0 0 H 100 V 100 H 0 Z M 25 25 H 75 V 75 H 25 Z", "fill": "#000")";
  for (auto [rule, holeInked] : {std::pair{"evenodd", false}, {"nonzero", true}}) {
    SCOPED_TRACE(rule);
    Picture p = started(oneClip(R"({ "type": "path", )" + d + R"(, "rule": ")" + rule + R"(" })"));
    p.draw();
    EXPECT_EQ(p.img.at(110, 60).a, 255);                // the outer ring
    EXPECT_EQ(p.img.at(150, 100).a > 0, holeInked);     // the middle
  }
}

TEST(Render, HiddenClipsDrawNothing) {
  struct Case { const char* what; void (*hide)(Stage&); };
  const Case cases[] = {
      {"invisible", [](Stage& s) { s.find("c")->visible = false; }},
      {"alpha 0", [](Stage& s) { s.find("c")->alpha = 0; }},
      {"scale 0", [](Stage& s) { s.find("c")->scaleY = 0; }},
      {"a mask", [](Stage& s) { s.find("other")->setMask(s.find("c")); s.find("other")->visible = false; }},
      {"parent invisible", [](Stage& s) { s.root().visible = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p = started(oneClip(kRedRect, R"(, [ { "name": "other", "shapes": [ { "type": "rect",
        "x": 0, "y": 0, "w": 5, "h": 5, "fill": "#00ff00" } ] } ])"));
    c.hide(*p.stage);
    p.draw();
    // "other" stays visible except where the case hides it; "c" never shows.
    EXPECT_EQ(inked(p.img, 100, 60, 140, 100), 0);
    if (p.stage->find("other")->visible && p.stage->root().visible) {
      EXPECT_EQ(p.img.at(2, 2).g, 255);
    }
  }
}

TEST(Render, AlphaFadesTheClipAsOnePicture) {
  // Two overlapping opaque rects inside a half-transparent clip: the overlap is no darker.
  Picture p = started(oneClip(
      R"({ "type": "rect", "x": 0, "y": 0, "w": 60, "h": 20, "fill": "#ff0000" },
         { "type": "rect", "x": 30, "y": 0, "w": 60, "h": 20, "fill": "#ff0000" })"));
  p.stage->find("c")->alpha = 0.5;
  p.draw();
  for (int x : {110, 145, 180}) {
    RgbaImage::Px c = p.img.at(x, 60);
    EXPECT_NEAR(c.a, 128, 1) << x;
    EXPECT_EQ(c.r, 255) << x;
  }
  // Alphas multiply down the tree.
  p.stage->root().alpha = 0.5;
  p.draw();
  EXPECT_NEAR(p.img.at(145, 60).a, 64, 1);
}

TEST(Render, MaskedClipIsCutToTheMaskBounds) {
  // "c" is a 200 x 100 rect, scaled 2 and placed at (100, 50); the mask is a rect at stage
  // (150..250, 100..150) in a clip of its own, drawn green but never shown.
  Picture p = started(R"({ "classes": { "Main": { "layers": [
      [ { "name": "c", "x": 100, "y": 50, "sx": 2, "sy": 2, "shapes": [
          { "type": "rect", "x": 0, "y": 0, "w": 100, "h": 50, "fill": "#ff0000" } ] } ],
      [ { "name": "m", "x": 150, "y": 100, "shapes": [
          { "type": "rect", "x": 0, "y": 0, "w": 100, "h": 50, "fill": "#00ff00" } ] } ] ] } } })");
  p.stage->find("c")->setMask(p.stage->find("m"));
  p.draw();
  EXPECT_EQ(inked(p.img, 0, 0, 800, 480), 100 * 50);
  EXPECT_EQ(inked(p.img, 150, 100, 250, 150), 100 * 50);
  RgbaImage::Px in = p.img.at(200, 125);
  EXPECT_EQ(in.r, 255);
  EXPECT_EQ(in.g, 0);  // the mask's own green never shows

  // The cut follows the mask when it moves; the masked clip's own transform does not matter.
  p.stage->find("m")->x = 110;
  p.stage->find("c")->rotation = 0.0001;
  p.draw();
  EXPECT_EQ(p.img.at(115, 125).r, 255);
  EXPECT_EQ(p.img.at(230, 125).a, 0);
}

// The dark pixels of a picture: their count and bounding box.
struct Ink { int count = 0, x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1; };
Ink darkInk(const RgbaImage& img) {
  Ink ink;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      RgbaImage::Px c = img.at(x, y);
      if (c.a < 128 || c.r > 100) continue;
      ++ink.count;
      ink.x0 = std::min(ink.x0, x); ink.x1 = std::max(ink.x1, x);
      ink.y0 = std::min(ink.y0, y); ink.y1 = std::max(ink.y1, y);
    }
  return ink;
}

std::string textClip(const std::string& align, const std::string& value = "Hello") {
  // The box is stage (100..400, 50..90).
  return R"({ "classes": { "Main": { "layers": [ [ { "name": "t", "text": { "value": ")" + value +
         R"(", "size": 20, "color": "#000000", "align": ")" + align +
         R"(", "x": 100, "y": 50, "w": 300, "h": 40 } } ] ] } } })";
}

TEST(Render, TextStaysInItsBoxAlignedAndCentred) {
  struct Case { const char* align; int expectedCentreX; };
  for (const Case& c : {Case{"left", -1}, Case{"center", 250}, Case{"right", -1}}) {
    SCOPED_TRACE(c.align);
    Picture p = started(textClip(c.align));
    p.draw();
    Ink ink = darkInk(p.img);
    ASSERT_GT(ink.count, 100);
    EXPECT_GE(ink.x0, 100); EXPECT_LE(ink.x1, 400);
    EXPECT_GE(ink.y0, 50); EXPECT_LE(ink.y1, 90);
    // Capitals and lower case without descenders sit about the box's middle line.
    EXPECT_NEAR((ink.y0 + ink.y1) / 2.0, 70, 4);
    const std::string align = c.align;
    if (align == "left") { EXPECT_LE(ink.x0, 104); }
    if (align == "right") { EXPECT_GE(ink.x1, 396); }
    if (c.expectedCentreX > 0) { EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, c.expectedCentreX, 3); }
  }
}

TEST(Render, TextFromCodeSplitsLinesAndSurvivesBrokenBytes) {
  Picture p = started(textClip("center"));
  Clip* t = p.stage->find("t");
  p.draw();
  Ink one = darkInk(p.img);

  t->text = "Hello\nHello";
  p.draw();
  Ink two = darkInk(p.img);
  EXPECT_NEAR(two.count, 2 * one.count, one.count / 10);
  EXPECT_GT(two.y1 - two.y0, 2 * (one.y1 - one.y0));
  EXPECT_NEAR((two.y0 + two.y1) / 2.0, 70, 4);  // the block as a whole is centred

  // Bytes that are no text must not stop the canvas: the field and what follows still draw.
  t->text = std::string("Hel\xff\xc3lo");
  p.draw();
  EXPECT_GT(darkInk(p.img).count, one.count / 2);

  t->text = "";
  p.draw();
  EXPECT_EQ(darkInk(p.img).count, 0);
}

TEST(Render, GlowAddsAColouredHaloAroundTheShape) {
  Picture p = started(oneClip(kRedRect));  // stage x 110..130, y 70..90
  p.draw();
  EXPECT_EQ(inked(p.img, 0, 0, 800, 480), 400);

  Clip* c = p.stage->find("c");
  c->glow.on = true;
  c->glow.color = Color{0, 1, 0, 1};
  c->glow.blur = 6;
  c->glow.strength = 2;
  p.draw();
  RgbaImage::Px near = p.img.at(132, 80), inside = p.img.at(120, 80);
  EXPECT_GT(near.a, 60);
  EXPECT_EQ(near.g, 255);
  EXPECT_EQ(near.r, 0);
  EXPECT_EQ(inside.r, 255);  // the content lies on top of its halo
  EXPECT_EQ(inside.g, 0);
  EXPECT_EQ(inked(p.img, 0, 0, 100, 480) + inked(p.img, 150, 0, 800, 480), 0);  // it fades out

  // At scale 2 the halo reaches as far in stage units.
  p.draw(2);
  EXPECT_GT(p.img.at(264, 160).a, 60);
  EXPECT_EQ(inked(p.img, 0, 0, 200, 960), 0);

  // A half-transparent glowing clip fades halo and content together.
  c->alpha = 0.5;
  p.draw();
  EXPECT_NEAR(p.img.at(120, 80).a, 128, 1);
  EXPECT_LT(p.img.at(132, 80).a, near.a);

  // Under a mask the glow's layer covers only the mask's rectangle (104..144, 64..96): the
  // halo must still land around the shape, cut at the rectangle.
  Picture m = started(oneClip(kRedRect, R"(, [ { "name": "m", "x": 104, "y": 64, "shapes": [
      { "type": "rect", "x": 0, "y": 0, "w": 40, "h": 32, "fill": "#000" } ] } ])"));
  Clip* masked = m.stage->find("c");
  masked->glow = c->glow;
  masked->setMask(m.stage->find("m"));
  m.draw();
  EXPECT_GT(m.img.at(132, 80).a, 60);
  EXPECT_EQ(m.img.at(132, 80).g, 255);
  EXPECT_EQ(m.img.at(106, 80).a, m.img.at(133, 80).a);  // both sides alike
  EXPECT_EQ(inked(m.img, 0, 0, 104, 480) + inked(m.img, 144, 0, 800, 480), 0);
}

// ---- the fixture library ----------------------------------------------------------------------

std::shared_ptr<const Library> fixture() {
  Library::Result r = Library::loadDirectory(FIXTURE_DIR "/basic");
  EXPECT_EQ(r.error, "");
  return r.library;
}

TEST(Render, FixtureRoomShowsItsPieces) {
  Stage stage(fixture(), "Main");
  ASSERT_TRUE(stage.start());
  stage.root().gotoAndStop("room");
  RgbaImage img;
  std::string error;
  ASSERT_TRUE(renderStage(stage, 1, img, error)) << error;
  RgbaImage::Px top = img.at(5, 470), token = img.at(196, 236), box = img.at(540, 230);
  EXPECT_NEAR(img.at(790, 0).b, 0x6b, 2);   // the background gradient's first colour on top
  EXPECT_LT(top.b, 0x40);                   // and darker at the bottom
  EXPECT_GT(token.r, 180);                  // the token's light spot
  EXPECT_NEAR(box.r, 0x8d, 2);              // the box body
  EXPECT_NEAR(box.g, 0x5b, 2);
  // The label's light text lies inside its box (20, 20, 300, 30).
  int light = 0;
  for (int y = 20; y < 50; ++y)
    for (int x = 20; x < 320; ++x) light += img.at(x, y).r > 200;
  EXPECT_GT(light, 30);

  std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "render_test";
  std::filesystem::create_directories(dir);
  std::filesystem::path file = dir / "fixture_room.png";
  ASSERT_TRUE(writePng(stage, file.string(), 1, error)) << error;
  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  EXPECT_EQ(cairo_image_surface_get_width(png), 800);
  cairo_surface_destroy(png);
}

TEST(Render, ClassPicturesAndTheirErrors) {
  auto lib = fixture();
  std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "render_test";
  std::filesystem::create_directories(dir);
  std::string error;
  // A button is cropped to its bounds (stroke included) and a margin; the whole stage for the root.
  struct Shot { const char* cls; int frame; double scale; int w, h; };
  for (const Shot& s : {Shot{"Button", 1, 2, 236, 136}, Shot{"Main", 3, 1, 800, 480}, Shot{"Box", 2, 1, 0, 0}}) {
    SCOPED_TRACE(s.cls);
    std::string file = (dir / (std::string(s.cls) + ".png")).string();
    ASSERT_TRUE(renderClassToPng(lib, s.cls, s.frame, file, s.scale, error)) << error;
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    if (s.w) {
      EXPECT_EQ(cairo_image_surface_get_width(png), s.w);
      EXPECT_EQ(cairo_image_surface_get_height(png), s.h);
    } else {
      // The open box shows its lid 30 units up: the picture is taller than the closed one's.
      std::string closed = (dir / "Box-closed.png").string();
      ASSERT_TRUE(renderClassToPng(lib, "Box", 1, closed, 1, error));
      cairo_surface_t* c = cairo_image_surface_create_from_png(closed.c_str());
      EXPECT_EQ(cairo_image_surface_get_height(png), cairo_image_surface_get_height(c) + 30);
      cairo_surface_destroy(c);
    }
    cairo_surface_destroy(png);
  }

  struct Bad { const char* cls; int frame; double scale; std::string file; const char* message; };
  const Bad bad[] = {
      {"Nothing", 1, 1, (dir / "n.png").string(), "no clip class \"Nothing\""},
      {"Box", 3, 1, (dir / "b.png").string(), "class \"Box\" has frames 1 to 2, not 3"},
      {"Box", 0, 1, (dir / "b.png").string(), "class \"Box\" has frames 1 to 2, not 0"},
      {"Box", 1, 0, (dir / "b.png").string(), "the scale must be a positive number"},
      {"Box", 1, -1, (dir / "b.png").string(), "the scale must be a positive number"},
      {"Main", 1, 100, (dir / "b.png").string(), "the picture would be too large (80000 x 48000 pixels)"},
      {"Box", 1, 1, (dir / "no-such-folder" / "b.png").string(), "cannot write "},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.message);
    error.clear();
    EXPECT_FALSE(renderClassToPng(lib, b.cls, b.frame, b.file, b.scale, error));
    EXPECT_EQ(error.rfind(b.message, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace plat
