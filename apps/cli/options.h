// The runner's command line: a verb, its operands and the options that set up the device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scripted_services.h"

namespace cli {

struct Options {
  std::string verb;                   // run, replay, render, gallery, monkey
  std::vector<std::string> operands;  // what the verb works on
  bool printHash = false;
  std::string record;                 // run: write the log of inputs here
  std::string art;                    // the clip library's folder
  std::string root;                   // a bare clip library's main timeline: no game
  std::string store;                  // empty: stores live in memory
  plat::Support support;
  bool verbose = false;
  double scale = 1;
  // monkey
  uint64_t seed = 1, games = 1, events = 1000;
  std::string out = "monkey-failure.scn";
};

// Reads argv; false with a message for anything it does not understand.
bool parseOptions(const std::vector<std::string>& argv, Options& out, std::string& error);

extern const char* const kUsage;

}  // namespace cli
