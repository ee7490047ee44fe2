#pragma once

#include "theme/ui/shell/side_column_frame.h"

#include <QPointer>

#include <optional>

class LocationRouter;
class ScopeContextViewModel;

// The scope area's 280-pixel middle column: "Everything you run" and every subject the user
// runs, grouped by category (labels only when there are several), the current scope marked; a
// tap sets the scope, an add row opens the operated-subjects page. Rebuilds on every
// notification of the scope holder. `scope` and `router` may be null (nothing listed, taps go
// nowhere).
class ScopeMenuColumn final : public SideColumnFrame {
    Q_OBJECT
public:
    ScopeMenuColumn(ScopeContextViewModel* scope, LocationRouter* router,
                    QWidget* parent = nullptr);

    // The header line shown now.
    [[nodiscard]] QString header() const;

private:
    void rebuild();
    void choose(std::optional<QString> subjectId);

    QPointer<ScopeContextViewModel> m_scope;
    QPointer<LocationRouter> m_router;
    QString m_header;
};
