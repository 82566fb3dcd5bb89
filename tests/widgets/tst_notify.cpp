/*
 * Raises notices through Notify and checks what the user gets on screen: which notice shows, in
 * what order, what closes it and where the keyboard focus goes. The cases build a Window, whose
 * NotifyHost displays what the Notify calls raise, then find the open NoticeLayer and its parts by
 * object name and act on them with simulated clicks and keys. The Notify calls name no host, so a
 * Window has to be alive when a notice is raised or the notice is lost. Closing and focus changes
 * may finish in a later turn of the event loop, so checks on them poll with the QTRY macros.
 */
#include "platform/async/detach.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/layers/notice_layer.h"
#include "widgets/layers/notify.h"
#include "widgets/layers/notify_host.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/sheet_panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// The root view as the program builds it: the host around a page with a focused text box.
struct Window {
    // Shows the window and asks for activation but does not wait for it. Cases that depend on the
    // keyboard focus must call activate() too.
    Window() {
        auto* column = new QVBoxLayout(&widget);
        column->setContentsMargins(0, 0, 0, 0);
        auto* page = new QWidget;
        auto* pageColumn = new QVBoxLayout(page);
        field = new QLineEdit;
        field->setObjectName(QStringLiteral("pageField"));
        pageColumn->addWidget(field);
        host = new NotifyHost(page);
        column->addWidget(host);
        widget.resize(800, 600);
        widget.show();
        widget.activateWindow();
    }
    // A widget gets the application's focus only in an active window, so the wait for activation
    // comes before setFocus(). Gives false on a timeout, so callers wrap it in QVERIFY to stop
    // there.
    bool activate() {
        if (!QTest::qWaitForWindowActive(&widget))
            return false;
        field->setFocus();
        return QTest::qWaitFor([this] { return QApplication::focusWidget() == field; });
    }
    // Searches the tree anew on each call, because every notice may bring another layer; a pointer
    // kept across a close could dangle. Null means that no notice is on screen.
    NoticeLayer* layer() const { return widget.findChild<NoticeLayer*>(); }
    // Gives an empty string both without a layer and without a title block, so a QTRY_COMPARE can
    // poll it while one notice gives way to the next.
    QString shownTitle() const {
        const NoticeLayer* shown = layer();
        const auto* title = shown ? shown->findChild<TextBlock*>("noticeTitle") : nullptr;
        return title ? title->text() : QString();
    }
    // Null without a layer or without a button of that name. A notice with an action has
    // "noticeAction" and "noticeClose"; one without has "noticeAccept" instead.
    QPushButton* button(const char* name) const {
        return layer() ? layer()->findChild<QPushButton*>(name) : nullptr;
    }

    QWidget widget;
    // Both pointers are borrowed from the widget tree and are valid only as long as the Window
    // itself.
    QLineEdit* field = nullptr;
    NotifyHost* host = nullptr;
};

// One notice as plain strings, so that a test table can list a whole sequence of them;
// raiseNotice() turns it into the matching Notify call.
struct Raised {
    QString kind;
    QString title;
    QString description; // "-": none
};

void raiseNotice(const Raised& notice) {
    // "-" becomes no description at all, while "" stays a description that is present but empty.
    // The two have to remain apart, since one table row checks that they count as different
    // notices.
    const std::optional<QString> description =
        notice.description == "-" ? std::nullopt : std::optional<QString>(notice.description);
    // A kind matched by none of these branches, "info" among them, is raised as an info.
    if (notice.kind == "success")
        Notify::success(notice.title, description);
    else if (notice.kind == "error")
        Notify::error(notice.title, description);
    else if (notice.kind == "error+action")
        Notify::error(notice.title, description, NoticeAction{QStringLiteral("Reintentar"), [] {}});
    else
        Notify::info(notice.title, description);
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, after the unnamed
// namespace is closed and before the test columns use the type.
Q_DECLARE_METATYPE(QList<Raised>)

class TestNotify : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    // Two notices are equal when title and description are; kind and action play no part. The
    // second column holds the titles expected on screen, one for each notice that was not dropped.
    void aNoticeEqualToAQueuedOneIsDropped_data() {
        QTest::addColumn<QList<Raised>>("raised");
        QTest::addColumn<QStringList>("shownInOrder");
        QTest::newRow("same title and description, other kind and action")
            << QList<Raised>{{"error", "No se pudo guardar", "Sin red"},
                             {"success", "No se pudo guardar", "Sin red"},
                             {"error+action", "No se pudo guardar", "Sin red"}}
            << QStringList{"No se pudo guardar"};
        QTest::newRow("both without description")
            << QList<Raised>{{"info", "Guardado", "-"}, {"success", "Guardado", "-"}}
            << QStringList{"Guardado"};
        QTest::newRow("other description")
            << QList<Raised>{{"error", "No se pudo guardar", "Sin red"},
                             {"error", "No se pudo guardar", "Sin permiso"}}
            << QStringList{"No se pudo guardar", "No se pudo guardar"};
        // The first has no description and the second an empty one, so neither is dropped and the
        // same title shows twice.
        QTest::newRow("none and empty description differ")
            << QList<Raised>{{"info", "Listo", "-"}, {"info", "Listo", ""}}
            << QStringList{"Listo", "Listo"};
        // A is on screen and B waits when the second B arrives. It is compared with the waiting
        // ones too, so it is dropped although A is the one shown, and two notices remain.
        QTest::newRow("equal to a waiting one, not the shown one")
            << QList<Raised>{{"info", "A", "-"}, {"info", "B", "-"}, {"error", "B", "-"}}
            << QStringList{"A", "B"};
    }

    void aNoticeEqualToAQueuedOneIsDropped() {
        QFETCH(QList<Raised>, raised);
        QFETCH(QStringList, shownInOrder);
        Window window;
        for (const Raised& notice : raised)
            raiseNotice(notice);
        // queued() counts the notice on screen together with the waiting ones: for A, B, B it is 2
        // here.
        QCOMPARE(window.host->queued(), shownInOrder.size());

        // One at a time, in order, each after the previous one was closed.
        for (qsizetype i = 0; i < shownInOrder.size(); ++i) {
            // The count falls when a notice has closed, so waiting for it makes sure the next
            // title is read after the change. With A and B it is 2 while A shows and 1 while B
            // does.
            QTRY_COMPARE(window.host->queued(), shownInOrder.size() - i);
            QCOMPARE(window.shownTitle(), shownInOrder[i]);
            // Covers both button layouts: without an action there is "noticeAccept", with one
            // there is "noticeClose".
            QPushButton* close = window.button("noticeAccept") ? window.button("noticeAccept")
                                                               : window.button("noticeClose");
            QVERIFY(close);
            QTest::mouseClick(close, Qt::LeftButton);
        }
        // The state and the widget are waited for one by one, as the layer may outlive the moment
        // at which the queue becomes empty.
        QTRY_VERIFY(!Notify::isShowing());
        QTRY_VERIFY(!window.layer());
    }

    // A server's message can be of any length; the notice shows its start, cut after a word.
    void aLongMessageIsCut_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("cut");
        const QString words = QStringLiteral("El producto no tiene existencias en el almacén. ");
        QTest::newRow("short") << QStringLiteral("Sin red") << false;
        // The sentence has 48 characters with its final space, so seven of them make 336 and
        // left(300) gives exactly the limit. That length must come through unchanged.
        QTest::newRow("at the limit") << words.repeated(7).left(300) << false;
        QTest::newRow("a server's long message") << words.repeated(4200) << true;
        // Without a space there is no word end to cut at, so this text has to be cut inside the
        // word.
        QTest::newRow("one word without end") << QString(200000, QLatin1Char('x')) << true;
    }
    void aLongMessageIsCut() {
        QFETCH(QString, description);
        QFETCH(bool, cut);
        Window window;
        // The title is the start of the same text, at most 400 characters, so in the long rows it
        // is over the limit too and both texts are checked for the cut.
        Notify::error(description.left(400), description);
        QTRY_VERIFY(window.layer() && window.layer()->findChild<TextBlock*>("noticeDescription"));
        const QString title = window.shownTitle();
        const QString shown = window.layer()->findChild<TextBlock*>("noticeDescription")->text();
        if (!cut) {
            QCOMPARE(shown, description);
            return;
        }
        for (const QString& text : {title, shown}) {
            // The limit includes the ellipsis, so at most 299 characters of the message are kept.
            // The lower bound keeps the search for a word end from throwing away too much.
            QVERIFY(text.size() <= 300);
            QVERIFY(text.size() > 200);
            QVERIFY(text.endsWith(QStringLiteral("…")));
            const QString kept = text.chopped(1);
            QVERIFY(description.startsWith(kept));
            QVERIFY(!kept.endsWith(u' '));
            // The first character left out must be a space, which proves that the last kept word
            // is whole. The title can be checked against the description as well, because it is a
            // prefix of it. The row without spaces is exempt.
            if (description.contains(u' '))
                QCOMPARE(description[kept.size()], QChar(u' '));
        }
    }

    void aClosedNoticeCanBeShownAgain() {
        Window window;
        Notify::success(QStringLiteral("Guardado"));
        QTRY_VERIFY(window.button("noticeAccept"));
        QTest::mouseClick(window.button("noticeAccept"), Qt::LeftButton);
        // The wait is needed: a notice that is still closing counts as queued, and an equal one
        // raised in that time would be dropped.
        QTRY_VERIFY(!Notify::isShowing());
        Notify::success(QStringLiteral("Guardado"));
        QVERIFY(Notify::isShowing());
        QTRY_COMPARE(window.shownTitle(), QStringLiteral("Guardado"));
    }

    void theSecondNoticeWaitsForTheFirstToClose() {
        Window window;
        Notify::error(QStringLiteral("Primero"));
        Notify::error(QStringLiteral("Segundo"));
        QTRY_COMPARE(window.shownTitle(), QStringLiteral("Primero"));
        // Gives the event loop a turn, so that a second layer opened with a delay would be seen by
        // the checks below.
        QTest::qWait(0);
        QCOMPARE(window.shownTitle(), QStringLiteral("Primero"));
        QCOMPARE(window.widget.findChildren<NoticeLayer*>().size(), 1);
        QTest::mouseClick(window.button("noticeAccept"), Qt::LeftButton);
        QTRY_COMPARE(window.shownTitle(), QStringLiteral("Segundo"));
        QVERIFY(Notify::isShowing());
    }

    void keysCloseTheNotice_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("return") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("space") << int(Qt::Key_Space) << true;
        // A letter and Tab must be swallowed without effect: the notice stays and keeps the focus.
        QTest::newRow("a letter") << int(Qt::Key_A) << false;
        QTest::newRow("tab") << int(Qt::Key_Tab) << false;
    }

    void keysCloseTheNotice() {
        QFETCH(int, key);
        QFETCH(bool, closes);
        Window window;
        QVERIFY(window.activate());
        Notify::info(QStringLiteral("Una venta a crédito no se cobra con QR"),
                     QStringLiteral("La forma de pago pasó a efectivo."));
        // The layer itself takes the focus, not one of its buttons, so the key below is handled by
        // the layer. Sending it earlier would type into the page.
        QTRY_COMPARE(QApplication::focusWidget(), window.layer());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        if (closes) {
            QTRY_VERIFY(!Notify::isShowing());
        } else {
            QTest::qWait(0);
            QVERIFY(Notify::isShowing());
            QCOMPARE(QApplication::focusWidget(), window.layer());
        }
        // The field had the focus before the notice came, so a letter or a space that slipped
        // through would show up here.
        QVERIFY(window.field->text().isEmpty());
    }

    void noKeyReachesThePageAndTheFocusComesBack() {
        Window window;
        QVERIFY(window.activate());
        // A known text makes any leak visible: "34" would turn it into "1234", and a Backspace
        // alone into "1".
        window.field->setText(QStringLiteral("12"));
        int shortcuts = 0;
        // A shortcut has window context by default and would fire with the focus anywhere in this
        // window, unless the notice layer holds the key back.
        auto* search = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), &window.widget);
        connect(search, &QShortcut::activated, this, [&] { ++shortcuts; });

        Notify::error(QStringLiteral("No se pudo guardar"), QStringLiteral("Revisa el precio."));
        Notify::error(QStringLiteral("Otro error"));
        QTRY_COMPARE(QApplication::focusWidget(), window.layer());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("34"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        // The page asking for the focus back while a notice is open does not get it.
        window.field->setFocus();
        QCOMPARE(QApplication::focusWidget(), window.layer());
        QCOMPARE(window.field->text(), QStringLiteral("12"));
        QCOMPARE(shortcuts, 0);

        // Enter closes the first; the focus stays with the notices until the last one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(window.shownTitle(), QStringLiteral("Otro error"));
        QCOMPARE(QApplication::focusWidget(), window.layer());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Only when the last notice is gone does the focus return to the field that had it before
        // the first.
        QTRY_COMPARE(QApplication::focusWidget(), window.field);
        QCOMPARE(window.field->text(), QStringLiteral("12"));
    }

    void anErrorActionClosesFirstAndThenRuns() {
        Window window;
        QStringList events;
        Notify::error(QStringLiteral("No se imprimió la comanda"), QStringLiteral("Sin papel"),
                      NoticeAction{QStringLiteral("Reintentar"), [&events] {
                                       // Records whether the notice still counted as showing when
                                       // the action ran. The closing notice is still in the queue
                                       // then, which decides the fate of the two notices raised
                                       // next.
                                       events << (Notify::isShowing() ? "run while closing"
                                                                      : "run after");
                                       // Equal to the closing one: dropped; another: waits.
                                       Notify::error(QStringLiteral("No se imprimió la comanda"),
                                                     QStringLiteral("Sin papel"));
                                       Notify::info(QStringLiteral("Se volvió a enviar"));
                                   }});
        QTRY_VERIFY(window.button("noticeAction"));
        QCOMPARE(window.button("noticeAction")->text(), QStringLiteral("Reintentar"));
        QCOMPARE(window.button("noticeClose")->text(), QStringLiteral("Cerrar"));
        QVERIFY(!window.button("noticeAccept"));

        QTest::mouseClick(window.button("noticeAction"), Qt::LeftButton);
        // Compared without polling: the action runs within the click itself.
        QCOMPARE(events, QStringList{"run while closing"});
        QTRY_COMPARE(window.shownTitle(), QStringLiteral("Se volvió a enviar"));
        // Only the info is left. The first notice has gone and its equal was never queued, or this
        // would be 2.
        QCOMPARE(window.host->queued(), 1);
    }

    void closeLeavesTheActionUnrun() {
        Window window;
        bool ran = false;
        Notify::error(QStringLiteral("Ese código no está en tu catálogo"), std::nullopt,
                      NoticeAction{QStringLiteral("Dar de alta"), [&ran] { ran = true; }});
        QTRY_VERIFY(window.button("noticeClose"));
        QTest::mouseClick(window.button("noticeClose"), Qt::LeftButton);
        QTRY_VERIFY(!Notify::isShowing());
        // Read after the close has finished, because an action that does run does so while its
        // notice is closing.
        QVERIFY(!ran);
    }

    void withoutAHostANoticeIsLost() {
        { Window window; }
        // The only window so far died with its block. The notice is dropped at once instead of
        // being kept for the next host, which the new window then confirms.
        Notify::error(QStringLiteral("Perdido"));
        QVERIFY(!Notify::isShowing());
        Window window;
        QTest::qWait(0);
        QVERIFY(!Notify::isShowing());
        QVERIFY(!window.layer());
    }

    void aNoticeStandsAboveASheetOpenedBeforeOrAfterIt() {
        Window window;
        QVERIFY(window.activate());
        // Each call makes a fresh panel, so the same builder can serve both sheets. Their text
        // boxes share one object name.
        auto builder = [] {
            auto* panel = new SheetPanel(QStringLiteral("Cliente"));
            auto* box = new QLineEdit;
            box->setObjectName(QStringLiteral("sheetField"));
            panel->body()->addWidget(box);
            return panel;
        };
        // Detached instead of awaited, so the case can go on while the sheet is open.
        async::detach(app_sheet::showAppSheet<int>(window.field, builder),
                      "the sheet under the toast");
        // Has to be looked up before the second sheet opens, while the name can match only one
        // box.
        auto* sheetBox = window.widget.findChild<QLineEdit*>("sheetField");
        QTRY_COMPARE(QApplication::focusWidget(), sheetBox);

        Notify::error(QStringLiteral("No se pudo guardar"));
        async::detach(app_sheet::showAppSheet<int>(window.field, builder),
                      "the sheet over the toast");
        layers::OverlayStack* stack = layers::OverlayStack::find(&window.widget);
        // Two sheets and the notice. The second sheet was opened last, yet it goes below the
        // notice, which stays the last and topmost entry.
        QCOMPARE(stack->layers().size(), 3);
        QCOMPARE(stack->layers().last(), window.layer());
        QCOMPARE(stack->top(), window.layer());
        // A point near the corner, away from the notice's content, still hits the layer: it covers
        // the window and takes clicks meant for what lies beneath.
        QCOMPARE(window.widget.childAt(QPoint(5, 5)), window.layer());
        QTRY_COMPARE(QApplication::focusWidget(), window.layer());

        // Escape closes the notice only; the newer sheet then gets the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!Notify::isShowing());
        QTRY_COMPARE(stack->layers().size(), 2);
        // The newer sheet's box has the same name as the older one's, so this checks only that the
        // focus lies somewhere inside the top layer.
        QTRY_VERIFY(QApplication::focusWidget() &&
                    stack->top()->isAncestorOf(QApplication::focusWidget()));
        stack->top()->dismiss();
        QTRY_COMPARE(QApplication::focusWidget(), sheetBox);
    }
};

TENDAL_TEST_MAIN(TestNotify)
#include "tst_notify.moc"
