#pragma once

#include <QString>

class QWidget;
struct RouterState;

// The report, audit and digest pages. Each builder returns a new page for its route with its
// controller; the caller owns it.

// One ReportsKind: "subjects", "goals", "mentions" or "socialMedia".
[[nodiscard]] QWidget* buildReportsPage(const RouterState& state, const QString& kind);

// Shown in a band.
[[nodiscard]] QWidget* buildReportDetailPage(const RouterState& state);

[[nodiscard]] QWidget* buildDigestsListPage(const RouterState& state);

// The digest of the path id; without one, the latest digest (shown in a band).
[[nodiscard]] QWidget* buildDigestDetailPage(const RouterState& state);

[[nodiscard]] QWidget* buildAuditPage(const RouterState& state);
[[nodiscard]] QWidget* buildAuditDetailPage(const RouterState& state);
