// Renders the form fields, selectors, badges, buttons, switches and the confirm and date
// dialogs in both themes at a phone and a desktop width into <build>/gallery/ to be looked
// at, and checks that all their text is in the bundled family.
#include "core/app_clock.h"
#include "platform/async/detach.h"
#include "style/fonts.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/thin_progress_bar.h"
#include "widgets/inputs/amount_input.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/checkbox_row.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/option_selector.h"
#include "widgets/inputs/password_input.h"
#include "widgets/inputs/payment_method_selector.h"
#include "widgets/inputs/segmented.h"
#include "widgets/inputs/select_field.h"
#include "widgets/inputs/switch_row.h"
#include "widgets/inputs/text_area.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/lists/readable_list_view.h"
#include "widgets/sheets/adaptive_modals.h"
#include "widgets/sheets/calendar_month.h"
#include "widgets/sheets/confirm_dialog.h"
#include "widgets/sheets/date_picker.h"

#include "support/gallery.h"
#include <QAbstractButton>
#include <QDir>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextEdit>

#include <QtTest>

namespace {

template <typename T> void ignore(const T&) {}

QWidget* row(const QList<QWidget*>& children, int spacing = 10) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return box;
}

QWidget* caption(const QString& text) {
    auto* block = new TextBlock(text);
    block->setFont(theme::uiFont(13, QFont::DemiBold));
    block->setColor(theme::ColorRole::mutedForeground);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 18, 4, 8);
    layout->addWidget(block);
    return box;
}

QWidget* field(const QString& label, QWidget* child, std::optional<QString> hint = {},
               std::optional<QString> error = {}, bool required = false) {
    LabeledField::Options options;
    options.label = label;
    options.child = child;
    options.hint = std::move(hint);
    options.error = std::move(error);
    options.required = required;
    return new LabeledField(options);
}

AmountInput* amount(const QString& text, int decimals = 2,
                    const QString& placeholder = QStringLiteral("0,00")) {
    AmountInput::Options options;
    options.decimals = decimals;
    options.placeholder = placeholder;
    auto* box = new AmountInput(options);
    box->setText(text);
    return box;
}

QList<QWidget*> formFields() {
    auto* shown = new PasswordInput;
    shown->setText(QStringLiteral("Mostrada-2024"));
    shown->visibilityButton()->click();
    auto* hidden = new PasswordInput;
    hidden->setText(QStringLiteral("secreta"));
    PasswordInput::Options empty;
    empty.placeholder = QStringLiteral("Mínimo 8, con un número y un símbolo");
    auto* note = new TextArea;
    note->setText(QStringLiteral("Pagó la mitad en efectivo y el resto queda para el viernes, "
                                 "cuando cobre su sueldo."));
    TextArea::Options reason;
    reason.placeholder = QStringLiteral("Ej: el cliente devolvió la mercadería");
    const QList<std::pair<int, QString>> branches{{1, QStringLiteral("Casa matriz")},
                                                  {2, QStringLiteral("Sucursal Sur")}};
    return {
        field(QStringLiteral("Importe (BOB)"), amount(QStringLiteral("1250,50")), {}, {}, true),
        field(QStringLiteral("Stock mínimo"), amount({}, 4, QStringLiteral("0")),
              QStringLiteral("Avisa cuando baja de aquí")),
        field(QStringLiteral("Tope de lo que puede deber"), amount(QStringLiteral("0")),
              QStringLiteral("Vacío: la mitad del sueldo."),
              QStringLiteral("El monto no es válido")),
        field(QStringLiteral("Sucursal"), new SelectField<int>(2, branches, ignore<int>)),
        field(QStringLiteral("Almacén"), new SelectField<int>(std::nullopt, branches, ignore<int>)),
        field(QStringLiteral("Contraseña"), hidden),
        field(QStringLiteral("Tu contraseña nueva"), new PasswordInput(empty)),
        field(QStringLiteral("Repítela"), shown),
        field(QStringLiteral("Notas"), note),
        field(QStringLiteral("Motivo"), new TextArea(reason))};
}

QList<ChoiceOption<QString>> named(const QStringList& labels,
                                   const QList<std::optional<char32_t>>& icons = {}) {
    QList<ChoiceOption<QString>> options;
    for (int i = 0; i < labels.size(); ++i)
        options << ChoiceOption<QString>{i < icons.size() ? icons[i] : std::nullopt, labels[i],
                                         labels[i]};
    return options;
}

QList<QWidget*> selectors() {
    auto* theme = new Segmented<QString>(
        named({QStringLiteral("Claro"), QStringLiteral("Oscuro"), QStringLiteral("Sistema")},
              {icons::sun, icons::moon, icons::monitor}),
        QStringLiteral("Oscuro"), ignore<QString>);
    auto* paper = new Segmented<QString>(named({QStringLiteral("58 mm"), QStringLiteral("80 mm")}),
                                         QStringLiteral("80 mm"), ignore<QString>, true, 32);
    paper->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* tabs = new ChoiceChips<int>(
        {{1, QStringLiteral("Turno actual")}, {2, QStringLiteral("Histórico")}}, 1, ignore<int>);
    auto* uneven = new ChoiceChips<int>({{1, QStringLiteral("Todos")},
                                         {2, QStringLiteral("Los que deben más de un mes")},
                                         {3, QStringLiteral("Al día")}},
                                        2, ignore<int>);
    auto* scrolling = new ChoiceChips<int>({{1, QStringLiteral("Activos")},
                                            {2, QStringLiteral("Entregados hoy")},
                                            {3, QStringLiteral("Cancelados por el cliente")},
                                            {4, QStringLiteral("Sin pagar todavía")},
                                            {5, QStringLiteral("Todos los pedidos")}},
                                           4, ignore<int>);
    auto* term =
        new OptionSelector<QString>(named({QStringLiteral("Contado"), QStringLiteral("Crédito")}),
                                    QStringLiteral("Contado"), ignore<QString>);
    auto* kinds = new OptionSelector<QString>(
        named({QStringLiteral("Producto"), QStringLiteral("Servicio"), QStringLiteral("Combo")},
              {icons::store, icons::printer, icons::plus}),
        QStringLiteral("Servicio"), ignore<QString>);
    auto* four = new OptionSelector<QString>(
        named({QStringLiteral("Compra"), QStringLiteral("Alquiler"), QStringLiteral("Transporte"),
               QStringLiteral("Equipos")}),
        QStringLiteral("Transporte"), ignore<QString>);
    auto* five = new OptionSelector<QString>(
        named({QStringLiteral("Sueldo"), QStringLiteral("Adelanto"), QStringLiteral("Bono"),
               QStringLiteral("Descuento por faltante de caja en el turno"),
               QStringLiteral("Otro")},
              {std::nullopt, icons::handCoins}),
        QStringLiteral("Adelanto"), ignore<QString>);
    auto* seven = new OptionSelector<QString>(
        named({QStringLiteral("Lun"), QStringLiteral("Mar"), QStringLiteral("Mié"),
               QStringLiteral("Jue"), QStringLiteral("Vie"), QStringLiteral("Sáb"),
               QStringLiteral("Dom")}),
        std::nullopt, ignore<QString>);
    auto* compact = new OptionSelector<QString>(
        named({QStringLiteral("Mensual"), QStringLiteral("Quincenal"), QStringLiteral("Semanal")}),
        QStringLiteral("Quincenal"), ignore<QString>, true);
    auto* methods = new PaymentMethodSelector(
        {QStringLiteral("CASH"), QStringLiteral("QR"), QStringLiteral("CARD"),
         QStringLiteral("BANK_TRANSFER"), QStringLiteral("OTHER")},
        QStringLiteral("QR"), ignore<QString>);
    return {theme, row({paper}), tabs, uneven, scrolling, term,
            kinds, four,         five, seven,  compact,   methods};
}

QList<QWidget*> badges() {
    return {row({new Badge(QStringLiteral("Pagado")),
                 new Badge(QStringLiteral("Mostrador"), Badge::Variant::secondary),
                 new Badge(QStringLiteral("De baja"), Badge::Variant::outline)},
                6),
            row({new Badge(QStringLiteral("Anulada"), Badge::Variant::destructive),
                 new Badge(QStringLiteral("Pausado"), Badge::Variant::warning)},
                6),
            row({new Badge(QStringLiteral("Ambiente de prueba: no mueve plata"),
                           Badge::Variant::outline)})};
}

QList<QWidget*> buttons() {
    using V = AppButton::Variant;
    using S = AppButton::Size;
    auto* disabled = new AppButton(QStringLiteral("Guardando…"));
    disabled->setEnabled(false);
    auto* disabledIcon =
        new AppButton(QStringLiteral("Agregar"), V::outline, S::small, icons::plus);
    disabledIcon->setEnabled(false);
    return {
        row({new AppButton(QStringLiteral("Guardar")),
             new AppButton(QStringLiteral("Cancelar"), V::outline)}),
        row({new AppButton(QStringLiteral("Anular venta"), V::destructive, S::regular,
                           icons::trash2),
             new AppButton(QStringLiteral("Ver venta"), V::ghost)}),
        row({new AppButton(QStringLiteral("Agregar"), V::secondary, S::small, icons::plus),
             new AppButton(QStringLiteral("Acomodar"), V::outline, S::small)}),
        row({new AppButton(QStringLiteral("Quitar fechas"), V::ghost, S::small)}),
        row({new AppButton(QStringLiteral("Registrar cobro"), V::primary, S::large),
             new AppButton(QStringLiteral("Sincronizar"), V::outline, S::icon, icons::refreshCw)}),
        row({new AppButton(QStringLiteral("14/03/2025"), V::outline, S::regular, icons::calendar),
             disabled}),
        row({disabledIcon})};
}

QList<QWidget*> switches() {
    const auto noop = [](bool) {};
    SwitchRow::Options print;
    print.title = QStringLiteral("Imprimir la comanda sola");
    print.value = true;
    print.onChanged = noop;
    SwitchRow::Options margin;
    margin.title = QStringLiteral("Llevar el margen de ganancia");
    margin.note = QStringLiteral(
        "Apagado: no pide costo y no entra al margen del panel. Para platos sin costo cargado.");
    margin.onChanged = noop;
    margin.switchFirst = true;
    SwitchRow::Options codes;
    codes.title = QStringLiteral("Código y código de barras");
    codes.note = QStringLiteral("Apagado, los productos no piden código.");
    codes.value = true;
    codes.onChanged = noop;
    return {new SwitchRow(print), new SwitchRow(margin), new SwitchRow(codes),
            new CheckboxRow(QStringLiteral("Devolver al inventario lo vendido en la prueba"), true,
                            noop),
            new CheckboxRow(QStringLiteral("Anular los gastos de la prueba"), false, noop)};
}

// Controls of a group stand 10 apart, as a screen would place them.
QList<QWidget*> spaced(const QList<QWidget*>& controls) {
    QList<QWidget*> boxes;
    for (QWidget* control : controls) {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 10);
        layout->addWidget(control);
        boxes << box;
    }
    return boxes;
}

QList<QWidget*> galleryBlocks() {
    QList<QWidget*> blocks{caption(QStringLiteral("Campos de formulario"))};
    blocks << formFields() << caption(QStringLiteral("Selectores")) << spaced(selectors())
           << caption(QStringLiteral("Insignias")) << spaced(badges())
           << caption(QStringLiteral("Botones")) << spaced(buttons())
           << caption(QStringLiteral("Interruptores")) << switches()
           << caption(QStringLiteral("Progreso")) << new ThinProgressBar;
    return blocks;
}

// Every control that draws text, the icon glyphs aside.
QStringList nonPoppinsTexts(const QWidget* root) {
    QStringList offenders;
    const auto check = [&](const QWidget* widget, const QString& text) {
        if (!widget->isVisibleTo(root))
            return;
        const QString family = QFontInfo(widget->font()).family();
        if (family != fonts::uiFamily)
            offenders << QStringLiteral("%1 \"%2\": %3").arg(widget->objectName(), text, family);
    };
    for (const TextBlock* block : root->findChildren<TextBlock*>())
        check(block, block->text());
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        check(button, button->text());
    for (const QLineEdit* box : root->findChildren<QLineEdit*>())
        check(box, box->text().isEmpty() ? box->placeholderText() : box->text());
    for (const QTextEdit* box : root->findChildren<QTextEdit*>())
        check(box, box->toPlainText());
    for (const SelectBox* box : root->findChildren<SelectBox*>())
        check(box, box->displayText());
    for (const Badge* badge : root->findChildren<Badge*>())
        check(badge, badge->text());
    for (const CalendarMonth* calendar : root->findChildren<CalendarMonth*>())
        check(calendar, calendar->accessibleName());
    return offenders;
}

QString galleryDir() {
    return support::galleryFolder();
}

// A page behind the dialogs, so the dimmed barrier has something to dim.
QWidget* samplePage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    auto* heading = new TextBlock(QStringLiteral("Sucursales"));
    heading->setFont(theme::current().text.h2);
    heading->setColor(theme::ColorRole::foreground);
    column->addWidget(heading);
    auto* branch = new SelectField<int>(1,
                                        {{1, QStringLiteral("Casa matriz")},
                                         {2, QStringLiteral("Sucursal Sur")},
                                         {3, QStringLiteral("Sucursal Norte")},
                                         {4, QStringLiteral("Depósito")}},
                                        ignore<int>);
    branch->setObjectName(QStringLiteral("pageSelect"));
    column->addWidget(branch);
    column->addStretch(1);
    return page;
}

} // namespace

class TestGalleryInputs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(galleryDir())); }

    void cleanupTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    void controls_data() { themesAndWidths(); }

    void controls() {
        QFETCH(theme::Brightness, brightness);
        QFETCH(int, width);
        theme::applyTheme(theme::appTheme(brightness));

        QWidget window;
        window.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* list = new ReadableListView(galleryBlocks(), QMarginsF(16, 12, 16, 32));
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(new AdaptiveModals(list));
        window.resize(width, 800);
        window.show();
        QCoreApplication::processEvents();
        QWidget* content = list->widget();
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                        : content->sizeHint().height();
        window.resize(width, height);
        QCoreApplication::processEvents();

        // Nothing may be wider than the page: the content would run off its right edge.
        QCOMPARE(content->width(), list->viewport()->width());
        const QStringList offenders = nonPoppinsTexts(&window);
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QStringLiteral("; "))));
        QVERIFY(window.grab().save(
            QStringLiteral("%1/inputs-%2.png").arg(galleryDir(), QTest::currentDataTag())));
    }

    void dialogs_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<theme::Brightness>("brightness");
        QTest::addColumn<int>("width");
        for (const char* dialog : {"confirm", "confirm-field", "date", "select"}) {
            for (auto [name, brightness] : {std::pair{"light", theme::Brightness::light},
                                            std::pair{"dark", theme::Brightness::dark}}) {
                for (int width : {390, 1280})
                    QTest::addRow("%s-%s-%d", dialog, name, width)
                        << QString::fromLatin1(dialog) << brightness << width;
            }
        }
    }

    void dialogs() {
        QFETCH(QString, dialog);
        QFETCH(theme::Brightness, brightness);
        QFETCH(int, width);
        theme::applyTheme(theme::appTheme(brightness));
        app_clock::FixedNow now(QDateTime(QDate(2025, 3, 15), QTime(2, 30), Qt::UTC));

        QWidget window;
        window.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* page = samplePage();
        layout->addWidget(new AdaptiveModals(page));
        window.resize(width, width < 600 ? 844 : 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QString panel = QStringLiteral("dialogLayer");
        if (dialog == "confirm") {
            ConfirmDialog::Options options;
            options.title = QStringLiteral("¿Quitar «VERANO10»?");
            options.text = QStringLiteral("Las ventas que lo usaron lo conservan. Para dejar de "
                                          "ofrecerlo un tiempo, mejor pausarlo.");
            options.confirmLabel = QStringLiteral("Quitar");
            async::detach(confirm_dialog::confirm(page, options), "a confirmation");
            panel = QStringLiteral("confirmDialog");
        } else if (dialog == "confirm-field") {
            ConfirmDialog::Options options;
            options.title = QStringLiteral("Pausar Comercial Andina");
            options.text = QStringLiteral("Van a ver una pantalla completa con tu mensaje y tu "
                                          "WhatsApp. No se borra ningún dato y se puede reactivar "
                                          "cuando quieras.");
            options.confirmLabel = QStringLiteral("Pausar servicio");
            options.field =
                ConfirmDialog::Field{QStringLiteral("Mensaje para el cliente"),
                                     QStringLiteral("Tu servicio venció…"),
                                     QStringLiteral("Si lo dejas vacío se usa el de siempre."),
                                     {}};
            async::detach(confirm_dialog::ask(page, options), "a question");
            panel = QStringLiteral("confirmDialog");
        } else if (dialog == "date") {
            date_picker::Options options;
            options.firstDate = QDate(2020, 1, 1);
            options.lastDate = date_picker::businessToday();
            async::detach(date_picker::pickDate(page, options), "a date picker");
            panel = QStringLiteral("datePicker");
        } else {
            auto* select = page->findChild<SelectBox*>(QStringLiteral("pageSelect"));
            QTest::mouseClick(select, Qt::LeftButton);
            panel = QStringLiteral("selectMenuScroll");
        }
        QTRY_VERIFY([&] {
            const QWidget* shown = window.findChild<QWidget*>(panel);
            return shown && shown->isVisible();
        }());
        QCoreApplication::processEvents();

        const QStringList offenders = nonPoppinsTexts(&window);
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QStringLiteral("; "))));
        QVERIFY(window.grab().save(
            QStringLiteral("%1/inputs-%2.png").arg(galleryDir(), QTest::currentDataTag())));
        layers::OverlayStack::of(&window)->top()->finish();
    }

private:
    void themesAndWidths() {
        QTest::addColumn<theme::Brightness>("brightness");
        QTest::addColumn<int>("width");
        for (auto [name, brightness] : {std::pair{"light", theme::Brightness::light},
                                        std::pair{"dark", theme::Brightness::dark}}) {
            for (int width : {390, 1280})
                QTest::addRow("%s-%d", name, width) << brightness << width;
        }
    }
};

TENDAL_TEST_MAIN(TestGalleryInputs)
#include "tst_gallery_inputs.moc"
