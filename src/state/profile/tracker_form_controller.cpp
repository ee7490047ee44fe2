#include "state/profile/tracker_form_controller.h"

#include "models/tracked_item_text.h"
#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <utility>

TrackerFormController::TrackerFormController(QString type, QObject* parent)
    : QObject(parent)
    , m_type(std::move(type))
{
}

TrackerFormController::~TrackerFormController()
{
    // The dropped caller resumes from here, while every member is still there, and announces
    // nothing.
    blockSignals(true);
    m_post.cancel();
    blockSignals(false);
}

bool TrackerFormController::canPost() const
{
    return TrackedItemText::Form::endpoint(m_type).has_value();
}

QCoro::Task<void> TrackerFormController::submit(QString name, QString url, QString description)
{
    if (isSubmitting()) {
        co_return;
    }
    const std::optional<QString> path = TrackedItemText::Form::endpoint(m_type);
    if (!path) {
        // Nothing is posted for a word outside the six types: the base address would take it.
        consolePrint(
            lcConnectors(),
            QStringLiteral("[TrackerFormPage] refused to add a tracker of an unknown type"));
        Q_EMIT refused();
        co_return;
    }
    auto posting = m_post.run([&] {
        return DioClient::instance().request(
            HttpRequest::post(*path, TrackedItemText::Form::body(m_type, name, url, description)));
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(posting);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        try {
            std::rethrow_exception(outcome.error());
        } catch (const std::exception& error) {
            consolePrint(lcConnectors(), QStringLiteral("[TrackerFormPage] add failed: ") +
                                             QString::fromUtf8(error.what()));
        }
        Q_EMIT changed();
        Q_EMIT addFailed();
        co_return;
    }
    Q_EMIT changed();
    Q_EMIT added();
}
