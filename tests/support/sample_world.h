#pragma once

#include "platform/memory_secure_store.h"
#include "platform/prefs_store.h"
#include "platform/state/state.h"
#include "services/session/session_holder.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace support {

// The built sample server and a client container of its own: TENDAL_API_URL points at the
// server, the preferences live in a scratch folder and the tokens in `store`.
struct SampleWorld {
    ~SampleWorld();

    // Starts the server with `serverArguments`; false, with a test failure, when something
    // could not be had.
    bool startWorld(const QStringList& serverArguments = {QStringLiteral("--port"),
                                                          QStringLiteral("0")});
    // Drops the container, then stops the server.
    void stopWorld();

    QProcess process;
    QTemporaryDir folder;
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<SessionHolder> holder;
    std::shared_ptr<PreferencesStore> prefs;
    std::unique_ptr<state::Container> container;
};

} // namespace support
