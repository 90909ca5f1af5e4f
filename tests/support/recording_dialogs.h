#pragma once
// A view whose dialogs only record what they were asked: the folder dialog
// answers `chosenFolder` and the CSV file dialog `chosenCsvFile` (empty:
// cancelled), a question `answerYes`; links, folders opened and message boxes are kept in
// order. Used around the fake view and around the Qt window alike.

#include <string>
#include <utility>
#include <vector>

#include "app/message_boxes.h"

namespace shelvix::test {

template <typename View>
class RecordingDialogs : public View {
 public:
  using View::View;

  std::string BrowseForFolder(const std::string& prompt) override {
    prompts.push_back(prompt);
    return chosenFolder;
  }
  std::string BrowseForCsvFile(const std::string& title,
                               const std::string& suggestedName) override {
    csvDialogs.push_back({title, suggestedName});
    return chosenCsvFile;
  }
  void OpenLink(const std::string& address) override { links.push_back(address); }
  void OpenFolder(const std::string& path) override { openedFolders.push_back(path); }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return answerYes;
  }
  app::Answer AskYesNoCancel(const std::string& text) override {
    questions.push_back(text);
    return answer;
  }
  void ShowErrorBox(const std::string& text) override { errors.push_back(text); }

  std::string chosenFolder;
  std::vector<std::string> prompts;
  // The CSV file dialogs asked for (title, suggested name), and what the
  // user chooses in each: empty for cancel.
  std::vector<std::pair<std::string, std::string>> csvDialogs;
  std::string chosenCsvFile;
  std::vector<std::string> links;
  std::vector<std::string> openedFolders;
  std::vector<std::string> notices;
  std::vector<std::string> questions;
  bool answerYes = false;                     // what every question is answered
  app::Answer answer = app::Answer::kCancel;  // ... every one with "取消"
  std::vector<std::string> errors;
};

}  // namespace shelvix::test
