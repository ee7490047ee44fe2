#include "state/profile/supporter_pdf_controller.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <utility>

namespace {

// "signedUrl" is opened only as an https address with a host.
std::optional<QUrl> signedUrlOf(const nlohmann::ordered_json& body)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto data = body.find("data");
    if (data == body.end() || !data->is_object()) {
        return std::nullopt;
    }
    const auto url = data->find("signedUrl");
    if (url == data->end() || !url->is_string()) {
        return std::nullopt;
    }
    const QUrl parsed(QString::fromStdString(url->get<std::string>()), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().toLower() != QLatin1String("https") ||
        parsed.host().isEmpty()) {
        return std::nullopt;
    }
    return parsed;
}

} // namespace

SupporterPdfController::SupporterPdfController(QObject* parent)
    : QObject(parent)
{
}

SupporterPdfController::~SupporterPdfController()
{
    // The dropped caller resumes from here, while every member is still there, and announces
    // nothing.
    blockSignals(true);
    m_request.cancel();
    blockSignals(false);
}

QCoro::Task<void> SupporterPdfController::generate()
{
    if (isPreparing()) {
        co_return;
    }
    auto requesting = m_request.run([] {
        return DioClient::instance().request(
            HttpRequest::post(QStringLiteral("/supporters/onboarding-pdf")));
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(requesting);
    if (outcome.dropped()) {
        co_return;
    }
    std::optional<QUrl> url;
    if (outcome.succeeded()) {
        url = signedUrlOf(outcome.value().data());
    } else {
        try {
            outcome.rethrow();
        } catch (const std::exception& error) {
            consolePrint(lcPeople(), QStringLiteral("[HelpHubPage] invite PDF failed: ") +
                                         QString::fromUtf8(error.what()));
        }
    }
    if (url) {
        Q_EMIT ready(*url);
    } else {
        Q_EMIT failed();
    }
    Q_EMIT changed();
}
