#include "pages/reviews/review_pages.h"

#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildReviewsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"ReviewsPage"_s);
}

QWidget* buildReviewDetailPage(const RouterState& state)
{
    return RouteArgs::placeholder(
        state, u"ReviewDetailPage"_s,
        {{u"provider"_s, RouteArgs::pathOr(state, u"provider"_s, QString())},
         {u"reviewId"_s, RouteArgs::pathOr(state, u"reviewId"_s, QString())}});
}
