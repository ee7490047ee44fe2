#include "widgets/chat/document_picker_row.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/artifact_kind_chip.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

AppIcon glyphFor(const QString& kind)
{
    if (kind == QLatin1String("csv")) {
        return ArtifactKindChip::kCsvGlyph;
    }
    if (kind == QLatin1String("xlsx")) {
        return ArtifactKindChip::kSpreadsheetGlyph;
    }
    return ArtifactKindChip::kTextDocumentGlyph;
}

} // namespace

DocumentPickerRow::DocumentPickerRow(Document document, QString kind,
                                     std::function<void()> onChoose, QWidget* parent)
    : InkTapSurface(parent)
    , m_document(std::move(document))
    , m_kind(std::move(kind))
{
    setObjectName(QStringLiteral("DocumentPickerRow"));
    setRadius(CornerRadii::all(kRadius));
    setHoverWash(false);
    setAccessibleName(m_document.fileName());
    auto* row = new QHBoxLayout(this);
    row->setSpacing(10);
    row->addWidget(new LineIconView(glyphFor(m_kind), kIconSize,
                                    [](const QWidget* c) { return AppTheme::txtSecondary(c); }),
                   0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_name = new StyledTextLabel(m_document.fileName(),
                                 TextStyles::rowTitle.withWeight(500).withHeight(1.35),
                                 [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    m_name->setObjectName(QStringLiteral("DocumentPickerRowName"));
    m_name->setWordWrap(false);
    texts->addWidget(m_name);
    const QString summary = m_document.summary().value_or(QString()).trimmed();
    if (!summary.isEmpty()) {
        m_summary =
            new StyledTextLabel(summary, TextStyles::labelSmall.withSpacing(0.1).withHeight(1.35),
                                [](const QWidget* c) { return AppTheme::txtTertiary(c); });
        m_summary->setObjectName(QStringLiteral("DocumentPickerRowSummary"));
        m_summary->setWordWrap(false);
        texts->addWidget(m_summary);
        setAccessibleDescription(summary);
    }
    row->addLayout(texts, 1);
    m_age = new StyledTextLabel(m_document.formattedCreatedAt(),
                                TextStyles::labelSmall.withSpacing(0.1).withHeight(1.35),
                                [](const QWidget* c) { return AppTheme::txtTertiary(c); });
    m_age->setObjectName(QStringLiteral("DocumentPickerRowAge"));
    m_age->setWordWrap(false);
    row->addWidget(m_age, 0, Qt::AlignVCenter);
    setPadding(QMarginsF(10, 8, 10, 8));

    m_hover = new QVariantAnimation(this);
    m_hover->setDuration(kHoverMs);
    m_hover->setStartValue(0.0);
    m_hover->setEndValue(0.0);
    connect(m_hover, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &InkTapSurface::hoveredChanged, this, [this](bool hovered) {
        const double now = m_hover->currentValue().toDouble();
        m_hover->stop();
        m_hover->setStartValue(now);
        m_hover->setEndValue(hovered ? 1.0 : 0.0);
        m_hover->start();
    });
    setOnTap(std::move(onChoose));
}

DocumentPickerRow::~DocumentPickerRow() = default;

QString DocumentPickerRow::fileNameText() const
{
    return m_name->text();
}

QString DocumentPickerRow::summaryText() const
{
    return m_summary ? m_summary->text() : QString();
}

QString DocumentPickerRow::ageText() const
{
    return m_age->text();
}

void DocumentPickerRow::paintBackground(QPainter& painter, const QPainterPath& outline)
{
    const double t = isHovered() && m_hover->state() != QAbstractAnimation::Running
                         ? 1.0
                         : m_hover->currentValue().toDouble();
    if (t <= 0) {
        return;
    }
    painter.fillPath(outline, AppTheme::subtleOverlay(this, kHoverOpacity * t));
}
