#pragma once

// Answers the modal boxes of the Qt widgetset as a user would: each answer runs, from a
// 0-ms timer of the widgetset, on the next box that comes to the front, so that it runs
// inside the box's own nested loop.

#include <functional>
#include <utility>
#include <vector>

#include "TestEnvironment.h"

namespace LumoQtTest {

class TBoxScript {
 public:
  using TAnswer = std::function<void(const Lumo::TQtModalBox&)>;

  // ready, when given, holds each answer back until it is true.
  explicit TBoxScript(std::vector<TAnswer> answers, std::function<bool()> ready = {})
      : answers_(std::move(answers)), ready_(std::move(ready)) {
    Next();
  }
  ~TBoxScript() {
    if (timer_ != 0) Ws().KillTimer(timer_);
  }
  TBoxScript(const TBoxScript&) = delete;
  TBoxScript& operator=(const TBoxScript&) = delete;

  // The boxes answered, in order.
  std::vector<Lumo::TQtModalBox> Seen;
  bool Finished() const { return next_ == answers_.size(); }

  static TAnswer Accept(std::string typed) {
    return [typed](const Lumo::TQtModalBox&) { Probe().AnswerModalBox(true, &typed); };
  }
  static TAnswer Accept() {
    return [](const Lumo::TQtModalBox&) { Probe().AnswerModalBox(true); };
  }
  static TAnswer Cancel(std::string typed) {
    return [typed](const Lumo::TQtModalBox&) { Probe().AnswerModalBox(false, &typed); };
  }
  static TAnswer Cancel() {
    return [](const Lumo::TQtModalBox&) { Probe().AnswerModalBox(false); };
  }

 private:
  void Next() {
    if (next_ < answers_.size()) timer_ = Ws().SetTimer(0, [this] { Tick(); });
  }
  void Tick() {
    Lumo::TQtModalBox box;
    if (!Probe().ActiveModalBox(box) || (ready_ && !ready_())) return;
    Ws().KillTimer(timer_);
    timer_ = 0;
    Seen.push_back(box);
    const TAnswer answer = answers_[next_++];
    Next();  // a box that this answer opens is answered from inside its loop
    answer(box);
  }

  std::vector<TAnswer> answers_;
  std::function<bool()> ready_;
  std::size_t next_ = 0;
  Lumo::TimerId timer_ = 0;
};

}  // namespace LumoQtTest
