// Loading the clip library: JSON files into classes and drawings, checked through and through.
//
// A load runs in passes, so that names may refer to each other across files in any order:
//   1. parse every file; read its drawings (kept as sources) and its classes;
//   2. append the "extend" layers to their classes;
//   3. build every drawing (following "use" between drawings);
//   4. check that every placed class and drawing exists, and that no class places itself.
// The first fault stops the load with one message; nothing is thrown out of load().
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/art_fields.h"
#include "platform/sounds.h"

namespace plat {
namespace {

using art::Member;
using art::quote;
using art::Value;
using art::Where;

class Loader {
 public:
  // `later`: the drawings are left to build when asked for; the documents and the builder
  // are then handed on for that (`docs`, `builder`).
  std::shared_ptr<Library> run(const std::vector<std::pair<std::string, std::string>>& sources, bool later = false) {
    docs_.reserve(sources.size());  // the drawing sources point into these documents
    for (const auto& [file, content] : sources) docs_.push_back(art::readDocument(file, content));
    for (size_t i = 0; i < sources.size(); ++i) readFile(sources[i].first, docs_[i].root);
    for (const Extend& e : extends_) applyExtend(e);
    if (!later) drawings_->buildAll();
    checkReferences();
    checkCycles();
    return lib_;
  }
  std::vector<art::Document> docs() { return std::move(docs_); }
  std::unique_ptr<art::DrawingBuilder> builder() { return std::move(drawings_); }

 private:
  struct Extend {
    std::string_view file, name;
    const Value* body;
  };

  std::shared_ptr<Library> lib_ = std::make_shared<Library>();
  std::vector<art::Document> docs_;
  std::unique_ptr<art::DrawingBuilder> drawings_ = std::make_unique<art::DrawingBuilder>(lib_->drawings_);
  std::vector<Extend> extends_;
  std::map<std::string, std::string_view> soundFiles_;  // where each sound was defined
  // The layers each class and each extension brought, in the order they were read: the
  // classes and drawings they place are checked through these once every file is read.
  struct Holder {
    std::string_view file, name;
    bool extension;
    const ClipClass* c;
    size_t first, count;  // its layers in the class
  };
  std::vector<Holder> holders_;

  void readFile(std::string_view file, const Value& doc) {
    Where w{file};
    art::checkObject(doc, w, "a library file");
    static constexpr std::string_view kNames[] = {"drawings", "classes", "extend", "sounds"};
    const Value* f[4];
    art::readFields(doc, w, kNames, f);
    if (const Value* drawings = f[0]) {
      art::checkObject(*drawings, w / "\"drawings\"", "a map of drawings by name");
      for (const Member* m : art::sortedMembers(*drawings))
        drawings_->add(std::string(m->key), m->value, w.named("drawing ", m->key), 1);
    }
    if (const Value* classes = f[1]) {
      art::checkObject(*classes, w / "\"classes\"", "a map of classes by name");
      for (const Member* m : art::sortedMembers(*classes)) readClass(file, m->key, m->value);
    }
    if (const Value* ext = f[2]) {
      art::checkObject(*ext, w / "\"extend\"", "a map of classes by name");
      for (const Member* m : art::sortedMembers(*ext)) extends_.push_back({file, m->key, &m->value});
    }
    if (const Value* sounds = f[3]) {
      art::checkObject(*sounds, w / "\"sounds\"", "a map of sounds by name");
      for (const Member* m : art::sortedMembers(*sounds)) readSound(file, m->key, m->value);
    }
  }

  void readSound(std::string_view file, std::string_view name, const Value& body) {
    Where w = Where{file}.named("sound ", name);
    if (name.empty()) w.fail("a sound needs a name");
    std::string key(name);
    if (auto it = soundFiles_.find(key); it != soundFiles_.end()) w.fail("the sound name is already used in " + std::string(it->second));
    lib_->sounds_.emplace(key, art::readSound(body, w));
    soundFiles_.emplace(std::move(key), file);
  }

  void readClass(std::string_view file, std::string_view name, const Value& body) {
    Where w = Where{file}.named("class ", name);
    if (name.empty()) w.fail("a class needs a name");
    std::string key(name);
    auto existing = lib_->classes_.lower_bound(key);
    if (existing != lib_->classes_.end() && existing->first == key)
      w.fail("the class name is already used in " + existing->second.file);
    art::checkObject(body, w, "a class");
    static constexpr std::string_view kNames[] = {"frames", "labels", "layers"};
    const Value* f[3];
    art::readFields(body, w, kNames, f);
    ClipClass c;
    c.name = key;
    c.file = file;
    c.frames = art::wholeNumber(f[0], "frames", 1, w);
    if (c.frames < 1) w.fail("\"frames\" " + std::to_string(c.frames) + " must be at least 1");
    if (f[1]) readLabels(*f[1], w, c);
    ClipClass& stored = lib_->classes_.emplace_hint(existing, std::move(key), std::move(c))->second;
    if (f[2]) readLayers(f[2], w, stored, {file, name, false, &stored, 0, 0});
  }

  void readLabels(const Value& labels, const Where& w, ClipClass& c) {
    Where lw = w / "labels";
    art::checkObject(labels, lw, "a map of label to frame");
    for (const Member* m : art::sortedMembers(labels)) {
      if (m->key.empty()) lw.fail("a label needs a name");
      int f = art::wholeNumber(&m->value, m->key, 1, lw);
      if (f < 1 || f > c.frames)
        lw.fail(quote(m->key) + " " + std::to_string(f) + " is outside the class's " + std::to_string(c.frames) +
                " frames");
      for (const auto& [other, frame] : c.labels)
        if (frame == f) lw.fail(quote(m->key) + " is on frame " + std::to_string(f) + ", which already carries " + quote(other));
      c.labels.emplace_back(m->key, f);
    }
    std::sort(c.labels.begin(), c.labels.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  }

  // Layers ("layers": [[PLACEMENT, ...], ...]) appended on top of the class's.
  void readLayers(const Value* value, const Where& w, ClipClass& c, Holder holder) {
    const Value& layers = art::list(value, "layers", w);
    holder.first = c.layers.size();
    holder.count = layers.size();
    holders_.push_back(holder);
    c.layers.reserve(c.layers.size() + layers.size());
    for (size_t li = 0; li < layers.size(); ++li) {
      Where lw = w.numbered("layer ", static_cast<int>(li + 1));
      const Value& placements = layers[li];
      if (!placements.is_array()) lw.fail("must be a list of placements, not " + art::shortDump(placements));
      std::vector<Placement> layer;
      layer.reserve(placements.size());
      int index = static_cast<int>(c.layers.size() + 1);  // the layer's place in the finished class
      for (size_t pi = 0; pi < placements.size(); ++pi)
        layer.push_back(readPlacement(placements[pi], lw.andNumbered("placement ", static_cast<int>(pi + 1)), c, index,
                                      static_cast<int>(pi + 1)));
      c.layers.push_back(std::move(layer));
    }
  }

  // The keys of a placement; the transform's come last, in the order of kKeyframeNames after "f".
  enum PlacementKey { kName, kClass, kDraw, kShapes, kText, kFrom, kTo, kKeys, kTransform };
  static constexpr std::string_view kPlacementNames[] = {"name", "class", "draw", "shapes", "text", "from", "to", "keys",
                                                          "x", "y", "sx", "sy", "r", "a", "tween"};
  static constexpr std::string_view kKeyframeNames[] = {"f", "x", "y", "sx", "sy", "r", "a", "tween"};

  Placement readPlacement(const Value& p, const Where& w, const ClipClass& c, int layer, int slot) {
    art::checkObject(p, w, "a placement");
    const Value* f[std::size(kPlacementNames)];
    art::readFields(p, w, kPlacementNames, f);
    int kinds = !!f[kClass] + !!f[kDraw] + !!f[kShapes] + !!f[kText];
    if (kinds == 0) w.fail("needs one of \"class\", \"draw\", \"shapes\" or \"text\"");
    if (kinds > 1) w.fail("takes only one of \"class\", \"draw\", \"shapes\" and \"text\"");

    Placement pl;
    pl.instance = art::text(f[kName], "name", "", w);
    if (f[kName] && pl.instance.empty()) w.fail("\"name\" cannot be empty");
    if (f[kClass]) {
      pl.kind = Placement::Kind::Class;
      pl.ref = art::text(f[kClass], "class", "", w);
    } else if (f[kDraw]) {
      pl.kind = Placement::Kind::Drawing;
      pl.ref = art::text(f[kDraw], "draw", "", w);
    } else if (f[kShapes]) {
      pl.kind = Placement::Kind::Drawing;
      // A made-up name for the inlined drawing: "Class/layer.placement".
      std::string layerText = std::to_string(layer), slotText = std::to_string(slot);
      pl.ref.reserve(c.name.size() + layerText.size() + slotText.size() + 2);
      pl.ref.append(c.name).append(1, '/').append(layerText).append(1, '.').append(slotText);
      drawings_->add(pl.ref, *f[kShapes], w, w.parts());
    } else {
      pl.kind = Placement::Kind::Text;
      Where tw = w / "\"text\"";
      const Value& t = *f[kText];
      art::checkObject(t, tw, "a text field");
      const Value* tf[art::kTextFields.size()];
      art::readFields(t, tw, art::kTextFields, tf);
      art::textStyle(tf, tw, pl.text, pl.textValue);
    }

    pl.first = art::wholeNumber(f[kFrom], "from", 1, w);
    pl.last = art::wholeNumber(f[kTo], "to", c.frames, w);
    if (pl.first < 1) w.fail("\"from\" " + std::to_string(pl.first) + " is before frame 1");
    if (pl.first > c.frames) w.fail("\"from\" " + std::to_string(pl.first) + " is beyond " + classFrames(c));
    if (pl.last > c.frames) w.fail("\"to\" " + std::to_string(pl.last) + " is beyond " + classFrames(c));
    if (pl.last < pl.first) w.fail("\"to\" " + std::to_string(pl.last) + " is before \"from\" " + std::to_string(pl.first));

    Keyframe first;
    first.frame = pl.first;
    first = readKey(f + kTransform, w, first);
    if (!f[kKeys]) {
      pl.keys.push_back(first);
      return pl;
    }
    const Value& keys = art::list(f[kKeys], "keys", w);
    pl.keys.reserve(keys.size() + 1);
    pl.keys.push_back(first);
    for (size_t i = 0; i < keys.size(); ++i) {
      Where kw = w.numbered("key ", static_cast<int>(i + 1));
      art::checkObject(keys[i], kw, "a keyframe");
      const Value* kf[std::size(kKeyframeNames)];
      art::readFields(keys[i], kw, kKeyframeNames, kf);
      if (!kf[0]) kw.fail("needs \"f\", its frame");
      int frame = art::wholeNumber(kf[0], "f", 0, kw);
      if (i == 0 && frame == pl.first) {  // amends the key the placement itself gives
        pl.keys[0] = readKey(kf + 1, kw, pl.keys[0]);
        continue;
      }
      auto fs = [frame] { return "\"f\" " + std::to_string(frame); };
      if (frame < pl.first) kw.fail(fs() + " is before the placement's first frame " + std::to_string(pl.first));
      if (frame > pl.last) kw.fail(fs() + " is beyond the placement's last frame " + std::to_string(pl.last));
      if (frame <= pl.keys.back().frame)
        kw.fail(fs() + " must come after the previous key's frame " + std::to_string(pl.keys.back().frame));
      Keyframe k = pl.keys.back();  // unspecified values carry over
      k.frame = frame;
      k.tween = false;
      pl.keys.push_back(readKey(kf + 1, kw, k));
    }
    return pl;
  }

  static std::string classFrames(const ClipClass& c) { return "the class's " + std::to_string(c.frames) + " frames"; }

  // The transform fields of a placement or a key (x, y, sx, sy, r, a, tween), over `base`.
  static Keyframe readKey(const Value* const* t, const Where& w, Keyframe base) {
    base.x = art::number(t[0], "x", base.x, w);
    base.y = art::number(t[1], "y", base.y, w);
    base.scaleX = art::number(t[2], "sx", base.scaleX, w);
    base.scaleY = art::number(t[3], "sy", base.scaleY, w);
    base.rotation = art::number(t[4], "r", base.rotation, w);
    base.alpha = art::number(t[5], "a", base.alpha, w);
    if (base.alpha < 0 || base.alpha > 1) w.fail("\"a\" " + art::shortDump(*t[5]) + " must be between 0 and 1");
    base.tween = art::boolean(t[6], "tween", base.tween, w);
    return base;
  }

  void applyExtend(const Extend& e) {
    Where w = Where{e.file}.named("extend ", e.name);
    auto it = lib_->classes_.find(std::string(e.name));
    if (it == lib_->classes_.end()) w.fail("no class " + quote(e.name) + " in the library to extend");
    art::checkObject(*e.body, w, "an extension");
    static constexpr std::string_view kNames[] = {"layers"};
    const Value* f[1];
    art::readFields(*e.body, w, kNames, f);
    readLayers(f[0], w, it->second, {e.file, e.name, true, &it->second, 0, 0});
  }

  // Every placed class and drawing exists; the first that does not is named where it was placed.
  void checkReferences() {
    for (const Holder& h : holders_)
      for (size_t li = 0; li < h.count; ++li) {
        const std::vector<Placement>& layer = h.c->layers[h.first + li];
        for (size_t pi = 0; pi < layer.size(); ++pi) {
          const Placement& p = layer[pi];
          bool isClass = p.kind == Placement::Kind::Class;
          if (isClass ? lib_->classes_.count(p.ref) : p.kind != Placement::Kind::Drawing || drawings_->has(p.ref)) continue;
          Where w = Where{h.file}.named(h.extension ? "extend " : "class ", h.name).numbered("layer ", static_cast<int>(li + 1));
          w.andNumbered("placement ", static_cast<int>(pi + 1))
              .fail(isClass ? "\"class\": no class " + quote(p.ref) + " in the library"
                            : "\"draw\": no drawing " + quote(p.ref) + " in the library");
        }
      }
  }

  // Depth-first through "class" placements; meeting a class still on the path is a cycle. The
  // path is kept in a list rather than on the call stack, so that a long chain of classes
  // placing each other cannot overflow it. A class is done when every class it places is: its
  // nesting depth and the clips it makes are then worked out from theirs, and checked against
  // the limits before anything builds a tree that deep or that large.
  void checkCycles() {
    enum State : uint8_t { Unseen, OnPath, Done };
    std::vector<const ClipClass*> classes;  // sorted by address, to find each one's state
    classes.reserve(lib_->classes_.size());
    for (const auto& entry : lib_->classes_) classes.push_back(&entry.second);
    std::sort(classes.begin(), classes.end(), std::less<const ClipClass*>());
    std::vector<State> states(classes.size(), Unseen);
    std::vector<int> depths(classes.size(), 0);
    std::vector<size_t> clips(classes.size(), 0);  // at most kMaxClips + 1: past that it is a fault
    auto index = [&](const ClipClass* c) {
      return static_cast<size_t>(std::lower_bound(classes.begin(), classes.end(), c, std::less<const ClipClass*>()) - classes.begin());
    };
    auto state = [&](const ClipClass* c) -> State& { return states[index(c)]; };
    struct Step {
      const ClipClass* c;
      size_t layer = 0, index = 0;  // the next placement to look at
    };
    std::vector<Step> path;
    for (const auto& [name, top] : lib_->classes_) {
      if (state(&top) != Unseen) continue;
      state(&top) = OnPath;
      path.push_back({&top});
      while (!path.empty()) {
        Step& at = path.back();
        const Placement* next = nullptr;
        while (!next && at.layer < at.c->layers.size()) {
          const std::vector<Placement>& layer = at.c->layers[at.layer];
          if (at.index == layer.size()) {
            ++at.layer;
            at.index = 0;
          } else if (layer[at.index++].kind == Placement::Kind::Class) {
            next = &layer[at.index - 1];
          }
        }
        if (!next) {
          finish(*at.c, index, depths, clips);
          state(at.c) = Done;
          path.pop_back();
          continue;
        }
        const ClipClass& placed = lib_->classes_.at(next->ref);
        State& seen = state(&placed);
        if (seen == OnPath) {
          std::string chain;
          auto from = std::find_if(path.begin(), path.end(), [&](const Step& s) { return s.c == &placed; });
          for (auto it = from; it != path.end(); ++it) chain += it->c->name + " -> ";
          Where{placed.file}.named("class ", placed.name).fail("classes place themselves in a cycle: " + chain + next->ref);
        }
        if (seen == Unseen) {
          seen = OnPath;
          path.push_back({&placed});
        }
      }
    }
  }

  // The depth and the clips of a class whose placed classes are all done.
  template <class Index>
  void finish(const ClipClass& c, const Index& index, std::vector<int>& depths, std::vector<size_t>& clips) {
    int depth = 1;
    size_t made = 0;
    const ClipClass* deepest = nullptr;
    for (const auto& layer : c.layers)
      for (const Placement& p : layer) {
        made = std::min(made + 1, Library::kMaxClips + 1);
        if (p.kind != Placement::Kind::Class) continue;
        const ClipClass* placed = &lib_->classes_.at(p.ref);
        size_t i = index(placed);
        made = std::min(made + clips[i], Library::kMaxClips + 1);
        if (depths[i] + 1 > depth) {
          depth = depths[i] + 1;
          deepest = placed;
        }
      }
    Where w = Where{c.file}.named("class ", c.name);
    if (depth > Library::kMaxNesting) {
      // The chain down to the bottom, its first classes and its last one.
      std::string chain = c.name;
      int shown = 1;
      for (const ClipClass* at = deepest; at;) {
        const ClipClass* below = nullptr;
        int want = depths[index(at)] - 1;
        for (const auto& layer : at->layers)
          for (const Placement& p : layer)
            if (!below && p.kind == Placement::Kind::Class && depths[index(&lib_->classes_.at(p.ref))] == want)
              below = &lib_->classes_.at(p.ref);
        if (shown < 3 || !below) chain += " -> " + at->name;
        else if (shown == 3) chain += " -> ...";
        ++shown;
        at = below;
      }
      w.fail("classes place each other more than " + std::to_string(Library::kMaxNesting) + " deep: " + chain);
    }
    if (made > Library::kMaxClips)
      w.fail("the class would make more than " + std::to_string(Library::kMaxClips) +
             " clips, counting what the classes it places make in turn");
    size_t i = index(&c);
    depths[i] = depth;
    clips[i] = made;
  }
};

// Eight bytes at a time: the art is a megabyte, hashed at every start.
uint64_t hashSources(const std::vector<std::pair<std::string, std::string>>& sources) {
  uint64_t h = 0x6a09e667f3bcc908ULL;
  auto mix = [&h](uint64_t v) {
    h = (h ^ v) * 0x9e3779b97f4a7c15ULL;
    h ^= h >> 29;
  };
  auto text = [&mix](const std::string& s) {
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      uint64_t v = 0;
      std::memcpy(&v, s.data() + i, 8);
      mix(v);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, s.data() + i, s.size() - i);
    mix(tail ^ (uint64_t(s.size()) << 56));
  };
  for (const auto& [name, content] : sources) {
    text(name);
    text(content);
  }
  return h;
}

}  // namespace

Library::Result Library::load(const std::vector<std::pair<std::string, std::string>>& sources) {
  try {
    Loader loader;
    std::shared_ptr<Library> library = loader.run(sources);
    library->sourceHash_ = hashSources(sources);
    return {library, ""};
  } catch (const art::LoadError& e) {
    return {nullptr, e.message};
  } catch (const std::exception& e) {
    return {nullptr, std::string("the library could not be loaded: ") + e.what()};
  } catch (...) {
    return {nullptr, "the library could not be loaded"};
  }
}

struct Library::Unbuilt {
  std::vector<std::pair<std::string, std::string>> sources;  // the texts the documents point into
  std::vector<art::Document> docs;
  std::unique_ptr<art::DrawingBuilder> builder;
  std::string fault;  // the first a drawing met
  // One step of building: a fault is kept, and no step runs after it.
  template <class Step>
  bool attempt(Step step) {
    if (!fault.empty()) return false;
    try {
      return step();
    } catch (const art::LoadError& e) {
      fault = e.message;
      return false;
    }
  }
};

Library::Result Library::loadDrawingsLater(std::vector<std::pair<std::string, std::string>> sources) {
  auto unbuilt = std::make_shared<Unbuilt>();
  unbuilt->sources = std::move(sources);
  try {
    Loader loader;
    std::shared_ptr<Library> library = loader.run(unbuilt->sources, true);
    library->sourceHash_ = hashSources(unbuilt->sources);
    unbuilt->docs = loader.docs();
    unbuilt->builder = loader.builder();
    library->unbuilt_ = std::move(unbuilt);
    return {library, ""};
  } catch (...) {
    // A fault: the one a load of everything at once finds first (a drawing's may come before
    // those found without the drawings).
    return load(unbuilt->sources);
  }
}

bool Library::buildDrawings(size_t n) const {
  return unbuilt_ && unbuilt_->attempt([&] { return unbuilt_->builder->buildNext(n); });
}

std::string Library::finishLoading() const {
  while (buildDrawings(64)) {
  }
  if (!unbuilt_) return "";
  std::shared_ptr<Unbuilt> unbuilt = std::move(unbuilt_);
  // As `load` gives it: the faults of drawings come in the order of their names there.
  return unbuilt->fault.empty() ? "" : load(unbuilt->sources).error;
}

Library::Result Library::loadDirectory(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {nullptr, dir + ": not a folder"};
  std::vector<std::string> names;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    // The folders walked are real ones inside `dir` (links to folders are not followed), so a
    // file that is no link lies at its path below `dir`; only a link needs the file system to
    // say where it leads.
    bool link = it->is_symlink(ec);
    names.push_back((link ? fs::relative(it->path(), dir, ec) : it->path().lexically_relative(dir)).generic_string());
  }
  if (ec) return {nullptr, dir + ": cannot be read: " + ec.message()};
  if (names.empty()) return {nullptr, dir + ": holds no .json files"};
  std::sort(names.begin(), names.end());
  std::vector<std::pair<std::string, std::string>> sources;
  sources.reserve(names.size());
  for (const std::string& name : names) {
    fs::path path = fs::path(dir) / name;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return {nullptr, name + ": cannot be read"};
    // Read in one piece at the size the file has, and whatever it has grown by since.
    std::error_code sizeEc;
    std::uintmax_t size = fs::file_size(path, sizeEc);
    std::string text(sizeEc ? 0 : static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (!in.bad() && in.peek() != std::char_traits<char>::eof()) {
      std::ostringstream rest;
      rest << in.rdbuf();
      text += rest.str();
    }
    if (in.bad()) return {nullptr, name + ": cannot be read"};
    sources.emplace_back(name, std::move(text));
  }
  return load(sources);
}

const ClipClass* Library::findClass(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

const SoundEffect* Library::findSound(const std::string& name) const {
  auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

const Drawing* Library::findDrawing(const std::string& name) const {
  auto it = drawings_.find(name);
  if (it != drawings_.end()) return &it->second;
  const Drawing* built = nullptr;  // a fault on the way leaves it missing; finishLoading reports it
  if (unbuilt_ && unbuilt_->builder->has(name))
    unbuilt_->attempt([&] { return (built = &unbuilt_->builder->buildNamed(name)) != nullptr; });
  return built;
}

int ClipClass::frameOf(const std::string& label) const {
  for (const auto& [name, frame] : labels)
    if (name == label) return frame;
  return 0;
}

std::string ClipClass::labelAt(int frame) const {
  std::string found;
  for (const auto& [name, f] : labels)
    if (f <= frame) found = name;
  return found;
}

Keyframe Placement::at(int frame) const {
  if (keys.empty()) return Keyframe{frame};
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].frame <= frame) ++i;
  Keyframe k = keys[i];
  if (k.tween && i + 1 < keys.size() && frame > k.frame) {
    const Keyframe& n = keys[i + 1];
    double t = static_cast<double>(frame - k.frame) / (n.frame - k.frame);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    k.x = mix(k.x, n.x); k.y = mix(k.y, n.y);
    k.scaleX = mix(k.scaleX, n.scaleX); k.scaleY = mix(k.scaleY, n.scaleY);
    k.rotation = mix(k.rotation, n.rotation); k.alpha = mix(k.alpha, n.alpha);
  }
  k.frame = frame;
  return k;
}

}  // namespace plat
