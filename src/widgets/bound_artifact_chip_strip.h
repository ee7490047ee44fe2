#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class ArtifactPanelController;
class BoundArtifact;
class QHBoxLayout;
class QScrollArea;

// The strip of the conversation's bound documents above the composer: one row 34 high, 32 in
// from both sides and 4 below the top, 8 between chips. Up to four preview chips (kind icon,
// file name, "Open", a detach mark), then "+N more", which opens the bound-documents sheet.
// Hidden while nothing is bound; rebuilt on every change of the panel controller.
class BoundArtifactChipStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxChips = 4;
    static constexpr double kRowHeight = 34;
    static constexpr double kSideInset = 32;
    static constexpr double kTopInset = 4;
    static constexpr double kGap = 8;

    BoundArtifactChipStrip(ArtifactPanelController* panel, QString conversationId,
                           QWidget* parent = nullptr);

    // The artifacts shown as chips, and the number behind the more-chip (0 without one).
    [[nodiscard]] QList<QString> shownArtifactIds() const { return m_shownIds; }
    [[nodiscard]] int hiddenCount() const { return m_hidden; }
    // "+2 more", or empty.
    [[nodiscard]] QString moreText() const;
    [[nodiscard]] QWidget* moreChip() const { return m_more; }

    // "+" followed by the number and " more".
    [[nodiscard]] static QString moreTextFor(int hidden);

private:
    void rebuild();

    QPointer<ArtifactPanelController> m_panel;
    QString m_conversationId;
    QScrollArea* m_scroll = nullptr;
    QHBoxLayout* m_line = nullptr;
    QWidget* m_row = nullptr;
    QHBoxLayout* m_rowLayout = nullptr;
    QWidget* m_more = nullptr;
    QList<QString> m_shownIds;
    int m_hidden = 0;
};
