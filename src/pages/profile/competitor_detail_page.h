#pragma once

#include "models/json_object.h"
#include "services/rest/knowledge/competitor_service.h"
#include "state/profile/competitor_detail_controller.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class ScreenFrame;
class SingleEntityScreenContext;
struct RouterState;

// One competitor: header, tracked accounts with links to their public profiles, a placeholder
// for follower analytics and the recent activity, filterable by platform (up to four options a
// segmented control, five or more a select; the choice survives reloads). Publishes its screen
// context as "competitors.detail" while a competitor is shown. Links open only when they are
// http or https.
class CompetitorDetailPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSourceId = "competitors.detail";

    // What the route builder hands the page.
    struct Environment {
        // Reads the competitor of the route; the page takes it over.
        std::unique_ptr<CompetitorDetailController> controller;
        // Hands an address to the outside browser; true when it was taken (empty: never taken).
        std::function<bool(const QUrl& url)> openExternal;
    };

    // With `lookup` the snapshot goes to the context it gives, else to the root's.
    CompetitorDetailPage(const RouterState& state, Environment environment,
                         ScreenContextRegistrar::Lookup lookup = {}, QWidget* parent = nullptr);
    ~CompetitorDetailPage() override;

    QCoro::Task<void> load();

    [[nodiscard]] const QString& competitorUserId() const
    {
        return m_controller->competitorUserId();
    }
    [[nodiscard]] bool isLoading() const { return m_controller->isLoading(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_controller->error(); }
    [[nodiscard]] const std::optional<CompetitorDetail>& detail() const
    {
        return m_controller->detail();
    }
    [[nodiscard]] const QString& filter() const { return m_filter; }
    void setFilter(const QString& platform);
    [[nodiscard]] const SingleEntityScreenContext& screenContext() const
    {
        return *m_screenContext;
    }

    // "ALL", then the distinct upper-cased platforms of the activity in first-seen order.
    [[nodiscard]] static QStringList availablePlatforms(const CompetitorDetail& detail);
    [[nodiscard]] static QList<CompetitorActivityItem>
    filteredActivity(const CompetitorDetail& detail, const QString& filter);
    [[nodiscard]] static JsonObject serialize(const CompetitorDetail& detail);
    // Hands an http or https address with a host to `openExternal`; anything else is refused
    // and logged. True when handed over.
    static bool openLink(const QString& url, const std::function<bool(const QUrl&)>& openExternal);

private:
    [[nodiscard]] QWidget* buildContent(const CompetitorDetail& detail);
    [[nodiscard]] QWidget* buildAccounts(const CompetitorDetail& detail);
    [[nodiscard]] QWidget* buildActivity(const CompetitorDetail& detail);

    std::unique_ptr<CompetitorDetailController> m_controller;
    std::function<bool(const QUrl&)> m_openExternal;
    QString m_filter = QStringLiteral("ALL");
    ScreenFrame* m_frame = nullptr;
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};
