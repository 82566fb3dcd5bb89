/*
 * Shows a row with the name of the chosen kitchen-ticket printer and opens the printer sheet on a
 * tap. The row follows the printer settings provider, so a choice made in the sheet reaches it
 * through the shared container and not as a result of the call that opened the sheet.
 */
#include "features/printing/device_printer_section.h"

#include "core/platform_wording.h"
#include "features/printing/printer_sheet.h"
#include "platform/async/detach.h"
#include "services/printing/printer_settings.h"
#include "style/icons.h"
#include "widgets/basics/text_block.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"

#include <QVBoxLayout>

namespace {

const QColor greyTile = QColor::fromRgba(0xFF8E8E93);

QString valueOf(const PrinterSettings& settings) {
    if (!settings.isChosen())
        return QStringLiteral("Ninguna");
    // A printer stored without a name shows its device id. The argument of value_or is evaluated
    // even when there is a name, so deviceId must be set whenever isChosen is true.
    return settings.name.value_or(*settings.deviceId);
}

} // namespace

DevicePrinterSection::DevicePrinterSection(std::function<void()> beforeOpen,
                                           state::Container& container, QWidget* parent)
    : QWidget(parent), _beforeOpen(std::move(beforeOpen)), _container(container) {
    setObjectName(QStringLiteral("devicePrinterSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _row = new ListRow({.title = QStringLiteral("Impresora de comandas"),
                        .icon = icons::printer,
                        .iconColor = greyTile,
                        // A value box exists only for a text; the settings set the real one below.
                        .value = QStringLiteral("Ninguna"),
                        .onTap = [this] { open(); }});
    _row->setObjectName(QStringLiteral("printerRow"));
    column->addWidget(
        new ListSection({.children = {_row}, .header = ThisDevice::nounOf().thisOneCapitalized()}));
    // Comes after the row is made, because the callback writes into its value box.
    state::watch(container, this, printer_settings::printerSettingsProvider,
                 [this](const PrinterSettings& settings) {
                     _row->valueBlock()->setText(valueOf(settings));
                 });
}

void DevicePrinterSection::open() {
    // The window outlives a user sheet that closes itself first.
    QWidget* host = window();
    if (_beforeOpen)
        _beforeOpen();
    // The sheet stores every choice itself; nothing waits for it to close.
    async::detach(printer_sheet::showPrinterSheet(host, _container), "showing the printer sheet");
}
