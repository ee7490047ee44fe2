#pragma once

#include "models/project_proposal_member_link.h"
#include "theme/app_icons.h"

#include <QString>
#include <QWidget>

// What a project member kind is called ("routine" reads "Scheduled check-in"); compared exactly,
// letter case included; any other kind reads as itself.
[[nodiscard]] QString memberKindLabel(const QString& memberKind);
// The icon of a member kind; any other kind gets the generic one.
[[nodiscard]] AppIcon memberKindIcon(const QString& memberKind);

// One member a proposed project starts with: a small box in a light tint of the neutral border
// colour holding the kind's icon, the member's name and the kind's label. The role and the id
// are not shown. Takes no input.
class ProjectMemberChip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRadius = 4;
    static constexpr double kTintOpacity = 0.12;

    explicit ProjectMemberChip(const ProjectProposalMemberLink& link, QWidget* parent = nullptr);

    [[nodiscard]] QString memberName() const { return m_name; }
    [[nodiscard]] QString kindLabel() const { return m_kind; }
    [[nodiscard]] AppIcon icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QString m_kind;
    AppIcon m_icon;
};
