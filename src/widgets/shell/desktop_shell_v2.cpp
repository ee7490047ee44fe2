#include "widgets/shell/desktop_shell_v2.h"

#include "widgets/composer/floating_composer_host.h"

#include <QVBoxLayout>

DesktopShellV2::DesktopShellV2(QWidget* page, FloatingComposerHost* composer, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_page(page)
{
    setObjectName(QStringLiteral("DesktopShellV2"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(page, 1);
    setComposer(composer);
}

void DesktopShellV2::setComposer(FloatingComposerHost* composer)
{
    if (m_composer == composer) {
        return;
    }
    if (m_composer) {
        m_layout->removeWidget(m_composer);
        // Later: the old composer may be the one whose send led here.
        m_composer->hide();
        m_composer->deleteLater();
    }
    m_composer = composer;
    if (composer) {
        m_layout->addWidget(composer);
    }
}
