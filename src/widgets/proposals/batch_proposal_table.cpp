#include "widgets/proposals/batch_proposal_table.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/proposals/batch_proposal_table_state.h"
#include "widgets/proposals/batch_table_row.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

BatchProposalTable::BatchProposalTable(QString heading, QList<BatchProposalRow> rows,
                                       std::shared_ptr<BatchProposalTableState> state,
                                       QWidget* parent)
    : QWidget(parent)
    , m_heading(std::move(heading))
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("batchProposalTable"));
    setAccessibleName(m_heading);
    if (!m_state || m_state->rowCount() != rows.size()) {
        m_state = std::make_shared<BatchProposalTableState>(int(rows.size()));
    }
    m_state->mount(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new StyledTextLabel(m_heading, TextStyles::labelLarge, LabelStyles::primary);
    title->setObjectName(QStringLiteral("batchTableHeading"));
    column->addWidget(title);
    column->addSpacing(12);

    m_block = new QWidget;
    m_block->setObjectName(QStringLiteral("batchTableBlock"));
    auto* stack = new QVBoxLayout(m_block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        auto* row = new BatchTableRow(rows.at(i), i % 2 == 1, m_state->isKept(i),
                                      [this, i] { toggleKeep(i); });
        row->setUnfolded(m_state->isUnfolded(i));
        const std::weak_ptr<BatchProposalTableState> weak = m_state;
        row->setOnUnfoldedChanged([weak, i](bool unfolded) {
            if (const auto shared = weak.lock()) {
                shared->setUnfolded(i, unfolded);
            }
        });
        row->setRoundedEdges(i == 0, i == rows.size() - 1, kRadius);
        stack->addWidget(row);
        m_rows.append(row);
    }
    column->addWidget(m_block);

    connect(m_state.get(), &BatchProposalTableState::changed, this, &BatchProposalTable::syncRows);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
}

QList<int> BatchProposalTable::droppedIndices() const
{
    return m_state->droppedIndices();
}

bool BatchProposalTable::allDropped() const
{
    return m_state->allDropped();
}

void BatchProposalTable::toggleKeep(int index)
{
    m_state->toggleKeep(index);
}

BatchTableRow* BatchProposalTable::row(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

void BatchProposalTable::syncRows()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows.at(i)->setKept(m_state->isKept(i));
    }
    update();
}

void BatchProposalTable::paintEvent(QPaintEvent*)
{
    // The block's hairline edge; the rows paint their own stripes inside it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = ZoomScope::px(this, kRadius);
    const QRectF box = QRectF(m_block->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(AppTheme::bdrLight(this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, radius, radius);
}
