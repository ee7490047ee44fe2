#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include <QStringList>

// "ready" when the report was written; empty for any other status.
enum class PeriodReportStatus { ready, empty };
// Whom a report covers: one subject, one module or everything.
enum class PeriodReportScope { subject, module, global };

// What the assistant did over one time window ("yesterday", "last_week", "last_month"), as
// the briefing view shows it. Read only.
class PeriodActivityReport final {
public:
    using Status = PeriodReportStatus;
    using Scope = PeriodReportScope;

    struct Fields {
        Status status = Status::empty;
        Scope scope = Scope::global;
        std::optional<Timestamp> generatedAt = {};
        // Absent and empty read alike.
        QString content = {};
        QString title = {};
        std::optional<QString> subjectName = {};
    };

    // No content: every field at its default.
    PeriodActivityReport();
    explicit PeriodActivityReport(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "status", "scope", "content", "title", "subjectName", "window" and "periodLabel" must be
    // text when present (else a type error fails the read); "window" and "periodLabel" are not
    // kept. Status and scope compare exactly ("ready"; "subject", "module"), anything else reads
    // as empty and global. "generatedAt" is kept only when it is text holding a date.
    [[nodiscard]] static PeriodActivityReport fromJson(const nlohmann::ordered_json& json);
    // What the service's "no report for this window" stands for: empty, subject scope, nothing
    // else. The window is not recorded.
    [[nodiscard]] static PeriodActivityReport emptyForWindow(const QString& window);

    [[nodiscard]] Status status() const { return m_f.status; }
    [[nodiscard]] Scope scope() const { return m_f.scope; }
    [[nodiscard]] const std::optional<Timestamp>& generatedAt() const { return m_f.generatedAt; }
    [[nodiscard]] const QString& content() const { return m_f.content; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const std::optional<QString>& subjectName() const { return m_f.subjectName; }

    // At least one non-blank line and every one begins with "• ".
    [[nodiscard]] bool isBulletedContent() const;
    // The non-blank lines without their bullet and the blanks after it, when bulleted; else
    // empty.
    [[nodiscard]] QStringList bulletLines() const;

private:
    // The content's lines, trimmed, blank ones dropped.
    [[nodiscard]] QStringList nonEmptyLines() const;

public:
private:
    Fields m_f;
};
