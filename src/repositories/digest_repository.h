#pragma once

#include "models/digest.h"
#include "models/digest_list_response.h"
#include "models/json_object.h"
#include "services/net/http_request.h"

#include <QString>
#include <QtGlobal>

#include <qcorotask.h>

#include <chrono>
#include <optional>

// The briefing digests and the generation of a digest's audio. Stateless; talks through the
// shared DioClient. No operation raises: every failure is logged and answers nothing or the
// empty history page.
class DigestRepository final {
public:
    static constexpr int kHistoryLimit = 20;
    // Generating audio takes longer than a plain request, and far less than the client's 120 s.
    static constexpr std::chrono::milliseconds kAudioReceiveTimeout{30000};

    // Success flag; nothing when the reply is no success or its "data" is null.
    [[nodiscard]] QCoro::Task<std::optional<Digest>> getLatestDigest() const;
    // No status is read: the digest under "data" when it is not null, else the body; no body
    // gives nothing.
    [[nodiscard]] QCoro::Task<std::optional<Digest>> getDigest(QString id) const;
    // One page of the history, read from the whole body whatever its "success". A failure gives
    // no digests with the requested page and totalPages 0.
    [[nodiscard]] QCoro::Task<DigestListResponse> getDigests(qint64 page) const;
    // Success flag; the object under "data" (its "audioUrl" is what the digest page plays), or
    // nothing when it is null.
    [[nodiscard]] QCoro::Task<std::optional<JsonObject>> generateAudio(QString id) const;

    // The request generateAudio sends: POST with no body, receive time-out kAudioReceiveTimeout.
    // Throws RepositoryException for an id that cannot go into a path.
    [[nodiscard]] static HttpRequest audioRequest(const QString& id);
};
