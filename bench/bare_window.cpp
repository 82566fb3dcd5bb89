// The yardstick of the start-up benchmark: a bare Qt window with one label, as large as the
// program's, that prints "first-frame" once it has been painted (as the program does with
// TENDAL_STARTUP_PROBE set).
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

class Label : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (_seen)
            return;
        _seen = true;
        // Like the program's probe: after the whole repaint went to the window system.
        QTimer::singleShot(0, [] {
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
        });
    }

private:
    bool _seen = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tendal"));
    window.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new Label(QStringLiteral("Tendal")), 0, Qt::AlignCenter);
    window.show();
    return application.exec();
}
