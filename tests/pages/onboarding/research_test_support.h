#pragma once

#include "plan_steps_support.h"

#include "support/loopback_service_host.h"

#include "pages/onboarding/onboarding_research_page.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <any>
#include <memory>
#include <utility>

// The research step against the loopback service: two pieces, the research step current with
// the given config, no identity hint unless scripted.
namespace ResearchTest {

inline const QByteArray kTwoPieces =
    "{'substeps':[{'id':'offer','title':'What you offer','description':'Your products'},"
    "{'id':'audience','title':'Who you serve'}]}";

inline QByteArray researchState(const QByteArray& config = "{}", const QByteArray& statuses = "{}")
{
    return "{'currentSubstep':{'moduleId':'research','substepId':'research','kind':'research',"
           "'config':" +
           config + "},'progress':{'completed':2,'total':9},'researchStatuses':" + statuses + "}";
}

inline FakeService::Reply ready(const QByteArray& candidates, const QByteArray& extra = {})
{
    return planJson("{'source':'web','candidates':" + candidates + extra + "}");
}

inline FakeService::Reply generating()
{
    return FakeService::Reply::empty(202);
}

struct Stage {
    LoopbackServiceHost host;
    PlanStepScheduler scheduler;
    QList<std::pair<QString, std::any>> routes;
    std::unique_ptr<OnboardingResearchPage> page;

    Stage(const QByteArray& config = "{}", const QByteArray& statuses = "{}",
          const QByteArray& pieces = kTwoPieces)
    {
        host.fake.on("GET", "/onboarding/config/substeps/research", planJson(pieces));
        host.fake.on("GET", "/onboarding/state", planJson(researchState(config, statuses)));
        host.fake.on("GET", "/onboarding/identity-hint", FakeService::Reply::empty(404));
        host.fake.on("POST", "/onboarding/substep/*", planJson("{'status':'ok'}"));
    }

    void open(QSize size = QSize(1000, 900), OperatesCandidatesCard::AddOperates add = {},
              DioClient* client = nullptr)
    {
        OnboardingResearchPage::Params params;
        params.client = client;
        params.navigate = [this](const QString& route, std::any extra) {
            routes.append({route, std::move(extra)});
        };
        params.scheduler = &scheduler;
        params.addOperates = std::move(add);
        page = std::make_unique<OnboardingResearchPage>(std::move(params));
        page->resize(size);
        page->show();
    }

    [[nodiscard]] QStringList routeNames() const
    {
        QStringList names;
        for (const auto& [route, extra] : routes) {
            names.append(route);
        }
        return names;
    }

    [[nodiscard]] int generates(const QString& id) const
    {
        return host.fake.count("POST", QStringLiteral("/onboarding/substep/research/") + id +
                                           QStringLiteral("/generate"));
    }

    [[nodiscard]] QList<FakeService::RecordedRequest> commits() const
    {
        QList<FakeService::RecordedRequest> found;
        for (const FakeService::RecordedRequest& request : host.fake.requests()) {
            if (request.method == "POST" && request.path.endsWith(QLatin1String("/commit"))) {
                found.append(request);
            }
        }
        return found;
    }
};

} // namespace ResearchTest
