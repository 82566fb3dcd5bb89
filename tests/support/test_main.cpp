/*
 * Sets the process-wide state a suite runs under and turns exceptions that escape detached tasks
 * into failures. The handler that prepare installs fails the current test function when there is
 * one and otherwise counts the escape; finish turns that count into a failed exit status.
 */
#include "test_main.h"

#include "platform/async/detach.h"
#include "style/fonts.h"
#include "style/theme/motion.h"

#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>

#include <cstdio>

namespace test_start {

namespace {

int escapesOutsideTests = 0;

void failOnEscape(const QString& what, const QString& message) {
    const QByteArray text = QStringLiteral("a detached task (%1) let an exception escape: %2")
                                .arg(what, message)
                                .toUtf8();
    if (QTest::currentTestFunction()) {
        QTest::qFail(text.constData(), __FILE__, __LINE__);
        return;
    }
    ++escapesOutsideTests;
    std::fprintf(stderr, "FAIL! : %s\n", text.constData());
}

} // namespace

bool prepare() {
    // Without a GUI nothing is drawn, and fonts cannot be registered.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
        !fonts::registerAppFonts()) {
        std::fputs("FAIL! : the bundled fonts could not be registered\n", stderr);
        return false;
    }
    theme::setAnimationsEnabled(false);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Bolivia));
    QStandardPaths::setTestModeEnabled(true);
    async::setEscapeHandler(failOnEscape);
    return true;
}

int finish(int status) {
    // A status that is already a failure keeps its number; a status of 0 with two such escapes
    // becomes 1.
    return status == 0 && escapesOutsideTests > 0 ? 1 : status;
}

} // namespace test_start
