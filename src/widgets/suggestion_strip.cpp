#include "widgets/suggestion_strip.h"

#include "services/chat_service.h"
#include "theme/app_theme.h"
#include "theme/ui/scaled_gap.h"
#include "theme/zoom_scope.h"
#include "widgets/fading_chip_row.h"

#include <QBoxLayout>
#include <QPainter>

namespace {

class DividerLine final : public QWidget {
public:
    explicit DividerLine(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedHeight(2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), 1), AppTheme::bdrMedium(this));
        painter.fillRect(QRect(0, 1, width(), 1), QColor(0, 0, 0, 8));
    }
};

} // namespace

SuggestionStrip::SuggestionStrip(QList<SuggestionChip> chips,
                                 std::function<void(const QString&)> onTap, bool divider,
                                 QWidget* parent)
    : QWidget(parent)
    , m_chips(std::move(chips))
{
    setObjectName(QStringLiteral("SuggestionStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_chips.isEmpty()) {
        setVisible(false);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(0);
        return;
    }
    if (divider) {
        m_divider = new DividerLine;
        column->addWidget(m_divider);
        column->addWidget(new ScaledGap(kDividerGap));
    }
    m_row = new FadingChipRow(m_chips, std::move(onTap));
    m_row->setFixedHeight(ZoomScope::pxi(this, kRowHeight));
    column->addWidget(m_row);
}

QList<SuggestionChip> SuggestionStrip::resolveChips(const ChatService* service,
                                                    const QList<SuggestionChip>& fallback)
{
    return SuggestionChip::resolve(service ? service->messages() : QList<Message>{}, fallback);
}
