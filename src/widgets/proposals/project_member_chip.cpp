#include "widgets/proposals/project_member_chip.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr AppIcon kFollowUpIcon{0xE425, "workflow"};

} // namespace

QString memberKindLabel(const QString& memberKind)
{
    if (memberKind == QLatin1String("note")) {
        return QStringLiteral("Note");
    }
    if (memberKind == QLatin1String("routine")) {
        return QStringLiteral("Scheduled check-in");
    }
    if (memberKind == QLatin1String("sequence")) {
        return QStringLiteral("Follow-up plan");
    }
    if (memberKind == QLatin1String("subject")) {
        return QStringLiteral("Tracked topic");
    }
    if (memberKind == QLatin1String("task")) {
        return QStringLiteral("Task");
    }
    return memberKind;
}

AppIcon memberKindIcon(const QString& memberKind)
{
    if (memberKind == QLatin1String("note")) {
        return AppIcons::fileText;
    }
    if (memberKind == QLatin1String("routine")) {
        return AppIcons::alarmClock;
    }
    if (memberKind == QLatin1String("sequence")) {
        return kFollowUpIcon;
    }
    if (memberKind == QLatin1String("subject")) {
        return AppIcons::hash;
    }
    if (memberKind == QLatin1String("task")) {
        return AppIcons::squareCheckBig;
    }
    return AppIcons::link;
}

ProjectMemberChip::ProjectMemberChip(const ProjectProposalMemberLink& link, QWidget* parent)
    : QWidget(parent)
    , m_name(link.memberName())
    , m_kind(memberKindLabel(link.memberKind()))
    , m_icon(memberKindIcon(link.memberKind()))
{
    setObjectName(QStringLiteral("projectMemberChip"));
    setAccessibleName(m_name + QStringLiteral(", ") + m_kind);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    row->addWidget(new LineIconView(m_icon, 14, &AppTheme::txtSecondary), 0, Qt::AlignVCenter);
    auto* name =
        new StyledTextLabel(m_name, TextStyles::note.withHeight(1.35), LabelStyles::primary);
    name->setObjectName(QStringLiteral("projectMemberName"));
    name->setWordWrap(false);
    row->addWidget(name, 0, Qt::AlignVCenter);
    auto* kind =
        new StyledTextLabel(m_kind, TextStyles::note.withHeight(1.35), LabelStyles::tertiary);
    kind->setObjectName(QStringLiteral("projectMemberKind"));
    kind->setWordWrap(false);
    row->addWidget(kind, 0, Qt::AlignVCenter);
}

void ProjectMemberChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = ZoomScope::px(this, kRadius);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(box, AppTheme::withOpacity(AppTheme::bdrNeutral(this), kTintOpacity));
}
