#pragma once

#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QString>

#include <functional>

class PrimaryButton;
class TextActionButton;

// The body of the update toast: the brand mark, the title and a close cross; the notes when
// given; "Install" (calls `onInstall`, then `onDismiss`) and "Later" (calls `onDismiss`).
class UpdateToastCard final : public ElegantCard {
    Q_OBJECT
public:
    UpdateToastCard(const QString& title, const QString& notes, std::function<void()> onInstall,
                    std::function<void()> onDismiss, QWidget* parent = nullptr);

    [[nodiscard]] PrimaryButton* installButton() const { return m_install; }
    [[nodiscard]] TextActionButton* laterButton() const { return m_later; }
    [[nodiscard]] TextActionButton* closeButton() const { return m_close; }
    // The notes line, or null without notes.
    [[nodiscard]] QWidget* notesLine() const { return m_notes; }

private:
    PrimaryButton* m_install = nullptr;
    TextActionButton* m_later = nullptr;
    TextActionButton* m_close = nullptr;
    QWidget* m_notes = nullptr;
};
