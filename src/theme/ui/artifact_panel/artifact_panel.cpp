#include "theme/ui/artifact_panel/artifact_panel.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

ArtifactPanel::BodyFactory& artifactPanelBodyFactory()
{
    static ArtifactPanel::BodyFactory factory;
    return factory;
}

} // namespace

void ArtifactPanel::setBodyFactory(BodyFactory factory)
{
    artifactPanelBodyFactory() = std::move(factory);
}

ArtifactPanel::ArtifactPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ArtifactPanel"));
    setAccessibleName(tr("Document panel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (const BodyFactory& factory = artifactPanelBodyFactory()) {
        m_body = factory();
        if (m_body) {
            layout->addWidget(m_body);
        }
    }
}

void ArtifactPanel::setPanelWidth(double width)
{
    if (width == m_width) {
        return;
    }
    m_width = width;
    Q_EMIT panelWidthChanged(width);
}

void ArtifactPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bgCard(this));
}
