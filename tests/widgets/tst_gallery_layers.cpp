#include "platform/async/detach.h"
#include "services/api/api_exception.h"
#include "style/fonts.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/error_view.h"
#include "widgets/feedback/loading_view.h"
#include "widgets/feedback/message_screen.h"
#include "widgets/layers/notify.h"
#include "widgets/layers/notify_host.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/field_sheet.h"
#include "widgets/sheets/sheet_panel.h"

#include "support/gallery.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QtTest>

#include <functional>
#include <stdexcept>

namespace {

QCoro::Task<bool> acceptAll(QString) {
    co_return true;
}

// A page behind the layers, so the dimmed barrier has something to dim.
QWidget* samplePage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    auto* heading = new TextBlock(QStringLiteral("Productos"));
    heading->setFont(theme::current().text.h2);
    heading->setColor(theme::ColorRole::foreground);
    column->addWidget(heading);
    for (const char* line : {"Café americano", "Medialuna", "Jugo de naranja"}) {
        auto* row = new TextBlock(QString::fromUtf8(line));
        row->setFont(theme::current().text.p);
        row->setColor(theme::ColorRole::foreground);
        column->addWidget(row);
    }
    column->addStretch(1);
    return page;
}

QWidget* sampleSheet() {
    auto* panel = new SheetPanel(QStringLiteral("Nuevo cliente"),
                                 QStringLiteral("Los datos quedan en la empresa actual."));
    auto* name = new QLineEdit;
    name->setPlaceholderText(QStringLiteral("Nombre"));
    panel->body()->addWidget(name);
    auto* phone = new QLineEdit(QStringLiteral("70012345"));
    panel->body()->addWidget(phone);
    auto* save = new QPushButton(QStringLiteral("Guardar"));
    save->setProperty("buttonSize", QStringLiteral("large"));
    panel->body()->addWidget(save);
    return panel;
}

QWidget* sampleDialog() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 28, 24, 24);
    auto* title = new TextBlock(QStringLiteral("Venta registrada"));
    title->setFont(theme::current().dialog.title);
    title->setColor(theme::ColorRole::foreground);
    column->addWidget(title);
    auto* text = new TextBlock(QStringLiteral("Total Bs 125,50 · Efectivo"));
    text->setFont(theme::current().text.p);
    text->setColor(theme::ColorRole::mutedForeground);
    column->addWidget(text);
    column->addSpacing(12);
    column->addWidget(new QPushButton(QStringLiteral("Imprimir comanda")));
    return content;
}

QWidget* sampleFieldSheet() {
    FieldSheet::Options options;
    options.title = QStringLiteral("Costo de envío");
    options.initialText = QStringLiteral("15");
    options.onSave = acceptAll;
    options.footnote = QStringLiteral("0 = envío gratis.");
    options.prefixText = QStringLiteral("Bs");
    return new FieldSheet(options);
}

// Every control that draws text, the icon glyphs aside.
QStringList nonPoppinsTexts(const QWidget* root) {
    QStringList offenders;
    const auto check = [&](const QWidget* widget, const QString& text) {
        if (!widget->isVisibleTo(root) || text.isEmpty())
            return;
        const QString family = QFontInfo(widget->font()).family();
        if (family != fonts::uiFamily)
            offenders << QStringLiteral("%1 \"%2\": %3").arg(widget->objectName(), text, family);
    };
    for (const TextBlock* block : root->findChildren<TextBlock*>())
        check(block, block->text());
    for (const QLabel* label : root->findChildren<QLabel*>())
        check(label, label->text());
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        check(button, button->text());
    for (const QLineEdit* box : root->findChildren<QLineEdit*>())
        check(box, box->text().isEmpty() ? box->placeholderText() : box->text());
    return offenders;
}

} // namespace

class TestGalleryLayers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        _folder = support::galleryFolder();
        QVERIFY(QDir().mkpath(_folder));
    }

    void cleanupTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    void renders_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        const QStringList controls{
            "toast_success", "toast_error", "toast_info", "message_screen", "loading_view",
            "error_offline", "error_other", "sheet",      "modal_sheet",    "field_sheet"};
        for (const QString& control : controls) {
            for (bool dark : {false, true}) {
                for (int width : {390, 1280}) {
                    const QString row =
                        QStringLiteral("%1_%2_%3").arg(control, dark ? "dark" : "light").arg(width);
                    QTest::newRow(qPrintable(row)) << control << dark << width;
                }
            }
        }
    }

    void renders() {
        QFETCH(QString, control);
        QFETCH(bool, dark);
        QFETCH(int, width);
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));

        QWidget window;
        window.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* host = new NotifyHost(samplePage());
        column->addWidget(host);
        window.resize(width, width < 600 ? 844 : 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const auto fill = [&](QWidget* page) {
            column->removeWidget(host);
            host->hide();
            column->addWidget(page);
        };
        const std::exception_ptr offline =
            std::make_exception_ptr(ApiException(std::nullopt, std::nullopt, true));
        const std::exception_ptr other = std::make_exception_ptr(std::runtime_error("parse"));

        if (control == "toast_success") {
            Notify::success(QStringLiteral("Guardado"));
        } else if (control == "toast_error") {
            Notify::error(QStringLiteral("No se imprimió la comanda"),
                          QStringLiteral("La impresora no responde. Revisa que esté encendida."),
                          NoticeAction{QStringLiteral("Reintentar"), [] {}});
        } else if (control == "toast_info") {
            Notify::info(QStringLiteral("Una venta a crédito no se cobra con QR"),
                         QStringLiteral("La forma de pago pasó a efectivo."));
        } else if (control == "message_screen") {
            MessageScreen::Options options;
            options.eyebrow = QStringLiteral("Error 404");
            options.actions << new QPushButton(QStringLiteral("Volver al panel"));
            auto* secondary = new QPushButton(QStringLiteral("Ver ayuda"));
            secondary->setProperty("variant", QStringLiteral("secondary"));
            options.actions << secondary;
            options.footnote = QStringLiteral("Si el problema sigue, escríbenos.");
            fill(new MessageScreen(icons::fileQuestionMark,
                                   QStringLiteral("Esta pantalla no existe."),
                                   QStringLiteral("Puede que el enlace esté mal o que la sección "
                                                  "se haya movido."),
                                   options));
        } else if (control == "loading_view") {
            fill(new LoadingView);
        } else if (control == "error_offline") {
            fill(new ErrorView(offline, [] {}));
        } else if (control == "error_other") {
            fill(new ErrorView(other, [] {}));
        } else if (control == "sheet") {
            async::detach(app_sheet::showAppSheet<bool>(host, sampleSheet), "a sheet");
        } else if (control == "modal_sheet") {
            app_sheet::ModalSheetOptions options;
            options.closeButton = true;
            options.showDragHandle = true;
            async::detach(app_sheet::showAppModalSheet<bool>(host, sampleDialog, options),
                          "a modal sheet");
        } else if (control == "field_sheet") {
            async::detach(app_sheet::showAppSheet<bool>(host, sampleFieldSheet), "a field sheet");
        }
        const bool layered = control.startsWith(QStringLiteral("toast")) ||
                             control.endsWith(QStringLiteral("sheet"));
        QTRY_VERIFY(!layered || [&] {
            const QWidget* panel = window.findChild<QWidget*>(
                control.startsWith(QStringLiteral("toast")) ? "noticeCard" : "sheetSurface");
            return panel && panel->isVisible();
        }());
        QCoreApplication::processEvents(); // pending layouts

        const QStringList offenders = nonPoppinsTexts(&window);
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QStringLiteral("; "))));
        const QString file = QStringLiteral("%1/layers_%2_%3_%4.png")
                                 .arg(_folder, control, dark ? "dark" : "light")
                                 .arg(width);
        QVERIFY(window.grab().save(file));
    }

private:
    QString _folder;
};

TENDAL_TEST_MAIN(TestGalleryLayers)
#include "tst_gallery_layers.moc"
