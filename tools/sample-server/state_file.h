#pragma once

#include "http.h"

#include <QString>

// The file of `--state`, where the server keeps what changes while it runs (tokens, changed
// rows, posted sales, cash shifts) so that a restart goes on from there. It is written whole after
// every change through a temporary file renamed over it, so it is either the old state or the new
// one, never a half.
class StateFile {
public:
    explicit StateFile(QString path) : _path(std::move(path)) {}

    const QString& path() const { return _path; }
    // The saved state; null when there is no file yet, or when it cannot be read or is not a
    // state of this server (said on standard error), so the server starts fresh.
    Json read() const;
    // Saves the state, creating the folder when needed; a failure is said on standard error,
    // the first time only, and the file is left as it was.
    bool write(const Json& state);
    // Says on standard error that the saved state cannot be used and why.
    void startsFresh(const std::string& why) const;

    // The shape of the file: {"version": 1, "tokens": …, "store": …, "sales": …, "cash": …,
    // "receivables": …}.
    static constexpr int version = 1;

private:
    QString _path;
    bool _failed = false;
};
