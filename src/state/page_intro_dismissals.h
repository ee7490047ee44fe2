#pragma once

#include <QString>

// Which pages' introduction cards the user hid, one boolean preference per page. Only true is
// ever written and the key is never removed, so a hidden introduction stays hidden on every
// later run. Cards with the same page id share one preference.
class PageIntroDismissals final {
public:
    PageIntroDismissals() = delete;

    // "pageIntroCard.dismissed." followed by the page id. Stored on disk; never change it.
    [[nodiscard]] static QString key(const QString& pageId);
    // Absent (or not a boolean) reads as not dismissed.
    [[nodiscard]] static bool isDismissed(const QString& pageId);
    // Answers whether the choice reached the disk; it holds for this run either way.
    static bool dismiss(const QString& pageId);
};
