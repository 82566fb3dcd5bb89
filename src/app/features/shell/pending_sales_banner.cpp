#include "features/shell/pending_sales_banner.h"

#include "core/dates.h"
#include "core/money.h"
#include "platform/async/detach.h"
#include "platform/connectivity.h"
#include "services/offline/sales_queue.h"
#include "services/session/session_data_providers.h"
#include "style/icons.h"
#include "style/layout.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/loading_view.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/notify.h"
#include "widgets/sheets/app_sheet.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace pending_sales_banner {

namespace {

QString plural(qsizetype n) {
    return n == 1 ? QString() : QStringLiteral("s");
}

} // namespace

QString View::text() const {
    QStringList parts;
    if (!online)
        parts << QStringLiteral("Sin conexión.");
    if (count == 0) {
        parts << QStringLiteral("Podés seguir cobrando: las ventas se guardan y se suben solas.");
        return parts.join(QLatin1Char(' '));
    }
    QString waiting = QString::number(count) + QStringLiteral(" venta") + plural(count) +
                      QStringLiteral(" esperando subir");
    if (stuck > 0)
        waiting +=
            QStringLiteral(" · ") + QString::number(stuck) + QStringLiteral(" con problemas");
    if (!online)
        waiting += QStringLiteral(". Se suben solas cuando vuelva el internet.");
    parts << waiting;
    return parts.join(QLatin1Char(' '));
}

theme::ColorRole View::tone() const {
    if (!online)
        return theme::ColorRole::warning;
    return stuck > 0 ? theme::ColorRole::destructive : theme::ColorRole::primary;
}

QString uploadedTitle(int uploaded) {
    return QString::number(uploaded) + QStringLiteral(" venta") + plural(uploaded) +
           QStringLiteral(" subida") + plural(uploaded);
}

QString rejectedTitle(int rejected) {
    return QString::number(rejected) + QStringLiteral(" venta") + plural(rejected) +
           QStringLiteral(" no se pudo registrar");
}

const state::Provider<View> viewProvider{
    QStringLiteral("pendingSalesBannerView"), [](state::Ref& ref) {
        const SalesQueueState queue = ref.watch(sales_queue::salesQueueProvider);
        View view;
        view.online = ref.watch(connectivity::onlineProvider);
        view.loaded = queue.loaded;
        view.uploading = queue.uploading;
        view.count = queue.count();
        view.stuck = queue.stuck();
        return view;
    }};

const state::Provider<SheetView> sheetViewProvider{
    QStringLiteral("pendingSalesSheetView"), [](state::Ref& ref) {
        const SalesQueueState queue = ref.watch(sales_queue::salesQueueProvider);
        const std::optional<Company> company =
            ref.watch(session::currentCompanyProvider).valueOr(std::nullopt);
        const QString currency = company ? company->currency() : QStringLiteral("BOB");
        SheetView view;
        view.uploading = queue.uploading;
        view.cards.reserve(queue.sales.size());
        for (const PendingSale& sale : queue.sales)
            view.cards.append({dates::formatDateTime(sale.chargedAt()),
                               money::formatMoney(sale.total(), currency), sale.lastError()});
        return view;
    }};

} // namespace pending_sales_banner

namespace {

using pending_sales_banner::View;

constexpr int iconSize = 16;
constexpr qreal toneWash = 0.12;

const QString failureTitle = QStringLiteral("No se pudieron subir las ventas");

// Named, by value: the sheet may outlive the banner that opened it.
QCoro::Task<void> uploadFrom(QPointer<PendingSalesBanner> banner) {
    if (!banner)
        co_return;
    QCoro::Task<void> pass = banner->upload();
    co_await std::move(pass);
}

QCoro::Task<void> showQueueSheet(QWidget* context, detail::QueueSheet::Upload upload) {
    QWidget* window = context ? context->window() : nullptr;
    auto build = [upload, window]() -> QWidget* {
        auto* sheet = new detail::QueueSheet(upload);
        if (window)
            sheet->setMaximumHeight(
                int(layout::sheetConstraints(QSizeF(window->size()), 0.8).maxHeight));
        return sheet;
    };
    QCoro::Task<std::optional<bool>> shown = app_sheet::showAppSheet<bool>(context, build);
    co_await std::move(shown);
}

} // namespace

PendingSalesBanner::PendingSalesBanner(state::Container& container, QWidget* parent)
    : TapSurface({}, parent), _container(container) {
    setObjectName(QStringLiteral("pendingSalesBanner"));
    setFocusRingShape(8);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 9, 16, 9);
    row->setSpacing(10);
    _spinner = new LoadingView(LoadingView::Inline{iconSize, 2, theme::ColorRole::primary});
    _spinner->setObjectName(QStringLiteral("pendingSalesSpinner"));
    row->addWidget(_spinner, 0, Qt::AlignVCenter);
    _icon = new IconGlyph(icons::cloudUpload, iconSize, theme::ColorRole::primary, iconSize);
    _icon->setObjectName(QStringLiteral("pendingSalesIcon"));
    row->addWidget(_icon, 0, Qt::AlignVCenter);
    _text = TextBlock::styled({}, typography::caption);
    _text->setObjectName(QStringLiteral("pendingSalesText"));
    row->addWidget(_text, 1, Qt::AlignVCenter);
    _chevron =
        new IconGlyph(icons::chevronRight, iconSize, theme::ColorRole::mutedForeground, iconSize);
    _chevron->setObjectName(QStringLiteral("pendingSalesChevron"));
    row->addWidget(_chevron, 0, Qt::AlignVCenter);

    // Created only while the frame shows its layout, so the ticks stop with it.
    _timer = new QTimer(this);
    _timer->setInterval(periodMs);
    connect(_timer, &QTimer::timeout, this, [this] { _trigger(); });
    _timer->start();

    _active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &PendingSalesBanner::_onApplicationState);

    state::watch(_container, this, pending_sales_banner::viewProvider,
                 [this](const View& view) { _render(view); });
}

QString PendingSalesBanner::text() const {
    return _text->text();
}

bool PendingSalesBanner::showsSpinner() const {
    return !_spinner->isHidden();
}

bool PendingSalesBanner::showsChevron() const {
    return !_chevron->isHidden();
}

void PendingSalesBanner::_render(const View& view) {
    const bool first = !std::exchange(_rendered, true);
    const View was = std::exchange(_view, view);
    // The first value is where the banner starts, not a change.
    const bool networkBack = !first && view.online && !was.online;
    const bool queueRead = !first && view.loaded && !was.loaded;

    // Without a parent yet, showing would make it a window of its own.
    if (parentWidget() || view.hidden())
        setVisible(!view.hidden());
    const theme::ColorRole tone = view.tone();
    _spinner->setVisible(view.uploading);
    _spinner->setColor(tone);
    _icon->setVisible(!view.uploading);
    _icon->setGlyph(view.online ? icons::cloudUpload : icons::wifiOff);
    _icon->setColor(tone);
    _text->setText(view.text());
    setSemanticLabel(view.text());
    _chevron->setVisible(view.tappable());
    if (view.tappable())
        setOnTap([this] { _openSheet(); });
    else
        setOnTap({});
    update();

    if (networkBack || queueRead)
        _trigger();
}

void PendingSalesBanner::_onApplicationState(Qt::ApplicationState state) {
    const bool active = state == Qt::ApplicationActive;
    const bool resumed = active && !_active;
    _active = active;
    if (resumed)
        _trigger();
}

void PendingSalesBanner::_trigger() {
    // Never throws: every failure of a pass becomes a toast.
    async::detach(upload(false), "uploading the pending sales");
}

void PendingSalesBanner::_openSheet() {
    const QPointer<PendingSalesBanner> self = this;
    detail::QueueSheet::Upload action = [self] { return uploadFrom(self); };
    // The sheet closes by itself; nothing waits for it.
    async::detach(showQueueSheet(this, std::move(action)), "the pending-sales sheet");
}

QCoro::Task<void> PendingSalesBanner::upload(bool asked) {
    const SalesQueueState queue = _container.read(sales_queue::salesQueueProvider);
    if (!queue.loaded || queue.sales.isEmpty() || queue.uploading)
        co_return;
    const QPointer<PendingSalesBanner> self = this;
    UploadCounts counts;
    std::optional<QString> failure;
    try {
        QCoro::Task<UploadCounts> pass =
            _container.notifier(sales_queue::salesQueueProvider).upload();
        counts = co_await std::move(pass);
    } catch (...) {
        failure = async::messageOf(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure)
        _reportFailure(*failure);
    else
        _report(counts, asked);
}

void PendingSalesBanner::_report(const UploadCounts& counts, bool asked) {
    _shownFailure.reset();
    if (counts.uploaded > 0) {
        Notify::success(pending_sales_banner::uploadedTitle(counts.uploaded),
                        QStringLiteral("Ya están registradas con su comprobante."));
        _container.invalidate(session::tenantContextProvider);
    }
    if (counts.rejected == 0) {
        _shownRejections.reset();
        return;
    }
    QStringList rejections;
    for (const PendingSale& sale : _container.read(sales_queue::salesQueueProvider).sales)
        if (sale.lastError())
            rejections << sale.key() + u'\t' + *sale.lastError();
    rejections.sort();
    if (!asked && _shownRejections == rejections)
        return;
    _shownRejections = rejections;
    Notify::error(pending_sales_banner::rejectedTitle(counts.rejected),
                  QStringLiteral("Quedan guardadas. Revisalas antes de cerrar la caja."));
}

void PendingSalesBanner::_reportFailure(const QString& text) {
    if (_shownFailure == text)
        return;
    _shownFailure = text;
    Notify::error(failureTitle, text);
}

void PendingSalesBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::ThemeColor(_view.tone(), toneWash).resolve());
    if (isPressed())
        painter.fillRect(rect(), theme::ThemeColor(theme::ColorRole::fill).resolve());
}

namespace detail {

namespace {

constexpr int cardGap = 10;
constexpr int cardPadding = 14;
constexpr int errorGap = 6;
constexpr qreal cardRadius = 14;

const QString rejectedPrefix = QStringLiteral("El servidor la rechazó: ");

QFont timeFont() {
    return typography::body.font();
}

QFont totalFont() {
    return typography::bodyStrong.font();
}

QFont errorFont() {
    return typography::note.font();
}

// The error's lines at that width, wrapped at spaces like a text block.
QStringList errorLines(const QString& text, int width) {
    QStringList lines;
    QTextLayout layout(text, errorFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int lineHeightOf(const QFont& font) {
    return QFontMetrics(font).height();
}

} // namespace

QueueCards::QueueCards(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("queueCards"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void QueueCards::setCards(const QList<pending_sales_banner::QueueCard>& cards) {
    if (cards == _cards)
        return;
    _cards = cards;
    _topsWidth = -1;
    updateGeometry();
    update();
}

int QueueCards::cardHeight(const pending_sales_banner::QueueCard& card, int width) const {
    int height = 2 * cardPadding + std::max(lineHeightOf(timeFont()), lineHeightOf(totalFont()));
    if (card.error)
        height += errorGap +
                  int(errorLines(rejectedPrefix + *card.error, width - 2 * cardPadding).size()) *
                      lineHeightOf(errorFont());
    return height;
}

const std::vector<int>& QueueCards::tops(int width) const {
    if (_topsWidth == width)
        return _tops;
    _tops.clear();
    _tops.reserve(size_t(_cards.size()) + 1);
    int y = 0;
    for (const pending_sales_banner::QueueCard& card : _cards) {
        _tops.push_back(y);
        y += cardHeight(card, width) + cardGap;
    }
    _tops.push_back(_cards.isEmpty() ? 0 : y - cardGap);
    _topsWidth = width;
    return _tops;
}

int QueueCards::heightForWidth(int width) const {
    return tops(width).back();
}

QSize QueueCards::sizeHint() const {
    const int width = std::max(this->width(), 320);
    return QSize(width, heightForWidth(width));
}

void QueueCards::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_topsWidth != width())
        updateGeometry();
}

void QueueCards::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        _topsWidth = -1;
        updateGeometry();
    }
}

void QueueCards::paintEvent(QPaintEvent* event) {
    const theme::AppTheme& t = theme::current();
    const std::vector<int>& at = tops(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the cards in the damaged band: the list may be long.
    const auto first = std::upper_bound(at.begin(), at.end() - 1, event->rect().top());
    qsizetype index = std::max<qsizetype>(0, qsizetype(first - at.begin()) - 1);
    const QFont time = timeFont();
    const QFont total = totalFont();
    const QFont error = errorFont();
    for (; index < _cards.size() && at[size_t(index)] <= event->rect().bottom(); ++index) {
        const pending_sales_banner::QueueCard& card = _cards[index];
        const int top = at[size_t(index)];
        const int height = at[size_t(index) + 1] - top - (index + 1 < _cards.size() ? cardGap : 0);
        const QRectF box(0.5, top + 0.5, width() - 1.0, height - 1.0);
        painter.setPen(card.error ? QPen(theme::withOpacity(t.scheme.destructive, 0.5), 1)
                                  : QPen(t.scheme.border, 1));
        painter.setBrush(t.card.background);
        painter.drawRoundedRect(box, cardRadius, cardRadius);

        const int line = std::max(lineHeightOf(time), lineHeightOf(total));
        const QRect row(cardPadding, top + cardPadding, width() - 2 * cardPadding, line);
        painter.setFont(total);
        painter.setPen(t.scheme.foreground);
        const int totalWidth = QFontMetrics(total).horizontalAdvance(card.total);
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, card.total);
        painter.setFont(time);
        const QRect timeBox = row.adjusted(0, 0, -(totalWidth + 12), 0);
        painter.drawText(timeBox, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(time).elidedText(card.time, Qt::ElideRight, timeBox.width()));
        if (!card.error)
            continue;
        painter.setFont(error);
        painter.setPen(t.scheme.destructive);
        int y = row.bottom() + 1 + errorGap;
        const int errorLine = lineHeightOf(error);
        for (const QString& text : errorLines(rejectedPrefix + *card.error, row.width())) {
            painter.drawText(QRect(row.left(), y, row.width(), errorLine),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
            y += errorLine;
        }
    }
}

QueueSheet::QueueSheet(Upload upload, state::Container& container, QWidget* parent)
    : SheetPanel(QStringLiteral("Ventas guardadas sin conexión"),
                 QStringLiteral("Se cobraron y la plata está en el cajón. Falta registrarlas "
                                "en el servidor."),
                 parent),
      _upload(std::move(upload)) {
    setObjectName(QStringLiteral("queueSheet"));
    _cards = new QueueCards;
    body()->addWidget(_cards);
    body()->addSpacing(16);
    _button = new AppButton(QStringLiteral("Subir ahora"));
    _button->setObjectName(QStringLiteral("uploadNow"));
    body()->addWidget(_button);
    connect(_button, &QPushButton::clicked, this, [this] {
        if (_upload)
            // The pass reports its own outcome; the button follows the queue.
            async::detach(_upload(), "uploading the pending sales from the sheet");
    });
    state::watch(container, this, pending_sales_banner::sheetViewProvider,
                 [this](const pending_sales_banner::SheetView& view) {
                     _cards->setCards(view.cards);
                     _button->setBusy(view.uploading);
                     _button->setText(view.uploading ? QStringLiteral("Subiendo…")
                                                     : QStringLiteral("Subir ahora"));
                 });
}

} // namespace detail
