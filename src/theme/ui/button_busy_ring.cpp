#include "theme/ui/button_busy_ring.h"

#include "theme/app_theme.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/primary_button.h"

#include <QHBoxLayout>

#include <optional>

ButtonBusyRing::ButtonBusyRing(PrimaryButton* button, QString label, double size)
    : QObject(button)
    , m_button(button)
    , m_label(std::move(label))
    , m_labelWidth(button->sizeHint().width())
{
    m_ring = new CircularLoader(size, 2, AppTheme::tokens(button).onMedia,
                                CircularLoader::kDefaultDurationMs);
    m_ring->setObjectName(QStringLiteral("buttonBusyRing"));
    m_ring->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).onMedia; });
    auto* centre = new QHBoxLayout(button);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(m_ring, 0, Qt::AlignCenter);
    m_ring->hide();
}

void ButtonBusyRing::setBusy(bool busy)
{
    m_busy = busy;
    if (!m_button) {
        return;
    }
    m_button->setWidth(busy ? std::optional<double>(m_labelWidth) : std::nullopt);
    m_button->setText(busy ? QString() : m_label);
    m_button->setAccessibleName(m_label);
    m_ring->setVisible(busy);
}
