/*
 * Brings up a real server process and a client state container for it, and takes them down in the
 * opposite order. startWorld stops at the first step that fails and returns false, leaving what it
 * already started to stopWorld.
 */
#include "support/sample_world.h"

#include "services/session/session_providers.h"
#include "support/await_task.h"
#include "support/sample_server_process.h"

#include <QTest>

namespace support {

SampleWorld::~SampleWorld() {
    // After a stopWorld the test made itself, this finds the container null and the process not
    // running, and changes nothing.
    stopWorld();
}

bool SampleWorld::startWorld(const QStringList& serverArguments) {
    const QString baseUrl =
        startSampleServer(process, QStringLiteral(SAMPLE_SERVER_PATH), serverArguments);
    if (baseUrl.isEmpty()) {
        QTest::qFail("the sample server did not print its listening line", __FILE__, __LINE__);
        return false;
    }
    qputenv("TENDAL_API_URL", baseUrl.toUtf8());
    if (!folder.isValid()) {
        QTest::qFail("no scratch folder", __FILE__, __LINE__);
        return false;
    }
    auto opened = awaitOrFail(PreferencesStore::open(folder.filePath("preferencias.sqlite")),
                              __FILE__, __LINE__);
    if (!opened)
        return false;
    prefs = *opened;
    holder = std::make_shared<SessionHolder>(store);
    container = std::make_unique<state::Container>(
        std::vector<state::Override>{session::sessionHolderProvider.overrideWithValue(holder),
                                     preferences::preferencesProvider.overrideWithValue(prefs)});
    container->setRetryDelayScale(0.001);
    return true;
}

void SampleWorld::stopWorld() {
    container.reset();
    stopSampleServer(process);
}

} // namespace support
