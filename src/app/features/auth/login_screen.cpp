/*
 * Builds the login form, checks its two fields and passes them to the session controller. Enter in
 * the password field and the button both lead to _submit, which validates, locks the form and
 * starts _signIn as a detached coroutine. When the controller answers, _signIn unlocks the form
 * and reports a failure as a toast. A success is not followed up here: nothing in this code
 * navigates. Separately, a watch on the session shows or hides the banner about an expired
 * session.
 */
#include "features/auth/login_screen.h"

#include "features/auth/brand_panel.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "platform/state/watch.h"
#include "services/session/session_controller.h"
#include "style/icons.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/centred_scroll.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/initial_focus.h"
#include "widgets/basics/text_block.h"
#include "widgets/brand/legal_links.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/password_input.h"
#include "widgets/layers/notify.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString signInText = QStringLiteral("Iniciar sesión");
const QString signingInText = QStringLiteral("Iniciando sesión…");

// A field caption.
class FieldLabel : public TextBlock {
public:
    explicit FieldLabel(const QString& text) : TextBlock(text) { setTextStyle(typography::label); }
};

// One optional message just below its field; nothing at all while there is none.
class FieldError : public TextBlock {
public:
    // Starts hidden, so a fresh form has no gap under its fields: Qt layouts give a hidden widget
    // no room.
    explicit FieldError(const QString& name) {
        setObjectName(name);
        setTextStyle(typography::footnote);
        setColor(theme::ColorRole::destructive);
        hide();
    }
    // Handles both directions: a value shows the text, none empties and hides it. Calling it after
    // every validation therefore also removes an error that no longer applies.
    void showMessage(const std::optional<QString>& message) {
        setText(message.value_or(QString()));
        setVisible(message.has_value());
    }
};

// Only draws its notice; whether it is visible is decided by LoginScreen from the session state.
// It paints its own tinted background and border, in theme colours resolved at each paint, so a
// repaint picks up the theme in force.
class ExpiredBanner : public QWidget {
public:
    ExpiredBanner() {
        setObjectName(QStringLiteral("expiredBanner"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        auto* icon = new IconGlyph(icons::clock, 18, theme::ColorRole::warning, 24);
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* text = new QLabel(
            QStringLiteral("<b>Tu sesión se cerró. </b>Pasa por seguridad tras un rato, y también "
                           "cuando alguien le cambia la contraseña a tu usuario. Vuelve a entrar "
                           "y sigues donde estabas."));
        text->setObjectName(QStringLiteral("expiredBannerText"));
        // The text marks its opening words with a bold tag, which needs rich text to be read as
        // markup.
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        text->setFont(typography::caption.font());
        row->addWidget(text, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::ThemeColor(theme::ColorRole::warning).resolve(), 1));
        painter.setBrush(theme::ThemeColor(theme::ColorRole::warning, 0.08).resolve());
        // Insetting by half the 1-wide pen keeps the border inside the widget instead of cutting
        // its outer half off at the edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

// Exists for its construction at start-up, which ties the login path to a factory; nothing else
// here uses the name. Each call of the factory makes a new LoginScreen on the default container,
// state::root().
const navigation::ScreenRegistration registration{paths::login(), [] { return new LoginScreen; }};

} // namespace

LoginScreen::LoginScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container) {
    setObjectName(QStringLiteral("loginScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    auto* scroll = new CentredScroll(
        column, {.maxWidth = maxColumnWidth, .margins = QMargins(20, 24, 20, 24)});
    scroll->setObjectName(QStringLiteral("loginScroll"));
    outer->addWidget(scroll);

    auto* form = new QVBoxLayout(column);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(6);
    form->addWidget(new BrandPanel);
    form->addSpacing(18);

    auto* heading = new TextBlock(QStringLiteral("Hola de nuevo"));
    heading->setObjectName(QStringLiteral("loginHeading"));
    heading->setTextStyle(typography::screenHeading);
    form->addWidget(heading);
    auto* lead = new TextBlock(QStringLiteral("Ingresa con tu usuario y tu contraseña."));
    lead->setTextStyle(typography::bodySmall);
    lead->setColor(theme::ColorRole::mutedForeground);
    form->addWidget(lead);
    form->addSpacing(12);

    _expiredBanner = new ExpiredBanner;
    // Hidden until the session watch at the end of the constructor finds the session expired.
    _expiredBanner->hide();
    form->addWidget(_expiredBanner);
    form->addSpacing(6);

    form->addWidget(new FieldLabel(QStringLiteral("Usuario")));
    _userName = new QLineEdit;
    _userName->setObjectName(QStringLiteral("loginUserName"));
    _userName->setPlaceholderText(QStringLiteral("Tu usuario"));
    _userName->setProperty("autofillHints", QStringList{QStringLiteral("username")});
    form->addWidget(_userName);
    auto* userNameError = new FieldError(QStringLiteral("loginUserNameError"));
    // The member has the base type because the header does not know FieldError. _showErrors casts
    // it back, so this must always point to a FieldError.
    _userNameErrorText = userNameError;
    form->addWidget(userNameError);
    form->addSpacing(8);

    form->addWidget(new FieldLabel(QStringLiteral("Contraseña")));
    PasswordInput::Options passwordOptions;
    passwordOptions.placeholder = QStringLiteral("••••••••");
    passwordOptions.autofillHints = {QStringLiteral("password")};
    passwordOptions.textInputAction = PasswordInput::TextInputAction::done;
    // Submits from the keyboard through the same _submit as the button, so the busy test and the
    // validation apply to both.
    passwordOptions.onSubmitted = [this](const QString&) { _submit(); };
    _password = new PasswordInput(std::move(passwordOptions));
    _password->setObjectName(QStringLiteral("loginPassword"));
    form->addWidget(_password);
    auto* passwordError = new FieldError(QStringLiteral("loginPasswordError"));
    _passwordErrorText = passwordError;
    form->addWidget(passwordError);
    form->addSpacing(14);

    // The keyboard's "next" action: Enter moves on and never submits.
    connect(_userName, &QLineEdit::returnPressed, this, [this] { _password->setFocus(); });

    _submitButton = new AppButton(signInText, AppButton::Variant::primary, AppButton::Size::large);
    _submitButton->setObjectName(QStringLiteral("loginSubmit"));
    _submitButton->setProperty("pill", true);
    _submitButton->setStyleSheet(QStringLiteral("QPushButton { border-radius: 22px; }"));
    connect(_submitButton, &QPushButton::clicked, this, [this] { _submit(); });
    form->addWidget(_submitButton);
    form->addSpacing(16);
    form->addWidget(new LegalLinks);
    form->addStretch(1);

    // Set up after the banner exists, since the callback uses it. The banner follows the state
    // both ways and disappears once the session no longer counts as expired.
    state::watch(_container, this, session::sessionProvider, [this](const SessionState& session) {
        _expiredBanner->setVisible(isExpired(session));
    });
}

// Both errors are cleared and worked out afresh on each call, so a user with two bad fields sees
// both messages at once. The fields count as valid exactly when neither error is set.
bool LoginScreen::_validate() {
    _userNameError.reset();
    _passwordError.reset();
    // Spaces around the name do not count: " ab " trims to 2 characters and is refused, while
    // "ana" with 3 passes.
    if (_userName->text().trimmed().size() < 3)
        _userNameError = QStringLiteral("El nombre de usuario debe tener al menos 3 caracteres.");
    // The password is measured as typed, without trimming, because spaces can be part of it. Five
    // characters are refused, six pass.
    if (_password->text().size() < 6)
        _passwordError = QStringLiteral("La contraseña debe tener al menos 6 caracteres.");
    _showErrors();
    return !_userNameError && !_passwordError;
}

void LoginScreen::_showErrors() {
    // The casts are unchecked and hold only because the constructor stored FieldError objects in
    // both members.
    static_cast<FieldError*>(_userNameErrorText)->showMessage(_userNameError);
    static_cast<FieldError*>(_passwordErrorText)->showMessage(_passwordError);
}

void LoginScreen::_submit() {
    // The busy test comes first, so a press during a running request neither starts another nor
    // changes the messages on screen.
    if (_busy || !_validate())
        return;
    // Done before _setBusy disables the fields: Qt moves the focus on when a focused widget is
    // disabled. focusWidget() is null when no child of this screen has had the focus.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    _setBusy(true);
    // Nothing is awaited here: the coroutine checks the screen itself.
    async::detach(_signIn(this, &_container, _userName->text(), _password->text()), "signing in");
}

// Runs at every show, not just the first, so returning to the page puts the cursor back in the
// form.
void LoginScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    focusFirstFieldOf(this, _userName);
}

// Locks or releases the whole form in one place: the flag stops _submit, the fields cannot be
// edited, and the button shows the matching caption and busy look. Every true must be followed by
// a false, which _signIn sees to.
void LoginScreen::_setBusy(bool busy) {
    _busy = busy;
    _userName->setEnabled(!busy);
    _password->setEnabled(!busy);
    _submitButton->setText(busy ? signingInText : signInText);
    _submitButton->setBusy(busy);
}

// Static and given a QPointer, because the page may be gone by the time the login is answered, for
// instance when a success replaces it. Name and password are held by value in the coroutine's
// frame, independent of the fields.
QCoro::Task<void> LoginScreen::_signIn(QPointer<LoginScreen> screen, state::Container* container,
                                       QString userName, QString password) {
    // The container outlives every screen.
    SessionController& controller = container->notifier(session::sessionProvider);
    const Result<void> outcome = co_await controller.login(userName, password);
    // The screen was destroyed during the wait: there is no form to unlock, and a failure is not
    // reported either.
    if (!screen)
        co_return;
    // Comes before the outcome is looked at, so the form is usable again after success and failure
    // alike.
    screen->_setBusy(false);
    if (!outcome.ok)
        Notify::error(QStringLiteral("Error al iniciar sesión"), outcome.error);
}
