/*
 * Declares the login page, whose busy state and two field errors can be read from outside but are
 * changed only by its own methods.
 */
#pragma once

#include "platform/state/state.h"
#include <QWidget>

#include <QCoroTask>
#include <QPointer>
#include <optional>

class AppButton;
class PasswordInput;
class QLabel;
class QLineEdit;
class TextBlock;

// The page of "/login": the user name and password, checked here, handed to the session.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(state::Container& container = state::root(), QWidget* parent = nullptr);

    bool isBusy() const { return _busy; }
    // An empty string means there is no error; the text is what the latest validation left.
    QString userNameError() const { return _userNameError.value_or(QString()); }
    QString passwordError() const { return _passwordError.value_or(QString()); }

    static constexpr int maxColumnWidth = 460;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool _validate();
    void _submit();
    void _setBusy(bool busy);
    void _showErrors();
    // Static, so it cannot reach the page except through the pointer, which turns null when the
    // page is destroyed.
    static QCoro::Task<void> _signIn(QPointer<LoginScreen> screen, state::Container* container,
                                     QString userName, QString password);

    state::Container& _container;

    QLineEdit* _userName;
    PasswordInput* _password;
    TextBlock* _userNameErrorText;
    TextBlock* _passwordErrorText;
    AppButton* _submitButton;
    QWidget* _expiredBanner;
    bool _busy = false;
    // Written by _validate and displayed by _showErrors; none means the field passed or was not
    // checked yet.
    std::optional<QString> _userNameError;
    std::optional<QString> _passwordError;
};
