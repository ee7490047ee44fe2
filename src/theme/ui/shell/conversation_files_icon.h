#pragma once

#include <QString>
#include <QWidget>

// The files control of one conversation in the top bar. Nothing lists a conversation's files
// yet, so it takes no room and no input; it keeps its conversation and popup width for the
// listing to come.
class ConversationFilesIcon final : public QWidget {
    Q_OBJECT
public:
    ConversationFilesIcon(QString conversationId, double popupWidth, QWidget* parent = nullptr);

    [[nodiscard]] const QString& conversationId() const { return m_conversationId; }
    [[nodiscard]] double popupWidth() const { return m_popupWidth; }

    [[nodiscard]] QSize sizeHint() const override { return {0, 0}; }

private:
    QString m_conversationId;
    double m_popupWidth;
};
