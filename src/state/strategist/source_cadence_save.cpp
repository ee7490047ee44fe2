#include "state/strategist/source_cadence_save.h"

#include "repositories/input_stream_repository.h"
#include "services/net/http_response.h"

#include <exception>

namespace SourceCadence {

QCoro::Task<SaveOutcome> save(QString streamId, qint64 minutes)
{
    SaveOutcome outcome;
    try {
        const HttpResponse response =
            co_await InputStreamRepository().updateCadence(streamId, minutes);
        outcome.applied = readReply(response.data());
    } catch (const std::exception& error) {
        outcome.applied.reset();
        outcome.failure = failureMessage(error);
    }
    co_return outcome;
}

} // namespace SourceCadence
