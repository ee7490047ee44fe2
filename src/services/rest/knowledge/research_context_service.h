#pragma once

#include <QString>

#include <qcorotask.h>

// The research context, what the assistant keeps about the user, on the "/user/profile" document
// of the API host. Stateless; talks through the shared DioClient. Every failure reaches the caller.
class ResearchContextService final {
public:
    ResearchContextService() = delete;

    // The "researchContext" of GET "/user/profile"; "" when the member is absent. Fails with the
    // request's error, and for a reply that is not an object.
    [[nodiscard]] static QCoro::Task<QString> read();
    // PUT "/user/profile" with {"researchContext": text}.
    [[nodiscard]] static QCoro::Task<void> write(QString text);
};
