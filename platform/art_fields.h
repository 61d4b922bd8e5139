// Reading the fields of the art files with validation: every wrong value stops the load with
// one message that says where it is ("rooms.json: class \"Door\": layer 2, placement 1: ...").
#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/library.h"

namespace plat::art {

using json = nlohmann::json;

// The one kind of failure of a load; caught by Library::load and turned into its message.
struct LoadError {
  std::string message;
};

// The place of a value, outermost first: file, class or drawing, layer and placement, shape.
struct Where {
  std::string text;
  Where operator/(const std::string& part) const { return {text + ": " + part}; }
  [[noreturn]] void fail(const std::string& what) const { throw LoadError{text + ": " + what}; }
};

std::string quote(std::string_view name);       // "name" with its quotes
std::string shortDump(const json& value);        // a value as written, cut short if long

void checkObject(const json& v, const Where& w, std::string_view what);  // what: "a class"
void checkKeys(const json& obj, const Where& w, std::initializer_list<std::string_view> allowed);
double number(const json& obj, const char* key, double fallback, const Where& w);
int wholeNumber(const json& obj, const char* key, int fallback, const Where& w);
bool boolean(const json& obj, const char* key, bool fallback, const Where& w);
std::string text(const json& obj, const char* key, const std::string& fallback, const Where& w);
const json& array(const json& obj, const char* key, const Where& w);  // required
Color color(const json& obj, const char* key, Color fallback, const Where& w);
Color colorValue(const json& value, std::string_view key, const Where& w);  // the value itself
void textStyle(const json& obj, const Where& w, TextStyle& style, std::string& value);

// Builds every drawing of the library: the named ones and those inlined by placements'
// "shapes". Drawings may "use" each other in any order across files; a drawing that uses
// itself, directly or not, is an error.
class DrawingBuilder {
 public:
  explicit DrawingBuilder(std::map<std::string, Drawing>& out) : out_(out) {}
  // `origin` describes where the name was defined, for the message on a clash.
  void add(const std::string& name, const json& shapes, const Where& where, const std::string& origin);
  bool has(const std::string& name) const { return sources_.count(name) != 0; }
  void buildAll();

 private:
  struct Source {
    const json* shapes;
    Where where;
    std::string origin;
    enum class State { Waiting, Building, Done } state = State::Waiting;
  };
  const Drawing& build(const std::string& name, const Where& user);
  void readShape(const json& s, const Where& w, std::vector<Shape>& out);

  std::map<std::string, Drawing>& out_;
  std::map<std::string, Source> sources_;
  std::vector<std::string> building_;  // the chain of "use" being followed
};

}  // namespace plat::art
