#pragma once

#include "platform/state/state.h"
#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AppButton;
class PasswordInput;

// Shown by the frame in place of every page while the tenant context demands a password of
// the user's own.
class ForcePasswordChangeScreen : public QWidget {
    Q_OBJECT
public:
    explicit ForcePasswordChangeScreen(state::Container& container = state::root(),
                                       QWidget* parent = nullptr);

    bool isBusy() const { return _busy; }
    // Empties the three fields, so no typed password outlives the screen.
    void clearFields();

    static constexpr int maxCardWidth = 420;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _save();
    void _setBusy(bool busy);
    void _signOut();
    static QCoro::Task<void> _change(QPointer<ForcePasswordChangeScreen> screen,
                                     state::Container* container, QString current,
                                     QString password);

    state::Container& _container;

    PasswordInput* _current;
    PasswordInput* _new;
    PasswordInput* _repeat;
    AppButton* _saveButton;
    AppButton* _signOutButton;
    QWidget* _card;
    bool _busy = false;
    // Set once the change went through: the next context answer decides what is shown.
    bool _awaitingContext = false;
};
