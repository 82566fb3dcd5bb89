/*
 * Routes scanning to a replacement scanner if one is set, otherwise to the desktop's, which
 * reports itself unavailable and finishes at once without calling back.
 */
#include "platform/barcode_scanner.h"

namespace barcode_scanner {

namespace {

std::shared_ptr<Scanner>& replacement() {
    static std::shared_ptr<Scanner> current;
    return current;
}

Scanner& desktop() {
    static DesktopScanner scanner;
    return scanner;
}

} // namespace

QCoro::Task<void> DesktopScanner::scanContinuously(QWidget*, OnCode) {
    co_return;
}

QCoro::Task<void> ScriptedScanner::scanContinuously(QWidget*, OnCode onCode) {
    ++opened;
    // A copy, so the callback may change `codes` without disturbing this loop.
    const QStringList read = codes;
    for (const QString& code : read) {
        QCoro::Task<Answer> answering = onCode(code.trimmed());
        const Answer answer = co_await std::move(answering);
        answers.append(answer);
    }
}

// The reference does not keep a replacement alive: after setCurrent it may dangle, so fetch it
// anew for each use.
Scanner& current() {
    return replacement() ? *replacement() : desktop();
}

void setCurrent(std::shared_ptr<Scanner> scanner) {
    replacement() = std::move(scanner);
}

bool isAvailable() {
    return current().isAvailable();
}

// Keeps a replaced scanner alive until it closes.
QCoro::Task<void> scanContinuously(QWidget* context, OnCode onCode) {
    // Lives in the coroutine's frame, so setCurrent during the scan cannot destroy the scanner in
    // use.
    const std::shared_ptr<Scanner> kept = replacement();
    Scanner& scanner = kept ? *kept : desktop();
    QCoro::Task<void> scanning = scanner.scanContinuously(context, std::move(onCode));
    co_await std::move(scanning);
}

} // namespace barcode_scanner
