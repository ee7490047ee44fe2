#include "state/office/team_member_controllers.h"

#include "services/net/translate_error.h"
#include "state/office/team_member_rules.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

bool TeamMemberAccess::mayChange(const QString& userId) const
{
    return TeamMemberRules::mayChange(teamMember, mayManageTeam, selfUserId, userId);
}

QString TeamMemberAccess::refusal(const QString& userId) const
{
    if (selfUserId && *selfUserId == userId) {
        return u"This is your own membership: someone who manages the team can change it."_s;
    }
    if (!mayChange(userId)) {
        return u"Changing team members needs the permission to manage the team."_s;
    }
    return {};
}

TeamMemberDetailController::TeamMemberDetailController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
}

TeamMemberDetailController::~TeamMemberDetailController() = default;

void TeamMemberDetailController::start()
{
    AsyncErrors::detach(load());
}

QCoro::Task<void> TeamMemberDetailController::load()
{
    m_phase = Phase::loading;
    m_errorText.clear();
    Q_EMIT changed();
    auto loading =
        m_load.run([fetch = m_inputs.fetchDetails, id = m_inputs.userId] { return fetch(id); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        consolePrint(lcPeople(), u"[TeamMemberDetailPage] Error loading member details: "_s +
                                     AsyncErrors::describe(outcome.error()));
        m_details.reset();
        m_phase = Phase::error;
        m_errorText = u"Failed to load member details"_s;
    } else if (!outcome.value()) {
        m_details.reset();
        m_phase = Phase::error;
        m_errorText = u"Member not found"_s;
    } else {
        m_details = outcome.value();
        m_phase = Phase::content;
    }
    Q_EMIT changed();
}

bool TeamMemberDetailController::canEdit() const
{
    return m_phase == Phase::content && m_details && m_inputs.access.mayChange(m_inputs.userId);
}

std::optional<JsonObject> TeamMemberDetailController::serialize() const
{
    if (!m_details) {
        return std::nullopt;
    }
    return TeamMemberRules::serialize(m_inputs.userId, *m_details);
}

TeamMemberEditController::TeamMemberEditController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
}

TeamMemberEditController::~TeamMemberEditController() = default;

void TeamMemberEditController::start()
{
    AsyncErrors::detach(load());
}

QCoro::Task<void> TeamMemberEditController::load()
{
    if (!m_inputs.access.mayChange(m_inputs.userId)) {
        m_phase = Phase::error;
        m_errorText = m_inputs.access.refusal(m_inputs.userId);
        Q_EMIT changed();
        co_return;
    }
    m_phase = Phase::loading;
    m_errorText.clear();
    Q_EMIT changed();
    auto loading =
        m_load.run([fetch = m_inputs.fetchDetails, id = m_inputs.userId] { return fetch(id); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    std::optional<TeamPermissionCatalogue::Flags> flags;
    std::exception_ptr failure = outcome.failed() ? outcome.error() : nullptr;
    if (!failure && outcome.value()) {
        try {
            flags = TeamPermissionCatalogue::fromRecord(outcome.value()->find("permissions"));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        consolePrint(lcPeople(), u"[TeamMemberEditPage] Error loading member details: "_s +
                                     AsyncErrors::describe(failure));
        m_phase = Phase::error;
        m_errorText = u"Failed to load details"_s;
    } else if (!outcome.value()) {
        m_phase = Phase::error;
        m_errorText = u"Member not found"_s;
    } else {
        const JsonObject& details = *outcome.value();
        m_details = details;
        const nlohmann::ordered_json* role = details.find("role");
        m_role = role && role->is_string() ? QString::fromStdString(role->get<std::string>())
                                           : u"MEMBER"_s;
        const nlohmann::ordered_json* introduction = details.find("introduction");
        m_introduction = introduction && introduction->is_string()
                             ? QString::fromStdString(introduction->get<std::string>())
                             : QString();
        m_flags = *flags;
        m_phase = Phase::content;
    }
    Q_EMIT changed();
}

QString TeamMemberEditController::name() const
{
    const nlohmann::ordered_json* name = m_details ? m_details->find("name") : nullptr;
    if (!name || !name->is_string()) {
        return {};
    }
    return QString::fromStdString(name->get<std::string>()).trimmed();
}

QString TeamMemberEditController::nameForTexts() const
{
    const nlohmann::ordered_json* name = m_details ? m_details->find("name") : nullptr;
    if (!name || !name->is_string()) {
        return u"this member"_s;
    }
    return QString::fromStdString(name->get<std::string>());
}

void TeamMemberEditController::chooseRole(const QString& role, bool applyDefaults)
{
    if (isSaving() || m_phase != Phase::content || role == m_role) {
        return;
    }
    m_role = role;
    if (applyDefaults) {
        if (const std::optional<TeamPermissionCatalogue::Flags> preset =
                TeamPermissionCatalogue::preset(role)) {
            m_flags = *preset;
        }
    }
    Q_EMIT changed();
}

void TeamMemberEditController::setIntroduction(const QString& text)
{
    if (isSaving() || text == m_introduction) {
        return;
    }
    m_introduction = text;
    Q_EMIT changed();
}

void TeamMemberEditController::setPermission(const QString& key, bool on)
{
    if (isSaving() || m_phase != Phase::content || !m_flags.contains(key) ||
        TeamPermissionCatalogue::isImplied(m_flags, key)) {
        return;
    }
    m_flags = TeamPermissionCatalogue::toggled(m_flags, key, on);
    Q_EMIT changed();
}

QCoro::Task<TeamMemberEditController::SaveOutcome> TeamMemberEditController::save()
{
    if (isSaving() || m_phase != Phase::content) {
        co_return SaveOutcome{};
    }
    const QString id = m_inputs.userId;
    const TeamPermissionCatalogue::Flags flags = m_flags;
    const std::optional<QString> introduction =
        m_introduction.isEmpty() ? std::nullopt : std::optional<QString>(m_introduction);
    const std::optional<QString> role = m_role;
    auto sendingFlags =
        m_save.run([send = m_inputs.updatePermissions, id, flags] { return send(id, flags); });
    Q_EMIT changed();
    auto flagsOutcome = co_await std::move(sendingFlags);
    if (flagsOutcome.dropped()) {
        co_return SaveOutcome{};
    }
    // The profile goes out whatever the flags' answer was: each half is its own request.
    auto sendingProfile = m_save.run([send = m_inputs.updateProfile, id, introduction, role] {
        return send(id, introduction, role);
    });
    auto profileOutcome = co_await std::move(sendingProfile);
    if (profileOutcome.dropped()) {
        co_return SaveOutcome{};
    }
    SaveOutcome result;
    if (flagsOutcome.failed() || profileOutcome.failed()) {
        const std::exception_ptr error =
            flagsOutcome.failed() ? flagsOutcome.error() : profileOutcome.error();
        result = {SaveOutcome::Kind::raised, friendlyErrorMessage(error)};
    } else if (flagsOutcome.value() && profileOutcome.value()) {
        result = {SaveOutcome::Kind::saved, {}};
    } else {
        result = {SaveOutcome::Kind::failed, {}};
    }
    Q_EMIT changed();
    co_return result;
}

QCoro::Task<std::optional<bool>> TeamMemberEditController::remove()
{
    if (isSaving() || isRemoving() || m_phase != Phase::content) {
        co_return std::nullopt;
    }
    auto removing =
        m_remove.run([send = m_inputs.remove, id = m_inputs.userId] { return send(id); });
    auto outcome = co_await std::move(removing);
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    co_return outcome.succeeded() && outcome.value();
}
