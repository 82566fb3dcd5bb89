/*
 * Builds the form that makes the user swap a password they were given for one of their own, and
 * runs the request behind it. A press goes through _save, which checks the new password locally,
 * marks the screen busy and starts _change as a detached coroutine. _change talks to the server
 * and then either gives the form back with a toast or invalidates the tenant context. In the
 * second case the screen stays busy until the watch set up in the constructor sees a settled
 * context. _busy gates both saving and signing out, and _awaitingContext tells that watch whether
 * an answer concerns this screen's change.
 */
#include "features/auth/force_password_change_screen.h"

#include "platform/async/detach.h"
#include "platform/state/watch.h"
#include "services/api/guard.h"
#include "services/session/session_controller.h"
#include "services/session/session_data_providers.h"
#include "services/session/session_providers.h"
#include "style/icons.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/centred_scroll.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/initial_focus.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/password_input.h"
#include "widgets/layers/notify.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString saveText = QStringLiteral("Guardar y entrar");
const QString savingText = QStringLiteral("Guardando…");

// Only unaccented ASCII counts here, so refusal treats any other character as a symbol: "ñ1234567"
// has 8 characters, holds digits and passes, because ñ falls outside all three ranges.
bool isAsciiLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// The first local check the new password fails, as its toast text.
std::optional<QString> refusal(const QString& password, const QString& repeat) {
    const QString symbolText = QStringLiteral("Tiene que llevar al menos un número y un símbolo");
    // The checks run from the password itself to its repetition, and the first failure wins.
    // "abc1!" stops here with 5 characters, whatever the repeat field holds.
    if (password.size() < 8)
        return QStringLiteral("La contraseña nueva necesita al menos 8 caracteres");
    if (!std::any_of(password.begin(), password.end(),
                     [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }))
        return symbolText;
    // Reached only when there is a digit, so this catches a missing symbol: "abcdefg1" is refused,
    // "abcdef1!" goes on to the comparison with the repeat.
    if (std::all_of(password.begin(), password.end(), isAsciiLetterOrDigit))
        return symbolText;
    if (repeat != password)
        return QStringLiteral("Las dos contraseñas nuevas no coinciden");
    return std::nullopt;
}

// Takes both arguments by value because a coroutine can outlive its caller's variables; its frame
// then owns the client pointer and the body until the request ends. The server's answer is
// dropped, only success or failure matters.
QCoro::Task<void> patchPassword(std::shared_ptr<ApiClient> api, json::Value body) {
    co_await api->patch(QStringLiteral("/me/password"), std::move(body));
}

// Asks the server directly instead of going through the provider, so _change can look at the
// answer without touching the context the rest of the program watches.
QCoro::Task<json::Value> fetchContext(std::shared_ptr<ApiClient> api) {
    co_return co_await api->get(QStringLiteral("/me/context"));
}

// Uses the container only and never the screen, so it needs no check that the screen still exists.
QCoro::Task<void> signOut(state::Container* container) {
    co_await container->notifier(session::sessionProvider).logout();
}

// The one bordered card the form sits on.
class Card : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::ThemeColor(theme::ColorRole::border).resolve(), 1));
        painter.setBrush(theme::current().card.background);
        // The pen is 1 wide and centred on the path, so the half-pixel inset keeps the whole
        // stroke inside the widget: at a width of 100 the path runs from 0.5 to 99.5 and the
        // stroke covers 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 22, 22);
    }
};

} // namespace

ForcePasswordChangeScreen::ForcePasswordChangeScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), _container(container) {
    setObjectName(QStringLiteral("forcePasswordChangeScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _card = new Card;
    _card->setObjectName(QStringLiteral("forcePasswordCard"));
    auto* scroll = new CentredScroll(
        _card,
        {.maxWidth = maxCardWidth, .margins = QMargins(16, 24, 16, 24), .centreVertically = true});
    scroll->setObjectName(QStringLiteral("forcePasswordScroll"));
    outer->addWidget(scroll);

    auto* form = new QVBoxLayout(_card);
    form->setContentsMargins(22, 22, 22, 22);
    form->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto* icon = new IconGlyph(icons::keyRound, 18, theme::ColorRole::primary, 34);
    icon->setBackground(theme::ThemeColor(theme::ColorRole::primary, 0.12), 17);
    titleRow->addWidget(icon, 0, Qt::AlignVCenter);
    auto* title = new TextBlock(QStringLiteral("Elegí tu contraseña"));
    title->setObjectName(QStringLiteral("forcePasswordTitle"));
    title->setTextStyle(typography::formHeading);
    titleRow->addWidget(title, 1, Qt::AlignVCenter);
    form->addLayout(titleRow);
    auto* description = new TextBlock(
        QStringLiteral("Entraste con la contraseña que te dieron. Poné una que solo vos conozcas "
                       "para empezar a usar el sistema."));
    description->setTextStyle(typography::bodySmall);
    description->setColor(theme::ColorRole::mutedForeground);
    form->addWidget(description);
    form->addSpacing(10);

    // Adds caption, input and gap to the form in call order, so the order of the three calls below
    // is the order on screen. The input is returned for the member that keeps it.
    const auto field = [form](const QString& caption, const char* name,
                              PasswordInput::Options options) {
        auto* label = new TextBlock(caption);
        label->setTextStyle(typography::label);
        form->addWidget(label);
        auto* input = new PasswordInput(std::move(options));
        input->setObjectName(QString::fromLatin1(name));
        form->addWidget(input);
        form->addSpacing(8);
        return input;
    };
    _current =
        field(QStringLiteral("La contraseña con la que entraste"), "forcePasswordCurrent", {});
    PasswordInput::Options newOptions;
    newOptions.placeholder = QStringLiteral("Mínimo 8, con un número y un símbolo");
    _new = field(QStringLiteral("Tu contraseña nueva"), "forcePasswordNew", std::move(newOptions));
    PasswordInput::Options repeatOptions;
    repeatOptions.textInputAction = PasswordInput::TextInputAction::done;
    // Among the three fields only this one is given a submit handler, so Enter saves from the last
    // field, through the same _save as the button.
    repeatOptions.onSubmitted = [this](const QString&) { _save(); };
    _repeat = field(QStringLiteral("Repítela"), "forcePasswordRepeat", std::move(repeatOptions));
    form->addSpacing(6);

    _saveButton = new AppButton(saveText, AppButton::Variant::primary, AppButton::Size::large);
    _saveButton->setObjectName(QStringLiteral("forcePasswordSave"));
    connect(_saveButton, &QPushButton::clicked, this, [this] { _save(); });
    form->addWidget(_saveButton);
    _signOutButton = new AppButton(QStringLiteral("Cerrar sesión"), AppButton::Variant::ghost,
                                   AppButton::Size::small);
    _signOutButton->setObjectName(QStringLiteral("forcePasswordSignOut"));
    connect(_signOutButton, &QPushButton::clicked, this, [this] { _signOut(); });
    form->addWidget(_signOutButton, 0, Qt::AlignHCenter);

    // After a change the frame replaces this screen once a context without the demand comes;
    // any other answer (the demand still there, or a failed reload) must give the buttons back.
    state::watch(_container, this, session::tenantContextProvider,
                 [this](const state::AsyncValue<TenantContext>& context) {
                     // The context can also change for reasons unrelated to this form. Without the
                     // flag, such an answer arriving during the password request would clear _busy
                     // and let a second request start. Loading states are passed over because they
                     // decide nothing yet.
                     if (_awaitingContext && !context.isLoading()) {
                         _awaitingContext = false;
                         _setBusy(false);
                     }
                 });
}

// Only the flag and the caption change. The buttons stay enabled, and it is the _busy test at the
// start of _save and _signOut that turns presses away.
void ForcePasswordChangeScreen::_setBusy(bool busy) {
    _busy = busy;
    _saveButton->setText(busy ? savingText : saveText);
}

void ForcePasswordChangeScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    focusFirstFieldOf(this, _current);
}

void ForcePasswordChangeScreen::clearFields() {
    for (PasswordInput* field : {_current, _new, _repeat})
        field->clear();
}

void ForcePasswordChangeScreen::_signOut() {
    // No sign-out starts while a password change, or the context reload after it, is still
    // pending.
    if (_busy)
        return;
    async::detach(signOut(&_container), "signing out");
}

void ForcePasswordChangeScreen::_save() {
    if (_busy)
        return;
    // The current password is not checked here; whether it is right is for the server to say.
    if (const auto refused = refusal(_new->text(), _repeat->text())) {
        Notify::error(*refused);
        return;
    }
    // Must come before the coroutine starts, since a QCoro task runs at once up to its first
    // suspension and _change may reset the busy state itself.
    _setBusy(true);
    // Nothing is awaited here: the coroutine checks the screen itself.
    async::detach(_change(this, &_container, _current->text(), _new->text()),
                  "changing the password");
}

// Static, with a QPointer instead of `this`, because the screen may be destroyed while a request
// is pending. After each co_await the pointer is tested before the screen is used. The passwords
// are copies, so editing the fields meanwhile changes nothing.
QCoro::Task<void> ForcePasswordChangeScreen::_change(QPointer<ForcePasswordChangeScreen> screen,
                                                     state::Container* owner, QString current,
                                                     QString password) {
    // The container outlives every screen.
    state::Container& container = *owner;
    const std::shared_ptr<ApiClient> api = container.read(session::apiClientProvider);
    json::Value body = json::Value::object();
    body["current_password"] = current.toStdString();
    body["password"] = password.toStdString();

    // Captures by value, so the callable handed to guard carries its own client pointer and body.
    // guard turns the outcome into a Result that is tested below.
    auto patching = [api, body] { return patchPassword(api, body); };
    const Result<void> changed = co_await result::guard(std::move(patching));
    if (!screen)
        co_return;
    if (changed.ok) {
        Notify::success(QStringLiteral("Listo, esa es tu contraseña ahora"));
        // Set before the invalidation, so the watch already knows to react if an answer comes
        // promptly. _busy stays true on purpose: the watch clears it.
        screen->_awaitingContext = true;
        container.invalidate(session::tenantContextProvider);
        co_return;
    }

    // A failed request does not prove the password is unchanged: the server may have applied it
    // and the answer been lost. A context that no longer demands a change settles the question.
    auto fetching = [api] { return fetchContext(api); };
    const Result<json::Value> fresh = co_await result::guard(std::move(fetching));
    if (!screen)
        co_return;
    // The order matters: data is dereferenced only after ok, and parsed only once it is known to
    // be an object. Anything else counts as not changed.
    if (fresh.ok && fresh.data->is_object() &&
        !TenantContext::fromJson(*fresh.data).mustChangePassword()) {
        Notify::success(QStringLiteral("Tu contraseña ya estaba cambiada"),
                        QStringLiteral("Usá la nueva la próxima vez que entres."));
        screen->_awaitingContext = true;
        container.invalidate(session::tenantContextProvider);
        co_return;
    }
    screen->_setBusy(false);
    // Shows the error of the password request, not that of the context lookup, since the former is
    // what the user asked for.
    Notify::error(QStringLiteral("No se pudo cambiar"), changed.error);
}
