/*
 * Checks the widgets a page shows while its data is missing, failed or present: ErrorView,
 * MessageScreen and AsyncView. Simple cases build one widget and read its text blocks by object
 * name. The reload cases let an AsyncView watch greetingProvider in a state::Container; each build
 * of the provider pauses in fetchGreeting until the test's Server emits answered(), so the test
 * decides when and how a load ends. The provider reaches that Server through the global `server`
 * pointer, which a case must set before watch() and clear before its Server goes away.
 */
#include "platform/state/state.h"
#include "services/api/api_exception.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/async_view.h"
#include "widgets/feedback/error_view.h"
#include "widgets/feedback/loading_view.h"
#include "widgets/feedback/message_screen.h"

#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

namespace {

QString textOf(const QWidget* parent, const char* name) {
    const auto* block = parent ? parent->findChild<TextBlock*>(name) : nullptr;
    return block ? block->text() : QStringLiteral("<none>");
}

// Answers the builds of a provider one by one, on the test's word.
class Server : public QObject {
    Q_OBJECT
public:
    // Counts the builds that were started, answered or not. Waiting for it to reach 2 shows that a
    // reload is under way.
    int builds = 0;
    // The text and the flag are set before the signal, because the waiting build reads them when
    // it resumes. The signal is not stored: a build that starts later waits for the next one.
    void answer(QString text) {
        _next = std::move(text);
        _fail = false;
        emit answered();
    }
    // The flag stays set until the next answer(), which clears it.
    void fail() {
        _fail = true;
        emit answered();
    }
    bool failing() const { return _fail; }
    QString next() const { return _next; }

signals:
    void answered();

private:
    QString _next;
    bool _fail = false;
};

// Not owned. It points to a Server on the stack of the running case.
Server* server = nullptr;

// Counts before it pauses, so `builds` rises when a load begins. After the pause it reads `server`
// again, so the pointer must still be set when the answer comes.
QCoro::Task<QString> fetchGreeting(state::Ref) {
    ++server->builds;
    co_await qCoro(server, &Server::answered);
    // Built like the "offline" error of errorOf(), so a failed load shows the title "Sin
    // conexión".
    if (server->failing())
        throw ApiException(std::nullopt, std::nullopt, true);
    co_return server->next();
}

const state::AsyncProvider<QString> greetingProvider{"greeting", fetchGreeting};

QWidget* makeGreeting() {
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("greeting"));
    return label;
}

// The cast is unchecked and holds only for widgets from makeGreeting(), so the two functions must
// be passed to a view as a pair.
void showGreeting(QWidget* data, const QString& text) {
    static_cast<QLabel*>(data)->setText(text);
}

// Makes the errors without throwing them. Any kind not named here, such as "parse", gives a
// std::runtime_error, a failure that does not come from the API.
std::exception_ptr errorOf(const QString& kind) {
    if (kind == "offline")
        return std::make_exception_ptr(ApiException(std::nullopt, std::nullopt, true));
    if (kind == "server")
        return std::make_exception_ptr(ApiException(500, std::nullopt, false));
    if (kind == "expired")
        return std::make_exception_ptr(SessionExpiredException());
    return std::make_exception_ptr(std::runtime_error("parse"));
}

} // namespace

class TestPageStates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    // Only a request without an answer gets the connection title. The other errors share one
    // title, and among them the expired session has a message of its own.
    void theErrorViewSaysWhetherTheServerWasReached_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("no answer") << "offline"
                                   << "Sin conexión"
                                   << "No hay conexión con el servidor. Revisa tu internet e "
                                      "intenta de nuevo.";
        QTest::newRow("server error") << "server"
                                      << "No se pudo cargar"
                                      << "No se pudo completar la operación. Intenta de nuevo.";
        QTest::newRow("expired session") << "expired"
                                         << "No se pudo cargar"
                                         << "Tu sesión expiró. Vuelve a entrar.";
        // The exception's own text, "parse", must not reach the user; the general message stands
        // in its place.
        QTest::newRow("not an API failure") << "parse"
                                            << "No se pudo cargar"
                                            << "No se pudo completar la operación. Intenta de "
                                               "nuevo.";
    }

    void theErrorViewSaysWhetherTheServerWasReached() {
        QFETCH(QString, error);
        QFETCH(QString, title);
        QFETCH(QString, message);
        int retries = 0;
        ErrorView view(errorOf(error), [&retries] { ++retries; });
        QCOMPARE(textOf(&view, "messageTitle"), title);
        QCOMPARE(textOf(&view, "messageText"), message);
        // The view must not create the optional blocks at all; an empty one would be found here.
        QVERIFY(!view.findChild<TextBlock*>("messageEyebrow"));
        QVERIFY(!view.findChild<TextBlock*>("messageFootnote"));
        auto* retry = view.findChild<QPushButton*>("retryButton");
        QCOMPARE(retry->text(), QStringLiteral("Reintentar"));
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(retries, 1);
    }

    // The callback may be left out. The case passes when the click returns normally.
    void aRetryWithoutCallbackDoesNothing() {
        ErrorView view(errorOf("server"));
        QTest::mouseClick(view.findChild<QPushButton*>("retryButton"), Qt::LeftButton);
    }

    void aMessageScreenShowsOnlyWhatItIsGiven() {
        MessageScreen bare(icons::fileQuestionMark, QStringLiteral("Esta pantalla no existe."),
                           QStringLiteral("Puede que el enlace esté mal."));
        QVERIFY(!bare.findChild<QWidget*>("messageActions"));
        QVERIFY(!bare.findChild<TextBlock*>("messageEyebrow"));

        MessageScreen::Options options;
        options.eyebrow = QStringLiteral("Servicio pausado");
        options.footnote = QStringLiteral("Soporte");
        options.actions << new QPushButton(QStringLiteral("Volver al panel"));
        MessageScreen full(icons::fileQuestionMark, QStringLiteral("Pausado"),
                           QStringLiteral("Texto"), options);
        // The eyebrow is put into capitals by the screen, while the footnote appears as given.
        QCOMPARE(textOf(&full, "messageEyebrow"), QStringLiteral("SERVICIO PAUSADO"));
        QCOMPARE(textOf(&full, "messageFootnote"), QStringLiteral("Soporte"));
        // The button was made without a parent, so finding it below "messageActions" shows that
        // the screen has placed it there.
        QVERIFY(full.findChild<QWidget*>("messageActions")
                    ->isAncestorOf(full.findChild<QPushButton*>()));
    }

    void anAsyncViewPicksLoadingErrorOrData_data() {
        QTest::addColumn<QString>("value");
        // The enum travels as an int, which needs no metatype registration for the column.
        QTest::addColumn<int>("showing");
        using Showing = AsyncView<QString>::Showing;
        QTest::newRow("loading") << "loading" << int(Showing::loading);
        QTest::newRow("data") << "data" << int(Showing::data);
        QTest::newRow("error") << "error" << int(Showing::error);
    }

    void anAsyncViewPicksLoadingErrorOrData() {
        QFETCH(QString, value);
        QFETCH(int, showing);
        AsyncView<QString> view(makeGreeting, showGreeting);
        if (value == "loading")
            view.setValue(state::AsyncValue<QString>::loading());
        else if (value == "data")
            view.setValue(state::AsyncValue<QString>::data(QStringLiteral("Hola")));
        else
            view.setValue(state::AsyncValue<QString>::failure(errorOf("offline")));
        QCOMPARE(int(view.showing()), showing);
        // For a data value both casts must fail, so these two lines also show that neither a
        // loading nor an error view stands in for the data widget.
        QCOMPARE(bool(qobject_cast<LoadingView*>(view.current())), value == "loading");
        QCOMPARE(bool(qobject_cast<ErrorView*>(view.current())), value == "error");
    }

    void anAsyncViewKeepsItsDataThroughReloadsAndFailedReloads() {
        // Declared before the container and the view, so it is destroyed after them.
        Server answers;
        server = &answers;
        state::Container container;
        container.setRetryDelayScale(1000); // no automatic retry during the test
        AsyncView<QString> view(makeGreeting, showGreeting);
        view.watch(container, greetingProvider);
        QCOMPARE(view.showing(), AsyncView<QString>::Showing::loading);

        // An answer nobody waits for is lost, so this relies on watch() having started the first
        // build already.
        answers.answer(QStringLiteral("Hola"));
        QTRY_COMPARE(view.showing(), AsyncView<QString>::Showing::data);
        QCOMPARE(qobject_cast<QLabel*>(view.current())->text(), QStringLiteral("Hola"));

        // A reload keeps the data on screen until its answer.
        container.invalidate(greetingProvider);
        // Without this wait the next check would prove little, as the data would still be on
        // screen before the reload had begun.
        QTRY_COMPARE(answers.builds, 2);
        QCOMPARE(view.showing(), AsyncView<QString>::Showing::data);
        QCOMPARE(qobject_cast<QLabel*>(view.current())->text(), QStringLiteral("Hola"));

        // A failed reload too; no error view.
        answers.fail();
        // The container knows of the error by now, so the check below shows that the view prefers
        // its old data to the error.
        QTRY_VERIFY(container.read(greetingProvider).hasError());
        QCOMPARE(view.showing(), AsyncView<QString>::Showing::data);
        QCOMPARE(qobject_cast<QLabel*>(view.current())->text(), QStringLiteral("Hola"));
        server = nullptr;
    }

    void anAsyncViewHandsNewValuesToTheDataWidgetItMadeOnce() {
        int made = 0;
        QStringList shown;
        AsyncView<QString> view(
            [&made] {
                ++made;
                auto* field = new QLineEdit;
                field->setObjectName(QStringLiteral("greetingField"));
                return field;
            },
            [&shown](QWidget* data, const QString& text) {
                shown << text;
                static_cast<QLineEdit*>(data)->setPlaceholderText(text);
            });
        view.show();
        view.setValue(state::AsyncValue<QString>::data(QStringLiteral("Hola")));
        // A QPointer becomes null when its widget is destroyed, which is how the end of this case
        // sees that the old widget is gone.
        QPointer<QWidget> field = view.current();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        // An equal value reaches nobody.
        view.setValue(state::AsyncValue<QString>::data(QStringLiteral("Hola")));
        view.setValue(state::AsyncValue<QString>::data(QStringLiteral("Hola")));
        // Three equal values, one call: the first made the widget and filled it, the other two
        // were held back.
        QCOMPARE(shown, QStringList{QStringLiteral("Hola")});

        // A changed one updates the same widget, which keeps the focus.
        view.setValue(state::AsyncValue<QString>::data(QStringLiteral("Buenas")));
        QCOMPARE(shown, (QStringList{QStringLiteral("Hola"), QStringLiteral("Buenas")}));
        // A rebuilt widget would lose the focus and what the user had typed, hence the checks for
        // the same pointer, the focus and a single creation.
        QCOMPARE(view.current(), field.data());
        QVERIFY(field->hasFocus());
        QCOMPARE(made, 1);

        // Once the value went away, nothing of the old widget stays.
        view.setValue(state::AsyncValue<QString>::loading());
        // Polled, as the old widget may be deleted in a later turn of the event loop.
        QTRY_VERIFY(!field);
        view.setValue(state::AsyncValue<QString>::data(QStringLiteral("Buenas")));
        QCOMPARE(made, 2);
        // The calls were "Hola", "Buenas" and "Buenas" again. The last equals the value shown
        // before, but it goes to a new widget that has to be filled.
        QCOMPARE(shown.size(), 3);
    }

    void theRetryOfAFailedFirstLoadInvalidatesTheProvider() {
        Server answers;
        server = &answers;
        state::Container container;
        // Keeps automatic retries out of the test; one of them would also raise the count to 2,
        // and the count would say nothing about the button.
        container.setRetryDelayScale(1000);
        AsyncView<QString> view(makeGreeting, showGreeting);
        view.watch(container, greetingProvider);
        answers.fail();
        QTRY_COMPARE(view.showing(), AsyncView<QString>::Showing::error);
        QCOMPARE(textOf(view.current(), "messageTitle"), QStringLiteral("Sin conexión"));

        QTest::mouseClick(view.current()->findChild<QPushButton*>("retryButton"), Qt::LeftButton);
        QTRY_COMPARE(answers.builds, 2);
        // The error stays until the new answer.
        QCOMPARE(view.showing(), AsyncView<QString>::Showing::error);
        // Also clears the failure flag set by fail(), so the second build returns its text.
        answers.answer(QStringLiteral("Hola otra vez"));
        QTRY_COMPARE(view.showing(), AsyncView<QString>::Showing::data);
        QCOMPARE(qobject_cast<QLabel*>(view.current())->text(), QStringLiteral("Hola otra vez"));
        server = nullptr;
    }
};

TENDAL_TEST_MAIN(TestPageStates)
#include "tst_page_states.moc"
