#include "widgets/composer/composer.h"

#include "state/composer_texts.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/bound_artifact_chip_strip.h"
#include "widgets/chat/chat_input_bar.h"
#include "widgets/chat/composer_text_edit.h"
#include "widgets/chat/desktop_input_bar.h"
#include "widgets/chat/home_style_input_bar.h"
#include "widgets/composer/ai_status_row.h"

#include <QBoxLayout>
#include <QEvent>

Composer::Composer(ComposerInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("Composer"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    rebuild();
}

Composer::~Composer()
{
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

void Composer::setInputs(ComposerInputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

const ComposerCapabilities& Composer::capabilities() const
{
    return m_inputs.capabilities ? *m_inputs.capabilities : *ComposerCapabilities::aiOnly();
}

QString Composer::hint() const
{
    return ComposerTexts::hintFor(m_inputs.mode, capabilities(), m_inputs.defaultHint);
}

QString Composer::disclaimer() const
{
    return ComposerTexts::disclaimerFor(m_inputs.mode, capabilities());
}

bool Composer::computeExpanded() const
{
    return WidgetResponsive::isWindowExpanded(this);
}

void Composer::focusField()
{
    if (m_bar && m_bar->field()->isEnabled()) {
        m_bar->field()->setFocus(Qt::OtherFocusReason);
    }
}

void Composer::rebuild()
{
    const bool hadFocus = m_bar && m_bar->field()->hasFocus();
    if (m_body) {
        // Keep the text field's focus across the rebuild.
        m_body->hide();
        m_body->deleteLater();
    }
    m_bar = nullptr;
    m_statusRow = nullptr;
    m_toggle = nullptr;
    m_disclaimer = nullptr;
    m_chips = nullptr;

    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_column->addWidget(m_body);

    m_expanded = computeExpanded();
    const ComposerCapabilities& caps = capabilities();
    const bool bound = caps.isBound();
    const bool statusRow = m_inputs.mode == ComposerMode::aiRegen && bound;
    const bool compactBar = !m_expanded && !statusRow;
    const bool toggleInside = m_inputs.toggleInsideCompactBar && compactBar && bound;
    const bool toggleBelow = bound && !toggleInside;

    if (m_inputs.conversationId && m_inputs.artifactPanel) {
        m_chips = new BoundArtifactChipStrip(m_inputs.artifactPanel, *m_inputs.conversationId);
        column->addWidget(m_chips);
    }
    if (statusRow) {
        const LiteralSendBinding& binding = *caps.literalBinding();
        m_statusRow =
            new AiStatusRow(m_inputs.aiStatus, binding.recipientLabel, binding.channelLabel);
        column->addWidget(m_statusRow);
    } else if (m_expanded) {
        m_bar = new DesktopInputBar(m_inputs, hint());
        column->addWidget(m_bar);
    } else {
        QWidget* inside = toggleInside ? buildModeToggleControl() : nullptr;
        m_bar = new HomeStyleInputBar(m_inputs, hint(), disclaimer(), inside);
        column->addWidget(m_bar);
    }
    if (toggleBelow) {
        column->addWidget(new ScaledGap(kToggleGap));
        column->addWidget(buildModeToggleControl(), 0, Qt::AlignHCenter);
    }
    if (m_inputs.showDisclaimer && !compactBar) {
        column->addWidget(new ScaledGap(kDisclaimerGap));
        m_disclaimer =
            new StyledTextLabel(disclaimer(), TextStyles::note.withSize(kDisclaimerSize),
                                [](const QWidget* c) { return AppTheme::txtTertiary(c); });
        m_disclaimer->setObjectName(QStringLiteral("ComposerDisclaimer"));
        m_disclaimer->setAlignment(Qt::AlignHCenter);
        column->addWidget(m_disclaimer);
    }
    if (isVisible()) {
        // A layout shows a new child only later; the new build is there at once.
        m_body->show();
    }
    if (hadFocus) {
        focusField();
    }
    updateGeometry();
}

ElegantSegmentedControl* Composer::buildModeToggleControl()
{
    QList<ElegantSegmentedOption> options;
    for (const ComposerMode mode :
         {ComposerMode::you, ComposerMode::youPlusAiRefine, ComposerMode::aiRegen}) {
        options.append({QVariant::fromValue(int(mode)), ComposerTexts::modeLabel(mode)});
    }
    m_toggle = new ElegantSegmentedControl(options, QVariant::fromValue(int(m_inputs.mode)));
    m_toggle->setObjectName(QStringLiteral("ComposerModeToggle"));
    m_toggle->setAccessibleName(tr("Composer mode"));
    connect(m_toggle, &ElegantSegmentedControl::changed, this, [this](const QVariant& value) {
        if (m_inputs.onModeChange) {
            // A copy: the host rebuilds this composer inside the callback.
            const auto onModeChange = m_inputs.onModeChange;
            onModeChange(ComposerMode(value.toInt()));
        }
    });
    return m_toggle;
}

bool Composer::event(QEvent* event)
{
    const bool ownResize = event->type() == QEvent::Resize && window() == this;
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show || ownResize) {
        watchWindow();
        if (computeExpanded() != m_expanded) {
            rebuild();
        }
    }
    return QWidget::event(event);
}

void Composer::watchWindow()
{
    QWidget* top = window();
    if (top == m_window) {
        return;
    }
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_window = top;
    if (m_window && m_window != this) {
        m_window->installEventFilter(this);
    }
}

bool Composer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize && computeExpanded() != m_expanded) {
        rebuild();
    }
    return QWidget::eventFilter(watched, event);
}
