// A plain Qt program that reads the same .ui file as lumo-uiloader-load, the way a Qt
// programmer would who paints labels in the frame that holds them, as the library paints
// its labels in their parent's window: bench/form-load.sh runs it beside lumo-form-load
// for its second figure. It reads the XML with QXmlStreamReader, makes a QFrame for each
// frame (and a plain frame for the form) with its geometry, name, shape and shadow, and
// keeps each label's geometry and text in its frame, which draws them over itself. Prints
// the milliseconds to load (read and make every widget), to show (the window on screen,
// painted) and to destroy it, then the number of QWidgets the form made.

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QPainter>
#include <QXmlStreamReader>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A frame that paints the labels inside it, as QLabel would: left-aligned, centred
// vertically, clipped to the label's rectangle.
class LabelFrame : public QFrame {
 public:
  using QFrame::QFrame;

  void addLabel(const QRect& geometry, const QString& text) { labels_.push_back({geometry, text}); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    if (labels_.empty()) return;
    QPainter painter(this);
    for (const Label& label : labels_)
      if (event->rect().intersects(label.geometry))
        painter.drawText(label.geometry, Qt::AlignLeft | Qt::AlignVCenter, label.text);
  }

 private:
  struct Label {
    QRect geometry;
    QString text;
  };
  std::vector<Label> labels_;
};

// What a <widget> element gives: its class, name and the properties the form uses.
struct WidgetProperties {
  QString className;
  QString name;
  QRect geometry;
  QString text;
  QFrame::Shape shape = QFrame::NoFrame;
  QFrame::Shadow shadow = QFrame::Plain;
};

// Reads a .ui file's widgets into frames and painted labels; null when the file is not one.
class FormReader {
 public:
  explicit FormReader(QIODevice* device) : xml_(device) {}

  std::unique_ptr<QWidget> read() {
    std::unique_ptr<LabelFrame> root;
    while (xml_.readNextStartElement()) {
      if (xml_.name() == u"ui") continue;  // its children are read in turn
      if (xml_.name() != u"widget") {
        xml_.skipCurrentElement();
        continue;
      }
      root = std::make_unique<LabelFrame>();
      readWidget(*root);
      break;
    }
    if (xml_.hasError() || root == nullptr) return nullptr;
    return root;
  }

 private:
  // Reads the <widget> element that starts here into frame: its properties, then the
  // widgets inside it.
  void readWidget(LabelFrame& frame) {
    WidgetProperties own;
    own.className = xml_.attributes().value(QLatin1String("class")).toString();
    own.name = xml_.attributes().value(QLatin1String("name")).toString();
    while (xml_.readNextStartElement()) {
      if (xml_.name() == u"property") {
        readProperty(own);
      } else if (xml_.name() == u"widget") {
        if (xml_.attributes().value(QLatin1String("class")) == u"QLabel") {
          WidgetProperties label;
          while (xml_.readNextStartElement()) {
            if (xml_.name() == u"property")
              readProperty(label);
            else
              xml_.skipCurrentElement();
          }
          frame.addLabel(label.geometry, label.text);
        } else {
          auto* child = new LabelFrame(&frame);
          readWidget(*child);
        }
      } else {
        xml_.skipCurrentElement();
      }
    }
    frame.setObjectName(own.name);
    frame.setGeometry(own.geometry);
    frame.setFrameShape(own.shape);
    frame.setFrameShadow(own.shadow);
    if (!own.text.isEmpty()) frame.setWindowTitle(own.text);
  }

  void readProperty(WidgetProperties& into) {
    const QString name = xml_.attributes().value(QLatin1String("name")).toString();
    if (!xml_.readNextStartElement()) return;
    if (xml_.name() == u"rect") {
      int values[4] = {0, 0, 0, 0};
      int i = 0;
      while (xml_.readNextStartElement()) {
        if (i < 4)
          values[i++] = xml_.readElementText().toInt();
        else
          xml_.skipCurrentElement();
      }
      if (name == u"geometry") into.geometry = QRect(values[0], values[1], values[2], values[3]);
    } else if (xml_.name() == u"enum") {
      const QString value = xml_.readElementText();
      const QString key = value.mid(value.lastIndexOf(u':') + 1);
      if (name == u"frameShape")
        into.shape = static_cast<QFrame::Shape>(
            QMetaEnum::fromType<QFrame::Shape>().keyToValue(key.toLatin1().constData()));
      else if (name == u"frameShadow")
        into.shadow = static_cast<QFrame::Shadow>(
            QMetaEnum::fromType<QFrame::Shadow>().keyToValue(key.toLatin1().constData()));
    } else if (xml_.name() == u"string") {
      into.text = xml_.readElementText();
    } else {
      xml_.skipCurrentElement();
    }
    xml_.skipCurrentElement();  // the end of <property>
  }

  QXmlStreamReader xml_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.ui\n", argv[0]);
    return 2;
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  Clock::time_point start = Clock::now();
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QFile::ReadOnly)) return 1;
  std::unique_ptr<QWidget> form = FormReader(&file).read();
  if (form == nullptr) return 1;
  const double load = MillisecondsSince(start);
  const auto widgets = QApplication::allWidgets().size();
  start = Clock::now();
  form->show();
  QApplication::processEvents();
  const double show = MillisecondsSince(start);
  start = Clock::now();
  form.reset();
  const double destroy = MillisecondsSince(start);
  std::printf("%.3f %.3f %.3f %lld\n", load, show, destroy, static_cast<long long>(widgets));
  return 0;
}
