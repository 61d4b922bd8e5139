// What a front end needs from a game without knowing which game it is: the runner reads and
// sets state fields by name, hashes the state, and lists the views the gallery draws.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class Game {
 public:
  virtual ~Game() = default;
  // The field's value as text ("true", "false", "12", "01:05"); false if there is no such field.
  virtual bool getField(const std::string& name, std::string& value) const = 0;
  // Test set-up only. False with a message when the field or the value is not acceptable.
  virtual bool setField(const std::string& name, const std::string& value, std::string& error) = 0;
  // Every field of the game state.
  virtual uint64_t stateHash() const = 0;
  // Labels of the main timeline the gallery renders as views (empty: none).
  virtual std::vector<std::string> views() const { return {}; }
  // Labels of the main timeline the player can reach from where the game is now in one move,
  // likeliest first, for a front end that prepares them (empty: none).
  virtual std::vector<std::string> nextViews() const { return {}; }
  // Further pictures for the gallery (an open panel, a full bar): their names, and a way to
  // put a freshly started game into one. False for a name the game does not know.
  virtual std::vector<std::string> galleryScenes() const { return {}; }
  virtual bool showGalleryScene(const std::string& /*name*/) { return false; }
};

}  // namespace plat
