#pragma once

#include "state/widget_providers/module_widget_provider.h"

// The "mentions_dossier" card. Stand-in: its identity, priority and title; its own reading of the module
// comes with the card's builder.
class MentionsDossierWidgetProvider final : public StandInWidgetProvider {
public:
    MentionsDossierWidgetProvider()
        : StandInWidgetProvider(QStringLiteral("mentions_dossier"), 9, QStringLiteral("MentionsDossierProvider"),
                                QStringLiteral("mentions_dossier_latest"), QStringLiteral("Mentions"))
    {
    }
};
