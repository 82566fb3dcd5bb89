/*
 * Surrounds the router's pages with a header, a side menu or tab bar and a banner, and decides
 * from the session what may be seen. The provider merges tenant context, company and profile into
 * one View; AppShell watches it, and _onView switches a stack between loader, error page, forced
 * password change and frame. While the frame shows, _relayout derives the navigation, the header
 * and the paused-service page from width, location and context, after each ready view, new
 * location or resize. An application-wide event filter adds the search shortcut and the first Tab
 * into the frame.
 */
#include "features/shell/frame/app_shell.h"

#include "features/auth/force_password_change_screen.h"
#include "features/shell/account/company_switcher.h"
#include "features/shell/account/user_menu.h"
#include "features/shell/frame/glass_tab_bar.h"
#include "features/shell/frame/side_menu.h"
#include "features/shell/frame/tab_bar.h"
#include "features/shell/gate/not_found_screen.h"
#include "features/shell/gate/route_gate.h"
#include "features/shell/gate/service_suspended.h"
#include "features/shell/pending_sales_banner.h"
#include "navigation/app_router.h"
#include "navigation/nav_items.h"
#include "navigation/page_table.h"
#include "navigation/paths.h"
#include "platform/async/detach.h"
#include "services/api/api_error.h"
#include "services/session/session_controller.h"
#include "services/session/session_data_providers.h"
#include "style/icons.h"
#include "style/layout.h"
#include "style/theme/app_theme.h"
#include "style/theme/theme_color.h"
#include "style/typography.h"
#include "widgets/basics/focus_order.h"
#include "widgets/basics/pressable.h"
#include "widgets/basics/user_avatar.h"
#include "widgets/brand/brand_accents.h"
#include "widgets/brand/brand_loader.h"
#include "widgets/feedback/error_view.h"
#include "widgets/feedback/message_screen.h"
#include "widgets/glass/glass.h"
#include "widgets/glass/glass_icon_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/layers/notify.h"
#include "widgets/layers/overlay_stack.h"

#include <QApplication>
#include <QCoroTask>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace app_shell {

namespace {

// One handler for the whole process, shared by every frame. As a function-local static it is made
// on first use, so it can be set at any moment, even during static initialisation.
SearchHandler& searchHandler() {
    static SearchHandler handler;
    return handler;
}

} // namespace

void setSearchHandler(SearchHandler handler) {
    searchHandler() = std::move(handler);
}

void openSearch(QWidget* frame) {
    if (const auto& handler = searchHandler())
        handler(frame);
}

// The catalogue alone decides: a location without an entry counts as a record. _relayout then
// shows the back button and the record title font, and leaves the tab bar out.
bool isDetail(const QString& location) {
    return !nav_items::itemFor(location).has_value();
}

// Home and the sale page itself are ruled out first. Elsewhere the answer is that of the sale
// page's own catalogue entry, so the pill follows the same permission as that entry; without such
// an entry it is not offered.
bool offersNewSale(const TenantContext& context, const QString& location) {
    if (location == paths::newSale() || location == paths::home())
        return false;
    const auto found = nav_items::itemFor(paths::newSale());
    return found && nav_items::canSee(found->item, context);
}

// Only the tenant context decides the status. Company and profile fall back to none when they have
// no value, so neither can hold the frame back.
const state::Provider<View> viewProvider{
    QStringLiteral("appShellView"), [](state::Ref& ref) {
        const state::AsyncValue<TenantContext> context = ref.watch(session::tenantContextProvider);
        const std::optional<Company> company =
            ref.watch(session::currentCompanyProvider).valueOr(std::nullopt);
        const auto profile = ref.watch(session::profileProvider);
        View view;
        // The value is asked for before the error: a context that carries both counts as ready,
        // and the error page is left for a context with no value at all. With neither, the status
        // keeps its default, loading.
        if (context.hasValue()) {
            view.status = View::Status::ready;
            view.context = context.value();
        } else if (context.hasError()) {
            view.status = View::Status::error;
            view.error = context.error();
        }
        if (company) {
            view.companyName = company->name();
            view.suspendedAt = company->suspendedAt();
        }
        view.profile = profile.valueOr(std::nullopt);
        return view;
    }};

} // namespace app_shell

namespace {

constexpr int sideMenuWidth = 272;
constexpr int headerButton = 44;
constexpr int backGap = 12;
constexpr int newSaleGap = 10;
// These two place the floating bar and also size the room kept free below the page, so a change
// here moves both together.
constexpr int tabBarHeight = 64;
constexpr int tabBarGap = 12;

// Takes the container instead of the frame, so nothing here refers to the frame while the logout
// is awaited. The container is held by reference and must outlive the call.
QCoro::Task<void> signOut(state::Container& container) {
    co_await container.notifier(session::sessionProvider).logout();
}

// Later, not now: the change may come from a tap on the widget itself.
template <typename W> void dropLater(QPointer<W>& widget) {
    if (!widget)
        return;
    // Hidden at once, so that the layout gives its room to a successor while the old widget waits
    // for the event loop.
    widget->hide();
    widget->deleteLater();
    // Cleared by hand: until the event loop deletes the widget the QPointer would still be set,
    // and the update methods would go on with the hidden widget instead of building a new one.
    widget = nullptr;
}

// An empty, named holder with a fixed place in its parent. What stands inside can come and go
// without the code around it having to find the right position again.
QWidget* slot(const char* name, QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The one-pixel line between the side menu and the page column.
class Separator : public QWidget {
public:
    explicit Separator(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("frameSeparator"));
        setFixedWidth(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The colour is resolved at each paint and not stored, so a repaint is enough to follow a
        // change of scheme.
        QPainter(this).fillRect(rect(), theme::ThemeColor(theme::ColorRole::border).resolve());
    }
};

// The page surface behind the frame's content, in the scheme's background.
class Surface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), theme::ThemeColor(theme::ColorRole::background).resolve());
    }
};

// The title keeps one line and ends in an ellipsis when the header is narrow.
class TitleLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The full text is kept apart because text() holds the shortened one, from which a label that
    // grows wider could not get the lost words back.
    void setFullText(const QString& text) {
        _full = text;
        elide();
    }
    const QString& fullText() const { return _full; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    // Measures with the present font and width, so it must run again when either changes. Resizing
    // does that by itself; after a change of font the caller has to set the text again.
    void elide() { setText(fontMetrics().elidedText(_full, Qt::ElideRight, width())); }
    QString _full;
};

} // namespace

AppShell::AppShell(QWidget* pages, state::Container& container, QWidget* parent)
    : router::ShellFrame(parent), _container(container), _pages(pages) {
    setObjectName(QStringLiteral("appShell"));
    // One page of this stack shows at a time: loader, frame, error or forced change. The first two
    // live as long as the shell; the others are added when needed.
    _states = new QStackedLayout(this);
    _states->setContentsMargins(0, 0, 0, 0);

    _loader = new Surface(this);
    _loader->setObjectName(QStringLiteral("shellLoading"));
    auto* loaderColumn = new QVBoxLayout(_loader);
    loaderColumn->addWidget(new BrandLoader(_loader), 0, Qt::AlignCenter);
    _states->addWidget(_loader);

    _frame = _buildFrame(pages);
    _states->addWidget(_frame);
    _states->setCurrentWidget(_loader);

    // Installed on the application, because the focus may sit in any widget, or in none, when the
    // shortcut is pressed.
    qApp->installEventFilter(this);

    // Comes last: _onView uses the stack, the avatar, the switcher and the slots, which must all
    // exist by the time a view arrives.
    state::watch(_container, this, app_shell::viewProvider,
                 [this](const app_shell::View& view) { _onView(view); });
}

AppShell::~AppShell() {
    // Taken off before the members and child widgets go, so that no key press is filtered through
    // a frame that is half destroyed.
    qApp->removeEventFilter(this);
}

QWidget* AppShell::_buildFrame(QWidget* pages) {
    auto* frame = new Surface(this);
    frame->setObjectName(QStringLiteral("shellFrameLayout"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The side menu takes this place in the wide layout.
    _sideMenuSlot = slot("sideMenuSlot", frame);
    _sideMenuSlot->setFixedWidth(sideMenuWidth);
    new QVBoxLayout(_sideMenuSlot);
    _sideMenuSlot->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_sideMenuSlot);
    _separator = new Separator(frame);
    row->addWidget(_separator);
    // Hidden until the width is known, so they never widen a narrow window.
    _sideMenuSlot->hide();
    _separator->hide();

    // Set before _buildHeader is called, which makes the header a child of _column.
    _column = new QWidget(frame);
    _column->setObjectName(QStringLiteral("pageColumn"));
    auto* column = new QVBoxLayout(_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildHeader());
    // The pending-sales banner goes between the header and the page.
    _bannerSlot = slot("pendingSalesSlot", _column);
    new QVBoxLayout(_bannerSlot);
    _bannerSlot->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_bannerSlot);
    _body = new QStackedWidget(_column);
    _body->setObjectName(QStringLiteral("shellBody"));
    // Up and Down walk the page's rows, never into the side menu or the tab bar.
    focus_order::setArrowScope(_body);
    // The body becomes the parent, so the pages widget is destroyed together with the frame.
    pages->setParent(_body);
    _body->addWidget(pages);
    // The stretch gives the body all the height that the header and the banner leave.
    column->addWidget(_body, 1);
    row->addWidget(_column, 1);

    // The floating tab bar of the narrow layout; it floats over the column, so no layout.
    // The frame paints the shadows of its glass, which reach past the slot.
    frame->setProperty("paintsSurface", true);
    _tabBarSlot = slot("tabBarSlot", frame);
    new QVBoxLayout(_tabBarSlot);
    _tabBarSlot->layout()->setContentsMargins(0, 0, 0, 0);
    _tabBarSlot->hide();
    return frame;
}

QWidget* AppShell::_buildHeader() {
    auto* header = new QWidget(_column);
    header->setObjectName(QStringLiteral("shellHeader"));
    // Its round buttons cast their shadows on the header: pages are opaque, so a shadow
    // drawn further down the tree would show only where it missed the page.
    header->setProperty("paintsSurface", true);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 12, 10);
    row->setSpacing(0);

    _back = new GlassIconButton(
        icons::chevronLeft, [this] { navigation::back(_container); }, QStringLiteral("Volver"),
        headerButton, header);
    _back->setObjectName(QStringLiteral("backButton"));
    row->addWidget(_back);
    // The gaps after the back button and the pill go with them when they are hidden.
    _backGap = new QSpacerItem(backGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addItem(_backGap);

    auto* texts = new QWidget(header);
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(0);
    // The company switcher stands above the title.
    auto* switcher = slot("companySwitcherSlot", texts);
    new QVBoxLayout(switcher);
    switcher->layout()->setContentsMargins(0, 0, 0, 0);
    textColumn->addWidget(switcher);
    // Starts without a tenant; _onView hands it one with each ready view.
    _switcher = new CompanySwitcher(std::nullopt, _container, switcher);
    switcher->layout()->addWidget(_switcher);
    auto* title = new TitleLabel(texts);
    title->setObjectName(QStringLiteral("pageTitle"));
    // An ignored width keeps the text out of the header's size calculation. Otherwise a long title
    // would hold the header wide and the label would never become narrow enough to shorten it.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _title = title;
    textColumn->addWidget(_title);
    row->addWidget(texts, 1);
    row->addSpacing(8);

    _newSale = new RainbowPill(
        QStringLiteral("Nueva venta"), [this] { navigation::goTo(paths::newSale(), _container); },
        header);
    _newSale->setObjectName(QStringLiteral("newSalePill"));
    row->addWidget(_newSale);
    _newSaleGap = new QSpacerItem(newSaleGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addItem(_newSaleGap);

    auto* search = new GlassIconButton(
        icons::search, [this] { app_shell::openSearch(this); }, QStringLiteral("Buscar"),
        headerButton, header);
    search->setObjectName(QStringLiteral("searchButton"));
    row->addWidget(search);
    row->addSpacing(10);

    // The account button opens the user sheet.
    auto* account = slot("userSheetSlot", header);
    account->setFixedSize(headerButton, headerButton);
    new QVBoxLayout(account);
    account->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(account);
    // The avatar's 38 pixels and the 3 pixel margins on both sides make 44, exactly headerButton.
    _avatar = new UserAvatar(std::nullopt, 38);
    // A tap callback cannot await, so the sheet's task is detached and runs on by itself until the
    // sheet closes.
    auto* accountButton = new Pressable(
        new Glass(_avatar, theme::pillRadius, QMargins(3, 3, 3, 3)),
        [this] { async::detach(user_menu::showUserMenu(this), "the user menu"); }, 0.94, false,
        QStringLiteral("Tu cuenta"), account);
    accountButton->setObjectName(QStringLiteral("accountButton"));
    accountButton->setFixedSize(headerButton, headerButton);
    account->layout()->addWidget(accountButton);
    return header;
}

// The pointer alone does not tell: a page that was dropped lives until the event loop deletes it,
// while the pages are already current. This speaks of the body only, so it can be true while the
// loader or an error page covers the frame.
bool AppShell::isSuspendedShown() const {
    return _suspended && _body->currentWidget() == _suspended;
}

// The location is recorded in every state but laid out only while the frame shows. One that
// arrives during loading takes effect with the _relayout of the next ready view.
void AppShell::showLocation(const router::RouterState& state) {
    _location = state.path();
    if (_showing == Showing::frame)
        _relayout();
}

// The single place where the session changes what is on screen. Each branch makes the new page
// current before it drops the forced-change screen, so the stack never loses the page it is
// showing and has to pick another.
void AppShell::_onView(const app_shell::View& view) {
    const app_shell::View was = std::exchange(_view, view);
    // The avatar starts without a profile and the stored view does too, so a first view with no
    // profile needs no call.
    if (view.profile != was.profile)
        _avatar->setProfile(view.profile);
    switch (view.status) {
    case app_shell::View::Status::ready:
        _context = view.context;
        // While a new context loads the frame is hidden: the switcher keeps the last one.
        _switcher->setTenant(_context);
        // The demand outranks the frame: menu, tab bar and banner go, and the early return keeps
        // _relayout from building them again. A later ready view without the demand takes the path
        // below.
        if (_context->mustChangePassword()) {
            _dropNavigation();
            _dropBanner();
            _showForcedChange();
            return;
        }
        _showing = Showing::frame;
        _states->setCurrentWidget(_frame);
        _dropForcedChange();
        _showBanner();
        // Runs for every ready view, not just the first, so that changed permissions, company name
        // or service state reach the menus, the header and the body.
        _relayout();
        break;
    case app_shell::View::Status::error:
        _context.reset();
        _dropNavigation();
        _dropBanner();
        // An unchanged error keeps its page and buttons. Exception pointers compare by identity,
        // so a retry that fails with a new exception object gets a new page even when the message
        // is the same.
        if (_showing != Showing::error || view.error != was.error)
            _showError(view.error);
        _dropForcedChange();
        break;
    case app_shell::View::Status::loading:
        // A context for new inputs: nothing of the old one stays on screen, and the menu is
        // built anew once it arrives.
        _context.reset();
        _dropNavigation();
        _dropBanner();
        _showing = Showing::loading;
        _states->setCurrentWidget(_loader);
        _dropForcedChange();
        break;
    }
}

void AppShell::_showError(const std::exception_ptr& error) {
    // The old page goes later, not now, since its own retry button may have led here. After a
    // recovery the last page stays in the stack, out of sight, until another error replaces it.
    if (_error) {
        _error->hide();
        _error->deleteLater();
    }
    MessageScreen::Options options;
    auto* retry = new AppButton(QStringLiteral("Reintentar"));
    retry->setObjectName(QStringLiteral("shellRetry"));
    // Only the provider is invalidated; the page stays untouched. The outcome comes back through
    // viewProvider, which watches that context, and _onView then picks the state.
    connect(retry, &QPushButton::clicked, this,
            [this] { _container.invalidate(session::tenantContextProvider); });
    auto* leave = new AppButton(QStringLiteral("Cerrar sesión"), AppButton::Variant::outline);
    leave->setObjectName(QStringLiteral("shellSignOut"));
    connect(leave, &QPushButton::clicked, this,
            [this] { async::detach(signOut(_container), "signing out"); });
    options.actions << retry << leave;
    auto* page =
        new MessageScreen(ErrorView::isOffline(error) ? icons::wifiOff : icons::circleAlert,
                          QStringLiteral("No se pudo cargar tu cuenta"),
                          api_error::errorMessage(error), options, this);
    page->setObjectName(QStringLiteral("shellError"));
    _error = page;
    _states->addWidget(page);
    _states->setCurrentWidget(page);
    _showing = Showing::error;
}

void AppShell::_showForcedChange() {
    // Built afresh each time the demand comes: nothing typed the last time comes back.
    if (!_forced) {
        _forced = new ForcePasswordChangeScreen(_container, this);
        _states->addWidget(_forced);
    }
    _states->setCurrentWidget(_forced);
    _showing = Showing::forcedChange;
}

void AppShell::_dropForcedChange() {
    if (!_forced)
        return;
    // Emptied first, because the hidden screen with its fields lives on until the event loop
    // deletes it.
    _forced->clearFields();
    // Later, not now: the answer that ends the demand may come from its own save.
    _forced->hide();
    _forced->deleteLater();
    _forced = nullptr;
}

// Derives everything that depends on width, location or context in one pass. It can be repeated
// freely: existing navigation widgets are updated in place and the paused page is rebuilt only for
// new inputs.
void AppShell::_relayout() {
    if (!_context)
        return;
    _wide = layout::isWideLayout(qreal(width()));
    const bool detail = app_shell::isDetail(_location);

    _sideMenuSlot->setVisible(_wide);
    _separator->setVisible(_wide);
    _updateSideMenu();

    _back->setVisible(detail);
    _backGap->changeSize(detail ? backGap : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // The font comes before the text, because setFullText shortens the title by the metrics of the
    // font then in place.
    _title->setFont((detail ? typography::recordTitle : typography::pageTitle).font());
    // The cast holds because _buildHeader puts nothing but a TitleLabel in _title; the field has
    // the base type since the class is local to this source.
    static_cast<TitleLabel*>(_title)->setFullText(navigation::titleFor(_location));
    const bool newSale = _wide && app_shell::offersNewSale(*_context, _location);
    _newSale->setVisible(newSale);
    _newSaleGap->changeSize(newSale ? newSaleGap : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Changing a spacer's size does not tell its layout. Without this the header row, which holds
    // both spacers, could keep the old gaps.
    _back->parentWidget()->layout()->invalidate();

    // Platform staff still get the pages of a suspended tenant. For others only the body changes;
    // header and navigation stay as they are.
    if (_context->serviceSuspended() && !_context->isPlatformStaff()) {
        const std::optional<QString>& name = _view.companyName;
        const std::optional<QString>& pausedAt = _view.suspendedAt;
        // \x02 parts the three fields and \x01 stands for an absent one, so absent and empty give
        // different keys. With no note, the name "Sol" and no date the key is \x01 \x02 Sol \x02
        // \x01.
        const QString key = _context->serviceNote().value_or(QStringLiteral("\x01")) +
                            QLatin1Char('\x02') + name.value_or(QStringLiteral("\x01")) +
                            QLatin1Char('\x02') + pausedAt.value_or(QStringLiteral("\x01"));
        if (!_suspended || key != _suspendedKey) {
            if (_suspended)
                _suspended->deleteLater();
            _suspended = new ServiceSuspended(_context->serviceNote(), name, pausedAt, _body);
            _suspended->setObjectName(QStringLiteral("serviceSuspended"));
            _body->addWidget(_suspended);
            _suspendedKey = key;
        }
        _body->setCurrentWidget(_suspended);
    } else {
        if (_suspended)
            _suspended->deleteLater();
        _body->setCurrentWidget(_pages);
    }

    // The narrow layout leaves room below the page for the floating bar, except on a record.
    const bool showBar = !_wide && !detail;
    _tabBarSlot->setVisible(showBar);
    _updateTabBar(showBar);
    static_cast<QVBoxLayout*>(_column->layout())
        ->setContentsMargins(0, 0, 0, showBar ? tabBarGap + tabBarHeight + 8 : 0);
    _placeTabBarSlot();
}

SideMenu* AppShell::sideMenu() const {
    return _sideMenu;
}

GlassTabBar* AppShell::tabBar() const {
    return _tabBar;
}

void AppShell::_updateSideMenu() {
    // Leaving the wide layout ends the menu; coming back builds a new one.
    if (!_wide) {
        _dropSideMenu();
        return;
    }
    // A menu that is already there is only told the new context and location, so it is not rebuilt
    // on each navigation or resize.
    if (!_sideMenu) {
        _sideMenu = new SideMenu(*_context, _location, _container, _sideMenuSlot);
        _sideMenuSlot->layout()->addWidget(_sideMenu);
        // A child made while its parent is already on screen stays hidden until it is shown.
        _sideMenu->show();
        return;
    }
    _sideMenu->setTenant(*_context);
    _sideMenu->setLocation(_location);
}

void AppShell::_updateTabBar(bool show) {
    if (!show) {
        _dropTabBar();
        return;
    }
    const QList<AppTab> tabs = tab_bar::tabsFor(*_context);
    // A location outside the tabs has no index, and the argument after it is then true; for a
    // tab's own location it is false. New and existing bars get the same pair.
    const std::optional<int> index = tab_bar::tabIndexFor(tabs, _location);
    if (_tabBar) {
        _tabBar->setTabs(tabs, index, !index.has_value());
        return;
    }
    _tabBar = new GlassTabBar(tabs, index, !index.has_value(), _tabBarSlot);
    // The callbacks are set once, when the bar is made; later updates change only the tabs and the
    // selection.
    _tabBar->setOnTab([this](const AppTab& tab) { _onTab(tab); });
    _tabBar->setOnMore([this] { navigation::goTo(paths::more(), _container); });
    _tabBarSlot->layout()->addWidget(_tabBar);
    _tabBar->show();
}

void AppShell::_onTab(const AppTab& tab) {
    navigation::goTo(tab.path, _container);
}

void AppShell::_dropSideMenu() {
    dropLater(_sideMenu);
}

void AppShell::_dropTabBar() {
    dropLater(_tabBar);
}

void AppShell::_dropNavigation() {
    _dropSideMenu();
    _dropTabBar();
}

// Only while the layout shows: its uploads and timer belong to a signed-in page.
void AppShell::_showBanner() {
    // Ready views can come many times while the layout shows; the running banner is kept, not
    // started again.
    if (_banner)
        return;
    _banner = new PendingSalesBanner(_container, _bannerSlot);
    _bannerSlot->layout()->addWidget(_banner);
}

void AppShell::_dropBanner() {
    dropLater(_banner);
}

// Places the bar by hand, since no layout holds its slot. In a frame of 390 by 844 it gets x 12, y
// 844 - 12 - 64 = 768, width 366 and height 64. A frame narrower than 24 pixels gives width 0, not
// a negative one, and raising keeps the bar above the column.
void AppShell::_placeTabBarSlot() {
    _tabBarSlot->setGeometry(tabBarGap, _frame->height() - tabBarGap - tabBarHeight,
                             qMax(0, _frame->width() - 2 * tabBarGap), tabBarHeight);
    _tabBarSlot->raise();
}

void AppShell::resizeEvent(QResizeEvent* event) {
    router::ShellFrame::resizeEvent(event);
    // In the other states the new size is not lost: the next ready view lays out with the width of
    // that moment.
    if (_showing == Showing::frame)
        _relayout();
}

bool AppShell::focusNextPrevChild(bool next) {
    // When no move within the frame is made, or another page of the stack shows, Qt's usual focus
    // order applies.
    if (_showing == Showing::frame && focus_order::moveWithin(_frame, next))
        return true;
    return router::ShellFrame::focusNextPrevChild(next);
}

bool AppShell::eventFilter(QObject* watched, QEvent* event) {
    // This filter sees the events of every object in the application, so the cheapest tests come
    // first.
    if (event->type() != QEvent::KeyPress || _showing != Showing::frame)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // With the focus nowhere, Tab goes to the window itself: it starts in the frame.
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    // Shift is missing from the excluded modifiers because Shift+Tab is the way back. An open
    // overlay keeps Tab to itself.
    if (tab && watched == window() && !QApplication::focusWidget() && isVisible() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        !layers::OverlayStack::anyOpenIn(this)) {
        // Going back can arrive as Backtab or as Tab with Shift; both are taken.
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        return focus_order::moveWithin(_frame, !back);
    }
    // Auto-repeat is ignored, so holding the keys opens the search once. On macOS Qt reports Cmd
    // as ControlModifier and the Control key as MetaModifier, so either one works there.
    if (key->isAutoRepeat() || key->key() != Qt::Key_K ||
        !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    // Only keys meant for this frame's window; another window stands above it.
    auto* target = qobject_cast<QWidget*>(watched);
    // The press also passes here on its way through the QWindow, which is not a widget. It is let
    // go then and caught when it reaches a widget.
    if (!target || target->window() != window() || !isVisible())
        return false;
    // Under a notice or an open layer the press is not consumed and goes on to the widget that has
    // the focus.
    if (Notify::isShowing() || layers::OverlayStack::anyOpenIn(this))
        return false;
    app_shell::openSearch(this);
    // Consumes the press, so the focused field does not act on it as well.
    return true;
}

// Hands the router factories, not widgets: a frame is built when the router asks for one, and it
// then works on the default container, state::root().
void app_shell::installInRouter() {
    navigation::setShellFactory([](QWidget* pages) { return new AppShell(pages); });
    navigation::setNotFoundFactory([] { return new NotFoundScreen; });
    route_gate::installInRouter();
}
