#include "widgets/pagination_footer.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "widgets/pagination_page_button.h"

#include <QEvent>

#include <algorithm>
#include <set>

namespace {
constexpr double kPadH = 24;
constexpr double kPadV = 12;
constexpr double kGapPad = 6;
const QString kEllipsis = QStringLiteral("\u2026");

// The "…" between two page numbers that are not neighbours.
class GapMarker final : public StyledTextLabel {
public:
    GapMarker()
        : StyledTextLabel(kEllipsis, TextStyles::bodySmall,
                          [](const QWidget* w) { return AppTheme::txtTertiary(w); })
    {
        setWordWrap(false);
        setContentsMargins(0, 0, 0, 0);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return StyledTextLabel::sizeHint() + QSize(2 * ZoomScope::pxi(this, kGapPad), 0);
    }
};
} // namespace

PaginationFooter::PaginationFooter(int currentPage, int totalPages,
                                   std::function<void(int page)> onPageChanged, QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Pages"));
    if (totalPages <= 1) {
        m_empty = true;
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFixedSize(0, 0);
        return;
    }
    auto* flow = new WrapLayout(this, 4, 4, WrapLayout::RunAlignment::center);
    flow->setRunsCentered(true);
    const auto report = [onPageChanged](int page) {
        return [onPageChanged, page] {
            if (onPageChanged) {
                onPageChanged(page);
            }
        };
    };
    const auto addButton = [&](const QString& label, bool enabled, bool selected, int page) {
        auto* button = new PaginationPageButton(label, enabled, selected, report(page));
        flow->addWidget(button);
        m_buttons.append(button);
        m_entries.append(button);
    };
    addButton(QStringLiteral("Prev"), currentPage > 1, false, currentPage - 1);
    for (const std::optional<int>& page : windowedPages(currentPage, totalPages)) {
        if (page) {
            addButton(QString::number(*page), true, *page == currentPage, *page);
        } else {
            auto* gap = new GapMarker;
            flow->addWidget(gap);
            m_entries.append(gap);
        }
    }
    addButton(QStringLiteral("Next"), currentPage < totalPages, false, currentPage + 1);
    m_buttons.first()->setAccessibleName(QStringLiteral("Previous page"));
    m_buttons.last()->setAccessibleName(QStringLiteral("Next page"));
    // Preferred, not fixed: a narrow footer wraps onto more runs and needs their height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    applyMetrics();
}

QList<std::optional<int>> PaginationFooter::windowedPages(int currentPage, int totalPages)
{
    QList<std::optional<int>> window;
    if (totalPages <= kFullWindowMax) {
        for (int p = 1; p <= totalPages; ++p) {
            window.append(p);
        }
        return window;
    }
    std::set<int> pages{1, totalPages};
    for (int p = currentPage - kWindowRadius; p <= currentPage + kWindowRadius; ++p) {
        if (p > 1 && p < totalPages) {
            pages.insert(p);
        }
    }
    std::optional<int> previous;
    for (const int p : pages) {
        if (previous && p - *previous > 1) {
            window.append(std::nullopt);
        }
        window.append(p);
        previous = p;
    }
    return window;
}

QStringList PaginationFooter::texts() const
{
    QStringList out;
    for (QWidget* entry : m_entries) {
        if (auto* button = qobject_cast<PaginationPageButton*>(entry)) {
            out.append(button->label());
        } else if (auto* label = dynamic_cast<StyledTextLabel*>(entry)) {
            out.append(label->text());
        }
    }
    return out;
}

QSize PaginationFooter::sizeHint() const
{
    if (m_empty) {
        return {0, 0};
    }
    return QWidget::sizeHint();
}

QSize PaginationFooter::minimumSizeHint() const
{
    if (m_empty) {
        return {0, 0};
    }
    return QWidget::minimumSizeHint();
}

void PaginationFooter::applyMetrics()
{
    if (m_empty || !layout()) {
        return;
    }
    const int h = ZoomScope::pxi(this, kPadH);
    const int v = ZoomScope::pxi(this, kPadV);
    layout()->setContentsMargins(h, v, h, v);
    layout()->invalidate();
}

void PaginationFooter::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
