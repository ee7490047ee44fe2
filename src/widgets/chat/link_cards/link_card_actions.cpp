#include "widgets/chat/link_cards/link_card_actions.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"
#include "utils/parsed_location.h"
#include "utils/settled.h"
#include "widgets/chat/link_cards/chat_link_environment.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <stdexcept>

void LinkCardActions::launch(const QString& url, const QString& tag)
{
    guarded(tag + QStringLiteral(" launch failed for ") + url + QStringLiteral(": "), [&] {
        if (ChatLinkEnvironment::launchExternal(url) ==
            ChatLinkEnvironment::LaunchResult::cannotLaunch) {
            qCWarning(lcUi).noquote() << tag + QStringLiteral(" cannot launch ") + url;
        }
    });
}

void LinkCardActions::guarded(const QString& failurePrefix, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        qCWarning(lcUi).noquote() << failurePrefix + QString::fromUtf8(error.what());
    } catch (...) {
        qCWarning(lcUi).noquote() << failurePrefix + QStringLiteral("unknown error");
    }
}

std::optional<QString> LinkCardActions::newConversationQuery(const QString& url)
{
    const ParsedLocation location = ParsedLocation::parse(url.trimmed());
    if (location.path != QLatin1String("/conversation/new")) {
        return std::nullopt;
    }
    return location.queryValue(QStringLiteral("query"));
}

void LinkCardActions::push(const QString& url, const QString& failurePrefix)
{
    guarded(failurePrefix, [&] {
        const auto& environment = ChatLinkEnvironment::current();
        if (const std::optional<QString> query = newConversationQuery(url)) {
            if (environment.startDraft) {
                environment.startDraft(*query);
            }
            return;
        }
        if (environment.push) {
            environment.push(url);
        }
    });
}

QCoro::Task<void> LinkCardActions::openInPanel(QString url, std::optional<QString> title,
                                               std::optional<DocumentFormat> format, QString tag,
                                               bool fallBackToBrowser)
{
    const auto& environment = ChatLinkEnvironment::current();
    QPointer<ArtifactPanelController> panel(environment.panel ? environment.panel() : nullptr);
    // The panel fetches what it is given: only web addresses go there.
    if (!panel || !ChatLinkEnvironment::isPanelUrl(QUrl(url.trimmed(), QUrl::StrictMode))) {
        if (fallBackToBrowser) {
            launch(url, tag);
        }
        co_return;
    }
    quint64 generation = 0;
    auto opening = settle([&] {
        QCoro::Task<void> started = panel->openFromUrl(url, title, format);
        // Read after the start: the open begins its own load, which raises the generation.
        generation = panel->loadGeneration();
        return started;
    });
    const std::exception_ptr failure = (co_await std::move(opening)).failure;
    if (!failure) {
        co_return;
    }
    qCWarning(lcUi).noquote() << tag + QStringLiteral(" openFromUrl failed: ") +
                                     AsyncErrors::describe(failure);
    if (panel) {
        panel->closeIfStillOnGeneration(generation);
    }
    if (fallBackToBrowser) {
        launch(url, tag);
    }
}

QString LinkCardActions::lastPathSegment(const QString& url)
{
    const QUrl parsed(url.trimmed());
    if (!parsed.isValid()) {
        return {};
    }
    const QStringList segments = parsed.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.isEmpty() ? QString() : segments.last();
}
