#include "widgets/bound_artifact_preview_card.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/artifact_detach_button.h"
#include "widgets/artifact_kind_chip.h"
#include "widgets/bound_artifact_actions.h"
#include "widgets/chat/chat_box_decoration.h"

#include <QBoxLayout>

namespace {

BoxDecoration chipDecoration(const QWidget* c)
{
    return ChatBoxDecoration::make(c, AppTheme::bgCard(c), AppTheme::bdrHairline(c),
                                   CornerRadii::all(10), ChatBoxDecoration::Shadow::none);
}

} // namespace

BoundArtifactPreviewCard::BoundArtifactPreviewCard(ArtifactPanelController* panel,
                                                   QString conversationId, BoundArtifact artifact,
                                                   QWidget* parent)
    : DecoratedTapSurface(Qt::Horizontal, QMarginsF(10, 0, 4, 0), chipDecoration, parent)
    , m_panel(panel)
    , m_conversationId(std::move(conversationId))
    , m_artifact(std::move(artifact))
{
    setObjectName(QStringLiteral("BoundArtifactPreviewCard"));
    setRadius(CornerRadii::all(10));
    setAccessibleName(tr("Open %1").arg(m_artifact.fileName()));
    setHoverFadeMs(BoundArtifactActions::kHoverFadeMs);
    QBoxLayout* row = box();
    row->setSpacing(6);
    row->addWidget(new LineIconView(ArtifactKindChip::documentIconForKind(m_artifact.kind()), 15,
                                    [](const QWidget* w) { return AppTheme::tokens(w).accent; }),
                   0, Qt::AlignVCenter);
    m_name = new StyledTextLabel(m_artifact.fileName(), AppTheme::compactTitle,
                                 [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    m_name->setWordWrap(false);
    m_name->setMaximumWidth(ZoomScope::pxi(this, kMaxNameWidth));
    // Its own width up to the cap: the strip scrolls rather than squeezing names.
    m_name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(m_name, 0, Qt::AlignVCenter);
    m_open = makeOpenAffordance([this] { openDocument(); });
    row->addWidget(m_open, 0, Qt::AlignVCenter);
    m_detach = new ArtifactDetachButton([this] {
        // Copies: the strip rebuilds (and deletes this chip) when the binding goes.
        const QPointer<ArtifactPanelController> panel = m_panel;
        const QString conversationId = m_conversationId;
        const QString id = m_artifact.artifactId();
        BoundArtifactActions::detach(panel, conversationId, id);
    });
    row->addWidget(m_detach, 0, Qt::AlignVCenter);
    setOnTap([this] { openDocument(); });
}

void BoundArtifactPreviewCard::openDocument()
{
    BoundArtifactActions::open(this, m_panel, m_conversationId, m_artifact);
}

DecoratedTapSurface* BoundArtifactPreviewCard::makeOpenAffordance(std::function<void()> onTap)
{
    // A small accent pill; its own hover deepens the wash.
    auto* pill =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(7, 2, 8, 2), [](const QWidget* c) {
            const auto* self = qobject_cast<const InkTapSurface*>(c);
            BoxDecoration d;
            d.fill = AppTheme::withOpacity(AppTheme::tokens(c).accent,
                                           0.12 + 0.10 * (self ? self->hoverProgress() : 0.0));
            d.radius = CornerRadii::all(999);
            return d;
        });
    pill->setObjectName(QStringLiteral("BoundArtifactOpenAffordance"));
    pill->setRadius(CornerRadii::all(999));
    pill->setHoverWash(false);
    pill->setHoverFadeMs(BoundArtifactActions::kHoverFadeMs);
    pill->setAccessibleName(tr("Open"));
    QBoxLayout* box = pill->box();
    box->setSpacing(4);
    box->addWidget(new LineIconView(AppIcons::externalLink, 11,
                                    [](const QWidget* w) { return AppTheme::tokens(w).accent; }),
                   0, Qt::AlignVCenter);
    auto* label = new StyledTextLabel(tr("Open"), TextStyles::smallAction,
                                      [](const QWidget* w) { return AppTheme::tokens(w).accent; });
    label->setWordWrap(false);
    // Never squeezed: the file name gives way first.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    box->addWidget(label, 0, Qt::AlignVCenter);
    pill->setOnTap(std::move(onTap));
    return pill;
}

QString BoundArtifactPreviewCard::fileNameText() const
{
    return m_name->text();
}
