#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "reviews_queue" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class ReviewsWidgetProvider final : public StandInWidgetProvider {
public:
    ReviewsWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("reviews_queue"), 32, QStringLiteral("ReviewsWidgetProvider"),
                                QStringLiteral("reviews_queue"), QStringLiteral("Reviews"))
    {
    }
};
