/*
 * Follows a sheet with one text field from opening to the value it closes with, and checks how a
 * link that cannot be opened is reported. A test opens the sheet with showAppSheet, acts on it
 * while the returned task is pending, and awaits that task for the result. Saves pass through
 * SaveGate, which records the text, sets the answer and can hold a save halfway. The link tests
 * put in their own opener, which cleanup() takes out again.
 */
#include "style/theme/theme.h"
#include "support/await_task.h"
#include "support/test_main.h"
#include "widgets/basics/open_link.h"
#include "widgets/basics/text_block.h"
#include "widgets/layers/notify.h"
#include "widgets/layers/notify_host.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/field_sheet.h"

#include <QApplication>
#include <QCoroSignal>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>

namespace {

// Holds each save until the test answers it.
class SaveGate : public QObject {
    Q_OBJECT
public:
    // Filled before any waiting, so a save that is still held is already counted.
    QStringList received;
    bool answer = true;
    bool holding = false;
    // The answer is stored before the signal goes out, because the waiting save resumes on the
    // signal and then reads it.
    void release(bool value) {
        answer = value;
        emit released();
    }

signals:
    void released();
};

// The text is taken by value since the coroutine may outlive the call that started it; the gate is
// only pointed to and must live on. A signal is not remembered, so release() has to come after the
// save has begun to wait. Without holding, the save finishes without suspending.
QCoro::Task<bool> saveThrough(SaveGate* gate, QString text) {
    gate->received << text;
    if (gate->holding)
        co_await qCoro(gate, &SaveGate::released);
    co_return gate->answer;
}

struct Window {
    Window() {
        auto* column = new QVBoxLayout(&widget);
        host = new NotifyHost(new QWidget);
        column->addWidget(host);
        widget.resize(390, 800);
        widget.show();
        // Keyboard focus needs an active window, and one test checks which widget has it.
        widget.activateWindow();
    }
    QWidget widget;
    NotifyHost* host = nullptr;
};

// The save callback keeps only the pointer, so the gate must live until the sheet's last save is
// answered.
FieldSheet::Options priceOptions(SaveGate* gate) {
    FieldSheet::Options options;
    options.title = QStringLiteral("Envío");
    options.initialText = QStringLiteral("10");
    options.onSave = [gate](QString text) { return saveThrough(gate, std::move(text)); };
    options.keyboardType = FieldSheet::KeyboardType::decimal;
    options.placeholder = QStringLiteral("0");
    options.footnote = QStringLiteral("0 = envío gratis.");
    options.maxLength = 6;
    options.prefixText = QStringLiteral("Bs");
    return options;
}

} // namespace

class TestFieldSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    // Runs after each test, failed ones too, so an opener that refers to a finished test's local
    // variables is not left in place.
    void cleanup() { open_link::setOpener({}); }

    void savesTheTrimmedTextAndClosesWithTrue() {
        Window window;
        QVERIFY(QTest::qWaitForWindowActive(&window.widget));
        SaveGate gate;
        FieldSheet* sheet = nullptr;
        auto opened = app_sheet::showAppSheet<bool>(window.host, [&] {
            sheet = new FieldSheet(priceOptions(&gate));
            return sheet;
        });
        // The sheet is already built although the task has not been awaited, which is what lets
        // the test act on it first.
        QVERIFY(sheet);
        QTRY_COMPARE(QApplication::focusWidget(), sheet->box());
        QCOMPARE(sheet->box()->text(), QStringLiteral("10"));
        QCOMPARE(sheet->box()->placeholderText(), QStringLiteral("0"));
        QCOMPARE(sheet->findChild<TextBlock*>("fieldPrefix")->text(), QStringLiteral("Bs"));
        QCOMPARE(sheet->findChild<TextBlock*>("fieldFootnote")->text(),
                 QStringLiteral("0 = envío gratis."));

        sheet->box()->clear();
        QTest::keyClicks(sheet->box(), QStringLiteral("  12.50123"));
        QCOMPARE(sheet->box()->text(), QStringLiteral("  12.5")); // cut at 6 characters
        QTest::keyClick(sheet->box(), Qt::Key_Return);
        AWAIT(closed, std::move(opened));
        QCOMPARE(closed, std::optional<bool>(true));
        // The two leading blanks count towards the limit of six but are trimmed before saving: "
        // 12.5" in the box arrives as "12.5".
        QCOMPARE(gate.received, QStringList{QStringLiteral("12.5")});
    }

    void pressingDoneTwiceWhileSavingSavesOnce() {
        Window window;
        SaveGate gate;
        gate.holding = true;
        FieldSheet* sheet = nullptr;
        auto opened = app_sheet::showAppSheet<bool>(window.host, [&] {
            sheet = new FieldSheet(priceOptions(&gate));
            return sheet;
        });
        auto* save = sheet->findChild<QPushButton*>("fieldSave");
        QCOMPARE(save->text(), QStringLiteral("Guardar"));
        // The first Return starts a save that the gate holds; the second Return and the click
        // arrive while it is pending and must not start another.
        QTest::keyClick(sheet->box(), Qt::Key_Return);
        QTest::keyClick(sheet->box(), Qt::Key_Return);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(gate.received.size(), 1);
        QVERIFY(sheet->isSaving());
        QCOMPARE(save->text(), QStringLiteral("Guardando…"));

        gate.release(true);
        AWAIT(closed, std::move(opened));
        QCOMPARE(closed, std::optional<bool>(true));
        QCOMPARE(gate.received.size(), 1);
    }

    void aRefusedValueKeepsTheSheetOpenAndWorking() {
        Window window;
        SaveGate gate;
        gate.answer = false;
        // The sheet goes away once it closes, and a QPointer then turns null instead of dangling.
        QPointer<FieldSheet> sheet;
        auto opened = app_sheet::showAppSheet<bool>(window.host, [&] {
            sheet = new FieldSheet(priceOptions(&gate));
            return sheet.data();
        });
        sheet->box()->setText(QStringLiteral("abc"));
        auto* save = sheet->findChild<QPushButton*>("fieldSave");
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!sheet->isSaving());
        QCOMPARE(save->text(), QStringLiteral("Guardar"));
        QCOMPARE(sheet->box()->text(), QStringLiteral("abc"));
        QVERIFY(layers::OverlayStack::anyOpenIn(&window.widget));

        // The second try uses the same sheet and the same text; only the answer differs, so a
        // refusal must leave the button working.
        gate.answer = true;
        QTest::mouseClick(save, Qt::LeftButton);
        AWAIT(closed, std::move(opened));
        QCOMPARE(closed, std::optional<bool>(true));
        // The extra parentheses keep the comma in the list from splitting the macro's arguments.
        QCOMPARE(gate.received, (QStringList{"abc", "abc"}));
    }

    // An opener can return true, return false or throw. The last two must end in the same notice,
    // and the exception must not reach the caller.
    void aLinkThatCannotBeOpenedIsReported_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("reported");
        QTest::newRow("opened") << "opens" << false;
        QTest::newRow("refused") << "refuses" << true;
        QTest::newRow("failed") << "throws" << true;
    }

    void aLinkThatCannotBeOpenedIsReported() {
        QFETCH(QString, platform);
        QFETCH(bool, reported);
        Window window;
        QList<QUrl> asked;
        open_link::setOpener([&](const QUrl& uri) {
            asked << uri;
            if (platform == "throws")
                throw std::runtime_error("no handler");
            return platform == "opens";
        });
        const QUrl uri(QStringLiteral("https://tendal.bo/tienda/mi-negocio"));
        AWAIT_VOID(open_link::openLink(window.host, uri));
        QCOMPARE(asked, QList<QUrl>{uri});
        QCOMPARE(Notify::isShowing(), reported);
        if (reported) {
            QCOMPARE(window.host->current()->kind, NoticeKind::error);
            QCOMPARE(window.host->current()->title, QStringLiteral("No se pudo abrir"));
            QCOMPARE(window.host->current()->description, std::optional<QString>(uri.toString()));
        }
    }

    // A null control stands for one that is gone: the opener refuses the link, but there is
    // nowhere to show a notice.
    void aLinkOpenedForAControlThatIsGoneReportsNothing() {
        Window window;
        open_link::setOpener([](const QUrl&) { return false; });
        AWAIT_VOID(open_link::openLink(nullptr, QUrl(QStringLiteral("https://tendal.bo"))));
        QVERIFY(!Notify::isShowing());
    }
};

TENDAL_TEST_MAIN(TestFieldSheet)
#include "tst_field_sheet.moc"
