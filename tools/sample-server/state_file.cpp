/*
 * Loads and saves the server's state as one JSON object on disk. Reading gives null for whatever
 * cannot be used, with a note on standard error unless the file is simply absent, and writing
 * replaces the file only once all the new bytes are out.
 */
#include "state_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

void StateFile::startsFresh(const std::string& why) const {
    std::fprintf(stderr, "sample-server: the state file %s %s; starting fresh\n",
                 qPrintable(QDir::toNativeSeparators(_path)), why.c_str());
}

Json StateFile::read() const {
    QFile file(_path);
    if (!file.exists())
        return nullptr;
    if (!file.open(QIODevice::ReadOnly)) {
        startsFresh("cannot be read");
        return nullptr;
    }
    const QByteArray text = file.readAll();
    Json state = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (state.is_discarded() || !state.is_object()) {
        startsFresh("is damaged (not a JSON object)");
        return nullptr;
    }
    // A file without a version reads as null here, which also differs from the number.
    if (state.value("version", Json()) != version) {
        startsFresh("is of another version");
        return nullptr;
    }
    return state;
}

bool StateFile::write(const Json& state) {
    const QFileInfo info(_path);
    QSaveFile file(_path);
    const QByteArray text = QByteArray::fromStdString(state.dump(1)) + '\n';
    // The order matters: the folder before the file, the permissions before the content, and
    // commit last. A step that fails stops the chain, and without commit QSaveFile leaves the old
    // file in place.
    const bool ok = QDir().mkpath(info.absolutePath()) && file.open(QIODevice::WriteOnly) &&
                    // Sessions and tokens: for the user alone.
                    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                    file.write(text) == text.size() && file.commit();
    if (!ok && !_failed)
        std::fprintf(stderr, "sample-server: cannot write the state file %s (%s)\n",
                     qPrintable(QDir::toNativeSeparators(_path)), qPrintable(file.errorString()));
    // Stays set once a write has failed, so later failures are silent even after a write that
    // worked.
    _failed = _failed || !ok;
    return ok;
}
