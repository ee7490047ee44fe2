#include "widgets/chat/artifact_message_card.h"

#include "services/artifacts/document_format_detector.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/link_classifier.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "widgets/artifact_kind_chip.h"
#include "widgets/artifact_panel/artifact_panel_unsaved_guard.h"
#include "widgets/chat/chat_box_decoration.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/link_cards/link_card_actions.h"

#include <QBoxLayout>
#include <QRegularExpression>
#include <QUrl>
#include <QVariantAnimation>

#include <exception>

namespace {

const QString kTag = QStringLiteral("[ArtifactMessageCard]");

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QCoro::Task<void> openInPanel(QPointer<ArtifactPanelController> panel, QPointer<QWidget> card,
                              QString url, QString title, std::optional<DocumentFormat> format,
                              ArtifactPanelController::OpenOptions options)
{
    auto opening = settle([&] { return panel->openFromUrl(url, title, format, options); });
    const std::exception_ptr failure = (co_await std::move(opening)).failure;
    if (!failure) {
        co_return;
    }
    // The panel keeps its own error text; the card only tells the user when it is still there.
    qCWarning(lcUi).noquote() << kTag + QStringLiteral(" openFromUrl failed: ") +
                                     AsyncErrors::describe(failure);
    if (card) {
        showError(card, QStringLiteral("Couldn't open this file."), title);
    }
}

} // namespace

QString ArtifactMessageCard::linkTimedOutTitle()
{
    return QStringLiteral("This file's link timed out.");
}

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
    } else if (k == QLatin1String("csv") || k == QLatin1String("xlsx") ||
               k == QLatin1String("xls")) {
        text = QStringLiteral("Spreadsheet");
        withExtension = true;
    } else if (k == QLatin1String("deck") || k == QLatin1String("pptx") ||
               k == QLatin1String("ppt")) {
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

QString ArtifactMessageCard::prettifyFileName(const QString& fileName)
{
    static const QRegularExpression extension(QStringLiteral("\\.[^.]+$"));
    static const QRegularExpression separators(QStringLiteral("[-_]+"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString base = fileName;
    base.remove(extension);
    base = base.replace(separators, QStringLiteral(" ")).trimmed();
    if (base.isEmpty()) {
        return fileName;
    }
    QStringList words = base.split(blanks, Qt::SkipEmptyParts);
    for (QString& word : words) {
        word[0] = word.at(0).toUpper();
    }
    return words.join(QLatin1Char(' '));
}

QString ArtifactMessageCard::titleFor(const BoundArtifact& artifact)
{
    const QString summary = artifact.summary().value_or(QString()).trimmed();
    return summary.isEmpty() ? prettifyFileName(artifact.fileName()) : summary;
}

QString ArtifactMessageCard::secondLineFor(const BoundArtifact& artifact)
{
    QString line = descriptorFor(artifact);
    const QString& kind = artifact.kind();
    const bool noteKind = kind == QLatin1String("pdf") || kind == QLatin1String("docx") ||
                          kind == QLatin1String("pptx");
    if (noteKind && artifact.downloadUrl() && isSignedExpiringUrl(*artifact.downloadUrl())) {
        line += QStringLiteral("  ·  Temporary link. Open to view or download.");
    }
    return line;
}

bool ArtifactMessageCard::isHighlighted() const
{
    if (!m_panel || !m_panel->isShown() || m_artifact.artifactId().isEmpty()) {
        return false;
    }
    const auto& open = m_panel->openArtifact();
    // The panel knows a document by its id, or by its address when it was opened from one.
    return open && (*open == m_artifact.artifactId() ||
                    (m_artifact.downloadUrl() && !m_artifact.downloadUrl()->isEmpty() &&
                     *open == *m_artifact.downloadUrl()));
}

double ArtifactMessageCard::hoverProgress() const
{
    if (!m_hoverAnimation) {
        return 0;
    }
    return m_hoverAnimation->currentValue().toDouble();
}

ArtifactMessageCard::ArtifactMessageCard(ArtifactPanelController* panel, BoundArtifact artifact,
                                         QWidget* parent)
    : DecoratedTapSurface(
          Qt::Horizontal, QMarginsF(12, 12, 14, 12),
          [](const QWidget* c) {
              // Null while the base is being built: no highlight, no hover then.
              const auto* card = qobject_cast<const ArtifactMessageCard*>(c);
              const bool active = card && card->m_active;
              const double hover = card ? card->hoverProgress() : 0.0;
              BoxDecoration box = ChatBoxDecoration::make(
                  c, AppTheme::bgCard(c),
                  active ? AppTheme::tokens(c).accent : AppTheme::bdrHairline(c),
                  CornerRadii::all(6), ChatBoxDecoration::Shadow::none);
              box.shadows = {BoxShadow{
                  mix(AppTheme::withAlpha(AppTheme::tokens(c).shadowInk.rgba(), 13),
                      AppTheme::withAlpha(AppTheme::tokens(c).shadowInk.rgba(), 23), hover),
                  QPointF(0, 1 + 2 * hover), 6 + 8 * hover, 0}};
              return box;
          },
          parent)
    , m_panel(panel)
    , m_artifact(std::move(artifact))
{
    setObjectName(QStringLiteral("ArtifactMessageCard"));
    setRadius(CornerRadii::all(6));
    setHoverWash(false);
    setAccessibleName(titleFor(m_artifact));
    setAccessibleDescription(secondLineFor(m_artifact));
    box()->setSpacing(0);
    box()->addWidget(new ArtifactKindChip(m_artifact.kind()), 0, Qt::AlignVCenter);
    box()->addSpacing(12);

    auto* texts = new QWidget;
    texts->setObjectName(QStringLiteral("ArtifactMessageCardTexts"));
    texts->setToolTip(m_artifact.fileName());
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* title = new ClampedTextLabel(
        titleFor(m_artifact), AppTheme::labelMedium.withWeight(600),
        [](const QWidget* c) { return AppTheme::txtPrimary(c); }, 2);
    title->setObjectName(QStringLiteral("ArtifactMessageCardTitle"));
    column->addWidget(title);
    auto* second = new ClampedTextLabel(
        secondLineFor(m_artifact), AppTheme::caption.withSize(11).withWeight(300),
        [](const QWidget* c) { return AppTheme::txtTertiary(c); }, 1);
    second->setObjectName(QStringLiteral("ArtifactMessageCardSecondLine"));
    column->addWidget(second);
    box()->addWidget(texts, 1, Qt::AlignVCenter);
    box()->addSpacing(8);
    box()->addWidget(new LineIconView(AppIcons::externalLink, 16,
                                      [](const QWidget* c) { return AppTheme::txtTertiary(c); }),
                     0, Qt::AlignVCenter);

    m_hoverAnimation = new QVariantAnimation(this);
    m_hoverAnimation->setDuration(120);
    m_hoverAnimation->setStartValue(0.0);
    m_hoverAnimation->setEndValue(1.0);
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this] {
        syncShadow();
        update();
    });
    connect(this, &InkTapSurface::hoveredChanged, this, [this](bool hovered) {
        m_hoverAnimation->setDirection(hovered ? QAbstractAnimation::Forward
                                               : QAbstractAnimation::Backward);
        if (m_hoverAnimation->state() != QAbstractAnimation::Running) {
            m_hoverAnimation->start();
        }
    });

    m_active = isHighlighted();
    if (m_panel) {
        connect(m_panel, &ArtifactPanelController::changed, this, [this] { refreshActive(); });
    }
    setOnTap([this] { open(); });
}

void ArtifactMessageCard::refreshActive()
{
    const bool active = isHighlighted();
    if (active == m_active) {
        return;
    }
    m_active = active;
    update();
}

void ArtifactMessageCard::open()
{
    AsyncErrors::detach(openCard(this, m_panel, m_artifact));
}

QCoro::Task<void> ArtifactMessageCard::openCard(QPointer<ArtifactMessageCard> card,
                                                QPointer<ArtifactPanelController> panel,
                                                BoundArtifact artifact)
{
    const QString given = artifact.downloadUrl().value_or(QString());
    if (given.isEmpty()) {
        std::optional<QString> fresh;
        if (panel && !artifact.artifactId().isEmpty()) {
            fresh = co_await panel->refreshSignedUrl(artifact.artifactId());
        }
        if (!card) {
            co_return;
        }
        if (!fresh || fresh->isEmpty()) {
            showInfo(card, linkTimedOutTitle(),
                     QStringLiteral("Couldn't refresh it right now. Try again in a moment."));
            co_return;
        }
        BoundArtifact::Fields fields{.artifactId = artifact.artifactId(),
                                     .kind = artifact.kind(),
                                     .fileName = artifact.fileName(),
                                     .summary = artifact.summary(),
                                     .role = artifact.role(),
                                     .downloadUrl = fresh,
                                     .boundAt = artifact.boundAt(),
                                     .parentArtifactId = artifact.parentArtifactId(),
                                     .fingerprint = artifact.fingerprint()};
        artifact = BoundArtifact(std::move(fields));
    }
    const QString url = *artifact.downloadUrl();
    std::optional<DocumentFormat> format = DocumentFormatDetector::fromKind(artifact.kind());
    if (!format) {
        format = DocumentFormatDetector::fromUrl(url);
    }
    const auto& environment = ChatLinkEnvironment::current();
    const bool expanded = environment.isExpanded && environment.isExpanded(card);
    // The panel fetches only web addresses, and only an expanded window has room for it.
    if (!panel || !expanded || !format ||
        !ChatLinkEnvironment::isPanelUrl(QUrl(url.trimmed(), QUrl::StrictMode))) {
        LinkCardActions::launch(url, kTag);
        co_return;
    }
    // Another document over unsaved changes: ask first.
    if (panel->openArtifact() != artifact.artifactId() &&
        ArtifactPanelUnsavedGuard::hasUnsavedChanges(*panel)) {
        const bool leave =
            co_await ArtifactPanelUnsavedGuard::confirmLeave(QPointer<QWidget>(card.data()), panel);
        if (!leave || !card || !panel) {
            co_return;
        }
    }
    // Opened as the service's document: the panel can then save versions of it and show its
    // history, and this card lights up while it shows.
    ArtifactPanelController::OpenOptions options = ArtifactPanelController::boundArtifactOptions(
        artifact, format, panel->activeConversationId());
    co_await openInPanel(panel, QPointer<QWidget>(card.data()), url, artifact.fileName(), format,
                         std::move(options));
}
