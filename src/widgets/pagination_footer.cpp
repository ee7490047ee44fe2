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
    , m_onPageChanged(std::move(onPageChanged))
    , m_current(currentPage)
    , m_total(totalPages)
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
    placeEntries();
    // Preferred, not fixed: a narrow footer wraps onto more runs and needs their height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    applyMetrics();
}

void PaginationFooter::placeEntries()
{
    for (QWidget* entry : std::as_const(m_entries)) {
        layout()->removeWidget(entry);
        entry->hide();
        // Later: the entry may be the button whose tap led here.
        entry->deleteLater();
    }
    m_entries.clear();
    m_buttons.clear();
    m_targets.clear();
    const auto addButton = [this](const QString& label, bool enabled, bool selected, int page) {
        const int index = int(m_buttons.size());
        auto* button = new PaginationPageButton(label, enabled, selected,
                                                [this, index] { reportPage(index); });
        layout()->addWidget(button);
        m_buttons.append(button);
        m_entries.append(button);
        m_targets.append(page);
    };
    addButton(QStringLiteral("Prev"), m_current > 1, false, m_current - 1);
    for (const std::optional<int>& page : windowedPages(m_current, m_total)) {
        if (page) {
            addButton(QString::number(*page), true, *page == m_current, *page);
        } else {
            auto* gap = new GapMarker;
            layout()->addWidget(gap);
            m_entries.append(gap);
        }
    }
    addButton(QStringLiteral("Next"), m_current < m_total, false, m_current + 1);
    m_buttons.first()->setAccessibleName(QStringLiteral("Previous page"));
    m_buttons.last()->setAccessibleName(QStringLiteral("Next page"));
}

void PaginationFooter::reportPage(int button) const
{
    // Copied first: the owner may delete this footer.
    const auto onPageChanged = m_onPageChanged;
    const int page = m_targets.value(button);
    if (onPageChanged) {
        onPageChanged(page);
    }
}

void PaginationFooter::setPages(int currentPage, int totalPages)
{
    if (m_empty || totalPages <= 1 || (currentPage == m_current && totalPages == m_total)) {
        return;
    }
    const QList<std::optional<int>> window = windowedPages(currentPage, totalPages);
    // The same shape: as many entries, the gaps where they were.
    bool sameShape = window.size() + 2 == m_entries.size();
    for (qsizetype i = 0; sameShape && i < window.size(); ++i) {
        const bool isButton = qobject_cast<PaginationPageButton*>(m_entries[i + 1]) != nullptr;
        sameShape = isButton == window[i].has_value();
    }
    m_current = currentPage;
    m_total = totalPages;
    if (!sameShape) {
        placeEntries();
        return;
    }
    m_buttons.first()->setState(QStringLiteral("Prev"), currentPage > 1, false);
    m_targets.first() = currentPage - 1;
    qsizetype button = 1;
    for (const std::optional<int>& page : window) {
        if (page) {
            m_buttons[button]->setState(QString::number(*page), true, *page == currentPage);
            m_targets[button] = *page;
            ++button;
        }
    }
    m_buttons.last()->setState(QStringLiteral("Next"), currentPage < totalPages, false);
    m_targets.last() = currentPage + 1;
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
