#include "HeadlessWidgetset.h"

#include <algorithm>

#include "DateTime.h"

namespace Lumo {

THeadlessPeer::THeadlessPeer(THeadlessWidgetset& owner, TWinControl& control, THeadlessPeer* parent)
    : Control(control), Parent(parent), owner_(owner) {
  owner_.peers_.push_back(this);
}

THeadlessPeer::~THeadlessPeer() {
  auto& peers = owner_.peers_;
  peers.erase(std::remove(peers.begin(), peers.end(), this), peers.end());
}

void THeadlessPeer::Invalidate() {
  ++Invalidations;
  if (owner_.LogInvalidations) owner_.InvalidationLog.push_back(&Control);
}

THeadlessWidgetset::THeadlessWidgetset()
    : start_(EncodeDate(1995, 10, 25) + EncodeTime(13, 4, 38, 0)) {
  SetWidgetset(this);
}

THeadlessWidgetset::~THeadlessWidgetset() {
  SetWidgetset(nullptr);
}

void THeadlessWidgetset::SetNow(TDateTime value) {
  start_ = value;
  clockMs_ = 0;
  for (auto& [id, t] : timers_) t.Due = t.Interval;
}

TDateTime THeadlessWidgetset::Now() {
  return start_ + static_cast<double>(clockMs_) / 86'400'000.0;
}

void THeadlessWidgetset::Advance(std::int64_t ms) {
  const std::int64_t target = clockMs_ + std::max<std::int64_t>(ms, 0);
  for (;;) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->second.Due <= target && (next == timers_.end() || it->second.Due < next->second.Due))
        next = it;
    if (next == timers_.end()) break;
    clockMs_ = next->second.Due;
    next->second.Due += next->second.Interval;
    std::function<void()> tick = next->second.Tick;  // the handler may kill its timer
    tick();
  }
  clockMs_ = target;
}

TimerId THeadlessWidgetset::SetTimer(unsigned intervalMs, std::function<void()> tick) {
  ++timerRequests_;
  if (timerRequests_ == refuseAt_) return 0;
  if (timerLimit_ >= 0 && ActiveTimerCount() >= timerLimit_) return 0;
  const TimerId id = nextTimer_++;
  const unsigned interval = std::max(intervalMs, 1u);
  timers_.emplace(id, Timer{interval, clockMs_ + interval, std::move(tick)});
  return id;
}

void THeadlessWidgetset::KillTimer(TimerId id) {
  timers_.erase(id);
}

std::vector<unsigned> THeadlessWidgetset::ActiveTimerIntervals() const {
  std::vector<unsigned> result;
  for (const auto& [id, t] : timers_) result.push_back(t.Interval);
  return result;
}

void THeadlessWidgetset::SetKeyState(int virtualKey, bool toggled, bool down) {
  std::uint16_t state = (toggled ? 0x0001 : 0) | (down ? 0x8000 : 0);
  keys_[virtualKey] = static_cast<std::int16_t>(state);
}

std::int16_t THeadlessWidgetset::GetKeyState(int virtualKey) {
  auto it = keys_.find(virtualKey);
  return it == keys_.end() ? 0 : it->second;
}

TRGB THeadlessWidgetset::SysColor(int index) {
  // The classic scheme: grey faces, white highlights, black frames and text.
  switch (index) {
    case -clBtnFace:
    case -clMenu:
    case -clScrollBar:
    case -clActiveBorder:
    case -clInactiveBorder:
      return {192, 192, 192};
    case -clBtnShadow:
    case -clGrayText:
    case -clAppWorkSpace:
      return {128, 128, 128};
    case -clBtnHighlight:
    case -clWindow:
    case -clHighlightText:
    case -clCaptionText:
    case -clInactiveCaption:
      return {255, 255, 255};
    case -clActiveCaption:
    case -clHighlight:
      return {0, 0, 128};
    case -clBackground:
      return {0, 128, 128};
    default:  // window frame, window, menu, button and caption texts
      return {0, 0, 0};
  }
}

std::unique_ptr<IWindowPeer> THeadlessWidgetset::CreatePeer(TWinControl& control,
                                                            IWindowPeer* parent) {
  ++peersCreated_;
  return std::make_unique<THeadlessPeer>(*this, control, static_cast<THeadlessPeer*>(parent));
}

THeadlessPeer* THeadlessWidgetset::PeerOf(const TWinControl& control) const {
  for (THeadlessPeer* p : peers_)
    if (&p->Control == &control) return p;
  return nullptr;
}

int THeadlessWidgetset::Invalidations(const TWinControl& control) const {
  THeadlessPeer* p = PeerOf(control);
  return p == nullptr ? 0 : p->Invalidations;
}

int THeadlessWidgetset::Paints(const TWinControl& control) const {
  THeadlessPeer* p = PeerOf(control);
  return p == nullptr ? 0 : p->Paints;
}

int THeadlessWidgetset::TotalInvalidations() const {
  int total = 0;
  for (THeadlessPeer* p : peers_) total += p->Invalidations;
  return total;
}

THeadlessImage THeadlessWidgetset::Paint(TWinControl& control, std::vector<THeadlessText>* texts) {
  THeadlessImage image(control.GetWidth(), control.GetHeight(), TRGB{0, 0, 0});
  THeadlessCanvas canvas(image);
  control.HandleNeeded();
  PaintPeer(*PeerOf(control), canvas);
  if (texts != nullptr) *texts = canvas.Texts();
  return image;
}

void THeadlessWidgetset::PaintPeer(THeadlessPeer& peer, THeadlessCanvas& canvas) {
  ++peer.Paints;
  peer.Control.PaintWindow(canvas);
  const TPoint origin = peer.Control.ClientOrigin();
  const TRect client = peer.Control.ClientRect().Offset(origin.X, origin.Y);
  for (int i = 0; i < peer.Control.ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(peer.Control.Controls(i));
    if (child == nullptr || !child->GetVisible()) continue;
    THeadlessPeer* childPeer = PeerOf(*child);
    if (childPeer == nullptr) continue;
    canvas.Save();
    canvas.IntersectClip(client);
    canvas.Translate(origin.X + child->GetLeft(), origin.Y + child->GetTop());
    canvas.IntersectClip({0, 0, child->GetWidth(), child->GetHeight()});
    PaintPeer(*childPeer, canvas);
    canvas.Restore();
  }
}

void THeadlessWidgetset::Post(std::function<void()> message) {
  posted_.push_back(std::move(message));
}

void THeadlessWidgetset::ProcessMessages() {
  while (!posted_.empty()) {
    std::function<void()> message = std::move(posted_.front());
    posted_.erase(posted_.begin());
    message();
  }
}

void THeadlessWidgetset::Run() {
  terminated_ = false;
  while (!terminated_ && !posted_.empty()) ProcessMessages();
}

}  // namespace Lumo
