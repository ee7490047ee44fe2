#include "models/desktop_context.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

struct TriggerName {
    CaptureTrigger value;
    const char* wire;
    const char* name;
};

constexpr std::array<TriggerName, 3> kTriggers{{
    {CaptureTrigger::foregroundChange, "foreground_change", "foregroundChange"},
    {CaptureTrigger::periodicRefresh, "periodic_refresh", "periodicRefresh"},
    {CaptureTrigger::manual, "manual", "manual"},
}};

constexpr std::array<const char*, 9> kApplicationTypes{
    "browser", "email", "document", "spreadsheet", "ide", "terminal", "chat", "design", "other"};

constexpr std::array<const char*, 5> kStatuses{"unavailable", "disabled", "idle", "capturing",
                                               "paused"};

} // namespace

QString captureTriggerToWire(CaptureTrigger trigger)
{
    for (const TriggerName& entry : kTriggers) {
        if (entry.value == trigger) {
            return QString::fromLatin1(entry.wire);
        }
    }
    return QStringLiteral("periodic_refresh");
}

CaptureTrigger captureTriggerFromWire(const QString& text)
{
    for (const TriggerName& entry : kTriggers) {
        if (text == QLatin1String(entry.wire)) {
            return entry.value;
        }
    }
    return CaptureTrigger::periodicRefresh;
}

QString desktopApplicationTypeName(DesktopApplicationType type)
{
    return QString::fromLatin1(kApplicationTypes.at(static_cast<std::size_t>(type)));
}

DesktopApplicationType desktopApplicationTypeFromWire(const QString& text)
{
    for (std::size_t i = 0; i < kApplicationTypes.size(); ++i) {
        if (text == QLatin1String(kApplicationTypes.at(i))) {
            return static_cast<DesktopApplicationType>(i);
        }
    }
    return DesktopApplicationType::other;
}

QString sensitivityToWire(Sensitivity sensitivity)
{
    return sensitivity == Sensitivity::sensitive ? QStringLiteral("sensitive")
                                                 : QStringLiteral("normal");
}

Sensitivity sensitivityFromWire(const QString& text)
{
    return text == QLatin1String("sensitive") ? Sensitivity::sensitive : Sensitivity::normal;
}

QString diagnosticText(DesktopContextStatus status)
{
    return QStringLiteral("DesktopContextStatus.") +
           QString::fromLatin1(kStatuses.at(static_cast<std::size_t>(status)));
}

QString diagnosticText(CaptureTrigger trigger)
{
    QString name = QStringLiteral("periodicRefresh");
    for (const TriggerName& entry : kTriggers) {
        if (entry.value == trigger) {
            name = QString::fromLatin1(entry.name);
        }
    }
    return QStringLiteral("CaptureTrigger.") + name;
}

QString diagnosticText(DesktopApplicationType type)
{
    return QStringLiteral("DesktopApplicationType.") + desktopApplicationTypeName(type);
}

QString diagnosticText(Sensitivity sensitivity)
{
    return QStringLiteral("Sensitivity.") + sensitivityToWire(sensitivity);
}

void RedactionCounts::add(const QString& label, qint64 n)
{
    for (Entry& entry : m_entries) {
        if (entry.first == label) {
            entry.second += n;
            return;
        }
    }
    m_entries.append({label, n});
}

nlohmann::ordered_json RedactionCounts::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    for (const auto& [label, count] : m_entries) {
        json[label.toStdString()] = count;
    }
    return json;
}
