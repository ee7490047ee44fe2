#include "data/demo_camera_source.h"

#include "config/demo_camera_feeds.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using T = CameraTone;
using K = CameraLiveKey;

struct PoultryShed {
    QString id;
    QString label;
    QString area;
    QString cameraKey;
    T tone;
    int people;
    std::optional<int> mortality;
    int alertCount;
    QList<double> trend;
    QString activity;
    QStringList insights;
    QList<CameraAdvisory> advisories;
    QStringList alerts = {};
};

CameraTone poultryMortalityTone(const std::optional<int>& mortality)
{
    if (!mortality) {
        return T::neutral;
    }
    if (*mortality < 3) {
        return T::success;
    }
    return *mortality < 5 ? T::warning : T::critical;
}

CameraTone poultryAlertTone(int alerts)
{
    if (alerts == 0) {
        return T::success;
    }
    return alerts < 3 ? T::warning : T::critical;
}

CameraFeed poultryFeed(PoultryShed shed)
{
    const QString host = demoMediaHost();
    CameraFeed feed;
    feed.id = shed.id;
    feed.label = shed.label;
    feed.area = shed.area;
    feed.cameraKey = shed.cameraKey;
    feed.embedUrl =
        host + (shed.cameraKey == u"CAM_02"_s ? u"/demo_feed/demo2"_s : u"/demo_feed/demo1"_s);
    feed.streamUrl = demoCameraStreamFor(shed.cameraKey);
    feed.metrics = {
        {u"People in shed"_s, QString::number(shed.people),
         shed.people == 0 && shed.alertCount > 0 ? T::warning : T::neutral, K::people},
        {u"Mortality / 24h"_s, shed.mortality ? QString::number(*shed.mortality) : u"—"_s,
         poultryMortalityTone(shed.mortality), std::nullopt},
        {u"Active alerts"_s, QString::number(shed.alertCount), poultryAlertTone(shed.alertCount),
         K::alerts},
    };
    feed.insights = std::move(shed.insights);
    feed.advisories = std::move(shed.advisories);
    feed.alerts = std::move(shed.alerts);
    feed.activity = std::move(shed.activity);
    feed.trend = std::move(shed.trend);
    feed.tone = shed.tone;
    return feed;
}

QList<CameraFeed> poultryFeeds()
{
    QList<CameraFeed> feeds;
    feeds.append(poultryFeed(
        {u"site-1-shed-a"_s,
         u"Shed A"_s,
         u"Site 1 · Layer batch 4"_s,
         u"CAM_01"_s,
         T::success,
         8,
         0,
         0,
         {4, 5, 6, 6, 7, 8, 8},
         u"Feeding underway. 8 staff on shed floor — typical AM feeding window."_s,
         {u"All metrics within baseline — feeding window staffing matches plan."_s,
          u"Layer collection trending +2% vs plan; consistent with feed-mix change made 14d ago."_s},
         {{u"Today"_s, u"No intervention needed. Maintain SOP."_s, T::success},
          {u"This week"_s, u"Apply same feed-mix to Shed 2 next batch."_s, T::info}}}));
    feeds.append(poultryFeed(
        {u"site-1-shed-b"_s,
         u"Shed B"_s,
         u"Site 1 · Broiler batch 7"_s,
         u"CAM_01"_s,
         T::info,
         3,
         1,
         1,
         {5, 4, 4, 3, 3, 3, 3},
         u"Water-flow check in progress. 3 staff on routine round."_s,
         {u"Tank 2 flow rate dropped 18% over the last 6 hours — early warning, not crisis."_s,
          u"If sustained 24h, dehydration risk rises and mortality alert will fire."_s},
         {{u"EOD"_s, u"Physical inspection of Tank 2 valve + lines."_s, T::warning},
          {u"Tomorrow"_s, u"Replace gasket if flow rate has not recovered."_s, T::info}},
         {u"Water-flow rate Tank 2 below threshold (review by EOD)"_s}}));
    feeds.append(poultryFeed(
        {u"site-1-shed-c"_s,
         u"Shed C"_s,
         u"Site 1 · Broiler batch 7"_s,
         u"CAM_01"_s,
         T::warning,
         0,
         0,
         2,
         {3, 2, 2, 1, 0, 0, 0},
         u"Idle. Last human presence 2h 14m ago (manager rounds)."_s,
         {u"Coverage gap during scheduled supervised window — pattern matches missed-roster days."_s,
          u"CV-flagged litter condition + zero presence amplifies escalation risk for next 4 hours."_s},
         {{u"Now (1h)"_s, u"Assign supervisor for visual + litter check."_s, T::critical},
          {u"Today"_s, u"Review supervisor roster — 3rd coverage gap this month."_s, T::warning}},
         {u"No human presence for 2h 14m during expected supervised window"_s,
          u"Litter-condition flag from CV — recommend visual check"_s}}));
    feeds.append(poultryFeed(
        {u"site-2-shed-d"_s,
         u"Shed D"_s,
         u"Site 2 · Layer batch 4"_s,
         u"CAM_02"_s,
         T::critical,
         4,
         6,
         3,
         {1, 2, 2, 3, 4, 5, 6},
         u"Vaccination round — 80% complete. 4 staff on floor."_s,
         {u"Heat stress is the primary driver — ambient >42°C, mortality +50% over 7-day baseline."_s,
          u"Pattern matches May heatwave (peaked at 8/day). Projected mortality cost ~₹18K over "
          "next 48h if untreated."_s,
          u"Overdue NDV booster compounds heat risk — overlap window is where last May's damage "
          "happened."_s},
         {{u"Now (4h)"_s, u"Deploy cooling pads + cycle ventilation fans full duty."_s,
           T::critical},
          {u"Today"_s, u"Order NDV vials for Friday booster (last viable window)."_s, T::critical},
          {u"Tomorrow"_s, u"Vet consult on shed-wide intervention plan."_s, T::warning}},
         {u"Heat stress: ambient >42°C, +50% vs 7-day mortality baseline"_s,
          u"Cooling pads not yet deployed (pattern match w/ May heatwave)"_s,
          u"NDV booster overdue 87 days — risk compounds with heat stress"_s}}));
    feeds.append(poultryFeed({u"site-2-shed-e"_s,
                              u"Shed E"_s,
                              u"Site 2 · Layer batch 4"_s,
                              u"CAM_02"_s,
                              T::success,
                              1,
                              0,
                              0,
                              {1, 1, 2, 1, 1, 1, 1},
                              u"Manager round in progress (1 presence — expected)."_s,
                              {u"Operating normally. Manager round on schedule."_s,
                               u"Steady mortality + presence pattern across 14 days."_s},
                              {{u"Today"_s, u"No action needed."_s, T::success}}}));
    feeds.append(poultryFeed({u"storage"_s,
                              u"Storage"_s,
                              u"Crate packing area"_s,
                              u"CAM_01"_s,
                              T::neutral,
                              1,
                              std::nullopt,
                              0,
                              {0, 1, 1, 2, 1, 1, 1},
                              u"Packing crate batch for buyer dispatch. 1 staff (manager)."_s,
                              {u"On dispatch schedule — buyer pickup at 4 PM."_s},
                              {{u"Today"_s, u"Continue as planned."_s, T::neutral}}}));
    return feeds;
}

QString demoFirstWord(const char* name)
{
    return QString::fromUtf8(name).split(u' ').value(0).toLower();
}

// A demo feed's identity: the camera named `label` in `area`, playing the demo media page
// `demoPage`, its id the area's first word and `idSuffix`.
CameraFeed demoFeed(const char* area, const QString& idSuffix, const QString& label,
                    const QString& cameraKey, const QString& demoPage)
{
    const QString page = demoMediaHost() + u"/demo_feed/"_s + demoPage;
    CameraFeed feed;
    feed.id = demoFirstWord(area) + idSuffix;
    feed.label = label;
    feed.area = QString::fromUtf8(area);
    feed.cameraKey = cameraKey;
    feed.embedUrl = page;
    feed.streamUrl = page;
    return feed;
}

CameraFeed restaurantFeed()
{
    CameraFeed feed = demoFeed(DemoCameraSource::kDemoCafe, u"-front-floor"_s, u"Front Floor"_s,
                               u"CAM_03"_s, u"demo3"_s);
    feed.tone = T::info;
    feed.trend = {6, 8, 9, 11, 13, 15, 16};
    feed.activity = u"Lunch rush building. Service zone fully staffed."_s;
    feed.metrics = {{u"People on floor"_s, u"16"_s, T::neutral, K::people},
                    {u"Activity score"_s, u"62"_s, T::info, K::activity},
                    {u"Active alerts"_s, u"1"_s, T::warning, K::alerts}};
    feed.zones = {{u"Seating Zone"_s, 9},
                  {u"Service Zone"_s, 4},
                  {u"Lounge Zone"_s, 0},
                  {u"Entry Zone"_s, 3}};
    feed.insights = {
        u"Floor coverage matches lunch-rush staffing template — service zone fully staffed."_s,
        u"Seating turn-rate is trending 9% above last Friday — the local media reel is carrying "
        "into walk-ins."_s,
        u"Lounge zone empty 22m+ — pre-rush dead time; queue management can wait until 12:30."_s};
    feed.advisories = {
        {u"Now"_s, u"Pre-stage water + bread at 4 tables anticipating the next seating wave."_s,
         T::info},
        {u"In 30 min"_s,
         u"Service zone deserves a second runner once it crosses 8 — review at 12:45."_s,
         T::warning},
        {u"Today"_s,
         u"Log seating turn-rate vs Reel impressions — tighten the loop for next campaign."_s,
         T::info}};
    return feed;
}

CameraFeed retailFeed()
{
    CameraFeed feed = demoFeed(DemoCameraSource::kDemoMall, u"-concourse"_s, u"Main Concourse"_s,
                               u"CAM_04"_s, u"demo4"_s);
    feed.tone = T::info;
    feed.trend = {12, 15, 17, 19, 20, 21, 22};
    feed.activity = u"Steady mid-morning footfall. Info-desk queue forming."_s;
    feed.metrics = {{u"People on floor"_s, u"22"_s, T::neutral, K::people},
                    {u"Activity score"_s, u"55"_s, T::info, K::activity},
                    {u"Active alerts"_s, u"0"_s, T::success, K::alerts}};
    feed.zones = {{u"Entry Zone"_s, 6},
                  {u"Service Zone"_s, 9},
                  {u"Lounge Zone"_s, 4},
                  {u"Seating Zone"_s, 3}};
    feed.insights = {
        u"Entry zone steady — concourse pull from the morning anchor stores is on baseline."_s,
        u"Service zone hot — info-desk has been at 2+ for the last 40m; queue forming."_s,
        u"Lounge utilisation under-index 18% vs same-day last week — F&B tenants likely to feel "
        "it post-lunch."_s};
    feed.advisories = {
        {u"Now"_s,
         u"Pull a second info-desk staffer for the next 30 min — queue compression beats "
         "apology."_s,
         T::warning},
        {u"Today"_s,
         u"Run the lounge-zone music + scent reset at 13:00 — small intervention, measurable "
         "lift."_s,
         T::info},
        {u"This week"_s,
         u"Audit F&B tenant signage from entry — capture rate has been drifting since "
         "Tuesday."_s,
         T::info}};
    return feed;
}

} // namespace

DemoCameraSource::DemoCameraSource(std::optional<QString> personaLayoutId)
{
    if (!personaLayoutId) {
        return;
    }
    if (*personaLayoutId == u"dashboard.poultry"_s) {
        m_feeds = poultryFeeds();
    } else if (*personaLayoutId == u"dashboard.restaurant"_s) {
        m_feeds = {restaurantFeed()};
    } else if (*personaLayoutId == u"dashboard.retail"_s) {
        m_feeds = {retailFeed()};
    }
}
