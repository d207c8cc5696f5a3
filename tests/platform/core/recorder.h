/*
 * Gives tests a behaviour whose engine hooks each append "label.Hook" to one shared list, so call
 * order across several objects can be compared as plain text.
 */
#pragma once
// A behaviour that writes down every hook the engine calls on it.
#include <string>
#include <vector>

#include "platform/core/platform.h"

namespace testing_support {

// Every source file that includes this gets the same list, and entries pile up until a caller
// clears it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public platform::Behaviour {
 public:
  std::string label = "r";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { Journal().push_back(label + "." + hook); }
};

}  // namespace testing_support
