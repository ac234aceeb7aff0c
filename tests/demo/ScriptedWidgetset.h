#pragma once

// The headless widgetset with scripted dialogs, for the demo's tests: each dialog, query
// box and modal loop takes the next answer a test queued, and every box, message and
// help request is recorded with what it showed. A dialog that finds no answer queued
// fails the test and is cancelled, so that a missing answer never hangs a test.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <lumo/Graphics.h>
#include <lumo/headless/HeadlessWidgetset.h>

namespace Lumo {

class TScriptedWidgetset : public THeadlessWidgetset {
 public:
  // What one box showed when it opened.
  struct TQuery {
    std::string Caption, Prompt, Text;
  };
  struct TMessage {
    std::string Text, Caption;
    TMessageKind Kind;
  };
  struct THelp {
    std::string File;
    int Command;
    long Data;
  };

  // The next answers. nullopt is Cancel.
  void AnswerColor(std::optional<TColor> color) { colors_.push_back(color); }
  void AnswerFont(std::optional<TFont> font) { fonts_.push_back(std::move(font)); }
  void AnswerQuery(std::optional<std::string> text) {
    queries_.push_back({text.value_or(""), text.has_value()});
  }
  // The next modal loop runs these in turn, each on the modal form, until the form's
  // modal result is set.
  void ScriptModal(std::vector<std::function<void(TWinControl&)>> steps) {
    for (auto& step : steps) modal_.push_back(std::move(step));
  }
  bool AllAnswersUsed() const {
    return colors_.empty() && fonts_.empty() && queries_.empty() && modal_.empty();
  }

  // What the dialogs opened on, in order.
  std::vector<TColor> ColorDialogsOpenedOn;
  std::vector<TFont> FontDialogsOpenedOn;
  std::vector<TQuery> Queries;
  std::vector<TMessage> Messages;
  std::vector<THelp> HelpRequests;
  std::vector<TWinControl*> ModalForms;
  // The window each dialog, query box and message box stood over, in order.
  std::vector<IWindowPeer*> DialogOwners;

  bool ExecuteColorDialog(IWindowPeer* owner, TColor& color, bool /*preventFullOpen*/) override {
    DialogOwners.push_back(owner);
    ColorDialogsOpenedOn.push_back(color);
    if (colors_.empty()) return Unanswered("colour dialog");
    const std::optional<TColor> answer = colors_.front();
    colors_.pop_front();
    if (answer) color = *answer;
    return answer.has_value();
  }
  bool ExecuteFontDialog(IWindowPeer* owner, TFont& font, int /*minSize*/, int /*maxSize*/,
                         bool /*effects*/) override {
    DialogOwners.push_back(owner);
    FontDialogsOpenedOn.push_back(font);
    if (fonts_.empty()) return Unanswered("font dialog");
    const std::optional<TFont> answer = fonts_.front();
    fonts_.pop_front();
    if (answer) font.Assign(*answer);
    return answer.has_value();
  }
  bool InputQuery(IWindowPeer* owner, std::string_view caption, std::string_view prompt,
                  std::string& value) override {
    DialogOwners.push_back(owner);
    Queries.push_back({std::string(caption), std::string(prompt), value});
    if (queries_.empty()) return Unanswered("query box \"" + std::string(caption) + "\"");
    const TQueryAnswer answer = queries_.front();
    queries_.pop_front();
    // Only OK gives the typed text back; Cancel leaves value as it was.
    if (answer.Ok) value = answer.Text;
    return answer.Ok;
  }
  void MessageBox(IWindowPeer* owner, std::string_view text, std::string_view caption,
                  TMessageKind kind) override {
    DialogOwners.push_back(owner);
    Messages.push_back({std::string(text), std::string(caption), kind});
  }
  void WinHelp(IWindowPeer* /*owner*/, std::string_view file, int command, long data) override {
    HelpRequests.push_back({std::string(file), command, data});
  }
  void RunModal(TWinControl& form, const std::function<bool()>& done) override {
    ModalForms.push_back(&form);
    while (!done()) {
      ProcessMessages();
      if (done()) break;
      if (modal_.empty()) {
        ADD_FAILURE() << "a modal loop found no step left and does not end";
        return;
      }
      const std::function<void(TWinControl&)> step = std::move(modal_.front());
      modal_.pop_front();
      step(form);
    }
  }

 private:
  struct TQueryAnswer {
    std::string Text;
    bool Ok;
  };
  bool Unanswered(const std::string& what) {
    ADD_FAILURE() << "no answer queued for the " << what;
    return false;
  }

  std::deque<std::optional<TColor>> colors_;
  std::deque<std::optional<TFont>> fonts_;
  std::deque<TQueryAnswer> queries_;
  std::deque<std::function<void(TWinControl&)>> modal_;
};

}  // namespace Lumo
