#pragma once
// Message boxes that only remember what they were asked to show.

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace shelvix::test {

class RecordingMessages : public MessageBoxes {
 public:
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  void ShowErrorBox(const std::string& text) override { errors.push_back(text); }
  std::vector<std::string> notices;
  std::vector<std::string> errors;
};

}  // namespace shelvix::test
