/*
 * Shows the sheet where the kitchen printer is looked for, chosen, tested and set up. It draws on
 * the stored settings, watched through the container, and on its own lists and flags for the
 * installed printers, the Bluetooth search and the test page. Changes to either end in render,
 * which gives each section a key of what it shows; a section is rebuilt only when its key differs.
 * Choices go to the settings controller and come back through the watch, while slow work runs in
 * detached coroutines that raise and clear the flags.
 */
#include "features/printing/printer_sheet.h"

#include "core/platform_wording.h"
#include "features/printing/print_comanda.h"
#include "platform/async/detach.h"
#include "services/printing/comanda.h"
#include "services/printing/printer_settings.h"
#include "services/printing/printers.h"
#include "services/printing/system_printer.h"
#include "services/session/session_data_providers.h"
#include "style/icons.h"
#include "style/layout.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/feedback/loading_view.h"
#include "widgets/inputs/segmented.h"
#include "widgets/inputs/toggle_switch.h"
#include "widgets/layers/notify.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/sheet_panel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace printer_sheet {

// Readings closer to zero are stronger: -59 is still "Muy cerca", -60 to -77 is "Cerca", and -78
// or less is "Lejos". Without a reading the text is empty.
QString signalWord(std::optional<int> rssi) {
    if (!rssi)
        return {};
    if (*rssi >= -59)
        return QStringLiteral("Muy cerca");
    if (*rssi >= -77)
        return QStringLiteral("Cerca");
    return QStringLiteral("Lejos");
}

// Likely printers come first and, within each group, the stronger signal: a likely one at -80
// stands above an unlikely one at -40. The sort is stable, so devices that tie keep the order they
// came in and the rows do not jump about.
QList<FoundPrinter> ordered(QList<FoundPrinter> found) {
    std::stable_sort(found.begin(), found.end(), [](const FoundPrinter& a, const FoundPrinter& b) {
        if (a.likelyPrinter != b.likelyPrinter)
            return a.likelyPrinter;
        // A device without a reading counts as -999 and so goes to the end of its group.
        return a.rssi.value_or(-999) > b.rssi.value_or(-999);
    });
    return found;
}

} // namespace printer_sheet

namespace {

const QColor chosenTile = QColor::fromRgba(0xFF34C759);
const QColor greyTile = QColor::fromRgba(0xFF8E8E93);
const QColor blueTile = QColor::fromRgba(0xFF0A84FF);

const QString unknownScanFailure = QStringLiteral("No se pudo buscar");
const QString unknownScanHint = QStringLiteral("Revisa que el Bluetooth esté prendido.");

// What a failed search leaves to show. It is kept as texts, so the error row can be built again
// long after the exception is gone.
struct ScanFailure {
    QString message;
    std::optional<QString> hint;
};

// A store that cannot write keeps the last choice on screen: the state publishes only what was
// written.
QCoro::Task<void> storing(QCoro::Task<void> write) {
    try {
        // The task is a parameter taken by value, so it lives in this coroutine's frame while it
        // is awaited. A throw ends in the empty catch, and the task given to async::detach
        // finishes normally.
        co_await std::move(write);
    } catch (...) {
    }
}

// In the icon's place and as wide, so the row's text stays where it was.
QWidget* spinner() {
    auto* box = new QWidget;
    box->setFixedSize(30, 30);
    auto* centre = new QHBoxLayout(box);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(new LoadingView(LoadingView::Inline{.diameter = 18}), 0, Qt::AlignCenter);
    return box;
}

// A row that starts some work: while it runs, the row says so beside a spinner and a tap does
// nothing.
ListRow* actionRow(const QString& name, const QString& title, char32_t icon, bool busy,
                   const QString& busyTitle, std::function<void()> start) {
    auto* row = new ListRow({.title = busy ? busyTitle : title,
                             .icon = icon,
                             .leading = busy ? spinner() : nullptr,
                             .onTap =
                                 [busy, start = std::move(start)] {
                                     // busy is the value from when the row was built. That is
                                     // enough because each section has its busy flag in its key:
                                     // when the flag changes, the row is made again with a new
                                     // handler.
                                     if (!busy)
                                         start();
                                 },
                             .showChevron = false,
                             .accent = true});
    // The name is the same whether busy or not, which lets SectionSlot give the focus back to the
    // row after the swap.
    row->setObjectName(name);
    return row;
}

IconGlyph* checkMark() {
    auto* mark = new IconGlyph(icons::check, 20, theme::ColorRole::primary);
    mark->setObjectName(QStringLiteral("checkMark"));
    return mark;
}

// One section of the sheet, made again only when what it shows changed. The focus stays on the
// row of the same name, so a key press that changes a row keeps its place.
class SectionSlot : public QWidget {
public:
    SectionSlot() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }

    // Nothing to show hides the slot.
    void present(const QString& key, const std::function<QWidget*()>& build) {
        // _built sets a slot that was never filled apart from one whose key is empty. Without it,
        // a first call with an empty key would look unchanged and build nothing.
        if (_built && key == _key)
            return;
        _built = true;
        _key = key;
        // The row is remembered by name, since the widget itself is about to go. This has to come
        // before the hiding below, which moves the focus elsewhere.
        QString focused;
        if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
            focused = focus->objectName();
        // Deleted later rather than now, because the call may come from a tap on a row inside this
        // very content, whose handler is still running. Hiding it at once takes it out of the
        // layout meanwhile.
        if (_content) {
            _content->hide();
            _content->deleteLater();
        }
        // build runs within this call and is not kept, so it reads the sheet's members as they are
        // when the key was made.
        _content = build ? build() : nullptr;
        setVisible(_content != nullptr);
        if (!_content)
            return;
        layout()->addWidget(_content);
        // Shown now rather than on the next turn of the loop, so that the sheet measures it.
        _content->setVisible(true);
        updateGeometry();
        if (focused.isEmpty())
            return;
        // A row that is missing from the new content, such as a printer no longer listed, leaves
        // the focus where it is.
        if (QWidget* again = _content->findChild<QWidget*>(focused))
            again->setFocus(Qt::OtherFocusReason);
    }

private:
    QString _key;
    bool _built = false;
    QPointer<QWidget> _content;
};

// The three slots are rebuilt as their keys change, while the options under them are built once
// and only get new values. A switch or segment in use is therefore not replaced under the seller's
// finger.
class PrinterSheet : public SheetPanel {
public:
    PrinterSheet(state::Container& container, QWidget* window)
        : SheetPanel(
              QStringLiteral("Impresora de comandas"),
              QStringLiteral("Una impresora térmica para la cocina o la barra. Se elige en ") +
                  ThisDevice::nounOf().each() + QStringLiteral(".")),
          _container(container) {
        setObjectName(QStringLiteral("printerSheet"));
        // There is no window when the sheet was opened without a context; no maximum height is set
        // then.
        if (window)
            setMaximumHeight(int(layout::sheetConstraints(QSizeF(window->size())).maxHeight));
        body()->setSpacing(0);
        QMargins around = body()->contentsMargins();
        around.setTop(16);
        around.setBottom(16);
        body()->setContentsMargins(around);
        // Runs over the addresses of the members, to fill each one and add it in the order shown:
        // the current printer, the installed ones, Bluetooth.
        for (SectionSlot** slot : {&_device, &_installedSlot, &_bluetooth}) {
            *slot = new SectionSlot;
            body()->addWidget(*slot);
        }
        // Built before the watch below, since render sets values on the controls made here.
        // _settings still holds its defaults at this point; render puts in the stored values.
        _options = buildOptions();
        body()->addWidget(_options);

        state::watch(container, this, printer_settings::printerSettingsProvider,
                     [this](const PrinterSettings& settings) {
                         _settings = settings;
                         render();
                     });
        // After the first frame: the sheet shows before the spooler answers.
        QTimer::singleShot(0, this, [this] { async::detach(loadInstalled(), "listing printers"); });
    }

    // Only a search that has not ended yet is stopped. The call uses nothing of the sheet, so it
    // can go on after the sheet is gone.
    ~PrinterSheet() override {
        // The adapter is free again for whatever connects next.
        if (_scanning)
            async::detach(BlePrinter::stopScan(), "ending the printer scan of a closed sheet");
    }

private:
    PrinterSettingsController& controller() {
        return _container.notifier(printer_settings::printerSettingsProvider);
    }

    // Both have to match. An installed printer is stored with its name as the id, and the
    // connection keeps it apart from a Bluetooth device with the same text as its id.
    bool chosenBy(PrinterConnection connection, const QString& id) const {
        return _settings.connection == connection && _settings.deviceId == id;
    }

    // Can be called after any change, since a slot whose key is the same returns at once. The
    // options are shown only while a printer is chosen.
    void render() {
        renderDevice();
        renderInstalled();
        renderBluetooth();
        _options->setVisible(_settings.isChosen());
        _autoPrint->setValue(_settings.autoPrint);
        _copies->setValue(_settings.copies);
        _paper->setValue(_settings.paper);
        _plain->setValue(_settings.plain);
    }

    void renderDevice() {
        const bool chosen = _settings.isChosen();
        // Whatever the builder below reads has to be in the key, or a change of it would not reach
        // the screen. The separator keeps neighbours apart: without it, a printer "X" under test
        // and a printer "X1" at rest would both give "1X1".
        const QString key = QStringList{chosen ? QStringLiteral("1") : QString(),
                                        _settings.name.value_or(QString()),
                                        _testing ? QStringLiteral("1") : QString()}
                                .join(QChar(0x1f));
        _device->present(key, [this, chosen] {
            QList<QWidget*> rows;
            auto* current =
                new ListRow({.title = _settings.name.value_or(QStringLiteral("Ninguna elegida")),
                             .icon = icons::printer,
                             .iconColor = chosen ? chosenTile : greyTile,
                             .subtitle = chosen ? QStringLiteral("Las comandas salen por esta")
                                                : QStringLiteral("Elígela de la lista de abajo")});
            current->setObjectName(QStringLiteral("chosenPrinterRow"));
            rows << current;
            // The test row exists only with a printer chosen, so printTestPage is not offered
            // without one.
            if (chosen) {
                rows << actionRow(
                    QStringLiteral("testPrintRow"), QStringLiteral("Imprimir prueba"),
                    icons::receiptText, _testing, QStringLiteral("Imprimiendo la prueba…"),
                    [this] { async::detach(printTestPage(), "printing the test page"); });
            }
            return new ListSection(
                {.children = rows, .header = ThisDevice::nounOf().thisOneCapitalized()});
        });
    }

    void renderInstalled() {
        // "listed" tells a list that came back empty from one not fetched yet; neither adds a
        // printer to the key, but only the first shows the row saying there are none.
        QStringList key{_loadingInstalled ? QStringLiteral("loading") : QString(),
                        _installed ? QStringLiteral("listed") : QString()};
        // The marks for default and chosen are part of the key, so moving the choice from one
        // printer to another rebuilds the rows and moves the check mark.
        for (const SystemPrinterInfo& printer : _installed.value_or(QList<SystemPrinterInfo>()))
            key << printer.name + (printer.isDefault ? QStringLiteral("*") : QString()) +
                       (chosenBy(PrinterConnection::system, printer.name) ? QStringLiteral("✓")
                                                                          : QString());
        _installedSlot->present(key.join(QChar(0x1f)), [this] {
            QList<QWidget*> rows;
            if (_installed && _installed->isEmpty()) {
                auto* none = new ListRow({.title = QStringLiteral("No hay impresoras instaladas"),
                                          .icon = icons::printer,
                                          .iconColor = greyTile});
                none->setObjectName(QStringLiteral("noInstalledRow"));
                rows << none;
            }
            // The loop runs over a temporary copy of the list, so each tap handler takes its
            // printer by value.
            for (const SystemPrinterInfo& printer :
                 _installed.value_or(QList<SystemPrinterInfo>())) {
                auto* row = new ListRow(
                    {.title = printer.name,
                     .icon = icons::printer,
                     .iconColor = blueTile,
                     .value = printer.isDefault ? QStringLiteral("Predeterminada") : QString(),
                     .trailing =
                         chosenBy(PrinterConnection::system, printer.name) ? checkMark() : nullptr,
                     .onTap = [this, printer] { chooseInstalled(printer); },
                     .showChevron = false});
                row->setObjectName(QStringLiteral("installedRow:") + printer.name);
                rows << row;
            }
            // Added whatever the list holds, so a printer installed while the sheet is open can be
            // fetched with a tap.
            rows << actionRow(QStringLiteral("refreshInstalledRow"),
                              QStringLiteral("Actualizar la lista"), icons::refreshCw,
                              _loadingInstalled, QStringLiteral("Buscando…"),
                              [this] { async::detach(loadInstalled(), "listing printers"); });
            return new ListSection(
                {.children = rows,
                 .header = QStringLiteral("Instaladas en ") + ThisDevice::nounOf().thisOne(),
                 .footer = QStringLiteral(
                     "La térmica USB se instala en Windows con el controlador de su fábrica o "
                     "como «Genérica / Solo texto». Si no aparece, revísala en Configuración → "
                     "Impresoras y escáneres.")});
        });
    }

    QString bluetoothFooter() const {
        const QString tail =
            QStringLiteral("revisa que no esté conectada ") + QStringLiteral("a un celular.");
        // The longer advice is for a search that ended with neither a printer nor an error. Before
        // a first search, during one, after an error or with results, the short one is shown.
        if (_scanned && !_scanning && _found.isEmpty() && !_scanError)
            return QStringLiteral("No apareció ninguna. Prende la impresora, tenla cerca y vuelve "
                                  "a buscar. Si sigue sin aparecer, ") +
                   tail;
        return QStringLiteral("Prende la impresora y tenla cerca. Si no aparece, ") + tail;
    }

    void renderBluetooth() {
        // Sorted once and captured by value, so that the key and the rows follow the same order.
        const QList<FoundPrinter> rowsInOrder = printer_sheet::ordered(_found);
        // 0x1f separates the entries of the key and 0x1e the parts within one entry, so a name and
        // a signal word cannot run into each other.
        QStringList key{_scanning ? QStringLiteral("scanning") : QString(),
                        _scanned ? QStringLiteral("scanned") : QString(),
                        _scanError ? _scanError->message + QChar(0x1e) +
                                         _scanError->hint.value_or(QString())
                                   : QString()};
        // The signal enters as its word and not as its number. A reading that goes from -62 to -70
        // stays "Cerca" and rebuilds nothing while the order holds; one that goes from -62 to -55
        // becomes "Muy cerca" and does.
        for (const FoundPrinter& found : rowsInOrder)
            key << found.deviceId + QChar(0x1e) + found.name + QChar(0x1e) +
                       printer_sheet::signalWord(found.rssi) +
                       (found.likelyPrinter ? QStringLiteral("P") : QString()) +
                       (chosenBy(PrinterConnection::bluetooth, found.deviceId) ? QStringLiteral("✓")
                                                                               : QString());
        _bluetooth->present(key.join(QChar(0x1f)), [this, rowsInOrder] {
            QList<QWidget*> rows;
            // The error stands above the printers heard before the search broke off, which stay
            // listed and can still be chosen.
            if (_scanError) {
                auto* failure = new ListRow({.title = _scanError->message,
                                             .icon = icons::circleAlert,
                                             .iconColor = theme::ColorRole::destructive,
                                             .subtitle = _scanError->hint.value_or(QString())});
                failure->setObjectName(QStringLiteral("scanErrorRow"));
                rows << failure;
            }
            // The tap handler copies the printer, because _found is cleared by the next search and
            // its entries are overwritten by newer readings.
            for (const FoundPrinter& found : rowsInOrder) {
                auto* row = new ListRow(
                    {.title = found.name,
                     .icon = found.likelyPrinter ? icons::printer : icons::bluetooth,
                     .iconColor = found.likelyPrinter ? blueTile : greyTile,
                     .value = printer_sheet::signalWord(found.rssi),
                     .trailing = chosenBy(PrinterConnection::bluetooth, found.deviceId)
                                     ? checkMark()
                                     : nullptr,
                     .onTap = [this, found] { async::detach(choose(found), "choosing a printer"); },
                     .showChevron = false});
                row->setObjectName(QStringLiteral("bluetoothRow:") + found.deviceId);
                rows << row;
            }
            rows << actionRow(QStringLiteral("scanRow"),
                              _scanned ? QStringLiteral("Buscar de nuevo")
                                       : QStringLiteral("Buscar impresoras Bluetooth"),
                              icons::bluetoothSearching, _scanning, QStringLiteral("Buscando…"),
                              [this] { async::detach(scanNearby(), "scanning for printers"); });
            return new ListSection({.children = rows,
                                    .header = QStringLiteral("Bluetooth"),
                                    .footer = bluetoothFooter()});
        });
    }

    // Gives a control a fixed width inside a row by way of a box, leaving the control's own size
    // rules alone.
    static QWidget* padded(QWidget* control, int width) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(control);
        box->setFixedWidth(width);
        return box;
    }

    // The controls write to the settings controller and leave _settings alone; the new value
    // arrives through the watch.
    QWidget* buildOptions() {
        auto* options = new QWidget;
        options->setObjectName(QStringLiteral("printerOptions"));
        auto* column = new QVBoxLayout(options);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        _autoPrint = new ToggleSwitch(_settings.autoPrint, [this](bool on) {
            async::detach(storing(controller().setAutoPrint(on)), "storing automatic printing");
        });
        _autoPrint->setObjectName(QStringLiteral("autoPrintSwitch"));
        _copies = new Segmented<int>(
            {{std::nullopt, QStringLiteral("1"), 1}, {std::nullopt, QStringLiteral("2"), 2}},
            _settings.copies,
            [this](const int& copies) {
                async::detach(storing(controller().setCopies(copies)), "storing the copies");
            },
            true, 34);
        _copies->setObjectName(QStringLiteral("copiesSegmented"));
        column->addWidget(new ListSection(
            {.children = {new ListRow({.title = QStringLiteral("Imprimir la comanda sola"),
                                       .icon = icons::zap,
                                       .iconColor = chosenTile,
                                       .trailing = _autoPrint}),
                          new ListRow({.title = QStringLiteral("Copias"),
                                       .icon = icons::copy,
                                       .trailing = padded(_copies, 130)})},
             .header = QStringLiteral("Al cobrar"),
             .footer = QStringLiteral(
                 "Con 2 copias sale una para la cocina y otra para el cliente. Si no sale sola, "
                 "la imprimes con el botón al terminar la venta.")}));

        // The numbers are what gets stored. printComanda and printTestPage compare them with 80 to
        // pick the columns, so another width would need a case in both.
        _paper = new Segmented<int>(
            {{std::nullopt, QStringLiteral("58 mm"), 58},
             {std::nullopt, QStringLiteral("80 mm"), 80}},
            _settings.paper,
            [this](const int& paper) {
                async::detach(storing(controller().setPaper(paper)), "storing the paper width");
            },
            true, 34);
        _paper->setObjectName(QStringLiteral("paperSegmented"));
        _plain = new ToggleSwitch(_settings.plain, [this](bool on) {
            async::detach(storing(controller().setPlain(on)), "storing plain letters");
        });
        _plain->setObjectName(QStringLiteral("plainSwitch"));
        column->addWidget(new ListSection(
            {.children = {new ListRow({.title = QStringLiteral("Papel"),
                                       .icon = icons::ruler,
                                       .iconColor = greyTile,
                                       .trailing = padded(_paper, 190)}),
                          new ListRow({.title = QStringLiteral("Imprimir sin tildes"),
                                       .icon = icons::typeOutline,
                                       .iconColor = greyTile,
                                       .trailing = _plain})},
             .header = QStringLiteral("Papel y letras"),
             .footer = QStringLiteral("Prende «Imprimir sin tildes» si en la prueba, en vez de "
                                      "las tildes, salen símbolos raros.")}));

        // The sheet stays open after this. Once the settings arrive without a printer, render
        // hides the whole options block, this row included.
        auto* forget = new ListRow({.title = QStringLiteral("Olvidar esta impresora"),
                                    .onTap =
                                        [this] {
                                            async::detach(storing(controller().forget()),
                                                          "forgetting the printer");
                                        },
                                    .showChevron = false,
                                    .destructive = true,
                                    .centered = true});
        forget->setObjectName(QStringLiteral("forgetRow"));
        column->addWidget(new ListSection({.children = {forget}}));
        return options;
    }

    QCoro::Task<void> loadInstalled() {
        // The sheet may be closed while the list is awaited. The guarded pointer lives in the
        // coroutine's frame and is checked before a member is touched again.
        QPointer<PrinterSheet> self(this);
        // Raised before the first render, so the refresh row turns busy and a tap on it starts no
        // second listing.
        _loadingInstalled = true;
        render();
        QList<SystemPrinterInfo> listed;
        try {
            QCoro::Task<QList<SystemPrinterInfo>> listing = SystemPrinter::list();
            listed = co_await std::move(listing);
        } catch (...) {
            // A spooler that cannot answer has nothing to offer.
        }
        if (!self)
            co_return;
        // After a failure this is an empty list, which also replaces an earlier one: the sheet
        // then says that none are installed instead of staying busy.
        _installed = listed;
        _loadingInstalled = false;
        render();
    }

    // One device can be heard many times in a search. A repeat overwrites its entry in place with
    // the newer name and signal, so it keeps a single row and its place among ties; a new id goes
    // to the end.
    void remember(const FoundPrinter& found) {
        const auto same = std::find_if(_found.begin(), _found.end(), [&](const FoundPrinter& kept) {
            return kept.deviceId == found.deviceId;
        });
        if (same != _found.end())
            *same = found;
        else
            _found << found;
        render();
    }

    QCoro::Task<void> scanNearby() {
        QPointer<PrinterSheet> self(this);
        // A new search drops the old error and the old printers at once. _scanned is left as it
        // is, since it tells whether any search has ended, not this one.
        _scanning = true;
        _scanError.reset();
        _found.clear();
        render();
        // Held in a local until the check below, because the sheet and its members may be gone by
        // the time the search ends.
        std::optional<ScanFailure> failure;
        try {
            // The callback holds the guarded pointer and not the bare sheet, so a printer reported
            // after the sheet has closed is dropped.
            auto heard = [self](const FoundPrinter& found) {
                if (self)
                    self->remember(found);
            };
            QCoro::Task<void> scanning = BlePrinter::scan(heard);
            co_await std::move(scanning);
        } catch (const PrinterException& printer) {
            // A printer's own exception brings its message and hint; anything else gets the fixed
            // texts, which point to Bluetooth being off.
            failure = ScanFailure{printer.message(), printer.hint()};
        } catch (...) {
            failure = ScanFailure{unknownScanFailure, unknownScanHint};
        }
        if (!self)
            co_return;
        _scanError = failure;
        _scanning = false;
        // Set after a failed search too, so the row then offers to search again.
        _scanned = true;
        render();
    }

    // Takes the printer by value, since the row that was tapped may be rebuilt while the search is
    // being stopped.
    QCoro::Task<void> choose(FoundPrinter found) {
        // The adapter must be free for the printer's connection.
        QCoro::Task<void> stopped = BlePrinter::stopScan();
        co_await std::move(stopped);
        QCoro::Task<void> chosen =
            controller().choose(found.deviceId, found.name, PrinterConnection::bluetooth);
        QCoro::Task<void> stored = storing(std::move(chosen));
        co_await std::move(stored);
    }

    // The name serves as both id and name, which is what chosenBy compares when it places the
    // check mark. No search is stopped here, as this connection is not a Bluetooth one.
    void chooseInstalled(const SystemPrinterInfo& printer) {
        async::detach(
            storing(controller().choose(printer.name, printer.name, PrinterConnection::system)),
            "choosing an installed printer");
    }

    QCoro::Task<void> printTestPage() {
        QPointer<PrinterSheet> self(this);
        state::Container& container = _container;
        // Read once, so the page is laid out for and sent to the same printer even if another is
        // chosen during the wait.
        const PrinterSettings settings = container.read(printer_settings::printerSettingsProvider);
        // With no company at hand the page carries the fixed name below, so the test does not
        // depend on the company having loaded.
        const std::optional<Company> company =
            container.read(session::currentCompanyProvider).valueOr(std::nullopt);
        const QString companyName = company ? company->name() : QStringLiteral("Tendal");
        _testing = true;
        render();
        // Done whatever the connection: a Bluetooth printer needs the adapter free of a search
        // before the page is sent.
        QCoro::Task<void> stopped = BlePrinter::stopScan();
        co_await std::move(stopped);
        // The same choice of 48 or 32 columns as in printComanda, so the test page shows how wide
        // real tickets come out. The two have to change together.
        const QByteArray page =
            comanda::renderTestPage(companyName, settings.paper == 80 ? 48 : 32, settings.plain);
        std::exception_ptr failure;
        try {
            QCoro::Task<void> sent = printers::sendToPrinter(settings, page);
            co_await std::move(sent);
        } catch (...) {
            failure = std::current_exception();
        }
        // With the sheet closed nothing is announced; by now the page has been sent or has failed.
        if (!self)
            co_return;
        if (failure)
            Notify::error(QStringLiteral("No se imprimió la prueba"),
                          print_comanda::failureText(failure));
        else
            Notify::success(QStringLiteral("Se mandó la prueba"),
                            QStringLiteral("Si en vez de las tildes salen símbolos raros, prende "
                                           "«Imprimir sin tildes»."));
        // Cleared after success and failure alike; otherwise the test row would stay busy and
        // ignore taps.
        _testing = false;
        render();
    }

    state::Container& _container;
    // The settings as last published. Only the watch writes this copy, and the sections are drawn
    // from it.
    PrinterSettings _settings;
    // In the order first heard; ordered sorts a copy for the rows.
    QList<FoundPrinter> _found;
    bool _scanning = false;
    // True from the end of the first search on, however it went.
    bool _scanned = false;
    std::optional<ScanFailure> _scanError;
    // Absent until a first listing has ended, while an empty list means that it ended with no
    // printers.
    std::optional<QList<SystemPrinterInfo>> _installed;
    bool _loadingInstalled = false;
    bool _testing = false;

    SectionSlot* _device = nullptr;
    SectionSlot* _installedSlot = nullptr;
    SectionSlot* _bluetooth = nullptr;
    QWidget* _options = nullptr;
    ToggleSwitch* _autoPrint = nullptr;
    Segmented<int>* _copies = nullptr;
    Segmented<int>* _paper = nullptr;
    ToggleSwitch* _plain = nullptr;
};

} // namespace

namespace printer_sheet {

QCoro::Task<void> showPrinterSheet(QWidget* context, state::Container& container) {
    // Without a context there is no window, which PrinterSheet accepts.
    QWidget* window = context ? context->window() : nullptr;
    // The sheet keeps a reference to the container, so the container has to outlive it.
    const app_sheet::Builder build = [&container, window] {
        return new PrinterSheet(container, window);
    };
    // Goes on once the sheet has closed. Its result is dropped, as the choices were stored while
    // it was open.
    co_await app_sheet::showAppSheet<bool>(context, build);
}

} // namespace printer_sheet
