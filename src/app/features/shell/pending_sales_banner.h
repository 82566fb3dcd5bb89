#pragma once

#include "platform/state/state.h"
#include "style/theme/theme_color.h"
#include "widgets/basics/tap_surface.h"
#include "widgets/sheets/sheet_panel.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class AppButton;
class IconGlyph;
class LoadingView;
class QTimer;
class TextBlock;
struct UploadCounts;

namespace pending_sales_banner {

// What the strip shows of the connection and the offline queue.
struct View {
    bool online = true;
    bool loaded = false;
    bool uploading = false;
    qsizetype count = 0;
    qsizetype stuck = 0;

    // Online with nothing queued the strip takes no room at all.
    bool hidden() const { return online && count == 0; }
    bool tappable() const { return count > 0; }
    QString text() const;
    theme::ColorRole tone() const;

    bool operator==(const View&) const = default;
};

extern const state::Provider<View> viewProvider;

// One queued sale as its card shows it.
struct QueueCard {
    QString time;
    QString total;
    std::optional<QString> error;

    bool operator==(const QueueCard&) const = default;
};

struct SheetView {
    QList<QueueCard> cards;
    bool uploading = false;

    bool operator==(const SheetView&) const = default;
};

// The queue in its order, totals in the current company's currency.
extern const state::Provider<SheetView> sheetViewProvider;

// Toast titles of an upload pass.
QString uploadedTitle(int uploaded);
QString rejectedTitle(int rejected);

} // namespace pending_sales_banner

// The strip between the frame's header and the page: whether the device is offline and how
// many charged sales wait for the server. It drives the queue's uploads (every 20 s, when the
// program comes back to the front, when the network returns, once the queue file was read, and
// on demand) and says how they went; a tap opens the list of waiting sales.
class PendingSalesBanner : public TapSurface {
    Q_OBJECT
public:
    explicit PendingSalesBanner(state::Container& container = state::root(),
                                QWidget* parent = nullptr);

    static constexpr int periodMs = 20000;

    QString text() const;
    bool showsSpinner() const;
    bool showsChevron() const;
    // One upload pass, if the queue is read, holds sales and none runs; never throws. A pass
    // nobody asked for (`asked` false) tells of rejected sales only when they changed.
    QCoro::Task<void> upload(bool asked = true);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    // Coming back to the front (active after not being active) is a trigger.
    void _onApplicationState(Qt::ApplicationState state);

private:
    void _render(const pending_sales_banner::View& view);
    void _trigger();
    void _openSheet();
    void _report(const UploadCounts& counts, bool asked);
    void _reportFailure(const QString& text);

    state::Container& _container;
    pending_sales_banner::View _view;
    bool _rendered = false;
    QTimer* _timer = nullptr;
    bool _active = false;
    // The failure last shown: the same one on every tick must not raise a toast each time,
    // since a toast takes the focus from the counter's scan field.
    std::optional<QString> _shownFailure;
    // The rejected sales last told of, each key with its server's text: a sale the server keeps
    // refusing comes back on every tick.
    std::optional<QStringList> _shownRejections;

    LoadingView* _spinner = nullptr;
    IconGlyph* _icon = nullptr;
    TextBlock* _text = nullptr;
    IconGlyph* _chevron = nullptr;
};

namespace detail {

// Paints every card of the queue in one widget: the queue may hold thousands of sales.
class QueueCards : public QWidget {
    Q_OBJECT
public:
    explicit QueueCards(QWidget* parent = nullptr);

    void setCards(const QList<pending_sales_banner::QueueCard>& cards);
    const QList<pending_sales_banner::QueueCard>& cards() const { return _cards; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Card tops at this width, and the bottom of the last one at the end.
    const std::vector<int>& tops(int width) const;
    int cardHeight(const pending_sales_banner::QueueCard& card, int width) const;

    QList<pending_sales_banner::QueueCard> _cards;
    mutable std::vector<int> _tops;
    mutable int _topsWidth = -1;
};

// "Ventas guardadas sin conexión": the waiting sales, live, and "Subir ahora".
class QueueSheet : public SheetPanel {
    Q_OBJECT
public:
    using Upload = std::function<QCoro::Task<void>()>;

    explicit QueueSheet(Upload upload, state::Container& container = state::root(),
                        QWidget* parent = nullptr);

    QueueCards* cards() const { return _cards; }
    AppButton* uploadButton() const { return _button; }

private:
    Upload _upload;
    QueueCards* _cards = nullptr;
    AppButton* _button = nullptr;
};

} // namespace detail
