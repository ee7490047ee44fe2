#include "state/onboarding/category_review_display.h"

#include <cmath>

const QStringList& CategoryReviewDisplay::categories()
{
    static const QStringList kCategories{QStringLiteral("GROWTH"), QStringLiteral("VIGILANCE"),
                                         QStringLiteral("RESPONSE"), QStringLiteral("REPORTING"),
                                         QStringLiteral("INTEL")};
    return kCategories;
}

QStringList CategoryReviewDisplay::labels()
{
    return {QStringLiteral("Growth — publish, build, reach more people"),
            QStringLiteral("Vigilance — watch reviews, mentions, signals"),
            QStringLiteral("Response — handle inbound DMs and email"),
            QStringLiteral("Reporting — periodic digests for a team"),
            QStringLiteral("Intel — stay informed on a space")};
}

int CategoryReviewDisplay::defaultIndex(const PendingCategoryReview& review)
{
    const qsizetype found = categories().indexOf(review.category);
    return found < 0 ? 0 : static_cast<int>(found);
}

QString CategoryReviewDisplay::reasoning(const PendingCategoryReview& review)
{
    if (review.reasoning && !review.reasoning->trimmed().isEmpty()) {
        return *review.reasoning;
    }
    const auto percent = static_cast<qint64>(std::llround(review.confidence * 100));
    return QStringLiteral("Confidence on my pick was ") + QString::number(percent) +
           QStringLiteral("%. Pick the category that matches what this Goal is really about.");
}

QuestionCardDisplay CategoryReviewDisplay::question(const PendingCategoryReview& review, int index,
                                                    int count, bool busy)
{
    QuestionCardDisplay display;
    display.question =
        QStringLiteral("Got the category right for \"") + review.goalName + QStringLiteral("\"?");
    display.options = labels();
    display.defaultIndex = defaultIndex(review);
    display.reasoning = reasoning(review);
    display.reasoningSource = QStringLiteral("Step 6 category inference");
    if (count >= 2) {
        display.eyebrow = QStringLiteral("Review ") + QString::number(index + 1) +
                          QStringLiteral(" of ") + QString::number(count);
    }
    display.contextLine = QStringLiteral("I tagged this as ") + review.category + QLatin1Char('.');
    display.busy = busy;
    return display;
}
