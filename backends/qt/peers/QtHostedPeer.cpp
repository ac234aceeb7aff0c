/*
 * Maps controls to host widgets and shows a hosted control as a painted child of its host, which
 * the constructor is given rather than looks up.
 */
#include "peers/QtHostedPeer.h"

#include <QPointer>
#include <unordered_map>

namespace Lumo {

namespace {
// The hosted controls and their hosts; a host that Qt destroyed reads as none.
std::unordered_map<const TWinControl*, QPointer<QWidget>>& Hosts() {
  static std::unordered_map<const TWinControl*, QPointer<QWidget>> hosts;
  return hosts;
}
}  // namespace

QWidget* TQtHostedPeer::HostOf(const TWinControl& control) {
  const auto& hosts = Hosts();
  const auto it = hosts.find(&control);
  return it == hosts.end() ? nullptr : it->second.data();
}

void TQtHostedPeer::SetHost(const TWinControl& control, QWidget* host) {
  if (host != nullptr)
    Hosts()[&control] = host;
  else
    Hosts().erase(&control);
}

TQtHostedPeer::TQtHostedPeer(const TQtPeerContext& context, TWinControl& control, QWidget& host)
    : TQtPeer(context, control, nullptr) {
  auto* widget = new TQtPaintWidget(*this, &host, false);
  // False because the widget shows the whole window, so child peers add ClientOrigin to their
  // bounds.
  Attach(widget, widget, widget, false);
}

// The base version returns early without a parent peer, and this peer has none, so bounds apply
// here unshifted, from the host's top left.
void TQtHostedPeer::SetBounds(const TRect& bounds) {
  QWidget* widget = Outer();
  if (widget == nullptr) return;
  const QRect rect(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  if (widget->geometry() != rect) widget->setGeometry(rect);
}

}  // namespace Lumo
