#include "widgets/chat/artifact_message_card.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/artifact_kind_chip.h"
#include "widgets/bound_artifact_actions.h"
#include "widgets/chat/chat_box_decoration.h"

#include <QBoxLayout>

QString ArtifactMessageCard::descriptorFor(const BoundArtifact& artifact)
{
    const QString k = artifact.kind().toLower();
    QString text;
    bool withExtension = false;
    if (k == QLatin1String("markdown") || k == QLatin1String("md")) {
        text = QStringLiteral("Markdown document");
    } else if (k == QLatin1String("txt")) {
        text = QStringLiteral("Text document");
    } else if (k == QLatin1String("pdf")) {
        text = QStringLiteral("PDF document");
    } else if (k == QLatin1String("docx") || k == QLatin1String("doc")) {
        text = QStringLiteral("Word document");
    } else if (k == QLatin1String("csv") || k == QLatin1String("xlsx") || k == QLatin1String("xls")) {
        text = QStringLiteral("Spreadsheet");
        withExtension = true;
    } else if (k == QLatin1String("deck") || k == QLatin1String("pptx") || k == QLatin1String("ppt")) {
        text = QStringLiteral("Presentation");
    } else if (k == QLatin1String("magazine")) {
        text = QStringLiteral("Magazine issue");
    } else if (k == QLatin1String("image") || k == QLatin1String("video") ||
               k == QLatin1String("audio")) {
        text = k.at(0).toUpper() + k.mid(1);
        withExtension = true;
    } else {
        text = QStringLiteral("File");
    }
    const qsizetype dot = artifact.fileName().lastIndexOf(QLatin1Char('.'));
    if (withExtension && dot >= 0 && dot + 1 < artifact.fileName().size()) {
        text += QStringLiteral(" · ") + artifact.fileName().mid(dot + 1).toUpper();
    }
    return text;
}

bool ArtifactMessageCard::isHighlighted() const
{
    return m_panel && m_panel->isShown() && m_panel->openArtifact() == m_artifact.artifactId();
}

ArtifactMessageCard::ArtifactMessageCard(ArtifactPanelController* panel, BoundArtifact artifact,
                                         QWidget* parent)
    : DecoratedTapSurface(
          Qt::Horizontal, QMarginsF(10, 10, 14, 10),
          [](const QWidget* c) {
              // Null while the base is being built: no highlight then.
              const auto* card = qobject_cast<const ArtifactMessageCard*>(c);
              const bool shown = card && card->isHighlighted();
              return ChatBoxDecoration::make(
                  c, AppTheme::bgCard(c),
                  shown ? AppTheme::withOpacity(AppTheme::accent, 0.6) : AppTheme::bdrHairline(c),
                  CornerRadii::all(12), ChatBoxDecoration::Shadow::none);
          },
          parent)
    , m_panel(panel)
    , m_artifact(std::move(artifact))
{
    setObjectName(QStringLiteral("ArtifactMessageCard"));
    setRadius(CornerRadii::all(12));
    setAccessibleName(m_artifact.fileName());
    box()->setSpacing(12);
    box()->addWidget(new ArtifactKindChip(m_artifact.kind()), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new StyledTextLabel(m_artifact.fileName(), AppTheme::labelLarge,
                                      [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    title->setWordWrap(false);
    texts->addWidget(title);
    auto* meta = new StyledTextLabel(descriptorFor(m_artifact), AppTheme::caption,
                                     [](const QWidget* c) { return AppTheme::txtTertiary(c); });
    meta->setWordWrap(false);
    texts->addWidget(meta);
    box()->addLayout(texts, 1);
    if (m_panel) {
        connect(m_panel, &ArtifactPanelController::changed, this, [this] { update(); });
    }
    setOnTap([this] { BoundArtifactActions::open(this, m_panel, m_artifact); });
}
