/*
 * Serves sign-in, token renewal and sign-out as public routes, whose handlers get the request but
 * no caller. Login checks the password against the store and then has Tokens issue a pair; refresh
 * trades a refresh token for another pair, and both answer through tokenAnswer.
 */
#include "routes.h"

#include "passwords.h"
#include "server.h"
#include "store.h"
#include "tokens.h"

namespace {

Reply tokenAnswer(const Tokens& tokens, const Tokens::Pair& pair) {
    return Reply::json(200, {{"access_token", pair.access.toStdString()},
                             {"refresh_token", pair.refresh.toStdString()},
                             {"token_type", "Bearer"},
                             {"expires_in", tokens.accessLifetime().count()}});
}

} // namespace

// The handlers keep references to store and tokens, so both must outlive the server's use of these
// routes.
void addAuthRoutes(SampleServer& server, const Store& store, Tokens& tokens) {
    server.addPublic("POST", "/auth/login", [&store, &tokens](const Request& request) {
        const std::string username = row::text(request.body, "username");
        const std::string password = row::text(request.body, "password");
        if (username.empty() || password.empty())
            return failure(400, "Escribe tu usuario y tu contraseña.");
        const Json* user = store.userNamed(username);
        // An unknown user and a wrong password get the same answer, so the reply does not tell
        // which it was.
        if (!user || !passwords::matches(*user, password))
            return failure(401, "Usuario o contraseña incorrectos.");
        return tokenAnswer(tokens, tokens.signIn(int(row::id(*user))));
    });

    server.addPublic("POST", "/auth/refresh", [&tokens](const Request& request) {
        const auto pair =
            tokens.renew(QString::fromStdString(row::text(request.body, "refresh_token")));
        if (!pair)
            return failure(401, "La sesión terminó. Vuelve a entrar.");
        return tokenAnswer(tokens, *pair);
    });

    // Public, so a token that already expired can still end its session.
    server.addPublic("GET", "/auth/logout", [&tokens](const Request& request) {
        // The handler reads the token itself, since a public route is given no caller.
        const QString token = bearerToken(request);
        if (token.isEmpty() || !tokens.signOut(token))
            return failure(401, "El token de acceso no es válido o venció.");
        return Reply::noContent();
    });
}
