#include "widgets/chat/screen_snapshot_accordion.h"

#include "models/screen_snapshot_labels.h"
#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "utils/timestamp.h"
#include "widgets/chat/snapshot_module_section.h"

#include <QVBoxLayout>

namespace {

QWidget* buildBody(const ScreenSnapshot& snapshot)
{
    if (snapshot.modules().isEmpty()) {
        return new StyledTextLabel(
            QStringLiteral("No widgets were on screen when this conversation started."),
            AppTheme::bodySmall, [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const ScreenSnapshotModule& module : snapshot.modules()) {
        column->addWidget(new SnapshotModuleSection(module));
    }
    return body;
}

} // namespace

ScreenSnapshotAccordion::ScreenSnapshotAccordion(ScreenSnapshot snapshot, QWidget* parent)
    : ContextAccordionCard(
          AppIcons::monitor,
          ScreenSnapshotLabels::headerText(snapshot.source(), snapshot.capturedAt(),
                                           Timestamp::now()),
          [snapshot] { return buildBody(snapshot); }, parent)
    , m_snapshot(std::move(snapshot))
{
}
