#include "state/onboarding/persona_pick_rules.h"

#include "data/persona_catalogue.h"
#include "services/net/dio_client.h"
#include "services/net/http_request.h"

#include <algorithm>

namespace PersonaPickRules {

namespace {

using Json = nlohmann::ordered_json;

QString latin(QLatin1String text)
{
    return QString(text);
}

// The optional values both bodies carry, in their order.
void addContext(Json& body, const Pick& pick)
{
    if (pick.accountType) {
        body["accountType"] = wireValue(*pick.accountType).toStdString();
    }
    const QString name = pick.businessName.trimmed();
    if (!name.isEmpty()) {
        body["businessName"] = name.toStdString();
    }
    const QString website = pick.website.trimmed();
    if (!website.isEmpty()) {
        body["businessWebsite"] = normalizeWebsite(website).toStdString();
    }
}

} // namespace

QString wireValue(PersonaAccountType type)
{
    return type == PersonaAccountType::self ? QStringLiteral("self") : QStringLiteral("business");
}

bool roleMatchesQuery(const PersonaRole& role, const QString& query)
{
    if (query.isEmpty()) {
        return true;
    }
    if (latin(role.label).toLower().contains(query)) {
        return true;
    }
    if (latin(role.professionType)
            .toLower()
            .replace(QLatin1Char('_'), QLatin1Char(' '))
            .contains(query)) {
        return true;
    }
    return std::any_of(role.keywords.begin(), role.keywords.end(), [&query](QLatin1String alias) {
        return latin(alias).toLower().contains(query);
    });
}

QList<const PersonaRole*> rolesForType(PersonaAccountType type, const QString& search)
{
    const QString query = search.trimmed().toLower();
    QList<const PersonaRole*> roles;
    for (const PersonaRole& role : onboardingPersonaRoles()) {
        if (role.isOfferedTo(type) && roleMatchesQuery(role, query)) {
            roles.append(&role);
        }
    }
    return roles;
}

QString previewHeading(const PersonaRole& role)
{
    const QString label = latin(role.label);
    if (label == QStringLiteral("Something else")) {
        return QStringLiteral("What you'll get");
    }
    const QChar first = label.isEmpty() ? QChar() : label.at(0).toLower();
    const bool vowel = QStringLiteral("aeiou").contains(first) && !first.isNull();
    return QStringLiteral("What you'll get as ") +
           (vowel ? QStringLiteral("an") : QStringLiteral("a")) + QLatin1Char(' ') + label;
}

QString normalizeWebsite(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QStringLiteral("http://")) ||
        trimmed.startsWith(QStringLiteral("https://"))) {
        return trimmed;
    }
    return QStringLiteral("https://") + trimmed;
}

int roleColumns(double width, int roleCount)
{
    if (width >= 900) {
        return std::clamp(roleCount, 1, 5);
    }
    return width >= 620 ? 3 : 2;
}

double contentWidth(double available)
{
    const double share = available >= 1440 ? 0.6 : 0.8;
    return std::clamp(available * share, std::min(720.0, available), 1320.0);
}

Json profileBody(const Pick& pick)
{
    Json body = Json::object();
    body["professionType"] = pick.role ? latin(pick.role->professionType).toStdString() : "";
    addContext(body, pick);
    return body;
}

Json introductionData(const Pick& pick)
{
    Json data = Json::object();
    data["roleId"] = pick.role ? latin(pick.role->id).toStdString() : "";
    data["professionType"] = pick.role ? latin(pick.role->professionType).toStdString() : "";
    addContext(data, pick);
    const QString introduction = pick.introduction.trimmed();
    if (!introduction.isEmpty()) {
        data["introduction"] = introduction.toStdString();
    }
    Json platforms = Json::array();
    for (const QString& key : pick.platforms) {
        platforms.push_back(key.toStdString());
    }
    data["onboardingPlatforms"] = std::move(platforms);
    return data;
}

QCoro::Task<void> saveProfile(DioClient& client, Pick pick)
{
    (void)co_await client.request(
        HttpRequest::put(QStringLiteral("/user/profile"), profileBody(pick)));
}

} // namespace PersonaPickRules
