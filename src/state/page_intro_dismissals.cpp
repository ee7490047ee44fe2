#include "state/page_intro_dismissals.h"

#include "services/stores/preferences_store.h"

QString PageIntroDismissals::key(const QString& pageId)
{
    return QStringLiteral("pageIntroCard.dismissed.") + pageId;
}

bool PageIntroDismissals::isDismissed(const QString& pageId)
{
    return PreferencesStore::instance().getBool(key(pageId)).value_or(false);
}

bool PageIntroDismissals::dismiss(const QString& pageId)
{
    return PreferencesStore::instance().setBool(key(pageId), true);
}
