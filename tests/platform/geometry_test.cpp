// Transforms and rectangles: the placement order of transforms and the overlap test.
#include <gtest/gtest.h>

#include "platform/geometry.h"

namespace plat {
namespace {

void expectPoint(Point p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(Matrix, ComposeScalesThenRotatesThenMoves) {
  Matrix m = Matrix::compose(100, 50, 2, 3, 90);
  // (1, 0) scaled to (2, 0), turned a quarter clockwise on screen to (0, 2), moved.
  expectPoint(m.apply(Point{1, 0}), 100, 52);
  // (0, 1) scaled to (0, 3), turned to (-3, 0), moved.
  expectPoint(m.apply(Point{0, 1}), 97, 50);
  expectPoint(m.apply(Point{0, 0}), 100, 50);
}

TEST(Matrix, ProductAppliesTheRightFactorFirst) {
  Matrix parent = Matrix::compose(10, 0, 2, 2, 0), child = Matrix::compose(5, 5, 1, 1, 0);
  expectPoint((parent * child).apply(Point{1, 1}), 10 + 2 * 6, 2 * 6);
}

TEST(Matrix, InverseUndoesAndSingularGivesZero) {
  Matrix m = Matrix::compose(-30, 12, 1.5, -0.5, 33);
  Point p{7, -4};
  Point back = m.inverse().apply(m.apply(p));
  expectPoint(back, p.x, p.y);
  Matrix flat = Matrix::compose(10, 10, 0, 1, 0);  // scaled to nothing: no point maps back
  Matrix inv = flat.inverse();
  EXPECT_EQ(inv.a, 0);
  EXPECT_EQ(inv.d, 0);
  expectPoint(inv.apply(Point{5, 5}), 0, 0);
}

TEST(Matrix, RectBecomesTheBoundingBoxOfItsCorners) {
  Rect r = Matrix::compose(0, 0, 1, 1, 45).apply(Rect{0, 0, 10, 10});
  double h = 10 / std::sqrt(2.0);
  EXPECT_NEAR(r.x, -h, 1e-9);
  EXPECT_NEAR(r.y, 0, 1e-9);
  EXPECT_NEAR(r.w, 2 * h, 1e-9);
  EXPECT_NEAR(r.h, 2 * h, 1e-9);
  EXPECT_TRUE(Matrix::compose(5, 5, 2, 2, 30).apply(Rect{}).empty());
}

TEST(Rect, EmptyGrowsFromItsFirstPoint) {
  Rect r;
  EXPECT_TRUE(r.empty());
  EXPECT_FALSE(r.contains({0, 0}));
  r.add(Point{5, 5});
  EXPECT_FALSE(r.empty());  // a single point is a rectangle of no size, not an empty one
  EXPECT_TRUE(r.contains({5, 5}));
  r.add(Rect{});            // adding an empty rectangle changes nothing
  r.add(Point{-5, 10});
  EXPECT_DOUBLE_EQ(r.x, -5);
  EXPECT_DOUBLE_EQ(r.w, 10);
  EXPECT_DOUBLE_EQ(r.h, 5);
}

// The overlap test: touching edges and corners count as overlapping; empty rectangles never do.
TEST(Rect, IntersectsCountsTouchingAsOverlap) {
  Rect a{0, 0, 10, 10};
  struct Row { Rect b; bool overlaps; const char* what; };
  for (const Row& row : std::vector<Row>{
           {{5, 5, 10, 10}, true, "overlapping"},
           {{2, 2, 3, 3}, true, "inside"},
           {{-5, -5, 20, 20}, true, "around"},
           {{10, 0, 5, 5}, true, "touching the right edge"},
           {{0, 10, 5, 5}, true, "touching the bottom edge"},
           {{10, 10, 5, 5}, true, "touching a corner"},
           {{10.001, 0, 5, 5}, false, "just right of it"},
           {{0, -5.5, 5, 5}, false, "just above it"},
           {{20, 20, 5, 5}, false, "far away"},
           {{3, 3, 0, 0}, true, "a point inside"},
           {{}, false, "empty"},
       }) {
    EXPECT_EQ(a.intersects(row.b), row.overlaps) << row.what;
    EXPECT_EQ(row.b.intersects(a), row.overlaps) << row.what << " (the other way round)";
  }
}

}  // namespace
}  // namespace plat
