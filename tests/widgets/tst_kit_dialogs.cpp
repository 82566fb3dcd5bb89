/*
 * Opens confirmation dialogs and date pickers over a small window, answers them by button, key or
 * a click beside them, and checks what the opener gets back. The calls return a task while the
 * dialog is already up, so a test finds the dialog's parts by object name, acts on them, and then
 * awaits the task for the answer. Tests that name exact days fix the clock first, because the
 * range of days is worked out from the business today when the options are built.
 */
#include "core/app_clock.h"
#include "style/theme/theme.h"
#include "support/await_task.h"
#include "support/test_main.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/text_area.h"
#include "widgets/layers/dialog_layer.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/sheets/calendar_month.h"
#include "widgets/sheets/confirm_dialog.h"
#include "widgets/sheets/date_picker.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

namespace {

// The page's field stands for whatever opened the dialog. It belongs to the widget through the
// layout, so the pointer holds only as long as the Window.
struct Window {
    explicit Window(QSize size = QSize(1024, 768)) {
        auto* column = new QVBoxLayout(&widget);
        page = new QLineEdit;
        page->setObjectName(QStringLiteral("pageField"));
        column->addWidget(page);
        widget.resize(size);
        widget.show();
    }
    // Null when there is no stack, when nothing is open, or when the top layer is not a
    // DialogLayer. After an answer, do not rely on it still giving the same layer.
    layers::DialogLayer* dialog() {
        auto* stack = layers::OverlayStack::find(&widget);
        return stack ? qobject_cast<layers::DialogLayer*>(stack->top()) : nullptr;
    }
    // Searches the top dialog only, never the page, and gives null if there is no dialog or no
    // child of that type and name. That lets a test also check that a part is absent.
    template <typename T> T* find(const char* name) {
        layers::DialogLayer* layer = dialog();
        return layer ? layer->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    QWidget widget;
    QLineEdit* page = nullptr;
};

// Leaves the destructive setting at its default, which the tests expect to be on.
ConfirmDialog::Options removal() {
    ConfirmDialog::Options options;
    options.title = QStringLiteral("Dar de baja la sucursal");
    options.text = QStringLiteral(
        "Deja de aparecer para vender y para mover inventario. Su historia queda intacta.");
    options.confirmLabel = QStringLiteral("Dar de baja");
    return options;
}

// 02:30 UTC on the 15th is still the 14th in business time.
QDateTime lateEvening() {
    return QDateTime(QDate(2025, 3, 15), QTime(2, 30), Qt::UTC);
}

// Reads the clock at the moment of the call. A test that fixes the time must create its FixedNow
// before calling this, or the last day would be the real today.
date_picker::Options upToToday() {
    date_picker::Options options;
    options.firstDate = QDate(2020, 1, 1);
    options.lastDate = date_picker::businessToday();
    return options;
}

} // namespace

class TestKitDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    // Of the four ways to close the dialog, only the confirm button may answer true.
    void aConfirmationAnswersTrueOnlyForItsButton_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Cancelar") << "cancel" << false;
        QTest::newRow("confirm") << "confirm" << true;
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("beside the dialog") << "barrier" << false;
    }

    void aConfirmationAnswersTrueOnlyForItsButton() {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        Window window;
        auto asked = confirm_dialog::confirm(window.page, removal());
        // Checked before anything is awaited: the dialog must be open by the time confirm()
        // returns.
        QVERIFY(window.dialog());
        auto* cancel = window.find<AppButton>("confirmCancel");
        auto* confirm = window.find<AppButton>("confirmAccept");
        QVERIFY(cancel && confirm);
        // The options do not set this label, so it is the dialog's own default.
        QCOMPARE(cancel->text(), QStringLiteral("Cancelar"));
        QCOMPARE(confirm->text(), QStringLiteral("Dar de baja"));
        QCOMPARE(confirm->variant(), AppButton::Variant::destructive);
        QTRY_VERIFY(confirm->isVisible());

        // A row with any other word falls through to the last branch, a click near the layer's top
        // left corner, well away from the centred dialog.
        if (how == "cancel")
            QTest::mouseClick(cancel, Qt::LeftButton);
        else if (how == "confirm")
            QTest::mouseClick(confirm, Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
        else
            QTest::mouseClick(window.dialog(), Qt::LeftButton, {}, QPoint(4, 4));
        // The task is moved into the wait and must not be used afterwards. The wait gives value
        // its answer.
        AWAIT(value, std::move(asked));
        QCOMPARE(value, answer);
        QVERIFY(!layers::OverlayStack::anyOpenIn(&window.widget));
    }

    void theFieldsTextComesBackWithTheAnswer_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    // The text comes back exactly as typed, with its outer spaces, and also on cancel, so a caller
    // must look at confirmed before using it.
    void theFieldsTextComesBackWithTheAnswer() {
        QFETCH(bool, confirmed);
        Window window;
        ConfirmDialog::Options options;
        options.title = QStringLiteral("Pausar Comercial Andina");
        options.confirmLabel = QStringLiteral("Pausar servicio");
        options.field =
            ConfirmDialog::Field{QStringLiteral("Mensaje para el cliente"),
                                 QStringLiteral("Tu servicio venció…"),
                                 QStringLiteral("Si lo dejas vacío se usa el de siempre."),
                                 {}};
        auto asked = confirm_dialog::ask(window.page, options);
        auto* field = window.find<TextArea>("confirmField");
        QVERIFY(field);
        QCOMPARE(field->placeholderText(), QStringLiteral("Tu servicio venció…"));
        // Visibility and focus may take a few turns of the event loop, so both are waited for
        // before typing.
        QTRY_VERIFY(field->isVisible());
        // The field holds the keyboard from the start.
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral(" Pague hasta el lunes "));
        QTest::mouseClick(window.find<AppButton>(confirmed ? "confirmAccept" : "confirmCancel"),
                          Qt::LeftButton);
        AWAIT(answer, std::move(asked));
        QCOMPARE(answer.confirmed, confirmed);
        // The placeholder is not part of the text: only what was typed is returned.
        QCOMPARE(answer.text, QStringLiteral(" Pague hasta el lunes "));
    }

    void aSavingConfirmationHasAPrimaryButton() {
        Window window;
        ConfirmDialog::Options options;
        options.title = QStringLiteral("¿Qué se hizo con este pago?");
        options.confirmLabel = QStringLiteral("Guardar");
        // Turning this off changes the confirm button from the destructive to the primary variant.
        options.destructive = false;
        auto asked = confirm_dialog::confirm(window.page, options);
        auto* confirm = window.find<AppButton>("confirmAccept");
        QVERIFY(confirm);
        QCOMPARE(confirm->variant(), AppButton::Variant::primary);
        QVERIFY(!window.find<TextArea>("confirmField"));
        // Closing the layer from code counts as no, just like the cancel button. It also lets the
        // task finish before the test ends.
        window.dialog()->dismiss();
        AWAIT(value, std::move(asked));
        QCOMPARE(value, false);
    }

    // On the phone the dialog leaves 16 pixels on either side: 390 - 32 = 358. On the desktop it
    // stops at 400.
    void theDialogKeepsToTheDialogWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("dialog");
        QTest::newRow("phone") << 390 << 358;
        QTest::newRow("desktop") << 1280 << 400;
    }

    void theDialogKeepsToTheDialogWidth() {
        QFETCH(int, width);
        QFETCH(int, dialog);
        Window window(QSize(width, 800));
        auto asked = confirm_dialog::confirm(window.page, removal());
        auto* content = window.find<ConfirmDialog>("confirmDialog");
        QVERIFY(content);
        QTRY_VERIFY(content->isVisible());
        QCOMPARE(content->width(), dialog);
        // Centred: (390 - 358) / 2 = 16 and (1280 - 400) / 2 = 440.
        QCOMPARE(content->geometry().left(), (width - dialog) / 2);
        window.dialog()->dismiss();
        AWAIT(value, std::move(asked));
        QCOMPARE(value, false);
    }

    void thePickerStartsOnTheBusinessToday() {
        // Created before the options and kept until the test ends, so the range and the picker see
        // the same day.
        app_clock::FixedNow now(lateEvening());
        Window window;
        auto picked = date_picker::pickDate(window.page, upToToday());
        auto* dialog = window.find<DatePickerDialog>("datePicker");
        QVERIFY(dialog);
        QCOMPARE(dialog->selectedDate(), QDate(2025, 3, 14));
        QCOMPARE(dialog->monthTitle(), QStringLiteral("Marzo de 2025"));
        // The range ends on 14 March, so there is no later month to show. It starts in 2020, so
        // going back is possible.
        QVERIFY(!dialog->nextButton()->isEnabled());
        QVERIFY(dialog->previousButton()->isEnabled());
        QTRY_VERIFY(dialog->acceptButton()->isVisible());
        // Accepting without touching the calendar returns the day that was selected on opening.
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        AWAIT(value, std::move(picked));
        QCOMPARE(value, std::optional<QDate>(QDate(2025, 3, 14)));
    }

    void aPickedDayComesBack() {
        app_clock::FixedNow now(lateEvening());
        Window window;
        date_picker::Options options = upToToday();
        // Starts in December so that one step forward also has to change the year.
        options.initialDate = QDate(2024, 12, 24);
        auto picked = date_picker::pickDate(window.page, options);
        auto* dialog = window.find<DatePickerDialog>("datePicker");
        CalendarMonth* calendar = dialog->calendar();
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(dialog->monthTitle(), QStringLiteral("Diciembre de 2024"));

        QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
        QCOMPARE(dialog->monthTitle(), QStringLiteral("Enero de 2025"));
        // dayRect is in the calendar's own coordinates, the same as the click's. It is asked for
        // after the month has changed, since a day's place depends on the month shown.
        QTest::mouseClick(calendar, Qt::LeftButton, {},
                          calendar->dayRect(QDate(2025, 1, 31)).center());
        // The click only selects. The answer is not given until the accept button is pressed.
        QCOMPARE(dialog->selectedDate(), QDate(2025, 1, 31));
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        AWAIT(value, std::move(picked));
        QCOMPARE(value, std::optional<QDate>(QDate(2025, 1, 31)));
    }

    void daysOutsideTheRangeCannotBePicked() {
        app_clock::FixedNow now(lateEvening());
        Window window;
        date_picker::Options options = upToToday();
        options.initialDate = QDate(2031, 1, 1);
        auto picked = date_picker::pickDate(window.page, options);
        auto* dialog = window.find<DatePickerDialog>("datePicker");
        CalendarMonth* calendar = dialog->calendar();
        QTRY_VERIFY(calendar->isVisible());
        // A day beyond the range opens on the nearest day inside.
        QCOMPARE(dialog->selectedDate(), QDate(2025, 3, 14));

        // 20 March is in the month shown but after the last day, so the click must leave the
        // selection alone.
        QTest::mouseClick(calendar, Qt::LeftButton, {},
                          calendar->dayRect(QDate(2025, 3, 20)).center());
        QCOMPARE(dialog->selectedDate(), QDate(2025, 3, 14));
        calendar->setFocus();
        // One day on would be the 15th, past the end, so Right does nothing.
        QTest::keyClick(calendar, Qt::Key_Right);
        QCOMPARE(dialog->selectedDate(), QDate(2025, 3, 14));
        // Up goes back a week: 14 - 7 = 7, which is inside the range.
        QTest::keyClick(calendar, Qt::Key_Up);
        QCOMPARE(dialog->selectedDate(), QDate(2025, 3, 7));
        // Enter picks the chosen day for good.
        QTest::keyClick(calendar, Qt::Key_Return);
        AWAIT(value, std::move(picked));
        QCOMPARE(value, std::optional<QDate>(QDate(2025, 3, 7)));
    }

    void cancellingPicksNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("Escape") << true;
    }

    // Runs on the real clock, so it names no fixed day.
    void cancellingPicksNothing() {
        QFETCH(bool, escape);
        Window window;
        auto picked = date_picker::pickDate(window.page, upToToday());
        auto* dialog = window.find<DatePickerDialog>("datePicker");
        QTRY_VERIFY(dialog->cancelButton()->isVisible());
        // The first of the current month is never after today, so this day can be picked.
        // Cancelling has to drop a choice the user could have accepted.
        QTest::mouseClick(dialog->calendar(), Qt::LeftButton, {},
                          dialog->calendar()
                              ->dayRect(QDate(date_picker::businessToday().year(),
                                              date_picker::businessToday().month(), 1))
                              .center());
        if (escape)
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        AWAIT(value, std::move(picked));
        // No date at all, rather than the selected one, so a caller can tell cancelling from
        // picking.
        QCOMPARE(value, std::nullopt);
    }
};

// The test class is declared in this source file, so the generated moc code is included below.
// Without it the class's meta-object would be undefined at link time.
TENDAL_TEST_MAIN(TestKitDialogs)
#include "tst_kit_dialogs.moc"
