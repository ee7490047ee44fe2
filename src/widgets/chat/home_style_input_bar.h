#pragma once

#include "widgets/chat/chat_input_bar.h"

#include <qcorotask.h>

class QMenu;
class StyledTextLabel;

// The composer's input bar in the narrow layouts: a card anchored to the bottom edge with
// rounded top corners; inside it the mode toggle (when given), large previews of the staged
// attachments, one row of the paperclip, the growing field and the round action button, and
// the disclaimer (when asked). Enter starts a new line; only the action button sends. The
// paperclip opens a sheet to choose photos, a photo or documents; the field's context menu
// adds "Paste image".
class HomeStyleInputBar final : public ChatInputBar {
    Q_OBJECT
public:
    // What "Choose document" offers.
    [[nodiscard]] static QStringList documentExtensions();

    // `modeToggle` (may be null) is taken over.
    HomeStyleInputBar(const ComposerInputs& inputs, const QString& hint, const QString& disclaimer,
                      QWidget* modeToggle = nullptr, QWidget* parent = nullptr);

    // Null when the disclaimer is not shown.
    [[nodiscard]] StyledTextLabel* disclaimerLabel() const { return m_disclaimer; }
    [[nodiscard]] QWidget* modeToggle() const { return m_toggle; }

    // The three choices of the paperclip; each first checks the limit of ten files.
    QCoro::Task<void> pickFromGallery();
    QCoro::Task<void> takePhoto();
    QCoro::Task<void> pickDocument();
    // The body of the attachment sheet: the "All Photos" line and the three choices. `choose`
    // receives the index of the tapped choice (0 to 2).
    [[nodiscard]] static QWidget* buildAttachmentOptions(std::function<void(int)> choose);
    // The field's text menu followed by "Paste image". The caller owns it.
    [[nodiscard]] QMenu* buildContextMenu();

protected:
    void onAttachPressed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> openAttachmentSheet();
    QCoro::Task<void> stagePicked(QStringList paths);

    StyledTextLabel* m_disclaimer = nullptr;
    QWidget* m_toggle = nullptr;
};
