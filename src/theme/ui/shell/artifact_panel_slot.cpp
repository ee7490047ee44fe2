#include "theme/ui/shell/artifact_panel_slot.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/ui/artifact_panel/artifact_panel.h"
#include "theme/ui/artifact_panel/artifact_panel_drag_handle.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/shell/animated_width_box.h"

#include <QHBoxLayout>

ArtifactPanelSlot::ArtifactPanelSlot(QWidget* parent)
    : QWidget(parent)
    , m_box(new AnimatedWidthBox(this))
{
    setObjectName(QStringLiteral("ArtifactPanelSlot"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_box);
    connect(m_box, &AnimatedWidthBox::settled, this, [this] {
        if (!m_shown) {
            drop();
        }
    });
}

void ArtifactPanelSlot::setController(ArtifactPanelController* controller)
{
    if (m_controller == controller) {
        return;
    }
    if (m_controller) {
        disconnect(m_controller, nullptr, this, nullptr);
    }
    m_controller = controller;
    if (controller) {
        connect(controller, &ArtifactPanelController::changed, this, &ArtifactPanelSlot::refresh);
    }
    refresh();
}

double ArtifactPanelSlot::targetWidth() const
{
    return m_box->targetWidth();
}

void ArtifactPanelSlot::refresh()
{
    const double windowWidth = WidgetResponsive::windowWidth(this);
    m_rules = ArtifactPanelWidth::forWindow(windowWidth, m_controller ? m_controller->savedWidth()
                                                                      : std::nullopt);
    const bool shown = m_controller && m_controller->isShown();
    const bool wasShown = m_shown;
    m_shown = shown;
    if (shown) {
        if (!m_content) {
            build();
        }
        m_box->setContentWidth(m_rules.width);
        m_panel->setPanelWidth(m_rules.width);
        // Only opening animates; a drag or a window resize follows at once.
        m_box->setTargetWidth(m_rules.width, !wasShown);
    } else {
        m_box->setTargetWidth(0);
    }
    if (shown != wasShown) {
        Q_EMIT shownChanged(shown);
    }
}

void ArtifactPanelSlot::build()
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    ArtifactPanelDragHandle::Callbacks callbacks;
    callbacks.onDrag = [this](double distance) {
        if (m_controller) {
            m_controller->setWidth(m_rules.dragged(distance));
        }
    };
    callbacks.onDragStart = [this] {
        m_dragging = true;
        if (m_handle) {
            m_handle->setDragging(true);
        }
    };
    callbacks.onDragEnd = [this] {
        m_dragging = false;
        if (m_handle) {
            m_handle->setDragging(false);
        }
    };
    callbacks.onClose = [this] {
        if (m_controller) {
            m_controller->close();
        }
    };
    m_handle = new ArtifactPanelDragHandle(std::move(callbacks));
    m_handle->setDragging(m_dragging);
    m_panel = new ArtifactPanel;
    row->addWidget(m_handle);
    row->addWidget(m_panel, 1);
    m_content = content;
    m_box->setChild(content);
}

void ArtifactPanelSlot::drop()
{
    m_box->setChild(nullptr);
    m_content.clear();
    m_panel = nullptr;
    m_handle = nullptr;
}
