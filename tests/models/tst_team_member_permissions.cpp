#include "support/test_registry.h"

#include "models/team_member_permissions.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Every flag unset, as written: the snake_case keys in declaration order.
const char kAllUnset[] =
    "{"
    R"("ai_chat":null,"content_management":null,"content_approval":null,)"
    R"("team_management":null,"team_view":null,"task_management":null,"task_view":null,)"
    R"("calendar_management":null,"calendar_view":null,"analytics_access":null,)"
    R"("analytics_export":null,"analytics_view":null,"social_media_management":null,)"
    R"("social_media_view":null,"social_media_accounts_management":null,)"
    R"("notes_management":null,"notes_view":null,"files_management":null,)"
    R"("files_view":null,"supporters_management":null,"supporters_view":null,)"
    R"("contacts_management":null,"contacts_view":null,"contact_lists_management":null,)"
    R"("contact_lists_view":null,"mandates_management":null,"mandates_view":null,)"
    R"("goals_management":null,"goals_view":null,"competitors_management":null,)"
    R"("competitors_view":null,"profile_view":null,"profile_manage":null,)"
    R"("research_management":null,"research_view":null,"prompts_management":null,)"
    R"("prompts_view":null,"digest_view":null,"messaging_view":null,)"
    R"("messaging_management":null,"reviews_view":null,"reviews_manage":null,)"
    R"("strategies_view":null,"strategies_management":null,"subjects_view":null,)"
    R"("subjects_management":null,"ads_view":null,"ads_management":null,)"
    R"("engagement_view":null,"engagement_management":null,"playbook_view":null,)"
    R"("playbook_management":null,"memory_view":null,"memory_management":null,)"
    R"("leaders_view":null,"leader_support_view":null,"leader_support_manage":null,)"
    R"("brand_kit_view":null,"brand_kit_management":null,"skill_usage":null,)"
    R"("skill_management":null)"
    "}";

QString teamMemberPermissionsDumpOf(const TeamMemberPermissions& permissions)
{
    return QString::fromStdString(permissions.toJson().dump());
}

TeamMemberPermissions read(const char* text)
{
    return TeamMemberPermissions::fromJson(*JsonRead::parse(text));
}

// "true", "false" or "unset".
QString stateOf(const std::optional<bool>& flag)
{
    return flag ? (*flag ? QStringLiteral("true") : QStringLiteral("false"))
                : QStringLiteral("unset");
}

} // namespace

class TestTeamMemberPermissions final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void snakeKeysFollowTheCamelCaseFields()
    {
        for (const auto& forms : TeamMemberPermissions::keyForms()) {
            QString derived;
            for (const QChar c : QLatin1String(forms.camelKey)) {
                derived += c.isUpper() ? QStringLiteral("_") + c.toLower() : QString(c);
            }
            QCOMPARE(QLatin1String(forms.snakeKey), derived);
        }
    }

    void readsEitherKeyForm_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("aiChat");
        QTest::newRow("snake_case wins over camelCase") << R"({"ai_chat": true, "aiChat": false})"
                                                        << "true";
        QTest::newRow("null snake_case falls back to camelCase")
            << R"({"ai_chat": null, "aiChat": false})"
            << "false";
        QTest::newRow("camelCase alone") << R"({"aiChat": true})"
                                         << "true";
        QTest::newRow("snake_case false") << R"({"ai_chat": false})"
                                          << "false";
        QTest::newRow("both null") << R"({"ai_chat": null, "aiChat": null})"
                                   << "unset";
        QTest::newRow("unknown keys ignored, whatever their type")
            << R"({"office_access": "yes", "AI_CHAT": 1, "ai-chat": {}})"
            << "unset";
    }

    void readsEitherKeyForm()
    {
        QFETCH(QString, json);
        QFETCH(QString, aiChat);
        const auto permissions = TeamMemberPermissions::fromJson(*JsonRead::parse(json));
        QCOMPARE(stateOf(permissions.aiChat()), aiChat);
    }

    void readsEveryFlagUnderBothForms()
    {
        for (const auto& forms : TeamMemberPermissions::keyForms()) {
            for (const char* key : {forms.snakeKey, forms.camelKey}) {
                Json json = Json::object();
                json[key] = true;
                const auto permissions = TeamMemberPermissions::fromJson(json);
                QVERIFY2((permissions.flags().*forms.field).value_or(false), key);
                QVERIFY2(permissions.hasPermission(QLatin1String(forms.snakeKey)), key);
                QCOMPARE(teamMemberPermissionsDumpOf(permissions),
                         QString::fromLatin1(kAllUnset).replace(
                             QStringLiteral("\"%1\":null").arg(QLatin1String(forms.snakeKey)),
                             QStringLiteral("\"%1\":true").arg(QLatin1String(forms.snakeKey))));
            }
        }
    }

    void rejectsNonFlagValues_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("text true") << R"({"task_view": "true"})"
                                   << "task_view";
        QTest::newRow("number under camelCase") << R"({"taskView": 1})"
                                                << "taskView";
        QTest::newRow("object") << R"({"skill_management": {}})"
                                << "skill_management";
        QTest::newRow("camelCase read after null snake_case")
            << R"({"ai_chat": null, "aiChat": "no"})"
            << "aiChat";
        QTest::newRow("not an object") << R"([true])"
                                       << "";
    }

    void rejectsNonFlagValues()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        try {
            (void)TeamMemberPermissions::fromJson(*JsonRead::parse(json));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), JsonReadError::Kind::Type);
            QCOMPARE(e.key(), key);
        }
    }

    void emptyObjectReadsAllUnset()
    {
        const auto permissions = read("{}");
        QCOMPARE(teamMemberPermissionsDumpOf(permissions), QString::fromLatin1(kAllUnset));
        QCOMPARE(teamMemberPermissionsDumpOf(TeamMemberPermissions()),
                 QString::fromLatin1(kAllUnset));
        for (const auto& forms : TeamMemberPermissions::keyForms()) {
            QVERIFY(!(permissions.flags().*forms.field).has_value());
            QVERIFY(!permissions.hasPermission(QLatin1String(forms.snakeKey)));
        }
    }

    void writesSnakeCaseOnly()
    {
        const TeamMemberPermissions permissions({.aiChat = true, .skillManagement = false});
        QString expected = QString::fromLatin1(kAllUnset);
        expected.replace(QStringLiteral(R"("ai_chat":null)"), QStringLiteral(R"("ai_chat":true)"));
        expected.replace(QStringLiteral(R"("skill_management":null)"),
                         QStringLiteral(R"("skill_management":false)"));
        QCOMPARE(teamMemberPermissionsDumpOf(permissions), expected);
        QCOMPARE(permissions.aiChat(), std::optional<bool>(true));
        QCOMPARE(permissions.skillManagement(), std::optional<bool>(false));
        QCOMPARE(permissions.taskView(), std::optional<bool>());
    }

    void hasPermission_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted flag by snake_case key") << "task_view" << true;
        QTest::newRow("camelCase key is not a permission key") << "taskView" << false;
        QTest::newRow("other case") << "TASK_VIEW" << false;
        QTest::newRow("denied flag") << "ai_chat" << false;
        QTest::newRow("unset flag") << "team_view" << false;
        QTest::newRow("empty key") << "" << false;
        QTest::newRow("key of another naming") << "office_access" << false;
        QTest::newRow("padded key") << " task_view" << false;
    }

    void hasPermission()
    {
        QFETCH(QString, key);
        QFETCH(bool, granted);
        const auto permissions = read(R"({"taskView": true, "ai_chat": false})");
        QCOMPARE(permissions.hasPermission(key), granted);
    }

    void roundTripKeepsTheFlags()
    {
        const auto permissions = read(
            R"({"aiChat": true, "task_view": false, "brandKitView": true, "skill_usage": null})");
        const auto again = TeamMemberPermissions::fromJson(permissions.toJson());
        for (const auto& forms : TeamMemberPermissions::keyForms()) {
            QCOMPARE(again.flags().*forms.field, permissions.flags().*forms.field);
        }
        QCOMPARE(again.aiChat(), std::optional<bool>(true));
        QCOMPARE(again.taskView(), std::optional<bool>(false));
        QCOMPARE(again.brandKitView(), std::optional<bool>(true));
        QCOMPARE(again.skillUsage(), std::optional<bool>());
    }
};

KELD_TEST(TestTeamMemberPermissions);
#include "tst_team_member_permissions.moc"
