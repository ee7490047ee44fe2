#include "widgets/onboarding/category_review_panel.h"

#include "services/net/onboarding_http_override.h"
#include "services/rest/office/goal_service.h"
#include "state/onboarding/category_review_display.h"
#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/strategist_substrate/strategist_renderer.h"

#include <nlohmann/json.hpp>

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The tinted note under the question.
class CategoryReviewNote final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = AppTheme::tokens(this).accent;
        const double radius = ZoomScope::px(this, 10);
        painter.setBrush(AppTheme::withOpacity(accent, 0.06));
        painter.setPen(QPen(AppTheme::withOpacity(accent, 0.2), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

QCoro::Task<void> categoryReviewSaveOnGoal(QString goalId, QString category)
{
    // A demonstration's goals are sample data: nothing it reviews is written to the account.
    if (OnboardingHttpOverride::isActive()) {
        co_return;
    }
    nlohmann::ordered_json fields{{"category", category.toStdString()}};
    (void)co_await GoalService().updateGoal(goalId, std::move(fields));
}

} // namespace

CategoryReviewPanel::CategoryReviewPanel(QList<PendingCategoryReview> reviews,
                                         std::function<void()> onComplete, Save save,
                                         QWidget* parent)
    : QWidget(parent)
    , m_reviews(std::move(reviews))
    , m_onComplete(std::move(onComplete))
    , m_save(save ? std::move(save) : Save(&categoryReviewSaveOnGoal))
{
    setObjectName(QStringLiteral("category-review-panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 12));
    m_renderer = new StrategistRenderer(QuestionCardDisplay{});
    column->addWidget(m_renderer);
    m_note = new CategoryReviewNote;
    auto* noteLayout = new QVBoxLayout(m_note);
    noteLayout->setContentsMargins(ZoomScope::pxi(this, 14), ZoomScope::pxi(this, 10),
                                   ZoomScope::pxi(this, 14), ZoomScope::pxi(this, 10));
    m_noteText = new StyledTextLabel(QString(), AppTheme::bodySmall.withSize(13),
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_noteText->setWordWrap(true);
    m_noteText->setObjectName(QStringLiteral("category-review-error"));
    noteLayout->addWidget(m_noteText);
    column->addWidget(m_note);
    column->addStretch(1);
    refresh();
}

void CategoryReviewPanel::refresh()
{
    if (m_reviews.isEmpty()) {
        m_note->setVisible(false);
        return;
    }
    const int index = std::min(m_index, static_cast<int>(m_reviews.size()) - 1);
    QuestionCardDisplay display = CategoryReviewDisplay::question(
        m_reviews.at(index), index, static_cast<int>(m_reviews.size()), m_busy);
    display.onSubmit = [this](int position, const QString&) { answer(position); };
    display.onUseDefault = [this](int position) { answer(position); };
    m_renderer->setDisplay(std::move(display));
    m_noteText->setText(m_error.value_or(QString()));
    m_note->setVisible(m_error.has_value());
}

void CategoryReviewPanel::answer(int position)
{
    const QStringList& categories = CategoryReviewDisplay::categories();
    if (position < 0 || position >= categories.size() || m_busy || m_completed) {
        return;
    }
    AsyncErrors::detach(resolve(categories.at(position)));
}

QCoro::Task<void> CategoryReviewPanel::resolve(QString category)
{
    if (m_busy || m_reviews.isEmpty()) {
        co_return;
    }
    QPointer<CategoryReviewPanel> self(this);
    const PendingCategoryReview review = m_reviews.at(m_index);
    m_busy = true;
    m_error.reset();
    refresh();
    bool saved = true;
    if (category != review.category) {
        try {
            const Save save = m_save;
            co_await save(review.goalId, category);
        } catch (...) {
            saved = false;
        }
    }
    if (!self) {
        co_return;
    }
    m_busy = false;
    if (!saved) {
        m_error = QStringLiteral("I couldn't save that change. Tap a chip to try again.");
        refresh();
        co_return;
    }
    if (m_index + 1 < m_reviews.size()) {
        ++m_index;
        refresh();
        co_return;
    }
    m_completed = true;
    refresh();
    const std::function<void()> done = m_onComplete;
    if (done) {
        done();
    }
}
