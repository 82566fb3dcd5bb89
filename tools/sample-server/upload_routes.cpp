#include "routes.h"

#include "server.h"
#include "store.h"

#include <QMimeDatabase>
#include <QRegularExpression>
#include <QString>

#include <optional>
#include <string>

namespace {

constexpr qsizetype heaviest = 10 * 1024 * 1024;
const QString filesPath = QStringLiteral("/archivos/");

bool knownFolder(const QString& folder) {
    return folder == u"productos" || folder == u"empresa" || folder == u"avatares";
}

struct Part {
    QString fileName;
    QByteArray type;
    QByteArray bytes;
};

// The multipart form's field "file", or none when the body holds no such field.
std::optional<Part> fileField(const Request& request) {
    const QByteArray contentType = request.header("content-type");
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return std::nullopt;
    QByteArray boundary = contentType.mid(at + 9);
    if (const qsizetype end = boundary.indexOf(';'); end >= 0)
        boundary.truncate(end);
    boundary = "--" + boundary.trimmed().replace("\"", "");
    const QByteArray& body = request.rawBody;
    qsizetype from = body.indexOf(boundary);
    while (from >= 0) {
        const qsizetype headersAt = from + boundary.size() + 2; // past "\r\n"
        const qsizetype dataAt = body.indexOf("\r\n\r\n", headersAt);
        const qsizetype next = body.indexOf("\r\n" + boundary, headersAt);
        if (dataAt < 0 || next < 0 || dataAt > next)
            return std::nullopt;
        const QString headers = QString::fromUtf8(body.mid(headersAt, dataAt - headersAt));
        static const QRegularExpression field(QStringLiteral("name=\"file\""));
        if (headers.contains(field)) {
            static const QRegularExpression name(
                QStringLiteral("filename=\"((?:[^\"\\\\]|\\\\.)*)\""));
            static const QRegularExpression type(
                QStringLiteral("(?i)content-type:\\s*([^\\r\\n]+)"));
            Part part;
            part.fileName = name.match(headers).captured(1).replace(QStringLiteral("\\\""),
                                                                    QStringLiteral("\""));
            part.type = type.match(headers).captured(1).trimmed().toLatin1();
            part.bytes = body.mid(dataAt + 4, next - dataAt - 4);
            return part;
        }
        from = next + 2;
    }
    return std::nullopt;
}

// Letters, digits, "." and "-" of the sent name, so the address needs no escaping.
std::string plainName(const QString& fileName) {
    QString plain;
    for (const QChar c : fileName)
        plain += c.isLetterOrNumber() && c.unicode() < 128 ? c : (c == u'.' ? c : QChar(u'-'));
    return plain.isEmpty() ? std::string("imagen") : plain.toStdString();
}

Reply receive(Store& store, const QString& base, const QString& folder, const Request& request,
              const Caller& caller) {
    if (!caller.organization)
        return failure(403, "No perteneces a ninguna empresa.");
    if (!knownFolder(folder))
        return failure(404, "No encontrado");
    const std::optional<Part> part = fileField(request);
    if (!part || part->bytes.isEmpty())
        return failure(400, "Falta el archivo de la imagen.");
    if (part->bytes.size() > heaviest)
        return failure(413, "La imagen no puede pasar de 10 MB.");
    QByteArray type = part->type;
    if (type.isEmpty() || type == "application/octet-stream")
        type = QMimeDatabase()
                   .mimeTypeForFileNameAndData(part->fileName, part->bytes)
                   .name()
                   .toLatin1();
    if (!type.startsWith("image/"))
        return failure(415, "El archivo no es una imagen.");
    // Kept whole in the state file, so a picture a form saved still shows after a restart.
    const Json& stored = store.insert("uploads", {{"organization_id", caller.organizationId()},
                                                  {"folder", folder.toStdString()},
                                                  {"name", plainName(part->fileName)},
                                                  {"type", type.toStdString()},
                                                  {"data", part->bytes.toBase64().toStdString()}});
    const std::string file = std::to_string(row::id(stored)) + "-" + row::text(stored, "name");
    return Reply::json(201, {{"key", folder.toStdString() + "/" + file},
                             {"url", (base + filesPath).toStdString() + file},
                             {"size", part->bytes.size()},
                             {"content_type", type.toStdString()}});
}

// "<id>-<name>", as the upload's answer gave it.
Reply serve(const Store& store, const QString& file) {
    const qsizetype dash = file.indexOf(QLatin1Char('-'));
    bool ok = false;
    const long long id = dash > 0 ? file.left(dash).toLongLong(&ok) : 0;
    const Json* stored = ok ? store.find("uploads", id) : nullptr;
    if (!stored || row::text(*stored, "name") != file.mid(dash + 1).toStdString())
        return failure(404, "No encontrado");
    return Reply::ofFile(
        QByteArray::fromBase64(QByteArray::fromStdString(row::text(*stored, "data"))),
        QByteArray::fromStdString(row::text(*stored, "type")));
}

} // namespace

void addUploadRoutes(SampleServer& server, Store& store) {
    server.add("POST", QStringLiteral("/uploads/{id}"),
               [&store, &server](const Request& request, const Caller& caller) {
                   return receive(store, server.baseUrl(), request.pathArgument, request, caller);
               });
    // Open to all, as picture hosts are: the client fetches pictures without its token.
    server.addPublic("GET", filesPath + QStringLiteral("{id}"), [&store](const Request& request) {
        return serve(store, request.pathArgument);
    });
}
