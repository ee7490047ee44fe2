#pragma once

#include <QString>

// The location of the approvals page for an old approvals location ("/pending-actions",
// "/broadcast/notifications"): its query as written (still encoded) with every item named
// "filter" renamed "lens" (the approvals page's filter view), other items unchanged and in their
// order. "/approvals" alone when the location has no query text.
[[nodiscard]] QString approvalsLocationFor(const QString& location);
