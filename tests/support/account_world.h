#pragma once

#include "models/company_summary.h"
#include "models/my_profile.h"
#include "models/tenant_context.h"
#include "platform/connectivity.h"
#include "platform/memory_secure_store.h"
#include "platform/prefs_store.h"
#include "platform/router/router.h"
#include "platform/state/state.h"
#include "services/session/session_holder.h"
#include "support/fake_server.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class NotifyHost;

namespace fixtures {

// The signed-in user's context, as "/me/context" would give it.
struct TenantSetup {
    QString role = QStringLiteral("OWNER"); // empty: no company role
    QString platformRoles;                  // "SUPER_ADMIN,ORG_USER"
    QString features;                       // "CASH_REGISTER,INVENTORY" or "all"
    QString username = QStringLiteral("carla");
    bool paused = false;
    std::optional<qint64> branchId; // the user's own branch
    bool qrConfigured = false;
};

// A signed-in user in a window with the toast host around a page, on a container of its own
// (made the root) with a real session holder over a memory keyring, a real preference file and
// the app's router. The tenant context and the current company follow the selected company (the
// company counts its builds); the profile and the companies list are fixed.
class AccountWorld {
public:
    struct Setup {
        TenantSetup tenant;
        std::optional<MyProfile> profile;
        QList<CompanySummary> companies;
        std::optional<qint64> company = 1; // none: no company stored
        // Companies whose context cannot load, as when the server is out of reach.
        QList<qint64> unreachable;
        QString currency = QStringLiteral("BOB");
        // The companies' "payment_methods"; empty: none sent, so the model's own list.
        QStringList paymentMethods;
        // Companies whose data ("/organizations/current") cannot load, nothing cached either.
        QList<qint64> companiesUnreachable;
        // The companies' "offline_qr_url", by company id; read at every build of the company.
        std::map<qint64, QString> offlineQrUrls;
        // The companies' "slug", by company id.
        std::map<qint64, QString> slugs;
        QSize window{390, 844};
        // None: the platform's monitor.
        std::shared_ptr<connectivity::Source> connectivity;
        // Where the offline queue keeps its file, asked on every read and write; none: the
        // world's own folder.
        std::function<QString()> queueFile;
    };

    AccountWorld();
    ~AccountWorld();

    // False when the keyring or the preference file could not be opened.
    bool start(Setup setup);

    state::Container& container() { return *_container; }
    // Replaces the page's content; sheets open from it.
    void setPage(QWidget* content);
    QWidget* page() const { return _page; }
    QWidget& window() { return _window; }
    // The offline sales' file, asked afresh at every read and write.
    QString queueFile() const;
    void setQueueFile(QString path) { _queueFile = std::move(path); }
    router::Router& router() { return *_router; }

    // The title of the notice on screen, empty when none.
    QString toast() const;
    QString toastDescription() const;
    // Closes the notice on screen as its "Aceptar" does; false when none came or it stayed.
    bool closeNotice();
    // Whether a sheet or dialog that is not closing stands over the page.
    bool layerOpen() const;

    int companyBuilds = 0;
    int contextBuilds = 0;
    Setup setup;
    support::FakeServer server;
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<SessionHolder> holder;
    std::shared_ptr<PreferencesStore> prefs;

private:
    QTemporaryDir _folder;
    QString _queueFile;
    std::shared_ptr<router::Router> _router;
    std::unique_ptr<state::Container> _container;
    QWidget _window;
    NotifyHost* _host = nullptr;
    QWidget* _page = nullptr;
    QWidget* _content = nullptr;
};

TenantContext contextOf(const TenantSetup& setup, std::optional<qint64> company = 1);
MyProfile profileOf(const QString& username, const QString& name, const QString& lastName);
CompanySummary companyOf(qint64 id, const QString& name, const QString& role = {});
// A started world of that window size over an empty page, for sheets opened from it; null when
// it could not start.
std::unique_ptr<AccountWorld> worldOnEmptyPage(QSize window);

} // namespace fixtures
