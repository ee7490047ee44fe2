#include "widgets/bound_artifact_chip_strip.h"

#include "models/bound_artifact.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/app_theme.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/bound_artifact_actions.h"
#include "widgets/bound_artifact_preview_card.h"
#include "widgets/bound_artifacts_sheet.h"
#include "widgets/chat/chat_box_decoration.h"

#include <QApplication>
#include <QBoxLayout>
#include <QScrollArea>

namespace {

QWidget* makeMoreChip(int hidden, std::function<void()> onTap)
{
    auto* chip =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(12, 0, 12, 0), [](const QWidget* c) {
            return ChatBoxDecoration::make(c, AppTheme::subtleOverlay(c, 0.04),
                                           AppTheme::bdrHairline(c), CornerRadii::all(10),
                                           ChatBoxDecoration::Shadow::none);
        });
    chip->setObjectName(QStringLiteral("BoundArtifactMoreChip"));
    chip->setRadius(CornerRadii::all(10));
    chip->setHoverFadeMs(BoundArtifactActions::kHoverFadeMs);
    const QString text = BoundArtifactChipStrip::moreTextFor(hidden);
    chip->setAccessibleName(text);
    auto* label = new StyledTextLabel(text, AppTheme::compactTitle,
                                      [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    label->setWordWrap(false);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    chip->box()->addWidget(label, 0, Qt::AlignVCenter);
    chip->setOnTap(std::move(onTap));
    return chip;
}

} // namespace

BoundArtifactChipStrip::BoundArtifactChipStrip(ArtifactPanelController* panel,
                                               QString conversationId, QWidget* parent)
    : QWidget(parent)
    , m_panel(panel)
    , m_conversationId(std::move(conversationId))
{
    setObjectName(QStringLiteral("BoundArtifactChipStrip"));
    auto* outer = new QVBoxLayout(this);
    const int side = ZoomScope::pxi(this, kSideInset);
    outer->setContentsMargins(side, ZoomScope::pxi(this, kTopInset), side, 0);
    outer->setSpacing(0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("BoundArtifactChipScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFixedHeight(ZoomScope::pxi(this, kRowHeight));
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_line = new QHBoxLayout;
    m_line->setContentsMargins(0, 0, 0, 0);
    m_line->setSpacing(ZoomScope::pxi(this, kGap));
    // The chips take the room first (up to their width); the rest stays empty after them.
    m_line->addWidget(m_scroll, 1);
    m_line->addStretch(0);
    outer->addLayout(m_line);
    // A chip reached with the keyboard scrolls into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_row && now && m_row->isAncestorOf(now)) {
            m_scroll->ensureWidgetVisible(now, 0, 0);
        }
    });
    if (m_panel) {
        connect(m_panel, &ArtifactPanelController::changed, this, [this] {
            // After the current event: a chip's own tap may have caused the change.
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
        });
    }
    rebuild();
}

QString BoundArtifactChipStrip::moreTextFor(int hidden)
{
    return QStringLiteral("+") + QString::number(hidden) + QStringLiteral(" more");
}

QString BoundArtifactChipStrip::moreText() const
{
    return m_hidden > 0 ? moreTextFor(m_hidden) : QString();
}

void BoundArtifactChipStrip::rebuild()
{
    // Runs after the event that changed the bindings, so no chip is inside its own tap.
    delete m_scroll->takeWidget();
    delete m_more;
    m_row = nullptr;
    m_more = nullptr;
    m_shownIds.clear();
    m_hidden = 0;
    const QList<BoundArtifact> bound =
        m_panel ? m_panel->boundFor(m_conversationId) : QList<BoundArtifact>{};
    setVisible(!bound.isEmpty());
    if (bound.isEmpty()) {
        updateGeometry();
        return;
    }
    m_row = new QWidget;
    m_row->setFixedHeight(ZoomScope::pxi(this, kRowHeight));
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(this, kGap));
    const QList<BoundArtifact> shown = bound.mid(0, kMaxChips);
    for (const BoundArtifact& artifact : shown) {
        auto* card = new BoundArtifactPreviewCard(m_panel, m_conversationId, artifact);
        card->setFixedHeight(ZoomScope::pxi(this, kRowHeight));
        row->addWidget(card);
        m_shownIds.append(artifact.artifactId());
    }
    m_hidden = int(bound.size() - shown.size());
    if (m_hidden > 0) {
        m_more = makeMoreChip(
            m_hidden, [this] { BoundArtifactsSheet::show(this, m_panel, m_conversationId); });
        m_more->setFixedHeight(ZoomScope::pxi(this, kRowHeight));
        // Beside the chips, outside their scrolling, so it is always in view.
        m_line->insertWidget(1, m_more);
    }
    // Chips keep their width; a strip wider than the composer scrolls sideways.
    m_scroll->setMaximumWidth(m_row->sizeHint().width());
    m_scroll->setWidget(m_row);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);
    updateGeometry();
}
