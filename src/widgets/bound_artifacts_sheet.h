#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class ArtifactPanelController;
class QVBoxLayout;
class StyledTextLabel;

// Every document bound to a conversation: the header "Documents in this conversation" with a
// close button, the count line, then a scrolling, separated list of rows (kind icon, file name,
// "kind · role", "Open" and the detach mark), or "No documents bound yet.". Follows the
// controller: rebuilt after every change of the bindings. "Open" closes the sheet first.
class BoundArtifactsSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxWidth = 520;
    static constexpr double kMaxHeight = 560;

    BoundArtifactsSheet(ArtifactPanelController* panel, QString conversationId,
                        QWidget* parent = nullptr);

    [[nodiscard]] QString countText() const { return m_countText; }
    [[nodiscard]] QList<QWidget*> rows() const { return m_rows; }
    // "6 bound — the agent has these in scope when it responds."
    [[nodiscard]] static QString countTextFor(int count);

    // Opens the sheet as a dialog over the window of `context`; nothing without a window.
    static void show(QWidget* context, ArtifactPanelController* panel,
                     const QString& conversationId);

Q_SIGNALS:
    void closeRequested();

private:
    void rebuild();

    QPointer<ArtifactPanelController> m_panel;
    QString m_conversationId;
    QString m_countText;
    QList<QWidget*> m_rows;
    StyledTextLabel* m_count = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_list = nullptr;
    QStringList m_shownIds;
};
