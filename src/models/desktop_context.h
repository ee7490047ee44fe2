#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <utility>

// The screen-awareness capture status, in this order. Local state only: it has no wire form.
// The settings page counts idle, capturing and paused as running.
enum class DesktopContextStatus { unavailable, disabled, idle, capturing, paused };

// What started a capture. The client never makes `manual` itself.
enum class CaptureTrigger { foregroundChange, periodicRefresh, manual };

// The kind of application a window belongs to, guessed on the client.
enum class DesktopApplicationType {
    browser,
    email,
    document,
    spreadsheet,
    ide,
    terminal,
    chat,
    design,
    other
};

// Whether a window shows sensitive matters (sign-in, money, health, personnel, identity).
enum class Sensitivity { normal, sensitive };

// Wire strings: "foreground_change", "periodic_refresh", "manual". Any other text reads as
// periodicRefresh.
[[nodiscard]] QString captureTriggerToWire(CaptureTrigger trigger);
[[nodiscard]] CaptureTrigger captureTriggerFromWire(const QString& text);

// The value's own name ("browser", ..., "other"); fromWire takes the first value whose name
// equals the text exactly, case included, else `other`.
[[nodiscard]] QString desktopApplicationTypeName(DesktopApplicationType type);
[[nodiscard]] DesktopApplicationType desktopApplicationTypeFromWire(const QString& text);

// "normal" or "sensitive"; anything else reads as normal.
[[nodiscard]] QString sensitivityToWire(Sensitivity sensitivity);
[[nodiscard]] Sensitivity sensitivityFromWire(const QString& text);

// The diagnostic form: the type name, a point and the value name ("DesktopContextStatus.idle").
[[nodiscard]] QString diagnosticText(DesktopContextStatus status);
[[nodiscard]] QString diagnosticText(CaptureTrigger trigger);
[[nodiscard]] QString diagnosticText(DesktopApplicationType type);
[[nodiscard]] QString diagnosticText(Sensitivity sensitivity);

// How many spans of text got each redaction label ("REDACTED-KEY", "MASKED", ...), labels in
// the order they were first counted.
class RedactionCounts final {
public:
    using Entry = std::pair<QString, qint64>;

    RedactionCounts() = default;
    explicit RedactionCounts(QList<Entry> entries)
        : m_entries(std::move(entries))
    {
    }

    // Adds n to the label's count; a label not counted yet joins at the end.
    void add(const QString& label, qint64 n = 1);
    [[nodiscard]] const QList<Entry>& entries() const { return m_entries; }
    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }

    // An object of whole numbers, labels in order.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    friend bool operator==(const RedactionCounts&, const RedactionCounts&) = default;

private:
    QList<Entry> m_entries;
};
