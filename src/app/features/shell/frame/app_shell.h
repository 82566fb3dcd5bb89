#pragma once

#include "features/shell/pending_sales_banner.h"
#include "models/my_profile.h"
#include "models/tenant_context.h"
#include "platform/router/shell_frame.h"
#include "platform/state/state.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class ForcePasswordChangeScreen;
class GlassTabBar;
class QLabel;
class QSpacerItem;
class QStackedLayout;
class QStackedWidget;
class RainbowPill;
class GlassIconButton;
class SideMenu;
class UserAvatar;
class CompanySwitcher;
struct AppTab;

namespace app_shell {

// What Ctrl+K or Cmd+K and the header's "Buscar" open, given the frame.
using SearchHandler = std::function<void(QWidget* frame)>;
// Replaces the handler; an empty one makes the shortcut and the button do nothing.
void setSearchHandler(SearchHandler handler);
void openSearch(QWidget* frame);

// A catalogue entry has no detail page; the record routes have none.
bool isDetail(const QString& location);
// The wide header offers "Nueva venta" where the user may sell and is not already selling.
bool offersNewSale(const TenantContext& context, const QString& location);

// Everything the frame shows of the session, in one value: the tenant context's state, the
// company lines of the paused-service page and the profile of the account button.
struct View {
    enum class Status { loading, error, ready };
    Status status = Status::loading;
    // Ready: the context; a failed refresh keeps it.
    std::optional<TenantContext> context;
    // Error: why the context could not be loaded.
    std::exception_ptr error;
    // None while the current company is not loaded.
    std::optional<QString> companyName;
    std::optional<QString> suspendedAt;
    std::optional<MyProfile> profile;

    bool operator==(const View&) const = default;
};

extern const state::Provider<View> viewProvider;

// Makes the router build this frame, the not-found page, the route gate and the placeholder of
// paths without a screen; the root view calls it once.
void installInRouter();

} // namespace app_shell

// The frame around every page of a signed-in user. It keeps the router's pages widget for its
// whole life and only moves it between the states of the tenant context.
class AppShell : public router::ShellFrame {
    Q_OBJECT
public:
    enum class Showing { loading, error, forcedChange, frame };

    explicit AppShell(QWidget* pages, state::Container& container = state::root(),
                      QWidget* parent = nullptr);
    ~AppShell() override;

    void showLocation(const router::RouterState& state) override;

    Showing showing() const { return _showing; }
    bool isWide() const { return _wide; }
    bool isSuspendedShown() const;
    // Null outside the wide layout.
    SideMenu* sideMenu() const;
    // Null when the narrow layout shows no bar.
    GlassTabBar* tabBar() const;
    // Null while the frame does not show its layout.
    PendingSalesBanner* pendingSalesBanner() const { return _banner; }
    const QString& location() const { return _location; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab go through the frame in visual order (focus_order): wide, the side menu
    // from top to bottom, the header from left to right, then the page; narrow, the header,
    // the page, then the tab bar floating over it.
    bool focusNextPrevChild(bool next) override;

private:
    void _onView(const app_shell::View& view);
    void _showError(const std::exception_ptr& error);
    void _showForcedChange();
    void _dropForcedChange();
    void _relayout();
    void _placeTabBarSlot();
    // The side menu and the tab bar of the present layout, made when first needed.
    void _updateSideMenu();
    void _updateTabBar(bool show);
    void _dropSideMenu();
    void _dropTabBar();
    void _dropNavigation();
    void _showBanner();
    void _dropBanner();
    void _onTab(const AppTab& tab);
    QWidget* _buildFrame(QWidget* pages);
    QWidget* _buildHeader();

    state::Container& _container;
    Showing _showing = Showing::loading;
    app_shell::View _view;
    std::optional<TenantContext> _context;
    QString _location;
    bool _wide = false;

    QStackedLayout* _states = nullptr;
    QWidget* _loader = nullptr;
    QPointer<QWidget> _error;
    QPointer<ForcePasswordChangeScreen> _forced;
    QWidget* _frame = nullptr;
    QWidget* _sideMenuSlot = nullptr;
    QWidget* _separator = nullptr;
    QWidget* _column = nullptr;
    QWidget* _tabBarSlot = nullptr;
    QWidget* _bannerSlot = nullptr;
    QPointer<PendingSalesBanner> _banner;
    QPointer<SideMenu> _sideMenu;
    QPointer<GlassTabBar> _tabBar;
    QStackedWidget* _body = nullptr;
    QWidget* _pages = nullptr;
    QPointer<QWidget> _suspended;
    // Suspended-page inputs it was last built with, so a rebuild happens only on a change.
    QString _suspendedKey;

    GlassIconButton* _back = nullptr;
    QLabel* _title = nullptr;
    RainbowPill* _newSale = nullptr;
    QSpacerItem* _backGap = nullptr;
    QSpacerItem* _newSaleGap = nullptr;
    CompanySwitcher* _switcher = nullptr;
    UserAvatar* _avatar = nullptr;
};
