// The clip library loader: the fixture as the rest of the runtime sees it, and one message
// per fault for libraries that are wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/library.h"

namespace plat {
namespace {

using Sources = std::vector<std::pair<std::string, std::string>>;

std::shared_ptr<const Library> loadFixture() {
  Library::Result r = Library::loadDirectory(FIXTURE_DIR "/basic");
  EXPECT_EQ(r.error, "");
  return r.library;
}

TEST(Library, FixtureLoadsWithLabelsSpansAndExtension) {
  auto lib = loadFixture();
  ASSERT_TRUE(lib);
  const ClipClass* main = lib->findClass("Main");
  ASSERT_TRUE(main);
  EXPECT_EQ(main->frames, 5);
  EXPECT_EQ(main->file, "main.json");
  EXPECT_EQ(main->frameOf("room"), 3);
  EXPECT_EQ(main->frameOf("nowhere"), 0);
  // "at label X": the last labelled frame at or before the frame.
  EXPECT_EQ(main->labelAt(1), "start");
  EXPECT_EQ(main->labelAt(4), "room");
  EXPECT_EQ(main->labelAt(5), "end");
  EXPECT_EQ(lib->findClass("Box")->labelAt(0), "");

  // The extension from overlay.json lies on top of the class's own layers.
  const Placement& label = main->layers.back().at(0);
  EXPECT_EQ(label.instance, "label");
  EXPECT_EQ(label.kind, Placement::Kind::Text);
  EXPECT_EQ(label.textValue, "start");
  EXPECT_DOUBLE_EQ(label.text.box.w, 300);

  const Placement* arrow = nullptr;
  for (const auto& layer : main->layers)
    for (const Placement& p : layer)
      if (p.instance == "arrow") arrow = &p;
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->kind, Placement::Kind::Class);
  EXPECT_EQ(arrow->ref, "Arrow");
  EXPECT_FALSE(arrow->spans(1));
  EXPECT_TRUE(arrow->spans(2) && arrow->spans(4));
  EXPECT_FALSE(arrow->spans(5));

  // Inline shapes become drawings of their own that the library can find.
  const Placement& buttonFace = lib->findClass("Button")->layers[0][0];
  const Drawing* face = lib->findDrawing(buttonFace.ref);
  ASSERT_TRUE(face);
  EXPECT_TRUE(face->contains({50, 25}));
  EXPECT_FALSE(face->contains({150, 25}));
  EXPECT_NEAR(face->bounds.w, 102, 1e-9);  // the 100 wide rect and half its 2 wide stroke each side
}

TEST(Library, FixtureAnimationsFollowTheirKeys) {
  auto lib = loadFixture();
  ASSERT_TRUE(lib);
  // The spinner's blade: a motion tween from 0 degrees on frame 1 to 324 on frame 10.
  const Placement& blade = lib->findClass("Spinner")->layers[0][0];
  ASSERT_TRUE(blade.animated());
  EXPECT_DOUBLE_EQ(blade.at(1).rotation, 0);
  EXPECT_DOUBLE_EQ(blade.at(4).rotation, 108);
  EXPECT_DOUBLE_EQ(blade.at(10).rotation, 324);
  // The box's lid jumps between its keys: no tween.
  const Placement& lid = lib->findClass("Box")->layers[1][0];
  EXPECT_DOUBLE_EQ(lid.at(1).y, 0);
  EXPECT_DOUBLE_EQ(lid.at(2).y, -30);
  EXPECT_DOUBLE_EQ(lid.at(2).x, 0);
}

TEST(Library, KeyframesCarryValuesOverAndTweenOnlyWhereAsked) {
  auto r = Library::load({{"k.json", R"({"drawings": {"d": [{"type": "rect", "w": 1, "h": 1, "fill": "#000"}]},
      "classes": {"C": {"frames": 20, "layers": [[{"draw": "d", "x": 10, "sx": 2, "a": 0.5,
      "keys": [{"f": 5, "x": 30, "tween": true}, {"f": 9, "x": 70, "a": 1}, {"f": 13, "r": 90}]}]]}}})"}});
  ASSERT_EQ(r.error, "");
  const Placement& p = r.library->findClass("C")->layers[0][0];
  ASSERT_EQ(p.keys.size(), 4u);
  struct Row { int frame; double x, scaleX, alpha, rotation; };
  for (Row row : std::vector<Row>{
           {1, 10, 2, 0.5, 0},    // the placement's own key
           {4, 10, 2, 0.5, 0},    // no tween from the first key: holds
           {5, 30, 2, 0.5, 0},    // carries sx and a over
           {7, 50, 2, 0.75, 0},   // half-way through the tween
           {9, 70, 2, 1, 0},
           {12, 70, 2, 1, 0},     // no tween from frame 9
           {13, 70, 2, 1, 90},
           {20, 70, 2, 1, 90},    // the last key holds to the end of the span
       }) {
    Keyframe k = p.at(row.frame);
    EXPECT_DOUBLE_EQ(k.x, row.x) << "frame " << row.frame;
    EXPECT_DOUBLE_EQ(k.scaleX, row.scaleX) << "frame " << row.frame;
    EXPECT_DOUBLE_EQ(k.alpha, row.alpha) << "frame " << row.frame;
    EXPECT_DOUBLE_EQ(k.rotation, row.rotation) << "frame " << row.frame;
  }
}

TEST(Library, CommentsAreAllowedAndDrawingsMayComeFromLaterFiles) {
  auto r = Library::load({
      {"a.json", "// a class placing a drawing of the next file\n"
                 R"({"classes": {"C": {/* one frame */ "layers": [[{"draw": "later"}]]}}})"},
      {"b.json", R"({"drawings": {"later": [{"type": "use", "draw": "base", "x": 100}],
                                   "base": [{"type": "circle", "r": 10, "fill": "#fff"}]}})"},
  });
  ASSERT_EQ(r.error, "");
  const Drawing* later = r.library->findDrawing("later");
  ASSERT_TRUE(later);
  EXPECT_TRUE(later->contains({100, 0}));
  EXPECT_FALSE(later->contains({0, 0}));
}

// Escapes, surrogate pairs, comments and number forms read as their plain spellings do, mixed
// into otherwise plain documents.
TEST(Library, UnusualJsonReadsTheSameAsPlain) {
  struct Row { const char* value; const char* text; };
  const Row rows[] = {
      {R"("caf\u00e9")", "caf\xc3\xa9"},            // a \u escape
      {R"("tab\tquote\"slash\/")", "tab\tquote\"slash/"},
      {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},   // a surrogate pair
      {R"(/* a comment before a value */ "x")", "x"},
  };
  for (const Row& row : rows) {
    std::string doc = std::string(R"({"drawings": {"pic": [ // a comment after a bracket
        {"type": "text", "value": )") + row.value + R"(, "size": 1.0e1, "x": -0.5, "w": 2E2, "h": 20}]}})";
    Library::Result r = Library::load({{"t.json", doc}});
    ASSERT_EQ(r.error, "") << row.value;
    const Shape& s = r.library->findDrawing("pic")->shapes.at(0);
    EXPECT_EQ(s.text, row.text) << row.value;
    EXPECT_DOUBLE_EQ(s.textStyle.size, 10) << row.value;
    EXPECT_DOUBLE_EQ(s.textStyle.box.w, 200) << row.value;
  }
  // A number too large for a double is a fault, named, not an infinity drawn somewhere.
  Library::Result big = Library::load(
      {{"t.json", R"({"drawings": {"pic": [{"type": "circle", "r": 1e400, "fill": "#fff"}]}})"}});
  EXPECT_EQ(big.library, nullptr);
  EXPECT_NE(big.error.find("t.json"), std::string::npos) << big.error;
}

// Numbers keep the kind they are written in (whole without a sign, whole with one, or with a
// point or exponent), and a message prints the value as written in that kind, whether or not
// the file holds a \u escape elsewhere.
TEST(Library, NumbersOfEachKindGiveTheSameMessagesWithOrWithoutEscapes) {
  struct Row { const char* frames; const char* message; };
  const Row rows[] = {
      {"1.5", "\"frames\" must be a whole number, not 1.5"},
      {"-3", "\"frames\" -3 must be at least 1"},
      {"0.0", "\"frames\" 0 must be at least 1"},
      {"-0", "\"frames\" 0 must be at least 1"},
      {"1e10", "\"frames\" 10000000000.0 is out of range: a class has at most 10000 frames"},
      {"18446744073709551615", "\"frames\" 18446744073709551615 is out of range: a class has at most 10000 frames"},
      {"-9223372036854775808", "\"frames\" -9223372036854775808 is out of range: a class has at most 10000 frames"},
      {"1234567890123456789012", "\"frames\" 1.2345678901234568e+21 is out of range: a class has at most 10000 frames"},
      {"\"2\"", "\"frames\" must be a whole number, not \"2\""},
      {"[2, {\"b\": 1, \"a\": null}]", "\"frames\" must be a whole number, not [2,{\"a\":null,\"b\":1}]"},
  };
  for (const Row& row : rows) {
    for (const char* name : {"plain", "caf\\u00e9"}) {
      std::string doc = std::string(R"({"classes": {")") + name + R"(": {"frames": )" + row.frames + "}}}";
      Library::Result r = Library::load({{"n.json", doc}});
      std::string where = std::string("n.json: class \"") + (name[0] == 'p' ? "plain" : "caf\xc3\xa9") + "\": ";
      EXPECT_EQ(r.error, where + row.message) << doc;
    }
  }
  Library::Result ok = Library::load({{"n.json", R"({"classes": {"C": {"frames": 2.0, "labels": {"end": 2e0}}}})"}});
  ASSERT_EQ(ok.error, "");
  EXPECT_EQ(ok.library->findClass("C")->frameOf("end"), 2);
}

// The reader works most decimals out itself; it must give the very double strtod gives. Each
// spelling is read as a placement's "x", in a file with and without a \u escape in the class
// name, and the values compared with strtod's bit for bit.
TEST(Library, DecimalsReadAsStrtodReadsThem) {
  std::vector<std::string> spellings = {"0.1", "-0.0", "0.30000000000000004", "123456789012345.6", "1234567890.12345",
                                        "9007199254740993", "9007199254740993.0", "1e22", "1e23", "1.5e-22", "1.5e-23",
                                        "4.9e-324", "2.2250738585072014e-308", "1.7976931348623157e308", "0.000001",
                                        "1E+2", "12e-1", "100000000000000000000000", "-1234567890123456789"};
  uint32_t seed = 2024;
  for (int i = 0; i < 300; ++i) {  // and decimals of every length and scale
    seed = seed * 1664525u + 1013904223u;
    std::string digits = std::to_string(seed % 100000) + std::to_string(seed >> 12);
    digits.resize(1 + seed % digits.size());
    size_t point = (seed >> 5) % (digits.size() + 1);
    std::string d = digits.substr(0, point) + (point == 0 ? "0" : "") + "." + digits.substr(point) + "1";
    if (seed % 3 == 0) d += "e" + std::to_string(static_cast<int>(seed >> 7) % 50 - 25);
    spellings.push_back((seed & 1 ? "-" : "") + d);
  }
  for (const std::string& x : spellings) {
    double read[2];
    for (int path = 0; path < 2; ++path) {
      std::string name = path == 0 ? "C" : "\\u0043";
      std::string doc = R"({"drawings": {"d": [{"type": "rect", "w": 1, "h": 1, "fill": "#000"}]}, "classes": {")" + name +
                        R"(": {"layers": [[{"draw": "d", "x": )" + x + "}]]}}}";
      Library::Result r = Library::load({{"x.json", doc}});
      ASSERT_EQ(r.error, "") << x;
      read[path] = r.library->findClass("C")->layers[0][0].keys[0].x;
    }
    EXPECT_EQ(std::memcmp(&read[0], &read[1], sizeof(double)), 0) << x << ": " << read[0] << " and " << read[1];
    const double exact = std::strtod(x.c_str(), nullptr);
    EXPECT_EQ(std::memcmp(&read[0], &exact, sizeof(double)), 0) << x << ": " << read[0] << ", strtod " << exact;
  }
}

// Strings without escapes are read where they lie in the file, those with escapes are copied
// out: neither may overwrite the other, in keys or in values, with or without an escape
// elsewhere in the file.
TEST(Library, EscapedAndPlainStringsSideBySideKeepTheirText) {
  for (const char* extra : {"", "\\u0041"}) {
    std::string doc = std::string(R"({"drawings": {"pic": [
        {"type": "text", "value": "one\ttab)") + extra + R"(", "w": 1, "h": 1},
        {"type": "text", "value": "two\nline", "w": 1, "h": 1},
        {"type": "text", "value": "plain", "w": 1, "h": 1},
        {"t\u0079pe": "text", "v\u0061lue": "three\"", "w": 1, "h": 1}]}})";
    Library::Result r = Library::load({{"s.json", doc}});
    ASSERT_EQ(r.error, "") << doc;
    const std::vector<Shape>& s = r.library->findDrawing("pic")->shapes;
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].text, std::string("one\ttab") + (*extra ? "A" : ""));
    EXPECT_EQ(s[1].text, "two\nline");
    EXPECT_EQ(s[2].text, "plain");
    EXPECT_EQ(s[3].text, "three\"");
  }
}

// Each bad library and the words its one message must contain.
struct BadCase {
  Sources files;
  std::vector<std::string> words;
};

const std::string kDraw = R"("drawings": {"d": [{"type": "rect", "w": 10, "h": 10, "fill": "#fff"}]})";

std::string withDrawing(const std::string& classes) { return "{" + kDraw + R"(, "classes": )" + classes + "}"; }
std::string shapes(const std::string& list) { return R"({"drawings": {"pic": )" + list + "}}"; }

TEST(Library, EveryFaultGivesOneMessageNamingWhereItIs) {
  std::vector<BadCase> cases = {
      {{{"a.json", "{\"classes\": {\"C\": {\"layers\": [[ {\"draw\": \"d\" ]]}}}"}}, {"a.json", "not valid JSON", "line 1"}},
      {{{"a.json", "[1, 2]"}}, {"a.json", "a library file"}},
      {{{"a.json", R"({"clases": {}})"}}, {"a.json", "unknown key \"clases\""}},
      {{{"a.json", R"({"classes": {"C": {"frames": 2}, "C": {"frames": 3}}})"}}, {"a.json", "\"C\" appears twice"}},
      {{{"a.json", withDrawing(R"({"C": {"frames": "ten"}})")}}, {"class \"C\"", "\"frames\" must be a whole number", "\"ten\""}},
      {{{"a.json", withDrawing(R"({"C": {"frames": 0}})")}}, {"class \"C\"", "\"frames\" 0 must be at least 1"}},
      {{{"a.json", withDrawing(R"({"C": {"speed": 2}})")}}, {"class \"C\"", "unknown key \"speed\""}},
      {{{"a.json", withDrawing(R"({"C": {"layers": [[{"draw": "d", "colour": 1}]]}})")}},
       {"class \"C\": layer 1, placement 1: unknown key \"colour\""}},
      {{{"a.json", withDrawing(R"({"C": {"frames": 3, "layers": [[{"draw": "d", "from": 3, "to": 2}]]}})")}},
       {"placement 1", "\"to\" 2 is before \"from\" 3"}},
      {{{"a.json", withDrawing(R"({"C": {"frames": 3, "layers": [[{"draw": "d", "from": 0}]]}})")}}, {"\"from\" 0 is before frame 1"}},
      {{{"a.json", withDrawing(R"({"C": {"frames": 4, "layers": [[{"draw": "d", "to": 3, "keys": [{"f": 4}]}]]}})")}},
       {"placement 1: key 1", "\"f\" 4 is beyond the placement's last frame 3"}},
      {{{"a.json", withDrawing(R"({"C": {"frames": 9, "layers": [[{"draw": "d", "keys": [{"f": 5}, {"f": 5}]}]]}})")}},
       {"key 2", "\"f\" 5 must come after the previous key's frame 5"}},
      {{{"a.json", withDrawing(R"({"C": {"frames": 9, "layers": [[{"draw": "d", "keys": [{"x": 5}]}]]}})")}}, {"key 1", "needs \"f\""}},
      {{{"a.json", withDrawing(R"({"C": {"layers": [[{"draw": "d", "a": 1.5}]]}})")}}, {"placement 1", "\"a\" 1.5 must be between 0 and 1"}},
      {{{"a.json", withDrawing(R"({"C": {"layers": [[{"draw": "d", "x": "left"}]]}})")}}, {"\"x\" must be a number"}},
      {{{"a.json", withDrawing(R"({"C": {"layers": [[{"name": "n"}]]}})")}}, {"placement 1", "needs one of"}},
      {{{"a.json", withDrawing(R"({"C": {"layers": [[{"draw": "d", "class": "C"}]]}})")}}, {"placement 1", "only one of"}},
      {{{"a.json", withDrawing(R"({"C": {"layers": [[{"draw": "d"}, {"class": "Nope"}]]}})")}},
       {"a.json: class \"C\": layer 1, placement 2", "no class \"Nope\""}},
      {{{"a.json", withDrawing(R"({"C": {"layers": [[{"draw": "missing"}]]}})")}}, {"class \"C\"", "no drawing \"missing\""}},
      {{{"a.json", withDrawing(R"({"C": {"frames": 5, "labels": {"end": 7}}})")}}, {"class \"C\": labels", "\"end\" 7", "5 frames"}},
      {{{"a.json", withDrawing(R"({"C": {"frames": 5, "labels": {"a": 2, "b": 2}}})")}}, {"labels", "frame 2", "already carries"}},
      {{{"a.json", withDrawing(R"({"A": {"layers": [[{"class": "B"}]]}})")},
        {"b.json", R"({"classes": {"B": {"layers": [[{"draw": "d"}, {"class": "A"}]]}}})"}},
       {"cycle", "A -> B -> A"}},
      {{{"a.json", withDrawing(R"({"A": {"layers": [[{"class": "A"}]]}})")}}, {"class \"A\"", "cycle", "A -> A"}},
      {{{"a.json", withDrawing(R"({"A": {}})")}, {"b.json", R"({"classes": {"A": {}}})"}},
       {"b.json: class \"A\"", "already used in a.json"}},
      {{{"a.json", "{" + kDraw + "}"}, {"b.json", "{" + kDraw + "}"}}, {"b.json: drawing \"d\"", "already used in a.json"}},
      {{{"a.json", R"({"extend": {"Ghost": {"layers": []}}})"}}, {"a.json: extend \"Ghost\"", "no class \"Ghost\""}},
      {{{"a.json", withDrawing(R"({"C": {"frames": 2}})")},
        {"b.json", R"({"extend": {"C": {"layers": [[{"draw": "d", "to": 3}]]}}})"}},
       {"b.json: extend \"C\": layer 1, placement 1", "\"to\" 3 is beyond the class's 2 frames"}},
      {{{"a.json", R"({"drawings": {"p": [{"type": "use", "draw": "q"}], "q": [{"type": "use", "draw": "p"}]}})"}},
       {"drawing", "cycle", "p -> q -> p"}},
      {{{"a.json", shapes(R"([{"type": "use", "draw": "nothing"}])")}}, {"drawing \"pic\": shape 1", "no drawing \"nothing\""}},
      {{{"a.json", shapes(R"([{"type": "rect", "w": 5, "h": 5, "fill": "#12"}])")}},
       {"drawing \"pic\": shape 1", "\"fill\"", "bad colour \"#12\""}},
      {{{"a.json", shapes(R"([{"type": "rect", "w": 5, "h": 5, "stroke": "#ggg"}])")}}, {"\"stroke\"", "bad colour \"#ggg\""}},
      {{{"a.json", shapes(R"([{"type": "rect", "w": 5, "h": 5, "fill": {"linear": [0, 0, 1, 1]}}])")}}, {"\"fill\"", "needs \"stops\""}},
      {{{"a.json", shapes(R"([{"type": "rect", "w": 5, "h": 5, "fill": {"radial": [0, 0, 1], "stops": [[0, "#fff"]]}}])")}},
       {"\"radial\" needs 6 numbers"}},
      {{{"a.json", shapes(R"([{"type": "rect", "w": 5, "h": 5, "fill": {"linear": [0, 0, 1, 1], "stops": [[0.5, "#fff"], [0.2, "#000"]]}}])")}},
       {"stop 2", "must not go down"}},
      {{{"a.json", shapes(R"([{"type": "path", "d": "M 0 0 L 10 x", "fill": "#fff"}])")}},
       {"drawing \"pic\": shape 1", "\"d\": bad path data", "expected a number", "character 12"}},
      {{{"a.json", shapes(R"([{"type": "star", "fill": "#fff"}])")}}, {"shape 1", "unknown shape type \"star\""}},
      {{{"a.json", shapes(R"([{"type": "rect", "w": 5, "h": 5}])")}}, {"shape 1", "needs a \"fill\" or a \"stroke\""}},
      {{{"a.json", shapes(R"([{"type": "rect", "w": 5, "fill": "#fff"}])")}}, {"shape 1", "needs \"h\""}},
      {{{"a.json", shapes(R"([{"type": "rect", "w": -5, "h": 5, "fill": "#fff"}])")}}, {"\"w\" cannot be negative"}},
      {{{"a.json", shapes(R"([{"type": "line", "points": [0, 0, 5, 5], "fill": "#fff", "stroke": "#000"}])")}},
       {"type \"line\"", "unknown key \"fill\""}},
      {{{"a.json", shapes(R"([{"type": "polygon", "points": [0, 0, 5, 5, 7], "fill": "#fff"}])")}}, {"pairs of numbers"}},
      {{{"a.json", shapes(R"([{"type": "polygon", "points": [0, 0, 5, 5], "fill": "#fff"}])")}}, {"at least 3 points"}},
      {{{"a.json", shapes(R"([{"type": "text", "value": "hi"}])")}}, {"shape 1", "\"w\" and \"h\""}},
      {{{"a.json", shapes(R"([{"type": "text", "value": "hi", "w": 9, "h": 9, "align": "middle"}])")}}, {"\"align\"", "\"middle\""}},
      {{{"a.json", withDrawing(R"({"C": {"layers": [[{"text": {"value": "t", "w": 5, "h": 5, "font": "x"}}]]}})")}},
       {"placement 1: \"text\"", "unknown key \"font\""}},
      {{{"a.json", withDrawing(R"({"C": {"layers": [[{"shapes": [{"type": "circle", "fill": "#fff"}]}]]}})")}},
       {"class \"C\": layer 1, placement 1: shape 1", "needs \"r\""}},
  };
  for (const BadCase& c : cases) {
    Library::Result r = Library::load(c.files);
    std::string shown = c.files[0].second;
    EXPECT_FALSE(r.library) << shown;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    for (const std::string& w : c.words) EXPECT_NE(r.error.find(w), std::string::npos) << "message: " << r.error << "\nwanted: " << w << "\nin: " << shown;
  }
}

// Of several faults in one object or map, the one reported is the same however the members
// are ordered in the file: the first unknown key by name, the maps worked through by name.
TEST(Library, OfTwoFaultsTheFirstByNameIsReported) {
  struct Row { std::string doc; const char* message; };
  const Row rows[] = {
      {withDrawing(R"({"C": {"layers": [[{"zeta": 1, "draw": "d", "alpha": 2}]]}})"),
       "a.json: class \"C\": layer 1, placement 1: unknown key \"alpha\""},
      {withDrawing(R"({"C": {"layers": [[{"alpha": 2, "draw": "d", "zeta": 1}]]}})"),
       "a.json: class \"C\": layer 1, placement 1: unknown key \"alpha\""},
      {withDrawing(R"({"Z": {"frames": 0}, "A": {"frames": -1}})"), "a.json: class \"A\": \"frames\" -1 must be at least 1"},
      {withDrawing(R"({"C": {"frames": 3, "labels": {"late": 2, "early": 2}}})"),
       "a.json: class \"C\": labels: \"late\" is on frame 2, which already carries \"early\""},
      {shapes(R"([{"type": "rect", "w": 1, "h": 1, "fill": "#fff", "zz": 1, "Zz": 2}])"),
       "a.json: drawing \"pic\": shape 1: type \"rect\": unknown key \"Zz\""},
  };
  for (const Row& row : rows) EXPECT_EQ(Library::load({{"a.json", row.doc}}).error, row.message) << row.doc;
}

// A long map of names is checked for a repeated name as a short object is, and the repeat
// reported is the first one in the file, even when a later object holds one too.
TEST(Library, ARepeatedNameInALongMapIsFound) {
  std::string drawings;
  for (int i = 0; i < 40; ++i) drawings += "\"d" + std::to_string(i) + R"(": [{"type": "circle", "r": 1, "fill": "#fff"}], )";
  std::string doc = R"({"drawings": {)" + drawings + R"("d3": [], "e": [{"type": "rect", "type": "rect"}]}})";
  EXPECT_EQ(Library::load({{"m.json", doc}}).error, "m.json: the key \"d3\" appears twice in one object");
  drawings += R"("late": [{"type": "rect", "type": "rect"}], )";
  EXPECT_EQ(Library::load({{"m.json", R"({"drawings": {)" + drawings + R"("d39": []}})"}}).error,
            "m.json: the key \"type\" appears twice in one object");
}

TEST(Library, TheMessageReadsAsOneSentenceFromFileToField) {
  auto r = Library::load({{"art/rooms.json", R"({"drawings": {"d": [{"type": "rect", "w": 1, "h": 1, "fill": "#000"}]},
      "classes": {"Door": {"frames": 10, "layers": [[{"draw": "d"}], [{"draw": "d", "to": 12}]]}}})"}});
  EXPECT_EQ(r.error, "art/rooms.json: class \"Door\": layer 2, placement 1: \"to\" 12 is beyond the class's 10 frames");
}

// Any cut of a good file, and any byte of it changed, loads or fails with a message; nothing crashes.
TEST(Library, DamagedFilesNeverCrashTheLoad) {
  std::ifstream in(FIXTURE_DIR "/basic/widgets.json");
  std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(good.size(), 1000u);
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    Library::Result r = Library::load({{"w.json", good.substr(0, cut)}});
    EXPECT_TRUE(r.library || !r.error.empty());
  }
  uint32_t seed = 12345;
  const char replacements[] = "{}[]\",:0-9.ex";
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1664525u + 1013904223u;
    std::string bad = good;
    bad[seed % bad.size()] = replacements[(seed >> 16) % (sizeof replacements - 1)];
    Library::Result r = Library::load({{"w.json", bad}});
    EXPECT_TRUE(r.library || !r.error.empty());
  }
  std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  EXPECT_NE(Library::load({{"deep.json", deep}}).error.find("nested"), std::string::npos);
}

// Long chains of classes placing each other, or of drawings using each other, never overflow
// the stack: the classes are checked without recursion, and a chain deeper than any art needs
// is a fault of its own (tests/platform/hostile_art_test.cpp has the classes' limit).
TEST(Library, LongChainsLoadOrFailWithoutCrashing) {
  std::string classes;
  for (int i = 0; i < 40000; ++i)
    classes += (i ? ", \"C" : "\"C") + std::to_string(i) + R"(": {"layers": [[{"class": "C)" + std::to_string(i + 1) + R"("}]]})";
  classes += R"(, "C40000": {})";
  EXPECT_NE(Library::load({{"c.json", R"({"classes": {)" + classes + "}}"}}).error.find("more than 64 deep"), std::string::npos);
  auto useChain = [](int n) {
    std::string drawings;
    for (int i = 0; i < n; ++i) drawings += "\"d" + std::to_string(i) + R"(": [{"type": "use", "draw": "d)" + std::to_string(i + 1) + R"("}], )";
    return Library::load({{"u.json", R"({"drawings": {)" + drawings + "\"d" + std::to_string(n) + R"(": [{"type": "circle", "r": 1, "fill": "#fff"}]}})"}});
  };
  Library::Result deepest = useChain(100);
  ASSERT_EQ(deepest.error, "");
  EXPECT_EQ(deepest.library->findDrawing("d0")->shapes.size(), 1u);
  EXPECT_NE(useChain(101).error.find("drawings use each other more than 100 deep"), std::string::npos);
  EXPECT_NE(useChain(100000).error.find("drawings use each other more than 100 deep"), std::string::npos);
}

TEST(Library, LoadDirectoryReadsSubfoldersInOrderAndNamesFilesRelatively) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("library_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "rooms");
  auto write = [&](const fs::path& p, const std::string& text) { std::ofstream(dir / p) << text; };
  write("a.json", withDrawing(R"({"First": {}})"));
  write("rooms/b.json", R"({"classes": {"Second": {"layers": [[{"draw": "d"}]]}}})");
  write("notes.txt", "not art");
  auto r = Library::loadDirectory(dir.string());
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.library->findClass("Second")->file, "rooms/b.json");

  write("rooms/c.json", R"({"classes": {"First": {}}})");
  r = Library::loadDirectory(dir.string());
  EXPECT_EQ(r.error.rfind("rooms/c.json: class \"First\"", 0), 0u) << r.error;
  EXPECT_NE(r.error.find("already used in a.json"), std::string::npos) << r.error;

  fs::remove_all(dir / "rooms");
  write("empty.json", "");
  r = Library::loadDirectory(dir.string());
  EXPECT_NE(r.error.find("empty.json: not valid JSON"), std::string::npos) << r.error;

  EXPECT_NE(Library::loadDirectory((dir / "nothing").string()).error, "");
  fs::remove_all(dir);
}

// ---- SVG path data -------------------------------------------------------------------------

std::string ops(const Path& p) {
  std::string s;
  for (const PathCmd& c : p.cmds) s += "MLCZ"[static_cast<int>(c.op)];
  return s;
}

Point lastPoint(const Path& p) {
  for (auto it = p.cmds.rbegin(); it != p.cmds.rend(); ++it) {
    if (it->op == PathCmd::Op::Cubic) return it->p[2];
    if (it->op != PathCmd::Op::Close) return it->p[0];
  }
  return {};
}

TEST(SvgPath, CommandsAbsoluteAndRelative) {
  struct Row { const char* d; const char* ops; Point end; };
  for (Row row : std::vector<Row>{
           {"M 10 20 L 30 40", "ML", {30, 40}},
           {"m10,20l5-5", "ML", {15, 15}},
           {"M0 0 10 0 10 10", "MLL", {10, 10}},           // pairs after a move are lines
           {"m 5 5 5 0 0 5", "MLL", {10, 10}},
           {"M0 0H10V20h-5v-5", "MLLLL", {5, 15}},
           {"M0 0C 1 1 2 2 3 3 S 5 5 6 6", "MCC", {6, 6}},
           {"M0 0c1 1 2 2 3 3s2 2 3 3", "MCC", {6, 6}},
           {"M0 0Q 5 5 10 0 T 20 0", "MCC", {20, 0}},
           {"M0 0q5 5 10 0t10 0", "MCC", {20, 0}},
           {"M0 0 L 10 0 L 10 10 Z", "MLLZ", {10, 10}},
           {"M0 0 L 10 0 Z L 0 10", "MLZML", {0, 10}},     // after Z a line starts from the subpath's start
           {"M0 0 L 10 0 z m 5 5 l 1 1", "MLZML", {6, 6}}, // relative move after z is from the start point
           {"M1e1 .5L-.5-1.5e0", "ML", {-0.5, -1.5}},
           {"M 0 0 A 10 10 0 0 1 20 0", "MCC", {20, 0}},   // half circle: two quarter cubics
           {"M 0 0 a10 10 0 1 0 0.01 0", "MCCCC", {0.01, 0}},
           {"M 0 0 A 0 5 0 0 1 20 0", "ML", {20, 0}},      // a zero radius is a line
           {"M 0 0 A 5 5 0 0 1 0 0", "M", {0, 0}},         // an arc to its own start draws nothing
           {"M0 0a5 5 0 105 5", "MCCC", {5, 5}},           // flags without separators
       }) {
    Path p;
    std::string error;
    ASSERT_TRUE(parseSvgPath(row.d, p, error)) << row.d << ": " << error;
    EXPECT_EQ(ops(p), row.ops) << row.d;
    Point e = lastPoint(p);
    EXPECT_NEAR(e.x, row.end.x, 1e-9) << row.d;
    EXPECT_NEAR(e.y, row.end.y, 1e-9) << row.d;
  }
}

TEST(SvgPath, ReflectedControlPointsAndArcShape) {
  Path p;
  std::string error;
  ASSERT_TRUE(parseSvgPath("M0 0 C 0 10 10 10 10 0 S 20 -10 20 0", p, error));
  EXPECT_NEAR(p.cmds[2].p[0].x, 10, 1e-9);   // the first control of S mirrors the last of C
  EXPECT_NEAR(p.cmds[2].p[0].y, -10, 1e-9);
  ASSERT_TRUE(parseSvgPath("M 0 0 A 10 10 0 0 1 20 0", p, error));
  // Sweep 1 (clockwise on screen, y down) from (0,0) to (20,0) bulges upwards: its middle is at (10,-10).
  EXPECT_NEAR(p.cmds[1].p[2].x, 10, 1e-9);
  EXPECT_NEAR(p.cmds[1].p[2].y, -10, 1e-9);
  // The flattened arc stays on the circle.
  for (const auto& poly : flatten(p))
    for (Point q : poly) EXPECT_NEAR(std::hypot(q.x - 10, q.y), 10, 0.05);
}

TEST(SvgPath, SyntaxErrorsSayWhatAndWhere) {
  struct Row { const char* d; const char* words; };
  for (Row row : std::vector<Row>{
           {"", "empty"},
           {"L 10 10", "must start with a move"},
           {"10 10", "must start with a move"},
           {"M 10", "expected a number at character 5"},
           {"M 0 0 X 5", "unknown command 'X' at character 7"},
           {"M 0 0 A 5 5 0 2 0 1 1", "arc flag"},
           {"M 0 0 Z 5 5", "cannot follow Z"},
           {"M 0 0 L 1e999 0", "out of range"},
       }) {
    Path p;
    std::string error;
    EXPECT_FALSE(parseSvgPath(row.d, p, error)) << row.d;
    EXPECT_NE(error.find(row.words), std::string::npos) << row.d << " gave: " << error;
  }
}

TEST(Colors, Formats) {
  auto c = parseColor("#f80");
  ASSERT_TRUE(c);
  EXPECT_DOUBLE_EQ(c->r, 1);
  EXPECT_NEAR(c->g, 0x88 / 255.0, 1e-12);
  c = parseColor("#00ff0080");
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->a, 128 / 255.0, 1e-12);
  EXPECT_DOUBLE_EQ(parseColor("none")->a, 0);
  for (const char* bad : {"", "#", "#12", "#12345", "#1234567", "#gggggg", "red", "fff", "#fff "})
    EXPECT_FALSE(parseColor(bad)) << bad;
}

// ---- hit testing of shapes ---------------------------------------------------------------

const Drawing& pic(const std::shared_ptr<const Library>& lib) { return *lib->findDrawing("pic"); }

std::shared_ptr<const Library> drawing(const std::string& list) {
  Library::Result r = Library::load({{"s.json", shapes(list)}});
  EXPECT_EQ(r.error, "") << list;
  return r.library;
}

TEST(Shapes, HitTestingByKind) {
  struct Probe { Point at; bool hit; };
  struct Row { const char* shapes; std::vector<Probe> probes; };
  for (const Row& row : std::vector<Row>{
           {R"([{"type": "rect", "x": 10, "y": 10, "w": 20, "h": 10, "fill": "#fff"}])",
            {{{10, 10}, true}, {{30, 20}, true}, {{20, 15}, true}, {{9, 15}, false}, {{20, 21}, false}}},
           {R"([{"type": "circle", "cx": 0, "cy": 0, "r": 10, "fill": "#fff"}])",
            {{{0, 0}, true}, {{9.9, 0}, true}, {{7, 7}, true}, {{7.5, 7.5}, false}, {{0, 10.2}, false}}},
           {R"([{"type": "ellipse", "cx": 0, "cy": 0, "rx": 20, "ry": 5, "fill": "#fff"}])",
            {{{19, 0}, true}, {{0, 6}, false}}},
           {R"([{"type": "roundrect", "x": 0, "y": 0, "w": 40, "h": 40, "radius": 10, "fill": "#fff"}])",
            {{{1, 1}, false}, {{20, 1}, true}, {{5, 5}, true}}},
           {R"([{"type": "polygon", "points": [0, 0, 20, 0, 0, 20], "fill": "#fff"}])",
            {{{5, 5}, true}, {{15, 15}, false}}},
           // A hole by the even-odd rule (the default), filled by the nonzero rule when both run the same way.
           {R"([{"type": "path", "d": "M0 0H30V30H0Z M10 10H20V20H10Z", "fill": "#fff"}])",
            {{{5, 5}, true}, {{15, 15}, false}}},
           {R"([{"type": "path", "d": "M0 0H30V30H0Z M10 10H20V20H10Z", "fill": "#fff", "rule": "nonzero"}])",
            {{{5, 5}, true}, {{15, 15}, true}}},
           {R"([{"type": "path", "d": "M0 0H30V30H0Z M10 10V20H20V10Z", "fill": "#fff", "rule": "nonzero"}])",
            {{{15, 15}, false}}},
           // A hairline is still hit a few units off its centre line; a wide stroke within half its width.
           {R"([{"type": "line", "points": [0, 0, 100, 0], "stroke": "#000", "width": 0.5}])",
            {{{50, 3}, true}, {{50, -3}, true}, {{50, 6}, false}, {{103, 0}, true}, {{110, 0}, false}}},
           {R"([{"type": "line", "points": [0, 0, 100, 0], "stroke": "#000", "width": 20}])",
            {{{50, 9.5}, true}, {{50, 10.5}, false}}},
           {R"([{"type": "line", "points": [0, 0, 50, 50, 100, 0], "stroke": "#000"}])",
            {{{50, 10}, false}, {{50, 49}, true}}},   // an open line has no inside
           // A stroked outline without a fill has no inside either.
           {R"([{"type": "rect", "x": 0, "y": 0, "w": 40, "h": 40, "stroke": "#000", "width": 2}])",
            {{{20, 20}, false}, {{0, 20}, true}, {{41, 20}, true}}},
           // A transparent fill takes hits (an invisible hotspot); "none" takes none.
           {R"([{"type": "rect", "w": 40, "h": 40, "fill": "#00000000"}])", {{{20, 20}, true}}},
           {R"([{"type": "rect", "w": 40, "h": 40, "fill": "none", "stroke": "none"}])", {{{20, 20}, false}}},
           {R"([{"type": "text", "value": "hi", "x": 10, "y": 10, "w": 50, "h": 20}])", {{{30, 20}, true}, {{5, 5}, false}}},
       }) {
    auto lib = drawing(row.shapes);
    ASSERT_TRUE(lib);
    for (const Probe& p : row.probes)
      EXPECT_EQ(pic(lib).contains(p.at), p.hit) << row.shapes << " at " << p.at.x << "," << p.at.y;
  }
}

TEST(Shapes, UseBakesTheTransformIn) {
  Library::Result r = Library::load({{"s.json", R"({"drawings": {
      "unit": [{"type": "rect", "x": 0, "y": 0, "w": 10, "h": 10, "fill": {"linear": [0, 0, 10, 0], "stops": [[0, "#fff"], [1, "#000"]]},
                "stroke": "#000", "width": 1}],
      "pic": [{"type": "use", "draw": "unit", "x": 100, "y": 50, "sx": 2, "sy": 2, "r": 90}]}})"}});
  ASSERT_EQ(r.error, "");
  const Drawing& d = *r.library->findDrawing("pic");
  ASSERT_EQ(d.shapes.size(), 1u);
  // Scaled by 2 then turned a quarter clockwise about its origin, then moved to (100, 50):
  // the square now covers x 80..100 and y 50..70.
  EXPECT_TRUE(d.contains({90, 60}));
  EXPECT_FALSE(d.contains({110, 60}));
  EXPECT_NEAR(d.bounds.x, 79, 1e-9);   // the stroke, 2 wide after scaling, reaches 1 outside
  EXPECT_NEAR(d.bounds.w, 22, 1e-9);
  EXPECT_DOUBLE_EQ(d.shapes[0].strokeWidth, 2);
  EXPECT_NEAR(d.shapes[0].fill.x1, 100, 1e-9);  // the gradient turns with the shape
  EXPECT_NEAR(d.shapes[0].fill.y1, 70, 1e-9);
}

TEST(Shapes, BoundsOfCurvesAndAlpha) {
  auto lib = drawing(R"([{"type": "circle", "cx": 50, "cy": 50, "r": 10, "fill": "#ffffff", "stroke": "#000", "width": 4, "alpha": 0.5}])");
  ASSERT_TRUE(lib);
  const Drawing& d = pic(lib);
  EXPECT_NEAR(d.bounds.x, 38, 1e-6);
  EXPECT_NEAR(d.bounds.right(), 62, 1e-6);
  EXPECT_DOUBLE_EQ(d.shapes[0].fill.color.a, 0.5);
  EXPECT_DOUBLE_EQ(d.shapes[0].stroke.color.a, 0.5);
}

// A sharp corner's mitred stroke reaches past half the width; the bounds must hold its tip.
TEST(Shapes, BoundsHoldMiteredCorners) {
  auto lib = drawing(R"([{"type": "polygon", "points": [0, -10, 40, 0, 0, 10], "stroke": "#000", "width": 4, "fill": "#fff"}])");
  ASSERT_TRUE(lib);
  const Rect& b = pic(lib).bounds;
  // The tip at (40, 0): the corner's half angle has sine 10 / sqrt(1700), so the miter reaches
  // 2 / that beyond the corner.
  EXPECT_NEAR(b.right(), 40 + 2 * std::sqrt(1700.0) / 10, 1e-9);
  EXPECT_NEAR(b.x, -2, 1e-9);  // the two blunt corners stay within the plain padding
}

// Drawings built when first asked for, then the rest: the same library as one built at once,
// and the same first fault, whether a drawing meets it when asked for or at the end.
TEST(Library, DrawingsBuiltLaterGiveTheSameLibraryAndFaults) {
  std::vector<std::pair<std::string, std::string>> art;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ART_DIR))
    if (e.path().extension() == ".json") {
      std::ifstream in(e.path(), std::ios::binary);
      art.emplace_back(e.path().filename().string(), std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
  std::sort(art.begin(), art.end());
  Library::Result now = Library::load(art), later = Library::loadDrawingsLater(art);
  ASSERT_EQ(now.error, "");
  ASSERT_EQ(later.error, "");
  EXPECT_EQ(later.library->sourceHash(), now.library->sourceHash());
  EXPECT_LT(later.library->drawings().size(), now.library->drawings().size() / 10) << "built before asked for";
  const std::string asked = now.library->drawings().rbegin()->first;
  ASSERT_TRUE(later.library->findDrawing(asked));
  EXPECT_FALSE(later.library->findDrawing("no such drawing"));
  while (later.library->buildDrawings(7)) {
  }
  ASSERT_EQ(later.library->finishLoading(), "");
  ASSERT_EQ(later.library->drawings().size(), now.library->drawings().size());
  for (const auto& [name, d] : now.library->drawings()) {
    const Drawing* other = later.library->findDrawing(name);
    ASSERT_TRUE(other) << name;
    ASSERT_EQ(d.shapes.size(), other->shapes.size()) << name;
    EXPECT_EQ(std::memcmp(&d.bounds, &other->bounds, sizeof d.bounds), 0) << name;
    for (size_t i = 0; i < d.shapes.size(); ++i) EXPECT_EQ(d.shapes[i].path.cmds.size(), other->shapes[i].path.cmds.size()) << name;
  }

  // Faults: in a drawing (met when asked for, or only at the end), beside a class's, in both.
  const std::string badShape = R"({"type": "rect", "w": "wide"})";
  const std::string good = R"({"type": "rect", "w": 10, "h": 10, "fill": "#fff"})";
  struct Row { const char* what; std::string drawings; std::string classes; const char* asked; };
  const Row rows[] = {
      {"a drawing asked for", "\"a\": [" + good + "], \"b\": [" + badShape + "]", "", "b"},
      {"a drawing not asked for", "\"a\": [" + good + "], \"b\": [" + badShape + "]", "", "a"},
      {"two drawings, the later asked for", "\"a\": [" + badShape + "], \"z\": [" + badShape + "]", "", "z"},
      {"a use of a missing drawing", "\"a\": [{\"use\": \"gone\"}]", "", "a"},
      {"a class placing a missing drawing, and a bad drawing",
       "\"b\": [" + badShape + "]", R"("C": {"layers": [[{"draw": "missing"}]]})", "b"},
  };
  for (const Row& row : rows) {
    std::string doc = "{\"drawings\": {" + row.drawings + "}" + (row.classes.empty() ? "" : ", \"classes\": {" + row.classes + "}") + "}";
    const std::vector<std::pair<std::string, std::string>> sources = {{"t.json", doc}};
    const std::string expected = Library::load(sources).error;
    ASSERT_NE(expected, "") << row.what;
    Library::Result r = Library::loadDrawingsLater(sources);
    std::string got = r.error;
    if (r.library) {
      r.library->findDrawing(row.asked);
      got = r.library->finishLoading();
    }
    EXPECT_EQ(got, expected) << row.what;
  }
}

}  // namespace
}  // namespace plat
