/*
 * Keeps the device's printer choice as separate keys in the preference store and assembles a
 * PrinterSettings from them. Each setter awaits its writes and then calls _publish, which runs
 * build again, so the published state comes from the store and not from the setter's argument.
 * Defaults and limits for stored values therefore sit in build alone. The text forms of the
 * connection and of the printer exception are made here too.
 */
#include "services/printing/printer_settings.h"

#include "services/session/session_providers.h"

#include <algorithm>

namespace {

// Stored as 1 or 0; "true" and "false" read too.
std::optional<bool> flag(const PreferencesStore& store, const QString& key) {
    // The integer is tried first because the setters write 1 or 0. Text counts only when there is
    // no integer, and text other than "true", in either case, reads as false. Nothing stored gives
    // nullopt, which leaves the default to the caller.
    if (const std::optional<qint64> number = store.getInt(key))
        return *number != 0;
    const std::optional<QString> text = store.getString(key);
    if (!text)
        return std::nullopt;
    return text->compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString PrinterConnection::code() const {
    return _member == system ? QStringLiteral("windows") : QStringLiteral("ble");
}

PrinterConnection PrinterConnection::parse(const std::optional<QString>& text) {
    return text && *text == u"windows" ? system : bluetooth;
}

QString PrinterConnection::toString() const {
    return _member == system ? QStringLiteral("PrinterConnection.system")
                             : QStringLiteral("PrinterConnection.bluetooth");
}

namespace {

QString joined(const QString& message, const std::optional<QString>& hint) {
    return hint ? message + QStringLiteral(". ") + *hint : message;
}

} // namespace

// The base class is initialised before the members, so joined reads message and hint before they
// are moved from.
PrinterException::PrinterException(QString message, std::optional<QString> hint)
    : std::runtime_error(joined(message, hint).toStdString()), _message(std::move(message)),
      _hint(std::move(hint)) {}

QString PrinterException::toString() const {
    return joined(_message, _hint);
}

PrinterSettings PrinterSettingsController::build(state::Ref& ref) {
    const auto store = ref.read(preferences::preferencesProvider);
    PrinterSettings settings;
    settings.deviceId = store->getString(deviceIdKey);
    settings.name = store->getString(nameKey);
    settings.connection = PrinterConnection::parse(store->getString(connectionKey));
    // A missing width reads as 58; a stored one is passed on without a range check.
    settings.paper = int(store->getInt(paperKey).value_or(58));
    settings.autoPrint = flag(*store, autoPrintKey).value_or(true);
    // A stored 0 gives 1, a stored 5 gives 2 and a missing value gives 1. Clamping happens in 64
    // bits, before the cast, so a huge stored number cannot wrap on its way to int.
    settings.copies = int(std::clamp<qint64>(store->getInt(copiesKey).value_or(1), 1, 2));
    settings.plain = flag(*store, plainKey).value_or(false);
    return settings;
}

namespace printer_settings {

const state::NotifierProvider<PrinterSettingsController> printerSettingsProvider{
    QStringLiteral("printerSettings")};

} // namespace printer_settings

QCoro::Task<void> PrinterSettingsController::choose(QString deviceId, QString name,
                                                    PrinterConnection connection) {
    const auto store = ref().read(preferences::preferencesProvider);
    // This call publishes only after the third write, so it does not itself show watchers a new
    // identifier beside an old name.
    co_await store->setString(deviceIdKey, deviceId);
    co_await store->setString(nameKey, name);
    co_await store->setString(connectionKey, connection.code());
    _publish();
}

QCoro::Task<void> PrinterSettingsController::forget() {
    const auto store = ref().read(preferences::preferencesProvider);
    // With the identifier gone, isChosen turns false in the state published below.
    co_await store->remove(deviceIdKey);
    co_await store->remove(nameKey);
    co_await store->remove(connectionKey);
    _publish();
}

QCoro::Task<void> PrinterSettingsController::setPaper(int paper) {
    return _storeInt(paperKey, paper);
}

QCoro::Task<void> PrinterSettingsController::setCopies(int copies) {
    return _storeInt(copiesKey, copies);
}

QCoro::Task<void> PrinterSettingsController::setAutoPrint(bool on) {
    return _storeInt(autoPrintKey, on ? 1 : 0);
}

QCoro::Task<void> PrinterSettingsController::setPlain(bool on) {
    return _storeInt(plainKey, on ? 1 : 0);
}

// The key is taken by value so that the coroutine owns it across the suspension, after the setter
// that passed it has returned.
QCoro::Task<void> PrinterSettingsController::_storeInt(QString key, qint64 value) {
    const auto store = ref().read(preferences::preferencesProvider);
    co_await store->setInt(key, value);
    _publish();
}

// After setCopies(5) the store holds 5, but the state set here holds 2, because build clamps it.
void PrinterSettingsController::_publish() {
    state::Ref here = ref();
    setState(build(here));
}
