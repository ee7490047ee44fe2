#include "widgets/proposals/manuscript_change_row.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/proposals/manuscript_operation_glyph.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/unified_markdown_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr double kGlyphGap = 10;
constexpr double kRowPadH = 6;
constexpr double kRowPadV = 8;
constexpr double kPreviewRadius = 8;

// The preview's box: the secondary background with rounded corners.
class PreviewBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ProposalCardSupport::paintSecondaryFill(this, kPreviewRadius);
    }
};

} // namespace

ManuscriptChangeRow::ManuscriptChangeRow(ManuscriptChangeV1 change, QWidget* parent)
    : QWidget(parent)
    , m_change(std::move(change))
    , m_hasPreview(!m_change.body().value_or(QString()).trimmed().isEmpty())
{
    setObjectName(QStringLiteral("manuscriptChangeRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_header = new InkTapSurface;
    m_header->setObjectName(QStringLiteral("manuscriptChangeHeader"));
    m_header->setRadius(CornerRadii::all(8));
    auto* row = new QHBoxLayout(m_header);
    row->setSpacing(int(kGlyphGap));
    m_header->setPadding(QMarginsF(kRowPadH, kRowPadV, kRowPadH, kRowPadV));
    row->addWidget(new ManuscriptOperationGlyph(m_change.operation()), 0, Qt::AlignTop);
    auto* summary =
        new StyledTextLabel(m_change.summary(), TextStyles::cardText, LabelStyles::primary);
    summary->setObjectName(QStringLiteral("manuscriptChangeSummary"));
    row->addWidget(summary, 1, Qt::AlignVCenter);
    if (m_hasPreview) {
        m_disclosure = new LineIconView(AppIcons::chevronDown, 16, &AppTheme::txtTertiary);
        m_disclosure->setObjectName(QStringLiteral("manuscriptChangeDisclosure"));
        row->addWidget(m_disclosure, 0, Qt::AlignVCenter);
        m_header->setOnTap([this] { toggleExpanded(); });
    }
    m_header->setAccessibleName(m_change.summary());
    column->addWidget(m_header);
    sync();
}

void ManuscriptChangeRow::toggleExpanded()
{
    if (!m_hasPreview) {
        return;
    }
    m_expanded = !m_expanded;
    sync();
}

void ManuscriptChangeRow::sync()
{
    if (m_disclosure) {
        m_disclosure->setIcon(m_expanded ? AppIcons::chevronUp : AppIcons::chevronDown,
                              &AppTheme::txtTertiary);
        m_header->setAccessibleDescription(m_expanded ? QStringLiteral("Preview open")
                                                      : QStringLiteral("Preview closed"));
    }
    if (!m_expanded) {
        delete m_preview.data();
        return;
    }
    if (m_preview) {
        return;
    }
    // Indented to start under the summary.
    const double indent = kRowPadH + ManuscriptOperationGlyph::kDiameter + kGlyphGap;
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("manuscriptChangePreview"));
    auto* indentRow = new QHBoxLayout(holder);
    indentRow->setContentsMargins(ZoomScope::pxi(this, indent), 0, 0, 4);
    auto* box = new PreviewBox;
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(12, 10, 12, 10);
    inner->addWidget(new UnifiedMarkdownWidget(m_change.body().value_or(QString()), QMarginsF(),
                                               MarkdownWidgetVariant::compact));
    indentRow->addWidget(box, 1);
    m_preview = holder;
    static_cast<QVBoxLayout*>(layout())->addWidget(holder);
}
