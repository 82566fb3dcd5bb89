#pragma once

#include "core/json/json_value.h"
#include "platform/state/state.h"
#include "widgets/inputs/app_button.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace cash_screen::detail {

// How a dialog that books on the shift ended.
enum class Booking {
    cancelled,
    booked,
    // No answer came: the booking may have reached the server, so the shift is read again
    // before anything more is sent.
    unanswered,
};

// The frame the shift's dialogs share: title, description, the fields, "Cancelar" and the
// action, and one request at a time.
class BookingDialog : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString title{};
        QString description{};
        QString action{};
        QString busyAction{};
        AppButton::Variant actionVariant = AppButton::Variant::primary;
        // "No se pudo abrir"
        QString failure{};
        // What may have happened when no answer came: "la caja se haya abierto".
        QString mayHave{};
    };

    BookingDialog(const QString& objectName, Texts texts, state::Container& container,
                  QWidget* parent = nullptr);

    AppButton* cancelButton() const { return _cancel; }
    AppButton* actionButton() const { return _action; }
    bool isBusy() const { return _busy; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    // Where the dialog's own rows go, between the description and the buttons.
    QVBoxLayout* fields() const { return _fields; }
    state::Container& container() const { return _container; }
    // Runs the action, never twice at once.
    void trigger();
    virtual QCoro::Task<void> submit() = 0;
    // Posts through the guard while the dialog shows it is busy. The answer when the server
    // booked it; none otherwise, after telling why (a dialog closed meanwhile tells nothing).
    // With no answer at all it closes as unanswered.
    QCoro::Task<std::optional<json::Value>> post(QString path, json::Value body);
    void finish(Booking booking);

private:
    void setBusy(bool busy);

    state::Container& _container;
    Texts _texts;
    QVBoxLayout* _fields;
    AppButton* _cancel;
    AppButton* _action;
    bool _busy = false;
};

// After a booking that got no answer: the toast's title and text, and the shift's warning.
QString unansweredTitle();
QString unansweredText(const QString& mayHave);
QString unansweredNote();

} // namespace cash_screen::detail
